#include "framework/ui/campo.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/campo_moldura.h"
#include "framework/ui/desenho.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/dica.h"
#include "framework/ui/padrao_visual.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int MargemTextoLista = 6;
constexpr int LarguraSetaLista = 30;
constexpr qreal CanetaSetaLista = 1.5;

constexpr qreal XCaixaMarcacao = 3;
constexpr qreal XLegendaMarcacao = 29;
constexpr qreal AlturaMinimaMarcacao = 24;

constexpr qreal XCaixaItem = 6;
constexpr qreal XTextoItem = 26;
constexpr qreal LarguraAreaItem = 28;
constexpr qreal AlturaMinimaItem = 24;

constexpr int EntradaTexto = 4;
constexpr int EntradaTextoDesabilitado = 5;
constexpr int EntradaItemSelecionado = 12;

bool MostrarAtalhos(const QWidget *AControle)
{
    return AControle->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, AControle) != 0;
}

bool EhCabecalho(const QModelIndex &AIndice)
{
    return !(AIndice.flags() & Qt::ItemIsUserCheckable);
}

constexpr int FolgaVerticalItemQuebrado = 8;

// The room a list gives an item's text between the left edge plus AInicio and the right margin.
int LarguraTextoItem(const QAbstractItemView *AVista, int AInicio, int AMargemDireita)
{
    return std::max(1, AVista->viewport()->width() - AInicio - AMargemDireita);
}

// Plain items broken between words; the style draws them, wrapped, as the view asks for word wrap.
class TDelegadoListaQuebrada final : public QStyledItemDelegate
{
public:
    explicit TDelegadoListaQuebrada(QListWidget *ALista)
        : QStyledItemDelegate(ALista)
        , FLista(ALista)
    {}

    QSize sizeHint(const QStyleOptionViewItem &AOpcao, const QModelIndex &AIndice) const override
    {
        const QSize padrao = QStyledItemDelegate::sizeHint(AOpcao, AIndice);
        const int margem = MargemTexto();
        const QSize texto =
            TamanhoTextoQuebrado(QFontMetrics(AOpcao.font), AIndice.data(Qt::DisplayRole).toString(),
                                 LarguraTextoItem(FLista, 0, 2 * margem));
        return QSize(texto.width() + 2 * margem,
                     std::max(padrao.height(), texto.height() + FolgaVerticalItemQuebrado));
    }

private:
    int MargemTexto() const
    {
        return FLista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FLista) + 1;
    }

    QListWidget *FLista = nullptr;
};

} // namespace

QSize TamanhoTextoQuebrado(const QFontMetrics &AMetricas, const QString &ATexto, int ALargura)
{
    if (ATexto.isEmpty())
        return QSize(0, AMetricas.height());
    int palavraMaisLarga = 0;
    for (const QString &palavra : ATexto.split(u' ', Qt::SkipEmptyParts))
        palavraMaisLarga = std::max(palavraMaisLarga, AMetricas.horizontalAdvance(palavra));
    const int largura = std::max(1, std::max(ALargura, palavraMaisLarga));
    const QRect caixa = AMetricas.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, ATexto);
    return QSize(std::max(std::min(caixa.width(), largura), palavraMaisLarga), caixa.height());
}

void QuebrarItensLista(QListWidget *ALista)
{
    ALista->setWordWrap(true);
    ALista->setUniformItemSizes(false);
    ALista->setResizeMode(QListView::Adjust);
    ALista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ALista->setItemDelegate(new TDelegadoListaQuebrada(ALista));
}

// The own drawing of the check list's items, and their keyboard toggle.
class TDelegadoListaMarcacao final : public QStyledItemDelegate
{
public:
    explicit TDelegadoListaMarcacao(TCampoListaMarcacao *ALista)
        : QStyledItemDelegate(ALista)
        , FLista(ALista)
    {}

