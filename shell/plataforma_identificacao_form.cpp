/*
 * Shows the two-step identification dialog: confirm an e-mail by code, then choose one of the
 * connections linked to it. Clicks go through Executar, which runs one remote action at a time,
 * brings back the new state in FEstado and then calls the action's conclusion or shows the
 * failure. AtualizarControles derives what is visible and enabled from FEstado, FProcessando and
 * the current page, so it has to run after those change. Page cursors are kept in FCursores to
 * allow going back. CriarControles must run before Configurar, and remote actions start only after
 * Configurar; on acceptance FDestino holds the chosen destination.
 */
#include "shell/plataforma_identificacao_form.h"

#include "framework/base/excecoes.h"
#include "framework/domain/email.h"
#include "framework/domain/validacao_entrada.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/grade.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_assistente_form.h"
#include "shell/plataforma_identificacao_operacoes_tela.h"
#include "shell/plataforma_tela.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Lays the controls out in a row; a null entry becomes a stretch. {nullptr, btnFechar,
// btnSelecionar} with AEsticarNoFim false pushes both buttons to the right, while the default
// final stretch keeps controls at the left. The layout returned has no parent, so the caller must
// add it to another layout or set it on a widget.
QHBoxLayout *Linha(std::initializer_list<QWidget *> AControles, bool AEsticarNoFim = true)
{
    auto *Leiaute = new QHBoxLayout;
    Leiaute->setSpacing(8);
    for (QWidget *Controle : AControles) {
        if (Controle)
            Leiaute->addWidget(Controle);
        else
            Leiaute->addStretch(1);
    }
    if (AEsticarNoFim)
        Leiaute->addStretch(1);
    return Leiaute;
}

} // namespace

