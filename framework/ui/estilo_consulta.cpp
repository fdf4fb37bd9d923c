/*
 * Gives a query card its look, adds a header and a selection label to it, and switches the footer
 * between two looks. The constructor first records the footer's and window's design values, then
 * restyles the card, builds the labels, starts watching for size changes and turns the query
 * footer on. From then on, resizes and new summary texts both end in the same placement routine,
 * which sets the labels and pager buttons by hand. The recorded values are never refreshed, so
 * leaving the query look brings back what stood at construction.
 */
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/rotulo_reticencias.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace {

QColor CorJanela(const QWidget *AControle)
{
    return AControle->palette().color(QPalette::Window);
}

void DefinirCorJanela(QWidget *AControle, const QColor &ACor)
{
    QPalette paleta = AControle->palette();
    paleta.setColor(QPalette::Window, ACor);
    AControle->setPalette(paleta);
}

void DefinirFonteRotulo(QLabel *ARotulo, int ATamanho, int AEntradaCor)
{
    QFont fonte = ARotulo->font();
    fonte.setPointSize(ATamanho);
    ARotulo->setFont(fonte);
    QPalette paleta = ARotulo->palette();
    paleta.setColor(QPalette::WindowText, CorPaleta(AEntradaCor));
    ARotulo->setPalette(paleta);
}

QLabel *NovoRotulo(QWidget *APai, const char *ANome)
{
    auto *rotulo = new QLabel(APai);
    rotulo->setObjectName(QString::fromLatin1(ANome));
    return rotulo;
}

} // namespace

