#pragma once

#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/grade.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/rotulo_reticencias.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "tests/support/defeitos_conhecidos.h"
#include "tests/support/programa_testes.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// One fault the layout check found: which control and what is wrong with it (the same words on every run and
// with every font), and the measures behind it (pixels, the text as drawn), which follow the font at hand.
struct TDefeitoDisposicao
{
    QPointer<QWidget> Controle;
    QString Defeito;
    QString Medidas;

    QString Linha() const
    {
        return Medidas.isEmpty() ? Defeito : Defeito + QStringLiteral(" (") + Medidas + QLatin1Char(')');
    }
};

// The name of the nearest panel around AControle named by the program (Qt's own parts, "qt_...", are
// skipped); empty when none.
inline QString PainelNomeadoNaDisposicao(const QWidget *AControle)
{
    for (const QWidget *pai = AControle->parentWidget(); pai; pai = pai->parentWidget())
        if (!pai->objectName().isEmpty() && !pai->objectName().startsWith(QLatin1String("qt_")))
            return pai->objectName();
    return QString();
}

// A control as a report names it: its own name, or its class and the nearest named panel around it.
inline QString NomeNaDisposicao(const QWidget *AControle)
{
    if (!AControle->objectName().isEmpty())
        return AControle->objectName();
    const QString classe = QString::fromLatin1(AControle->metaObject()->className());
    const QString painel = PainelNomeadoNaDisposicao(AControle);
    return painel.isEmpty() ? classe : classe + QStringLiteral(" em ") + painel;
}

// A line edit as a report names it: inside a lookup field, the lookup's name goes first
// ("fraCliente.edtDescricao").
inline QString NomeDoCampo(const QWidget *ACampo)
{
    for (const QWidget *pai = ACampo->parentWidget(); pai && !pai->isWindow(); pai = pai->parentWidget())
        if (qobject_cast<const TPesquisaFrame *>(pai) && !pai->objectName().isEmpty())
            return pai->objectName() + u'.' + NomeNaDisposicao(ACampo);
    return NomeNaDisposicao(ACampo);
}

// A text on one line of a report.
inline QString TextoNaDisposicao(QString ATexto)
{
    ATexto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    ATexto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ATexto;
}

// The first of AControle's ancestors, up to its window, that does not show the whole of ARetangulo (in
// AControle's coordinates). A scroll area's viewport cuts only along a direction whose scroll bar never
// shows: along the other the person scrolls to what lies beyond, so only the part in view goes on up.
inline const QWidget *AncestralQueCorta(const QWidget *AControle, const QRect &ARetangulo)
{
    QRect area = ARetangulo.translated(AControle->pos());
    for (const QWidget *pai = AControle->parentWidget(); pai; pai = pai->parentWidget()) {
        QRect limites = pai->rect();
        if (const auto *rolagem = qobject_cast<const QAbstractScrollArea *>(pai->parentWidget());
            rolagem && rolagem->viewport() == pai) {
            if (rolagem->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                area.setLeft(std::max(area.left(), limites.left()));
                area.setRight(std::min(area.right(), limites.right()));
            }
            if (rolagem->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
                area.setTop(std::max(area.top(), limites.top()));
                area.setBottom(std::min(area.bottom(), limites.bottom()));
            }
            // Scrolled out of view altogether.
            if (area.isEmpty())
                return nullptr;
        }
        if (!limites.contains(area))
            return pai;
        if (pai->isWindow())
            return nullptr;
        area.translate(pai->pos());
    }
    return nullptr;
}

// How much of AControle's height its window shows: the part inside every panel around it. Inside an area the
// person scrolls up and down, as much as the area's viewport holds once scrolled to it.
inline int AlturaAVista(const QWidget *AControle)
{
    QRect area = AControle->rect();
    for (const QWidget *filho = AControle; !filho->isWindow() && filho->parentWidget();
         filho = filho->parentWidget()) {
        const QWidget *pai = filho->parentWidget();
        area.translate(filho->pos());
        const auto *rolagem = qobject_cast<const QAbstractScrollArea *>(pai->parentWidget());
        if (rolagem && rolagem->viewport() == pai &&
            rolagem->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area = QRect(area.left(), 0, area.width(), std::min(area.height(), pai->height()));
        area &= pai->rect();
        if (area.isEmpty())
            return 0;
    }
    return area.height();
}

// Where the first line's box starts in a box AAltura high holding ALinhas lines of text measured by
// AMedidas, as Qt lays text: the lines' block at the top, bottom or centre of the box as AAlinhamento says.
inline qreal TopoDoTexto(const QFontMetricsF &AMedidas, qsizetype ALinhas, int AAltura,
                         Qt::Alignment AAlinhamento)
{
    const qreal bloco = AMedidas.height() + qreal(ALinhas - 1) * AMedidas.lineSpacing();
    if (AAlinhamento & Qt::AlignBottom)
        return AAltura - bloco;
    if (AAlinhamento & Qt::AlignTop)
        return 0;
    return (AAltura - bloco) / 2;
}

// How far, in pixels, the drawn letters of ALinhas (one line each, in AFonte) pass the top or the bottom of
// a box AAltura high laid out with AAlinhamento. A line's height holds room above the tallest accent and
// below the lowest descender, so a box lower than the line still shows a text whose letters fit; 0 when
// they do.
inline qreal TintaForaDaAltura(const QFont &AFonte, const QStringList &ALinhas, int AAltura,
                               Qt::Alignment AAlinhamento)
{
    if (ALinhas.isEmpty())
        return 0;
    const QFontMetricsF medidas(AFonte);
    const qreal topo = TopoDoTexto(medidas, ALinhas.size(), AAltura, AAlinhamento);
    const qreal tintaTopo = topo + medidas.ascent() + medidas.tightBoundingRect(ALinhas.first()).top();
    const qreal tintaBase = topo + qreal(ALinhas.size() - 1) * medidas.lineSpacing() + medidas.ascent() +
                            medidas.tightBoundingRect(ALinhas.last()).bottom();
    return std::max({0.0, -tintaTopo, tintaBase - AAltura});
}

// Text a label lays out as plain text, not as a rich-text document of its own.
inline bool TextoSimples(const QLabel *ARotulo)
{
    return ARotulo->textFormat() == Qt::PlainText ||
           (ARotulo->textFormat() == Qt::AutoText && !Qt::mightBeRichText(ARotulo->text()));
}

// The box a label draws its text in: inside its frame and margin.
inline QRect CaixaDoTexto(const QLabel *ARotulo)
{
    const int margem = ARotulo->margin();
    return ARotulo->contentsRect().marginsRemoved(QMargins(margem, margem, margem, margem));
}

// Where the letters of a one-line plain label are drawn, in its own coordinates; the label's whole box for
// any other.
inline QRectF TintaDoRotulo(const QLabel *ARotulo)
{
    if (!TextoSimples(ARotulo) || ARotulo->wordWrap() || ARotulo->text().contains(u'\n'))
        return ARotulo->rect();
    const QRect caixa = CaixaDoTexto(ARotulo);
    const QFontMetricsF medidas(ARotulo->font());
    const QRect linha = QStyle::alignedRect(
        ARotulo->layoutDirection(), (ARotulo->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
        QSize(int(std::ceil(medidas.horizontalAdvance(ARotulo->text()))), caixa.height()), caixa);
    const qreal base =
        caixa.top() + TopoDoTexto(medidas, 1, caixa.height(), ARotulo->alignment()) + medidas.ascent();
    return medidas.tightBoundingRect(ARotulo->text()).translated(linha.left(), base);
}

// Whether ACima is painted after ABaixo, so over it where they meet: among the children of their nearest
// common ancestor, the one holding ACima stands above the one holding ABaixo.
inline bool PintadoAcima(const QWidget *ACima, const QWidget *ABaixo)
{
    for (const QWidget *lado = ACima; lado->parentWidget() && !lado->isWindow();
         lado = lado->parentWidget()) {
        const QWidget *pai = lado->parentWidget();
        if (!pai->isAncestorOf(ABaixo))
            continue;
        const QWidget *outro = ABaixo;
        while (outro->parentWidget() != pai)
            outro = outro->parentWidget();
        return pai->children().indexOf(lado) > pai->children().indexOf(outro);
    }
    return false;
}

// Letters cut at the top or bottom: by more than a pixel, as the antialiased fringe of a letter's edge may
// lose part of a pixel to its box unseen (and where a glyph lands within a pixel follows the font at hand).
inline QString LetrasCortadas(qreal AFora, int AAltura)
{
    if (AFora <= 1.0)
        return QString();
    return QStringLiteral("as letras passam ") + QString::number(AFora, 'f', 1) + QStringLiteral(" dos ") +
           QString::number(AAltura) + QStringLiteral(" pixels de altura");
}

// Qt keeps the whole size of a tab and of a header section's contents to its subclasses; read here through
// a member pointer taken in a subclass, which calls the control's own (possibly overridden) measure.
struct TMedidaAbaDisposicao : QTabBar
{
    using QTabBar::tabSizeHint;
};
struct TMedidaCabecalhoDisposicao : QHeaderView
{
    using QHeaderView::sectionSizeFromContents;
};

// A grid column that cuts its cells' texts, as a grid showing rows may: its number, as a report names it, and
// a cell it cuts.
struct TNomeCortadoDisposicao
{
    int Coluna = 0;
    QString Descricao;
    QString Exemplo;
};

// A control inside a content panel (a panel whose name holds "Conteudo"), named: the panel checks below
// already say when it passes the panel's edge.
inline bool NoPainelDeConteudo(const QWidget *AControle)
{
    const QWidget *pai = AControle->parentWidget();
    return pai && !AControle->objectName().isEmpty() &&
           pai->objectName().contains(QStringLiteral("Conteudo"));
}

// The screen the program is designed for: every window, dialog and pop-up menu fits it whole.
inline constexpr int CLarguraTelaProjeto = 1366;
inline constexpr int CAlturaTelaProjeto = 768;

// Called before the application object is made: a test run offscreen gets one screen of the design size in
// place of the platform's 800 x 800, so dialogs centre, and menus open, where they would on a person's screen
// of that size.
inline void UsarTelaDeProjeto()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    static QTemporaryFile configuracao(QDir::tempPath() + QStringLiteral("/quelvora-tela-XXXXXX.json"));
    if (!configuracao.open())
        return;
    configuracao.write(
        QStringLiteral("{\"screens\": [{\"name\": \"projeto\", \"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
            .arg(CLarguraTelaProjeto)
            .arg(CAlturaTelaProjeto)
            .toUtf8());
    configuracao.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuracao.fileName()));
}

