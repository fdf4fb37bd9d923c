/*
 * Signs the user in and, when a central address is configured, first settles which environment
 * will receive the password. Start-up restores the last destination into the session and fills the
 * list, the captions and the login from it; a later choice, from the list, a sub-dialog or a
 * followed registration, goes through AplicarDestino, which repeats that filling. The session
 * holds the destination in force, while the form keeps a copy for the customer's name. Flags for
 * busy, failed destination and list being refilled gate the handlers. Registration queries and the
 * migration of old connections run in the background under one shared cycle. Panels are placed by
 * hand, so a changed visibility or height needs another layout pass.
 */
#include "shell/login_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/destino_local.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "shell/alterar_senha_form.h"
#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_cadastro_assistente_form.h"
#include "shell/plataforma_cadastro_retomada.h"
#include "shell/plataforma_identificacao_form.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

constexpr int LarguraClientePadrao = 560;
// Applied by ReorganizarLayout only when there is a connection list; without one the header keeps
// the height it already has.
constexpr int AlturaCabecalhoConexoes = 96;
// Without saved connections the fields stand where the connection list would be.
constexpr int DeslocamentoSemConexoes = 88;
constexpr int AlturaRotulo = 24;
constexpr int AlturaCampo = 36;
constexpr int AlturaMarcacao = 28;
// The least height of the status line. A longer message raises the line above it, and the card
// grows by the difference.
constexpr int AlturaStatus = 40;
constexpr int AlturaBotaoRodape = 40;
constexpr int AlturaBotaoCadastro = 32;
constexpr int LarguraAcompanhar = 160;

// Sent with the login when the computer's name cannot be obtained.
const QString IdentificacaoDispositivoPadrao = QStringLiteral("QUELVORA-WINDOWS");
// The two captions tell how far the login is remembered: per environment when a preference store
// exists, otherwise through the session alone.
const QString LembrarNestaConexao = QStringLiteral("Lembrar meu login nesta conexão");
const QString LembrarNestaExecucao = QStringLiteral("Lembrar login nesta execução");

// Reads the exception being handled, so it belongs inside a catch block; outside one,
// std::current_exception yields a null pointer.
QString MensagemAtual()
{
    return MensagemDaExcecao(std::current_exception());
}

// Both the environment and its login address must agree. A remembered destination whose
// environment is now saved under another address therefore counts as a different one.
bool MesmoDestino(const TPlataformaVinculoDescobertaDestino &A, const TPlataformaVinculoDescobertaDestino &B)
{
    return MesmoTextoASCII(A.UUIDAmbiente, B.UUIDAmbiente) && A.URLLogin == B.URLLogin;
}

} // namespace

// A name that cannot be read gives the fixed identification instead of an error, so it does not
// stop a login. ALeitor is passed on and lets the caller choose how the host name is read.
QString ObterIdentificacaoDispositivo(TLeitorNomeHost ALeitor)
{
    QString Nome;
    if (!ObterNomeComputador(Nome, ALeitor))
        return IdentificacaoDispositivoPadrao;
    return Nome;
}

// Builds nothing itself: CriarControles makes the controls, and AoCriar, which uses them, does the
// part that depends on the session.
TfrmLoginForm::TfrmLoginForm(QWidget *AOwner)
    : TfrmFormBaseAcesso(AOwner)
{}

// Background callbacks use the form's members, so their cycle is ended before those members go.
// Both pointers are tested because the form may be destroyed before the timer or the cycle was
// created.
TfrmLoginForm::~TfrmLoginForm()
{
    // Late background outcomes find the cycle ended and are dropped.
    if (tmrCadastro)
        tmrCadastro->stop();
    if (FCicloCadastro)
        FCicloCadastro->Encerrar();
}

// ---------------------------------------------------------------------------------------------------------
// Creation

