/*
 * Turns a form into a reading page without rebuilding it: editors are covered by flat views that
 * paint their value as text, while check boxes and lists stay in place with their input swallowed.
 * TModoLeitura walks the area on entering the mode, makes a TModoLeituraValor or a
 * TModoLeituraTrava for the controls it recognises and takes their focus policies away. A timer
 * then pulls text, geometry and visibility from the covered controls, which remain the source of
 * the data. Leaving the mode, or destroying the object, undoes it from the lists kept on entry.
 */
#include "framework/ui/modo_leitura.h"

#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dica.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/pesquisa_frame.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {

// A memo's view wraps over several lines, where other values take one. Null gives false, since
// qobject_cast passes null through, so a view without a control is treated as a single line.
bool EhMemo(const QWidget *AControle)
{
    return qobject_cast<const QPlainTextEdit *>(AControle) || qobject_cast<const QTextEdit *>(AControle);
}

// Date fields and number boxes come in through QAbstractSpinBox. A kind added here also needs its
// branch in TextoDoControle, or its view reads an empty string and shows a dash.
bool EhEditorCoberto(const QWidget *AControle)
{
    return qobject_cast<const QLineEdit *>(AControle) || EhMemo(AControle) ||
           qobject_cast<const QComboBox *>(AControle) || qobject_cast<const QAbstractSpinBox *>(AControle);
}

// These show their state in their own drawing, not in a text a view could repeat, so they are
// locked instead of covered.
bool EhTravavel(const QWidget *AControle)
{
    return qobject_cast<const QCheckBox *>(AControle) || qobject_cast<const QListView *>(AControle);
}

QString TextoData(const QDateTimeEdit *AData)
{
    // Qt's optional date: a special value text shown at the minimum, the counterpart of an unchecked box.
    if (!AData->specialValueText().isEmpty() && AData->dateTime() == AData->minimumDateTime())
        return QString();
    // A format such as "HH:mm" has no day, month or year section, so the mask leaves zero and the
    // time alone is written.
    const bool SoHora = (AData->displayedSections() & QDateTimeEdit::DateSections_Mask) == 0;
    const QString Formato = AData->displayFormat();
    if (SoHora)
        return AData->locale().toString(AData->time(), Formato.isEmpty() ? QStringLiteral("hh:mm") : Formato);
    if (Formato.isEmpty())
        return FormatarDataDia(AData->date());
    return AData->locale().toString(AData->dateTime(), Formato);
}

// Controls that are neither line edits nor spin boxes, such as combos and the search frame, read
// from the left.
bool AlinhadoADireita(const QWidget *AControle)
{
    if (const auto *Edicao = qobject_cast<const QLineEdit *>(AControle))
        return Edicao->alignment() & Qt::AlignRight;
    if (const auto *Giro = qobject_cast<const QAbstractSpinBox *>(AControle))
        return Giro->alignment() & Qt::AlignRight;
    return false;
}

// How much of ATexto a rectangle of ALinhas lines of ALargura pixels can show, at most: no line holds more
// characters than it has pixels, but for the spaces and tabs Qt lets hang past a line's end.
qsizetype CaracteresVisiveis(const QString &ATexto, qsizetype ALinhas, int ALargura)
{
    // With 3 lines of 100 pixels the limit is 3 * 101 = 303 counted characters. The extra one per
    // line leaves room for a line break, which the loop counts like a letter.
    const qsizetype Limite = ALinhas * (std::max(1, ALargura) + 1);
    qsizetype Visiveis = 0;
    for (qsizetype Contados = 0; Visiveis < ATexto.size() && Contados < Limite; ++Visiveis) {
        const QChar Caractere = ATexto.at(Visiveis);
        if (Caractere != u' ' && Caractere != u'\t')
            ++Contados;
    }
    // A cut between the two halves of a surrogate pair would leave a broken character at the end,
    // so the first half goes too.
    if (Visiveis < ATexto.size() && ATexto.at(Visiveis - 1).isHighSurrogate())
        --Visiveis;
    return Visiveis;
}