// A test's main whose windows open on the design screen (UsarTelaDeProjeto) in an application of class
// Aplicacao at 96 dpi, as QTEST_MAIN would make it.
#define QUELVORA_TESTE_MAIN_TELA_DE_PROJETO(nome, Classe, Aplicacao)                                         \
    QUELVORA_PRINCIPAL_DE_TESTE_(nome, Classe, UsarTelaDeProjeto(); Aplicacao aplicacao(argc, argv);         \
                                 aplicacao.setAttribute(Qt::AA_Use96Dpi, true);)

// The design screen where AJanela's screen begins.
inline QRect TelaDeProjeto(const QWidget *AJanela)
{
    const QPoint origem = AJanela->screen() ? AJanela->screen()->geometry().topLeft() : QPoint(0, 0);
    return QRect(origem, QSize(CLarguraTelaProjeto, CAlturaTelaProjeto));
}

// AJanela, when it is a window, and every window shown over it (a dialog, a pop-up menu).
inline QList<QWidget *> JanelasMostradas(QWidget *AJanela)
{
    QList<QWidget *> janelas;
    if (AJanela->isWindow() && AJanela->isVisible())
        janelas.append(AJanela);
    for (QWidget *filho : AJanela->findChildren<QWidget *>())
        if (filho->isWindow() && filho->isVisible())
            janelas.append(filho);
    return janelas;
}

// How far a line edit that does not have the focus has scrolled its text to the left, hiding its start: Qt
// keeps the caret in view, so a text set whole (the caret after it) shows its end in a box narrower than it.
// The line edit scrolls as it paints: events are processed before asking.
inline int InicioEscondidoDoCampo(const QLineEdit *ACampo)
{
    if (ACampo->hasFocus() || ACampo->echoMode() != QLineEdit::Normal || ACampo->text().isEmpty())
        return 0;
    const QFontMetricsF medidas(ACampo->font());
    const qreal largura = medidas.horizontalAdvance(ACampo->text());
    const QRect area = ACampo->contentsRect().marginsRemoved(ACampo->textMargins());
    // Qt's own margin of a line edit's text (2 pixels each side, QLineEditPrivate::horizontalMargin).
    if (largura <= area.width() - 4)
        return 0;
    const qreal antes = medidas.horizontalAdvance(ACampo->text().left(ACampo->cursorPosition()));
    const qreal mostrado =
        ACampo->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x() - area.left() - 2;
    return int(std::floor(antes - mostrado));
}

// The tooltip a person gets resting the mouse on the middle of AControle, as Qt shows it (the tip window),
// or nullptr when none shows; the caller hides it.
inline QLabel *DicaAoPararOMouse(QWidget *AControle)
{
    const QPoint ponto = AControle->rect().center();
    QHelpEvent ajuda(QEvent::ToolTip, ponto, AControle->mapToGlobal(ponto));
    QCoreApplication::sendEvent(AControle, &ajuda);
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (janela->objectName() == QLatin1String("qtooltip_label") && janela->isVisible())
            return qobject_cast<QLabel *>(janela);
    return nullptr;
}

// What of AControle shows, in its parent's coordinates: a one-line label or a check box only as wide as its
// text (and box), so a generous box around a short caption is no fault; any other control whole.
inline QRect AreaDesenhada(const QWidget *AControle)
{
    const QRect area = AControle->geometry();
    const auto *rotulo = qobject_cast<const QLabel *>(AControle);
    if (!(rotulo && !rotulo->wordWrap()) && !qobject_cast<const QCheckBox *>(AControle))
        return area;
    const QSize texto = AControle->sizeHint().boundedTo(area.size());
    const Qt::Alignment alinhamento = rotulo ? rotulo->alignment() : Qt::Alignment(Qt::AlignLeft);
    return QStyle::alignedRect(AControle->layoutDirection(), alinhamento | Qt::AlignVCenter,
                               QSize(texto.width(), area.height()), area);
}

// What AControle hides of the controls beneath it: its drawn part, or its whole box when it fills it (a check
// box of the kit paints its panel's colour over all of it).
inline QRect AreaQueCobre(const QWidget *AControle)
{
    const bool preenche = AControle->autoFillBackground() || qobject_cast<const TCampoMarcacao *>(AControle);
    return preenche ? AControle->geometry() : AreaDesenhada(AControle);
}

// The controls of APainel that may cover one another: shown, named by the program, not windows, not
// validation marks (which stand beside or inside their field on purpose) and not lines and shapes (which
// are measured against the letters they cross).
inline QList<QWidget *> ControlesIrmaos(QWidget *APainel, const QWidget *AJanela)
{
    QList<QWidget *> controles;
    for (QWidget *controle : APainel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!controle->isWindow() && controle->isVisibleTo(AJanela) && !controle->objectName().isEmpty() &&
            !controle->objectName().startsWith(QLatin1String("qt_")) &&
            !qobject_cast<TValidacaoIndicadorErro *>(controle) && !qobject_cast<TForma *>(controle) &&
            !controle->testAttribute(Qt::WA_TransparentForMouseEvents))
            controles.append(controle);
    return controles;
}