TPlataformaIdentificacaoForm::TPlataformaIdentificacaoForm(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{}

TPlataformaIdentificacaoForm::~TPlataformaIdentificacaoForm()
{
    // A late outcome finds the cycle ended and is dropped; a running action keeps the operations alive.
    if (FCiclo)
        FCiclo->Encerrar();
}

void TPlataformaIdentificacaoForm::CriarControles()
{
    TfrmFormBase::CriarControles();
    // Remote actions are tied to this cycle, so it must exist before the first Executar. The
    // destructor tests it for null because a form may be destroyed before its controls are
    // created.
    FCiclo = std::make_shared<TOperacaoRemotaCiclo>();
    setWindowTitle(QStringLiteral("Identificar acesso - Quelvora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *Leiaute = new QVBoxLayout(this);
    Leiaute->setContentsMargins(0, 0, 0, 0);
    Leiaute->setSpacing(0);
    Leiaute->addWidget(CriarCabecalhoPlataforma(this, lblTitulo));

    scrEtapas = new QScrollArea(this);
    scrEtapas->setObjectName(QStringLiteral("scrEtapas"));
    scrEtapas->setWidgetResizable(true);
    scrEtapas->setFrameShape(QFrame::NoFrame);
    // The box only scrolls the cards: taking the focus itself, it was where the dialog opened, and typing
    // the e-mail first needed a Tab.
    scrEtapas->setFocusPolicy(Qt::NoFocus);
    auto *Cartoes = new QWidget(scrEtapas);
    auto *LeiauteCartoes = new QVBoxLayout(Cartoes);
    LeiauteCartoes->setContentsMargins(32, 16, 32, 16);
    scrEtapas->setWidget(Cartoes);
    Leiaute->addWidget(scrEtapas, 1);

    // The e-mail and code card.
    crdEmail = new QWidget(Cartoes);
    crdEmail->setObjectName(QStringLiteral("crdEmail"));
    auto *LeiauteEmail = new QVBoxLayout(crdEmail);
    LeiauteEmail->setContentsMargins(0, 0, 0, 0);
    lblEmail = new QLabel(QStringLiteral("Seu e-mail"), crdEmail);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    edtEmail = new TCampoTexto(crdEmail);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtEmail->DefinirLimiteDigitacao(250);
    btnRegistrar =
        CriarBotaoPlataforma(crdEmail, QStringLiteral("btnRegistrar"), QStringLiteral("Continuar"), true);
    lblCodigo = new QLabel(QStringLiteral("Código recebido no e-mail"), crdEmail);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtCodigo = new TCampoTexto(crdEmail);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->DefinirLimiteDigitacao(6);
    btnConfirmar = CriarBotaoPlataforma(crdEmail, QStringLiteral("btnConfirmar"),
                                        QStringLiteral("Confirmar e-mail"), true);
    btnEnviar =
        CriarBotaoPlataforma(crdEmail, QStringLiteral("btnEnviar"), QStringLiteral("Reenviar código"), false);
    btnEncerrar =
        CriarBotaoPlataforma(crdEmail, QStringLiteral("btnEncerrar"), QStringLiteral("Trocar e-mail"), false);
    LeiauteEmail->addWidget(lblEmail);
    LeiauteEmail->addWidget(edtEmail);
    LeiauteEmail->addLayout(Linha({btnRegistrar}));
    LeiauteEmail->addWidget(lblCodigo);
    LeiauteEmail->addWidget(edtCodigo);
    LeiauteEmail->addLayout(Linha({btnConfirmar, btnEnviar}));
    // btnEncerrar is in no layout yet. This slot and FLugarEncerrarConexoes are the two places
    // AtualizarControles moves it between, so a single button serves both cards.
    FLugarEncerrarEmail = new QVBoxLayout;
    FLugarEncerrarEmail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LeiauteEmail->addLayout(FLugarEncerrarEmail);
    LeiauteEmail->addStretch(1);

    // The connections card.
    crdConexoes = new QWidget(Cartoes);
    crdConexoes->setObjectName(QStringLiteral("crdConexoes"));
    auto *LeiauteConexoes = new QVBoxLayout(crdConexoes);
    LeiauteConexoes->setContentsMargins(0, 0, 0, 0);
    lblClientes = new QLabel(QStringLiteral("Conexões disponíveis para seu e-mail"), crdConexoes);
    lblClientes->setObjectName(QStringLiteral("lblClientes"));
    FLugarEncerrarConexoes = new QVBoxLayout;
    FLugarEncerrarConexoes->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The null entry separates the title from the slot added next, which ends up at the right
    // edge.
    auto *Topo = Linha({lblClientes, nullptr}, false);
    Topo->addLayout(FLugarEncerrarConexoes);
    LeiauteConexoes->addLayout(Topo);
    grdClientes = new QTableWidget(2, 2, crdConexoes);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setHorizontalHeaderLabels({QStringLiteral("Conexão"), QStringLiteral("Disponibilidade")});
    grdClientes->verticalHeader()->hide();
    grdClientes->verticalHeader()->setDefaultSectionSize(30);
    grdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClientes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdClientes->setMinimumHeight(180);
    AplicarDesenhoGrade(grdClientes);
    // The grid's header stands for the fixed row: data rows are the table's rows, one per client, and an
    // empty page keeps one empty row.
    grdClientes->setRowCount(1);
    // Resize events reach the viewport, not the table, so the filter that fits the columns is
    // installed there.
    grdClientes->viewport()->installEventFilter(this);
    LeiauteConexoes->addWidget(grdClientes, 1);
    btnAnterior =
        CriarBotaoPlataforma(crdConexoes, QStringLiteral("btnAnterior"), QStringLiteral("Anterior"), false);
    btnProxima =
        CriarBotaoPlataforma(crdConexoes, QStringLiteral("btnProxima"), QStringLiteral("Próxima"), false);
    btnAtualizar =
        CriarBotaoPlataforma(crdConexoes, QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), false);
    btnCadastrar = CriarBotaoPlataforma(crdConexoes, QStringLiteral("btnCadastrar"),
                                        QStringLiteral("Cadastrar empresa"), false);
    LeiauteConexoes->addLayout(Linha({btnAnterior, btnProxima, nullptr, btnAtualizar}, false));
    LeiauteConexoes->addLayout(Linha({btnCadastrar}));
    LeiauteCartoes->addWidget(crdEmail);
    LeiauteCartoes->addWidget(crdConexoes);

    auto *Status = new TPainelSuperficie(this);
    Status->setObjectName(QStringLiteral("pnlStatus"));
    // At least 72 pixels, and as tall as a longer message needs (a failure with its support code): the
    // steps above give up the room.
    Status->setMinimumHeight(72);
    auto *LeiauteStatus = new QVBoxLayout(Status);
    LeiauteStatus->setContentsMargins(32, 8, 32, 8);
    lblStatus = CriarStatusPlataforma(Status);
    DefinirTextoComTom(
        lblStatus,
        QStringLiteral("Informe seu e-mail. Ao continuar, enviaremos um código para confirmar seu acesso."),
        stInformacao);
    LeiauteStatus->addWidget(lblStatus);
    Leiaute->addWidget(Status);

    auto *Rodape = new TPainelSuperficie(this);
    Rodape->setObjectName(QStringLiteral("pnlRodape"));
    Rodape->setFixedHeight(64);
    btnFechar = CriarBotaoPlataforma(Rodape, QStringLiteral("btnFechar"), QStringLiteral("Fechar"), false);
    btnSelecionar =
        CriarBotaoPlataforma(Rodape, QStringLiteral("btnSelecionar"), QStringLiteral("Conectar"), true);
    auto *LeiauteRodape = Linha({nullptr, btnFechar, btnSelecionar}, false);
    LeiauteRodape->setContentsMargins(32, 12, 32, 12);
    Rodape->setLayout(LeiauteRodape);
    Leiaute->addWidget(Rodape);

    connect(btnRegistrar, &QPushButton::clicked, this, [this] { RegistrarClick(); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { EnviarClick(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { ConfirmarClick(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { AtualizarClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { AnteriorClick(); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { ProximaClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { SelecionarClick(); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { EncerrarClick(); });
    connect(btnCadastrar, &QPushButton::clicked, this, [this] { CadastrarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
    // Both signals are needed: clicking the cell that is already current does not emit
    // currentCellChanged.
    connect(grdClientes, &QTableWidget::currentCellChanged, this, [this] { AtualizarControles(); });
    connect(grdClientes, &QTableWidget::cellClicked, this, [this] { AtualizarControles(); });

    // 800 x 524 client pixels, within the monitor's work area less 16 pixels.
    QSize Tamanho(800, 524);
    // Each dimension is limited on its own: a work area of 800 x 480 gives a dialog of 784 x 464.
    // Without a primary screen the full size is used.
    if (const QScreen *Tela = QGuiApplication::primaryScreen()) {
        const QRect Area = Tela->availableGeometry();
        Tamanho = Tamanho.boundedTo(QSize(Area.width() - 16, Area.height() - 16));
    }
    setFixedSize(Tamanho);
    // With no operations configured yet, this leaves the action buttons disabled; only btnFechar
    // can be used until Configurar.
    AtualizarControles();
}

// Each rule applies only in the step where its field is filled in, so ValidarCampos is not stopped
// by a field of another step.
void TPlataformaIdentificacaoForm::ConfigurarValidacao()
{
    TfrmFormBase::ConfigurarValidacao();
    Validacao()
        ->Regra(edtEmail, QStringLiteral("Informe um e-mail válido, com até 250 caracteres."),
                [this] { return EhEmailValido(edtEmail->text()); })
        .Quando([this] { return FEstado == aifNaoIniciado || FEstado == aifEncerrado; });
    // aifConfirmacaoPendente is left out on purpose: ConfirmarClick has already emptied the field
    // by then, and the rule would block repeating the confirmation.
    Validacao()
        ->Regra(edtCodigo, QStringLiteral("Informe os seis dígitos do código recebido."),
                [this] { return EhCodigoConfirmacaoValido(edtCodigo->text()); })
        .Quando([this] { return FEstado == aifAguardandoCodigo; });
}

// Can be done once per form, as a second set of operations would lose the identification held by
// the first. The controls must already exist, because it ends by refreshing them.
void TPlataformaIdentificacaoForm::Configurar(const QString &AURLCentral)
{
    if (FOperacoes)
        throw EInvalidOpException(QStringLiteral("A identificação já foi configurada."));
    FOperacoes = CriarOperacoes(AURLCentral);
    FURLCentral = TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(AURLCentral);
    AtualizarControles();
}

// The one place that names the concrete operations; the rest of the form works through the
// interface.
std::shared_ptr<IPlataformaIdentificacaoOperacoesTela>
TPlataformaIdentificacaoForm::CriarOperacoes(const QString &AURLCentral)
{
    return std::make_shared<TPlataformaIdentificacaoOperacoesTela>(AURLCentral);
}

// Only observes the resize: the event still goes to the base class, whose answer is returned.
bool TPlataformaIdentificacaoForm::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // The grid's card is hidden until the e-mail is confirmed: fitted only with the dialog, the first column
    // kept the width a hidden grid has, none.
    if (grdClientes && AObjeto == grdClientes->viewport() && AEvento->type() == QEvent::Resize)
        AjustarColunas();
    return TfrmFormBase::eventFilter(AObjeto, AEvento);
}

// The second column is fixed and the first takes the rest less 24 pixels: a viewport of 700 gives
// 496. Below 204 the result would be negative, hence the limit at zero.
void TPlataformaIdentificacaoForm::AjustarColunas()
{
    grdClientes->setColumnWidth(1, 180);
    grdClientes->setColumnWidth(0, std::max(0, grdClientes->viewport()->width() - 180 - 24));
}

// Starts a remote action and returns; AConcluir runs only on success. A call made while another
// action is running, or before Configurar, is ignored without a message, so a conclusion may start
// the next action only because FProcessando is cleared before it is called.
void TPlataformaIdentificacaoForm::Executar(TPlataformaIdentificacaoTelaAcao AAcao, const QString &ADado,
                                            TConclusao AConcluir)
{
    if (FProcessando || !FOperacoes)
        return;
    // Shared by the work and both outcome handlers, which keeps it alive until the last of them is
    // gone.
    struct TResultado
    {
        TPlataformaIdentificacaoTelaResposta Resposta;
        TPlataformaIdentificacaoFluxoEstado Estado = aifNaoIniciado;
    };
    auto Resultado = std::make_shared<TResultado>();
    // Starts from the current state, so a failure that comes before a new state is written leaves
    // the form in the step it was in.
    Resultado->Estado = FEstado;
    // A destination left by an earlier action must not be taken for the result of this one.
    FDestino = TPlataformaVinculoDescobertaDestino();
    FProcessando = true;
    DefinirTextoComTom(lblStatus, QStringLiteral("Aguarde a resposta da Plataforma..."), stInformacao);
    AtualizarControles();
    // The work captures this copy and not the form, so it can finish even after the dialog has
    // been destroyed.
    std::shared_ptr<IPlataformaIdentificacaoOperacoesTela> Operacoes = FOperacoes;
    TOperacaoRemota::Executar(
        FCiclo,
        [Operacoes, Resultado, AAcao, ADado] {
            Resultado->Resposta = Operacoes->Executar(AAcao, ADado, Resultado->Estado);
        },
        [this, Resultado, AConcluir] {
            // The order matters. The state and the controls are updated first because conclusions
            // such as EnviarClick test whether their button is enabled. The focus comes last: if
            // the conclusion started another action or closed the dialog, FocarOndeContinua does
            // nothing.
            FEstado = Resultado->Estado;
            FProcessando = false;
            AtualizarControles();
            AConcluir(Resultado->Resposta);
            FocarOndeContinua();
        },
        [this, Resultado, AAcao](const QString &AMensagem) {
            // A failure can change the state too: a refused session or an unconfirmed ending is
            // taken from here.
            FEstado = Resultado->Estado;
            FProcessando = false;
            // In these two states the listed connections can no longer be used. Other failures,
            // such as a timeout while listing, keep the page on screen.
            if (FEstado == aifSessaoRecusada || FEstado == aifEncerramentoPendente)
                LimparConexoes();
            QString Texto = AMensagem;
            // The first match wins, so at most one hint is added. The one for sending is chosen by
            // action, the others by the state the failure left.
            if (AAcao == aiaEnviar)
                Texto += QStringLiteral(" Confira sua caixa antes de solicitar outro envio.");
            else if (FEstado == aifConfirmacaoPendente)
                Texto +=
                    QStringLiteral(" Repita a confirmação para consultar o resultado da mesma tentativa.");
            else if (FEstado == aifEncerramentoPendente)
                Texto += QStringLiteral(
                    " Encerramento não confirmado. Repita ou feche sem garantia de revogação.");
            else if (FEstado == aifSessaoRecusada)
                Texto +=
                    QStringLiteral(" Identificação recusada; não significa ausência de clientes. Feche e "
                                   "identifique-se novamente.");
            DefinirTextoComTom(lblStatus, Texto, stPerigo);
            AtualizarControles();
            FocarOndeContinua();
        },
        this);
}

// Also serves aifRegistroPendente, where the button reads "Repetir identificação". Success goes
// straight on to EnviarClick, so a single click registers the e-mail and requests the code.
void TPlataformaIdentificacaoForm::RegistrarClick()
{
    if (!btnRegistrar->isEnabled() || btnRegistrar->isHidden() || !ValidarCampos())
        return;
    Executar(aiaRegistrar, edtEmail->text(),
             [this](const TPlataformaIdentificacaoTelaResposta &) { EnviarClick(); });
}

// Called by RegistrarClick as well as by the button, so it tests the button itself: if the state
// did not reach aifAguardandoCodigo, nothing is sent.
void TPlataformaIdentificacaoForm::EnviarClick()
{
    if (!btnEnviar->isEnabled() || btnEnviar->isHidden())
        return;
    Executar(aiaEnviar, QString(), [this](const TPlataformaIdentificacaoTelaResposta &) {
        DefinirTextoComTom(
            lblStatus,
            QStringLiteral("Código enviado. Confira seu e-mail e informe os seis dígitos abaixo. "
                           "Se não chegar, confira o spam ou solicite outro envio."),
            stSucesso);
    });
}

void TPlataformaIdentificacaoForm::ConfirmarClick()
{
    if (!btnConfirmar->isEnabled() || btnConfirmar->isHidden() || !ValidarCampos())
        return;
    // Read after validation and before the field is emptied. When a pending confirmation is
    // repeated the field is already empty, so Codigo is an empty string; the attempt being
    // repeated is the one the flow still holds.
    const QString Codigo = edtCodigo->text();
    edtCodigo->clear();
    Executar(aiaConfirmar, Codigo, [this](const TPlataformaIdentificacaoTelaResposta &) {
        LimparErrosValidacao();
        // An empty cursor with index 0 asks for the first page, so the list opens without another
        // click.
        ConsultarPagina(QString(), 0);
    });
}

void TPlataformaIdentificacaoForm::AtualizarClick()
{
    if (!btnAtualizar->isEnabled())
        return;
    // Asks for the current page again with the cursor that brought it. If the first listing
    // failed, FCursores is still empty and 0 < 0 is false, so the first page is requested.
    if (FIndicePagina < FCursores.size())
        ConsultarPagina(FCursores.at(FIndicePagina), FIndicePagina);
    else
        ConsultarPagina(QString(), 0);
}

void TPlataformaIdentificacaoForm::AnteriorClick()
{
    if (!btnAnterior->isEnabled() || btnAnterior->isHidden() || FIndicePagina < 1)
        return;
    // The index is valid because MostrarPagina leaves FCursores with exactly FIndicePagina + 1
    // entries.
    ConsultarPagina(FCursores.at(FIndicePagina - 1), FIndicePagina - 1);
}

void TPlataformaIdentificacaoForm::ProximaClick()
{
    if (!btnProxima->isEnabled() || btnProxima->isHidden())
        return;
    // The index is only passed along here. FIndicePagina changes when the page arrives, so a
    // failed request leaves the user on the page still shown.
    ConsultarPagina(FPagina.ProximoCursor, FIndicePagina + 1);
}

// Reached by the button and by Enter in the grid, so the row is checked again: an unavailable
// connection is not sent.
void TPlataformaIdentificacaoForm::SelecionarClick()
{
    if (!btnSelecionar->isEnabled() || btnSelecionar->isHidden() || !LinhaDisponivel())
        return;
    // Copied, since the conclusion runs later and must use the connection chosen at the click,
    // whatever FPagina holds by then.
    const TPlataformaVinculoDescobertaCliente Cliente = FPagina.Clientes.at(grdClientes->currentRow());
    Executar(aiaSelecionar, Cliente.UUIDAmbiente,
             [this, Cliente](const TPlataformaIdentificacaoTelaResposta &AResposta) {
                 // Filled in before accept, so whoever opened the dialog finds the destination
                 // complete. The name comes from the chosen row and replaces the one in the
                 // answer.
                 FDestino = AResposta.Destino;
                 FDestino.NomeCliente = Cliente.NomeCliente;
                 DefinirTextoComTom(lblStatus,
                                    QStringLiteral("Conexão confirmada. Continue com seu usuário e senha."),
                                    stSucesso);
                 accept();
             });
}

void TPlataformaIdentificacaoForm::EncerrarClick()
{
    if (!btnEncerrar->isEnabled() || btnEncerrar->isHidden())
        return;
    // The fields are emptied only once the ending succeeds; after a failure they stay, and the
    // button can be used to repeat it.
    Executar(aiaEncerrar, QString(), [this](const TPlataformaIdentificacaoTelaResposta &) {
        LimparConexoes();
        edtCodigo->clear();
        edtEmail->clear();
        LimparErrosValidacao();
        DefinirTextoComTom(
            lblStatus,
            QStringLiteral("Descoberta encerrada pela central. Você pode iniciar outra identificação."),
            stSucesso);
        // Executar refreshed the controls before this conclusion ran, so they are refreshed again
        // now that the page and cursors have been cleared.
        AtualizarControles();
    });
}

void TPlataformaIdentificacaoForm::CadastrarClick()
{
    if (!btnCadastrar->isEnabled())
        return;
    // Marks the dialog as busy while the registration assistant is open, so Executar refuses new
    // actions and the controls stay disabled. The flag is cleared below on both paths, including
    // after an exception caught here.
    FProcessando = true;
    AtualizarControles();
    try {
        AbrirCadastroEmpresa();
    } catch (const std::exception &) {
        DefinirTextoComTom(lblStatus,
                           QStringLiteral("Não foi possível abrir o cadastro. Sua identificação e a lista de "
                                          "conexões foram preservadas."),
                           stPerigo);
    }
    FProcessando = false;
    AtualizarControles();
}

void TPlataformaIdentificacaoForm::AbrirCadastroEmpresa()
{
    auto *Assistente = CriarFormulario<TPlataformaCadastroAssistenteForm>(this);
    // Destroys the assistant on leaving, also when Configurar or ExecutarModal throws. Qt removes
    // a destroyed child from its parent, so having this form as owner does not delete it twice.
    const std::unique_ptr<TPlataformaCadastroAssistenteForm> Dono(Assistente);
    Assistente->Configurar(FURLCentral, QString(), QString());
    if (ExecutarModal(Assistente) == QDialog::Accepted) {
        // Must be read while the assistant still exists. If it is cancelled, this dialog stays
        // open with its list and identification untouched.
        FDestino = Assistente->Destino();
        accept();
    }
}

void TPlataformaIdentificacaoForm::ConsultarPagina(const QString &ACursor, int AIndice)
{
    Executar(aiaListar, ACursor,
             [this, ACursor, AIndice](const TPlataformaIdentificacaoTelaResposta &AResposta) {
                 MostrarPagina(AResposta.Pagina, ACursor, AIndice);
             });
}

// Makes an arrived page the current one: data, cursor history, grid, selection and message.
// ACursor is the cursor that fetched this page, not the one that leads to the next.
void TPlataformaIdentificacaoForm::MostrarPagina(const TPlataformaVinculoDescobertaPagina &APagina,
                                                 const QString &ACursor, int AIndice)
{
    // Taken before FPagina is replaced, because a row number only has meaning against the page it
    // was shown with. The bounds check covers no current row and the placeholder row of an empty
    // page.
    const int LinhaEscolhida = grdClientes->currentRow();
    const QString Escolhido = LinhaEscolhida >= 0 && LinhaEscolhida < FPagina.Clientes.size()
                                  ? FPagina.Clientes.at(LinhaEscolhida).UUIDAmbiente
                                  : QString();
    FPagina = APagina;
    // Keeps FCursores.at(i) as the cursor of page i. With three entries and page 1 arriving, two
    // are removed and that page's cursor is appended, leaving two. Going forward from page 1 to 2
    // removes nothing and adds a third.
    while (FCursores.size() > AIndice)
        FCursores.removeLast();
    FCursores.append(ACursor);
    FIndicePagina = AIndice;
    grdClientes->clearContents();
    grdClientes->setRowCount(std::max<qsizetype>(1, APagina.Clientes.size()));
    for (int i = 0; i < APagina.Clientes.size(); ++i) {
        const TPlataformaVinculoDescobertaCliente &Cliente = APagina.Clientes.at(i);
        grdClientes->setItem(i, 0, new QTableWidgetItem(Cliente.NomeCliente));
        grdClientes->setItem(i, 1,
                             new QTableWidgetItem(Cliente.Disponivel ? QStringLiteral("Disponível")
                                                                     : QStringLiteral("Indisponível")));
    }
    // The list always has a current connection, so Conectar and Enter work without a click: the one chosen
    // before while it is still listed (a refreshed page), else the first.
    int Atual = APagina.Clientes.isEmpty() ? -1 : 0;
    // A connection that moved is followed by its UUID: chosen in row 2 and now listed in row 0, it
    // stays chosen. If it is gone, as when changing pages, row 0 remains.
    for (int i = 0; i < APagina.Clientes.size() && !Escolhido.isEmpty(); ++i)
        if (APagina.Clientes.at(i).UUIDAmbiente == Escolhido)
            Atual = i;
    // This may emit currentCellChanged and so run AtualizarControles at once, which is why FPagina
    // and FIndicePagina are set beforehand. An empty page passes -1, meaning no current cell.
    grdClientes->setCurrentCell(Atual, Atual < 0 ? -1 : 0);
    QString Texto;
    // Only an empty first page without a next cursor means that the e-mail has no connections; an
    // empty page further on just sends the user back.
    if (!APagina.Clientes.isEmpty())
        Texto = QStringLiteral("Escolha uma conexão para continuar ao login com seu usuário e senha.");
    else if (AIndice > 0 || !APagina.ProximoCursor.isEmpty())
        Texto = QStringLiteral("Esta página não possui conexões. Volte à página anterior.");
    else
        Texto = QStringLiteral("Nenhuma conexão vinculada a este e-mail. Você pode cadastrar uma empresa ou "
                               "aguardar um convite.");
    DefinirTextoComTom(lblStatus, Texto, stInformacao);
    // Still needed after setCurrentCell: if the current cell did not change, no signal was
    // emitted, yet paging and availability may differ.
    AtualizarControles();
}

// Does not refresh the controls, so callers run AtualizarControles afterwards. The single empty
// row matches what MostrarPagina shows for an empty page.
void TPlataformaIdentificacaoForm::LimparConexoes()
{
    FPagina = TPlataformaVinculoDescobertaPagina();
    FDestino = TPlataformaVinculoDescobertaDestino();
    FCursores.clear();
    FIndicePagina = 0;
    grdClientes->clearContents();
    grdClientes->setRowCount(1);
}

// Controls disabled during an action lose the focus, so it is placed again for the step reached.
// The target must be visible and enabled at the end, otherwise the focus stays where it is.
void TPlataformaIdentificacaoForm::FocarOndeContinua()
{
    if (FProcessando || !isVisible())
        return;
    QWidget *Alvo = nullptr;
    switch (FEstado) {
    case aifNaoIniciado:
    case aifEncerrado:
        Alvo = edtEmail;
        break;
    case aifRegistroPendente:
        Alvo = btnRegistrar;
        break;
    case aifAguardandoCodigo:
        Alvo = edtCodigo;
        break;
    case aifConfirmacaoPendente:
        Alvo = btnConfirmar;
        break;
    case aifIdentificado:
        // With nothing to choose, the way on is the previous page if there is one, else
        // registering a company.
        if (!FPagina.Clientes.isEmpty())
            Alvo = grdClientes;
        else
            Alvo = btnAnterior->isEnabled() && btnAnterior->isVisible() ? btnAnterior : btnCadastrar;
        break;
    case aifSessaoRecusada:
    case aifEncerramentoPendente:
        // "Trocar e-mail" ends what is left of this identification and starts another.
        Alvo = btnEncerrar;
        break;
    }
    if (Alvo && Alvo->isVisible() && Alvo->isEnabled())
        Alvo->setFocus(Qt::TabFocusReason);
}

// Enter in the grid works as btnSelecionar. The base class goes first and a key it accepted is
// left alone. The keypad modifier is ignored so that both Enter keys count, while Shift+Enter does
// not.
void TPlataformaIdentificacaoForm::KeyDown(QKeyEvent *AEvento)
{
    TfrmFormBase::KeyDown(AEvento);
    const bool Enter = AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter;
    if (AEvento->isAccepted() || !Enter || (AEvento->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        focusWidget() != grdClientes)
        return;
    SelecionarClick();
    // Consumed even when SelecionarClick refused the row, so the key has no further effect.
    AEvento->accept();
}

// False for no current row (-1) and for the placeholder of an empty page, where row 0 is not below
// a size of 0.
bool TPlataformaIdentificacaoForm::LinhaDisponivel() const
{
    const int Linha = grdClientes->currentRow();
    return Linha >= 0 && Linha < FPagina.Clientes.size() && FPagina.Clientes.at(Linha).Disponivel;
}

void TPlataformaIdentificacaoForm::AtualizarControles()
{
    const bool Pronto = FOperacoes && !FProcessando;
    const bool Identificado = FEstado == aifIdentificado;
    const bool Inicio = FEstado == aifNaoIniciado || FEstado == aifEncerrado;
    const bool AguardandoCodigo = FEstado == aifAguardandoCodigo;
    const bool ConfirmacaoPendente = FEstado == aifConfirmacaoPendente;

    crdEmail->setVisible(!Identificado);
    crdConexoes->setVisible(Identificado);
    lblTitulo->setText(Identificado ? QStringLiteral("2 de 2 · Escolha a conexão")
                                    : QStringLiteral("1 de 2 · Confirme seu e-mail"));
    // The button is moved only when it is not yet in the slot for this step, so repeated refreshes
    // do not touch it. Changing its parent takes it out of the old card's layout and hides it, so
    // setVisible for it has to come later in this method.
    QVBoxLayout *Lugar = Identificado ? FLugarEncerrarConexoes : FLugarEncerrarEmail;
    if (Lugar->indexOf(btnEncerrar) < 0) {
        btnEncerrar->setParent(Identificado ? crdConexoes : crdEmail);
        Lugar->addWidget(btnEncerrar);
    }

    // Past the first step the address is fixed, since a repeated registration uses the one already
    // stored.
    edtEmail->setReadOnly(!(Pronto && Inicio));
    btnRegistrar->setVisible(Inicio || FEstado == aifRegistroPendente);
    btnRegistrar->setEnabled(Pronto && (Inicio || FEstado == aifRegistroPendente));
    btnRegistrar->setText(FEstado == aifRegistroPendente ? QStringLiteral("Repetir identificação")
                                                         : QStringLiteral("Continuar"));
    // While a confirmation is pending the field stays visible but disabled: the repeat asks about
    // the same code, so a new one would not be used.
    for (QWidget *Controle : {static_cast<QWidget *>(lblCodigo), static_cast<QWidget *>(edtCodigo),
                              static_cast<QWidget *>(btnConfirmar)})
        Controle->setVisible(AguardandoCodigo || ConfirmacaoPendente);
    edtCodigo->setEnabled(Pronto && AguardandoCodigo);
    btnConfirmar->setEnabled(Pronto && (AguardandoCodigo || ConfirmacaoPendente));
    btnConfirmar->setText(ConfirmacaoPendente ? QStringLiteral("Repetir confirmação")
                                              : QStringLiteral("Confirmar e-mail"));
    btnEnviar->setVisible(AguardandoCodigo);
    btnEnviar->setEnabled(Pronto && AguardandoCodigo);
    grdClientes->setEnabled(Pronto && Identificado);
    btnAtualizar->setEnabled(Pronto && Identificado);
    btnCadastrar->setEnabled(Pronto && Identificado);
    btnSelecionar->setVisible(Identificado);
    btnSelecionar->setEnabled(Pronto && Identificado && LinhaDisponivel());
    // Both paging buttons appear together once there is more than one page, and each is enabled on
    // its own. On the first of three pages only btnProxima works, on the last only btnAnterior.
    const bool Paginas = Identificado && (FIndicePagina > 0 || !FPagina.ProximoCursor.isEmpty());
    btnAnterior->setVisible(Paginas);
    btnProxima->setVisible(Paginas);
    btnAnterior->setEnabled(Pronto && Identificado && FIndicePagina > 0);
    btnProxima->setEnabled(Pronto && Identificado && !FPagina.ProximoCursor.isEmpty());
    // These are the four states TPlataformaIdentificacaoFluxo::Encerrar accepts; the two lists
    // must stay in step, or the button would offer an operation that is refused.
    const bool Encerravel = ConfirmacaoPendente || Identificado || FEstado == aifSessaoRecusada ||
                            FEstado == aifEncerramentoPendente;
    btnEncerrar->setVisible(Encerravel);
    btnEncerrar->setEnabled(Pronto && Encerravel);
    // Closing remains possible even during a remote action, whose late outcome is then dropped
    // when the form is destroyed.
    btnFechar->setEnabled(true);
}