// Wraps the text into the rectangle; the last line that fits ends with an ellipsis when text remains. Without
// a painter the text is only measured. Answers whether the rectangle cut it.
//
// Only the beginning the rectangle can show is laid out, so a megabyte of text costs what its first lines
// cost.
bool DesenharTextoQuebrado(QPainter *APintor, const QFont &AFonte, const QRect &ARetangulo,
                           const QString &ATexto)
{
    const QFontMetrics Medidas(AFonte);
    // The division drops a partly visible line and the + 1 makes up for it: 40 pixels at a spacing
    // of 16 give 2 + 1 = 3 lines.
    const qsizetype Visiveis = CaracteresVisiveis(
        ATexto, ARetangulo.height() / std::max(1, Medidas.lineSpacing()) + 1, ARetangulo.width());
    const bool Cortado = Visiveis < ATexto.size();
    QString Texto = Cortado ? ATexto.left(Visiveis) : ATexto;
    // QTextLayout breaks lines at LineSeparator, not at '\n'. The pair "\r\n" goes first, or it
    // would become two breaks.
    Texto.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    Texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    Texto.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout Leiaute(Texto, AFonte);
    QTextOption Opcao;
    Opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Leiaute.setTextOption(Opcao);
    Leiaute.beginLayout();
    int Y = ARetangulo.top();
    bool Reticencias = false;
    while (true) {
        QTextLine Linha = Leiaute.createLine();
        if (!Linha.isValid())
            break;
        Linha.setLineWidth(ARetangulo.width());
        // Whether a further line fits below this one. QRect::bottom() is the last row inside,
        // hence the + 1: from 0 with height 40 and spacing 16, the line at 0 has room below it (32
        // <= 40), the one at 16 does not (48 > 40).
        const bool CabeOutra = Y + 2 * Medidas.lineSpacing() <= ARetangulo.bottom() + 1;
        if (!CabeOutra) {
            // The last line is taken from the text, not from the layout's wrapping: everything up
            // to the next break, elided to the width. If that much fits whole but more text
            // follows, an ellipsis is appended and elided again, so the cut still shows.
            const QString Resto = Texto.mid(Linha.textStart());
            const QString Primeira = Resto.section(QChar::LineSeparator, 0, 0);
            QString Mostrar = Medidas.elidedText(Primeira, Qt::ElideRight, ARetangulo.width());
            if ((Resto.size() > Primeira.size() || Cortado) && Mostrar == Primeira)
                Mostrar = Medidas.elidedText(Primeira + QChar(0x2026), Qt::ElideRight, ARetangulo.width());
            Reticencias = Mostrar != Primeira;
            if (APintor)
                APintor->drawText(QPoint(ARetangulo.left(), Y + Medidas.ascent()), Mostrar);
            break;
        }
        // The painter draws in its own font, so a caller must have set AFonte on it for the text
        // to match the measured lines.
        if (APintor)
            APintor->drawText(QPoint(ARetangulo.left(), Y + Medidas.ascent()),
                              Texto.mid(Linha.textStart(), Linha.textLength()).remove(QChar::LineSeparator));
        Y += Medidas.lineSpacing();
    }
    Leiaute.endLayout();
    return Reticencias;
}

