/*
 * Common frame of the settings pages: a header, a scrolling area of sections and a footer with
 * status, save and close. A derived page extends CriarControles to add its sections, then AoCriar
 * styles those collected in FSecoes, and AoFicarPronto loads the data and applies the right to
 * change it. Saving calls the derived Salvar and then shows its success message. Recusar
 * interrupts a save by throwing, so that message is not reached.
 */
#include "catalog/configuracao_form_base.h"

#include "framework/base/excecoes.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/rolagem.h"
#include "framework/ui/secao_edicao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

// FPodeAlterar is computed from FTextos, not from the moved-from parameter. Members are
// initialised in the order the class declares them, so FTextos has to be declared first.
TfrmConfiguracaoBase::TfrmConfiguracaoBase(QWidget *AOwner, const QStringList &APermissoes,
                                           bool AAdministradorSistema, TTextosConfiguracao ATextos)
    : TfrmFormBase(AOwner)
    , FTextos(std::move(ATextos))
    , FPodeAlterar(DireitoConcedido(APermissoes, AAdministradorSistema, FTextos.PermissaoAlterar))
{
    setWindowTitle(FTextos.Titulo);
}

TfrmConfiguracaoBase::~TfrmConfiguracaoBase() = default;

void TfrmConfiguracaoBase::CriarControles()
{
    TfrmFormBase::CriarControles();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlCabecalho = Nomeado(new TPainelSuperficie(this), "pnlCabecalho");
    pnlCabecalho->setFixedHeight(76);
    auto *layoutCabecalho = new QVBoxLayout(pnlCabecalho);
    layoutCabecalho->setContentsMargins(24, 12, 24, 12);
    layoutCabecalho->setSpacing(2);
    lblTitulo = Nomeado(new QLabel(FTextos.Titulo, pnlCabecalho), "lblTitulo");
    lblSubtitulo = Nomeado(new QLabel(FTextos.Subtitulo, pnlCabecalho), "lblSubtitulo");
    layoutCabecalho->addWidget(lblTitulo);
    layoutCabecalho->addWidget(lblSubtitulo);

    sbxConteudo = Nomeado(new QScrollArea(this), "sbxConteudo");
    sbxConteudo->setWidgetResizable(true);
    sbxConteudo->setFrameShape(QFrame::NoFrame);
    FAreaSecoes = new QWidget(sbxConteudo);
    auto *layoutSecoes = new QVBoxLayout(FAreaSecoes);
    layoutSecoes->setContentsMargins(16, 16, 16, 16);
    layoutSecoes->setSpacing(16);
    // This stretch stays the last item of the layout: it takes the spare height and keeps the
    // sections at the top. CriarSecao relies on it being there.
    layoutSecoes->addStretch(1);
    sbxConteudo->setWidget(FAreaSecoes);

    pnlRodape = Nomeado(new TPainelSuperficie(this), "pnlRodape");
    pnlRodape->setFixedHeight(64);
    auto *layoutRodape = new QHBoxLayout(pnlRodape);
    layoutRodape->setContentsMargins(24, 12, 24, 12);
    layoutRodape->setSpacing(8);
    lblStatus = Nomeado(new QLabel(pnlRodape), "lblStatus");
    btnSalvar = Nomeado(new TBotao(pnlRodape), "btnSalvar");
    btnFechar = Nomeado(new TBotao(pnlRodape), "btnFechar");
    ConfigurarBotaoCrud(btnSalvar, 2, bsPrincipal, false);
    ConfigurarBotaoCrud(btnFechar, 9, bsSecundario, false);
    // The stretch factor gives the status text the free width and pushes both buttons to the
    // right.
    layoutRodape->addWidget(lblStatus, 1);
    layoutRodape->addWidget(btnSalvar);
    layoutRodape->addWidget(btnFechar);

    layout->addWidget(pnlCabecalho);
    layout->addWidget(sbxConteudo, 1);
    layout->addWidget(pnlRodape);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmConfiguracaoBase::btnSalvarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmConfiguracaoBase::btnFecharClick);
}