TConsultaVisual::TConsultaVisual(QObject *AOwner, const TConsultaVisualControles &AControles,
                                 const QString &ATitulo, const QString &ANomeRegistros)
    : QObject(AOwner)
    , FControles(AControles)
    , FNomeRegistros(ANomeRegistros)
{
    const TConsultaVisualControles &c = FControles;
    // The window is looked up once, here, so the card must already stand in its final window:
    // AtivarRodape colours this one even if the card is moved later. Everything read from here to
    // the saved buttons must come before AtivarRodape(true) below, which overwrites it.
    FFormulario = c.Area->window();
    FCorFormulario = CorJanela(FFormulario);
    FCorRodape = c.Rodape->Cor();
    FCorFundoRodape = c.Rodape->CorFundo();
    FRaioRodape = c.Rodape->Raio();
    FMargensRodape = c.Rodape->contentsMargins();
    // Without a footer layout the saved padding and spacing stay at zero, and AtivarRodape leaves
    // them out too.
    if (QLayout *layout = c.Rodape->layout()) {
        FPaddingRodape = layout->contentsMargins();
        FEspacoBotoesRodape = layout->spacing();
    }
    FBotoes[0] = Salvar(c.Novo);
    FBotoes[1] = Salvar(c.Abrir);
    FBotoes[2] = Salvar(c.Excluir);
    FBotoes[3] = Salvar(c.Fechar);

    DefinirCorJanela(c.Area, CorPaleta(0));
    c.Topo->DefinirCorFundo(CorPaleta(0));
    c.Topo->setContentsMargins(16, 16, 16, 0);
    c.Topo->setFixedHeight(140);
    c.Pesquisa->setFixedWidth(168);
    c.Pesquisar->move(c.Pesquisar->x(), 41);
    c.Pesquisar->setFixedWidth(140);
    c.Pesquisar->DefinirRaio(6);
    c.Pesquisar->DefinirCorFundo(CorPaleta(11));
    c.Pesquisar->DefinirCorTexto(CorPaleta(1));
    c.Pesquisar->DefinirPlano(true);
    // Direct children only: labels nested deeper, inside the filter controls themselves, keep
    // their own font.
    for (QLabel *rotulo : c.Filtros->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        DefinirFonteRotulo(rotulo, 12, 5);

    AplicarVisualCartao(c.Conteudo);
    c.Conteudo->DefinirCorFundo(CorPaleta(0));
    c.Conteudo->setContentsMargins(16, 12, 16, 0);
    if (QLayout *layout = c.Conteudo->layout())
        layout->setContentsMargins(8, 8, 8, 8);

    c.Paginacao->DefinirFundoDoPai(false);
    c.Paginacao->DefinirCor(CorPaleta(1));
    c.Paginacao->setFixedHeight(52);
    QPalette paletaPaginacao = c.Paginacao->palette();
    paletaPaginacao.setColor(QPalette::WindowText, CorPaleta(5));
    c.Paginacao->setPalette(paletaPaginacao);
    // The pager's controls are placed by hand from here on, anchored to the pager's edges on every resize.
    delete c.Paginacao->layout();
    DefinirFonteRotulo(c.Pagina, 12, 5);
    c.Pagina->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pager buttons lose their text and show a centred image, so the tooltips set below are
    // what names them.
    for (TBotao *botao : {c.Anterior, c.Proximo}) {
        botao->setText(QString());
        botao->DefinirAlinhamentoImagem(Qt::AlignCenter);
        botao->DefinirCorFundo(CorPaleta(1));
        botao->DefinirCorTexto(CorPaleta(5));
        botao->DefinirPlano(false);
        botao->setFixedSize(34, 34);
    }
    c.Anterior->setToolTip(QStringLiteral("Página anterior"));
    c.Proximo->setToolTip(QStringLiteral("Próxima página"));

    FCabecalho = new TPainelSuperficie(c.Conteudo);
    FCabecalho->setObjectName(QStringLiteral("FCabecalho"));
    FCabecalho->DefinirFundoDoPai(false);
    FCabecalho->DefinirCor(CorPaleta(1));
    FCabecalho->setFixedHeight(36);
    // Index 0 puts the header above whatever the content already holds. With a layout of another
    // kind it stays a plain child that no layout places.
    if (auto *caixa = qobject_cast<QBoxLayout *>(c.Conteudo->layout()))
        caixa->insertWidget(0, FCabecalho);
    auto *titulo = new TRotuloReticencias(FCabecalho);
    titulo->setObjectName(QStringLiteral("FTitulo"));
    titulo->setFont(FonteSemibold(15));
    QPalette paletaTitulo = titulo->palette();
    paletaTitulo.setColor(QPalette::WindowText, CorPaleta(4));
    titulo->setPalette(paletaTitulo);
    titulo->setText(ATitulo);
    FTitulo = titulo;
    FContagem = NovoRotulo(FCabecalho, "FContagem");
    DefinirFonteRotulo(FContagem, 12, 5);
    FContagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *selecao = new TRotuloReticencias(c.Paginacao);
    selecao->setObjectName(QStringLiteral("FSelecao"));
    DefinirFonteRotulo(selecao, 12, 5);
    selecao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FSelecao = selecao;

    for (QWidget *observado :
         {c.Area, static_cast<QWidget *>(c.Paginacao), static_cast<QWidget *>(FCabecalho)}) {
        observado->installEventFilter(this);
        FObservados.append(observado);
    }

    // FRodapeAtivo starts false, so this first call is not taken for a repeat. The labels already
    // exist by now, as AtualizarResumo writes to them and places them.
    AtivarRodape(true);
    AtualizarResumo(0, QStringLiteral("Pressione Pesquisar ou F5 para consultar."));
    Posicionar();
}

TConsultaVisual::~TConsultaVisual()
{
    // A watched widget that died first has turned its QPointer null and is skipped.
    for (const QPointer<QWidget> &observado : std::as_const(FObservados))
        if (observado)
            observado->removeEventFilter(this);
}

// A null button gives a record with a null Botao, which AtivarRodape passes over, so a page may
// lack any of the four.
TConsultaVisual::TBotaoSalvo TConsultaVisual::Salvar(TBotao *ABotao) const
{
    TBotaoSalvo salvo;
    salvo.Botao = ABotao;
    if (ABotao) {
        salvo.CorFundo = ABotao->CorFundo();
        salvo.CorTexto = ABotao->CorTexto();
        salvo.Raio = ABotao->Raio();
        salvo.Plano = ABotao->Plano();
    }
    return salvo;
}

// Only reacts and never consumes: the base returns false, so the watched widget still gets its
// event. Qt has already set the new size when Resize arrives, so Posicionar measures the current
// widths.
bool TConsultaVisual::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    switch (AEvento->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        Posicionar();
        break;
    default:
        break;
    }
    return QObject::eventFilter(AObjeto, AEvento);
}