// A memo's whole text as a tooltip: rich text, which Qt's tooltip breaks into lines of a readable width (a
// plain one would run off the screen on one line), its line breaks kept.
QString DicaQuebrada(const QString &ATexto)
{
    QString Texto = ATexto;
    Texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Escaped before it is wrapped in the paragraph, so a "<" or "&" in the note shows as typed
    // and is not read as markup.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + Texto.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

TModoLeituraValor::TModoLeituraValor(QWidget *AControle)
    : QWidget(nullptr)
    , FControle(AControle)
{
    // Qt no longer clears the background for this widget: paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (!AControle)
        return;
    setFont(AControle->font());
    // Without a parent the view would become a window of its own; it then stays hidden.
    if (AControle->parentWidget())
        setParent(AControle->parentWidget());
    // The view is a sibling of its control, not a child, so it would outlive it without this
    // connection.
    connect(AControle, &QObject::destroyed, this, &QObject::deleteLater);
    Sincronizar();
    raise();
}

void TModoLeituraValor::DefinirAzulDeAcao(bool AValor)
{
    FAzulDeAcao = AValor;
    update();
}

QString TModoLeituraValor::TextoDoControle(const QWidget *AControle)
{
    if (!AControle)
        return QString();
    if (const auto *Pesquisa = qobject_cast<const TPesquisaFrame *>(AControle)) {
        const QString Codigo = Trim(Pesquisa->CampoCodigo()->text());
        const QString Descricao = Trim(Pesquisa->CampoDescricao()->text());
        if (Codigo.isEmpty())
            return Descricao;
        return Descricao.isEmpty() ? Codigo : Codigo + QStringLiteral(" - ") + Descricao;
    }
    // Order matters from here on: a QDateTimeEdit is also a QAbstractSpinBox, and the long field
    // is tested ahead of the plain Qt memos.
    if (const auto *Data = qobject_cast<const QDateTimeEdit *>(AControle))
        return TextoData(Data);
    if (const auto *Edicao = qobject_cast<const QLineEdit *>(AControle)) {
        // In the other echo modes one bullet stands for each character, so the typed text does not
        // reach the view or its tooltip.
        if (Edicao->echoMode() != QLineEdit::Normal)
            return QString(Edicao->text().size(), QChar(0x2022));
        return Edicao->text();
    }
    // The long field's kept text is shared, where Qt's document would be copied out at every tick.
    if (const auto *Longo = qobject_cast<const TCampoTextoLongo *>(AControle))
        return Longo->Texto();
    if (const auto *Memo = qobject_cast<const QPlainTextEdit *>(AControle))
        return Memo->toPlainText();
    if (const auto *Memo = qobject_cast<const QTextEdit *>(AControle))
        return Memo->toPlainText();
    if (const auto *Combo = qobject_cast<const QComboBox *>(AControle))
        return Combo->currentText();
    if (const auto *Giro = qobject_cast<const QAbstractSpinBox *>(AControle))
        return Giro->text();
    return QString();
}

// Runs at every tick of the timer, so geometry and text are compared first and an unchanged
// control causes no repaint and no new measuring.
void TModoLeituraValor::Sincronizar()
{
    if (!FControle)
        return;
    if (parentWidget()) {
        if (geometry() != FControle->geometry())
            setGeometry(FControle->geometry());
        // isHidden() tells the control's own state. isVisible() would also be false on a tab page
        // not shown, and the view would then stay hidden until the next tick after the page opens.
        setVisible(!FControle->isHidden());
    }
    const QString Texto = TextoDoControle(FControle);
    if (Texto != FTexto) {
        FTexto = Texto;
        AtualizarDica();
        update();
    }
}

QString TModoLeituraValor::TextoMostrado() const
{
    return EhMemo(FControle) ? FTexto : NumaLinha(FTexto, FonteMostrada());
}

QRect TModoLeituraValor::AreaTexto() const
{
    return rect().adjusted(5, 0, -5, 0);
}

// The largest font that shows the value in one line, tried in steps of half a point: from 10, then
// 9.5, 9 and so on down to the minimum. If none fits, the full size comes back and NumaLinha
// elides the text. Memos keep their font, as they wrap.
QFont TModoLeituraValor::FonteMostrada() const
{
    QFont Fonte = font();
    const int Largura = AreaTexto().width();
    if (EhMemo(FControle) || FTexto.isEmpty() || QFontMetricsF(Fonte).horizontalAdvance(FTexto) <= Largura)
        return Fonte;
    for (qreal Tamanho = Fonte.pointSizeF() - 0.5; Tamanho >= CTamanhoMinimoLeitura; Tamanho -= 0.5) {
        QFont Menor = Fonte;
        Menor.setPointSizeF(Tamanho);
        if (QFontMetricsF(Menor).horizontalAdvance(FTexto) <= Largura)
            return Menor;
    }
    return Fonte;
}

QString TModoLeituraValor::NumaLinha(const QString &ATexto, const QFont &AFonte) const
{
    return QFontMetrics(AFonte).elidedText(ATexto, Qt::ElideRight, AreaTexto().width());
}

// Used both to measure in AtualizarDica and to draw in paintEvent: a different rectangle in one of
// them would make the tooltip disagree with the ellipsis on screen.
QRect TModoLeituraValor::AreaTextoMemo() const
{
    return AreaTexto().adjusted(0, 4, 0, 0);
}

// Sets a tooltip when the view cuts the value and removes it otherwise. FTextoNaDica keeps the
// plain text, while the tooltip itself may hold the HTML made for a memo. Depends on text and
// width, so Sincronizar and resizeEvent both call it.
void TModoLeituraValor::AtualizarDica()
{
    QString Dica;
    if (!EhMemo(FControle)) {
        FTextoNaDica = TextoMostrado() != FTexto ? FTexto : QString();
        Dica = FTextoNaDica;
    } else {
        // A note of more lines than the box shows (or lines wider than it) ends in "…" there; read whole in
        // the tooltip.
        FTextoNaDica =
            !Trim(FTexto).isEmpty() && DesenharTextoQuebrado(nullptr, font(), AreaTextoMemo(), FTexto)
                ? FTexto
                : QString();
        Dica = FTextoNaDica.isEmpty() ? QString() : DicaQuebrada(FTextoNaDica);
    }
    if (toolTip() != Dica)
        setToolTip(Dica);
}

bool TModoLeituraValor::event(QEvent *AEvento)
{
    if (AEvento->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        MostrarDicaNaTela(*static_cast<QHelpEvent *>(AEvento), toolTip(), this);
        return true;
    }
    return QWidget::event(AEvento);
}

void TModoLeituraValor::resizeEvent(QResizeEvent *AEvento)
{
    QWidget::resizeEvent(AEvento);
    AtualizarDica();
}

void TModoLeituraValor::paintEvent(QPaintEvent *)
{
    QPainter Pintor(this);
    const QWidget *Pai = parentWidget();
    // The parent's window colour makes the view blend into the form while hiding the control
    // beneath.
    Pintor.fillRect(rect(), (Pai ? Pai : this)->palette().color(QPalette::Window));
    Pintor.fillRect(QRect(0, height() - 1, width(), 1),
                    FAzulDeAcao ? CorPaleta(6) : QColor(QStringLiteral("#D4D8DC")));

    const QRect Area = AreaTexto();
    Pintor.setFont(font());
    QString Texto = FTexto;
    // Blank values show a dash, so an empty field is told apart from one that failed to appear.
    if (Trim(Texto).isEmpty()) {
        Texto = QStringLiteral("—");
        Pintor.setPen(FAzulDeAcao ? CorPaleta(5) : CorTextoCinza());
    } else {
        Pintor.setPen(FAzulDeAcao ? CorPaleta(4) : CorTextoPadrao());
    }
    if (EhMemo(FControle)) {
        DesenharTextoQuebrado(&Pintor, font(), AreaTextoMemo(), Texto);
        return;
    }
    const Qt::Alignment Alinhamento =
        Qt::AlignVCenter | (AlinhadoADireita(FControle) ? Qt::AlignRight : Qt::AlignLeft);
    // The letter is looked for once a paint: each size tried measures the whole text.
    const QFont Fonte = FonteMostrada();
    Pintor.setFont(Fonte);
    Pintor.drawText(Area, Alinhamento | Qt::TextSingleLine, NumaLinha(Texto, Fonte));
}

// ---------------------------------------------------------------------------------------------------------

TModoLeituraTrava::TModoLeituraTrava(QWidget *AControle)
    : FControleTravado(AControle)
{
    if (!AControle)
        return;
    // WA_ForceDisabled marks a control disabled by its own setEnabled(false). isEnabled() would
    // also be false under a disabled parent, and the destructor would then disable a control that
    // was not.
    FHabilitada = !AControle->testAttribute(Qt::WA_ForceDisabled);
    for (QObject *Alvo : AlvosDoFiltro())
        Alvo->installEventFilter(this);
    AControle->setEnabled(true);
}

TModoLeituraTrava::~TModoLeituraTrava()
{
    if (!FControleTravado)
        return;
    // The filter goes before the state comes back. What is restored is the state found at
    // construction, whatever happened to it in between.
    for (QObject *Alvo : AlvosDoFiltro())
        Alvo->removeEventFilter(this);
    FControleTravado->setEnabled(FHabilitada);
}

QList<QObject *> TModoLeituraTrava::AlvosDoFiltro() const
{
    QList<QObject *> Alvos{FControleTravado.data()};
    // A scroll area gets its mouse and wheel events through the viewport, and its keys on the
    // widget itself, so a list needs the filter on both.
    if (const auto *Rolagem = qobject_cast<const QAbstractScrollArea *>(FControleTravado.data()))
        Alvos.append(Rolagem->viewport());
    return Alvos;
}

// Returning true ends the event here, before the control sees it. Painting, resizing and changes
// made by code, such as setChecked, still go through.
bool TModoLeituraTrava::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    switch (AEvento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return QObject::eventFilter(AObjeto, AEvento);
    }
}