void TfrmLoginForm::CriarControles()
{
    // The base goes first because the lines below use the card, the subtitle and the two buttons,
    // none of which is created here.
    TfrmFormBaseAcesso::CriarControles();
    setWindowTitle(QStringLiteral("Entrar na Quelvora"));
    lblSubtitulo->setText(QStringLiteral("Entre com seu login e senha"));
    btnConfirmar->setText(QStringLiteral("Entrar"));
    btnCancelar->setText(QStringLiteral("Cancelar"));

    lblCliente = new QLabel(QStringLiteral("Conexão"), pnlConteudo);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    cmbConexoes = new TCampoLista(pnlConteudo);
    cmbConexoes->setObjectName(QStringLiteral("cmbConexoes"));
    // Entries can be picked but not typed, which lets the current index serve as the index into
    // FListaConexoes.
    cmbConexoes->setEditable(false);
    lblConfiguracaoAPI = new TRotuloReticencias(pnlConteudo);
    lblConfiguracaoAPI->setObjectName(QStringLiteral("lblConfiguracaoAPI"));
    lblRotuloLogin = new QLabel(QStringLiteral("Login"), pnlConteudo);
    lblRotuloLogin->setObjectName(QStringLiteral("lblRotuloLogin"));
    edtLogin = new TCampoTexto(pnlConteudo);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    lblRotuloSenha = new QLabel(QStringLiteral("Senha"), pnlConteudo);
    lblRotuloSenha->setObjectName(QStringLiteral("lblRotuloSenha"));
    edtSenha = new TCampoTexto(pnlConteudo);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    ConfigurarCampoSenha(edtSenha);
    chkLembrarLogin = new TCampoMarcacao(LembrarNestaConexao, pnlConteudo);
    chkLembrarLogin->setObjectName(QStringLiteral("chkLembrarLogin"));

    // The places without saved connections are these less 88 px; with them, the layout decides. The card
    // is not laid out yet, so its width is the dialog's less the card's margins.
    const int Largura = LarguraClientePadrao - pnlConteudo->contentsMargins().left() -
                        pnlConteudo->contentsMargins().right() - 48;
    // The 48 px taken off the width above are the 24 px kept free at the left and at the right of
    // the controls.
    PosicionarNoConteudo(lblCliente, 24, 8, Largura, AlturaRotulo);
    PosicionarNoConteudo(cmbConexoes, 24, 32, Largura, AlturaCampo);
    PosicionarNoConteudo(lblConfiguracaoAPI, 24, 96, Largura, AlturaRotulo);
    PosicionarNoConteudo(lblRotuloLogin, 24, 128, Largura, AlturaRotulo);
    PosicionarNoConteudo(edtLogin, 24, 152, Largura, AlturaCampo);
    PosicionarNoConteudo(lblRotuloSenha, 24, 192, Largura, AlturaRotulo);
    PosicionarNoConteudo(edtSenha, 24, 216, Largura, AlturaCampo);
    PosicionarNoConteudo(chkLembrarLogin, 24, 260, Largura, AlturaMarcacao);
    // A starting height only: AoCriar lowers it to 256 when there is no connection list, and
    // ReorganizarLayout computes its own when there is one.
    DefinirAlturaConteudo(344);

    // Created as a child of the dialog, then moved into the scrolled area by MontarRolagem
    // together with the three other panels.
    pnlAcoesCadastro = new TPainelSuperficie(this);
    pnlAcoesCadastro->setObjectName(QStringLiteral("pnlAcoesCadastro"));
    pnlAcoesCadastro->setContentsMargins(24, 8, 24, 16);
    btnEscolherCliente = new TBotao(pnlAcoesCadastro);
    btnEscolherCliente->setObjectName(QStringLiteral("btnEscolherCliente"));
    btnEscolherCliente->setText(QStringLiteral("Conectar"));
    btnCadastrar = new TBotao(pnlAcoesCadastro);
    btnCadastrar->setObjectName(QStringLiteral("btnCadastrar"));
    btnCadastrar->setText(QStringLiteral("Novo cadastro"));
    lblCadastroPendente = new QLabel(pnlAcoesCadastro);
    lblCadastroPendente->setObjectName(QStringLiteral("lblCadastroPendente"));
    lblCadastroPendente->setWordWrap(true);
    // Being hidden also carries meaning: ReorganizarLayout tests this label to decide whether the
    // panel needs room for the follow-up line.
    lblCadastroPendente->hide();
    btnAcompanhar = new TBotao(pnlAcoesCadastro);
    btnAcompanhar->setObjectName(QStringLiteral("btnAcompanhar"));
    btnAcompanhar->setText(QStringLiteral("Ver cadastro"));
    btnAcompanhar->hide();

    popConexoes = new QMenu(this);
    popConexoes->setObjectName(QStringLiteral("popConexoes"));
    miConectar = popConexoes->addAction(QStringLiteral("Conectar a um ambiente existente..."));
    miConectar->setObjectName(QStringLiteral("miConectar"));
    miRemover = popConexoes->addAction(QStringLiteral("Remover conexão selecionada desta instalação..."));
    miRemover->setObjectName(QStringLiteral("miRemover"));
    miPasta = popConexoes->addAction(QStringLiteral("Abrir pasta de configuração"));
    miPasta->setObjectName(QStringLiteral("miPasta"));
    miDetalhes = popConexoes->addAction(QStringLiteral("Detalhes da conexão..."));
    miDetalhes->setObjectName(QStringLiteral("miDetalhes"));
    // ReorganizarLayout hides the registration button once the list has an entry, so from then on
    // this entry is the way to start another registration.
    miNovoCadastro = popConexoes->addAction(QStringLiteral("Iniciar novo cadastro..."));
    miNovoCadastro->setObjectName(QStringLiteral("miNovoCadastro"));
    AplicarPadraoVisualMenu(popConexoes);

    tmrCadastro = new QTimer(this);
    tmrCadastro->setObjectName(QStringLiteral("tmrCadastro"));
    // Two seconds, repeating. It is not started here but when a registration is known to be
    // unfinished; a tick that falls during a query or the busy state is refused by
    // ConsultarCadastro.
    tmrCadastro->setInterval(2000);

    // Qt emits this signal for changes made by code too, which is why CarregarConexoes raises a
    // flag that ConexaoChange tests.
    connect(cmbConexoes, &QComboBox::currentIndexChanged, this, [this] { ConexaoChange(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnEntrarClick(); });
    // The button only opens the menu. btnEscolherClienteClick, despite its name, is run by the
    // first menu entry.
    connect(btnEscolherCliente, &QPushButton::clicked, this, [this] { GerenciarConexoesClick(); });
    connect(btnCadastrar, &QPushButton::clicked, this, [this] { btnCadastrarClick(); });
    connect(btnAcompanhar, &QPushButton::clicked, this, [this] { AcompanharClick(); });
    connect(miConectar, &QAction::triggered, this, [this] { btnEscolherClienteClick(); });
    connect(miRemover, &QAction::triggered, this, [this] { RemoverConexaoClick(); });
    connect(miPasta, &QAction::triggered, this, [this] { AbrirPastaClick(); });
    connect(miDetalhes, &QAction::triggered, this, [this] { DetalhesConexaoClick(); });
    connect(miNovoCadastro, &QAction::triggered, this, [this] { btnCadastrarClick(); });
    connect(tmrCadastro, &QTimer::timeout, this, [this] { ConsultarCadastro(); });
}

// Failures while reading the central address, the preferences or the connections become flags and
// a status text, so the dialog still opens. The order matters: address, stores, restored
// destination, list, login, and only then the visibility and the final layout, because each step
// reads what the earlier ones left.
void TfrmLoginForm::AoCriar()
{
    TfrmFormBaseAcesso::AoCriar();
    TSessaoGerenciador &SessaoAtual = Sessao();

    pnlAcoesCadastro->DefinirFundoDoPai(false);
    pnlAcoesCadastro->DefinirCor(CorPaleta(0));
    pnlAcoesCadastro->DefinirCorFundo(CorPaleta(0));
    for (TBotao *Botao : {btnEscolherCliente, btnCadastrar, btnAcompanhar}) {
        Botao->DefinirEstiloVisual(bsSecundario);
        AplicarVisualBotao(Botao, false, false);
    }
    DefinirTamanhoFonte(lblConfiguracaoAPI, 10);
    DefinirCorDoTexto(lblConfiguracaoAPI, CorPaleta(5));
    // Must come before the layout call, which returns at once while there is no scrolled area.
    MontarRolagem();
    ReorganizarLayout();

    // With a local API the central address is not read, and the dialog then takes the branch below
    // that creates preferences but no connection list.
    if (!SessaoAtual.APILocal()) {
        try {
            FURLCentralCadastro = ObterURLCentralCadastro();
        } catch (const std::exception &) {
            // A central configuration that cannot be read must not take the program down: the dialog opens,
            // says why, and refuses to log in until an administrator mends the file.
            FURLCentralCadastro.clear();
            FFalhaDestinoLocal = true;
            DefinirStatus(MensagemAtual());
        }
    }
    // Needed before the dialog is shown, since showEvent may start a query or the migration under
    // this cycle.
    FCicloCadastro = std::make_shared<TOperacaoRemotaCiclo>();

    if (!FFalhaDestinoLocal) {
        if (FURLCentralCadastro.isEmpty()) {
            try {
                FPreferencias = CriarPreferencias();
            } catch (const std::exception &) {
                // Without a central address, lost preferences cost only the remembered login.
                // FFalhaDestinoLocal stays as it was, so logging in is still possible.
                FPreferencias.reset();
                FPreferenciaInacessivel = true;
                DefinirStatus(MensagemAtual());
            }
        } else {
            try {
                FPreferencias = CriarPreferencias();
                FConexoes = CriarConexoes();
                // When the session has no destination and exactly one connection is saved, this
                // first filling already applies it; RestaurarDestino then finds a destination in
                // place and only checks its origin.
                CarregarConexoes();
                FPedidoAcompanhar = FPreferencias->Pedido();
            } catch (const std::exception &) {
                // Tells which step failed. An empty pointer means the preferences themselves could
                // not be created; if a later step threw, they exist and still supply the
                // remembered login.
                FPreferenciaInacessivel = !FPreferencias;
                FFalhaDestinoLocal = true;
                DefinirStatus(MensagemAtual());
            }
        }
    }

    RestaurarDestino();
    // Called directly because CarregarConexoes, which also refreshes the captions, returns early
    // when there is no connection list.
    AtualizarRotulos();
    // The second filling selects the entry of the destination just restored. PreencherLogin
    // follows because it looks the login up by the session's environment.
    CarregarConexoes();
    PreencherLogin();

    const bool ComCentral = !FURLCentralCadastro.isEmpty();
    btnCadastrar->setVisible(ComCentral);
    btnEscolherCliente->setVisible(ComCentral);
    pnlAcoesCadastro->setVisible(ComCentral);
    // Repeated after the visibility changes, because a hidden panel is left out of the dialog's
    // height.
    ReorganizarLayout();
    const bool Autenticado = EstaAutenticado();
    btnEscolherCliente->setEnabled(!Autenticado);
    btnCadastrar->setEnabled(!Autenticado);
    btnConfirmar->setEnabled(PodeEntrar());

    if (!FConexoes) {
        lblCliente->hide();
        cmbConexoes->hide();
        // ReorganizarLayout places these controls only when a connection list exists, so the shift
        // is made here, once, and is not undone later. The login field, for example, goes from 152
        // to 64, and the card below shrinks from 344 to 256.
        for (QWidget *Controle : QList<QWidget *>{lblRotuloLogin, edtLogin, lblRotuloSenha, edtSenha,
                                                  chkLembrarLogin, lblConfiguracaoAPI})
            Controle->move(Controle->x(), Controle->y() - DeslocamentoSemConexoes);
        DefinirAlturaConteudo(344 - DeslocamentoSemConexoes);
        ReorganizarLayout();
    }
}

// A missing session ends in an exception, so callers can use the reference without testing it.
TSessaoGerenciador &TfrmLoginForm::Sessao() const
{
    TSessaoGerenciador *SessaoAtual = SessaoGerenciador();
    if (!SessaoAtual)
        throw EInvalidOpException(QStringLiteral("A sessão do aplicativo não foi iniciada."));
    return *SessaoAtual;
}

// The session answers this, not FDestinoSelecionado, which is a copy kept for display. An
// environment identifier that is not empty is the sign of a chosen destination.
bool TfrmLoginForm::TemDestinoDescoberto() const
{
    return !Sessao().UUIDAmbienteDescoberto().isEmpty();
}

bool TfrmLoginForm::EstaAutenticado() const
{
    return Sessao().EstaAutenticado();
}

// Returns -1 for no selection and also for the extra entry that exists in this run only. With two
// saved connections that entry has index 2, which is not below the list's size of 2.
int TfrmLoginForm::IndiceConexaoSalva() const
{
    const int Indice = cmbConexoes->currentIndex();
    return Indice >= 0 && Indice < FListaConexoes.size() ? Indice : -1;
}

// With a connection list a chosen destination is compulsory; without one the session's own address
// is used. The button does not follow by itself: code that changes one of these conditions has to
// set its enabled state again.
bool TfrmLoginForm::PodeEntrar() const
{
    return !FProcessando && !FFalhaDestinoLocal && (!FConexoes || TemDestinoDescoberto());
}

// ---------------------------------------------------------------------------------------------------------
// Factories

std::unique_ptr<TConexoes> TfrmLoginForm::CriarConexoes()
{
    return std::make_unique<TConexoes>(QString());
}

QString TfrmLoginForm::ObterURLCentralCadastro()
{
    return ObterURLCentral(QString());
}

// The central address is a constructor argument, hence AoCriar reads that address before it
// creates the preferences.
std::unique_ptr<TConexoesPreferencias> TfrmLoginForm::CriarPreferencias()
{
    return std::make_unique<TConexoesPreferencias>(FURLCentralCadastro, QString(), Sessao().URLBase());
}

// ADestino is written only when the dialog is accepted. The signature matches that of
// CadastrarEmpresa, so ExecutarOnboarding can run either through a member pointer.
bool TfrmLoginForm::IdentificarAcesso(const QString &AURLCentral,
                                      TPlataformaVinculoDescobertaDestino &ADestino)
{
    auto *Identificacao = CriarFormulario<TPlataformaIdentificacaoForm>(this);
    // Destroys the sub-dialog on return and also when running it throws, instead of leaving it for
    // the form to carry.
    const std::unique_ptr<TPlataformaIdentificacaoForm> Dono(Identificacao);
    Identificacao->Configurar(AURLCentral);
    if (ExecutarModal(Identificacao) != QDialog::Accepted)
        return false;
    ADestino = Identificacao->Destino();
    return true;
}

// There are three outcomes: an accepted wizard gives a destination and ends any follow-up; a
// closed one with a request identifier starts a follow-up; a closed one without an identifier
// changes nothing. The last two return false.
bool TfrmLoginForm::CadastrarEmpresa(const QString &AURLCentral,
                                     TPlataformaVinculoDescobertaDestino &ADestino)
{
    auto *Assistente = CriarFormulario<TPlataformaCadastroAssistenteForm>(this);
    const std::unique_ptr<TPlataformaCadastroAssistenteForm> Dono(Assistente);
    Assistente->Configurar(AURLCentral, QString(), QString());
    const bool Concluido = ExecutarModal(Assistente) == QDialog::Accepted;
    if (Concluido)
        ADestino = Assistente->Destino();
    // Read whatever the result was, because a request can exist although the wizard was closed
    // before the environment was ready.
    const QString Pedido = Assistente->UUIDPedido();
    if (FPreferencias && !Pedido.isEmpty()) {
        if (Concluido) {
            EncerrarAcompanhamento();
        } else {
            // Finalised but not ready yet: the request is followed from here, also after a restart.
            FPreferencias->SalvarPedido(Pedido);
            // Set after the request is stored: if storing throws, the exception goes to
            // ExecutarOnboarding and the field still holds the request followed until then.
            FPedidoAcompanhar = Pedido;
            // A destination left by an earlier finished request has to go, or AcompanharClick
            // would apply it instead of opening the new request.
            FDestinoCadastro = TPlataformaVinculoDescobertaDestino();
            tmrCadastro->start();
            // The wizard runs inside the busy state, which a query refuses: the first one is queued, so it
            // runs once that state is over instead of waiting for the timer.
            QMetaObject::invokeMethod(
                this, [this] { ConsultarCadastro(); }, Qt::QueuedConnection);
        }
    }
    return Concluido;
}

void TfrmLoginForm::AvisarConexaoNaoSalva()
{
    MostrarAviso(this,
                 QStringLiteral("Login confirmado, mas não foi possível salvar esta conexão.\n"
                                "Confira a permissão da pasta Configuracao junto ao aplicativo. A conexão "
                                "anterior foi preservada; você pode continuar esta sessão."));
}

// Falls back to the primary screen, then to an empty rectangle. The callers allow for the empty
// one: they neither limit the dialog's size by it nor move the dialog.
QRect TfrmLoginForm::AreaDeTrabalho() const
{
    QScreen *Tela = screen() ? screen() : QGuiApplication::primaryScreen();
    return Tela ? Tela->availableGeometry() : QRect();
}

// ---------------------------------------------------------------------------------------------------------
// Destination, connections, captions and the remembered login

void TfrmLoginForm::RestaurarDestino()
{
    // An authenticated session keeps the destination it was opened with.
    if (FURLCentralCadastro.isEmpty() || EstaAutenticado())
        return;
    try {
        // The normalised form is stored back, so that the calls below and later ones use one
        // spelling of the address. If it is rejected, FDestinoLocal stays empty and btnEntrarClick
        // skips saving the destination.
        FURLCentralCadastro = THTTP::NormalizarOrigem(FURLCentralCadastro, true);
    } catch (const EArgumentException &) {
        return;
    }
    try {
        TSessaoGerenciador &SessaoAtual = Sessao();
        FDestinoLocal = std::make_unique<TDestinoLocal>(FURLCentralCadastro, QString());
        TPlataformaVinculoDescobertaDestino Lembrado;
        if (TemDestinoDescoberto()) {
            // A new login in the same run: the destination chosen before must belong to this central.
            if (SessaoAtual.OrigemDestinoDescoberto() != FDestinoLocal->Origem())
                throw EInvalidOpException(
                    QStringLiteral("A conexão atual pertence a outra entrada central."));
        } else if (FConexoes && FConexoes->Existe()) {
            if (FDestinoLocal->TentarCarregar(Lembrado)) {
                // Only a destination still saved in this installation is used again.
                for (const TConexaoLocal &Conexao : FConexoes->Listar(FURLCentralCadastro)) {
                    // The comparison includes the address, so an environment saved again under
                    // another address is not restored from the old record.
                    if (!MesmoDestino(Conexao.Destino, Lembrado))
                        continue;
                    // The connection keeps the customer's name beside the destination, so the name
                    // is copied in before the destination is handed on.
                    TPlataformaVinculoDescobertaDestino Destino = Conexao.Destino;
                    Destino.NomeCliente = Conexao.NomeCliente;
                    FDestinoSelecionado = Destino;
                    SessaoAtual.AplicarDestinoDescoberto(Destino, FURLCentralCadastro);
                }
            }
            // Nothing saved matched: the session is left without a destination, and PodeEntrar
            // refuses the login until one is chosen.
            if (!TemDestinoDescoberto())
                SessaoAtual.RemoverDestinoDescoberto();
        } else if (FDestinoLocal->TentarCarregar(Lembrado)) {
            // While no connection list has been saved, the remembered destination is enough by
            // itself.
            FDestinoSelecionado = Lembrado;
            SessaoAtual.AplicarDestinoDescoberto(Lembrado, FURLCentralCadastro);
        }
    } catch (const std::exception &) {
        // Blocks the login until another destination passes through AplicarDestino, which lowers
        // this flag again.
        FFalhaDestinoLocal = true;
        DefinirStatus(QStringLiteral("Não foi possível recuperar a última conexão. Use Trocar conexão."));
    }
}

void TfrmLoginForm::CarregarConexoes()
{
    if (!FConexoes)
        return;
    // Clearing, adding and selecting all make the combo box signal a change. Without this flag
    // ConexaoChange would apply a destination in the middle of the refill and call back into this
    // method.
    FAtualizandoConexoes = true;
    // Declared outside the try block, so it runs after the catch handler as well: on both paths
    // the flag is lowered and the layout then sees the final number of entries.
    struct TFimAtualizacao
    {
        TfrmLoginForm *Form;
        ~TFimAtualizacao()
        {
            Form->FAtualizandoConexoes = false;
            Form->ReorganizarLayout();
        }
    } Fim{this};

    try {
        TSessaoGerenciador &SessaoAtual = Sessao();
        FListaConexoes = FConexoes->Listar(FURLCentralCadastro);
        cmbConexoes->clear();

        int Selecionado = -1;
        for (int I = 0; I < FListaConexoes.size(); ++I) {
            const TConexaoLocal &Conexao = FListaConexoes.at(I);
            cmbConexoes->addItem(Conexao.NomeCliente);
            // The entry in use is the one whose environment and address both equal the session's.
            // Its name also replaces the one in FDestinoSelecionado, so the captions follow what
            // is saved.
            if (MesmoTextoASCII(Conexao.Destino.UUIDAmbiente, SessaoAtual.UUIDAmbienteDescoberto()) &&
                Conexao.Destino.URLLogin == SessaoAtual.URLBase()) {
                Selecionado = I;
                FDestinoSelecionado = Conexao.Destino;
                FDestinoSelecionado.NomeCliente = Conexao.NomeCliente;
            }
        }
        // A combo box selects the first item added to it; here nothing is selected unless it matches.
        cmbConexoes->setCurrentIndex(Selecionado);

        // A single saved connection is chosen without asking.
        if (FListaConexoes.size() == 1 && !TemDestinoDescoberto() && !FFalhaDestinoLocal) {
            // After a failed restore this is skipped, so a lone connection does not silently take
            // the place of the one that failed.
            TPlataformaVinculoDescobertaDestino Destino = FListaConexoes.at(0).Destino;
            Destino.NomeCliente = FListaConexoes.at(0).NomeCliente;
            FDestinoSelecionado = Destino;
            SessaoAtual.AplicarDestinoDescoberto(Destino, FURLCentralCadastro);
            cmbConexoes->setCurrentIndex(0);
            // Comes after the destination is applied, because the remembered login is looked up by
            // the environment the session now holds.
            PreencherLogin();
        }

        // A destination chosen in this run and not saved yet still shows as the one in use.
        if (cmbConexoes->currentIndex() < 0 && TemDestinoDescoberto()) {
            const QString Nome = FDestinoSelecionado.NomeCliente.isEmpty() ? SessaoAtual.URLBase()
                                                                           : FDestinoSelecionado.NomeCliente;
            cmbConexoes->addItem(Nome + QStringLiteral(" (nesta execução)"));
            // The added entry is the last one, one past the saved connections, which is how
            // IndiceConexaoSalva tells it apart.
            cmbConexoes->setCurrentIndex(cmbConexoes->count() - 1);
        }

        btnConfirmar->setEnabled(PodeEntrar());
        // An entry that exists only in this run has no saved index, so there is nothing to remove
        // for it. The details need only a destination, saved or not.
        miRemover->setEnabled(IndiceConexaoSalva() >= 0 && !EstaAutenticado());
        miDetalhes->setEnabled(TemDestinoDescoberto());
        AtualizarRotulos();
    } catch (const std::exception &) {
        // The list and the combo box are emptied together; an index left in one would otherwise
        // point to a connection missing from the other.
        FListaConexoes.clear();
        cmbConexoes->clear();
        FFalhaDestinoLocal = true;
        btnConfirmar->setEnabled(false);
        DefinirStatus(MensagemAtual());
    }
}

// The plain server address is the default. A local API replaces it with a fixed text, and a
// connection list with the customer's name or a request to connect; both of these move the address
// to the tooltip.
void TfrmLoginForm::AtualizarRotulos()
{
    TSessaoGerenciador &SessaoAtual = Sessao();
    const QString Endereco = SessaoAtual.URLBase();
    lblConfiguracaoAPI->setText(QStringLiteral("Servidor: ") + Endereco);
    lblConfiguracaoAPI->setToolTip(QString());
    if (SessaoAtual.APILocal()) {
        lblConfiguracaoAPI->setText(QStringLiteral("Desenvolvimento — API local"));
        lblConfiguracaoAPI->setToolTip(Endereco);
    } else if (FConexoes) {
        lblConfiguracaoAPI->setText(FDestinoSelecionado.NomeCliente.isEmpty()
                                        ? QStringLiteral("Conecte-se a um ambiente para entrar.")
                                        : FDestinoSelecionado.NomeCliente);
        lblConfiguracaoAPI->setToolTip(Endereco);
    }
    if (TemDestinoDescoberto())
        chkLembrarLogin->setText(FPreferencias ? LembrarNestaConexao : LembrarNestaExecucao);
}

// The preference store wins over the session's remembered login, and unreadable preferences leave
// the field empty and the check box off. The password is cleared in each case, so one typed for
// another environment is not carried over.
void TfrmLoginForm::PreencherLogin()
{
    QString LoginLembrado;
    if (FPreferencias && !FPreferenciaInacessivel) {
        try {
            LoginLembrado = FPreferencias->Login(Sessao().UUIDAmbienteDescoberto());
        } catch (const std::exception &) {
            // Preferences that cannot be read cost the remembered login, never the login itself: the dialog
            // goes on as if it had none.
            FPreferencias.reset();
            FPreferenciaInacessivel = true;
            DefinirStatus(MensagemAtual());
        }
    }
    if (FPreferenciaInacessivel) {
        chkLembrarLogin->setChecked(false);
        // DefinirProcessando tests the same flag, so the end of a busy state does not enable the
        // box again.
        chkLembrarLogin->setEnabled(false);
        edtLogin->clear();
        edtSenha->clear();
        return;
    }
    const TSessaoGerenciador &SessaoAtual = Sessao();
    chkLembrarLogin->setChecked(SessaoAtual.LembrarUltimoLogin());
    edtLogin->setText(chkLembrarLogin->isChecked() ? SessaoAtual.UltimoLogin() : QString());
    if (FPreferencias) {
        // Replaces what was just taken from the session. If the store has no login for this
        // environment, the field ends up empty and the box unchecked, even when the session
        // remembers a login.
        edtLogin->setText(LoginLembrado);
        chkLembrarLogin->setChecked(!LoginLembrado.isEmpty());
        chkLembrarLogin->setText(LembrarNestaConexao);
    }
    edtSenha->clear();
}

// ---------------------------------------------------------------------------------------------------------
// Showing and logging in

void TfrmLoginForm::showEvent(QShowEvent *AEvento)
{
    TfrmFormBaseAcesso::showEvent(AEvento);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must not move the focus or start another query.
    if (AEvento->spontaneous())
        return;
    // The native window does not exist until the dialog is shown, so the signal cannot be
    // connected in AoCriar. The flag keeps a second showing from connecting it twice.
    if (!FMonitorConectado && windowHandle()) {
        FMonitorConectado = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { AjustarAoMonitor(); });
    }
    ReorganizarLayout();
    // A registration being followed goes first; earlier connections are looked for only when there
    // is none.
    if (!FPedidoAcompanhar.isEmpty())
        ConsultarCadastro();
    else
        MigrarConexoes();
    if (!edtLogin->text().isEmpty())
        edtSenha->setFocus();
    else
        edtLogin->setFocus();
}

