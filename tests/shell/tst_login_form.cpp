/*
 * Drives the login dialog through its own controls against local fake servers, and checks what it
 * shows, what it sends and what it leaves in the session and on disk. A TCenario holds one test's
 * world; the test first writes files and fills Ajustes, then calls CriarDialogo, because the
 * dialog builds its stores from them while it is created, through the overrides of TLoginTeste.
 * Tests that need real host names add TAmbientesSeguros or TCentralSegura, which redirect the HTTP
 * client through one static setting until they are destroyed, so a test uses one or the other.
 * Remote answers arrive through the event loop, so those tests wait with QTRY checks.
 */
#include "framework/http/cliente_http_plataforma.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/destino_local.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/selo.h"
#include "platform/computador.h"
#include "shell/login_form.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"
#include "tests/support/sessao_teste.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace tst_login_form {

namespace {

// Connections, remembered destinations and preferences are stored per central address, so helpers
// and dialog must agree on this one. The second address only marks a session destination as coming
// from elsewhere.
const QString GCentral = QStringLiteral("https://central.exemplo.com.br");
const QString GOutraCentral = QStringLiteral("https://outra.exemplo.com.br");
// The table's rows are built before their scenario has a server, so they carry this mark, and
// TCenario::Texto puts the real origin in its place at comparison time.
const QString GServidorLocal = QStringLiteral("<servidor>"); // the fake server's origin, known at run time

// The environments of the tests: two saved ones and one that no installation saved.
const TPlataformaVinculoDescobertaDestino GAurora{QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
                                                  QStringLiteral("https://erp.exemplo.com.br"), QString()};
// Its UUID is also the one TCentralSegura gives for an environment that is ready, so the
// registration tests end up comparing with this destination.
const TPlataformaVinculoDescobertaDestino GBoaVista{QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e"),
                                                    QStringLiteral("https://outro.exemplo.com.br"),
                                                    QString()};
const TPlataformaVinculoDescobertaDestino GVelho{QStringLiteral("9c5b94b1-35ad-49bb-b118-8e8fc24abf80"),
                                                 QStringLiteral("https://velho.exemplo.com.br"), QString()};
const QString GNomeAurora = QStringLiteral("Padaria Aurora");
const QString GNomeBoaVista = QStringLiteral("Mercado Boa Vista");

// A login the server accepts, but with primeiro_acesso true, which makes the dialog ask for a new
// password before it lets the user in.
const QByteArray GRespostaPrimeiroAcesso =
    "{\"access_token\":\"at-1\",\"refresh_token\":\"rt-1\",\"expires_in\":3600,"
    "\"refresh_expires_in\":7200,\"usuario\":{\"id\":7,\"login\":\"maria\","
    "\"nome_exibicao\":\"Maria Souza\",\"administrador_sistema\":false,\"primeiro_acesso\":true}}";

// The destination is taken by value, so naming it leaves the shared constants as they are.
TPlataformaVinculoDescobertaDestino ComNome(TPlataformaVinculoDescobertaDestino ADestino,
                                            const QString &ANome)
{
    ADestino.NomeCliente = ANome;
    return ADestino;
}

// What a test sets for the dialog's factories; the dialog reads it while it is created.
struct TAjustesLogin
{
    QString PastaCentral;  // where plataforma.json is looked for
    QString PastaConexoes; // where conexoes.json lives
    // True means that ADestino was chosen. On false the dialog has to leave the session alone even
    // when ADestino was filled in, which the cancelled rows of onboarding check.
    std::function<bool(TPlataformaVinculoDescobertaDestino &)> Identificar; // null: the dialog's own
    std::function<bool(TPlataformaVinculoDescobertaDestino &)> Cadastrar;   // null: the dialog's own
    // Without a value the dialog measures the real screen.
    std::optional<QRect> AreaTrabalho;
    // Counts the calls only; the dialog's own warning still runs after the count.
    int AvisosConexaoNaoSalva = 0;
    QString ArquivoPreferencias; // of the preferences object the dialog created
};

// The real dialog with its outside sources replaced: folders, onboarding windows and screen size
// come from TAjustesLogin. The using declarations make controls of the base classes reachable, so
// tests can press and read them directly.
class TLoginTeste final : public TfrmLoginForm
{
public:
    explicit TLoginTeste(TAjustesLogin &AAjustes)
        : FAjustes(AAjustes)
    {}

    using TfrmFormBaseAcesso::btnCancelar;
    using TfrmFormBaseAcesso::btnConfirmar;
    using TfrmFormBaseAcesso::lblStatus;
    using TfrmFormBaseAcesso::pnlCabecalho;
    using TfrmFormBaseAcesso::pnlConteudo;
    using TfrmFormBaseAcesso::pnlRodape;
    using TfrmLoginForm::btnAcompanhar;
    using TfrmLoginForm::btnCadastrar;
    using TfrmLoginForm::btnEscolherCliente;
    using TfrmLoginForm::chkLembrarLogin;
    using TfrmLoginForm::cmbConexoes;
    using TfrmLoginForm::edtLogin;
    using TfrmLoginForm::edtSenha;
    using TfrmLoginForm::lblCadastroPendente;
    using TfrmLoginForm::lblCliente;
    using TfrmLoginForm::lblConfiguracaoAPI;
    using TfrmLoginForm::lblRotuloLogin;
    using TfrmLoginForm::miConectar;
    using TfrmLoginForm::miDetalhes;
    using TfrmLoginForm::miNovoCadastro;
    using TfrmLoginForm::miPasta;
    using TfrmLoginForm::miRemover;
    using TfrmLoginForm::pnlAcoesCadastro;
    using TfrmLoginForm::popConexoes;
    using TfrmLoginForm::tmrCadastro;

    // Where a control stands in the content card's client area.
    int TopoNoCartao(const QWidget *AControle) const
    {
        // y() is relative to the parent, so the result holds only for direct children of
        // pnlConteudo. A control at y 64 in a card whose contents begin at 24 gives 40.
        return AControle->y() - pnlConteudo->contentsRect().top();
    }

protected:
    // The folder is handed over as the test wrote it, even when it is not absolute, because one
    // test relies on that being refused.
    std::unique_ptr<TConexoes> CriarConexoes() override
    {
        return std::make_unique<TConexoes>(FAjustes.PastaConexoes);
    }
    // Only the folder is replaced; reading and checking plataforma.json stays with the real
    // function, so a corrupt file fails here as it would in the program.
    QString ObterURLCentralCadastro() override { return ObterURLCentral(FAjustes.PastaCentral); }
    // The object is the one the dialog would make anyway. Its path is noted so that a test can
    // spoil that very file after the dialog has opened.
    std::unique_ptr<TConexoesPreferencias> CriarPreferencias() override
    {
        std::unique_ptr<TConexoesPreferencias> preferencias = TfrmLoginForm::CriarPreferencias();
        FAjustes.ArquivoPreferencias = preferencias->Arquivo();
        return preferencias;
    }
    // An empty function falls through to the real window, which the scripted dialogs then answer.
    // A replacement may also throw, and the dialog has to turn that into a status message.
    bool IdentificarAcesso(const QString &AURLCentral, TPlataformaVinculoDescobertaDestino &ADestino) override
    {
        if (!FAjustes.Identificar)
            return TfrmLoginForm::IdentificarAcesso(AURLCentral, ADestino);
        return FAjustes.Identificar(ADestino);
    }
    bool CadastrarEmpresa(const QString &AURLCentral, TPlataformaVinculoDescobertaDestino &ADestino) override
    {
        if (!FAjustes.Cadastrar)
            return TfrmLoginForm::CadastrarEmpresa(AURLCentral, ADestino);
        return FAjustes.Cadastrar(ADestino);
    }
    // The base call stays, so the warning's text also reaches the scripted dialogs and can be
    // compared.
    void AvisarConexaoNaoSalva() override
    {
        ++FAjustes.AvisosConexaoNaoSalva;
        TfrmLoginForm::AvisarConexaoNaoSalva();
    }
    QRect AreaDeTrabalho() const override
    {
        return FAjustes.AreaTrabalho ? *FAjustes.AreaTrabalho : TfrmLoginForm::AreaDeTrabalho();
    }

private:
    // Bound only after the base class is constructed, so the overrides depend on being called
    // later than that. The settings must outlive the dialog; TCenario sees to it by its order of
    // members.
    TAjustesLogin &FAjustes;
};

// The environments' API: a TLS fake server that the client reaches under the environments' own host names.
class TAmbientesSeguros final
{
public:
    // The same three hosts appear in the certificate's names and in the substitution below. A new
    // environment has to be added to both, or its connection would fail on the name or leave the
    // fake server.
    TAmbientesSeguros()
        : FServidor(
              TOpcoesTLSServidorFalso{{"erp.exemplo.com.br", "outro.exemplo.com.br", "velho.exemplo.com.br"}})
    {
        // All three hosts lead to the same server, so this one route answers the login of
        // whichever environment was chosen.
        FServidor.Rotear("POST", "/v1/auth/login",
                         TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        const QString porta = QString::number(FServidor.Porta());
        THTTP::DefinirSubstituicaoTransporte(
            TSubstituicaoTransporteHTTP{FServidor.ArquivoCA(),
                                        {QStringLiteral("erp.exemplo.com.br:443:127.0.0.1:") + porta,
                                         QStringLiteral("outro.exemplo.com.br:443:127.0.0.1:") + porta,
                                         QStringLiteral("velho.exemplo.com.br:443:127.0.0.1:") + porta}});
    }
    // The substitution is static, so without this the next test would still be sent to the port of
    // a server that is gone.
    ~TAmbientesSeguros() { THTTP::DefinirSubstituicaoTransporte(std::nullopt); }
    // A copy's destructor would end the substitution while the original still depended on it.
    TAmbientesSeguros(const TAmbientesSeguros &) = delete;
    TAmbientesSeguros &operator=(const TAmbientesSeguros &) = delete;

    TServidorHTTPFalso &Servidor() { return FServidor; }

private:
    TServidorHTTPFalso FServidor;
};

// One test's world: the session over the fake server, the folders of the central and the connections, the
// scripted dialog seam, and the dialog once created.
class TCenario final
{
public:
    // FSemVariavel receives the variable's name before the body unsets it, so it has to stay the
    // first of the private members.
    explicit TCenario(bool AAPILocal)
        : FSemVariavel("QUELVORA_CADASTRO_URL_CENTRAL")
        , FSessao(AAPILocal)
    {
        // With the variable removed, a value set on the machine that runs the tests cannot take
        // the place of the test's own plataforma.json.
        qunsetenv("QUELVORA_CADASTRO_URL_CENTRAL");
        // Neither folder is created here. A missing plataforma.json is the case of an installation
        // with no central, and one test checks that the dialog itself makes the connections
        // folder.
        Ajustes.PastaCentral = FSessao.Pasta() + QStringLiteral("/central");
        Ajustes.PastaConexoes = FSessao.Pasta() + QStringLiteral("/Configuracao");
    }