// ---------------------------------------------------------------------------------------------------------

TModoLeitura::TModoLeitura(QObject *AOwner, QWidget *AArea)
    : QObject(AOwner)
    , FArea(AArea)
{
    FRelogio = new QTimer(this);
    FRelogio->setInterval(200);
    connect(FRelogio, &QTimer::timeout, this, &TModoLeitura::SincronizarTudo);
}

TModoLeitura::~TModoLeitura()
{
    FRelogio->stop();
    Desfazer();
}

// Asking for reading again while it is active just synchronises. The walk is not repeated, so a
// control added meanwhile is picked up after leaving the mode and entering it again.
void TModoLeitura::Aplicar(bool ALeitura)
{
    if (ALeitura) {
        if (!FAtivo) {
            FAtivo = true;
            if (FArea)
                Percorrer(FArea);
            SincronizarTudo();
            FRelogio->start();
        } else {
            SincronizarTudo();
        }
        return;
    }
    FAtivo = false;
    FRelogio->stop();
    Desfazer();
}

void TModoLeitura::AplicarAzulDeAcao()
{
    // Remembered as well as applied, since CriarValor passes it to views made later.
    FAzulDeAcao = true;
    for (TModoLeituraValor *Valor : Valores())
        Valor->DefinirAzulDeAcao(true);
}