void TfrmLoginForm::btnEntrarClick()
{
    // A central set-up without a chosen destination would send the password to whatever address the
    // session still holds, so that case is refused here as well as on the button.
    if (FProcessando || FFalhaDestinoLocal || (FConexoes && !TemDestinoDescoberto()))
        return;
    DefinirStatus(QString());
    // The trimmed text serves only this test; Autenticar receives the login and the password as
    // typed.
    if (Trim(edtLogin->text()).isEmpty()) {
        DefinirStatus(QStringLiteral("Informe o login."));
        edtLogin->setFocus();
        return;
    }
    if (edtSenha->text().isEmpty()) {
        DefinirStatus(QStringLiteral("Informe a senha."));
        edtSenha->setFocus();
        return;
    }

    TSessaoGerenciador &SessaoAtual = Sessao();
    try {
        {
            DefinirProcessando(true);
            // The busy state ends with this inner block, and during an exception before the
            // handler below runs. That order matters: the handlers give the focus to the password
            // field, and a disabled field cannot take it.
            struct TFimProcessando
            {
                TfrmLoginForm *Form;
                ~TFimProcessando() { Form->DefinirProcessando(false); }
            } Fim{this};
            SessaoAtual.Autenticar(edtLogin->text(), edtSenha->text(), ObterIdentificacaoDispositivo());
        }

        // Runs only after the login was accepted, so a refused login is not remembered. It reports
        // its own failure and does not undo the login.
        GravarPreferenciaLogin();

        // Here the dialog stays open and no destination is saved: the user has to log in again
        // with the new password.
        if (SessaoAtual.PrimeiroAcesso()) {
            AbrirAlteracaoSenhaPrimeiroAcesso();
            return;
        }

        if (FDestinoLocal && TemDestinoDescoberto()) {
            try {
                // The last destination is saved first, then the entry in the list. If the first
                // throws, the second is skipped, and one warning covers both.
                FDestinoLocal->Salvar(SessaoAtual.ObterDestinoParaLembrar(FDestinoLocal->Origem()));
                LembrarConexao();
            } catch (const std::exception &) {
                // The login stands; only remembering it failed.
                AvisarConexaoNaoSalva();
            }
        }
        done(QDialog::Accepted);
    } catch (const EHTTPErro &Erro) {
        // The password is selected after an HTTP error, so the next one typed replaces it. Other
        // errors leave the text unselected for another try.
        DefinirStatus(Erro.Message());
        edtSenha->selectAll();
        edtSenha->setFocus();
    } catch (const std::exception &) {
        DefinirStatus(MensagemAtual());
        edtSenha->setFocus();
    }
}