    TSessaoTeste &SessaoTeste() { return FSessao; }
    TSessaoGerenciador &Sessao() { return *FSessao.Sessao(); }
    TDialogosRoteirizados &Dialogos() { return *FDialogos; }

    // Call it before CriarDialogo, or the dialog opens as one without a central and hides the
    // registration panel.
    void ConfigurarCentral()
    {
        ::Criar(Ajustes.PastaCentral + QStringLiteral("/plataforma.json"),
                "{\"formato\":1,\"url_central\":\"" + GCentral.toUtf8() + "\"}");
    }
    // Writes through a temporary TConexoes over the folder the dialog will read. The name goes
    // into the connection and the destination is stored as given; the order of the calls is the
    // order the list shows.
    void SalvarConexao(const TPlataformaVinculoDescobertaDestino &ADestino, const QString &ANome)
    {
        TConexaoLocal conexao;
        conexao.NomeCliente = ANome;
        conexao.URLCentral = GCentral;
        conexao.Destino = ADestino;
        TConexoes(Ajustes.PastaConexoes).Salvar(conexao);
    }
    // Reads the folder again on each call, so it shows what the dialog really saved and not what
    // it holds in memory.
    QList<TConexaoLocal> Conexoes() const { return TConexoes(Ajustes.PastaConexoes).Listar(GCentral); }
    // The remembered destination is kept apart from the saved connections, so a test can remember
    // one that the list does not have.
    void LembrarDestino(const TPlataformaVinculoDescobertaDestino &ADestino)
    {
        TDestinoLocal(GCentral, QString()).Salvar(ADestino);
    }
    // The login is filed under the environment's UUID, so it shows up only when that environment
    // is the one applied.
    void LembrarLogin(const TPlataformaVinculoDescobertaDestino &ADestino, const QString &ALogin)
    {
        TConexoesPreferencias(GCentral, QString(), QString())
            .SalvarLogin(ADestino.UUIDAmbiente, ALogin, true);
    }

    // A second call destroys the earlier dialog, and references to it with it. Files, remembered
    // values and Ajustes must be ready by now.
    TLoginTeste &CriarDialogo()
    {
        FForm.reset(CriarFormulario<TLoginTeste>(Ajustes));
        return *FForm;
    }
    TLoginTeste &Form() { return *FForm; }

    // Shown and active, for the tests that look at the focus.
    void Mostrar()
    {
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        FForm->activateWindow();
        // The focus widget is reported only for the active window, so being exposed is not enough
        // for the tests that compare it.
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }

    // Goes through the button, so a disabled Entrar does nothing here. The tests read the result
    // straight after, relying on the click returning with the login already finished.
    void Entrar(const QString &ALogin, const QString &ASenha)
    {
        FForm->edtLogin->setText(ALogin);
        FForm->edtSenha->setText(ASenha);
        FForm->btnConfirmar->click();
    }

    // Replaces in a copy, since replace changes the string it is called on. A text without the
    // mark comes back unchanged.
    QString Texto(const QString &ATexto)
    {
        QString texto = ATexto;
        return texto.replace(GServidorLocal, FSessao.Servidor().Origem());
    }

    // Declared before the private members, so it is destroyed after the dialog that keeps a
    // reference to it.
    TAjustesLogin Ajustes;

private:
    // Order of declaration is order of life: FForm comes last and is destroyed first, while the
    // dialogs, the session and the environment variable it may touch are still in place.
    TVariavelAmbiente FSemVariavel;
    TSessaoTeste FSessao;
    TDialogosRoteirizadosInstalados FDialogos;
    std::unique_ptr<TLoginTeste> FForm;
};

// The set-up of a row in the rules table and what the dialog must show after it opens.
struct TLinhaConfiguracao
{
    // These first fields are the set-up. Their defaults describe an installation with nothing
    // saved, nothing remembered and no central.
    bool APILocal = false;
    QByteArray Central;   // plataforma.json's content; empty: no file
    QStringList Conexoes; // saved, in order: Aurora, Boa Vista
    int Lembrado = -1;    // remembered destination: index into the saved ones, 9 = one never saved, -1 = none
    int NaSessao = -1;    // destination the session already holds (same index rules)
    // Has an effect only together with NaSessao: it changes the central recorded for that
    // destination, not the destination itself.
    bool NaSessaoDeOutraCentral = false;
    QString LoginLembradoAurora;

    // From here on the fields are what is expected, and a row that leaves one at its default
    // expects it disabled, hidden or empty.
    bool EntrarHabilitado = false;
    QString Servidor; // the server line; empty: hidden
    // Compared only when Servidor is not empty. An empty value there demands that the line has no
    // tooltip.
    QString DicaServidor;
    QStringList Itens;
    int Selecionado = -1;
    bool ListaVisivel = false;
    // The caption tells how many connections there are to choose from: "Conectar" for none,
    // "Trocar conexão" for one, "Gerenciar conexões" for more.
    QString BotaoConexoes; // empty: the registration panel is hidden
    // Compared only while the panel is there, that is, when BotaoConexoes is not empty.
    bool CadastrarVisivel = false;
    QString UUIDSessao;
    QString Login;
    bool Lembrar = false;
    QString Status;
};

// Whatever is not 0 or 1 gives GVelho, so the 9 of the table stands for a destination never saved.
// Callers leave out -1 before calling, because it too would land there.
TPlataformaVinculoDescobertaDestino DestinoDoIndice(int AIndice)
{
    switch (AIndice) {
    case 0:
        return GAurora;
    case 1:
        return GBoaVista;
    default:
        return GVelho;
    }
}

} // namespace

} // namespace tst_login_form

// The macro has to stand outside any namespace, so tst_login_form is closed just before it and
// opened again after. It lets the struct travel in a test data column.
Q_DECLARE_METATYPE(tst_login_form::TLinhaConfiguracao)

namespace tst_login_form {

namespace {

// Has the shape of a system host name call: it fills the buffer and returns 0 for success. The
// five characters fit whole, and strncpy fills the rest of the buffer with zeros.
int LerNomeCurto(char *ABuffer, std::size_t ATamanho)
{
    std::strncpy(ABuffer, "PC-01", ATamanho);
    return 0;
}

// The name has 33 characters, so in a buffer of 33 or fewer strncpy leaves no terminator. The
// reader's caller has to end the text itself.
int LerNomeLongo(char *ABuffer, std::size_t ATamanho)
{
    std::strncpy(ABuffer, "estacao-de-trabalho-07.loja.local", ATamanho);
    return 0;
}

// Success with nothing in it, a case apart from failure. The size check keeps it from writing into
// a buffer of no length.
int LerNomeVazio(char *ABuffer, std::size_t ATamanho)
{
    if (ATamanho > 0)
        ABuffer[0] = '\0';
    return 0;
}

// Leaves the buffer untouched, so the expected name cannot have come from its contents.
int LerNomeFalha(char *, std::size_t)
{
    return -1;
}

// Records the folders the dialog asks the desktop to open, instead of opening them.
class TAbridorPastas final : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices calls the handler by its name, so Abrir has to remain a slot with that
    // spelling. The handler is set for the whole process and must be removed before this object
    // goes.
    TAbridorPastas() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abrir"); }
    ~TAbridorPastas() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> Abertas;

public slots:
    void Abrir(const QUrl &AUrl) { Abertas.append(AUrl); }
};

// The central platform of GCentral, served by a TLS fake server reached under the central's own host name.
// The execution query answers, per stored request, what AResposta gives for its company name.
class TCentralSegura final
{
public:
    // Uses the same static substitution as TAmbientesSeguros: each constructor sets it and each
    // destructor clears it, so two such objects alive at once would undo each other.
    TCentralSegura()
        : FServidor(TOpcoesTLSServidorFalso{{"central.exemplo.com.br"}})
    {
        THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{
            FServidor.ArquivoCA(),
            {QStringLiteral("central.exemplo.com.br:443:127.0.0.1:") + QString::number(FServidor.Porta())}});
    }
    ~TCentralSegura() { THTTP::DefinirSubstituicaoTransporte(std::nullopt); }
    TCentralSegura(const TCentralSegura &) = delete;
    TCentralSegura &operator=(const TCentralSegura &) = delete;

    TServidorHTTPFalso &Servidor() { return FServidor; }

    // AProntos: the request UUIDs whose environment is ready; the others are preparing.
    void ResponderExecucao(const QStringList &AProntos, int AAtrasoMs = 0)
    {
        // May be called again during a test: the new answer takes the route's place, which is how
        // a request moves from preparing to ready.
        TRespostaRoteirizada resposta = TRespostaRoteirizada::Json(200, QByteArray());
        resposta.AtrasoAntesMs = AAtrasoMs;
        // AProntos is captured by copy because the server calls this long after ResponderExecucao
        // has returned.
        resposta.CorpoDaRequisicao = [AProntos](const TRequisicaoGravada &ARequisicao) {
            // The body opens with {"uuid_solicitacao":" which is 21 characters, and the UUID after
            // it takes 36. This holds only while that field comes first and no spaces are written.
            const QByteArray uuid = ARequisicao.Corpo.mid(21, 36);
            // The ready answer adds the first login address and the environment's UUID, the two
            // things that make a destination. The preparing one below has neither.
            if (AProntos.contains(QString::fromLatin1(uuid)))
                return "{\"uuid_solicitacao\":\"" + uuid +
                       "\",\"situacao\":\"pronto\",\"host_reservado\":\"erp.exemplo.com.br\",\"etapa\":5,"
                       "\"url_primeiro_login\":\"https://erp.exemplo.com.br\",\"uuid_ambiente\":\"" +
                       GBoaVista.UUIDAmbiente.toLatin1() + "\"}";
            return "{\"uuid_solicitacao\":\"" + uuid +
                   "\",\"situacao\":\"preparando\",\"host_reservado\":\"erp.exemplo.com.br\",\"etapa\":2}";
        };
        FServidor.Rotear("POST", "/v1/plataforma/cadastros/execucao", resposta);
    }