TSecaoEdicao TfrmConfiguracaoBase::CriarSecao(const QString &ANome, const QString &ATitulo,
                                              int AAlturaConteudo)
{
    // Needs FAreaSecoes and its layout, so a derived page calls this after the base
    // CriarControles.
    const TSecaoEdicao secao =
        MontarSecaoEdicao(FAreaSecoes, ANome, ATitulo, AAlturaConteudo, 848, TFormaSecaoEdicao::Cartao);
    auto *layoutSecoes = static_cast<QVBoxLayout *>(FAreaSecoes->layout());
    // Inserts just before the final stretch, so sections appear in the order of creation. With the
    // stretch alone the count is 1 and the first section goes to 0; the second finds 2 items and
    // goes to 1.
    layoutSecoes->insertWidget(layoutSecoes->count() - 1, secao.Secao);
    // AoCriar styles what is in this list at that moment; a section added later would miss its
    // card look, title style and rule.
    FSecoes.append(secao);
    return secao;
}

QLabel *TfrmConfiguracaoBase::CriarAjuda(QWidget *APai, const char *ANome, const QString &ATexto,
                                         const QRect &AGeometria)
{
    auto *ajuda = Nomeado(new QLabel(ATexto, APai), ANome);
    ajuda->setWordWrap(true);
    ajuda->setGeometry(AGeometria);
    QPalette paleta = ajuda->palette();
    // The palette is a copy, so the colour takes effect when it is set back on the label.
    paleta.setColor(QPalette::WindowText, CorPaleta(5));
    ajuda->setPalette(paleta);
    return ajuda;
}

void TfrmConfiguracaoBase::AoCriar()
{
    TfrmFormBase::AoCriar();
    for (const TSecaoEdicao &secao : std::as_const(FSecoes)) {
        AplicarVisualCartao(secao.Secao);
        AplicarVisualTituloSecao(secao.Titulo, secao.Linha);
        CriarRegua(secao.Conteudo);
    }
    AplicarVisualAreaEdicao(sbxConteudo, FSecoes);
    pnlCabecalho->DefinirCor(Qt::white);
    lblTitulo->setFont(FonteSemibold(15));
    QPalette paleta = lblTitulo->palette();
    paleta.setColor(QPalette::WindowText, CorPaleta(4));
    lblTitulo->setPalette(paleta);
    // The same copy is reused with another colour; the title already received its own and does not
    // change.
    paleta.setColor(QPalette::WindowText, CorPaleta(5));
    lblSubtitulo->setPalette(paleta);
    lblStatus->setPalette(paleta);
    pnlRodape->DefinirCor(CorPaleta(0));
    AplicarVisualBotao(btnSalvar, true, false);
    AplicarVisualBotao(btnFechar, false, false);
    FRolagem = std::make_unique<TRolagemPelaRoda>(sbxConteudo, nullptr);
}

void TfrmConfiguracaoBase::AoFicarPronto()
{
    TfrmFormBase::AoFicarPronto();
    lblStatus->setText(FPodeAlterar ? FTextos.StatusComDireito
                                    : QStringLiteral("Você possui acesso somente para consulta."));
    // Set before loading, so the button already reflects the right while Carregar runs.
    btnSalvar->setEnabled(FPodeAlterar);
    {
        // The block limits the hourglass to the load and also ends it if Carregar throws.
        const TCursorAmpulheta ampulheta;
        Carregar();
    }
    // Applied after loading, so what Carregar does to the controls cannot undo the lock.
    if (!FPodeAlterar)
        AplicarSomenteLeitura();
    // Comes last because the look of the fields depends on the state left by the steps above.
    AtualizarVisualCampos(sbxConteudo);
}

void TfrmConfiguracaoBase::btnSalvarClick()
{
    // Repeats the check made for the button, since the slot can also be called directly.
    if (!FPodeAlterar)
        return;
    {
        // The inner block ends the hourglass before the message opens. An exception from Salvar
        // leaves this method at once, so success is reported only after Salvar returns normally.
        const TCursorAmpulheta ampulheta;
        Salvar();
    }
    MostrarInformacao(this, MensagemGravada());
}

void TfrmConfiguracaoBase::btnFecharClick()
{
    close();
}

void TfrmConfiguracaoBase::wheelEvent(QWheelEvent *AEvento)
{
    // FRolagem is created in AoCriar, so it is tested for null first. An event it does not handle
    // goes on to the base class.
    if (FRolagem && FRolagem->TratarRodaDoFormulario(*AEvento))
        return;
    TfrmFormBase::wheelEvent(AEvento);
}

void TfrmConfiguracaoBase::Recusar(QWidget *AControle, const QString &AMensagem)
{
    // A null control is allowed and skips the focus, as does one that is disabled or hidden; the
    // refusal is thrown in either case.
    if (AControle && AControle->isEnabled() && AControle->isVisible())
        AControle->setFocus();
    throw EInvalidOperation(AMensagem);
}