    void paint(QPainter *APintor, const QStyleOptionViewItem &AOpcao,
               const QModelIndex &AIndice) const override
    {
        if (EhCabecalho(AIndice) || AltoContrasteAtivo()) {
            QStyledItemDelegate::paint(APintor, AOpcao, AIndice);
            return;
        }
        const qreal s = EscalaMarcacao(FLista);
        const bool habilitado = FLista->isEnabled() && (AIndice.flags() & Qt::ItemIsEnabled);
        const QRect item = AOpcao.rect;

        APintor->save();
        APintor->fillRect(item, (AOpcao.state & QStyle::State_Selected)
                                    ? CorPaleta(EntradaItemSelecionado)
                                    : FLista->palette().color(QPalette::Base));
        const bool marcado = AIndice.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        // An item broken over more lines keeps its box beside its first line.
        const int alturaLinhaCaixa =
            std::min(item.height(), static_cast<int>(std::ceil(AlturaMinimaItem * s)));
        DesenharCaixaMarcacao(*APintor, marcado, habilitado, false, item.left() + XCaixaItem * s,
                              item.top() + (alturaLinhaCaixa - LadoCaixaMarcacao * s) / 2, s);

        const int xTexto = InicioTexto(item.left());
        const QRect retanguloTexto(xTexto, item.top(), item.right() + 1 - xTexto, item.height());
        if (retanguloTexto.width() > 0) {
            APintor->setFont(AOpcao.font);
            APintor->setPen(CorPaleta(habilitado ? EntradaTexto : EntradaTextoDesabilitado));
            const QString texto = AIndice.data(Qt::DisplayRole).toString();
            if (Quebra())
                APintor->drawText(retanguloTexto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texto);
            else
                APintor->drawText(
                    retanguloTexto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(AOpcao.font).elidedText(texto, Qt::ElideRight, retanguloTexto.width()));
        }

        if (AOpcao.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect foco;
            foco.initFrom(FLista);
            foco.rect = item.adjusted(FLista->LarguraAreaMarcacao(), 0, 0, 0);
            foco.state |= QStyle::State_KeyboardFocusChange;
            foco.backgroundColor = FLista->palette().color(QPalette::Base);
            FLista->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, APintor, FLista);
        }
        APintor->restore();
    }

    // An item the list shows cut (a long company name in a narrow list) gives its whole text in a tooltip,
    // unless it carries a tooltip of its own.
    bool helpEvent(QHelpEvent *AEvento, QAbstractItemView *AVista, const QStyleOptionViewItem &AOpcao,
                   const QModelIndex &AIndice) override
    {
        if (AEvento && AVista && AEvento->type() == QEvent::ToolTip && AIndice.isValid() &&
            !EhCabecalho(AIndice) && !AIndice.data(Qt::ToolTipRole).isValid()) {
            const int xTexto = InicioTexto(AOpcao.rect.left());
            const QString texto = AIndice.data(Qt::DisplayRole).toString();
            const int fimTexto = xTexto + QFontMetrics(AOpcao.font).horizontalAdvance(texto);
            if (xTexto < 0 || fimTexto > std::min(AOpcao.rect.right() + 1, AVista->viewport()->width())) {
                MostrarDicaNaTela(*AEvento, texto, AVista);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(AEvento, AVista, AOpcao, AIndice);
    }

    QSize sizeHint(const QStyleOptionViewItem &AOpcao, const QModelIndex &AIndice) const override
    {
        QSize tamanho = QStyledItemDelegate::sizeHint(AOpcao, AIndice);
        if (EhCabecalho(AIndice) || AltoContrasteAtivo())
            return tamanho;
        const qreal s = EscalaMarcacao(FLista);
        const int minima = std::max(tamanho.height(), static_cast<int>(std::ceil(AlturaMinimaItem * s)));
        const QString texto = AIndice.data(Qt::DisplayRole).toString();
        if (Quebra()) {
            const QSize quebrado = TamanhoTextoQuebrado(QFontMetrics(AOpcao.font), texto,
                                                        LarguraTextoItem(FLista, InicioTexto(0), 4));
            const int altura = quebrado.height() > QFontMetrics(AOpcao.font).height()
                                   ? quebrado.height() + FolgaVerticalItemQuebrado
                                   : 0;
            return QSize(InicioTexto(0) + quebrado.width() + 4, std::max(minima, altura));
        }
        const int largura = InicioTexto(0) + QFontMetrics(AOpcao.font).horizontalAdvance(texto) + 4;
        return QSize(largura, minima);
    }

    bool editorEvent(QEvent *AEvento, QAbstractItemModel *AModelo, const QStyleOptionViewItem &AOpcao,
                     const QModelIndex &AIndice) override
    {
        const bool proprio = !EhCabecalho(AIndice) && !AltoContrasteAtivo();
        switch (AEvento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The box drawn here is not where Qt's indicator would be: the list's press rule toggles instead.
            if (proprio)
                return false;
            break;
        default:
            break;
        }
        const QVariant antes = AIndice.data(Qt::CheckStateRole);
        const bool tratado = QStyledItemDelegate::editorEvent(AEvento, AModelo, AOpcao, AIndice);
        if (tratado && AIndice.data(Qt::CheckStateRole) != antes)
            emit FLista->CliqueMarcacao(FLista->item(AIndice.row()));
        return tratado;
    }

private:
    // One column breaks a long item over more lines; in columns of equal width each item keeps one line.
    bool Quebra() const { return FLista->Colunas() == 0; }

    // Where the text of an item whose left edge is at AEsquerda starts: past the box and its gap.
    int InicioTexto(int AEsquerda) const
    {
        return qRound(AEsquerda + (XCaixaItem + XTextoItem) * EscalaMarcacao(FLista));
    }

    TCampoListaMarcacao *FLista = nullptr;
};

QString AvisoTextoColadoCortado(int ALimite)
{
    return Formatar(
        QStringLiteral("O texto colado passa do limite de %d caracteres deste campo e foi cortado."),
        ALimite);
}

void AvisarTextoColadoCortado(QWidget *ACampo, int ALimite)
{
    MostrarAviso(ACampo, AvisoTextoColadoCortado(ALimite));
}

// Asks the field, which knows whether the person is typing.
class TValidadorDigitacao final : public QValidator
{
public:
    explicit TValidadorDigitacao(TCampoTexto *ACampo)
        : QValidator(ACampo)
        , FCampo(ACampo)
    {}

    State validate(QString &ATexto, int &APosicao) const override
    {
        return FCampo->ValidarDigitacao(ATexto, APosicao);
    }

private:
    TCampoTexto *FCampo;
};

TCampoTexto::TCampoTexto(QWidget *AOwner)
    : QLineEdit(AOwner)
{
    // What the program sets is kept whole, whatever its length; the field's own limit binds what is typed.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    InstalarValidador();
    AnexarMoldura(this);
    // Setting a text moves the caret after it; setting the text the field already holds moves it there too,
    // with no textChanged.
    connect(this, &QLineEdit::textChanged, this, &TCampoTexto::MostrarInicio);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TCampoTexto::MostrarInicio);
}