// The validation that holds AMarca.
inline const TValidacao *ValidacaoDaMarca(QWidget *AJanela, const TValidacaoIndicadorErro *AMarca)
{
    QList<TValidacao *> validacoes = AJanela->findChildren<TValidacao *>();
    for (QWidget *acima = AJanela->parentWidget(); acima; acima = acima->parentWidget())
        validacoes += acima->findChildren<TValidacao *>(Qt::FindDirectChildrenOnly);
    for (const TValidacao *validacao : std::as_const(validacoes))
        if (validacao->Indicadores().contains(const_cast<TValidacaoIndicadorErro *>(AMarca)))
            return validacao;
    return nullptr;
}

// Whether a free text of AGrade (TGradeAjuste::EspecieColuna) is wider than its title, on two lines where
// the header may break it: room the grid could still give before scrolling sideways.
inline bool TextoLivreAcimaDoTitulo(const QTableView *AGrade, const TGradeAjuste *AAjuste)
{
    const QList<int> preferidas = AAjuste->Preferidas();
    for (int coluna = 0; coluna < AGrade->model()->columnCount(); ++coluna)
        if (!AGrade->isColumnHidden(coluna) && preferidas.value(coluna) > 0 &&
            AAjuste->EspecieColuna(coluna) != TEspecieColuna::Valor &&
            AGrade->columnWidth(coluna) >
                std::min(AAjuste->LarguraCabecalho(coluna), AAjuste->LarguraCabecalhoQuebrado(coluna)) + 1)
            return true;
    return false;
}

// Whether a person types in AColuna of AGrade: the grid takes typing and the column's first cell is editable.
inline bool ColunaDigitada(const QTableWidget *AGrade, int AColuna)
{
    const QTableWidgetItem *item = AGrade && AGrade->rowCount() > 0 ? AGrade->item(0, AColuna) : nullptr;
    return item && AGrade->editTriggers() != QAbstractItemView::NoEditTriggers &&
           item->flags().testFlag(Qt::ItemIsEditable);
}

