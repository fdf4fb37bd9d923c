/*
 * Guides the user through registering a company: e-mail, code, company data, review and then the
 * progress of the preparation. FEtapa holds the current step from 1 to 5, and AtualizarEtapa
 * derives visibility, captions and enabled state from it. Remote work passes through Executar,
 * which locks the form, runs the action in the background and returns to the form with success or
 * failure. Configurar has to run before the buttons have any effect, and it decides whether the
 * wizard starts a registration or resumes one. ConferirAndamento is where the paths meet: it
 * closes the dialog when the environment is ready.
 */
#include "shell/plataforma_cadastro_assistente_form.h"

#include "framework/base/texto.h"
#include "framework/domain/email.h"
#include "framework/domain/validacao_entrada.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "shell/form_base_acesso.h"
#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "shell/plataforma_tela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shown when requests are stored on this computer and the user goes on without choosing an entry.
const QString MensagemRetomar =
    QStringLiteral("Escolha um cadastro para retomar ou cadastrar outra empresa.");

TCampoTexto *Campo(QWidget *APai, const QString &ANome, int ALimite)
{
    auto *Campo = new TCampoTexto(APai);
    Campo->setObjectName(ANome);
    Campo->DefinirLimiteDigitacao(ALimite);
    return Campo;
}

} // namespace