void TfrmLoginForm::AbrirAlteracaoSenhaPrimeiroAcesso()
{
    TSessaoGerenciador &SessaoAtual = Sessao();
    bool Alterada = false;
    {
        // Whatever the password dialog does, a first-access session never outlives this step.
        struct TFimPrimeiroAcesso
        {
            TfrmLoginForm *Form;
            TSessaoGerenciador &SessaoAtual;
            ~TFimPrimeiroAcesso()
            {
                SessaoAtual.LimparSessao();
                Form->edtSenha->clear();
                Form->edtSenha->setFocus();
            }
        } Fim{this, SessaoAtual};
        // Runs inside the block because the password dialog comes before the session is cleared by
        // the guard above.
        Alterada = TfrmAlterarSenha::AlterarSenhaPrimeiroAcesso(this);
    }
    // Shown after the block, when the session is already cleared and the password field empty for
    // the new login.
    if (Alterada)
        MostrarInformacao(this, QStringLiteral("Senha alterada. Entre novamente com a nova senha."));
}

// Writes the preference to the store, if there is one, and to the session. By now the login has
// succeeded, so a failure gives a warning and goes no further.
void TfrmLoginForm::GravarPreferenciaLogin()
{
    try {
        TSessaoGerenciador &SessaoAtual = Sessao();
        if (FPreferencias)
            FPreferencias->SalvarLogin(SessaoAtual.UUIDAmbienteDescoberto(), edtLogin->text(),
                                       chkLembrarLogin->isChecked());
        // The last argument is true only when there is no preference store and none failed to
        // open.
        SessaoAtual.SalvarPreferenciaLogin(chkLembrarLogin->isChecked(), edtLogin->text(),
                                           !FPreferencias && !FPreferenciaInacessivel);
    } catch (const std::exception &) {
        MostrarAviso(this, QStringLiteral("Não foi possível salvar a preferência local de login.\n") +
                               MensagemAtual());
    }
}