// What a person would see cut, hidden or drawn over in a shown window, with the measures behind each fault:
// - a text that does not fit its control: a label narrower than its text (a right-aligned one loses its
//   start: "cortado à esquerda") or cutting its letters at the top or bottom (a wrapping one lower than its
//   lines), a button whose caption ends in an ellipsis or breaks a word, or cuts its letters, a check box or
//   radio button narrower than its caption or cutting its letters, a badge drawn shortened, a closed list
//   showing its item, or any item it offers once chosen, shortened, a field that reads (not being typed in)
//   scrolled to the end of a text wider than it, its start hidden, the value a record's field shows while
//   only viewed ending in an ellipsis, a tab narrower than its title, a grid's header section narrower than
//   its title, a list item wider than the room the list shows it in, and the cells of a grid column given a
//   designed width that draw their text shortened (but in a grid showing rows, and in the names a row is
//   read by, shortened with a tooltip; in a grid typed in, a free text wider than its design, or cut while
//   the columns take the grid's whole width);
// - a value (TGradeAjuste::EspecieColuna) cut in any grid, tooltip or not;
// - in a grid showing rows, a name a row is read by cut, tooltip or not, while another free text is wider
//   than its title, or a name, or another free text short of 1.5 times its design, wider than what it shows,
//   or keeping more of its room; a name cut in a dialog that could grow wider on its screen to show it;
// - a grid column 0 pixels wide under a title, or reaching past the grid's right edge as the grid opens
//   (cut there, or hidden behind a sideways scroll);
// - a grid that shows fewer whole rows than the layout gives it (DefinirLinhasVisiveisGrade), in the part of
//   it the window shows;
// - a label or button, or a validation mark beside a field the person sees, cut by a panel around it or by
//   the window; a line or shape drawn across a label's letters; a validation mark left on a field whose
//   rules pass;
// - in its content panels (every visible panel whose name holds "Conteudo": a page's sections, a dialog's
//   main panel), a named control drawn past its panel's right or bottom edge;
// - in every panel, two named controls where the one painted above covers what the other draws (one placed
//   by hand over a laid-out panel floats above it on purpose and meets only its like). A label or check box
//   draws only its text (and box), so a generous box around a short caption is no fault; a control covers
//   its whole box where it fills it;
// - the window, or a dialog or pop-up menu shown over it, reaching past the design screen (1366 x 768), and a
//   button's drop-down pushed up over the button by the screen's edge.
inline QList<TDefeitoDisposicao> DefeitosDeDisposicaoMedidos(QWidget *AJanela)
{
    QList<TDefeitoDisposicao> defeitos;
    const auto anotar = [&defeitos](QWidget *AControle, const QString &ADefeito, const QString &AMedidas) {
        defeitos.append({AControle, ADefeito, AMedidas});
    };
    const auto pixels = [](int ATem, int APrecisa) {
        return Formatar(QStringLiteral("%d de %d pixels"), ATem, APrecisa);
    };
    // Cut by a panel around it or by the window: ARetangulo is the part that draws.
    const auto conferirCorte = [&](QWidget *AControle, const QString &ADefeito, const QRect &ARetangulo) {
        if (NoPainelDeConteudo(AControle))
            return;
        if (const QWidget *corte = AncestralQueCorta(AControle, ARetangulo))
            anotar(AControle, ADefeito,
                   QStringLiteral("cortado por ") + NomeNaDisposicao(corte) + QStringLiteral(" de ") +
                       QString::number(corte->width()) + QStringLiteral(" x ") +
                       QString::number(corte->height()) + QStringLiteral(" pixels"));
    };

    QList<QLabel *> rotulos;
    QList<TForma *> formas;
    for (QWidget *controle : AJanela->findChildren<QWidget *>()) {
        if (!controle->isVisibleTo(AJanela))
            continue;
        const QString nome = NomeNaDisposicao(controle);

        if (auto *botao = qobject_cast<TBotao *>(controle)) {
            QString legenda = botao->text();
            legenda.replace(QLatin1String("&&"), QString(QChar(0xFFFF))).remove(QLatin1Char('&'));
            legenda.replace(QChar(0xFFFF), QLatin1Char('&'));
            if (legenda.isEmpty())
                continue;
            const QString descricao = nome + QStringLiteral(" \"") + TextoNaDisposicao(legenda) + u'"';
            const QStringList linhas = botao->LinhasLegenda();
            const QString mostrada = linhas.join(QLatin1Char(' '));
            const QString medidas = QStringLiteral("mostra \"") + linhas.join(QLatin1Char('|')) +
                                    QStringLiteral("\" em ") + QString::number(botao->width()) +
                                    QStringLiteral(" pixels");
            if (mostrada.count(QChar(0x2026)) > legenda.count(QChar(0x2026)))
                anotar(botao, descricao + QStringLiteral(" cortado"), medidas);
            else if (mostrada != legenda.simplified())
                anotar(botao, descricao + QStringLiteral(" com palavra partida"), medidas);
            if (const QString corte = LetrasCortadas(
                    TintaForaDaAltura(botao->font(), linhas, botao->height(), Qt::AlignVCenter),
                    botao->height());
                !corte.isEmpty())
                anotar(botao, descricao + QStringLiteral(" cortado em altura"), corte);
            conferirCorte(botao, descricao + QStringLiteral(" fora da área visível"), botao->rect());
        } else if (auto *botao = qobject_cast<QAbstractButton *>(controle)) {
            if (botao->text().isEmpty())
                continue;
            const QString descricao =
                nome + QStringLiteral(" \"") + TextoNaDisposicao(botao->text()).remove(u'&') + u'"';
            if (botao->width() < botao->sizeHint().width())
                anotar(botao, descricao + QStringLiteral(" cortado"),
                       pixels(botao->width(), botao->sizeHint().width()));
            if (const QString corte =
                    LetrasCortadas(TintaForaDaAltura(botao->font(), {botao->text().remove(u'&')},
                                                     botao->height(), Qt::AlignVCenter),
                                   botao->height());
                !corte.isEmpty())
                anotar(botao, descricao + QStringLiteral(" cortado em altura"), corte);
            conferirCorte(botao, descricao + QStringLiteral(" fora da área visível"),
                          QRect(QPoint(0, 0), botao->size().boundedTo(botao->sizeHint())));
        } else if (auto *rotulo = qobject_cast<QLabel *>(controle)) {
            if (rotulo->text().isEmpty() || !rotulo->pixmap().isNull())
                continue;
            rotulos.append(rotulo);
            // A named label's text may change from run to run (a status, a date): it goes with the measures.
            const QString texto = u'"' + TextoNaDisposicao(rotulo->text()) + u'"';
            const QString painel = PainelNomeadoNaDisposicao(rotulo);
            const QString descricao =
                !rotulo->objectName().isEmpty() ? nome
                : painel.isEmpty()              ? QStringLiteral("QLabel ") + texto
                                   : QStringLiteral("QLabel ") + texto + QStringLiteral(" em ") + painel;
            const QString comTexto =
                rotulo->objectName().isEmpty() ? QString() : texto + QStringLiteral(": ");
            const QSize precisa = rotulo->sizeHint();
            if (!rotulo->wordWrap()) {
                // Right-aligned, a text wider than its label loses its start. A label that ends in an
                // ellipsis where it is designed to, and tells the whole text in its tooltip, loses nothing.
                const auto *reticencias = qobject_cast<const TRotuloReticencias *>(rotulo);
                if (rotulo->width() < precisa.width() &&
                    !(reticencias && reticencias->DicaMostrada() == reticencias->text()))
                    anotar(rotulo,
                           descricao + (rotulo->alignment() & Qt::AlignRight
                                            ? QStringLiteral(" cortado à esquerda")
                                            : QStringLiteral(" cortado")),
                           comTexto + pixels(rotulo->width(), precisa.width()));
                // Rich text is laid out by a document of its own: it needs its whole height.
                const qreal fora = TextoSimples(rotulo)
                                       ? TintaForaDaAltura(rotulo->font(), rotulo->text().split(u'\n'),
                                                           CaixaDoTexto(rotulo).height(), rotulo->alignment())
                                       : qreal(precisa.height() - rotulo->height());
                if (const QString corte = LetrasCortadas(fora, rotulo->height()); !corte.isEmpty())
                    anotar(rotulo, descricao + QStringLiteral(" cortado em altura"), comTexto + corte);
                const QRect areaTexto =
                    QStyle::alignedRect(rotulo->layoutDirection(), rotulo->alignment(),
                                        precisa.boundedTo(rotulo->size()), rotulo->rect());
                conferirCorte(rotulo, descricao + QStringLiteral(" fora da área visível"), areaTexto);
            } else {
                const int altura = rotulo->heightForWidth(rotulo->width());
                if (altura > rotulo->height())
                    anotar(rotulo, descricao + QStringLiteral(" cortado em altura"),
                           comTexto + pixels(rotulo->height(), altura));
                conferirCorte(rotulo, descricao + QStringLiteral(" fora da área visível"), rotulo->rect());
            }
        } else if (auto *campo = qobject_cast<QLineEdit *>(controle)) {
            if (const int escondido = InicioEscondidoDoCampo(campo); escondido > 1)
                anotar(campo, NomeDoCampo(campo) + QStringLiteral(" cortado à esquerda"),
                       u'"' + TextoNaDisposicao(campo->text()) + QStringLiteral("\" com ") +
                           QString::number(escondido) + QStringLiteral(" pixels do início escondidos"));
            // A lookup's code is read whole, typed or shown.
            const auto *pesquisa = qobject_cast<const TPesquisaFrame *>(
                campo->parentWidget() ? campo->parentWidget()->parentWidget() : nullptr);
            // Its description, wider than its box, ends in an ellipsis and is whole in the tooltip: a
            // supplier's " / " and document are read.
            if (pesquisa && pesquisa->CampoDescricao() == campo && !campo->hasFocus() &&
                QFontMetricsF(campo->font()).horizontalAdvance(campo->text()) > LarguraTextoVisivel(campo) &&
                (!pesquisa->DescricaoMostrada().endsWith(QChar(0x2026)) || campo->toolTip() != campo->text()))
                anotar(campo, NomeDoCampo(campo) + QStringLiteral(" cortado sem reticências e dica"),
                       u'"' + TextoNaDisposicao(campo->text()) + QStringLiteral("\" mostrado \"") +
                           TextoNaDisposicao(pesquisa->DescricaoMostrada()) + u'"');
            if (pesquisa && pesquisa->CampoCodigo() == campo && !campo->text().isEmpty()) {
                const int mostra = LarguraTextoVisivel(campo);
                const int precisa =
                    int(std::ceil(QFontMetricsF(campo->font()).horizontalAdvance(campo->text())));
                if (precisa > mostra)
                    anotar(campo, NomeDoCampo(campo) + QStringLiteral(" cortado"),
                           u'"' + TextoNaDisposicao(campo->text()) + QStringLiteral("\" em ") +
                               pixels(mostra, precisa));
            }
        } else if (auto *leitura = qobject_cast<TModoLeituraValor *>(controle)) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(leitura->Controle());
            if (leitura->Controle() && leitura->TextoMostrado() != leitura->Texto())
                anotar(leitura, NomeDoCampo(leitura->Controle()) + QStringLiteral(" cortado ao ler"),
                       QStringLiteral("\"") + TextoNaDisposicao(leitura->Texto()) +
                           QStringLiteral("\" mostrado \"") + TextoNaDisposicao(leitura->TextoMostrado()) +
                           QStringLiteral("\""));
            // A memo whose lines pass its box, viewed: nothing scrolls it there.
            else if (area && area->verticalScrollBar()->maximum() > 0)
                anotar(leitura, NomeDoCampo(leitura->Controle()) + QStringLiteral(" cortado ao ler"),
                       QStringLiteral("\"") + TextoNaDisposicao(leitura->Texto()) +
                           QStringLiteral("\" passa da caixa de ") + QString::number(area->height()) +
                           QStringLiteral(" pixels"));
        } else if (auto *lista = qobject_cast<TCampoLista *>(controle)) {
            // The item shown first, then any other the person may choose: each reads whole once chosen.
            QList<int> itens{lista->currentIndex()};
            for (int item = 0; item < std::min(lista->count(), 500); ++item)
                if (item != lista->currentIndex())
                    itens.append(item);
            for (const int item : std::as_const(itens)) {
                const QString texto = lista->itemText(item);
                if (lista->isEditable() || item < 0 || texto.isEmpty() ||
                    lista->TextoMostradoDoItem(item) == texto)
                    continue;
                anotar(lista, nome + QStringLiteral(" cortado"),
                       QStringLiteral("\"") + TextoNaDisposicao(texto) + QStringLiteral("\" mostrado \"") +
                           TextoNaDisposicao(lista->TextoMostradoDoItem(item)) + QStringLiteral("\"") +
                           (item == lista->currentIndex() ? QString() : QStringLiteral(" se escolhido")));
                break;
            }
        } else if (auto *forma = qobject_cast<TForma *>(controle)) {
            formas.append(forma);
        } else if (auto *selo = qobject_cast<TSelo *>(controle)) {
            if (!selo->Texto().isEmpty() && selo->TextoVisivel() != selo->Texto())
                anotar(selo, nome + QStringLiteral(" cortado"),
                       QStringLiteral("\"") + TextoNaDisposicao(selo->Texto()) +
                           QStringLiteral("\" mostrado \"") + TextoNaDisposicao(selo->TextoVisivel()) +
                           QStringLiteral("\""));
        } else if (auto *abas = qobject_cast<QTabBar *>(controle)) {
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isTabVisible(i) || abas->tabText(i).isEmpty())
                    continue;
                const int precisa = (abas->*(&TMedidaAbaDisposicao::tabSizeHint))(i).width();
                if (abas->tabRect(i).width() < precisa)
                    anotar(abas,
                           nome + QStringLiteral(" aba \"") +
                               TextoNaDisposicao(abas->tabText(i)).remove(u'&') +
                               QStringLiteral("\" cortada"),
                           pixels(abas->tabRect(i).width(), precisa));
            }
        } else if (auto *tabela = qobject_cast<QTableView *>(controle)) {
            const QAbstractItemModel *modelo = tabela->model();
            if (!modelo)
                continue;
            QHeaderView *cabecalho = tabela->horizontalHeader();
            auto *grade = qobject_cast<QTableWidget *>(tabela);
            const TGradeAjuste *ajuste = grade ? AjusteDaGrade(grade) : nullptr;
            const QList<int> preferidas = ajuste ? ajuste->Preferidas() : QList<int>();
            QList<TNomeCortadoDisposicao> cortes;
            // Showing rows, the widths follow the texts (TGradeAjuste::LarguraSemCortes).
            const bool mostraLinhas = ajuste && ajuste->LarguraSemCortes() > 0;
            // Whether the columns take the grid's whole width: a grid typed in then cuts its free texts
            // rather than push a column out of view.
            int larguraColunas = 0;
            for (int coluna = 0; coluna < modelo->columnCount(tabela->rootIndex()); ++coluna)
                if (!tabela->isColumnHidden(coluna))
                    larguraColunas += tabela->columnWidth(coluna);
            const bool semSobra = larguraColunas + 1 >= tabela->viewport()->width();
            for (int coluna = 0; coluna < modelo->columnCount(tabela->rootIndex()); ++coluna) {
                if (tabela->isColumnHidden(coluna))
                    continue;
                const QString titulo =
                    TextoNaDisposicao(modelo->headerData(coluna, Qt::Horizontal).toString());
                const QString descricao = nome + QStringLiteral(" coluna ") +
                                          (titulo.isEmpty() ? QString::number(coluna) : u'"' + titulo + u'"');
                const int largura = tabela->columnWidth(coluna);
                if (largura <= 0) {
                    if (!titulo.isEmpty())
                        anotar(tabela, descricao + QStringLiteral(" com 0 pixels"), QString());
                    continue;
                }
                // Scrolled to its start, as the grid opens, every column shows whole: one reaching past the
                // right edge is cut there for good, or waits behind a sideways scroll the person must find.
                // A grid scrolls by right only once its values and every free text at its title do not fit,
                // and never hides a column a person types in.
                if (const int fim = cabecalho->sectionPosition(coluna) + largura;
                    fim > tabela->viewport()->width() &&
                    (!ajuste || tabela->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
                     TextoLivreAcimaDoTitulo(tabela, ajuste) || ColunaDigitada(grade, coluna)))
                    anotar(tabela,
                           descricao + (tabela->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                                            ? QStringLiteral(" cortada pela borda da grade")
                                            : QStringLiteral(" escondida pela rolagem lateral")),
                           Formatar(QStringLiteral("até %d de %d pixels"), fim, tabela->viewport()->width()));
                if (!titulo.isEmpty() && !cabecalho->isHidden()) {
                    const int precisa =
                        ajuste ? ajuste->LarguraTextoCelula(coluna, -1) + 2 * ajuste->Preenchimento()
                               : (cabecalho->*(&TMedidaCabecalhoDisposicao::sectionSizeFromContents))(coluna)
                                     .width();
                    if (ajuste ? ajuste->CelulaTruncada(coluna, -1) : largura < precisa)
                        anotar(tabela, descricao + QStringLiteral(" com o título cortado"),
                               pixels(largura, precisa));
                }
                // The cells of a column whose width the page designed must show their text whole in a grid
                // typed in or without rows, but for the names a row is read by.
                if (!ajuste || preferidas.value(coluna) <= 0)
                    continue;
                // A value (TGradeAjuste::EspecieColuna, the kind the fitting takes) is read whole or not at
                // all: cut is a fault in any grid, tooltip or not. A free text of a grid typed in may be cut
                // to its design before a column typed in is pushed out of view.
                const bool valor = ajuste->EspecieColuna(coluna) == TEspecieColuna::Valor;
                const bool digitada = tabela->editTriggers() != QAbstractItemView::NoEditTriggers;
                int cortadas = 0;
                int linhas = 0;
                QString exemplo;
                for (int linha = 0; linha < std::min(grade->rowCount(), 500); ++linha) {
                    const QTableWidgetItem *item = grade->item(linha, coluna);
                    if (grade->isRowHidden(linha) || !item || item->text().isEmpty())
                        continue;
                    ++linhas;
                    if (!ajuste->CelulaTruncada(coluna, linha))
                        continue;
                    if (!valor && digitada && !mostraLinhas &&
                        (semSobra || ajuste->LarguraTextoCelula(coluna, linha) + 2 * ajuste->Preenchimento() >
                                         preferidas.value(coluna)))
                        continue;
                    if (cortadas++ == 0)
                        exemplo = QStringLiteral(", como \"") + TextoNaDisposicao(item->text()) +
                                  QStringLiteral("\" em ") +
                                  pixels(largura - 2 * ajuste->Preenchimento(),
                                         ajuste->LarguraTextoCelula(coluna, linha));
                }
                // Showing rows, every column may end a long text in an ellipsis with the whole text as its
                // tooltip, but only where no other column could give it room (below).
                if (cortadas > 0 && valor)
                    anotar(tabela, descricao + QStringLiteral(" (valor) corta o valor das células"),
                           Formatar(QStringLiteral("%d de %d células"), cortadas, linhas) + exemplo);
                else if (cortadas > 0 && (mostraLinhas || ajuste->ColunaDeNome(coluna)))
                    cortes.append({coluna, descricao, exemplo});
                else if (cortadas > 0)
                    anotar(tabela, descricao + QStringLiteral(" corta o texto das células"),
                           Formatar(QStringLiteral("%d de %d células"), cortadas, linhas) + exemplo);
            }
            // A text cut where the room was there, shared badly. A name a row is read by (the main column and
            // the ones the page marks) cut while another column is wider than its title (broken over two
            // lines, as a header may take them) or than what it shows, or while another name keeps more of
            // its own room; any other column cut short of its texts (up to 1.5 times its design) while a
            // name, or another such column, is wider than what it shows, or keeps more of its own room.
            const auto tituloDaColuna = [&](int AColuna) {
                return TextoNaDisposicao(modelo->headerData(AColuna, Qt::Horizontal).toString());
            };
            const auto minimo = [&](int AColuna) {
                return cabecalho->isHidden() ? 0
                                             : std::min(ajuste->LarguraCabecalho(AColuna),
                                                        ajuste->LarguraCabecalhoQuebrado(AColuna));
            };
            // What a column shows whole: a name or a value its widest text, another free text up to 1.5
            // times its design.
            const auto mostra = [&](int AColuna) {
                const int conteudo = ajuste->LarguraConteudo(AColuna);
                return std::max(ajuste->EspecieColuna(AColuna) != TEspecieColuna::TextoLivre
                                    ? conteudo
                                    : std::min(conteudo, preferidas.value(AColuna) * 3 / 2),
                                minimo(AColuna));
            };
            // A grid whose cells are typed in keeps its designed widths.
            if (tabela->editTriggers() != QAbstractItemView::NoEditTriggers)
                cortes.clear();
            bool nomeCortado = false;
            for (const TNomeCortadoDisposicao &cortado : std::as_const(cortes)) {
                const int largura = tabela->columnWidth(cortado.Coluna);
                const bool nomeDaLinha = ajuste->ColunaDeNome(cortado.Coluna);
                // Cut at its own limit of 1.5 times its design, as the fitting leaves it.
                if (!nomeDaLinha && largura + 1 >= mostra(cortado.Coluna))
                    continue;
                nomeCortado = nomeCortado || nomeDaLinha;
                for (int outra = 0; outra < modelo->columnCount(tabela->rootIndex()); ++outra) {
                    const int larguraOutra = tabela->columnWidth(outra);
                    if (outra == cortado.Coluna || tabela->isColumnHidden(outra) || larguraOutra <= 0 ||
                        preferidas.value(outra) <= 0)
                        continue;
                    // A value keeps its room: only another free text gives it.
                    if (ajuste->EspecieColuna(outra) == TEspecieColuna::Valor)
                        continue;
                    const bool outraNome = ajuste->ColunaDeNome(outra);
                    if (nomeDaLinha && !outraNome && larguraOutra > minimo(outra) + 1)
                        anotar(tabela,
                               cortado.Descricao +
                                   QStringLiteral(" corta o texto das células com a coluna \"") +
                                   tituloDaColuna(outra) + QStringLiteral("\" mais larga que o título"),
                               Formatar(QStringLiteral("%d pixels além do título"),
                                        larguraOutra - minimo(outra)) +
                                   cortado.Exemplo);
                    else if (nomeDaLinha && !outraNome)
                        continue;
                    else if (larguraOutra > mostra(outra) + 1)
                        anotar(tabela,
                               cortado.Descricao +
                                   QStringLiteral(" corta o texto das células com a coluna \"") +
                                   tituloDaColuna(outra) + QStringLiteral("\" mais larga que o que mostra"),
                               Formatar(QStringLiteral("%d pixels de sobra"), larguraOutra - mostra(outra)) +
                                   cortado.Exemplo);
                    else if (outraNome == nomeDaLinha && larguraOutra > largura + 1 &&
                             larguraOutra > minimo(outra))
                        anotar(tabela,
                               cortado.Descricao +
                                   QStringLiteral(" corta o texto das células mais que a coluna \"") +
                                   tituloDaColuna(outra) + u'"',
                               Formatar(QStringLiteral("%d pixels contra %d"), largura, larguraOutra) +
                                   cortado.Exemplo);
                }
            }
            // A name cut in a dialog that could still grow wider on its screen to show it whole, beside the
            // other columns at their titles.
            if (nomeCortado && qobject_cast<const QDialog *>(tabela->window())) {
                int precisa = 0;
                for (int coluna = 0; coluna < modelo->columnCount(tabela->rootIndex()); ++coluna)
                    if (!tabela->isColumnHidden(coluna) && preferidas.value(coluna) > 0)
                        precisa += ajuste->EspecieColuna(coluna) != TEspecieColuna::TextoLivre
                                       ? mostra(coluna)
                                       : minimo(coluna);
                const int falta = precisa - tabela->viewport()->width();
                const QWidget *janela = tabela->window();
                const int tela = janela->screen() ? janela->screen()->availableGeometry().width() : 0;
                if (falta > 0 && janela->width() + falta <= tela)
                    anotar(tabela,
                           nome + QStringLiteral(" corta nomes numa janela que cabe mais larga na tela"),
                           Formatar(QStringLiteral("%d pixels a menos, a janela com %d pixels de %d"), falta,
                                    janela->width(), tela));
            }
            // A grid whose height its window's layout leaves to it, hiding rows behind a scroll bar while
            // the window could still grow on its screen to show them all.
            if (const int altura = tabela->verticalHeader()->defaultSectionSize();
                LinhasVisiveisGrade(tabela) == 0 && altura > 0 &&
                qobject_cast<const QDialog *>(tabela->window())) {
                const int linhas = modelo->rowCount(tabela->rootIndex());
                const int cabem = tabela->viewport()->height() / altura;
                const int falta = linhas * altura - tabela->viewport()->height();
                const QWidget *janela = tabela->window();
                if (linhas > cabem && falta <= AlturaMaximaNaTela(janela) - janela->height())
                    anotar(
                        tabela,
                        nome + QStringLiteral(" esconde linhas numa janela que cabe mais alta na tela"),
                        Formatar(QStringLiteral("%d de %d linhas de %d pixels, a janela com %d pixels de %d"),
                                 cabem, linhas, altura, janela->height(), AlturaMaximaNaTela(janela)));
            }
            // The rows the layout gives the grid, each whole in the part of it the window shows.
            if (const int linhas = LinhasVisiveisGrade(tabela); linhas > 0) {
                const int altura = tabela->verticalHeader()->defaultSectionSize();
                const int aVista = AlturaAVista(tabela->viewport());
                if (altura > 0 && aVista / altura < linhas)
                    anotar(tabela, nome + QStringLiteral(" com menos linhas inteiras que as do leiaute"),
                           Formatar(QStringLiteral("%d de %d linhas de %d pixels em %d pixels"),
                                    aVista / altura, linhas, altura, aVista));
            }
        } else if (auto *lista = qobject_cast<QListView *>(controle)) {
            const QAbstractItemModel *modelo = lista->model();
            if (!modelo)
                continue;
            int cortados = 0;
            QString exemplo;
            const int linhas = std::min(modelo->rowCount(lista->rootIndex()), 500);
            // An item broken over more than two lines: the list is too narrow for what it holds (companies
            // over four lines each, two in view).
            const int linhaTexto = QFontMetrics(lista->font()).lineSpacing();
            for (int linha = 0; linha < linhas && lista->wordWrap() == false && linhaTexto > 0; ++linha) {
                const QModelIndex indice = modelo->index(linha, lista->modelColumn(), lista->rootIndex());
                const auto *marcacao = qobject_cast<const TCampoListaMarcacao *>(lista);
                if (lista->isRowHidden(linha) || !marcacao || marcacao->Colunas() != 0)
                    break;
                if (const int altura = lista->visualRect(indice).height(); altura > 2 * linhaTexto + 16) {
                    anotar(lista, nome + QStringLiteral(" quebra itens em mais de duas linhas"),
                           QStringLiteral("\"") + TextoNaDisposicao(indice.data().toString()) +
                               QStringLiteral("\" em ") + QString::number(altura) +
                               QStringLiteral(" pixels de altura e ") +
                               QString::number(lista->viewport()->width()) + QStringLiteral(" de largura"));
                    break;
                }
            }
            for (int linha = 0; linha < linhas; ++linha) {
                if (lista->isRowHidden(linha))
                    continue;
                const QModelIndex indice = modelo->index(linha, lista->modelColumn(), lista->rootIndex());
                const QRect area = lista->visualRect(indice);
                const int precisa = lista->sizeHintForIndex(indice).width();
                const int mostra =
                    std::min(area.right() + 1, lista->viewport()->width()) - std::max(area.left(), 0);
                if (precisa <= mostra)
                    continue;
                if (cortados++ == 0)
                    exemplo = QStringLiteral(", como \"") + TextoNaDisposicao(indice.data().toString()) +
                              QStringLiteral("\" em ") + pixels(mostra, precisa);
            }
            if (cortados > 0)
                anotar(lista, nome + QStringLiteral(" corta os itens"),
                       Formatar(QStringLiteral("%d de %d itens"), cortados, linhas) + exemplo);
        } else if (auto *marca = qobject_cast<TValidacaoIndicadorErro *>(controle)) {
            const QWidget *campo = marca->Controle();
            if (campo && campo->isVisibleTo(AJanela))
                conferirCorte(marca,
                              QStringLiteral("marca de ") + NomeNaDisposicao(campo) +
                                  QStringLiteral(" fora da área visível"),
                              marca->rect());
            // A mark says the field is refused: once what it holds reads, the mark is a lie.
            if (const TValidacao *validacao = ValidacaoDaMarca(AJanela, marca);
                campo && validacao && validacao->ControleAprovado(campo))
                anotar(marca,
                       QStringLiteral("marca de ") + NomeNaDisposicao(campo) +
                           QStringLiteral(" num campo válido"),
                       TextoNaDisposicao(marca->toolTip()));
        }
    }

    // A line or shape drawn across the letters of a label.
    for (TForma *forma : std::as_const(formas))
        for (QLabel *rotulo : std::as_const(rotulos)) {
            if (forma->isAncestorOf(rotulo) || rotulo->isAncestorOf(forma) || !PintadoAcima(forma, rotulo))
                continue;
            // Half a pixel of a letter's antialiased edge under the line is not seen.
            const QRectF tinta = TintaDoRotulo(rotulo).translated(rotulo->mapTo(AJanela, QPoint(0, 0)));
            const QRectF area(forma->mapTo(AJanela, QPoint(0, 0)), forma->size());
            const QRectF cruzamento = tinta.intersected(area);
            if (cruzamento.width() > 0.5 && cruzamento.height() > 0.5)
                anotar(forma,
                       NomeNaDisposicao(forma) + QStringLiteral(" sobre o texto de ") +
                           NomeNaDisposicao(rotulo),
                       QStringLiteral("\"") + TextoNaDisposicao(rotulo->text()) + QStringLiteral("\" de ") +
                           QString::number(tinta.top(), 'f', 1) + QStringLiteral(" a ") +
                           QString::number(tinta.bottom(), 'f', 1) +
                           QStringLiteral(" pixels de altura na janela, a forma de ") +
                           QString::number(area.top(), 'f', 1) + QStringLiteral(" a ") +
                           QString::number(area.bottom(), 'f', 1));
        }

    for (QWidget *conteudo : AJanela->findChildren<QWidget *>()) {
        if (!conteudo->objectName().contains(QStringLiteral("Conteudo")) || !conteudo->isVisibleTo(AJanela))
            continue;
        for (QWidget *controle : ControlesIrmaos(conteudo, AJanela)) {
            const QRect area = AreaDesenhada(controle);
            if (area.bottom() >= conteudo->height())
                anotar(controle, controle->objectName() + QStringLiteral(" abaixo do painel"),
                       Formatar(QStringLiteral("até %d de %d pixels"), area.bottom(), conteudo->height()));
            if (area.right() >= conteudo->width())
                anotar(controle, controle->objectName() + QStringLiteral(" além do painel"),
                       Formatar(QStringLiteral("até %d de %d pixels"), area.right(), conteudo->width()));
        }
    }

    // Siblings drawn over one another, in every panel.
    QList<QWidget *> paineis{AJanela};
    for (QWidget *painel : AJanela->findChildren<QWidget *>())
        if (!painel->isWindow() && painel->isVisibleTo(AJanela))
            paineis.append(painel);
    for (QWidget *painel : std::as_const(paineis)) {
        const QList<QWidget *> controles = ControlesIrmaos(painel, AJanela);
        // A control placed by hand over a laid-out panel floats above the layout on purpose (a list of
        // suggestions under a field): it is not measured against the laid-out ones.
        const auto flutua = [painel](const QWidget *AControle) {
            return painel->layout() && painel->layout()->indexOf(AControle) < 0;
        };
        for (qsizetype i = 0; i < controles.size(); ++i)
            for (qsizetype j = i + 1; j < controles.size(); ++j) {
                // The one painted above covers the other.
                QWidget *um = controles.at(i);
                QWidget *outro = controles.at(j);
                if (PintadoAcima(outro, um))
                    std::swap(um, outro);
                const QRect areaUm = AreaQueCobre(um);
                const QRect areaOutro = AreaDesenhada(outro);
                if (flutua(um) != flutua(outro) || !areaUm.intersects(areaOutro))
                    continue;
                anotar(um, um->objectName() + QStringLiteral(" sobre ") + outro->objectName(),
                       Formatar(QStringLiteral("de %d,%d a %d,%d e de %d,%d a %d,%d pixels"), areaUm.left(),
                                areaUm.top(), areaUm.right(), areaUm.bottom(), areaOutro.left(),
                                areaOutro.top(), areaOutro.right(), areaOutro.bottom()));
            }
    }

    // A tooltip wider than the screen is cut at its edge: each one that might be (its longest line, in the
    // tooltips' letter, near the screen's width or past it) is shown as a person gets it, and measured.
    const int larguraTela = TelaDeProjeto(AJanela).width();
    const QFontMetricsF medidasDica(QToolTip::font());
    // Showing a tooltip frees the one shown before, a child of its control.
    QList<QPointer<QWidget>> comDica;
    for (QWidget *controle : AJanela->findChildren<QWidget *>())
        if (controle->isVisible() && !controle->isWindow())
            comDica.append(controle);
    for (QWidget *controle : std::as_const(comDica)) {
        if (!controle)
            continue;
        const auto *reticencias = qobject_cast<const TRotuloReticencias *>(controle);
        const QString dica = reticencias ? reticencias->DicaMostrada() : controle->toolTip();
        qreal maisLonga = 0;
        for (const QString &linha : dica.split(u'\n'))
            maisLonga = std::max(maisLonga, medidasDica.horizontalAdvance(linha));
        if (maisLonga + 40 < larguraTela)
            continue;
        if (QLabel *mostrada = DicaAoPararOMouse(controle)) {
            if (mostrada->width() > larguraTela)
                anotar(controle,
                       NomeNaDisposicao(controle) + QStringLiteral(" com a dica mais larga que a tela"),
                       u'"' + TextoNaDisposicao(dica) + u'"' + QStringLiteral(" em ") +
                           pixels(larguraTela, mostrada->width()));
            mostrada->hide();
        }
    }

    // Windows, dialogs and pop-up menus past the edge of the design screen. What a window shows counts: a
    // main window maximised on that screen loses its frame to the screen's edge. Where the window is on
    // another screen (a test's default offscreen one), the program placed it there, and only its size counts.
    const QRect tela = TelaDeProjeto(AJanela);
    const bool naTelaDeProjeto = AJanela->screen() && AJanela->screen()->geometry() == tela;
    for (QWidget *janela : JanelasMostradas(AJanela)) {
        const QRect area = janela->geometry();
        if (naTelaDeProjeto ? !tela.contains(area)
                            : area.width() > tela.width() || area.height() > tela.height())
            anotar(janela, NomeNaDisposicao(janela) + QStringLiteral(" além da tela"),
                   Formatar(QStringLiteral("de %d,%d a %d,%d numa tela de %d x %d"), area.left(), area.top(),
                            area.right(), area.bottom(), tela.width(), tela.height()));
        // A drop-down with no room below its button, pushed up by the screen's edge over the button.
        const QWidget *botao = janela->parentWidget();
        if (qobject_cast<QMenu *>(janela) && qobject_cast<const QAbstractButton *>(botao) &&
            botao->isVisible() && area.intersects(QRect(botao->mapToGlobal(QPoint(0, 0)), botao->size())))
            anotar(janela, NomeNaDisposicao(janela) + QStringLiteral(" sobre o botão"),
                   Formatar(QStringLiteral("de %d a %d, o botão de %d a %d"), area.top(), area.bottom(),
                            botao->mapToGlobal(QPoint(0, 0)).y(),
                            botao->mapToGlobal(QPoint(0, botao->height() - 1)).y()));
    }
    return defeitos;
}