    // Counts by target alone, over all the server has received since it started, so a test can
    // prove that a query was not made or not repeated.
    int Consultas() const
    {
        int total = 0;
        for (const TRequisicaoGravada &requisicao : FServidor.Requisicoes())
            total += requisicao.Alvo == "/v1/plataforma/cadastros/execucao" ? 1 : 0;
        return total;
    }

private:
    TServidorHTTPFalso FServidor;
};

// Puts a request in the local store of GCentral and gives back its UUID, which the tests use both
// in the preferences and to choose what the central answers.
QString GuardarPedido(const QString &AEmpresa)
{
    return TPlataformaCadastroSolicitacoesLocais(GCentral, QString())
        .Criar(AEmpresa, QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"))
        .UUIDSolicitacao;
}

} // namespace

// A test with a _data twin runs once for each row, with a new TCenario each time. The expected
// texts are the user's own wording, so changing a message in the dialog means changing it here
// too.
class TestLoginForm : public QObject
{
    Q_OBJECT

private slots:
    // The reader is a plain function pointer, carried through the column as void * and cast back
    // to TLeitorNomeHost before the call.
    void identificacaoDispositivo_data()
    {
        QTest::addColumn<void *>("leitor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nome curto") << reinterpret_cast<void *>(&LerNomeCurto) << QStringLiteral("PC-01");
        // "estacao-de-trab" is exactly the first 15 characters, so the cut falls in the middle of
        // a word and well before the dot.
        QTest::newRow("15 caracteres de um nome longo")
            << reinterpret_cast<void *>(&LerNomeLongo) << QStringLiteral("estacao-de-trab");
        // An empty name and a failed call must end in the same fixed name, so the server is never
        // sent a blank device.
        QTest::newRow("nome vazio") << reinterpret_cast<void *>(&LerNomeVazio)
                                    << QStringLiteral("QUELVORA-WINDOWS");
        QTest::newRow("falha do sistema")
            << reinterpret_cast<void *>(&LerNomeFalha) << QStringLiteral("QUELVORA-WINDOWS");
    }

    void identificacaoDispositivo()
    {
        QFETCH(void *, leitor);
        QFETCH(QString, esperado);
        QCOMPARE(ObterIdentificacaoDispositivo(reinterpret_cast<TLeitorNomeHost>(leitor)), esperado);
    }

    // One variable is reused for the rows. Each block clears it with l = {} and sets only what
    // differs from the defaults, except the second row of two connections, which builds on the row
    // before.
    void configuracoes_data()
    {
        QTest::addColumn<TLinhaConfiguracao>("linha");
        const QByteArray central = "{\"formato\":1,\"url_central\":\"" + GCentral.toUtf8() + "\"}";
        const QString conecte = QStringLiteral("Conecte-se a um ambiente para entrar.");

        TLinhaConfiguracao l;
        // With a local API no connection is needed: Entrar is enabled at once, the line names the
        // kind of server and the address moves to the tooltip.
        l.APILocal = true;
        l.EntrarHabilitado = true;
        l.Servidor = QStringLiteral("Desenvolvimento — API local");
        l.DicaServidor = GServidorLocal;
        QTest::newRow("API local: sem conexões, Entrar habilitado") << l;

        l = {};
        l.EntrarHabilitado = true;
        // Neither a local API nor a central: the address is in the line itself, and the row
        // expects no tooltip.
        l.Servidor = QStringLiteral("Servidor: ") + GServidorLocal;
        QTest::newRow("sem endereço central: o servidor configurado") << l;

        l = {};
        l.Central = central;
        l.Servidor = conecte;
        l.DicaServidor = GServidorLocal; // nothing chosen yet: still the configured address
        // The panel shows both doors, connecting and registering, only in this state. Once a
        // connection exists, btnCadastrar is hidden.
        l.BotaoConexoes = QStringLiteral("Conectar");
        l.CadastrarVisivel = true;
        QTest::newRow("central sem destino: Entrar desabilitado") << l;

        l = {};
        l.Central = central;
        l.Conexoes = {GNomeAurora};
        // Nothing is remembered and nothing is in the session, yet the only saved connection is
        // applied by itself and its stored login fills the field. One item needs no choosing, so
        // the list stays hidden and the server line shows the name.
        l.LoginLembradoAurora = QStringLiteral("maria");
        l.EntrarHabilitado = true;
        l.Servidor = GNomeAurora;
        l.DicaServidor = GAurora.URLLogin;
        l.Itens = {GNomeAurora};
        l.Selecionado = 0;
        l.BotaoConexoes = QStringLiteral("Trocar conexão");
        l.UUIDSessao = GAurora.UUIDAmbiente;
        l.Login = QStringLiteral("maria");
        l.Lembrar = true;
        QTest::newRow("uma conexão: aplicada com o login lembrado") << l;

        l = {};
        l.Central = central;
        l.Conexoes = {GNomeAurora, GNomeBoaVista};
        // Index 1 is Boa Vista. With two items the list is visible and takes the place of the
        // server line, which is why Servidor stays empty here.
        l.Lembrado = 1;
        l.EntrarHabilitado = true;
        l.Itens = {GNomeAurora, GNomeBoaVista};
        l.Selecionado = 1;
        l.ListaVisivel = true;
        l.BotaoConexoes = QStringLiteral("Gerenciar conexões");
        l.UUIDSessao = GBoaVista.UUIDAmbiente;
        QTest::newRow("duas conexões: a lembrada selecionada") << l;

        // Starts from the row above, without a reset. The remembered destination is withdrawn and
        // the session already holds Aurora, so the selection has to come from the session, and
        // Aurora's login comes with it.
        l.Lembrado = -1;
        l.NaSessao = 0;
        l.Selecionado = 0;
        l.UUIDSessao = GAurora.UUIDAmbiente;
        l.LoginLembradoAurora = QStringLiteral("maria");
        l.Login = QStringLiteral("maria");
        l.Lembrar = true;
        QTest::newRow("duas conexões: a da sessão selecionada") << l;

        l = {};
        l.Central = central;
        l.Conexoes = {GNomeAurora, GNomeBoaVista};
        // GVelho matches neither saved connection. With two to choose from, none is picked for the
        // user: no selection, no destination in the session, and Entrar stays disabled.
        l.Lembrado = 9;
        l.Itens = {GNomeAurora, GNomeBoaVista};
        l.ListaVisivel = true;
        l.BotaoConexoes = QStringLiteral("Gerenciar conexões");
        QTest::newRow("lembrado fora das conexões: descartado") << l;

        l = {};
        l.Central = central;
        l.Conexoes = {GNomeAurora};
        l.NaSessao = 9;
        l.EntrarHabilitado = true;
        // The session's unsaved destination is added after the saved ones. It has no client name,
        // so its address is shown, with the suffix that tells it lasts for this run only. Two
        // items make the list visible though one connection is saved.
        l.Itens = {GNomeAurora, GVelho.URLLogin + QStringLiteral(" (nesta execução)")};
        l.Selecionado = 1;
        l.ListaVisivel = true;
        l.BotaoConexoes = QStringLiteral("Gerenciar conexões");
        l.UUIDSessao = GVelho.UUIDAmbiente;
        QTest::newRow("destino desta execução ainda não salvo") << l;

        l = {};
        l.Central = central;
        l.Conexoes = {GNomeAurora};
        l.NaSessao = 0;
        // The destination matches a saved connection, but the session recorded it under another
        // central. It is shown and stays in the session, while Entrar is disabled and the status
        // line says what to do.
        l.NaSessaoDeOutraCentral = true;
        l.Servidor = GNomeAurora;
        l.DicaServidor = GAurora.URLLogin;
        l.Itens = {GNomeAurora};
        l.Selecionado = 0;
        l.BotaoConexoes = QStringLiteral("Trocar conexão");
        l.UUIDSessao = GAurora.UUIDAmbiente;
        l.Status = QStringLiteral("Não foi possível recuperar a última conexão. Use Trocar conexão.");
        QTest::newRow("destino da sessão de outra central: Entrar recusado") << l;

        l = {};
        // Cut in the middle of the object, so parsing fails. The row expects no connections panel
        // either, since without a central address there is no list to manage.
        l.Central = "{\"formato\":1,\"url_central\":";
        l.Servidor = QStringLiteral("Servidor: ") + GServidorLocal;
        l.Lembrar = true; // no preferences object: the session's own flag
        l.Status = QStringLiteral("Não foi possível ler plataforma.json. Confira a configuração da central.");
        QTest::newRow("plataforma.json corrompido: o diálogo abre sem Entrar") << l;
    }