void TCampoTexto::MostrarInicio()
{
    if (FTamanhoAntesDaEntrada < 0)
        MostrarInicioSemFoco();
}

void TCampoTexto::MostrarInicioSemFoco()
{
    if (hasFocus() || cursorPosition() == 0)
        return;
    // A text that fits keeps the caret after it, where a person given the focus by the program goes on
    // typing.
    if (QFontMetricsF(font()).horizontalAdvance(text()) > LarguraTextoVisivel(this))
        setCursorPosition(0);
}

void TCampoTexto::focusOutEvent(QFocusEvent *AEvento)
{
    QLineEdit::focusOutEvent(AEvento);
    // Tab leaves the field from inside its own key press.
    if (DeixouOCampo(*AEvento))
        MostrarInicioSemFoco();
}

void TCampoTexto::resizeEvent(QResizeEvent *AEvento)
{
    QLineEdit::resizeEvent(AEvento);
    MostrarInicio();
}

void TCampoTexto::DefinirLimiteDigitacao(int AMaximo)
{
    FLimiteDigitacao = std::max(0, AMaximo);
    InstalarValidador();
}

void TCampoTexto::DefinirValidadorDigitacao(QValidator *AValidador)
{
    if (AValidador)
        AValidador->setParent(this);
    delete FValidadorDigitacao;
    FValidadorDigitacao = AValidador;
    InstalarValidador();
}

void TCampoTexto::InstalarValidador()
{
    if (!FValidadorCampo)
        FValidadorCampo = new TValidadorDigitacao(this);
    setValidator(FValidadorCampo);
}

QValidator::State TCampoTexto::ValidarDigitacao(QString &ATexto, int &APosicao) const
{
    // Qt validates setText too, without undoing it; judging it invalid would only let the next keystroke
    // through unchecked.
    if (FTamanhoAntesDaEntrada < 0 || FDesfazendo)
        return QValidator::Acceptable;
    // What else typing must respect goes first: it may refuse the entry, or leave out part of it (the
    // digits of a postal code), and the limit binds what it keeps.
    const QValidator::State estado =
        FValidadorDigitacao ? FValidadorDigitacao->validate(ATexto, APosicao) : QValidator::Acceptable;
    if (estado == QValidator::Invalid)
        return estado;
    bool cortado = false;
    const int limite = echoMode() != QLineEdit::Normal ? 0
                       : FLimiteDigitacao > 0          ? FLimiteDigitacao
                                                       : LimiteSemDefinir;
    if (limite > 0 && ATexto.size() > limite) {
        // What the entry kept of the text before it: the longest start and end the two texts share (a
        // paste, a drop or a replaced selection puts its text between them).
        const QString &antes = FTextoAntesDaEntrada;
        qsizetype inicio = 0;
        const qsizetype comum = std::min(antes.size(), ATexto.size());
        while (inicio < comum && antes.at(inicio) == ATexto.at(inicio))
            ++inicio;
        qsizetype fim = 0;
        while (fim < comum - inicio && antes.at(antes.size() - 1 - fim) == ATexto.at(ATexto.size() - 1 - fim))
            ++fim;
        const qsizetype mantidos = inicio + fim;
        if (ATexto.size() - mantidos > 1) {
            // More than a keystroke brings: new text, cut to what the limit leaves beside what was kept.
            qsizetype cabem = std::max<qsizetype>(0, limite - mantidos);
            if (cabem > 0 && ATexto.at(inicio + cabem).isLowSurrogate())
                --cabem;
            ATexto = ATexto.left(inicio + cabem) + ATexto.right(fim);
            APosicao = static_cast<int>(inicio + cabem);
            cortado = true;
        } else if (ATexto.size() > FTamanhoAntesDaEntrada) {
            return QValidator::Invalid;
        }
    }
    if (cortado)
        FColagemCortada = true;
    return estado;
}

bool TCampoTexto::event(QEvent *AEvento)
{
    switch (AEvento->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: // the selection's paste with the middle button
        break;
    default:
        return QLineEdit::event(AEvento);
    }
    const bool desfazer = AEvento->type() == QEvent::KeyPress &&
                          (static_cast<QKeyEvent *>(AEvento)->matches(QKeySequence::Undo) ||
                           static_cast<QKeyEvent *>(AEvento)->matches(QKeySequence::Redo));
    return ComoEntrada(desfazer, [this, AEvento] { return QLineEdit::event(AEvento); });
}