// The widest text a free-text column other than a row's names holds: a fantasy name of 70 characters, in the
// widest letter.
inline QString TextoMaisLargoDeColuna()
{
    return QString(70, u'W');
}

// The widest value of the form AValor shows: money (two decimals) in the millions, a quantity or price (more
// decimals, or a unit after it) with 6 decimals, a whole number of at least 6 digits, a date or code in its
// widest digits, a document number or code of 20 characters; a status (no digit) as it is.
inline QString ValorMaisLargoDeColuna(const QString &AValor)
{
    static const QRegularExpression numero(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d+))?(\\s*[%\\p{L}].{0,11})?$"));
    if (const QRegularExpressionMatch m = numero.match(AValor); m.hasMatch()) {
        const QString inteiro = m.captured(2);
        const qsizetype casas = m.captured(3).size();
        const QString unidade = m.captured(4);
        if (casas == 2 && unidade.isEmpty())
            return m.captured(1) + QStringLiteral("8.888.888,88");
        if (casas > 0 || !unidade.isEmpty())
            return m.captured(1) + QStringLiteral("888,888888") + unidade;
        if (inteiro.contains(u'.'))
            return m.captured(1) + QStringLiteral("8.888.888");
        return m.captured(1) + QString(std::max<qsizetype>(6, inteiro.size()), u'8');
    }
    if (!AValor.contains(QRegularExpression(QStringLiteral("\\d"))))
        return AValor;
    QString largo = AValor;
    for (QChar &c : largo)
        if (c.isDigit())
            c = u'8';
    // A document number or code (no blank, not a date) as long as one may be.
    if (!largo.contains(u' ') && !largo.contains(u'/') && !largo.contains(u':') && largo.size() < 20)
        largo += QString(20 - largo.size(), u'8');
    return largo;
}