void TModoLeitura::Percorrer(QWidget *AContainer)
{
    // A copy of the list: CriarValor adds views to this same container, which would change
    // children() during the loop.
    const QObjectList Filhos = AContainer->children();
    for (qsizetype I = Filhos.size() - 1; I >= 0; --I) {
        auto *Controle = qobject_cast<QWidget *>(Filhos.at(I));
        if (!Controle || Controle->isWindow() || qobject_cast<TModoLeituraValor *>(Controle))
            continue;
        // The frame gets one view over its whole area and is not walked into, or its code and
        // description fields would each get a view too. Its parts still have to leave the Tab
        // order one by one.
        if (auto *Pesquisa = qobject_cast<TPesquisaFrame *>(Controle)) {
            CriarValor(Controle);
            RetirarParadaTab(Pesquisa->CampoCodigo());
            RetirarParadaTab(Pesquisa->CampoDescricao());
            RetirarParadaTab(Pesquisa->BotaoPesquisar());
        } else if (EhEditorCoberto(Controle)) {
            CriarValor(Controle);
            RetirarParadaTab(Controle);
        } else if (EhTravavel(Controle)) {
            FTravas.push_back(std::make_unique<TModoLeituraTrava>(Controle));
            // Item views other than lists, such as tables and trees, match no branch below and are
            // left as they are; other containers are walked.
            RetirarParadaTab(Controle);
        } else if (!qobject_cast<QAbstractItemView *>(Controle)) {
            Percorrer(Controle);
        }
    }
}

void TModoLeitura::RetirarParadaTab(QWidget *AControle)
{
    if (!AControle)
        return;
    // A second call for the same control would find NoFocus already set, and recording that as the
    // original policy would leave the control out of the Tab order for good.
    const bool Registrada = std::any_of(FParadasTab.cbegin(), FParadasTab.cend(),
                                        [AControle](const TParadaTab &P) { return P.Controle == AControle; });
    if (!Registrada)
        FParadasTab.append({AControle, AControle->focusPolicy()});
    if (AControle->hasFocus())
        AControle->clearFocus();
    AControle->setFocusPolicy(Qt::NoFocus);
}

void TModoLeitura::CriarValor(QWidget *AControle)
{
    auto *Valor = new TModoLeituraValor(AControle);
    Valor->DefinirAzulDeAcao(FAzulDeAcao);
    FValores.append(Valor);
}

void TModoLeitura::SincronizarTudo()
{
    for (qsizetype I = FValores.size() - 1; I >= 0; --I) {
        if (FValores.at(I))
            FValores.at(I)->Sincronizar();
    }
    for (const auto &Trava : FTravas) {
        QWidget *Controle = Trava->ControleTravado();
        // Code elsewhere may disable the control while reading is on; it is enabled again here,
        // and the lock keeps the state it recorded at the start.
        if (Controle && Controle->testAttribute(Qt::WA_ForceDisabled))
            Controle->setEnabled(true);
    }
}

void TModoLeitura::Desfazer()
{
    // Destroying the locks removes their filters and gives the enabled states back.
    FTravas.clear();
    for (const TParadaTab &Parada : std::as_const(FParadasTab)) {
        if (Parada.Controle)
            Parada.Controle->setFocusPolicy(Parada.Politica);
    }
    FParadasTab.clear();
    // The member list is emptied before the views are deleted, so nothing that runs during a
    // deletion finds them through it. A view already gone with its control is a null pointer here,
    // and deleting null does nothing.
    const QList<QPointer<TModoLeituraValor>> Valores = FValores;
    FValores.clear();
    for (qsizetype I = Valores.size() - 1; I >= 0; --I)
        delete Valores.at(I).data();
}

QList<TModoLeituraValor *> TModoLeitura::Valores() const
{
    QList<TModoLeituraValor *> Lista;
    for (const QPointer<TModoLeituraValor> &Valor : FValores) {
        if (Valor)
            Lista.append(Valor.data());
    }
    return Lista;
}

// The locks stay owned by FTravas: these pointers are valid until Desfazer runs.
QList<TModoLeituraTrava *> TModoLeitura::Travas() const
{
    QList<TModoLeituraTrava *> Lista;
    for (const auto &Trava : FTravas)
        Lista.append(Trava.get());
    return Lista;
}