void TfrmLoginForm::LembrarConexao()
{
    if (!FConexoes)
        return;
    TConexaoLocal Conexao;
    Conexao.URLCentral = FURLCentralCadastro;
    Conexao.Destino = Sessao().ObterDestinoParaLembrar(FURLCentralCadastro);
    // Without a known customer name the login address stands in, so the entry still has a text to
    // show. An exception from saving reaches btnEntrarClick, which turns it into a warning.
    Conexao.NomeCliente = FDestinoSelecionado.NomeCliente.isEmpty() ? Conexao.Destino.URLLogin
                                                                    : FDestinoSelecionado.NomeCliente;
    FConexoes->Salvar(Conexao);
}

// ---------------------------------------------------------------------------------------------------------
// Connection menu and onboarding

void TfrmLoginForm::GerenciarConexoesClick()
{
    if (FProcessando || EstaAutenticado())
        return;
    // popup returns at once; the chosen entry arrives later through its own signal.
    popConexoes->popup(btnEscolherCliente->mapToGlobal(btnEscolherCliente->rect().bottomLeft()));
}

// The session comes first because the steps after it read the environment and address from it, and
// an exception there leaves the form's copy unchanged. The failure flag is lowered before the list
// is refilled, since that refill sets the login button through PodeEntrar.
void TfrmLoginForm::AplicarDestino(const TPlataformaVinculoDescobertaDestino &ADestino)
{
    Sessao().AplicarDestinoDescoberto(ADestino, FURLCentralCadastro);
    FDestinoSelecionado = ADestino;
    FFalhaDestinoLocal = false;
    PreencherLogin();
    AtualizarRotulos();
    CarregarConexoes();
    DefinirStatus(QString());
}

// Handles a choice made by the user. Changes made by CarregarConexoes are filtered out by its
// flag, and the entry of this run only has no saved index and is ignored.
void TfrmLoginForm::ConexaoChange()
{
    if (FAtualizandoConexoes || FProcessando || EstaAutenticado())
        return;
    const int Indice = IndiceConexaoSalva();
    if (Indice < 0)
        return;
    // A copy rather than a reference into FListaConexoes, because AplicarDestino goes on to
    // replace that list.
    TPlataformaVinculoDescobertaDestino Destino = FListaConexoes.at(Indice).Destino;
    Destino.NomeCliente = FListaConexoes.at(Indice).NomeCliente;
    AplicarDestino(Destino);
}