// Every grid of AJanela the program fits and every column it shows, one line each: the grid, the column's
// title and its kind as the fitting takes it (TGradeAjuste::EspecieColuna), named as the layout check names
// them.
inline QStringList ColunasComEspecie(QWidget *AJanela)
{
    QStringList linhas;
    for (QTableWidget *grade : AJanela->findChildren<QTableWidget *>()) {
        const TGradeAjuste *ajuste = AjusteDaGrade(grade);
        if (!grade->isVisibleTo(AJanela) || !ajuste)
            continue;
        const QList<int> preferidas = ajuste->Preferidas();
        for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
            if (!grade->isColumnHidden(coluna) && preferidas.value(coluna) > 0)
                linhas.append(
                    NomeNaDisposicao(grade) + QStringLiteral(" coluna \"") +
                    TextoNaDisposicao(grade->model()->headerData(coluna, Qt::Horizontal).toString()) +
                    QStringLiteral("\": ") + NomeEspecieColuna(ajuste->EspecieColuna(coluna)));
    }
    return linhas;
}

// The first row of every grid with rows in AJanela holding, in each shown column but the names a row is read
// by, the widest text of its kind: a free text the widest such a column holds (TextoMaisLargoDeColuna), a
// value the widest of its own form (ValorMaisLargoDeColuna). One long fantasy name must not take the names'
// room, and a value is read whole whatever its size. The grids' own signals are held while the texts go in
// and back (the page hears of no change); the texts go back when the object goes.
class TColunasComTextosLargos final
{
public:
    explicit TColunasComTextosLargos(QWidget *AJanela)
    {
        for (QTableWidget *grade : AJanela->findChildren<QTableWidget *>()) {
            TGradeAjuste *ajuste = AjusteDaGrade(grade);
            // Grids showing rows, and grids typed in (a matrix's widths follow no text).
            if (!grade->isVisibleTo(AJanela) || !ajuste || grade->rowCount() == 0 ||
                (ajuste->LarguraSemCortes() <= 0 &&
                 grade->editTriggers() == QAbstractItemView::NoEditTriggers))
                continue;
            const QList<int> preferidas = ajuste->Preferidas();
            QStringList textos;
            bool trocou = false;
            for (int coluna = 0; coluna < grade->columnCount(); ++coluna) {
                const QTableWidgetItem *item = grade->item(0, coluna);
                textos.append(item ? item->text() : QString());
                trocou = trocou || (!grade->isColumnHidden(coluna) && preferidas.value(coluna) > 0 &&
                                    !ajuste->ColunaDeNome(coluna));
            }
            if (!trocou)
                continue;
            // A sorted grid would move the row written: it is sorted again once the texts are back.
            FGrades.append({grade, textos, grade->isSortingEnabled()});
            grade->setSortingEnabled(false);
            Escrever(grade, ajuste, [&](int AColuna) {
                if (grade->isColumnHidden(AColuna) || preferidas.value(AColuna) <= 0 ||
                    ajuste->ColunaDeNome(AColuna) || textos.at(AColuna).isEmpty())
                    return textos.at(AColuna);
                return ajuste->EspecieColuna(AColuna) == TEspecieColuna::Valor
                           ? ValorMaisLargoDeColuna(textos.at(AColuna))
                           : TextoMaisLargoDeColuna();
            });
        }
        AjustarDialogos();
        QCoreApplication::processEvents();
    }
    ~TColunasComTextosLargos()
    {
        for (const TGradeTrocada &trocada : std::as_const(FGrades))
            if (trocada.Grade) {
                Escrever(trocada.Grade, AjusteDaGrade(trocada.Grade),
                         [&trocada](int AColuna) { return trocada.Textos.at(AColuna); });
                trocada.Grade->setSortingEnabled(trocada.Ordenada);
            }
        AjustarDialogos();
        QCoreApplication::processEvents();
    }
    TColunasComTextosLargos(const TColunasComTextosLargos &) = delete;
    TColunasComTextosLargos &operator=(const TColunasComTextosLargos &) = delete;