bool TCampoTexto::ComoEntrada(bool ADesfazer, const std::function<bool()> &AAcao)
{
    const qsizetype anterior = FTamanhoAntesDaEntrada;
    const QString textoAnterior = FTextoAntesDaEntrada;
    const bool desfazendoAntes = FDesfazendo;
    FTextoAntesDaEntrada = text();
    FTamanhoAntesDaEntrada = FTextoAntesDaEntrada.size();
    FDesfazendo = ADesfazer;
    const auto restaurar = qScopeGuard([this, anterior, textoAnterior, desfazendoAntes] {
        FTamanhoAntesDaEntrada = anterior;
        FTextoAntesDaEntrada = textoAnterior;
        FDesfazendo = desfazendoAntes;
    });
    const bool tratado = AAcao();
    // Told once the paste is in the field and the menu it came from, if any, is closed.
    if (FColagemCortada) {
        FColagemCortada = false;
        AvisarTextoColadoCortado(this, FLimiteDigitacao > 0 ? FLimiteDigitacao : LimiteSemDefinir);
    }
    return tratado;
}

void TCampoTexto::contextMenuEvent(QContextMenuEvent *AEvento)
{
    // The menu's actions run once it is closed, after this event: each editing one runs as an entry of the
    // person's, as its key would.
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    // Qt connects each action to its slot by name or by pointer, as its version has it.
    const auto comoEntrada = [this](QAction *AAcao, void (QLineEdit::*ASlot)(), const char *ANome,
                                    bool ADesfazer) {
        if (disconnect(AAcao, &QAction::triggered, this, ASlot) ||
            disconnect(AAcao, SIGNAL(triggered()), this, ANome) ||
            disconnect(AAcao, SIGNAL(triggered(bool)), this, ANome))
            connect(AAcao, &QAction::triggered, this, [this, ASlot, ADesfazer] {
                ComoEntrada(ADesfazer, [this, ASlot] {
                    (this->*ASlot)();
                    return true;
                });
            });
    };
    for (QAction *acao : menu->actions()) {
        comoEntrada(acao, &QLineEdit::undo, SLOT(undo()), true);
        comoEntrada(acao, &QLineEdit::redo, SLOT(redo()), true);
        comoEntrada(acao, &QLineEdit::paste, SLOT(paste()), false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(AEvento->globalPos());
}

TCampoLista::TCampoLista(QWidget *AOwner)
    : QComboBox(AOwner)
{
    // Qt's combo selects its first item when items are added to an empty list, unless it has a placeholder:
    // a required choice would then pass validation unasked. A blank placeholder keeps the list without a
    // selection until someone (the user, or a filler such as PreencherComboPorId) chooses.
    setPlaceholderText(QStringLiteral(" "));
    AnexarMoldura(this);
}

QRect TCampoLista::AreaIcone(int AIndice) const
{
    const QIcon icone = AIndice >= 0 ? itemIcon(AIndice) : QIcon();
    if (icone.isNull() || iconSize().isEmpty())
        return QRect();
    return QRect(QPoint(MargemTextoLista, (height() - iconSize().height()) / 2), iconSize());
}

QRect TCampoLista::AreaTexto(int AIndice) const
{
    QRect area = rect().adjusted(MargemTextoLista, 0, -LarguraSetaLista, 0);
    if (const QRect icone = AreaIcone(AIndice); icone.isValid())
        area.setLeft(icone.right() + 1 + MargemTextoLista);
    return area;
}

QString TCampoLista::TextoMostrado() const
{
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        return fontMetrics().elidedText(placeholderText(), Qt::ElideRight,
                                        std::max(0, AreaTexto(-1).width()));
    return TextoMostradoDoItem(currentIndex());
}

QString TCampoLista::TextoMostradoDoItem(int AIndice) const
{
    return fontMetrics().elidedText(itemText(AIndice), Qt::ElideRight,
                                    std::max(0, AreaTexto(AIndice).width()));
}

void TCampoLista::paintEvent(QPaintEvent *AEvento)
{
    if (isEditable() || !MolduraPermitida(this)) {
        QComboBox::paintEvent(AEvento);
        return;
    }
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().color(QPalette::Base));

    if (const QRect icone = AreaIcone(currentIndex()); icone.isValid())
        itemIcon(currentIndex())
            .paint(&pintor, icone, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const bool marcador = currentIndex() < 0 && !placeholderText().isEmpty();
    pintor.setPen(palette().color(marcador ? QPalette::PlaceholderText : QPalette::Text));
    pintor.drawText(AreaTexto(currentIndex()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    TextoMostrado());

    const QPointF centro(width() - LarguraSetaLista / 2.0, height() / 2.0);
    const QPointF seta[] = {centro + QPointF(-4, -2), centro + QPointF(0, 2), centro + QPointF(4, -2)};
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setPen(
        QPen(palette().color(QPalette::Text), CanetaSetaLista, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPolyline(seta, 3);
}

int TCampoLista::LarguraParaOsItens() const
{
    const QFontMetricsF medidas(font());
    qreal texto = medidas.horizontalAdvance(placeholderText());
    bool icones = false;
    for (int i = 0; i < count(); ++i) {
        texto = std::max(texto, medidas.horizontalAdvance(itemText(i)));
        icones = icones || !itemIcon(i).isNull();
    }
    const int icone = icones && !iconSize().isEmpty() ? iconSize().width() + MargemTextoLista : 0;
    return MargemTextoLista + icone + int(std::ceil(texto)) + LarguraSetaLista;
}

TCampoData::TCampoData(QWidget *AOwner)
    : QDateEdit(AOwner)
{
    setCalendarPopup(true);
    // A day reads dd/MM/yyyy and the drop-down's month and day names are in the program's language,
    // whatever the machine's regional settings: under C.UTF-8 the field had read "8 Dec 2026" beside the
    // program's Portuguese.
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    setLocale(portugues);
    calendarWidget()->setLocale(portugues);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AnexarMoldura(this);
}

bool TCampoData::focusNextPrevChild(bool ANext)
{
    // QWidget's, not QDateTimeEdit's, which moves between the sections.
    return QWidget::focusNextPrevChild(ANext);
}

TCampoHora::TCampoHora(const QString &AFormato, QWidget *AOwner)
    : QTimeEdit(AOwner)
{
    setDisplayFormat(AFormato);
    AnexarMoldura(this);
}

bool TCampoHora::focusNextPrevChild(bool ANext)
{
    return QWidget::focusNextPrevChild(ANext);
}

namespace {

// The block property that marks a block as continuing the paragraph of the block before it.
constexpr int PropriedadeContinuacao = QTextFormat::UserProperty + 1;

bool ContinuaParagrafo(const QTextBlock &ABloco)
{
    return ABloco.blockFormat().boolProperty(PropriedadeContinuacao);
}

QTextBlockFormat FormatoContinuacao()
{
    QTextBlockFormat formato;
    formato.setProperty(PropriedadeContinuacao, true);
    return formato;
}

// What ends a paragraph where Qt's document reads a text: a line feed, a CR (a CR LF is one end), a
// paragraph separator, and the two characters it keeps for frames.
bool FimDeParagrafo(QChar ACaractere)
{
    switch (ACaractere.unicode()) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// Where a block of a paragraph that goes on past AInicio + TCampoTextoLongo::MaiorBloco ends: after the last
// blank of the block's second half, else at the block's size, never between the halves of a surrogate pair
// nor before a combining mark.
qsizetype FimDoBloco(QStringView AParagrafo, qsizetype AInicio)
{
    const qsizetype maior = AInicio + TCampoTextoLongo::MaiorBloco;
    for (qsizetype fim = maior; fim > AInicio + TCampoTextoLongo::MaiorBloco / 2; --fim) {
        const QChar anterior = AParagrafo.at(fim - 1);
        if (anterior == u' ' || anterior == u'\t' || anterior == QChar::LineSeparator)
            return fim;
    }
    qsizetype fim = maior;
    while (fim > AInicio + 1 && (AParagrafo.at(fim).isLowSurrogate() || AParagrafo.at(fim).isMark()))
        --fim;
    return fim;
}

// Inserts ATexto at ACursor, as one step to undo, each paragraph in blocks of at most MaiorBloco characters.
// Every block break is made here, so a line the text starts never takes the mark of the block it breaks.
void InserirEmBlocos(QTextCursor &ACursor, QStringView ATexto)
{
    ACursor.beginEditBlock();
    ACursor.removeSelectedText();
    const QTextBlockFormat novoParagrafo;
    const QTextBlockFormat continuacao = FormatoContinuacao();
    qsizetype inicio = 0;
    while (true) {
        qsizetype fim = inicio;
        while (fim < ATexto.size() && !FimDeParagrafo(ATexto.at(fim)))
            ++fim;
        const QStringView paragrafo = ATexto.sliced(inicio, fim - inicio);
        for (qsizetype bloco = 0; bloco < paragrafo.size();) {
            const qsizetype fimBloco = paragrafo.size() - bloco > TCampoTextoLongo::MaiorBloco
                                           ? FimDoBloco(paragrafo, bloco)
                                           : paragrafo.size();
            if (bloco > 0)
                ACursor.insertBlock(continuacao);
            ACursor.insertText(paragrafo.sliced(bloco, fimBloco - bloco).toString());
            bloco = fimBloco;
        }
        if (fim >= ATexto.size())
            break;
        ACursor.insertBlock(novoParagrafo);
        inicio =
            fim + (ATexto.at(fim) == u'\r' && fim + 1 < ATexto.size() && ATexto.at(fim + 1) == u'\n' ? 2 : 1);
    }
    ACursor.endEditBlock();
}

// Qt's document keeps a no-break space and a line separator in the text; its plain text gives them as a
// space and a line break, and so does the field.
QChar CaractereLido(QChar ACaractere)
{
    if (ACaractere == QChar::Nbsp)
        return u' ';
    if (ACaractere == QChar::LineSeparator)
        return u'\n';
    return ACaractere;
}

} // namespace

TCampoTextoLongo::TCampoTextoLongo(QWidget *AOwner)
    : QPlainTextEdit(AOwner)
{
    // A 2-pixel sunken frame (a client edge): the scroll bars then sit inside the band the frame paints.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Tab moves to the next field, as in every other field; the text takes no tab character.
    setTabChangesFocus(true);
    AnexarMoldura(this);
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        FTextoIntacto = false;
        FTextoDefinido = QString();
    });
}

void TCampoTextoLongo::DefinirTexto(const QString &ATexto)
{
    // Without a step to undo: going back past a text the program showed would leave the field empty.
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(document());
    InserirEmBlocos(cursor, ATexto);
    document()->setUndoRedoEnabled(true);
    // A new cursor at the start: moving the one the insertion left at the end would lay out the blocks it
    // leaves to find where it stood.
    setTextCursor(QTextCursor(document()));
    FTextoDefinido = ATexto;
    FTextoIntacto = true;
}

QString TCampoTextoLongo::Trecho(int AInicio, int AFim) const
{
    QString texto;
    texto.reserve(AFim - AInicio);
    for (QTextBlock bloco = document()->findBlock(AInicio); bloco.isValid() && bloco.position() <= AFim;
         bloco = bloco.next()) {
        if (bloco.position() > AInicio && !ContinuaParagrafo(bloco))
            texto += u'\n';
        const int inicio = std::max(AInicio, bloco.position()) - bloco.position();
        const int fim = std::min(AFim, bloco.position() + bloco.length() - 1) - bloco.position();
        if (fim > inicio)
            texto += QStringView(bloco.text()).sliced(inicio, fim - inicio);
    }
    for (QChar &caractere : texto)
        caractere = CaractereLido(caractere);
    return texto;
}

QString TCampoTextoLongo::Texto() const
{
    return FTextoIntacto ? FTextoDefinido : Trecho(0, document()->characterCount() - 1);
}

QString TCampoTextoLongo::TextoAparado() const
{
    return FTextoIntacto ? FTextoDefinido : Trim(Texto());
}

bool TCampoTextoLongo::EmBranco() const
{
    if (FTextoIntacto)
        return TextoVazioOuBranco(FTextoDefinido);
    for (QTextBlock bloco = document()->begin(); bloco.isValid(); bloco = bloco.next())
        for (const QChar caractere : bloco.text())
            if (CaractereLido(caractere).unicode() > u' ')
                return false;
    return true;
}

qsizetype TCampoTextoLongo::Tamanho() const
{
    // The first block continues nothing, whatever its mark: a selection deleted from the start into a later
    // block leaves the first block with that block's mark (Ctrl+A and Delete over a note of more than one
    // block), and counting it took a character off every count after it.
    qsizetype continuacoes = 0;
    for (QTextBlock bloco = document()->begin().next(); bloco.isValid(); bloco = bloco.next())
        continuacoes += ContinuaParagrafo(bloco) ? 1 : 0;
    // The character count holds a mark at the end of every block, the last included.
    return document()->characterCount() - 1 - continuacoes;
}

void TCampoTextoLongo::keyPressEvent(QKeyEvent *AEvento)
{
    if (AEvento->matches(QKeySequence::Undo) || AEvento->matches(QKeySequence::Redo)) {
        // Brings back exactly what was there, a stored text longer than the limit included: cutting it
        // would take the characters before the cursor, wherever the undo left it.
        QPlainTextEdit::keyPressEvent(AEvento);
        return;
    }
    const qsizetype antes = FLimiteDigitacao > 0 ? Tamanho() : 0;
    const bool cresceria = !AEvento->text().isEmpty() && AEvento->text().front().isPrint() &&
                           !(AEvento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                           !textCursor().hasSelection();
    if (FLimiteDigitacao > 0 && cresceria && antes >= FLimiteDigitacao && !isReadOnly()) {
        // A character that the limit would take back at once is not put in: the field stays as it was, with
        // nothing to undo.
        AEvento->accept();
        return;
    }
    if (AEvento == QKeySequence::InsertParagraphSeparator && !isReadOnly()) {
        // Qt gives the line the person starts the mark of the block it breaks.
        QTextCursor cursor = textCursor();
        cursor.insertBlock(QTextBlockFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        AEvento->accept();
    } else {
        QPlainTextEdit::keyPressEvent(AEvento);
    }
    LimitarEntrada(antes);
}

void TCampoTextoLongo::inputMethodEvent(QInputMethodEvent *AEvento)
{
    const qsizetype antes = FLimiteDigitacao > 0 ? Tamanho() : 0;
    QPlainTextEdit::inputMethodEvent(AEvento);
    LimitarEntrada(antes);
}

void TCampoTextoLongo::insertFromMimeData(const QMimeData *AOrigem)
{
    if (isReadOnly() || !AOrigem || !AOrigem->hasText())
        return;
    QString texto = AOrigem->text();
    QTextCursor cursor = textCursor();
    bool cortado = false;
    if (FLimiteDigitacao > 0) {
        const qsizetype antes = Tamanho();
        const qsizetype selecionados =
            cursor.hasSelection() ? Trecho(cursor.selectionStart(), cursor.selectionEnd()).size() : 0;
        // A paste is new text: a stored text longer than the limit gives it no room beyond the limit.
        const qsizetype cabem = std::max<qsizetype>(0, FLimiteDigitacao - (antes - selecionados));
        // Where what fits ends, in the characters Texto() will hold (a CR LF is one line break), read only
        // as far as that: a megabyte past the limit costs what the limit costs.
        qsizetype fim = 0;
        for (qsizetype contados = 0; fim < texto.size() && contados < cabem; ++contados)
            fim += texto.at(fim) == u'\r' && fim + 1 < texto.size() && texto.at(fim + 1) == u'\n' ? 2 : 1;
        if (fim < texto.size()) {
            if (fim > 0 && texto.at(fim).isLowSurrogate())
                --fim;
            texto = texto.left(fim);
            cortado = true;
        }
    }
    InserirEmBlocos(cursor, texto);
    setTextCursor(cursor);
    ensureCursorVisible();
    if (cortado)
        AvisarTextoColadoCortado(this, FLimiteDigitacao);
}

QMimeData *TCampoTextoLongo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *dados = new QMimeData;
    dados->setText(Trecho(cursor.selectionStart(), cursor.selectionEnd()));
    return dados;
}

void TCampoTextoLongo::LimitarEntrada(qsizetype ATamanhoAntes)
{
    if (FLimiteDigitacao <= 0)
        return;
    const qsizetype excesso = Tamanho() - std::max<qsizetype>(FLimiteDigitacao, ATamanhoAntes);
    if (excesso <= 0)
        return;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, static_cast<int>(excesso));
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

TCampoMarcacao::TCampoMarcacao(QWidget *AOwner)
    : TCampoMarcacao(QString(), AOwner)
{}

TCampoMarcacao::TCampoMarcacao(const QString &ATexto, QWidget *AOwner)
    : QCheckBox(ATexto, AOwner)
{}

void TCampoMarcacao::DefinirQuebraLinha(bool AValor)
{
    if (FQuebraLinha == AValor)
        return;
    FQuebraLinha = AValor;
    updateGeometry();
    update();
}

QRectF TCampoMarcacao::RetanguloCaixa() const
{
    const qreal s = EscalaMarcacao(this);
    const qreal lado = LadoCaixaMarcacao * s;
    return QRectF(XCaixaMarcacao * s, (height() - lado) / 2, lado, lado);
}

int TCampoMarcacao::InicioLegenda() const
{
    return qRound(XLegendaMarcacao * EscalaMarcacao(this));
}

QSize TCampoMarcacao::sizeHint() const
{
    if (AltoContrasteAtivo())
        return QCheckBox::sizeHint();
    const qreal s = EscalaMarcacao(this);
    const QString legenda = RemoverMarcadorAtalho(text());
    const int largura =
        InicioLegenda() +
        (legenda.isEmpty() ? 0 : fontMetrics().horizontalAdvance(legenda) + qRound(XCaixaMarcacao * s));
    const int altura =
        std::max(static_cast<int>(std::ceil(AlturaMinimaMarcacao * s)), fontMetrics().height());
    return QSize(largura, altura);
}

QSize TCampoMarcacao::minimumSizeHint() const
{
    return sizeHint();
}

void TCampoMarcacao::paintEvent(QPaintEvent *AEvento)
{
    if (AltoContrasteAtivo()) {
        QCheckBox::paintEvent(AEvento);
        return;
    }
    QPainter pintor(this);
    const qreal s = EscalaMarcacao(this);
    // The parent's colour (Window), not the button face a check box's own role would give: the box sits on
    // cards and panels of their own colour.
    pintor.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF caixa = RetanguloCaixa();
    DesenharCaixaMarcacao(pintor, isChecked(), isEnabled(), hasFocus(), caixa.x(), caixa.y(), s);

    if (text().isEmpty())
        return;
    const int inicio = InicioLegenda();
    const int largura = std::max(0, width() - inicio);
    const int atalho = MostrarAtalhos(this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    pintor.setPen(CorPaleta(isEnabled() ? EntradaTexto : EntradaTextoDesabilitado));
    if (FQuebraLinha) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | atalho;
        const QRect medido = pintor.boundingRect(QRect(inicio, 0, largura, 0), flags, text());
        const int topo = std::max(0, (height() - medido.height()) / 2);
        pintor.drawText(QRect(inicio, topo, largura, medido.height()), flags, text());
    } else {
        pintor.drawText(QRect(inicio, 0, largura, height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | atalho,
                        text());
    }
}

bool TCampoMarcacao::hitButton(const QPoint &APosicao) const
{
    if (AltoContrasteAtivo())
        return QCheckBox::hitButton(APosicao);
    return rect().contains(APosicao);
}

TCampoListaMarcacao::TCampoListaMarcacao(QWidget *AOwner)
    : QListWidget(AOwner)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setItemDelegate(new TDelegadoListaMarcacao(this));
    // In one column a long item breaks over more lines (laid out again as the width changes), never cut.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int APrimeira, int AUltima) { PrepararItens(APrimeira, AUltima); });
    AnexarMoldura(this);
}

int TCampoListaMarcacao::LarguraAreaMarcacao() const
{
    return qRound(LarguraAreaItem * EscalaMarcacao(this));
}

void TCampoListaMarcacao::mousePressEvent(QMouseEvent *AEvento)
{
    QListWidget::mousePressEvent(AEvento);
    AplicarRegraClique(AEvento);
}

void TCampoListaMarcacao::mouseDoubleClickEvent(QMouseEvent *AEvento)
{
    // The second press of a double click is a press too: each one toggles, as on a native check box.
    QListWidget::mouseDoubleClickEvent(AEvento);
    AplicarRegraClique(AEvento);
}

void TCampoListaMarcacao::AplicarRegraClique(QMouseEvent *AEvento)
{
    if (AEvento->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint posicao = AEvento->position().toPoint();
    QListWidgetItem *item = itemAt(posicao);
    if (!item || !(item->flags() & Qt::ItemIsEnabled) || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    if (AltoContrasteAtivo()) {
        // Qt's own indicator toggles on its release; a press to its right, on the text, toggles here.
        QStyleOptionViewItem opcao;
        initViewItemOption(&opcao);
        opcao.rect = visualItemRect(item);
        opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect indicador = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, this);
        if (posicao.x() <= indicador.right())
            return;
    }
    Alternar(item);
}

void TCampoListaMarcacao::Alternar(QListWidgetItem *AItem)
{
    AItem->setCheckState(AItem->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit CliqueMarcacao(AItem);
}

void TCampoListaMarcacao::DefinirColunas(int AColunas, int AAlturaItem)
{
    FColunas = std::max(0, AColunas);
    FAlturaItem = AAlturaItem;
    if (FColunas == 0) {
        setGridSize(QSize());
        return;
    }
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Rows run downwards; a sideways scroll bar would only ever show the last pixels of a column.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AjustarColunas();
}

void TCampoListaMarcacao::resizeEvent(QResizeEvent *AEvento)
{
    QListWidget::resizeEvent(AEvento);
    AjustarColunas();
}

void TCampoListaMarcacao::AjustarColunas()
{
    if (FColunas == 0)
        return;
    // Qt lays items that run left to right within the viewport's largest width less a vertical scroll bar's,
    // whether one shows or not, and starts a new row where an item would reach that width: the columns share
    // one pixel less, or the last would always go to the next row.
    int largura = maximumViewportSize().width();
    const QScrollBar *barra = verticalScrollBar();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
        !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, barra)) {
        largura -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, barra);
        if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
            largura -= 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    }
    const QSize grade(std::max(1, (largura - 1) / FColunas), FAlturaItem);
    if (gridSize() != grade)
        setGridSize(grade);
}

void TCampoListaMarcacao::PrepararItens(int APrimeira, int AUltima)
{
    for (int linha = APrimeira; linha <= AUltima; ++linha) {
        QListWidgetItem *novo = item(linha);
        if (novo && (novo->flags() & Qt::ItemIsUserCheckable) && !novo->data(Qt::CheckStateRole).isValid())
            novo->setCheckState(Qt::Unchecked);
    }
}

QRect AreaTextoVisivel(const QLineEdit *ACampo)
{
    // The box QLineEdit paints its text in: the style's contents rectangle of its frame, less the text
    // margins, less 2 pixels each side (QLineEditPrivate::horizontalMargin).
    QStyleOptionFrame opcao;
    opcao.initFrom(ACampo);
    opcao.rect = ACampo->rect();
    opcao.lineWidth =
        ACampo->hasFrame() ? ACampo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, ACampo) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    return ACampo->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opcao, ACampo)
        .marginsRemoved(ACampo->textMargins())
        .adjusted(2, 0, -2, 0);
}

int LarguraTextoVisivel(const QLineEdit *ACampo)
{
    return AreaTextoVisivel(ACampo).width();
}

int LarguraCampoParaTexto(const QLineEdit *ACampo, const QString &ATexto)
{
    const int texto = int(std::ceil(QFontMetricsF(ACampo->font()).horizontalAdvance(ATexto)));
    return ACampo->width() - LarguraTextoVisivel(ACampo) + texto;
}

bool DeixouOCampo(const QFocusEvent &AEvento)
{
    return AEvento.reason() != Qt::ActiveWindowFocusReason && AEvento.reason() != Qt::PopupFocusReason;
}

namespace {

// A child of the field, so the field's own filters and its window's watch over the application see each
// event as before, and this one sees it once.
class TVigiaSaidaCampo final : public QObject
{
public:
    TVigiaSaidaCampo(QWidget *ACampo, std::function<void()> AAcao)
        : QObject(ACampo)
        , FAcao(std::move(AAcao))
    {
        ACampo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AObjeto == parent() && AEvento->type() == QEvent::FocusOut &&
            DeixouOCampo(*static_cast<QFocusEvent *>(AEvento)))
            FAcao();
        return QObject::eventFilter(AObjeto, AEvento);
    }

private:
    std::function<void()> FAcao;
};

} // namespace

void AoDeixarCampo(QWidget *ACampo, std::function<void()> AAcao)
{
    new TVigiaSaidaCampo(ACampo, std::move(AAcao));
}