void TfrmLoginForm::RemoverConexaoClick()
{
    if (FProcessando || EstaAutenticado() || !FConexoes)
        return;
    const int Indice = IndiceConexaoSalva();
    if (Indice < 0)
        return;
    // Copied by value, so that the entry outlives the refilling of the list further down.
    const TConexaoLocal Conexao = FListaConexoes.at(Indice);
    if (!Confirmar(this, QStringLiteral("Remover a conexão de ") + Conexao.NomeCliente +
                             QStringLiteral(" desta instalação?\nIsso não apaga a empresa, os dados ou o "
                                            "contrato. Outros operadores desta instalação também deixarão de "
                                            "ver a conexão.")))
        return;
    try {
        // The stored entry is removed before the session and the form forget the destination; if
        // this throws, both still hold it.
        FConexoes->Remover(Conexao.URLCentral, Conexao.Destino.UUIDAmbiente);
        Sessao().RemoverDestinoDescoberto();
        FDestinoSelecionado = TPlataformaVinculoDescobertaDestino();
        PreencherLogin();
        AtualizarRotulos();
        // With the destination gone, the refill may choose again: when one of two saved
        // connections is removed, the remaining one is applied without asking.
        CarregarConexoes();
        DefinirStatus(QStringLiteral("Conexão removida."), stSucesso);
    } catch (const std::exception &) {
        DefinirStatus(QStringLiteral("Não foi possível remover a conexão. ") + MensagemAtual());
    }
}

void TfrmLoginForm::AbrirPastaClick()
{
    if (!FConexoes)
        return;
    try {
        const QString Mensagem = QStringLiteral("Não foi possível abrir a pasta de configuração.");
        QString Pasta;
        try {
            // The store's own error is swapped for the general message, so a folder that cannot be
            // created and one that cannot be opened are reported alike.
            Pasta = FConexoes->CriarPasta();
        } catch (const EConexoes &) {
            throw EInvalidOpException(Mensagem);
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Pasta)))
            throw EInvalidOpException(Mensagem);
    } catch (const std::exception &) {
        DefinirStatus(MensagemAtual());
    }
}

void TfrmLoginForm::DetalhesConexaoClick()
{
    MostrarInformacao(this, QStringLiteral("Conexão: ") + FDestinoSelecionado.NomeCliente +
                                QStringLiteral("\nEndereço: ") + Sessao().URLBase());
}

// Runs one of the two sub-dialog steps under the busy state, which refuses timer queries and
// further clicks meanwhile. The step returns true when it has filled the destination. A cancelled
// step leaves destination and focus alone, and an exception shows AMensagemFalha.
void TfrmLoginForm::ExecutarOnboarding(bool (TfrmLoginForm::*AEtapa)(const QString &,
                                                                     TPlataformaVinculoDescobertaDestino &),
                                       const QString &AMensagemAutenticado, const QString &AMensagemFalha)
{
    if (FProcessando || FURLCentralCadastro.isEmpty())
        return;
    if (EstaAutenticado()) {
        DefinirStatus(AMensagemAutenticado);
        return;
    }
    // The sub-dialog is modal: the user works in it, so the cursor stays the normal one.
    DefinirProcessando(true, false);
    bool Focar = false;
    try {
        TPlataformaVinculoDescobertaDestino Destino;
        if ((this->*AEtapa)(FURLCentralCadastro, Destino)) {
            // The form is still busy here, so the refill inside this call leaves the login button
            // off; the DefinirProcessando call below turns it on.
            AplicarDestino(Destino);
            Focar = true;
        }
    } catch (const std::exception &) {
        DefinirStatus(AMensagemFalha);
        Focar = true;
    }
    DefinirProcessando(false);
    // Has to follow the end of the busy state, which enables the login field again.
    if (Focar && isVisible() && edtLogin->isVisible() && edtLogin->isEnabled())
        edtLogin->setFocus();
}

void TfrmLoginForm::btnEscolherClienteClick()
{
    ExecutarOnboarding(&TfrmLoginForm::IdentificarAcesso,
                       QStringLiteral("Encerre a sessão antes de trocar a conexão."),
                       QStringLiteral("Não foi possível selecionar a conexão. Tente novamente."));
}

void TfrmLoginForm::btnCadastrarClick()
{
    ExecutarOnboarding(
        &TfrmLoginForm::CadastrarEmpresa, QStringLiteral("Encerre a sessão antes de iniciar outro cadastro."),
        QStringLiteral("Não foi possível abrir o cadastro. Confira a entrada central configurada."));
}

// Asks for the state of the followed registration in the background; one query runs at a time. The
// answer decides whether the timer goes on and what the follow-up button will do.
void TfrmLoginForm::ConsultarCadastro()
{
    if (FConsultandoCadastro || FProcessando || FPedidoAcompanhar.isEmpty() || EstaAutenticado())
        return;
    FConsultandoCadastro = true;
    lblCadastroPendente->show();
    btnAcompanhar->show();
    lblCadastroPendente->setText(QStringLiteral("Consultando seu cadastro..."));
    DefinirTamanhoFonte(lblCadastroPendente, 10);
    btnAcompanhar->setEnabled(false);
    ReorganizarLayout();

    // Filled by the background step and read by the completion step; the shared pointer keeps it
    // alive for as long as either still holds it.
    struct TConsulta
    {
        QString NomeEmpresa;
        TPlataformaCadastroAutomaticoResultadoConsulta Resultado;
    };
    auto Consulta = std::make_shared<TConsulta>();
    // Copied so that the background step uses no member of the form, and so that the answer can be
    // compared with the request followed by then.
    const QString Pedido = FPedidoAcompanhar;
    const QString URLCentral = FURLCentralCadastro;
    TOperacaoRemota::Executar(
        FCicloCadastro,
        [Consulta, Pedido, URLCentral] {
            TPlataformaCadastroAssistenteOperacoes Operacoes(URLCentral, QString(), Pedido);
            Consulta->NomeEmpresa = Operacoes.NomeEmpresa();
            Consulta->Resultado = Operacoes.Consultar();
        },
        [this, Consulta, Pedido] {
            // Lowered before the comparison below; otherwise a dropped answer would block the
            // queries for the new request.
            FConsultandoCadastro = false;
            // The request was finished or replaced meanwhile: this answer is about another one.
            if (FPedidoAcompanhar != Pedido)
                return;
            const QString &Nome = Consulta->NomeEmpresa;
            const QString &Situacao = Consulta->Resultado.Situacao;
            if (Situacao == QStringLiteral("pronto")) {
                tmrCadastro->stop();
                lblCadastroPendente->setText(QStringLiteral("Cadastro de ") + Nome +
                                             QStringLiteral(" concluído."));
                btnAcompanhar->setText(QStringLiteral("Acessar"));
                // Only kept here. The user's click on the button applies it, so the destination
                // does not change under someone who is typing.
                FDestinoCadastro = Consulta->Resultado.Destino;
                FDestinoCadastro.NomeCliente = Nome;
            } else if (Situacao == QStringLiteral("preparando")) {
                // After a restart of the program showEvent asks only once, so it is this answer
                // that sets the repeated queries going.
                tmrCadastro->start();
                lblCadastroPendente->setText(QStringLiteral("Concluindo o cadastro de ") + Nome +
                                             QStringLiteral("..."));
                btnAcompanhar->setText(QStringLiteral("Ver cadastro"));
            } else {
                // A state other than the two above ends the repeated queries; closing the wizard
                // unfinished in AcompanharClick starts them again.
                tmrCadastro->stop();
                lblCadastroPendente->setText(QStringLiteral("Cadastro de ") + Nome +
                                             QStringLiteral(" precisa de atenção. O pedido está salvo."));
                btnAcompanhar->setText(QStringLiteral("Ver cadastro"));
            }
            btnAcompanhar->setEnabled(true);
            ReorganizarLayout();
        },
        [this, Pedido](const QString &AMensagem) {
            FConsultandoCadastro = false;
            if (FPedidoAcompanhar != Pedido)
                return;
            // A failed query is not repeated by the timer. The stored request is untouched, and
            // the button still opens it.
            tmrCadastro->stop();
            lblCadastroPendente->setText(QStringLiteral(
                "Não foi possível consultar o cadastro salvo. Abra o acompanhamento para verificar."));
            DefinirStatus(AMensagem);
            btnAcompanhar->setText(QStringLiteral("Ver cadastro"));
            btnAcompanhar->setEnabled(true);
            ReorganizarLayout();
        },
        this);
}