    bool Vazio() const { return FGrades.isEmpty(); }

private:
    // A dialog sizes itself to its grids' texts as it shows them (TfrmFormBaseAuxiliar::
    // AjustarAlturaAoConteudo): it does so again for the texts written, as it would have shown them.
    void AjustarDialogos() const
    {
        for (const TGradeTrocada &trocada : FGrades)
            if (trocada.Grade)
                if (auto *dialogo = qobject_cast<TfrmFormBaseAuxiliar *>(trocada.Grade->window()))
                    dialogo->AjustarAlturaAoConteudo();
    }

    // The texts written, fitted at once, as the grid's next paint would fit them.
    static void Escrever(QTableWidget *AGrade, TGradeAjuste *AAjuste,
                         const std::function<QString(int)> &ATexto)
    {
        {
            const QSignalBlocker bloqueio(AGrade);
            EscreverLinhaGrade(AGrade, 0, AGrade->columnCount(), ATexto);
        }
        AAjuste->Ajustar();
    }

    struct TGradeTrocada
    {
        QPointer<QTableWidget> Grade;
        QStringList Textos;
        bool Ordenada = false;
    };
    QList<TGradeTrocada> FGrades;
};

// The same faults, one line each with its measures.
inline QStringList DefeitosDeDisposicao(QWidget *AJanela)
{
    QStringList linhas;
    for (const TDefeitoDisposicao &defeito : DefeitosDeDisposicaoMedidos(AJanela))
        linhas.append(defeito.Linha());
    return linhas;
}

