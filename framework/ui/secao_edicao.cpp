/*
 * Builds edit sections out of nested panels and layouts and extends their header bars.
 * MontarSecaoEdicao creates the widgets and returns plain pointers to them, while Qt parenthood
 * owns them. The other header functions append to the header's layout, so the order of the calls
 * is the order from left to right: title, stretch, then buttons, summary and arrow. They need a
 * section built as a bar, since a card has no header. TornarSecaoRecolhivel fixes the section's
 * height from its parts, so it belongs after whatever changes their sizes or margins.
 */
#include "framework/ui/secao_edicao.h"

#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/secao_recolhivel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TSecaoEdicao MontarSecaoEdicao(QWidget *APai, const QString &ANome, const QString &ATitulo,
                               int AAlturaConteudo, int ALarguraDesenho, TFormaSecaoEdicao AForma,
                               bool ALinha)
{
    const auto nomear = [&ANome](QWidget *AControle, const char *APrefixo, const char *ASufixo) {
        AControle->setObjectName(QLatin1String(APrefixo) + ANome + QLatin1String(ASufixo));
    };
    const bool barra = AForma == TFormaSecaoEdicao::Barra;
    TSecaoEdicao secao;
    secao.Secao = new TPainelSuperficie(APai);
    nomear(secao.Secao, "pnl", "");
    auto *layoutSecao = new QVBoxLayout(secao.Secao);
    if (barra) {
        // Its width is set by the edit area's centring, not by what it contains.
        secao.Secao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layoutSecao->setContentsMargins(0, 0, 0, 0);
        layoutSecao->setSpacing(0);
        secao.Cabecalho = new TPainelSuperficie(secao.Secao);
        nomear(secao.Cabecalho, "pnl", "Cabecalho");
        secao.Cabecalho->setFixedHeight(40);
        auto *layoutCabecalho = new QHBoxLayout(secao.Cabecalho);
        layoutCabecalho->setContentsMargins(8, 0, 8, 0);
        layoutCabecalho->setSpacing(0);
        secao.Titulo = new QLabel(ATitulo, secao.Cabecalho);
        layoutCabecalho->addWidget(secao.Titulo);
        // The stretch takes the free width, which pushes everything appended later to the right
        // end.
        layoutCabecalho->addStretch(1);
        layoutSecao->addWidget(secao.Cabecalho);
    } else {
        layoutSecao->setContentsMargins(16, 8, 16, 8);
        layoutSecao->setSpacing(4);
        secao.Titulo = new QLabel(ATitulo, secao.Secao);
        layoutSecao->addWidget(secao.Titulo);
    }
    nomear(secao.Titulo, "lbl", "Titulo");
    if (ALinha) {
        secao.Linha = new TForma(secao.Secao);
        nomear(secao.Linha, "shp", "Linha");
        secao.Linha->setFixedHeight(1);
        layoutSecao->addWidget(secao.Linha);
    }
    secao.Conteudo = new TPainelSuperficie(secao.Secao);
    nomear(secao.Conteudo, "pnl", "Conteudo");
    secao.Conteudo->setFixedHeight(AAlturaConteudo);
    // The layout has not run yet, so the body gets its design width by hand. Code that places
    // controls in the body straight away reads this width: TSecaoLinhas sizes its grid from it,
    // 848 - 48 = 800 at the default.
    secao.Conteudo->resize(ALarguraDesenho, AAlturaConteudo);
    layoutSecao->addWidget(secao.Conteudo);
    return secao;
}