// The button has two uses: with a finished registration it applies the destination at once, and
// otherwise it opens the wizard on the stored request.
void TfrmLoginForm::AcompanharClick()
{
    if (FProcessando || FConsultandoCadastro || EstaAutenticado())
        return;
    if (!FDestinoCadastro.UUIDAmbiente.isEmpty()) {
        // Has to come before EncerrarAcompanhamento: the destination is passed by reference, and
        // that method empties it.
        AplicarDestino(FDestinoCadastro);
        EncerrarAcompanhamento();
        return;
    }
    // This path does not raise the busy state, so a running timer would keep sending queries
    // behind the open wizard.
    tmrCadastro->stop();
    TPlataformaVinculoDescobertaDestino Destino;
    bool Concluido = false;
    try {
        auto *Assistente = CriarFormulario<TPlataformaCadastroAssistenteForm>(this);
        const std::unique_ptr<TPlataformaCadastroAssistenteForm> Dono(Assistente);
        Assistente->Configurar(FURLCentralCadastro, QString(), FPedidoAcompanhar);
        Concluido = ExecutarModal(Assistente) == QDialog::Accepted;
        // Copied while the wizard still exists; it is used only if the wizard was accepted.
        Destino = Assistente->Destino();
    } catch (const std::exception &) {
        // A stored request that cannot be opened is said here; the follow-up goes on.
        DefinirStatus(MensagemAtual());
    }
    if (Concluido) {
        AplicarDestino(Destino);
        EncerrarAcompanhamento();
    } else {
        tmrCadastro->start();
    }
}

// Stops following a registration, in the store and on screen. A store that cannot be written is
// only reported, and the rest is still cleared.
void TfrmLoginForm::EncerrarAcompanhamento()
{
    tmrCadastro->stop();
    if (FPreferencias) {
        try {
            FPreferencias->SalvarPedido(QString());
        } catch (const std::exception &) {
            DefinirStatus(MensagemAtual());
        }
    }
    // An answer still on its way compares its request with this field and is dropped once the
    // field is empty.
    FPedidoAcompanhar.clear();
    FDestinoCadastro = TPlataformaVinculoDescobertaDestino();
    lblCadastroPendente->hide();
    btnAcompanhar->hide();
    ReorganizarLayout();
}

// Builds the connection list from registrations already completed at the central, when its file
// does not exist yet.
void TfrmLoginForm::MigrarConexoes()
{
    if (FMigracaoIniciada || !FConexoes || QFileInfo::exists(FConexoes->Arquivo()))
        return;
    // Set before the operation starts, so showing the dialog again does not start a second one.
    FMigracaoIniciada = true;
    auto Conexoes = std::make_shared<QList<TConexaoLocal>>();
    const QString URLCentral = FURLCentralCadastro;
    TOperacaoRemota::Executar(
        FCicloCadastro, [Conexoes, URLCentral] { *Conexoes = ListarConexoesConcluidas(URLCentral); },
        [this, Conexoes] {
            // Another operator may have saved connections meanwhile: the file then stands as it is.
            if (Conexoes->isEmpty() || QFileInfo::exists(FConexoes->Arquivo()))
                return;
            try {
                for (const TConexaoLocal &Conexao : std::as_const(*Conexoes))
                    FConexoes->Salvar(Conexao);
                // Goes through the usual refill, so if a single connection was found and none is
                // chosen yet, it is applied at once.
                CarregarConexoes();
            } catch (const std::exception &) {
                // Only a message: the failure flag is not raised, so this does not block a login.
                DefinirStatus(
                    QStringLiteral(
                        "Conexões anteriores preservadas. Não foi possível gravar conexoes.json: ") +
                    MensagemAtual());
            }
        },
        [this](const QString &) {
            DefinirStatus(QStringLiteral(
                "Não foi possível conferir os cadastros anteriores. Use Conectar para acessar um ambiente."));
        },
        this);
}

// ---------------------------------------------------------------------------------------------------------
// Busy state and layout

void TfrmLoginForm::DefinirProcessando(bool AProcessando, bool AAmpulheta)
{
    // Set first because PodeEntrar reads it a few lines below.
    FProcessando = AProcessando;
    const bool Autenticado = EstaAutenticado();
    edtLogin->setEnabled(!AProcessando);
    edtSenha->setEnabled(!AProcessando);
    btnCancelar->setEnabled(!AProcessando);
    chkLembrarLogin->setEnabled(!AProcessando && !FPreferenciaInacessivel);
    btnConfirmar->setEnabled(PodeEntrar());
    cmbConexoes->setEnabled(!AProcessando && !Autenticado);
    btnCadastrar->setEnabled(!AProcessando && !Autenticado);
    btnEscolherCliente->setEnabled(!AProcessando && !Autenticado);
    // The hourglass lasts as long as the object. A repeated busy call keeps the existing one, and
    // leaving the busy state or asking for no hourglass destroys it.
    if (AProcessando && AAmpulheta) {
        if (!FAmpulheta)
            FAmpulheta = std::make_unique<TCursorAmpulheta>();
    } else {
        FAmpulheta.reset();
    }
    // Paints at once, because the caller may go straight into a long call that leaves no time for
    // ordinary paint events.
    repaint();
}

// Runs once, after the four panels exist, and moves them out of the dialog's own layout.
void TfrmLoginForm::MontarRolagem()
{
    // The panels are stacked by hand in one scrolled area, so a screen too low for the dialog scrolls it
    // instead of cutting it off.
    FRolagem = new QScrollArea(this);
    FRolagem->setObjectName(QStringLiteral("sbxRolagem"));
    FRolagem->setFrameShape(QFrame::NoFrame);
    // ReorganizarLayout sets the inner widget's size itself; with automatic resizing the scroll
    // area would fit it to the visible part.
    FRolagem->setWidgetResizable(false);
    FRolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget makes the scroll area its owner.
    FAreaRolada = new QWidget;
    FAreaRolada->setObjectName(QStringLiteral("pnlRolado"));
    FAreaRolada->setAutoFillBackground(false);
    FRolagem->viewport()->setAutoFillBackground(false);

    QLayout *Leiaute = layout();
    while (QLayoutItem *Item = Leiaute->takeAt(0))
        delete Item; // the item only; its widget stays, to be moved below
    for (QWidget *Painel : {static_cast<QWidget *>(pnlCabecalho), static_cast<QWidget *>(pnlConteudo),
                            static_cast<QWidget *>(pnlRodape), static_cast<QWidget *>(pnlAcoesCadastro)})
        Painel->setParent(FAreaRolada);
    FRolagem->setWidget(FAreaRolada);
    Leiaute->addWidget(FRolagem);
}