void TConsultaVisual::Posicionar()
{
    // Placing controls can itself raise events on a watched widget; the flag ends such a nested
    // call here instead of recursing.
    if (FPosicionando)
        return;
    FPosicionando = true;
    const int w = FControles.Paginacao->contentsRect().width();
    const int h = FCabecalho->contentsRect().width();
    // The count is 288 pixels, or as wide as its text ("0 condições de pagamento nesta página"); the title
    // gives up the room (it ends in an ellipsis when it must).
    const int contagem = std::max(288, FContagem->sizeHint().width());
    // With h = 700 and a count of 288, the title spans 12 to 388 and the count 400 to 688, leaving
    // 12 between them and 12 at the right. In a narrow header the title's width stops at 0 rather
    // than going negative.
    FTitulo->setGeometry(12, 2, std::max(0, h - contagem - 36), 28);
    FContagem->setGeometry(h - contagem - 12, 0, contagem, 28);
    // With w = 800 the selection spans 12 to 552, the page label 560 to 700 and the two 34-wide
    // buttons 712 to 746 and 754 to 788. The 260 taken off here is the room of that right-hand
    // group, so the offsets must change together.
    FSelecao->setGeometry(12, 8, std::max(0, w - 260), 36);
    FControles.Pagina->setGeometry(w - 240, 8, 140, 36);
    FControles.Anterior->move(w - 88, 8);
    FControles.Proximo->move(w - 46, 8);
    FPosicionando = false;
}

void TConsultaVisual::AtualizarResumo(int AQuantidade, const QString &ASelecao)
{
    // "1 venda nesta página", never "1 vendas".
    FContagem->setText(Formatar(QStringLiteral("%d %s nesta página"), AQuantidade,
                                AQuantidade == 1 ? SingularDoNome(FNomeRegistros) : FNomeRegistros));
    FSelecao->setText(ASelecao);
    // The tooltip carries the whole text for when the label is too narrow to show it.
    FSelecao->setToolTip(ASelecao);
    // The count's width follows its text, so a new text needs a new placement even though nothing
    // was resized.
    Posicionar();
}

// Switches the footer, its buttons and the window's colour together. A repeated call with the same
// value returns at once, and since each switch sets the buttons' colours, radius and flatness
// anew, changes made to them elsewhere last only until the next one.
void TConsultaVisual::AtivarRodape(bool AAtivar)
{
    if (AAtivar == FRodapeAtivo)
        return;
    FRodapeAtivo = AAtivar;
    TPainelSuperficie *rodape = FControles.Rodape;
    QLayout *layout = rodape->layout();
    // The layout is held off while margins and spacing change, so the buttons are arranged once,
    // at the end, and not at each step.
    if (layout)
        layout->setEnabled(false);
    if (AAtivar) {
        if (FFormulario)
            DefinirCorJanela(FFormulario, CorPaleta(0));
        rodape->DefinirCor(CorPaleta(0));
        rodape->DefinirCorFundo(CorPaleta(0));
        rodape->DefinirRaio(0);
        rodape->setContentsMargins(16, 8, 16, 8);
        if (layout) {
            layout->setContentsMargins(12, 0, 0, 0);
            layout->setSpacing(8);
        }
        for (const TBotaoSalvo &salvo : FBotoes)
            if (salvo.Botao) {
                salvo.Botao->DefinirCorFundo(CorPaleta(1));
                salvo.Botao->DefinirCorTexto(CorPaleta(4));
                salvo.Botao->DefinirRaio(6);
                salvo.Botao->DefinirPlano(false);
            }
        // Must follow the loop, which gives every button the common look; here the new-record
        // button gets its filled colours, and the delete button below changes just its text
        // colour.
        if (FControles.Novo) {
            FControles.Novo->DefinirCorFundo(CorPaleta(11));
            FControles.Novo->DefinirCorTexto(CorPaleta(1));
            FControles.Novo->DefinirPlano(true);
        }
        if (FControles.Excluir)
            FControles.Excluir->DefinirCorTexto(CorPaleta(17));
    } else {
        if (FFormulario)
            DefinirCorJanela(FFormulario, FCorFormulario);
        rodape->DefinirCor(FCorRodape);
        rodape->DefinirCorFundo(FCorFundoRodape);
        rodape->DefinirRaio(FRaioRodape);
        rodape->setContentsMargins(FMargensRodape);
        if (layout) {
            layout->setContentsMargins(FPaddingRodape);
            layout->setSpacing(FEspacoBotoesRodape);
        }
        // Each button returns to its own saved look, not to a common one; a button destroyed
        // meanwhile reads as null and is skipped.
        for (const TBotaoSalvo &salvo : FBotoes)
            if (salvo.Botao) {
                salvo.Botao->DefinirCorFundo(salvo.CorFundo);
                salvo.Botao->DefinirCorTexto(salvo.CorTexto);
                salvo.Botao->DefinirRaio(salvo.Raio);
                salvo.Botao->DefinirPlano(salvo.Plano);
            }
    }
    if (layout) {
        // Enabling comes first because activate() does nothing on a disabled layout.
        layout->setEnabled(true);
        layout->activate();
    }
    rodape->update();
}