QList<TBotao *> AdicionarBotoesCabecalho(const TSecaoEdicao &ASecao, const QString &ANome,
                                         const QList<TBotaoCabecalhoSecao> &ABotoes)
{
    // The buttons get a panel of their own so that they can be hidden together; it is what
    // TornarSecaoRecolhivel takes as APainelBotoes. Three buttons need 3 × 32 + 2 × 4 + 8 = 112
    // pixels.
    auto *painel = new QWidget(ASecao.Cabecalho);
    painel->setObjectName(QStringLiteral("pnlBotoes") + ANome);
    auto *layoutBotoes = new QHBoxLayout(painel);
    layoutBotoes->setContentsMargins(0, 0, 8, 0);
    layoutBotoes->setSpacing(4);
    QList<TBotao *> botoes;
    for (const TBotaoCabecalhoSecao &definicao : ABotoes) {
        auto *botao = new TBotao(painel);
        botao->setObjectName(definicao.Nome);
        botao->DefinirEstiloVisual(bsApoio);
        botao->setFixedSize(32, 32);
        ConfigurarBotaoSomenteIcone(botao, definicao.Icone, definicao.Dica);
        layoutBotoes->addWidget(botao);
        botoes.append(botao);
    }
    ASecao.Cabecalho->layout()->addWidget(painel);
    return botoes;
}

QLabel *CriarSetaSecao(const TSecaoEdicao &ASecao, const QString &ANome)
{
    auto *seta = new QLabel(ASecao.Cabecalho);
    seta->setObjectName(ANome);
    seta->setFixedWidth(24);
    seta->setAlignment(Qt::AlignCenter);
    ASecao.Cabecalho->layout()->addWidget(seta);
    return seta;
}

// AResumo is passed by reference: when it is null, the label created here is handed back through
// it, and the caller can go on to set its text. The caller owns the returned object and has to
// keep it for as long as the section should collapse.
std::unique_ptr<TSecaoRecolhivel> TornarSecaoRecolhivel(const TSecaoEdicao &ASecao, QLabel *&AResumo,
                                                        QWidget *APainelBotoes, bool ARecolhida,
                                                        QLabel *ASeta)
{
    // The cast relies on MontarSecaoEdicao having given the header a QHBoxLayout; addSpacing is
    // not part of the plain QLayout interface.
    auto *layout = static_cast<QHBoxLayout *>(ASecao.Cabecalho->layout());
    if (!AResumo) {
        AResumo = new QLabel(ASecao.Cabecalho);
        AResumo->setObjectName(ASecao.Secao->objectName() + QStringLiteral("Resumo"));
        QPalette paleta = AResumo->palette();
        paleta.setColor(QPalette::WindowText, CorTextoCinza());
        AResumo->setPalette(paleta);
        layout->addWidget(AResumo);
        layout->addSpacing(8);
    }
    // Created after the summary, so that it lands to its right. An arrow passed in is already in
    // the header, so its place there depends on when the caller made it.
    QLabel *seta =
        ASeta ? ASeta : CriarSetaSecao(ASecao, ASecao.Secao->objectName() + QStringLiteral("Seta"));
    const QMargins preenchimento = ASecao.Secao->layout()->contentsMargins();
    // A bar with a 40 high header, a 1 high line, a 200 high body and no margins comes to 241. The
    // layout's spacing is left out of the sum, which fits a bar because its spacing is 0; a
    // spacing added there would have to be counted here too. The margins are read once, so a later
    // change to them would not reach this height.
    ASecao.Secao->setFixedHeight(preenchimento.top() + ASecao.Cabecalho->height() +
                                 (ASecao.Linha ? ASecao.Linha->height() : 0) + ASecao.Conteudo->height() +
                                 preenchimento.bottom());
    return std::make_unique<TSecaoRecolhivel>(ASecao.Secao, ASecao.Cabecalho, ASecao.Conteudo, ASecao.Titulo,
                                              ASecao.Linha, seta, AResumo, APainelBotoes, ARecolhida);
}

void AplicarVisualAreaEdicao(QScrollArea *AArea, const QList<TSecaoEdicao> &ASecoes)
{
    QList<TPainelSuperficie *> paineis;
    QList<QLabel *> titulos;
    QList<TForma *> linhas;
    // The three lists run in parallel: index i is the same section in each. A section without a
    // line still appends its null pointer, because skipping it would shift the lines after it onto
    // the wrong sections.
    for (const TSecaoEdicao &secao : ASecoes) {
        paineis.append(secao.Secao);
        titulos.append(secao.Titulo);
        linhas.append(secao.Linha);
    }
    AplicarVisualAreaEdicao(AArea, paineis, titulos, linhas);
}