// Works in a fixed order: panel heights, their total, the choice to scroll, the width that leaves,
// the controls inside, and last the window. It can be called again at any time and does nothing
// before MontarRolagem.
void TfrmLoginForm::ReorganizarLayout()
{
    if (!FRolagem)
        return;

    const int Itens = cmbConexoes->count();
    // The top of the login caption. With fewer than two entries only the server line stands above
    // it: 8 + 24 + 8 = 40. With more, the combo box does, from 32 to 68, and 8 px more give 76.
    const int Base = Itens < 2 ? 40 : 76;
    if (FConexoes) {
        lblCliente->setVisible(Itens > 1);
        cmbConexoes->setVisible(Itens > 1);
        lblConfiguracaoAPI->setVisible(Itens < 2);
        pnlCabecalho->setFixedHeight(AlturaCabecalhoConexoes);
        lblSubtitulo->setGeometry(lblSubtitulo->x(), 68, lblSubtitulo->width(), 24);
        // The status line leaves the card's foot for its place under the fields.
        if (QLayout *LeiauteCartao = pnlConteudo->layout())
            LeiauteCartao->removeWidget(lblStatus);
        // Two lines fit the line's height; a longer message (an error and its support code over three lines)
        // makes the line and the card taller rather than being cut.
        const int LarguraStatus = FLarguraCliente - 2 * 24 - 48;
        // The label has not been given its new width yet, so its height is worked out from the
        // width it will get: 560 - 48 - 48 = 464 px for a full-width dialog.
        const int AlturaStatusTexto =
            lblStatus->text().isEmpty() ? 0 : lblStatus->heightForWidth(qMax(1, LarguraStatus));
        lblStatus->setFixedHeight(qMax(AlturaStatus, AlturaStatusTexto));
        // The status line starts at Base + 164 and is at least 40 px high, which leaves 12 px
        // below it. With Base 76 the card is 292 px high, and a 60 px message makes it 312.
        DefinirAlturaConteudo(Base + 216 + lblStatus->minimumHeight() - AlturaStatus);
        pnlRodape->setContentsMargins(24, 12, 24, 8);
        DefinirAlturaPainel(pnlRodape, AlturaBotaoRodape);
    }
    // The registration panel also stands when the connection list could not be opened: connecting is then
    // the way out.
    const bool ComAcoesCadastro = !FURLCentralCadastro.isEmpty() && !pnlAcoesCadastro->isHidden();
    if (ComAcoesCadastro) {
        pnlAcoesCadastro->setContentsMargins(24, 8, 24, 16);
        btnCadastrar->setVisible(Itens == 0);
        btnEscolherCliente->setText(Itens == 0   ? QStringLiteral("Conectar")
                                    : Itens == 1 ? QStringLiteral("Trocar conexão")
                                                 : QStringLiteral("Gerenciar conexões"));
        // The larger height holds the follow-up line, which ends 44 + 48 = 92 px below the top of
        // the contents.
        DefinirAlturaPainel(pnlAcoesCadastro, lblCadastroPendente->isHidden() ? AlturaBotaoCadastro : 96);
    }

    // The panels are stacked from the top; a hidden one takes no room.
    const QList<QWidget *> Paineis{pnlCabecalho, pnlConteudo, pnlRodape, pnlAcoesCadastro};
    const QMargins Espaco = layout() ? layout()->contentsMargins() : QMargins();
    int Total = Espaco.top() + Espaco.bottom();
    for (QWidget *Painel : Paineis)
        if (!Painel->isHidden())
            Total += Painel->minimumHeight();

    const QRect Area = AreaDeTrabalho();
    // The title bar and borders take room on the screen but are not part of the size set at the
    // end.
    const int Moldura = frameGeometry().height() - geometry().height();
    // In a work area 700 px high with a 40 px frame the limit is 644: panels totalling 720 px
    // scroll, and 600 px fit. With no known screen the limit is not positive, and scrolling stays
    // off.
    const int Limite = Area.height() - Moldura - 16;
    const bool Rolar = Limite > 0 && Limite < Total;
    const int AlturaCliente = Rolar ? Limite : Total;
    FRolagem->setVerticalScrollBarPolicy(Rolar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The vertical bar takes its width from the visible part, so the panels are narrowed by it
    // instead of being covered at the right.
    const int LarguraRolada = FLarguraCliente - Espaco.left() - Espaco.right() -
                              (Rolar ? FRolagem->verticalScrollBar()->sizeHint().width() : 0);

    int Topo = 0;
    for (QWidget *Painel : Paineis) {
        if (Painel->isHidden())
            continue;
        Painel->setGeometry(0, Topo, LarguraRolada, Painel->minimumHeight());
        Topo += Painel->minimumHeight();
    }
    FAreaRolada->resize(LarguraRolada, Topo);

    if (FConexoes) {
        // The card has its final geometry only now, so the controls are placed after the panels.
        const int Largura = pnlConteudo->contentsRect().width() - 48;
        PosicionarNoConteudo(lblCliente, 24, 8, Largura, AlturaRotulo);
        PosicionarNoConteudo(cmbConexoes, 24, 32, Largura, AlturaCampo);
        PosicionarNoConteudo(lblConfiguracaoAPI, 24, 8, Largura, AlturaRotulo);
        // With Base 40 these are the places AoCriar reaches by shifting: the login field at 64,
        // the password at 128 and the check box at 172.
        PosicionarNoConteudo(lblRotuloLogin, 24, Base, Largura, AlturaRotulo);
        PosicionarNoConteudo(edtLogin, 24, Base + 24, Largura, AlturaCampo);
        PosicionarNoConteudo(lblRotuloSenha, 24, Base + 64, Largura, AlturaRotulo);
        PosicionarNoConteudo(edtSenha, 24, Base + 88, Largura, AlturaCampo);
        PosicionarNoConteudo(chkLembrarLogin, 24, Base + 132, Largura, AlturaMarcacao);
        PosicionarNoConteudo(lblStatus, 24, Base + 164, Largura, lblStatus->minimumHeight());
    }
    if (ComAcoesCadastro) {
        // The two buttons share the panel's width, 16 px apart; the follow-up line and its button sit below.
        const QRect Cliente = pnlAcoesCadastro->contentsRect();
        // For contents 512 px wide each button gets (512 - 16) / 2 = 248 px, and the second starts
        // 264 px from the left.
        const int LarguraBotao = (Cliente.width() - 16) / 2;
        btnEscolherCliente->setGeometry(Cliente.left(), Cliente.top(), LarguraBotao, AlturaBotaoCadastro);
        btnCadastrar->setGeometry(Cliente.left() + LarguraBotao + 16, Cliente.top(), LarguraBotao,
                                  AlturaBotaoCadastro);
        // QRect::right is one less than left plus width, so the added 1 gives the true edge.
        btnAcompanhar->setGeometry(Cliente.right() + 1 - LarguraAcompanhar, Cliente.top() + 48,
                                   LarguraAcompanhar, AlturaBotaoCadastro);
        lblCadastroPendente->setGeometry(Cliente.left(), Cliente.top() + 44,
                                         Cliente.width() - LarguraAcompanhar - 16, 48);
    }

    setFixedSize(FLarguraCliente, AlturaCliente);
    if (isVisible() && Area.isValid()) {
        // A dialog that grew past the bottom or the right edge comes back inside the work area.
        const QRect Janela = frameGeometry();
        // In a work area from 0 to 1919, a 576 px wide window at 1500 moves to 1920 - 576 = 1344.
        // The outer qMax decides when the window is wider than the area, keeping its left edge, or
        // below its top edge, in view.
        const int Esquerda = qMax(qMin(Janela.left(), Area.right() + 1 - Janela.width()), Area.left());
        const int Cima = qMax(qMin(Janela.top(), Area.bottom() + 1 - Janela.height()), Area.top());
        if (Esquerda != Janela.left() || Cima != Janela.top())
            move(Esquerda, Cima);
    }
}

void TfrmLoginForm::AjustarAoMonitor()
{
    const QRect Area = AreaDeTrabalho();
    // Starts from the full width each time, so a dialog narrowed on a small screen widens again on
    // a larger one. A work area 500 px wide gives 468.
    FLarguraCliente = LarguraClientePadrao;
    if (Area.isValid() && Area.width() - 32 > 0)
        FLarguraCliente = qMin(FLarguraCliente, Area.width() - 32);
    ReorganizarLayout();
}