    // Rebuilds the row's installation on disk and in the session, and only then creates the
    // dialog, so what is compared is the state right after opening, without a single click.
    void configuracoes()
    {
        QFETCH(TLinhaConfiguracao, linha);
        TCenario cenario(linha.APILocal);
        // No content means no file at all, which is a different case from a file that cannot be
        // parsed.
        if (!linha.Central.isEmpty())
            Criar(cenario.Ajustes.PastaCentral + QStringLiteral("/plataforma.json"), linha.Central);
        // The same index chooses destination and name, so a row lists its names in the order
        // Aurora, Boa Vista.
        for (int i = 0; i < linha.Conexoes.size(); ++i)
            cenario.SalvarConexao(DestinoDoIndice(i), linha.Conexoes.at(i));
        if (linha.Lembrado >= 0)
            cenario.LembrarDestino(DestinoDoIndice(linha.Lembrado));
        if (linha.NaSessao >= 0)
            cenario.Sessao().AplicarDestinoDescoberto(
                DestinoDoIndice(linha.NaSessao), linha.NaSessaoDeOutraCentral ? GOutraCentral : GCentral);
        if (!linha.LoginLembradoAurora.isEmpty())
            cenario.LembrarLogin(GAurora, linha.LoginLembradoAurora);

        TLoginTeste &form = cenario.CriarDialogo();

        QCOMPARE(form.windowTitle(), QStringLiteral("Entrar na Quelvora"));
        QCOMPARE(form.btnConfirmar->text(), QStringLiteral("Entrar"));
        QCOMPARE(form.btnConfirmar->isEnabled(), linha.EntrarHabilitado);
        // The dialog is never shown in this test, so isVisible would be false for every control.
        // isVisibleTo tells whether the control would appear along with the form.
        QCOMPARE(form.lblConfiguracaoAPI->isVisibleTo(&form), !linha.Servidor.isEmpty());
        if (!linha.Servidor.isEmpty()) {
            QCOMPARE(form.lblConfiguracaoAPI->text(), cenario.Texto(linha.Servidor));
            QCOMPARE(form.lblConfiguracaoAPI->toolTip(), cenario.Texto(linha.DicaServidor));
        }
        QStringList itens;
        for (int i = 0; i < form.cmbConexoes->count(); ++i)
            itens.append(form.cmbConexoes->itemText(i));
        QCOMPARE(itens, linha.Itens);
        QCOMPARE(form.cmbConexoes->currentIndex(), linha.Selecionado);
        QCOMPARE(form.cmbConexoes->isVisibleTo(&form), linha.ListaVisivel);
        QCOMPARE(form.lblCliente->isVisibleTo(&form), linha.ListaVisivel);
        QCOMPARE(form.pnlAcoesCadastro->isVisibleTo(&form), !linha.BotaoConexoes.isEmpty());
        // While the panel is hidden its buttons' captions mean nothing to the user and are not
        // compared.
        if (!linha.BotaoConexoes.isEmpty()) {
            QCOMPARE(form.btnEscolherCliente->text(), linha.BotaoConexoes);
            QCOMPARE(form.btnCadastrar->isVisibleTo(&form), linha.CadastrarVisivel);
        }
        // None of the rows stores a registration request, so nothing may be followed: both
        // controls hidden and no timer running.
        QVERIFY(form.lblCadastroPendente->isHidden());
        QVERIFY(form.btnAcompanhar->isHidden());
        QVERIFY(!form.tmrCadastro->isActive());
        QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), linha.UUIDSessao);
        QCOMPARE(form.edtLogin->text(), linha.Login);
        QCOMPARE(form.chkLembrarLogin->isChecked(), linha.Lembrar);
        QCOMPARE(form.lblStatus->text(), linha.Status);
    }

    // A remembered destination that no saved connection matches is forgotten by the session too.
    void lembradoForaDasConexoesRemoveDestinoDaSessao()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        cenario.SalvarConexao(GAurora, GNomeAurora);
        cenario.SalvarConexao(GBoaVista, GNomeBoaVista);
        // Two connections are saved so that no single one is applied in place of the discarded
        // destination, which would hide whether the session was really cleared.
        cenario.LembrarDestino(GVelho);
        cenario.CriarDialogo();
        QVERIFY(cenario.Sessao().UUIDAmbienteDescoberto().isEmpty());
        QVERIFY(cenario.Sessao().OrigemDestinoDescoberto().isEmpty());
        // The base address goes as well as the UUID, so a login cannot still be sent to the
        // forgotten server.
        QVERIFY(cenario.Sessao().URLBase().isEmpty());
    }

    // Without a readable connection list the user can still connect through the menu, and then log in.
    void conexoesIlegiveisAteEscolherUmDestino()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        cenario.Ajustes.PastaConexoes = QStringLiteral("Configuracao"); // not absolute: refused
        // Plays the window in which the user identifies the access, and returns the destination
        // with its client name as that window would.
        cenario.Ajustes.Identificar = [](TPlataformaVinculoDescobertaDestino &ADestino) {
            ADestino = ComNome(GAurora, GNomeAurora);
            return true;
        };
        TLoginTeste &form = cenario.CriarDialogo();
        // The store's own message reaches the status line, and the dialog still opens with the way
        // to connect available.
        QCOMPARE(form.lblStatus->text(), QStringLiteral("A pasta de configuração deve ser absoluta."));
        QVERIFY(!form.btnConfirmar->isEnabled());
        QVERIFY(form.cmbConexoes->isHidden());
        QVERIFY(form.pnlAcoesCadastro->isVisibleTo(&form));
        // 56 in all: the 32 of the button, with 8 above and 16 below.
        QCOMPARE(form.pnlAcoesCadastro->height(), 8 + 32 + 16);
        QCOMPARE(form.btnEscolherCliente->text(), QStringLiteral("Conectar"));
        QCOMPARE(form.btnEscolherCliente->height(), 32);

        // With no list to manage, the button goes straight to the identification step. A
        // destination chosen there clears the error and enables Entrar, even though the saved
        // connections remain unreadable.
        form.btnEscolherClienteClick();
        QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GAurora.UUIDAmbiente);
        QVERIFY(form.lblStatus->text().isEmpty());
        QVERIFY(form.btnConfirmar->isEnabled());
    }

    void plataformaCorrompidaNaoEntra()
    {
        TCenario cenario(false);
        Criar(cenario.Ajustes.PastaCentral + QStringLiteral("/plataforma.json"), "nada disso é JSON");
        TLoginTeste &form = cenario.CriarDialogo();
        QVERIFY(!form.btnConfirmar->isEnabled());
        QVERIFY(form.pnlAcoesCadastro->isHidden());
        // Entrar is disabled, so this click is ignored. The handler is therefore called directly
        // on the next line, to check that it refuses by itself and does not depend on the button's
        // state.
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("s3nha"));
        form.btnEntrarClick();
        QCOMPARE(cenario.SessaoTeste().Servidor().QuantidadeRequisicoes(), 0);
        QCOMPARE(form.lblStatus->text(),
                 QStringLiteral("Não foi possível ler plataforma.json. Confira a configuração da central."));
        // Rejected is also a dialog's initial result, so this shows only that the login was not
        // accepted.
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // The two fields are judged differently: a login of blanks counts as not filled in, while a
    // password is refused only when it is empty.
    void validacaoDoLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("focoNoLogin");
        QTest::newRow("login em branco")
            << QStringLiteral("   ") << QStringLiteral("s3nha") << QStringLiteral("Informe o login.") << true;
        QTest::newRow("senha vazia") << QStringLiteral("maria") << QString()
                                     << QStringLiteral("Informe a senha.") << false;
    }

    void validacaoDoLogin()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(QString, status);
        QFETCH(bool, focoNoLogin);
        // A local API has Entrar enabled from the start, so the validation is reached without
        // first choosing a connection.
        TCenario cenario(true);
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        // An earlier message is put there to prove that the validation replaces it.
        form.lblStatus->setText(QStringLiteral("mensagem anterior"));
        form.edtLogin->setText(login);
        form.edtSenha->setText(senha);
        // Enter presses Entrar from any field.
        QTest::keyClick(form.edtSenha, Qt::Key_Return);
        QCOMPARE(form.lblStatus->text(), status);
        // Validation comes before the network: a refused field must not cost a request.
        QCOMPARE(cenario.SessaoTeste().Requisicoes("POST", "/v1/auth/login").size(), 0);
        // The focus goes to the field that needs correcting. The casts give both sides of the
        // comparison the same pointer type.
        QCOMPARE(QApplication::focusWidget(),
                 focoNoLogin ? static_cast<QWidget *>(form.edtLogin) : static_cast<QWidget *>(form.edtSenha));
        QVERIFY(form.isVisible());
    }

    // Blanks are a password like any other; the device goes in the same body.
    void senhaDeEspacosEnviadaComODispositivo()
    {
        TCenario cenario(true);
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("   "));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QList<TRequisicaoGravada> logins = cenario.SessaoTeste().Requisicoes("POST", "/v1/auth/login");
        QCOMPARE(logins.size(), 1);
        const TJSONValor corpo = LerJSON(logins.at(0).Corpo);
        QCOMPARE(corpo.Membro(u"login")->ValorTexto(), QStringLiteral("maria"));
        QCOMPARE(corpo.Membro(u"senha")->ValorTexto(), QStringLiteral("   "));
        // The expected device is worked out from this machine's name, with the fixed name when it
        // cannot be read, so the test does not depend on where it runs.
        QString nome;
        const QString dispositivo = ObterNomeComputador(nome) ? nome : QStringLiteral("QUELVORA-WINDOWS");
        QVERIFY(dispositivo.size() <= 15);
        QCOMPARE(corpo.Membro(u"identificacao_dispositivo")->ValorTexto(), dispositivo);
        QVERIFY(cenario.Sessao().EstaAutenticado());
    }

    // Only a remembered login moves the initial focus to the password; otherwise the user starts
    // at the login.
    void focoAoMostrar_data()
    {
        QTest::addColumn<QString>("loginLembrado");
        QTest::newRow("login lembrado: foco na senha") << QStringLiteral("maria");
        QTest::newRow("sem login: foco no login") << QString();
    }

    void focoAoMostrar()
    {
        QFETCH(QString, loginLembrado);
        TCenario cenario(true);
        // A local API has no central and no environment, so its preferences are filed under the
        // session's base address and the UUID is left empty. They must be written before the
        // dialog is created.
        if (!loginLembrado.isEmpty())
            TConexoesPreferencias(QString(), QString(), cenario.Sessao().URLBase())
                .SalvarLogin(QString(), loginLembrado, true);
        TLoginTeste &form = cenario.CriarDialogo();
        QCOMPARE(form.edtLogin->text(), loginLembrado);
        QCOMPARE(form.chkLembrarLogin->isChecked(), !loginLembrado.isEmpty());
        cenario.Mostrar();
        QCOMPARE(QApplication::focusWidget(), loginLembrado.isEmpty()
                                                  ? static_cast<QWidget *>(form.edtLogin)
                                                  : static_cast<QWidget *>(form.edtSenha));
    }

    // The same call is made with and without an open session, because changing the connection
    // under a logged-in user has to be refused.
    void menuDeConexoes_data()
    {
        QTest::addColumn<bool>("autenticado");
        QTest::newRow("sem sessão: o menu abre sob o botão") << false;
        QTest::newRow("com sessão: nada abre") << true;
    }

    void menuDeConexoes()
    {
        QFETCH(bool, autenticado);
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        // Logged in before the dialog exists, so the form meets an open session from its first
        // moment.
        if (autenticado)
            cenario.SessaoTeste().Entrar();
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        form.GerenciarConexoesClick();
        QCOMPARE(form.popConexoes->isVisible(), !autenticado);
        if (autenticado)
            return;
        // Global coordinates, because a popup menu is a window of its own and its position is not
        // relative to the dialog.
        QCOMPARE(form.popConexoes->pos(),
                 form.btnEscolherCliente->mapToGlobal(form.btnEscolherCliente->rect().bottomLeft()));
        QStringList itens;
        for (const QAction *acao : form.popConexoes->actions())
            itens.append(acao->text());
        // The extra parentheses keep the commas of the list from being read as further arguments
        // of the macro.
        QCOMPARE(itens, (QStringList{QStringLiteral("Conectar a um ambiente existente..."),
                                     QStringLiteral("Remover conexão selecionada desta instalação..."),
                                     QStringLiteral("Abrir pasta de configuração"),
                                     QStringLiteral("Detalhes da conexão..."),
                                     QStringLiteral("Iniciar novo cadastro...")}));
        // Nothing saved and nothing chosen: nothing to remove or to describe.
        QVERIFY(!form.miRemover->isEnabled());
        QVERIFY(!form.miDetalhes->isEnabled());
        // Closed by hand, so the popup does not stay open over the dialog while the scenario is
        // taken down.
        form.popConexoes->hide();
    }

    // Without a central address the status line stands at the card's foot: a server error and its support
    // code show whole, below the fields, which keep their places.
    void erroComCodigoDeSuporteAparecePorInteiro()
    {
        TCenario cenario(true);
        cenario.SessaoTeste().Servidor().Rotear(
            "POST", "/v1/auth/login",
            TRespostaRoteirizada::Json(
                401, "{\"codigo\":\"CREDENCIAIS_INVALIDAS\",\"mensagem\":\"Login ou senha inválidos.\"}")
                .ComCabecalho("X-Quelvora-Id-Requisicao", "0B7F3C4E-8A21-4D5E-9F10-2C3B4A5D6E7F"));
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        // Kept from before the error, to show that the growing status line pushes nothing out of
        // its place.
        const QRect senha = form.edtSenha->geometry();
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("errada"));
        // The header sends the identifier in capitals and the line shows it in lower case, after
        // the message and on a line of its own.
        QCOMPARE(form.lblStatus->text(),
                 QStringLiteral(
                     "Login ou senha inválidos.\r\nCódigo de suporte: 0b7f3c4e-8a21-4d5e-9f10-2c3b4a5d6e7f"));
        // The label gets its new height when the layout runs, which may be after the click
        // returns, so the check is repeated until it holds. heightForWidth is the height the
        // wrapped text needs.
        QTRY_VERIFY(form.lblStatus->height() >= form.lblStatus->heightForWidth(form.lblStatus->width()));
        QCOMPARE(form.edtSenha->geometry(), senha);
        QVERIFY(form.lblStatus->geometry().top() > senha.bottom());
        auto *cartao = form.lblStatus->parentWidget();
        QVERIFY(cartao->rect().contains(form.lblStatus->geometry()));
        // Fitting in the card is not enough, as the card might reach beyond the window. The
        // rectangle is therefore brought into the form's coordinates and checked again.
        const QRect naJanela(form.lblStatus->mapTo(&form, QPoint(0, 0)), form.lblStatus->size());
        QVERIFY(form.rect().contains(naJanela));
    }

    // A megabyte of message from the server reaches the status line cut to a few paragraphs, with the cut
    // marked and the support code after it whole.
    void mensagemEnormeDoServidorLimitada()
    {
        TCenario cenario(true);
        const QByteArray enorme = QByteArray(1024 * 1024, 'x');
        cenario.SessaoTeste().Servidor().Rotear(
            "POST", "/v1/auth/login",
            TRespostaRoteirizada::Json(401, "{\"codigo\":\"CREDENCIAIS_INVALIDAS\",\"mensagem\":\"" + enorme +
                                                "\"}")
                .ComCabecalho("X-Quelvora-Id-Requisicao", "0B7F3C4E-8A21-4D5E-9F10-2C3B4A5D6E7F"));
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("errada"));
        // The limit includes the ellipsis: CMaximoMensagemServidor - 1 letters and the mark make
        // exactly CMaximoMensagemServidor characters. The support code is added after the cut, so
        // it is never shortened.
        QCOMPARE(form.lblStatus->text(),
                 QString(CMaximoMensagemServidor - 1, QLatin1Char('x')) + QChar(0x2026) +
                     QStringLiteral("\r\nCódigo de suporte: 0b7f3c4e-8a21-4d5e-9f10-2c3b4a5d6e7f"));
        // However long the answer, the dialog stays open and ready for another attempt.
        QVERIFY(form.isVisible());
        QVERIFY(form.btnConfirmar->isEnabled());
        // Laid out whole on the card, however tall the line has grown.
        QTRY_VERIFY(form.lblStatus->height() >= form.lblStatus->heightForWidth(form.lblStatus->width()));
        QVERIFY(form.lblStatus->parentWidget()->rect().contains(form.lblStatus->geometry()));
    }

    void erroDoServidorMantemODialogo()
    {
        TCenario cenario(true);
        // This answer has no request identifier in its headers, so the status line must be the
        // message alone, with no support code.
        cenario.SessaoTeste().Servidor().Rotear(
            "POST", "/v1/auth/login",
            TRespostaRoteirizada::Json(
                401, "{\"codigo\":\"CREDENCIAIS_INVALIDAS\",\"mensagem\":\"Login ou senha inválidos.\"}"));
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("errada"));
        QCOMPARE(form.lblStatus->text(), QStringLiteral("Login ou senha inválidos."));
        QVERIFY(form.isVisible());
        // Read together with the visibility check: the dialog has neither been accepted nor
        // closed.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The wrong password stays in the field, selected and with the focus, so the next key
        // typed replaces it.
        QCOMPARE(form.edtSenha->selectedText(), QStringLiteral("errada"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.edtSenha));
        // The busy state is over: everything is usable again.
        QVERIFY(form.edtLogin->isEnabled());
        QVERIFY(form.edtSenha->isEnabled());
        QVERIFY(form.btnConfirmar->isEnabled());
        QVERIFY(form.btnCancelar->isEnabled());
        // No override cursor may be left on the application's stack, or the wait cursor would stay
        // over every window.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!cenario.Sessao().EstaAutenticado());
    }

    void primeiroAcesso_data()
    {
        QTest::addColumn<bool>("alterar");
        QTest::newRow("senha alterada") << true;
        QTest::newRow("alteração cancelada") << false;
    }

    void primeiroAcesso()
    {
        QFETCH(bool, alterar);
        TCenario cenario(true);
        // Takes the place of the test session's ordinary login answer for this test only.
        cenario.SessaoTeste().Servidor().Rotear("POST", "/v1/auth/login",
                                                TRespostaRoteirizada::Json(200, GRespostaPrimeiroAcesso));
        TLoginTeste &form = cenario.CriarDialogo();
        // Runs in place of the password dialog's own event loop. It fills the real fields by
        // object name and presses the real button, so that dialog's validation and its request
        // both take part.
        cenario.Dialogos().ResponderModal([&](QDialog *ADialogo) {
            if (!alterar)
                return int(QDialog::Rejected);
            ADialogo->findChild<QLineEdit *>(QStringLiteral("edtSenhaAtual"))
                ->setText(QStringLiteral("provisoria"));
            ADialogo->findChild<QLineEdit *>(QStringLiteral("edtNovaSenha"))
                ->setText(QStringLiteral("nova-senha-1"));
            ADialogo->findChild<QLineEdit *>(QStringLiteral("edtConfirmacaoSenha"))
                ->setText(QStringLiteral("nova-senha-1"));
            ADialogo->findChild<QPushButton *>(QStringLiteral("btnConfirmar"))->click();
            // The click has already ended the exchange, so the result says whether the dialog
            // accepted the change.
            return ADialogo->result();
        });
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("provisoria"));

        const QList<TChamadaDialogo> modais = cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcModal);
        QCOMPARE(modais.size(), 1);
        // For a modal call, Texto carries the class name of the dialog. The parent must be the
        // login form, so the password dialog stays above it.
        QCOMPARE(modais.at(0).Texto, QStringLiteral("TfrmAlterarSenha"));
        QCOMPARE(modais.at(0).Titulo, QStringLiteral("Primeiro acesso - Quelvora"));
        QCOMPARE(modais.at(0).Pai.data(), static_cast<QWidget *>(&form));
        // The change is sent once when confirmed and not at all when the user cancels.
        QCOMPARE(cenario.SessaoTeste().Requisicoes("PUT", "/v1/auth/senha").size(), alterar ? 1 : 0);
        const QList<TChamadaDialogo> informacoes =
            cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.size(), alterar ? 1 : 0);
        if (alterar)
            QCOMPARE(informacoes.at(0).Texto,
                     QStringLiteral("Senha alterada. Entre novamente com a nova senha."));
        // Both rows end alike: no open session, an empty password, the login kept and the dialog
        // waiting. The user enters again with the new password, or comes back to the same
        // question.
        QVERIFY(!cenario.Sessao().EstaAutenticado());
        QVERIFY(form.edtSenha->text().isEmpty());
        QCOMPARE(form.edtLogin->text(), QStringLiteral("maria"));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(form.btnConfirmar->isEnabled());
    }

    // A destination chosen in this run is remembered and saved with its client name once the login is valid;
    // when remembering fails, the user is told and the login still stands.
    void entrarComDestinoEscolhido_data()
    {
        QTest::addColumn<bool>("falharAoLembrar");
        QTest::newRow("destino lembrado e salvo") << false;
        QTest::newRow("falha ao lembrar: aviso, e o login continua") << true;
    }

    void entrarComDestinoEscolhido()
    {
        QFETCH(bool, falharAoLembrar);
        TCenario cenario(false);
        // Needed because the chosen destination is an https address under its own host name, which
        // this object leads to a local server. It must be alive when Entrar is pressed.
        TAmbientesSeguros ambientes;
        cenario.ConfigurarCentral();
        cenario.Ajustes.Identificar = [](TPlataformaVinculoDescobertaDestino &ADestino) {
            ADestino = ComNome(GAurora, GNomeAurora);
            return true;
        };
        TLoginTeste &form = cenario.CriarDialogo();
        QVERIFY(!form.btnConfirmar->isEnabled());
        form.miConectar->trigger();
        // The suffix shows that the connection exists only in this run; nothing is saved until a
        // login proves it good.
        QCOMPARE(form.cmbConexoes->itemText(0), GNomeAurora + QStringLiteral(" (nesta execução)"));
        QVERIFY(form.btnConfirmar->isEnabled());
        const TDestinoLocal destinoLocal(GCentral, QString());
        // A folder with the name of the destination's file makes the save fail whatever the user's
        // permissions. It is made after the dialog opened, so opening is not affected.
        if (falharAoLembrar)
            QVERIFY(QDir().mkpath(destinoLocal.Arquivo()));

        form.chkLembrarLogin->setChecked(true);
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("s3nha"));

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(cenario.Sessao().EstaAutenticado());
        // The login must go to the destination chosen in this run and not to the server the
        // session was configured with, so both servers are counted.
        QCOMPARE(ambientes.Servidor().QuantidadeRequisicoes(), 1);
        QCOMPARE(cenario.SessaoTeste().Servidor().QuantidadeRequisicoes(), 0);
        // The login name is stored under the environment's UUID in both rows, even when the
        // destination itself could not be remembered.
        QCOMPARE(TConexoesPreferencias(GCentral, QString(), QString()).Login(GAurora.UUIDAmbiente),
                 QStringLiteral("maria"));
        const QList<TChamadaDialogo> avisos = cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        if (falharAoLembrar) {
            QCOMPARE(cenario.Ajustes.AvisosConexaoNaoSalva, 1);
            QCOMPARE(avisos.size(), 1);
            QCOMPARE(
                avisos.at(0).Texto,
                QStringLiteral("Login confirmado, mas não foi possível salvar esta conexão.\nConfira a "
                               "permissão da pasta Configuracao junto ao aplicativo. A conexão anterior foi "
                               "preservada; você pode continuar esta sessão."));
            // The failure to remember the destination also keeps the connection off the list, so
            // the two records do not disagree.
            QVERIFY(cenario.Conexoes().isEmpty());
            return;
        }
        QVERIFY(avisos.isEmpty());
        // Read back from the file, as the next start of the program would do, and not from the
        // session.
        TPlataformaVinculoDescobertaDestino lembrado;
        QVERIFY(destinoLocal.TentarCarregar(lembrado));
        QCOMPARE(lembrado.UUIDAmbiente, GAurora.UUIDAmbiente);
        QCOMPARE(lembrado.URLLogin, GAurora.URLLogin);
        const QList<TConexaoLocal> conexoes = cenario.Conexoes();
        QCOMPARE(conexoes.size(), 1);
        QCOMPARE(conexoes.at(0).NomeCliente, GNomeAurora);
        QCOMPARE(conexoes.at(0).Destino.UUIDAmbiente, GAurora.UUIDAmbiente);
        QCOMPARE(conexoes.at(0).Destino.URLLogin, GAurora.URLLogin);
    }

    void falhaAoSalvarPreferenciaAvisaEContinua()
    {
        TCenario cenario(true);
        // The preferences are readable while the dialog opens and are spoiled only afterwards, so
        // the failure falls on the save and not on the opening.
        TLoginTeste &form = cenario.CriarDialogo();
        QVERIFY(!cenario.Ajustes.ArquivoPreferencias.isEmpty());
        // A folder where the file should be: reading it back for the update fails.
        QVERIFY(QDir().mkpath(cenario.Ajustes.ArquivoPreferencias));
        form.chkLembrarLogin->setChecked(true);
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("s3nha"));
        const QList<TChamadaDialogo> avisos = cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        // Only the first line is fixed; the reason after it comes from the failed operation.
        QVERIFY2(avisos.at(0).Texto.startsWith(
                     QStringLiteral("Não foi possível salvar a preferência local de login.\n")),
                 qPrintable(avisos.at(0).Texto));
        // The first line and its break make 54 characters, so a text of more than 56 has to say
        // something about the cause as well.
        QVERIFY(avisos.at(0).Texto.size() > 56);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(cenario.Sessao().EstaAutenticado());
    }

    // Preferences that cannot be read must not keep the dialog from opening or the user from logging in.
    void preferenciasIlegiveisNaoImpedemOLogin()
    {
        TCenario cenario(true);
        // Built with the same three arguments the local API's preferences use, only to learn which
        // file the dialog will open.
        const QString arquivo =
            TConexoesPreferencias(QString(), QString(), cenario.Sessao().URLBase()).Arquivo();
        QVERIFY(QDir().mkpath(arquivo));
        TLoginTeste &form = cenario.CriarDialogo();
        // What could not be read is not offered for change: the box is disabled and unchecked,
        // while Entrar stays available.
        QVERIFY(!form.chkLembrarLogin->isEnabled());
        QVERIFY(!form.chkLembrarLogin->isChecked());
        QVERIFY(form.edtLogin->text().isEmpty());
        QVERIFY(!form.lblStatus->text().isEmpty());
        QVERIFY(form.btnConfirmar->isEnabled());
        cenario.Entrar(QStringLiteral("maria"), QStringLiteral("s3nha"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // With the preferences out of use nothing is saved at login, so there is no second
        // complaint after the one shown on opening.
        QVERIFY(cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).isEmpty());
    }

    void trocaDeConexaoPelaLista()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        cenario.SalvarConexao(GAurora, GNomeAurora);
        cenario.SalvarConexao(GBoaVista, GNomeBoaVista);
        cenario.LembrarDestino(GAurora);
        // Only Boa Vista has a remembered login, so the field is empty at first and has to be
        // filled by the change of connection.
        TConexoesPreferencias(GCentral, QString(), QString())
            .SalvarLogin(GBoaVista.UUIDAmbiente, QStringLiteral("joana"), true);
        TLoginTeste &form = cenario.CriarDialogo();
        QCOMPARE(form.cmbConexoes->currentIndex(), 0);
        QVERIFY(form.edtLogin->text().isEmpty());

        // Plays the user's choice in the list, which must be applied at once: session, base
        // address, login field and Entrar all follow the new index.
        form.cmbConexoes->setCurrentIndex(1);
        QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GBoaVista.UUIDAmbiente);
        QCOMPARE(cenario.Sessao().URLBase(), GBoaVista.URLLogin);
        // Still two items: a saved connection that becomes the session's destination must not be
        // listed a second time.
        QCOMPARE(form.cmbConexoes->count(), 2);
        QCOMPARE(form.cmbConexoes->currentIndex(), 1);
        QCOMPARE(form.edtLogin->text(), QStringLiteral("joana"));
        QVERIFY(form.chkLembrarLogin->isChecked());
        QVERIFY(form.btnConfirmar->isEnabled());
        QVERIFY(form.lblStatus->text().isEmpty());
    }

    void removerConexao_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("confirmada") << true;
        QTest::newRow("recusada") << false;
    }

    void removerConexao()
    {
        QFETCH(bool, confirmar);
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        cenario.SalvarConexao(GAurora, GNomeAurora);
        cenario.SalvarConexao(GBoaVista, GNomeBoaVista);
        // Makes Boa Vista the selected connection, and so the one the question names and the
        // removal takes.
        cenario.LembrarDestino(GBoaVista);
        TLoginTeste &form = cenario.CriarDialogo();
        QVERIFY(form.miRemover->isEnabled());
        QVERIFY(form.miDetalhes->isEnabled());
        // The answer has to be scripted before the action is triggered, because the question is
        // asked inside it.
        if (confirmar)
            cenario.Dialogos().ResponderSim();
        else
            cenario.Dialogos().ResponderNao();
        form.miRemover->trigger();

        const QList<TChamadaDialogo> perguntas =
            cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 1);
        QCOMPARE(perguntas.at(0).Texto,
                 QStringLiteral("Remover a conexão de Mercado Boa Vista desta instalação?\nIsso não apaga a "
                                "empresa, os dados ou o contrato. Outros operadores desta instalação também "
                                "deixarão de ver a conexão."));
        if (!confirmar) {
            // A refusal leaves everything as it was: both connections on disk, the destination in
            // the session and no message.
            QCOMPARE(cenario.Conexoes().size(), 2);
            QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GBoaVista.UUIDAmbiente);
            QVERIFY(form.lblStatus->text().isEmpty());
            return;
        }
        // Read from disk, to see that the removal was saved and did not only change the list on
        // screen.
        const QList<TConexaoLocal> restantes = cenario.Conexoes();
        QCOMPARE(restantes.size(), 1);
        QCOMPARE(restantes.at(0).NomeCliente, GNomeAurora);
        QCOMPARE(form.lblStatus->text(), QStringLiteral("Conexão removida."));
        // Done as asked: said as a success, not in the failures' colour.
        QCOMPARE(form.lblStatus->palette().color(QPalette::WindowText), CorTextoDoTom(stSucesso));
        // The one connection left is taken at once, as on opening.
        QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GAurora.UUIDAmbiente);
        QCOMPARE(form.cmbConexoes->count(), 1);
        QCOMPARE(form.btnEscolherCliente->text(), QStringLiteral("Trocar conexão"));
        QCOMPARE(form.lblConfiguracaoAPI->text(), GNomeAurora);
    }

    void detalhesDaConexao()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        cenario.SalvarConexao(GAurora, GNomeAurora);
        TLoginTeste &form = cenario.CriarDialogo();
        // The single saved connection was applied on opening, so there is one to describe without
        // selecting anything.
        form.miDetalhes->trigger();
        const QList<TChamadaDialogo> informacoes =
            cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.size(), 1);
        QCOMPARE(informacoes.at(0).Texto,
                 QStringLiteral("Conexão: Padaria Aurora\nEndereço: https://erp.exemplo.com.br"));
    }

    void abrirPastaDeConfiguracao()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        // Installed before the action, so the folder is recorded and no file manager opens on the
        // machine running the tests.
        TAbridorPastas abridor;
        TLoginTeste &form = cenario.CriarDialogo();
        QVERIFY(!QFileInfo::exists(cenario.Ajustes.PastaConexoes));
        {
            // The folder is made as saving a connection makes it, whatever this user's umask: its maker's,
            // readable by every other user and written by nobody else.
            const TMascaraTemporaria mascara(077);
            form.miPasta->trigger();
        }
        QVERIFY(QFileInfo(cenario.Ajustes.PastaConexoes).isDir());
        // Under a mask of 077 an ordinary creation would give 0700. Finding 0755 shows that the
        // rights are set apart from the mask, so other users of the installation can read the
        // connections.
        QCOMPARE(Permissoes(cenario.Ajustes.PastaConexoes), 0755u);
        QCOMPARE(abridor.Abertas, QList<QUrl>{QUrl::fromLocalFile(cenario.Ajustes.PastaConexoes)});
        QVERIFY(form.lblStatus->text().isEmpty());

        // A file where the folder should be: nothing to open.
        QVERIFY(QDir(cenario.Ajustes.PastaConexoes).removeRecursively());
        // A plain file under the folder's name makes it impossible to create the folder. The count
        // of opened folders has to stay at the one from before.
        Criar(cenario.Ajustes.PastaConexoes, "não é uma pasta");
        form.miPasta->trigger();
        QCOMPARE(abridor.Abertas.size(), 1);
        QCOMPARE(form.lblStatus->text(), QStringLiteral("Não foi possível abrir a pasta de configuração."));
    }

    // The two onboarding doors share one frame: busy state with the normal cursor, the destination applied
    // on success, a message on failure, nothing while a session is open.
    void onboarding_data()
    {
        QTest::addColumn<bool>("cadastro");
        QTest::addColumn<QString>("resultado"); // "destino", "cancelado", "falha", "padrao", "autenticado"
        QTest::addColumn<QString>("status");
        // Five outcomes for each of the two doors, ten rows in all. An empty status means that the
        // message already on the line has to stay.
        for (bool cadastro : {false, true}) {
            const char *porta = cadastro ? "novo cadastro: " : "conectar: ";
            QTest::newRow(QByteArray(porta + QByteArray("destino escolhido")).constData())
                << cadastro << QStringLiteral("destino") << QString();
            QTest::newRow(QByteArray(porta + QByteArray("cancelado")).constData())
                << cadastro << QStringLiteral("cancelado") << QString();
            QTest::newRow(QByteArray(porta + QByteArray("falha")).constData())
                << cadastro << QStringLiteral("falha")
                << (cadastro ? QStringLiteral("Não foi possível abrir o cadastro. Confira a entrada central "
                                              "configurada.")
                             : QStringLiteral("Não foi possível selecionar a conexão. Tente novamente."));
            QTest::newRow(QByteArray(porta + QByteArray("janela da plataforma fechada")).constData())
                << cadastro << QStringLiteral("padrao") << QString();
            QTest::newRow(QByteArray(porta + QByteArray("sessão aberta")).constData())
                << cadastro << QStringLiteral("autenticado")
                << (cadastro ? QStringLiteral("Encerre a sessão antes de iniciar outro cadastro.")
                             : QStringLiteral("Encerre a sessão antes de trocar a conexão."));
        }
    }

    void onboarding()
    {
        QFETCH(bool, cadastro);
        QFETCH(QString, resultado);
        QFETCH(QString, status);
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        if (resultado == QStringLiteral("autenticado"))
            cenario.SessaoTeste().Entrar();

        bool chamado = false;
        bool ocupadoDurante = false;
        // Starts true, the opposite of what is expected, so the check can pass only if the step
        // really ran and looked.
        bool ampulhetaDurante = true;
        TLoginTeste *form = nullptr;
        // Captures form by reference while it is still null: the settings must be filled before
        // the dialog is created, and the pointer is set before the action calls this.
        std::function<bool(TPlataformaVinculoDescobertaDestino &)> etapa =
            [&](TPlataformaVinculoDescobertaDestino &ADestino) {
                chamado = true;
                ocupadoDurante = !form->edtLogin->isEnabled() && !form->btnConfirmar->isEnabled() &&
                                 !form->btnCancelar->isEnabled() && !form->btnCadastrar->isEnabled() &&
                                 !form->btnEscolherCliente->isEnabled();
                ampulhetaDurante = QApplication::overrideCursor() != nullptr;
                if (resultado == QStringLiteral("falha"))
                    throw EInvalidOpException(QStringLiteral("falhou"));
                // Filled in for the cancelled outcome too, where the function returns false. The
                // dialog must go by the result and not by what was written here.
                ADestino = ComNome(GBoaVista, GNomeBoaVista);
                return resultado == QStringLiteral("destino");
            };
        // Without a replacement the dialog opens the platform's own window, which the scripted
        // dialogs record and close.
        if (resultado != QStringLiteral("padrao"))
            (cadastro ? cenario.Ajustes.Cadastrar : cenario.Ajustes.Identificar) = etapa;
        form = &cenario.CriarDialogo();
        form->lblStatus->setText(QStringLiteral("mensagem anterior"));

        if (cadastro)
            form->miNovoCadastro->trigger();
        else
            form->miConectar->trigger();

        const bool autenticado = resultado == QStringLiteral("autenticado");
        // An open session has to stop the action before the step is called, not after it.
        QCOMPARE(chamado, resultado != QStringLiteral("padrao") && !autenticado);
        if (chamado) {
            QVERIFY(ocupadoDurante);
            QVERIFY(!ampulhetaDurante);
        }
        // A chosen destination clears the line, a row with its own text replaces it, and the rest
        // keep the old message. Cancelling, for example, must still show "mensagem anterior".
        const QString statusEsperado = resultado == QStringLiteral("destino") ? QString()
                                       : status.isEmpty() ? QStringLiteral("mensagem anterior")
                                                          : status;
        QCOMPARE(form->lblStatus->text(), statusEsperado);
        QVERIFY(cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).isEmpty());
        // The default doors open the platform's own window, titled for the user's task.
        const QList<TChamadaDialogo> janelas =
            cenario.Dialogos().ChamadasDoTipo(TTipoChamadaDialogo::tcModal);
        QCOMPARE(janelas.size(), resultado == QStringLiteral("padrao") ? 1 : 0);
        if (resultado == QStringLiteral("padrao"))
            QCOMPARE(janelas.at(0).Titulo, cadastro ? QStringLiteral("Cadastrar empresa - Quelvora")
                                                    : QStringLiteral("Identificar acesso - Quelvora"));

        if (resultado == QStringLiteral("destino")) {
            QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GBoaVista.UUIDAmbiente);
            QCOMPARE(form->cmbConexoes->itemText(0), GNomeBoaVista + QStringLiteral(" (nesta execução)"));
            QCOMPARE(form->lblConfiguracaoAPI->text(), GNomeBoaVista);
            QVERIFY(form->btnConfirmar->isEnabled());
        } else if (!autenticado) {
            // Nothing was chosen, so the session stays without a destination and Entrar stays
            // disabled as it was on opening.
            QVERIFY(cenario.Sessao().UUIDAmbienteDescoberto().isEmpty());
            QVERIFY(!form->btnConfirmar->isEnabled());
        }
        // Busy is over: the inputs are back.
        QVERIFY(form->edtLogin->isEnabled());
        QVERIFY(form->btnCancelar->isEnabled());
        // With a session open this button is disabled for its own reason, so leaving the busy
        // state must not enable it.
        QCOMPARE(form->btnEscolherCliente->isEnabled(), !autenticado);
    }

    // A pending registration is followed: "preparando" keeps the 2000 ms timer, "pronto" turns the button
    // into "Acessar", whose click applies the new environment and forgets the request.
    void acompanhamentoDoCadastro()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        TCentralSegura central;
        // Two records are needed: the request itself in the local store, and its UUID in the
        // preferences as the one to follow.
        const QString pedido = GuardarPedido(QStringLiteral("Padaria Nova"));
        TConexoesPreferencias(GCentral, QString(), QString()).SalvarPedido(pedido);
        // No UUID is listed, so the central answers "preparando" to the query made when the dialog
        // is shown.
        central.ResponderExecucao({});
        TLoginTeste &form = cenario.CriarDialogo();
        form.show();
        QTRY_COMPARE(form.lblCadastroPendente->text(),
                     QStringLiteral("Concluindo o cadastro de Padaria Nova..."));
        QVERIFY(form.tmrCadastro->isActive());
        QCOMPARE(form.tmrCadastro->interval(), 2000);
        QCOMPARE(form.btnAcompanhar->text(), QStringLiteral("Ver cadastro"));
        QVERIFY(form.btnAcompanhar->isEnabled());
        const TRequisicaoGravada consulta = central.Servidor().UltimaRequisicao();
        QCOMPARE(consulta.Alvo, QByteArray("/v1/plataforma/cadastros/execucao"));
        // This fixes the order and spacing of the body, which ResponderExecucao depends on to find
        // the UUID.
        QVERIFY(consulta.Corpo.startsWith("{\"uuid_solicitacao\":\"" + pedido.toLatin1() +
                                          "\",\"credencial_continuacao\":\""));

        central.ResponderExecucao({pedido});
        // Called directly, so the test does not wait for the next tick of the 2000 ms timer.
        form.ConsultarCadastro();
        QTRY_COMPARE(form.lblCadastroPendente->text(), QStringLiteral("Cadastro de Padaria Nova concluído."));
        QVERIFY(!form.tmrCadastro->isActive());
        QCOMPARE(form.btnAcompanhar->text(), QStringLiteral("Acessar"));
        form.btnAcompanhar->click();
        // The UUID comes from the central's answer, not from the request, whose own identifier is
        // a different one.
        QCOMPARE(cenario.Sessao().UUIDAmbienteDescoberto(), GBoaVista.UUIDAmbiente);
        QVERIFY(form.lblCadastroPendente->isHidden());
        // With the request forgotten, the next dialog has nothing to follow.
        QVERIFY(TConexoesPreferencias(GCentral, QString(), QString()).Pedido().isEmpty());
        form.hide();
    }

    // A follow-up outcome that arrives after the request was replaced changes nothing: the request that the
    // wizard left is the one followed.
    void acompanhamentoDescartaResultadoAntigo()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        TCentralSegura central;
        const QString antigo = GuardarPedido(QStringLiteral("Antiga"));
        // The second request is never made ready, so the label can tell which one is followed:
        // only the old one could show as finished.
        const QString novo = GuardarPedido(QStringLiteral("Nova"));
        TConexoesPreferencias(GCentral, QString(), QString()).SalvarPedido(antigo);
        // The old request is ready, but its answer comes late.
        central.ResponderExecucao({antigo}, 400);
        cenario.Dialogos().ResponderModal([&novo](QDialog *AAssistente) {
            // The wizard resumes the other stored request and is closed before it is ready.
            auto *lista = AAssistente->findChild<QComboBox *>(QStringLiteral("cmbPedido"));
            // The entries end with the first eight characters of the request's UUID, which is how
            // the right one is found whatever the order of the list.
            for (int i = 1; i < lista->count(); ++i)
                if (lista->itemText(i).endsWith(novo.left(8)))
                    lista->setCurrentIndex(i);
            AAssistente->findChild<TBotao *>(QStringLiteral("btnAvancar"))->click();
            return int(QDialog::Rejected);
        });
        TLoginTeste &form = cenario.CriarDialogo();
        form.show();
        // Waits until the old request's query has reached the central. Replaced any earlier, there
        // would be no late answer to discard.
        QTRY_COMPARE(central.Consultas(), 1);
        form.miNovoCadastro->trigger();
        // The wizard ran inside the trigger, so the preferences must already name the new request
        // although the wizard was closed with Rejected.
        QCOMPARE(TConexoesPreferencias(GCentral, QString(), QString()).Pedido(), novo);
        // Had the old outcome been accepted, the line would announce a finished registration and
        // the timer would have stopped.
        QTRY_COMPARE(form.lblCadastroPendente->text(), QStringLiteral("Concluindo o cadastro de Nova..."));
        QCOMPARE(form.btnAcompanhar->text(), QStringLiteral("Ver cadastro"));
        QVERIFY(form.tmrCadastro->isActive());
        form.hide();
    }

    // Finished earlier registrations become saved connections once per dialog, and only while
    // "conexoes.json" does not exist.
    void migracaoDeCadastrosConcluidos()
    {
        for (const bool comArquivo : {false, true}) {
            TCenario cenario(false);
            cenario.ConfigurarCentral();
            TCentralSegura central;
            const QString pedido = GuardarPedido(QStringLiteral("Padaria Pronta"));
            central.ResponderExecucao({pedido});
            // Saving any connection creates conexoes.json, and its presence alone has to prevent
            // the migration.
            if (comArquivo)
                cenario.SalvarConexao(GAurora, GNomeAurora);
            TLoginTeste &form = cenario.CriarDialogo();
            form.show();
            if (comArquivo) {
                // To prove that nothing was asked, the remote operations are waited for, up to 10
                // seconds, and their results are then delivered by processing events. Only after
                // both is a count of zero meaningful.
                QVERIFY(TOperacaoRemota::AguardarOperacoes(10000));
                QCoreApplication::processEvents();
                QCOMPARE(central.Consultas(), 0);
                QCOMPARE(cenario.Conexoes().size(), 1);
            } else {
                QTRY_COMPARE(cenario.Conexoes().size(), 1);
                QCOMPARE(cenario.Conexoes().at(0).NomeCliente, QStringLiteral("Padaria Pronta"));
                // Name and destination have different sources: the name was kept with the local
                // request, the UUID comes from the central's answer.
                QCOMPARE(cenario.Conexoes().at(0).Destino.UUIDAmbiente, GBoaVista.UUIDAmbiente);
                QTRY_COMPARE(form.cmbConexoes->itemText(0), QStringLiteral("Padaria Pronta"));
                // Shown again: not once more.
                form.hide();
                form.show();
                QVERIFY(TOperacaoRemota::AguardarOperacoes(10000));
                QCoreApplication::processEvents();
                QCOMPARE(central.Consultas(), 1);
            }
            form.hide();
            // Pending operations end here, before the loop's turn destroys the central's server
            // and the scenario.
            QVERIFY(TOperacaoRemota::AguardarOperacoes(10000));
        }
    }

    void leiaute_data()
    {
        QTest::addColumn<bool>("central");
        QTest::addColumn<int>("conexoes");
        QTest::addColumn<int>("topoLogin");
        QTest::addColumn<int>("alturaCabecalho");
        QTest::addColumn<int>("alturaCartao"); // without its margins
        QTest::newRow("sem central") << false << 0 << 40 << 124 << 256;
        QTest::newRow("central, nenhuma conexão") << true << 0 << 40 << 96 << 256;
        // One connection gives the same measures as none, because the list appears only from two
        // on.
        QTest::newRow("central, uma conexão") << true << 1 << 40 << 96 << 256;
        // The visible list takes 36: the login goes from 40 to 76 and the card from 256 to 292.
        // Without a central the header is 28 taller, 124 against 96.
        QTest::newRow("central, duas conexões") << true << 2 << 76 << 96 << 292;
    }

    void leiaute()
    {
        QFETCH(bool, central);
        QFETCH(int, conexoes);
        QFETCH(int, topoLogin);
        QFETCH(int, alturaCabecalho);
        QFETCH(int, alturaCartao);
        TCenario cenario(false);
        if (central)
            cenario.ConfigurarCentral();
        for (int i = 0; i < conexoes; ++i)
            cenario.SalvarConexao(DestinoDoIndice(i), i == 0 ? GNomeAurora : GNomeBoaVista);
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();

        // The width is the same in all rows; only the heights depend on the central and the
        // connections.
        QCOMPARE(form.width(), 560);
        QCOMPARE(form.TopoNoCartao(form.lblRotuloLogin), topoLogin);
        // The fields keep fixed distances from the login's caption. With the caption at 40 they
        // stand at 64, 128 and 172; with the list visible, at 100, 164 and 208.
        QCOMPARE(form.TopoNoCartao(form.edtLogin), topoLogin + 24);
        QCOMPARE(form.TopoNoCartao(form.edtSenha), topoLogin + 88);
        QCOMPARE(form.TopoNoCartao(form.chkLembrarLogin), topoLogin + 132);
        QCOMPARE(form.pnlCabecalho->height(), alturaCabecalho);
        // The top margin is taken off because the table gives the card's height without it.
        QCOMPARE(form.pnlConteudo->height() - form.pnlConteudo->contentsMargins().top(), alturaCartao);
        const int larguraCartao = form.pnlConteudo->contentsRect().width();
        for (QWidget *controle : QList<QWidget *>{form.edtLogin, form.edtSenha, form.chkLembrarLogin})
            QCOMPARE(controle->width(), larguraCartao - 48);

        // Stacked with nothing between: header, card, footer, then the registration panel.
        QCOMPARE(form.pnlConteudo->y(), form.pnlCabecalho->geometry().bottom() + 1);
        QCOMPARE(form.pnlRodape->y(), form.pnlConteudo->geometry().bottom() + 1);
        int total = form.pnlRodape->geometry().bottom() + 1;
        if (central) {
            // Checked only with a central: without one the status line stands elsewhere, at the
            // foot of the card.
            QCOMPARE(form.TopoNoCartao(form.lblStatus), topoLogin + 164);
            QCOMPARE(form.pnlRodape->height(), 12 + 40 + 8);
            QCOMPARE(form.pnlAcoesCadastro->y(), total);
            QCOMPARE(form.pnlAcoesCadastro->height(), 8 + 32 + 16);
            const QRect cliente = form.pnlAcoesCadastro->contentsRect();
            // The button takes half of what remains after a gap of 16: in a width of 512 it gets
            // (512 - 16) / 2 = 248. The size is the same when the other button is hidden.
            QCOMPARE(form.btnEscolherCliente->geometry(),
                     QRect(cliente.left(), cliente.top(), (cliente.width() - 16) / 2, 32));
            if (conexoes == 0)
                QCOMPARE(form.btnCadastrar->x(), form.btnEscolherCliente->geometry().right() + 1 + 16);
            total += form.pnlAcoesCadastro->height();
        }
        // The panels add up to the whole height, so nothing is cut off and no empty strip is left,
        // which is also why no scroll bar may appear.
        QCOMPARE(form.height(), total);
        QVERIFY(!form.findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
    }

    // On a screen too low for the dialog the client height stops at the work area and the content scrolls.
    void telaBaixaRola()
    {
        TCenario cenario(false);
        cenario.ConfigurarCentral();
        // Set before the dialog is created, since its height is decided from this area.
        cenario.Ajustes.AreaTrabalho = QRect(0, 0, 1024, 400);
        TLoginTeste &form = cenario.CriarDialogo();
        cenario.Mostrar();
        // At most 384, which leaves 16 of the area free. The next check sets 320 as the least, so
        // the dialog cannot pass by being far too small.
        QVERIFY(form.height() <= 400 - 16);
        QVERIFY(form.height() >= 400 - 16 - 64); // at most a window frame less
        auto *rolagem = form.findChild<QScrollArea *>();
        QVERIFY(rolagem);
        QCOMPARE(rolagem->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The content keeps its full height, down to the end of the registration panel, and only
        // the window is shortened.
        QCOMPARE(rolagem->widget()->height(), form.pnlAcoesCadastro->geometry().bottom() + 1);
        QVERIFY(rolagem->widget()->height() > form.height());
        // The scroll bar takes part of the width, so the card follows the viewport and not the
        // window, and the fields keep their 48 of margins inside it.
        QCOMPARE(form.pnlConteudo->width(), rolagem->viewport()->width());
        QCOMPARE(form.edtLogin->width(), form.pnlConteudo->contentsRect().width() - 48);
        QCOMPARE(form.chkLembrarLogin->width(), form.pnlConteudo->contentsRect().width() - 48);
    }
};

// The screens run under the program's own application object, as in the program.
QUELVORA_PRINCIPAL_DE_TESTE(tst_login)
{
    // Must exist before the first widget, and it outlives the tests, which are declared after it.
    TAplicacao aplicacao(argc, argv);
    // Fixes the font resolution at 96 DPI, so the pixel measures in the layout tests do not change
    // with the screen.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    TestLoginForm testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_login_form

#include "tst_login_form.moc"