TPlataformaCadastroAssistenteForm::TPlataformaCadastroAssistenteForm(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{}

TPlataformaCadastroAssistenteForm::~TPlataformaCadastroAssistenteForm()
{
    // The preparation goes on on the server; a late outcome finds the cycle ended and is dropped.
    if (tmrAndamento)
        tmrAndamento->stop();
    // The cycle and the fields exist only once CriarControles has run, so a form destroyed before
    // that must skip these steps.
    if (FCiclo)
        FCiclo->Encerrar();
    if (edtSenha)
        EsvaziarSenhas();
}

void TPlataformaCadastroAssistenteForm::CriarControles()
{
    TfrmFormBase::CriarControles();
    // Shared with the remote operations, which use it to learn whether the form still wants their
    // outcome.
    FCiclo = std::make_shared<TOperacaoRemotaCiclo>();
    setWindowTitle(QStringLiteral("Cadastrar empresa - Quelvora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(740, 642);
    auto *Leiaute = new QVBoxLayout(this);
    Leiaute->setContentsMargins(0, 0, 0, 0);
    Leiaute->addWidget(CriarCabecalhoPlataforma(this, lblTitulo));
    lblTitulo->setText(QStringLiteral("Vamos preparar sua empresa"));

    auto *Corpo = new QVBoxLayout;
    Corpo->setContentsMargins(32, 16, 32, 8);
    Leiaute->addLayout(Corpo, 1);
    lblEtapa = new QLabel(this);
    lblEtapa->setObjectName(QStringLiteral("lblEtapa"));
    Corpo->addWidget(lblEtapa);

    pnlEmail = new QWidget(this);
    pnlEmail->setObjectName(QStringLiteral("pnlEmail"));
    auto *LeiauteEmail = new QVBoxLayout(pnlEmail);
    LeiauteEmail->setContentsMargins(0, 0, 0, 0);
    lblPedido = new QLabel(QStringLiteral("Cadastro salvo neste computador"), pnlEmail);
    lblPedido->setObjectName(QStringLiteral("lblPedido"));
    cmbPedido = new TCampoLista(pnlEmail);
    cmbPedido->setObjectName(QStringLiteral("cmbPedido"));
    cmbPedido->setEditable(false);
    lblEmail = new QLabel(QStringLiteral("Seu e-mail"), pnlEmail);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    edtEmail = Campo(pnlEmail, QStringLiteral("edtEmail"), 250);
    LeiauteEmail->addWidget(lblPedido);
    LeiauteEmail->addWidget(cmbPedido);
    LeiauteEmail->addWidget(lblEmail);
    LeiauteEmail->addWidget(edtEmail);
    LeiauteEmail->addStretch(1);

    pnlCodigo = new QWidget(this);
    pnlCodigo->setObjectName(QStringLiteral("pnlCodigo"));
    auto *LeiauteCodigo = new QVBoxLayout(pnlCodigo);
    LeiauteCodigo->setContentsMargins(0, 0, 0, 0);
    lblCodigo = new QLabel(QStringLiteral("Código recebido por e-mail"), pnlCodigo);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    // Six characters, the length of the code that the rule for step 2 asks for.
    edtCodigo = Campo(pnlCodigo, QStringLiteral("edtCodigo"), 6);
    btnReenviar = CriarBotaoPlataforma(pnlCodigo, QStringLiteral("btnReenviar"),
                                       QStringLiteral("Reenviar código"), false);
    LeiauteCodigo->addWidget(lblCodigo);
    LeiauteCodigo->addWidget(edtCodigo);
    auto *LinhaReenviar = new QHBoxLayout;
    LinhaReenviar->addWidget(btnReenviar);
    LinhaReenviar->addStretch(1);
    LeiauteCodigo->addLayout(LinhaReenviar);
    LeiauteCodigo->addStretch(1);

    pnlDados = new QWidget(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    auto *LeiauteDados = new QFormLayout(pnlDados);
    LeiauteDados->setContentsMargins(0, 0, 0, 0);
    LeiauteDados->setRowWrapPolicy(QFormLayout::WrapAllRows);
    edtEmpresa = Campo(pnlDados, QStringLiteral("edtEmpresa"), 160);
    edtResponsavel = Campo(pnlDados, QStringLiteral("edtResponsavel"), 160);
    // Room for a punctuated CNPJ: 14 digits plus two dots, a slash and a hyphen make 18.
    edtCNPJ = Campo(pnlDados, QStringLiteral("edtCNPJ"), 18);
    edtLogin = Campo(pnlDados, QStringLiteral("edtLogin"), 50);
    edtSenha = Campo(pnlDados, QStringLiteral("edtSenha"), 128);
    ConfigurarCampoSenha(edtSenha);
    edtConfirmarSenha = Campo(pnlDados, QStringLiteral("edtConfirmarSenha"), 128);
    ConfigurarCampoSenha(edtConfirmarSenha);
    LeiauteDados->addRow(QStringLiteral("Nome da empresa"), edtEmpresa);
    LeiauteDados->addRow(QStringLiteral("Seu nome (responsável)"), edtResponsavel);
    LeiauteDados->addRow(QStringLiteral("CNPJ (opcional)"), edtCNPJ);
    LeiauteDados->addRow(QStringLiteral("Login do administrador"), edtLogin);
    LeiauteDados->addRow(QStringLiteral("Senha do administrador"), edtSenha);
    LeiauteDados->addRow(QStringLiteral("Confirme a senha"), edtConfirmarSenha);

    pnlRevisao = new QWidget(this);
    pnlRevisao->setObjectName(QStringLiteral("pnlRevisao"));
    auto *LeiauteRevisao = new QVBoxLayout(pnlRevisao);
    LeiauteRevisao->setContentsMargins(0, 0, 0, 0);
    lblRevisao = new QLabel(pnlRevisao);
    lblRevisao->setObjectName(QStringLiteral("lblRevisao"));
    lblRevisao->setWordWrap(true);
    LeiauteRevisao->addWidget(lblRevisao);
    LeiauteRevisao->addStretch(1);

    // The four step panels take the same place; none shows at step 5.
    for (QWidget *Painel : {pnlEmail, pnlCodigo, pnlDados, pnlRevisao})
        Corpo->addWidget(Painel, 1);
    lblStatus = CriarStatusPlataforma(this);
    Corpo->addWidget(lblStatus);

    auto *Rodape = new QHBoxLayout;
    Rodape->setContentsMargins(32, 8, 32, 16);
    btnVoltar = CriarBotaoPlataforma(this, QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), false);
    btnFechar = CriarBotaoPlataforma(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"), false);
    // Created without a caption because AtualizarEtapa gives it one for the current step.
    btnAvancar = CriarBotaoPlataforma(this, QStringLiteral("btnAvancar"), QString(), true);
    Rodape->addWidget(btnVoltar);
    Rodape->addStretch(1);
    Rodape->addWidget(btnFechar);
    Rodape->addWidget(btnAvancar);
    Leiaute->addLayout(Rodape);
    // Enter passes from a step's last field to the button that continues, then to the others: made in
    // their places, "Reenviar código" and Fechar would come first, and the next Enter would resend or
    // close.
    QWidget::setTabOrder(btnAvancar, btnReenviar);
    QWidget::setTabOrder(btnReenviar, btnVoltar);
    QWidget::setTabOrder(btnVoltar, btnFechar);

    tmrAndamento = new QTimer(this);
    tmrAndamento->setObjectName(QStringLiteral("tmrAndamento"));
    // Five seconds between progress queries. The timer is only configured here; it starts once a
    // registration has been accepted or is reported as being prepared.
    tmrAndamento->setInterval(5000);

    connect(btnAvancar, &QPushButton::clicked, this, [this] { AvancarClick(); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { VoltarClick(); });
    connect(btnReenviar, &QPushButton::clicked, this, [this] { ReenviarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(tmrAndamento, &QTimer::timeout, this, [this] { AndamentoTimer(); });
    connect(cmbPedido, &QComboBox::currentIndexChanged, this, [this] { PedidoChange(); });
    // Has to come last, since it touches the panels, the buttons and the timer created above.
    // FOperacoes is still null at this point.
    AtualizarEtapa();
}

// The rules for the whole wizard are registered once, each limited to its own step. Without the
// Quando condition, the empty fields of later steps would stop the user at the first one.
void TPlataformaCadastroAssistenteForm::ConfigurarValidacao()
{
    TfrmFormBase::ConfigurarValidacao();
    TValidacao &V = *Validacao();
    // Makes a condition for a given step. The number is copied, while FEtapa is read when the
    // validation runs.
    auto Etapa = [this](int AEtapa) { return [this, AEtapa] { return FEtapa == AEtapa; }; };
    // Applies only to a new registration, index 0 of the list. For a stored request the address
    // comes from disk and the field is locked.
    V.Regra(edtEmail, QStringLiteral("Informe um e-mail válido."), [this] {
         return EhEmailCadastroValido(edtEmail->text());
     }).Quando([this] { return FEtapa == 1 && cmbPedido->currentIndex() == 0; });
    V.Regra(edtCodigo, QStringLiteral("Informe os seis dígitos recebidos por e-mail."), [this] {
         return EhCodigoConfirmacaoValido(edtCodigo->text());
     }).Quando(Etapa(2));
    V.Regra(edtEmpresa, QStringLiteral("Informe o nome da empresa, com até 160 caracteres."), [this] {
         return EhNomeCadastroValido(edtEmpresa->text());
     }).Quando(Etapa(3));
    V.Regra(edtResponsavel, QStringLiteral("Informe seu nome, com até 160 caracteres."), [this] {
         return EhNomeCadastroValido(edtResponsavel->text());
     }).Quando(Etapa(3));
    V.Regra(edtCNPJ, QStringLiteral("Informe um CNPJ válido ou deixe em branco."), [this] {
         return EhCNPJOpcionalValido(edtCNPJ->text());
     }).Quando(Etapa(3));
    V.Regra(edtLogin, QStringLiteral("Informe um login com até 50 caracteres."), [this] {
         return EhLoginAdministradorValido(edtLogin->text());
     }).Quando(Etapa(3));
    V.Regra(edtSenha, QStringLiteral("Use uma senha de 12 a 128 caracteres."), [this] {
         return EhSenhaAdministradorValida(edtSenha->text());
     }).Quando(Etapa(3));
    // Compares the two fields only; the length is judged by the rule on the first one.
    V.Regra(edtConfirmarSenha, QStringLiteral("Repita a mesma senha."), [this] {
         return edtConfirmarSenha->text() == edtSenha->text();
     }).Quando(Etapa(3));
}

// Without AUUID the user gets the list of stored requests and starts at step 1. With it that
// request is loaded and the form opens at step 5, where showEvent asks for its progress.
void TPlataformaCadastroAssistenteForm::Configurar(const QString &AURL, const QString &ADiretorio,
                                                   const QString &AUUID)
{
    if (FConfigurado)
        throw EInvalidOpException(QStringLiteral("Cadastro já configurado."));
    FURLCentral = AURL;
    FDiretorio = ADiretorio;
    if (AUUID.isEmpty()) {
        FPedidos = TPlataformaCadastroSolicitacoesLocais(AURL, ADiretorio).Listar();
        // Filling the list changes its current index, which would otherwise run PedidoChange
        // halfway through and clear the e-mail.
        const QSignalBlocker Bloqueio(cmbPedido);
        cmbPedido->clear();
        cmbPedido->addItem(QStringLiteral("Cadastrar outra empresa"));
        // Entry 0 is the new registration, so FPedidos.at(i) sits at index i + 1; the other
        // methods subtract 1 to go back. The first eight characters of the UUID tell apart
        // requests of companies with the same name.
        for (const TPlataformaCadastroLocalSolicitacao &Pedido : std::as_const(FPedidos))
            cmbPedido->addItem(Pedido.NomeEmpresa + QStringLiteral(" · ") + Pedido.UUIDSolicitacao.left(8));
        // With stored requests nothing is preselected, which makes the user choose between
        // resuming and starting anew. Without them the new registration is selected and the list
        // stays hidden.
        cmbPedido->setCurrentIndex(FPedidos.isEmpty() ? 0 : -1);
    }
    // Can raise when a stored request does not load. FConfigurado is set only afterwards, so a
    // failed call does not count as configured.
    FOperacoes = CriarOperacoes(AURL, ADiretorio, AUUID);
    FConfigurado = true;
    if (!AUUID.isEmpty()) {
        FRetomada = true;
        FEtapa = 5;
    }
    AtualizarEtapa();
}

// The single place where operations are created, used by Configurar and again when the user picks
// a stored request.
std::shared_ptr<IPlataformaCadastroAssistenteOperacoes>
TPlataformaCadastroAssistenteForm::CriarOperacoes(const QString &AURL, const QString &ADiretorio,
                                                  const QString &AUUID)
{
    return std::make_shared<TPlataformaCadastroAssistenteOperacoes>(AURL, ADiretorio, AUUID);
}

// Empty until a finalisation has been tried or a request resumed, because before that the UUID
// belongs to a request that may exist only in memory.
QString TPlataformaCadastroAssistenteForm::UUIDPedido() const
{
    return (FFinalizacaoTentada || FRetomada) && FOperacoes ? FOperacoes->UUIDPedido() : QString();
}

bool TPlataformaCadastroAssistenteForm::ListaDePedidosVisivel() const
{
    return !FPedidos.isEmpty();
}

void TPlataformaCadastroAssistenteForm::showEvent(QShowEvent *AEvento)
{
    TfrmFormBase::showEvent(AEvento);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not trigger another query. Only a show made by the program does, and only
    // for a request resumed through Configurar.
    if (!AEvento->spontaneous() && FRetomada && !FProcessando)
        ConferirAndamento();
}

void TPlataformaCadastroAssistenteForm::EsvaziarSenhas()
{
    edtSenha->clear();
    edtConfirmarSenha->clear();
}

// Runs AAcao in the background and AConcluir afterwards on success. AAcao must not touch widgets,
// so callers copy field values beforehand and pass results through shared pointers. A call made
// while another is running, or before Configurar, is ignored without a message.
void TPlataformaCadastroAssistenteForm::Executar(TAcao AAcao, std::function<void()> AConcluir)
{
    if (FProcessando || !FConfigurado)
        return;
    FProcessando = true;
    AtualizarEtapa();
    // The task holds its own reference, so the operations stay alive even if the form is destroyed
    // or FOperacoes is replaced meanwhile.
    std::shared_ptr<IPlataformaCadastroAssistenteOperacoes> Operacoes = FOperacoes;
    TOperacaoRemota::Executar(
        FCiclo, [Operacoes, AAcao] { AAcao(*Operacoes); },
        [this, AConcluir] {
            // Released before AConcluir, which may itself start another operation, as the
            // finalisation does with ConferirAndamento. The AtualizarEtapa that follows then sees
            // the new operation and keeps the form locked.
            FProcessando = false;
            AConcluir();
            AtualizarEtapa();
            FocarOndeContinua();
        },
        [this](const QString &AMensagem) {
            FProcessando = false;
            // Stopped before AtualizarEtapa, so at step 5 the button for checking by hand comes
            // back after a failed query.
            tmrAndamento->stop();
            DefinirTextoComTom(lblStatus, AMensagem, stPerigo);
            AtualizarEtapa();
            // Suppose the finalisation fails at step 4: the flag goes up and a query starts. If
            // the query succeeds, the wizard moves to step 5. If it fails too, this code runs
            // again still at step 4, takes the second branch, lowers the flag and offers another
            // try.
            if (FEtapa == 4 && FFinalizacaoTentada && !FConsultaPosFalha) {
                // Whether the platform received the finalisation is asked once before giving up.
                FConsultaPosFalha = true;
                ConferirAndamento();
            } else if (FConsultaPosFalha) {
                FConsultaPosFalha = false;
                DefinirTextoComTom(
                    lblStatus,
                    QStringLiteral("Não foi possível confirmar o recebimento. Você pode tentar "
                                   "finalizar novamente; usaremos o mesmo pedido."),
                    stPerigo);
            }
            // Waits until the query after a failed finalisation is over, because the request may
            // have been received despite the refusal. Only then is the user sent back to confirm
            // the e-mail.
            if (FOperacoes->PrecisaConfirmarEmail() && !FConsultaPosFalha) {
                // Forgetting the confirmed address makes step 1 send a new code instead of jumping
                // to step 3. Lowering FFinalizacaoTentada makes Voltar usable again.
                FEmailConfirmado.clear();
                FFinalizacaoTentada = false;
                FEtapa = 1;
                DefinirTextoComTom(
                    lblStatus, QStringLiteral("Confirme seu e-mail novamente para continuar o mesmo pedido."),
                    stAlerta);
                AtualizarEtapa();
            }
            FocarOndeContinua();
        },
        this);
}

// Puts the focus where the user goes on after an operation. It does nothing when a follow-up
// operation has already begun or when the dialog has just been accepted and hidden.
void TPlataformaCadastroAssistenteForm::FocarOndeContinua()
{
    if (FProcessando || !isVisible())
        return;
    const QList<QWidget *> Paineis{pnlEmail, pnlCodigo, pnlDados, pnlRevisao};
    // Panels are counted from 0 and steps from 1. Step 5 has no panel, so the range test keeps it
    // away from at().
    QWidget *Alvo = FEtapa >= 1 && FEtapa <= Paineis.size() ? PrimeiroCampo(Paineis.at(FEtapa - 1)) : nullptr;
    // A step without fields goes on with Avançar; while the platform prepares the environment (no Avançar)
    // the focus stays where it is.
    if (!Alvo && btnAvancar->isVisible() && btnAvancar->isEnabled())
        Alvo = btnAvancar;
    if (Alvo)
        Alvo->setFocus(Qt::TabFocusReason);
}

void TPlataformaCadastroAssistenteForm::ConferirAndamento()
{
    // Written by the background action and read by the continuation, which runs only after the
    // action has succeeded. Shared ownership keeps it valid for both.
    auto Resultado = std::make_shared<TPlataformaCadastroAutomaticoResultadoConsulta>();
    Executar(
        [Resultado](IPlataformaCadastroAssistenteOperacoes &AOperacoes) {
            *Resultado = AOperacoes.Consultar();
        },
        [this, Resultado] {
            FConsultaPosFalha = false;
            FEtapa = 5;
            // Once the platform answers about the request the passwords are no longer needed,
            // including when this query followed a finalisation that seemed to fail.
            EsvaziarSenhas();
            if (Resultado->Situacao == QStringLiteral("pronto")) {
                tmrAndamento->stop();
                FDestino = Resultado->Destino;
                // The answer brings the address and the environment but no company name, so the
                // name is taken from the request.
                FDestino.NomeCliente = FOperacoes->NomeEmpresa();
                DefinirTextoComTom(lblStatus,
                                   QStringLiteral("Cadastro concluído. Abrindo o login da sua empresa..."),
                                   stSucesso);
                accept();
            } else if (Resultado->Situacao == QStringLiteral("preparando")) {
                // Starting a running timer restarts its interval, so the next query comes five
                // seconds after this answer and not after the previous tick.
                tmrAndamento->start();
                QString Texto;
                switch (Resultado->Etapa) {
                case 1:
                    Texto = QStringLiteral("Preparando sua empresa...");
                    break;
                case 2:
                    Texto = QStringLiteral("Criando a empresa e seu administrador...");
                    break;
                case 3:
                    Texto = QStringLiteral("Liberando seu acesso...");
                    break;
                // Steps 4 and 5 share this text; the reader has already refused numbers outside 1
                // to 5.
                default:
                    Texto = QStringLiteral("Conferindo a conexão segura...");
                    break;
                }
                DefinirTextoComTom(lblStatus,
                                   Texto + QStringLiteral("\r\nEndereço: https://") + Resultado->Host +
                                       QStringLiteral("\r\nVocê pode fechar esta janela. A preparação "
                                                      "continuará no servidor."),
                                   stInformacao);
            } else {
                // Reached for "falha" and "indisponivel". With the timer stopped, the button for
                // checking the progress by hand is shown.
                tmrAndamento->stop();
                DefinirTextoComTom(lblStatus,
                                   QStringLiteral("Não foi possível concluir a liberação do acesso. O pedido "
                                                  "está preservado. Entre em contato com o suporte."),
                                   stPerigo);
            }
        });
}

// Moves on from the current step. Resuming a stored request is handled before the validation,
// since it needs none of the fields; the other cases go on only with valid ones.
void TPlataformaCadastroAssistenteForm::AvancarClick()
{
    if (FProcessando || !FConfigurado)
        return;
    if (FEtapa == 1 && ListaDePedidosVisivel() && cmbPedido->currentIndex() < 0) {
        DefinirTextoComTom(lblStatus, MensagemRetomar, stPerigo);
        return;
    }
    if (FEtapa == 1 && cmbPedido->currentIndex() > 0) {
        // Resuming a stored request: no code is asked, its progress is queried at once.
        try {
            // Assigned only after the creation succeeds, so a request that does not load leaves
            // the previous operations in use and the wizard at step 1.
            FOperacoes = CriarOperacoes(FURLCentral, FDiretorio,
                                        FPedidos.at(cmbPedido->currentIndex() - 1).UUIDSolicitacao);
        } catch (const std::exception &) {
            // A stored request that no longer loads is said in the status line, like every other failure.
            DefinirTextoComTom(lblStatus, MensagemDaExcecao(std::current_exception()), stPerigo);
            return;
        }
        // A stored request counts as already finalised: UUIDPedido may report it and there is no
        // way back to the earlier steps.
        FFinalizacaoTentada = true;
        FEtapa = 5;
        AtualizarEtapa();
        ConferirAndamento();
        return;
    }
    if (!ValidarCampos())
        return;
    switch (FEtapa) {
    case 1: {
        const QString Email = NormalizarEmail(edtEmail->text());
        // Coming back to step 1 without changing the address does not cost a new code. Both sides
        // are normalised, so a difference that normalisation removes does not count as a change.
        if (!FEmailConfirmado.isEmpty() && Email == FEmailConfirmado) {
            FEtapa = 3;
            AtualizarEtapa();
            return;
        }
        FEmailConfirmado.clear();
        // The step changes before the code is sent. If the sending fails, the user is already
        // where the button to send it again is.
        FEtapa = 2;
        DefinirTextoComTom(lblStatus, QStringLiteral("Enviando o código para seu e-mail..."), stInformacao);
        Executar(
            [Email](IPlataformaCadastroAssistenteOperacoes &AOperacoes) { AOperacoes.EnviarCodigo(Email); },
            [this] {
                DefinirTextoComTom(lblStatus, QStringLiteral("Informe o código recebido no e-mail."),
                                   stInformacao);
            });
        AtualizarEtapa();
        break;
    }
    case 2: {
        const QString Codigo = edtCodigo->text();
        // Copied at the click, so the address remembered as confirmed is the one this code was
        // checked for.
        const QString Email = NormalizarEmail(edtEmail->text());
        Executar(
            [Codigo](IPlataformaCadastroAssistenteOperacoes &AOperacoes) { AOperacoes.Confirmar(Codigo); },
            [this, Email] {
                FEmailConfirmado = Email;
                edtCodigo->clear();
                FEtapa = 3;
                DefinirTextoComTom(
                    lblStatus,
                    QStringLiteral("E-mail confirmado. Preencha os dados da sua empresa e do administrador."),
                    stSucesso);
            });
        break;
    }
    case 3: {
        const QString Empresa = Trim(edtEmpresa->text());
        // Carries the suggested host from the background action to the continuation that writes
        // the review.
        auto Host = std::make_shared<QString>();
        Executar(
            [Empresa, Host](IPlataformaCadastroAssistenteOperacoes &AOperacoes) {
                *Host = AOperacoes.Prever(Empresa);
            },
            [this, Host] {
                FHostSugerido = *Host;
                // The fields are read when the answer arrives; their panel was disabled meanwhile,
                // so they still hold what was validated and sent.
                lblRevisao->setText(
                    QStringLiteral("Empresa: ") + Trim(edtEmpresa->text()) +
                    QStringLiteral("\r\nResponsável: ") + Trim(edtResponsavel->text()) +
                    QStringLiteral("\r\nE-mail confirmado: ") + FEmailConfirmado +
                    QStringLiteral("\r\nLogin do administrador: ") + Trim(edtLogin->text()) +
                    QStringLiteral("\r\n\r\nEndereço sugerido: https://") + FHostSugerido +
                    QStringLiteral("\r\nSe esse nome já estiver em uso, o sistema acrescentará um número."));
                FEtapa = 4;
                DefinirTextoComTom(
                    lblStatus,
                    QStringLiteral("Ao finalizar, prepararemos sua empresa e seu acesso automaticamente."),
                    stInformacao);
            });
        break;
    }
    case 4: {
        // Set before Executar, because the failure handler uses it at step 4 to recognise a
        // finalisation whose outcome must be queried. It stays set after a plain failure, which
        // keeps Voltar disabled.
        FFinalizacaoTentada = true;
        DefinirTextoComTom(lblStatus, QStringLiteral("Finalizando seu cadastro..."), stInformacao);
        const QString Empresa = Trim(edtEmpresa->text());
        const QString Responsavel = Trim(edtResponsavel->text());
        const QString CNPJ = edtCNPJ->text();
        const QString Login = Trim(edtLogin->text());
        const QString Senha = edtSenha->text();
        Executar(
            [Empresa, Responsavel, CNPJ, Login, Senha](IPlataformaCadastroAssistenteOperacoes &AOperacoes) {
                AOperacoes.Finalizar(Empresa, Responsavel, CNPJ, Login, Senha);
            },
            [this] {
                // The passwords are emptied only after acceptance; after a failure they remain, so
                // the user can finalise again without retyping them.
                EsvaziarSenhas();
                FEtapa = 5;
                // Started before the form is refreshed, so the progress button stays hidden. The
                // first query goes out at once and later ones follow the timer.
                tmrAndamento->start();
                DefinirTextoComTom(lblStatus,
                                   QStringLiteral("Seu cadastro foi recebido. Preparando sua empresa..."),
                                   stSucesso);
                ConferirAndamento();
            });
        break;
    }
    // At step 5 the button only repeats the progress query.
    default:
        ConferirAndamento();
        break;
    }
}

void TPlataformaCadastroAssistenteForm::VoltarClick()
{
    if (FProcessando || FFinalizacaoTentada)
        return;
    LimparErrosValidacao();
    lblStatus->clear();
    // From step 3 the way back is step 1, because the code has already been used; step 4 returns
    // to 3 and step 2 to 1.
    FEtapa = FEtapa == 3 ? 1 : std::max(1, FEtapa - 1);
    AtualizarEtapa();
}

// Sends the text as typed, since EnviarCodigo normalises it. The step does not change, so a
// failure leaves the user able to try again.
void TPlataformaCadastroAssistenteForm::ReenviarClick()
{
    const QString Email = edtEmail->text();
    Executar([Email](IPlataformaCadastroAssistenteOperacoes &AOperacoes) { AOperacoes.EnviarCodigo(Email); },
             [this] {
                 DefinirTextoComTom(lblStatus, QStringLiteral("Código enviado. Confira seu e-mail."),
                                    stSucesso);
             });
}

void TPlataformaCadastroAssistenteForm::AndamentoTimer()
{
    // A tick during a running query is dropped, so slow answers do not pile up queries.
    if (!FProcessando)
        ConferirAndamento();
}

// Shows the stored address of the chosen request. With a new registration, index 0, or no choice,
// index -1, the field is emptied.
void TPlataformaCadastroAssistenteForm::PedidoChange()
{
    if (FProcessando || FEtapa != 1)
        return;
    LimparErrosValidacao();
    const int Indice = cmbPedido->currentIndex();
    if (Indice <= 0)
        edtEmail->clear();
    else
        edtEmail->setText(FPedidos.at(Indice - 1).EmailResponsavel);
    AtualizarEtapa();
}

// Recomputes the controls from the step, the running operation, the stored request and the timer.
// It has to be called after any of these changes, since nothing else keeps the buttons in
// agreement with them.
void TPlataformaCadastroAssistenteForm::AtualizarEtapa()
{
    const bool Livre = !FProcessando;
    const QList<QWidget *> Paineis{pnlEmail, pnlCodigo, pnlDados, pnlRevisao};
    for (int i = 0; i < Paineis.size(); ++i) {
        Paineis.at(i)->setVisible(FEtapa == i + 1);
        Paineis.at(i)->setEnabled(Livre);
    }
    lblPedido->setVisible(ListaDePedidosVisivel());
    cmbPedido->setVisible(ListaDePedidosVisivel());
    // Guards against the call made from CriarControles, when there are no operations yet.
    const bool Persistido = FOperacoes && FOperacoes->PedidoPersistido();
    // Editable only for a new registration not yet on disk. Once it is stored, EnviarCodigo
    // refuses another address and Finalizar refuses other names, so these fields are locked too.
    edtEmail->setEnabled(cmbPedido->currentIndex() == 0 && !Persistido);
    edtEmpresa->setEnabled(!Persistido);
    edtResponsavel->setEnabled(!Persistido);
    btnVoltar->setVisible(FEtapa >= 2 && FEtapa <= 4);
    btnVoltar->setEnabled(Livre && !FFinalizacaoTentada);
    btnAvancar->setEnabled(Livre);
    // Hidden only while the timer is polling at step 5; otherwise the button is the way to go on
    // or to ask again.
    btnAvancar->setVisible(!(FEtapa == 5 && tmrAndamento->isActive()));
    btnReenviar->setEnabled(Livre);
    // The user sees three stages: steps 1 and 2 share the first, step 3 is the second and step 4
    // the third. Step 5 falls outside the count.
    switch (FEtapa) {
    case 1:
        lblEtapa->setText(QStringLiteral("1 de 3 · Confirme seu e-mail"));
        if (!ListaDePedidosVisivel())
            btnAvancar->setText(QStringLiteral("Enviar código"));
        else
            btnAvancar->setText(cmbPedido->currentIndex() > 0 ? QStringLiteral("Retomar cadastro")
                                                              : QStringLiteral("Continuar"));
        break;
    case 2:
        lblEtapa->setText(QStringLiteral("1 de 3 · Confirme seu e-mail"));
        btnAvancar->setText(QStringLiteral("Confirmar e-mail"));
        break;
    case 3:
        lblEtapa->setText(QStringLiteral("2 de 3 · Empresa e administrador"));
        btnAvancar->setText(QStringLiteral("Continuar"));
        break;
    case 4:
        lblEtapa->setText(QStringLiteral("3 de 3 · Confira os dados"));
        btnAvancar->setText(QStringLiteral("Finalizar cadastro"));
        break;
    default:
        lblEtapa->setText(QStringLiteral("Preparando sua empresa"));
        btnAvancar->setText(QStringLiteral("Verificar andamento"));
        break;
    }
}