// The faults DefeitosDeDisposicao finds in AJanela on APainel and the controls inside it, one line each.
inline QStringList DefeitosDentroDe(QWidget *AJanela, const QWidget *APainel)
{
    QStringList linhas;
    for (const TDefeitoDisposicao &defeito : DefeitosDeDisposicaoMedidos(AJanela))
        if (defeito.Controle && (defeito.Controle == APainel || APainel->isAncestorOf(defeito.Controle)))
            linhas.append(defeito.Linha());
    return linhas;
}

// The widths a list page is tried at: as the tests show it, and as a 1366-wide screen leaves it beside a wide
// side menu.
inline void LargurasDePagina_data()
{
    QTest::addColumn<int>("largura");
    QTest::newRow("página larga") << 1280;
    QTest::newRow("página de uma tela de 1366 com o menu largo") << 1000;
}

// APagina shown ALargura wide: what DefeitosDeDisposicao finds in its filter strip, in one line.
inline QString DefeitosDosFiltros(QWidget *APagina, int ALargura)
{
    APagina->resize(ALargura, 700);
    QCoreApplication::processEvents();
    return DefeitosDentroDe(APagina, APagina->findChild<QWidget *>(QStringLiteral("pnlFiltros")))
        .join(QStringLiteral("; "));
}

// The lines of ADefeitos that the known list does not hold at AOnde.
inline QStringList DefeitosNaoConhecidos(const QString &AOnde, const QList<TDefeitoDisposicao> &ADefeitos)
{
    QStringList linhas;
    for (const TDefeitoDisposicao &defeito : ADefeitos)
        if (!DefeitoConhecido(AOnde, defeito.Defeito))
            linhas.append(defeito.Linha());
    return linhas;
}

// A dialog as it opens, created empty and shown: what DefeitosDeDisposicao finds in it beyond the faults
// known for its class, in one line (empty when nothing), so a failed comparison shows it.
template<class TDialogo>
QString DefeitosDoDialogo()
{
    std::unique_ptr<TDialogo> dialogo(CriarFormulario<TDialogo>(nullptr));
    dialogo->show();
    QCoreApplication::processEvents();
    return DefeitosNaoConhecidos(QString::fromLatin1(TDialogo::staticMetaObject.className()),
                                 DefeitosDeDisposicaoMedidos(dialogo.get()))
        .join(QStringLiteral("; "));
}
