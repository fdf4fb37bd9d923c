/*
 * Tests the two onboarding dialogs, identification and the registration wizard, against a fake
 * HTTP server whose answers are scripted per method and target. Table-driven tests check which
 * fields a refusal marks, the tone of the status line and where the focus lands, each row naming a
 * preparation and the expected result. Longer tests walk one dialog through its whole flow and
 * count requests along the way. TDialogoEntrada bundles server, folder and form for the tables,
 * while the longer tests build these themselves. Routes are set before the request that needs
 * them, and waits go through the form's Processando().
 */
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/selo.h"
#include "shell/plataforma_cadastro_assistente_form.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "shell/plataforma_identificacao_form.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_plataforma_telas {

namespace {

// Kept as bytes because they are spliced into JSON bodies; comparisons with the form's QString
// values convert them with fromLatin1.
const QByteArray Ambiente1 = "3f2b8c1d-4e5a-4b6c-8d7e-9f0a1b2c3d4e";
const QByteArray Ambiente2 = "6a7b8c9d-0e1f-4a2b-9c3d-4e5f6a7b8c9d";

// One entry of the "clientes" array. The values are inserted without JSON escaping, so a name with
// a quote or a backslash would break the body.
QByteArray Cliente(const QByteArray &AUUID, const QByteArray &ANome, bool ADisponivel)
{
    return "{\"uuid_ambiente\":\"" + AUUID + "\",\"nome_cliente\":\"" + ANome + "\",\"situacao\":\"" +
           (ADisponivel ? "disponivel" : "indisponivel") + "\"}";
}

// Goes through the button's click() and not a mouse event, so it also serves the tests that never
// show their form.
template<class TForm>
void Clicar(TForm *AForm, const char *ANome)
{
    Controle<TBotao>(AForm, ANome)->click();
}

// Replaces the whole text at once and leaves the focus where it is, so tests about typing or focus
// send key events instead.
void Digitar(QWidget *AForm, const char *ACampo, const QString &ATexto)
{
    Controle<TCampoTexto>(AForm, ACampo)->setText(ATexto);
}

// One of the two onboarding dialogs, configured against a fake platform that accepts every identification
// step (the code is "123456") unless ARotear routes it otherwise, shown and active, so the focus is real.
class TDialogoEntrada final
{
public:
    // Exactly one of the two typed pointers is set, according to AAssistente; the other stays
    // null. The routes are registered before the form is configured, so they are in place for its
    // first request.
    explicit TDialogoEntrada(bool AAssistente, const std::function<void(TServidorHTTPFalso &)> &ARotear =
                                                   RotearIdentificacaoAceita)
    {
        ARotear(Servidor);
        if (AAssistente) {
            auto *assistente = CriarFormulario<TPlataformaCadastroAssistenteForm>();
            FForm.reset(assistente);
            assistente->Configurar(Servidor.Origem(), FPasta.path(), QString());
            FAssistente = assistente;
        } else {
            auto *identificacao = CriarFormulario<TPlataformaIdentificacaoForm>();
            FForm.reset(identificacao);
            identificacao->Configurar(Servidor.Origem());
            FIdentificacao = identificacao;
        }
        // Configurar has already run by now, so the window first appears ready for input and its
        // opening focus can be tested.
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
    }

    // The form remains owned by this object. Identificacao() or Assistente() returns null when the
    // dialog is of the other kind, so a caller must know which one it asked for.
    QWidget *Form() const { return FForm.get(); }
    TPlataformaIdentificacaoForm *Identificacao() const { return FIdentificacao; }
    TPlataformaCadastroAssistenteForm *Assistente() const { return FAssistente; }
    bool Processando() const
    {
        // When there is no wizard, the constructor has set FIdentificacao, so the second branch
        // never meets a null pointer.
        return FAssistente ? FAssistente->Processando() : FIdentificacao->Processando();
    }

    // Clicks and waits until the platform's answer is in.
    void ClicarEAguardar(const char *ABotao)
    {
        // This needs the form to be processing as soon as the click returns, otherwise the wait
        // would end at once. On a timeout the macro returns only from this method, and the test
        // itself has to look at currentTestFailed().
        Clicar(Form(), ABotao);
        QTRY_VERIFY(!Processando());
    }

    // Public so that a preparation can change a route after the dialog is open. As the first
    // member it is destroyed last, after the form that sends requests to it.
    TServidorHTTPFalso Servidor;

private:
    QTemporaryDir FPasta;
    // The sole owner of the dialog. It is declared after FPasta, so the form is gone before its
    // folder is removed.
    std::unique_ptr<QWidget> FForm;
    TPlataformaIdentificacaoForm *FIdentificacao = nullptr;
    TPlataformaCadastroAssistenteForm *FAssistente = nullptr;
};

// The wizard at step 3: the e-mail confirmed with its code.
void AteOsDados(TDialogoEntrada &ADialogo)
{
    // Needs the wizard at step 1 and the code route accepting 123456. The address and the code
    // each take one click, and the second is sent only after the first has been answered.
    Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
    ADialogo.ClicarEAguardar("btnAvancar");
    Digitar(ADialogo.Form(), "edtCodigo", QStringLiteral("123456"));
    ADialogo.ClicarEAguardar("btnAvancar");
    // A failure here returns to the caller and not out of the test, which is why tests check
    // currentTestFailed() after Preparar.
    QCOMPARE(ADialogo.Assistente()->Etapa(), 3);
}

// The identification waiting for the code.
void AteOCodigo(TDialogoEntrada &ADialogo)
{
    // Needs a freshly opened identification. The single click registers the e-mail and also sends
    // the code, so two requests have been made when this returns.
    Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
    ADialogo.ClicarEAguardar("btnRegistrar");
    QCOMPARE(ADialogo.Identificacao()->Estado(), aifAguardandoCodigo);
}

// "Continuar" (or the step's own button) refused by the dialog's validation: what is marked, where the focus
// goes.
struct TCasoRecusa
{
    // Row name in the test output; a string literal, so the pointer stays valid for the whole run.
    const char *Nome;
    bool Assistente = false;
    // Brings the dialog to the step under test; null means that it is tested just as it opened.
    std::function<void(TDialogoEntrada &)> Preparar;
    const char *Botao;
    // Compared as a list, so the order counts as well as the names.
    QStringList Marcados;
    const char *Foco;
};

const QList<TCasoRecusa> &CasosRecusa()
{
    // Built once and kept, because both the data function and the test refer to rows by index. In
    // the empty-data row four fields are marked; edtConfirmarSenha is not among them, as an empty
    // confirmation matches an empty password.
    static const QList<TCasoRecusa> casos = {
        {"identificação, e-mail vazio",
         false,
         nullptr,
         "btnRegistrar",
         {QStringLiteral("edtEmail")},
         "edtEmail"},
        {"identificação, e-mail inválido",
         false,
         [](TDialogoEntrada &ADialogo) { Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@")); },
         "btnRegistrar",
         {QStringLiteral("edtEmail")},
         "edtEmail"},
        {"identificação, código vazio",
         false,
         AteOCodigo,
         "btnConfirmar",
         {QStringLiteral("edtCodigo")},
         "edtCodigo"},
        {"cadastro, e-mail vazio", true, nullptr, "btnAvancar", {QStringLiteral("edtEmail")}, "edtEmail"},
        {"cadastro, dados vazios",
         true,
         AteOsDados,
         "btnAvancar",
         {QStringLiteral("edtEmpresa"), QStringLiteral("edtResponsavel"), QStringLiteral("edtLogin"),
          QStringLiteral("edtSenha")},
         "edtEmpresa"},
    };
    return casos;
}

// A status message of the onboarding dialogs and the tone it is said in.
struct TCasoTom
{
    // Like TCasoRecusa, a row holds the dialog kind and an optional preparation, but what follows
    // is read from the status label.
    const char *Nome;
    bool Assistente = false;
    std::function<void(TDialogoEntrada &)> Preparar;
    // Only the start of the message, since the form may add more, such as the support code after a
    // failure.
    QString Inicio;
    TSeloTom Tom = stNeutro;
};

const QList<TCasoTom> &CasosTom()
{
    // Rows that expect a waiting message end their preparation with Clicar, and rows that expect
    // an outcome end it with a wait. Swapping the two would make the test read a different
    // message.
    static const QList<TCasoTom> casos = {
        {"identificação, pedido do e-mail", false, nullptr, QStringLiteral("Informe seu e-mail."),
         stInformacao},
        {"identificação, espera", false,
         [](TDialogoEntrada &ADialogo) {
             Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
             // No wait here: the message exists only until the answer is handled, so the label has
             // to be read before the event loop runs again.
             Clicar(ADialogo.Form(), "btnRegistrar");
         },
         QStringLiteral("Aguarde a resposta da Plataforma..."), stInformacao},
        {"identificação, código enviado", false, AteOCodigo, QStringLiteral("Código enviado."), stSucesso},
        {"identificação, lista sem conexões", false,
         [](TDialogoEntrada &ADialogo) {
             // Set before AteOCodigo because confirming the code leads straight on to the listing,
             // which then finds an empty page.
             ADialogo.Servidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                                      RespostaPlataforma(200, "{\"clientes\":[],\"proximo_cursor\":null}"));
             AteOCodigo(ADialogo);
             Digitar(ADialogo.Form(), "edtCodigo", QStringLiteral("123456"));
             ADialogo.ClicarEAguardar("btnConfirmar");
             // Confirmation and listing are two requests, so both the final state and the end of
             // processing are awaited before the status is read.
             QTRY_COMPARE(ADialogo.Identificacao()->Estado(), aifIdentificado);
             QTRY_VERIFY(!ADialogo.Processando());
         },
         QStringLiteral("Nenhuma conexão vinculada a este e-mail."), stInformacao},
        {"identificação, falha", false,
         [](TDialogoEntrada &ADialogo) {
             // Takes the place of the accepting route set by the constructor. The first request
             // already fails, so the platform's own text reaches the status line.
             ADialogo.Servidor.Rotear("POST", "/v1/plataforma/identificacoes",
                                      ErroPlataforma(503, "INDISPONIVEL", "Tente mais tarde."));
             Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
             ADialogo.ClicarEAguardar("btnRegistrar");
         },
         QStringLiteral("Tente mais tarde."), stPerigo},
        {"cadastro, envio do código", true,
         [](TDialogoEntrada &ADialogo) {
             Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
             // As with the identification's waiting message, the click is not awaited, so the text
             // is still that of the request in progress.
             Clicar(ADialogo.Form(), "btnAvancar");
         },
         QStringLiteral("Enviando o código para seu e-mail..."), stInformacao},
        {"cadastro, código reenviado", true,
         [](TDialogoEntrada &ADialogo) {
             // The first click sends the code and moves to step 2, where btnReenviar asks for
             // another; the message under test belongs to the second sending.
             Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
             ADialogo.ClicarEAguardar("btnAvancar");
             ADialogo.ClicarEAguardar("btnReenviar");
         },
         QStringLiteral("Código enviado."), stSucesso},
        {"cadastro, e-mail confirmado", true, AteOsDados, QStringLiteral("E-mail confirmado."), stSucesso},
        {"cadastro, falha", true,
         [](TDialogoEntrada &ADialogo) {
             // The wizard registers the e-mail on the same route as the identification, so the
             // same failure serves both dialogs.
             ADialogo.Servidor.Rotear("POST", "/v1/plataforma/identificacoes",
                                      ErroPlataforma(503, "INDISPONIVEL", "Tente mais tarde."));
             Digitar(ADialogo.Form(), "edtEmail", QStringLiteral("ana@exemplo.com.br"));
             ADialogo.ClicarEAguardar("btnAvancar");
         },
         QStringLiteral("Tente mais tarde."), stPerigo},
    };
    return casos;
}

// The platform accepting every step of both dialogs: the code "123456", two available connections (the
// first is chosen when connecting), the end of an identification and the preview of a registration.
void RotearPlataformaAceita(TServidorHTTPFalso &AServidor)
{
    // The identification routes come first and the rest are added to them. Callers that want a
    // different answer must route it after this call.
    RotearIdentificacaoAceita(AServidor);
    // The order matters: Ambiente1 is in the first row, the one a person connects to without
    // choosing.
    AServidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                     RespostaPlataforma(200, "{\"clientes\":[" + Cliente(Ambiente1, "Mercado Central", true) +
                                                 "," + Cliente(Ambiente2, "Padaria Boa Vista", true) +
                                                 "],\"proximo_cursor\":null}"));
    // The answer is fixed to Ambiente1 whatever the request asks for, and it carries no name. The
    // client's name in the destination therefore has to come from the listed row.
    AServidor.Rotear("POST", "/v1/plataforma/identificacoes/clientes/selecao",
                     RespostaPlataforma(200, "{\"uuid_ambiente\":\"" + Ambiente1 +
                                                 "\",\"url_login\":\"https://mercado.exemplo.com.br\"}"));
    // A 204 has no body, so the form must accept the end of the session without anything to parse.
    AServidor.Rotear("POST", "/v1/plataforma/identificacoes/encerramento",
                     RespostaPlataforma(204, QByteArray()));
    AServidor.Rotear("POST", "/v1/plataforma/cadastros/previsao",
                     TRespostaRoteirizada::Json(200, "{\"host_sugerido\":\"padaria.exemplo.com.br\"}"));
}

// Names the dialog in the focus table, where a bare true or false would be hard to read;
// focoAposAcao turns it into the constructor's flag.
enum class TTelaPlataforma
{
    Identificacao,
    Assistente
};

// One thing a person does, then Enter: in the field named (when one is), typing the text (when there is
// one); Enter then passes the focus on from a field, or presses the button that has it.
struct TPassoTeclado
{
    // Null leaves the focus where the previous action put it, so the step tests that landing place
    // as well.
    const char *Controle = nullptr;
    QString Texto;
};

// One keyboard journey: the routes that differ, the steps in order and where it must end.
struct TCasoFocoPlataforma
{
    const char *Nome;
    TTelaPlataforma Tela;
    // The platform's answers that differ from RotearPlataformaAceita.
    std::function<void(TServidorHTTPFalso &)> Rotear;
    // Run in order, each waiting for the answer to the one before. An empty list tests the dialog
    // as it opened.
    QList<TPassoTeclado> Passos;
    // The control with the focus once the last action has ended; null when the dialog has closed with
    // Ambiente1 as its destination.
    const char *Foco;
};

const QList<TCasoFocoPlataforma> &CasosFocoPlataforma()
{
    // No control and no text: just the key. In {Email, Enter} the first step types the address and
    // its own Enter moves on to the button, then the second Enter presses that button. The focus
    // after each step is thus part of what is tested.
    const TPassoTeclado Enter;
    const TPassoTeclado Email{"edtEmail", QStringLiteral("ana@exemplo.com.br")};
    const TPassoTeclado Codigo{"edtCodigo", QStringLiteral("123456")};
    // Puts the focus on a named button and types nothing, so the Enter that ends the step presses
    // it.
    const auto botao = [](const char *ANome) { return TPassoTeclado{ANome, QString()}; };
    // Makes a router that refuses one target. The inner lambda copies its three values because it
    // is stored in the static table and runs long after this call has returned.
    const auto falha = [](const QByteArray &AMetodo, const QByteArray &AAlvo, int AStatus) {
        return [=](TServidorHTTPFalso &AServidor) {
            AServidor.Rotear(AMetodo, AAlvo, ErroPlataforma(AStatus, "RECUSADO"));
        };
    };
    const auto identificacao = TTelaPlataforma::Identificacao;
    const auto assistente = TTelaPlataforma::Assistente;
    // Filled on the first call only. {Email, Enter, Codigo, Enter} reaches the list of
    // connections, and one more Enter connects to the first, which closes the dialog and so has a
    // null focus. A failed confirmation differs by dialog: after a 503 the identification offers
    // its repeat button, after a 400 the wizard returns to the code field.
    static const QList<TCasoFocoPlataforma> Casos = {
        {"identificação: ao abrir, no e-mail", identificacao, {}, {}, "edtEmail"},
        {"identificação: código enviado, no código", identificacao, {}, {Email, Enter}, "edtCodigo"},
        {"identificação: registro sem resposta, em Repetir identificação",
         identificacao,
         falha("POST", "/v1/plataforma/identificacoes", 503),
         {Email, Enter},
         "btnRegistrar"},
        {"identificação: código reenviado, no código",
         identificacao,
         {},
         {Email, Enter, botao("btnEnviar")},
         "edtCodigo"},
        {"identificação: confirmação sem resposta, em Repetir confirmação",
         identificacao,
         falha("POST", "/v1/plataforma/identificacoes/confirmacao", 503),
         {Email, Enter, Codigo, Enter},
         "btnConfirmar"},
        {"identificação: conexões listadas, na lista",
         identificacao,
         {},
         {Email, Enter, Codigo, Enter},
         "grdClientes"},
        {"identificação: nenhuma conexão, em Cadastrar empresa",
         identificacao,
         [](TServidorHTTPFalso &AServidor) {
             // Replaces the two connections of RotearPlataformaAceita with an empty page, so there
             // is no list to take the focus.
             AServidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                              RespostaPlataforma(200, "{\"clientes\":[],\"proximo_cursor\":null}"));
         },
         {Email, Enter, Codigo, Enter},
         "btnCadastrar"},
        {"identificação: sessão recusada, em Trocar e-mail",
         identificacao,
         falha("GET", "/v1/plataforma/identificacoes/clientes?limite=50", 401),
         {Email, Enter, Codigo, Enter},
         "btnEncerrar"},
        {"identificação: encerrada, no e-mail",
         identificacao,
         {},
         {Email, Enter, Codigo, Enter, botao("btnEncerrar")},
         "edtEmail"},
        {"identificação: Enter na lista conecta à primeira conexão",
         identificacao,
         {},
         {Email, Enter, Codigo, Enter, Enter},
         nullptr},
        {"identificação: Conectar sem clique na lista",
         identificacao,
         {},
         {Email, Enter, Codigo, Enter, botao("btnSelecionar")},
         nullptr},
        {"cadastro: ao abrir, no e-mail", assistente, {}, {}, "edtEmail"},
        {"cadastro: código enviado, no código", assistente, {}, {Email, Enter}, "edtCodigo"},
        {"cadastro: código recusado, no código",
         assistente,
         falha("POST", "/v1/plataforma/identificacoes/confirmacao", 400),
         {Email, Enter, Codigo, Enter},
         "edtCodigo"},
        {"cadastro: e-mail confirmado, na empresa",
         assistente,
         {},
         {Email, Enter, Codigo, Enter},
         "edtEmpresa"},
        {"cadastro: endereço previsto, em Finalizar cadastro",
         assistente,
         {},
         {Email,
          Enter,
          Codigo,
          Enter,
          {"edtEmpresa", QStringLiteral("Padaria")},
          {"edtResponsavel", QStringLiteral("Ana")},
          {"edtLogin", QStringLiteral("admin")},
          {"edtSenha", QStringLiteral("senha-muito-longa")},
          {"edtConfirmarSenha", QStringLiteral("senha-muito-longa")},
          Enter},
         "btnAvancar"},
    };
    return Casos;
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so no row sees
// the local data of another.
class TTestePlataformaTelas : public QObject
{
    Q_OBJECT

private:
    // Created in init and released in cleanup, never shared between rows.
    std::unique_ptr<TDadosLocaisTeste> FDadosLocais;

private slots:
    void initTestCase() { ConfigurarIdentidadePlataformaTeste(); }
    void init() { FDadosLocais = std::make_unique<TDadosLocaisTeste>(); }
    void cleanup()
    {
        // The dialogs are gone by now but their remote operations may still be running. They must
        // end before the local data is released, or they could outlast the environment they
        // started in.
        QVERIFY(TOperacaoRemota::AguardarOperacoes(10000));
        FDadosLocais.reset();
    }

    // A refused step marks every refused field where the window shows the mark (a field fills its panel in
    // both dialogs) and takes the focus to the first one, so the person sees why and types at once.
    void recusaMarcaEFoca_data()
    {
        // The row carries only its index; the structures with their functions stay in the static
        // table, so they need no registration with Qt's type system.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRecusa().size(); ++i)
            QTest::newRow(CasosRecusa().at(i).Nome) << i;
    }

    void recusaMarcaEFoca()
    {
        QFETCH(int, caso);
        const TCasoRecusa &Caso = CasosRecusa().at(caso);
        TDialogoEntrada dialogo(Caso.Assistente);
        // The application has a focus widget only while one of its windows is active, so without
        // this wait the focus check could fail on timing alone.
        QVERIFY(QTest::qWaitForWindowActive(dialogo.Form()));
        if (Caso.Preparar)
            Caso.Preparar(dialogo);
        // A macro that fails inside Preparar returns from that helper only. This stops the test
        // before it clicks in the wrong step.
        QVERIFY(!QTest::currentTestFailed());
        // Taken after the preparation, which may have sent requests itself: AteOCodigo alone
        // accounts for two.
        const int requisicoes = dialogo.Servidor.QuantidadeRequisicoes();

        Clicar(dialogo.Form(), Caso.Botao);

        // An unchanged count means that the dialog refused the step itself and the platform never
        // heard of it.
        QCOMPARE(dialogo.Servidor.QuantidadeRequisicoes(), requisicoes);
        QCOMPARE(ControlesMarcados(dialogo.Form()), Caso.Marcados);
        // A mark that exists but is cut off would tell the person nothing, so marks out of view
        // are listed separately and none may appear.
        QCOMPARE(MarcasForaDeVista(dialogo.Form()), QStringList());
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(Caso.Foco));
    }

    // The status line says each message in its tone: a request or a wait informs, a step done is a success,
    // only a failure is in the danger colour.
    void tomDoStatus_data()
    {
        // Indexes again, read back from the same static table in tomDoStatus.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTom().size(); ++i)
            QTest::newRow(CasosTom().at(i).Nome) << i;
    }

    void tomDoStatus()
    {
        QFETCH(int, caso);
        const TCasoTom &Caso = CasosTom().at(caso);
        TDialogoEntrada dialogo(Caso.Assistente);
        if (Caso.Preparar)
            Caso.Preparar(dialogo);
        // Without this check a preparation that stopped half-way would show up as a wrong message
        // and hide the real cause.
        QVERIFY(!QTest::currentTestFailed());
        // Nothing between the preparation and these checks runs the event loop, which keeps a
        // waiting message on the label until it has been read.
        auto *status = Controle<QLabel>(dialogo.Form(), "lblStatus");
        QVERIFY2(status->text().startsWith(Caso.Inicio), qPrintable(status->text()));
        // Reads the colour from the label's palette, so the tone has to be applied there to be
        // seen by this test.
        QCOMPARE(status->palette().color(QPalette::WindowText), CorTextoDoTom(Caso.Tom));
    }

    // The road: e-mail, code e-mailed at once, confirmation, first page without a cursor, the next page with
    // its cursor, an unavailable row cannot connect, an available one closes with its destination.
    void identificacaoCaminho()
    {
        // The request count works as the clock of this test: 2 after registering and sending the
        // code, 4 after confirming and listing, then 5, 6, 7 and 8 for next, previous, next and
        // refresh. An extra or missing request shows at the step that caused it.
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        // The only row of the first page is unavailable, so the connect button can be tested in
        // its disabled state before the next page is opened.
        servidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                        RespostaPlataforma(200, "{\"clientes\":[" +
                                                    Cliente(Ambiente1, "Mercado Central", false) +
                                                    "],\"proximo_cursor\":\"" + Cursor43.toLatin1() + "\"}"));
        // The query string is part of the route, so the page with the cursor is answered apart
        // from the first one.
        servidor.Rotear(
            "GET", "/v1/plataforma/identificacoes/clientes?limite=50&cursor=" + Cursor43.toLatin1(),
            RespostaPlataforma(200, "{\"clientes\":[" + Cliente(Ambiente2, "Padaria Boa Vista", true) +
                                        "],\"proximo_cursor\":null}"));
        servidor.Rotear("POST", "/v1/plataforma/identificacoes/clientes/selecao",
                        RespostaPlataforma(200, "{\"uuid_ambiente\":\"" + Ambiente2 +
                                                    "\",\"url_login\":\"https://padaria.exemplo.com.br\"}"));
        std::unique_ptr<TPlataformaIdentificacaoForm> form(CriarFormulario<TPlataformaIdentificacaoForm>());
        // Before Configurar the form has no platform to talk to, and the button must not offer a
        // request.
        QVERIFY(!Controle<TBotao>(form.get(), "btnRegistrar")->isEnabled());
        form->Configurar(servidor.Origem());
        // The form accepts its origin only once; a second call throws and the first configuration
        // remains in use below.
        QCOMPARE(MensagemDaFalha([&] { form->Configurar(servidor.Origem()); }),
                 QStringLiteral("A identificação já foi configurada."));

        // The screen's own validation sends nothing.
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("não é e-mail"));
        Clicar(form.get(), "btnRegistrar");
        // Checked right after the click, without a wait, as the refusal is made in the form.
        QCOMPARE(servidor.QuantidadeRequisicoes(), 0);

        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("Ana@Exemplo.com.br"));
        Clicar(form.get(), "btnRegistrar");
        // One click gives two requests: the registration, then the code. Waiting for the count
        // first keeps the next line from passing between the two.
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 2);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(form->Estado(), aifAguardandoCodigo);
        QVERIFY(Texto(form.get(), "lblStatus").startsWith(QStringLiteral("Código enviado.")));
        // The address can no longer be edited once a code is awaited for it.
        QVERIFY(Controle<TCampoTexto>(form.get(), "edtEmail")->isReadOnly());
        QVERIFY(Controle<TBotao>(form.get(), "btnEncerrar")->isHidden());

        Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("123456"));
        Clicar(form.get(), "btnConfirmar");
        // Again two requests for one click, the confirmation and the first page of connections.
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 4);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(form->Estado(), aifIdentificado);
        QCOMPARE(servidor.UltimaRequisicao().Alvo,
                 QByteArray("/v1/plataforma/identificacoes/clientes?limite=50"));
        // The expected token comes from what the server holds, not from a literal, so the listing
        // must use the one that belongs to this very confirmation.
        QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Authorization"),
                 "Bearer " + TokenConfirmadoEnviado(servidor));
        // The form is never shown in this test, so isVisible() would be false for everything;
        // isVisibleTo asks whether the card would show together with its form.
        QVERIFY(Controle<QWidget>(form.get(), "crdConexoes")->isVisibleTo(form.get()));
        QCOMPARE(Texto(form.get(), "lblTitulo"), QStringLiteral("2 de 2 · Escolha a conexão"));

        auto *grade = Controle<QTableWidget>(form.get(), "grdClientes");
        grade->setCurrentCell(0, 0);
        // The current row is unavailable, so it can be looked at but not connected to. There is no
        // earlier page either.
        QVERIFY(!Controle<TBotao>(form.get(), "btnSelecionar")->isEnabled());
        QVERIFY(!Controle<TBotao>(form.get(), "btnAnterior")->isEnabled());
        // Sends the cursor received with the first page, which leads to the only row that can be
        // chosen.
        Clicar(form.get(), "btnProxima");
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 5);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(grade->item(0, 1)->text(), QStringLiteral("Disponível"));
        // Back to the first page with the empty cursor, and forward again with the recorded one.
        QVERIFY(Controle<TBotao>(form.get(), "btnAnterior")->isEnabled());
        QVERIFY(!Controle<TBotao>(form.get(), "btnProxima")->isEnabled());
        Clicar(form.get(), "btnAnterior");
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 6);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(servidor.UltimaRequisicao().Alvo,
                 QByteArray("/v1/plataforma/identificacoes/clientes?limite=50"));
        Clicar(form.get(), "btnProxima");
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 7);
        QTRY_VERIFY(!form->Processando());
        // Refreshing asks for the page on screen and not the first one, hence the cursor in the
        // target below.
        Clicar(form.get(), "btnAtualizar");
        QTRY_COMPARE(servidor.QuantidadeRequisicoes(), 8);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(servidor.UltimaRequisicao().Alvo,
                 "/v1/plataforma/identificacoes/clientes?limite=50&cursor=" + Cursor43.toLatin1());
        // The rows have been loaded anew, so the test makes the first one current again before it
        // asks whether it can connect.
        grade->setCurrentCell(0, 0);
        QVERIFY(Controle<TBotao>(form.get(), "btnSelecionar")->isEnabled());
        Clicar(form.get(), "btnSelecionar");
        // The dialog closes itself once the selection has been answered, so the result is awaited
        // and not read at once.
        QTRY_COMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(form->Destino().UUIDAmbiente, QString::fromLatin1(Ambiente2));
        QCOMPARE(form->Destino().URLLogin, QStringLiteral("https://padaria.exemplo.com.br"));
        // The selection answer has only the id and the address; the name is kept from the row that
        // was chosen.
        QCOMPARE(form->Destino().NomeCliente, QStringLiteral("Padaria Boa Vista"));
    }

    // Shown at each step the dialog cuts no text: every caption whole (a button is as wide as its caption),
    // the status line as tall as its message (its panel grows for a failure with its support code), and the
    // connections' first column as wide as its header once their card shows.
    void identificacaoTextosInteiros_data()
    {
        // An empty rotaRecusada means that no request fails. confirmar tells whether the test goes
        // on to the code, and estado is the state where it must stop, held as int so that QFETCH
        // needs no registered type.
        QTest::addColumn<QByteArray>("rotaRecusada");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<int>("estado");
        QTest::newRow("registro sem resposta: Repetir identificação")
            << QByteArray("/v1/plataforma/identificacoes") << false << int(aifRegistroPendente);
        QTest::newRow("código enviado: Confirmar e-mail, Reenviar código")
            << QByteArray() << false << int(aifAguardandoCodigo);
        QTest::newRow("confirmação sem resposta, com código de suporte")
            << QByteArray("/v1/plataforma/identificacoes/confirmacao") << true << int(aifConfirmacaoPendente);
        QTest::newRow("conexões da conta") << QByteArray() << true << int(aifIdentificado);
    }

    void identificacaoTextosInteiros()
    {
        QFETCH(QByteArray, rotaRecusada);
        QFETCH(bool, confirmar);
        QFETCH(int, estado);
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        // Routed after the accepting answers so that the refusal wins. The message is long on
        // purpose: it has to wrap, which is what makes the status panel grow.
        if (!rotaRecusada.isEmpty())
            servidor.Rotear(
                "POST", rotaRecusada,
                ErroPlataforma(503, "PLATAFORMA_INDISPONIVEL",
                               "A Plataforma está indisponível no momento. Aguarde alguns minutos "
                               "e tente de novo; se persistir, informe o código ao suporte."));
        servidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                        RespostaPlataforma(200, "{\"clientes\":[" +
                                                    Cliente(Ambiente1, "Mercado Central", true) + "," +
                                                    Cliente(Ambiente2, "Padaria Boa Vista", false) +
                                                    "],\"proximo_cursor\":null}"));
        // Unlike the path test this one shows the form, since sizes mean something only after a
        // real layout.
        std::unique_ptr<TPlataformaIdentificacaoForm> form(CriarFormulario<TPlataformaIdentificacaoForm>());
        form->Configurar(servidor.Origem());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
        Clicar(form.get(), "btnRegistrar");
        if (confirmar) {
            // The code field is used only after the first click has been fully answered. In rows
            // that do not confirm, the wait further down covers that same click.
            QTRY_COMPARE(form->Estado(), aifAguardandoCodigo);
            QTRY_VERIFY(!form->Processando());
            Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("123456"));
            Clicar(form.get(), "btnConfirmar");
        }
        QTRY_COMPARE(int(form->Estado()), estado);
        QTRY_VERIFY(!form->Processando());
        // Lets pending layout work finish, as a new message or card may change sizes only once its
        // events have been handled.
        QCoreApplication::processEvents();

        QCOMPARE(DefeitosDeDisposicao(form.get()), QStringList());
        auto *status = Controle<QLabel>(form.get(), "lblStatus");
        if (!rotaRecusada.isEmpty())
            QVERIFY(status->text().contains(QStringLiteral("Código de suporte")));
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // smaller label would cut its last lines.
        QVERIFY2(status->height() >= status->heightForWidth(status->width()), qPrintable(status->text()));
        // The panel keeps at least 72 pixels, even when its message is short.
        QVERIFY(status->parentWidget()->height() >= 72);
        auto *grade = Controle<QTableWidget>(form.get(), "grdClientes");
        // The grid shows only in the row that reaches the connections; in the others there is no
        // column to measure.
        if (grade->isVisible()) {
            const QString cabecalho = grade->horizontalHeaderItem(0)->text();
            // Measured with the header's own font, because the width of the same words changes
            // with the font.
            QVERIFY2(grade->columnWidth(0) >=
                         grade->horizontalHeader()->fontMetrics().horizontalAdvance(cabecalho),
                     qPrintable(QString::number(grade->columnWidth(0))));
        }
    }

    // A 401 on listing: the list is cleared, the e-mail card is back, only "Trocar e-mail" is offered, and
    // the status says the refusal is not an empty list.
    void identificacaoRecusada()
    {
        // Registration and confirmation succeed, and only the listing is refused, so the failure
        // comes after the e-mail has already been confirmed.
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        servidor.Rotear("GET", "/v1/plataforma/identificacoes/clientes?limite=50",
                        ErroPlataforma(401, "IDENTIFICACAO_NAO_AUTORIZADA", "Identificação não autorizada."));
        std::unique_ptr<TPlataformaIdentificacaoForm> form(CriarFormulario<TPlataformaIdentificacaoForm>());
        form->Configurar(servidor.Origem());
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
        Clicar(form.get(), "btnRegistrar");
        QTRY_COMPARE(form->Estado(), aifAguardandoCodigo);
        QTRY_VERIFY(!form->Processando());
        Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("123456"));
        Clicar(form.get(), "btnConfirmar");
        // A state of its own, different from aifIdentificado with no rows, so the form can tell a
        // refused session from an account without connections.
        QTRY_COMPARE(form->Estado(), aifSessaoRecusada);
        QTRY_VERIFY(!form->Processando());
        // Only the ending is compared, because the form's explanation follows the text that came
        // from the platform.
        QVERIFY(Texto(form.get(), "lblStatus")
                    .endsWith(
                        QStringLiteral(" Identificação recusada; não significa ausência de clientes. Feche e "
                                       "identifique-se novamente.")));
        QVERIFY(Controle<QWidget>(form.get(), "crdEmail")->isVisibleTo(form.get()));
        QVERIFY(Controle<TBotao>(form.get(), "btnEncerrar")->isVisibleTo(form.get()));
        // Each of these would continue a session the platform has refused, so none may be offered;
        // the failing name is printed.
        for (const char *nome : {"btnRegistrar", "btnConfirmar", "btnEnviar"})
            QVERIFY2(!Controle<TBotao>(form.get(), nome)->isVisibleTo(form.get()), nome);
    }

    // Driven by the keyboard, each action ends with the focus where the person goes on, never on Fechar,
    // so the next Enter continues: the field to fill, the list to choose from (its first connection
    // current, so Enter or Conectar connects at once), or the button that repeats or continues.
    void focoAposAcao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFocoPlataforma().size(); ++i)
            QTest::newRow(CasosFocoPlataforma().at(i).Nome) << i;
    }

    void focoAposAcao()
    {
        QFETCH(int, caso);
        const TCasoFocoPlataforma &Caso = CasosFocoPlataforma().at(caso);
        TDialogoEntrada dialogo(Caso.Tela == TTelaPlataforma::Assistente,
                                [&Caso](TServidorHTTPFalso &AServidor) {
                                    // The accepting routes go first and the row's own after them,
                                    // because the later registration replaces the earlier one for
                                    // the same target.
                                    RotearPlataformaAceita(AServidor);
                                    if (Caso.Rotear)
                                        Caso.Rotear(AServidor);
                                });
        // Form() returns a plain QWidget, while the closing checks need the result() of a QDialog.
        auto *form = qobject_cast<QDialog *>(dialogo.Form());
        QVERIFY(QTest::qWaitForWindowActive(form));

        for (const TPassoTeclado &passo : Caso.Passos) {
            // A dialog that closes too early would otherwise fail later with a misleading message
            // about the focus.
            QVERIFY2(form->isVisible(), "o diálogo fechou antes do fim");
            if (passo.Controle) {
                auto *controle = Controle<QWidget>(form, passo.Controle);
                // Only steps that name a control move the focus by hand. For the others the
                // dialog's own choice is used, and a wrong one sends Enter to the wrong place.
                controle->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(controle, passo.Texto);
            }
            // The key is given to the form and not to passo.Controle, so a step without a control
            // works in the same way.
            TeclaNaPagina(form, Qt::Key_Return);
            // The next key waits until the answer has been handled, since it is the answer that
            // moves the focus.
            QTRY_VERIFY(!dialogo.Processando());
        }

        // Such rows are all for the identification, so Identificacao() is not null here. The
        // return skips the focus check, which has no meaning for a closed dialog.
        if (!Caso.Foco) {
            QTRY_COMPARE(form->result(), int(QDialog::Accepted));
            QCOMPARE(dialogo.Identificacao()->Destino().UUIDAmbiente, QString::fromLatin1(Ambiente1));
            QCOMPARE(dialogo.Identificacao()->Destino().NomeCliente, QStringLiteral("Mercado Central"));
            return;
        }
        QVERIFY2(form->isVisible(), "o diálogo fechou");
        // Read without a wait: the focus must already be in place when processing ends, or a quick
        // Enter would go astray.
        QWidget *foco = QApplication::focusWidget();
        QVERIFY2(foco, "nada tem o foco");
        QCOMPARE(foco->objectName(), QString::fromLatin1(Caso.Foco));
    }

    // Closed while an action runs: the late outcome changes nothing (and touches no freed screen).
    void identificacaoFechadaDuranteAcao()
    {
        TServidorHTTPFalso servidor;
        TRespostaRoteirizada lenta = RegistroEcoado();
        // The 300 ms delay keeps the request unanswered while the form is destroyed just below.
        lenta.AtrasoAntesMs = 300;
        servidor.Rotear("POST", "/v1/plataforma/identificacoes", lenta);
        std::unique_ptr<TPlataformaIdentificacaoForm> form(CriarFormulario<TPlataformaIdentificacaoForm>());
        form->Configurar(servidor.Origem());
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
        Clicar(form.get(), "btnRegistrar");
        // Proves that the action is really under way; otherwise the test would only destroy an
        // idle form.
        QVERIFY(form->Processando());
        form.reset();
        // The operation outlives its form and is awaited, then the queued events are handled, so a
        // late result has every chance to arrive before the count is checked.
        QVERIFY(TOperacaoRemota::AguardarOperacoes(10000));
        QCoreApplication::processEvents();
        // Only the registration was sent. A living form would have followed it with the request
        // for the code, making two.
        QCOMPARE(servidor.QuantidadeRequisicoes(), 1);
    }

    // A new registration, step by step, up to the first login: the request file exists after a finalisation
    // that failed, "Voltar" no longer works, the retry sends the same request, the preparation is polled and
    // "pronto" closes with the destination.
    void assistenteCaminho()
    {
        QTemporaryDir pasta;
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        servidor.Rotear("POST", "/v1/plataforma/cadastros/previsao",
                        TRespostaRoteirizada::Json(200, "{\"host_sugerido\":\"padaria.exemplo.com.br\"}"));
        // The finalisation fails and its follow-up query fails too; the second attempt is accepted.
        servidor.RotearSequencia("POST", "/v1/plataforma/cadastros/finalizacao",
                                 {ErroPlataforma(503, "INDISPONIVEL", "Tente mais tarde."),
                                  TRespostaRoteirizada::Json(202, "{\"situacao\":\"cadastro_aceito\"}")});
        // Builds one progress answer that repeats the id of the request it replies to. The body
        // starts with {"uuid_solicitacao":" which is 21 characters, so mid(21, 36) cuts out the
        // 36-character id. This holds only while that key comes first and without spaces.
        auto execucao = [](const QByteArray &ASituacao, int AEtapa) {
            TRespostaRoteirizada resposta = TRespostaRoteirizada::Json(200, QByteArray());
            resposta.CorpoDaRequisicao = [ASituacao, AEtapa](const TRequisicaoGravada &ARequisicao) {
                QByteArray corpo = "{\"uuid_solicitacao\":\"" + ARequisicao.Corpo.mid(21, 36) +
                                   "\",\"situacao\":\"" + ASituacao +
                                   "\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":" +
                                   QByteArray::number(AEtapa);
                // Only the finished state brings the login address and the environment; the other
                // states leave both fields out.
                if (ASituacao == "pronto")
                    corpo +=
                        ",\"url_primeiro_login\":\"https://padaria.exemplo.com.br\",\"uuid_ambiente\":\"" +
                        Ambiente1 + "\"";
                return corpo + "}";
            };
            return resposta;
        };
        // One answer per query, in order: 404 after the failed finalisation, stage 2 after the
        // accepted one, and "pronto" when the timer method is called. An extra query by the form
        // would use up the next answer too early.
        servidor.RotearSequencia(
            "POST", "/v1/plataforma/cadastros/execucao",
            {ErroPlataforma(404, "NAO_ENCONTRADO"), execucao("preparando", 2), execucao("pronto", 5)});

        std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
            CriarFormulario<TPlataformaCadastroAssistenteForm>());
        form->Configurar(servidor.Origem(), pasta.path(), QString());
        QCOMPARE(Controle<TBotao>(form.get(), "btnAvancar")->text(), QStringLiteral("Enviar código"));
        // With no stored request in the new folder there is nothing to resume, so the list stays
        // hidden.
        QVERIFY(!Controle<QWidget>(form.get(), "cmbPedido")->isVisibleTo(form.get()));

        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
        Clicar(form.get(), "btnAvancar");
        // Step 2 appears at once, before the platform has answered, so no wait is needed.
        QCOMPARE(form->Etapa(), 2);
        QTRY_VERIFY(!form->Processando());
        QCOMPARE(Texto(form.get(), "lblStatus"), QStringLiteral("Informe o código recebido no e-mail."));
        Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("123456"));
        Clicar(form.get(), "btnAvancar");
        QTRY_COMPARE(form->Etapa(), 3);
        QTRY_VERIFY(!form->Processando());
        // Back from step 3 lands on step 1; the same e-mail goes straight to step 3 without a new code.
        form->VoltarClick();
        QCOMPARE(form->Etapa(), 1);
        // The baseline for proving that the e-mail already confirmed is reused; step 3 is then
        // reached within the click itself.
        const int enviados = servidor.QuantidadeRequisicoes();
        Clicar(form.get(), "btnAvancar");
        QCOMPARE(form->Etapa(), 3);
        QCOMPARE(servidor.QuantidadeRequisicoes(), enviados);

        // The spaces are deliberate: the stored request and the destination must both hold
        // "Padaria" without them.
        Controle<TCampoTexto>(form.get(), "edtEmpresa")->setText(QStringLiteral(" Padaria "));
        Controle<TCampoTexto>(form.get(), "edtResponsavel")->setText(QStringLiteral("Ana"));
        Controle<TCampoTexto>(form.get(), "edtLogin")->setText(QStringLiteral("admin"));
        Controle<TCampoTexto>(form.get(), "edtSenha")->setText(QStringLiteral("12345678901"));
        Controle<TCampoTexto>(form.get(), "edtConfirmarSenha")->setText(QStringLiteral("12345678901"));
        Clicar(form.get(), "btnAvancar");
        QCOMPARE(form->Etapa(), 3); // 11 characters
        // 17 characters, so the same click now passes the 12-character minimum and asks the
        // platform for the suggested address.
        Controle<TCampoTexto>(form.get(), "edtSenha")->setText(QStringLiteral("senha-muito-longa"));
        Controle<TCampoTexto>(form.get(), "edtConfirmarSenha")->setText(QStringLiteral("senha-muito-longa"));
        Clicar(form.get(), "btnAvancar");
        QTRY_COMPARE(form->Etapa(), 4);
        QTRY_VERIFY(!form->Processando());
        QVERIFY(Texto(form.get(), "lblRevisao")
                    .contains(QStringLiteral("Endereço sugerido: https://padaria.exemplo.com.br")));

        Clicar(form.get(), "btnAvancar");
        QTRY_VERIFY(Texto(form.get(), "lblStatus")
                        .startsWith(QStringLiteral("Não foi possível confirmar o recebimento.")));
        QCOMPARE(form->Etapa(), 4);
        // The id exists although the finalisation failed, which means that the request was created
        // before the platform accepted it.
        QVERIFY(!form->UUIDPedido().isEmpty());
        // Read back from disk through a separate object, so the check does not rely on what the
        // form has in memory.
        const TPlataformaCadastroSolicitacao guardado =
            TPlataformaCadastroSolicitacaoLocal(servidor.Origem(), pasta.path(), form->UUIDPedido())
                .Carregar();
        QCOMPARE(guardado.NomeEmpresa, QStringLiteral("Padaria"));
        QVERIFY(!Controle<TBotao>(form.get(), "btnVoltar")->isEnabled());
        // Called directly because the button is disabled: the method itself must also refuse to go
        // back once a request may have been received.
        form->VoltarClick();
        QCOMPARE(form->Etapa(), 4);

        // The second finalisation gets the 202, and the query after it reports stage 2, so the
        // form stays open and starts polling.
        Clicar(form.get(), "btnAvancar");
        QTRY_COMPARE(form->Etapa(), 5);
        QTRY_VERIFY(!form->Processando());
        QVERIFY(Texto(form.get(), "lblStatus")
                    .startsWith(QStringLiteral("Criando a empresa e seu administrador...")));
        QVERIFY(Controle<QTimer>(form.get(), "tmrAndamento")->isActive());
        QCOMPARE(Controle<QTimer>(form.get(), "tmrAndamento")->interval(), 5000);
        // Both attempts must carry the credential saved on disk. A new one would make the retry a
        // different registration to the platform.
        int finalizacoes = 0;
        for (const TRequisicaoGravada &requisicao : servidor.Requisicoes())
            if (requisicao.Alvo == "/v1/plataforma/cadastros/finalizacao") {
                ++finalizacoes;
                QVERIFY(requisicao.Corpo.contains("\"credencial_continuacao\":\"" +
                                                  guardado.CredencialContinuacao.toLatin1() + "\""));
            }
        QCOMPARE(finalizacoes, 2);

        // Runs the timer's method by hand to avoid the five-second interval, and receives the last
        // scripted answer, "pronto".
        form->AndamentoTimer();
        QTRY_COMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(form->Destino().UUIDAmbiente, QString::fromLatin1(Ambiente1));
        QCOMPARE(form->Destino().URLLogin, QStringLiteral("https://padaria.exemplo.com.br"));
        QCOMPARE(form->Destino().NomeCliente, QStringLiteral("Padaria"));
        // The password must not remain in its field once the registration is complete.
        QVERIFY(Controle<TCampoTexto>(form.get(), "edtSenha")->text().isEmpty());
    }

    // Stored requests are offered at step 1; choosing one resumes it at step 5 without a code.
    void assistenteRetomada()
    {
        QTemporaryDir pasta;
        TServidorHTTPFalso servidor;
        // Created with the same origin and folder the form gets, and before Configurar, so the
        // request is already on disk when the form looks for it.
        const TPlataformaCadastroLocalSolicitacao pedido =
            TPlataformaCadastroSolicitacoesLocais(servidor.Origem(), pasta.path())
                .Criar(QStringLiteral("Padaria"), QStringLiteral("Ana"),
                       QStringLiteral("ana@exemplo.com.br"));
        TRespostaRoteirizada falha = TRespostaRoteirizada::Json(200, QByteArray());
        // The id is cut from the request body by position, as in assistenteCaminho, so the answer
        // matches whichever request was asked about.
        falha.CorpoDaRequisicao = [](const TRequisicaoGravada &ARequisicao) {
            return "{\"uuid_solicitacao\":\"" + ARequisicao.Corpo.mid(21, 36) +
                   "\",\"situacao\":\"falha\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":3}";
        };
        servidor.Rotear("POST", "/v1/plataforma/cadastros/execucao", falha);
        std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
            CriarFormulario<TPlataformaCadastroAssistenteForm>());
        form->Configurar(servidor.Origem(), pasta.path(), QString());
        auto *lista = Controle<QComboBox>(form.get(), "cmbPedido");
        QVERIFY(lista->isVisibleTo(form.get()));
        QCOMPARE(lista->count(), 2);
        // The caption joins the company's name to the first eight characters of the id, which
        // tells apart two requests for the same company.
        QCOMPARE(lista->itemText(1), QStringLiteral("Padaria · ") + pedido.UUIDSolicitacao.left(8));
        // Nothing is chosen beforehand, so the first click only asks for a choice and sends no
        // request.
        QCOMPARE(lista->currentIndex(), -1);
        QVERIFY(!Controle<TCampoTexto>(form.get(), "edtEmail")->isEnabled());
        QCOMPARE(Controle<TBotao>(form.get(), "btnAvancar")->text(), QStringLiteral("Continuar"));
        Clicar(form.get(), "btnAvancar");
        QCOMPARE(Texto(form.get(), "lblStatus"),
                 QStringLiteral("Escolha um cadastro para retomar ou cadastrar outra empresa."));
        lista->setCurrentIndex(1);
        // Choosing the entry fills in the address from the stored request.
        QCOMPARE(Controle<TCampoTexto>(form.get(), "edtEmail")->text(), QStringLiteral("ana@exemplo.com.br"));
        QCOMPARE(Controle<TBotao>(form.get(), "btnAvancar")->text(), QStringLiteral("Retomar cadastro"));
        Clicar(form.get(), "btnAvancar");
        QCOMPARE(form->Etapa(), 5);
        QTRY_VERIFY(!form->Processando());
        // The single request is the progress query; no code was sent or confirmed on the way to
        // step 5.
        QCOMPARE(servidor.QuantidadeRequisicoes(), 1);
        QCOMPARE(Texto(form.get(), "lblStatus"),
                 QStringLiteral(
                     "Não foi possível concluir a liberação do acesso. O pedido está preservado. Entre em "
                     "contato com o suporte."));
        // "falha" is a final answer, so the form stops asking and keeps the same request id.
        QVERIFY(!Controle<QTimer>(form.get(), "tmrAndamento")->isActive());
        QCOMPARE(form->UUIDPedido(), pedido.UUIDSolicitacao);
    }
    // A confirmation answered with 503 stays pending: "Repetir confirmação" resends the same code although
    // the field is empty; one answered with 400 asks for a new code.
    void identificacaoConfirmacaoPendente()
    {
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        // The same code meets two outcomes: the 503 leaves its result unknown, and the 400 refuses
        // it for certain. The form must keep the first pending and end the second.
        servidor.RotearSequencia("POST", "/v1/plataforma/identificacoes/confirmacao",
                                 {ErroPlataforma(503, "INDISPONIVEL", "Tente mais tarde."),
                                  ErroPlataforma(400, "CODIGO_INVALIDO", "Código inválido.")});
        std::unique_ptr<TPlataformaIdentificacaoForm> form(CriarFormulario<TPlataformaIdentificacaoForm>());
        form->Configurar(servidor.Origem());
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
        Clicar(form.get(), "btnRegistrar");
        QTRY_COMPARE(form->Estado(), aifAguardandoCodigo);
        QTRY_VERIFY(!form->Processando());
        Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("654321"));
        Clicar(form.get(), "btnConfirmar");
        QTRY_COMPARE(form->Estado(), aifConfirmacaoPendente);
        QTRY_VERIFY(!form->Processando());
        QVERIFY(Texto(form.get(), "lblStatus")
                    .endsWith(QStringLiteral(
                        " Repita a confirmação para consultar o resultado da mesma tentativa.")));
        QCOMPARE(Controle<TBotao>(form.get(), "btnConfirmar")->text(), QStringLiteral("Repetir confirmação"));
        // The field is cleared while the form still remembers the code, so repeating does not
        // depend on the person typing it again.
        QVERIFY(Controle<TCampoTexto>(form.get(), "edtCodigo")->text().isEmpty());
        Clicar(form.get(), "btnConfirmar");
        QTRY_COMPARE(form->Estado(), aifAguardandoCodigo);
        QTRY_VERIFY(!form->Processando());
        // The body of the second attempt shows the code of the first, 654321, although the field
        // was empty at the click.
        QVERIFY(servidor.UltimaRequisicao().Corpo.contains("\"codigo\":\"654321\""));
        QCOMPARE(Controle<TBotao>(form.get(), "btnConfirmar")->text(), QStringLiteral("Confirmar e-mail"));
    }

    // The platform no longer accepts the e-mail confirmation during the preview: back to step 1 for the same
    // request; another 401 leaves the wizard where it was.
    void assistenteReconfirmaEmail()
    {
        // Both turns answer 401 and differ only in the error code, so the form has to read the
        // code and not just the status. Each turn has its own folder, server and form.
        for (const QByteArray &codigo : {QByteArray("IDENTIFICACAO_NAO_AUTORIZADA"), QByteArray("OUTRO")}) {
            QTemporaryDir pasta;
            TServidorHTTPFalso servidor;
            RotearIdentificacaoAceita(servidor);
            servidor.Rotear("POST", "/v1/plataforma/cadastros/previsao",
                            ErroPlataforma(401, codigo, "Recusado."));
            std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
                CriarFormulario<TPlataformaCadastroAssistenteForm>());
            form->Configurar(servidor.Origem(), pasta.path(), QString());
            Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("ana@exemplo.com.br"));
            Clicar(form.get(), "btnAvancar");
            QTRY_VERIFY(!form->Processando());
            Controle<TCampoTexto>(form.get(), "edtCodigo")->setText(QStringLiteral("123456"));
            Clicar(form.get(), "btnAvancar");
            QTRY_COMPARE(form->Etapa(), 3);
            QTRY_VERIFY(!form->Processando());
            Controle<TCampoTexto>(form.get(), "edtEmpresa")->setText(QStringLiteral("Padaria"));
            Controle<TCampoTexto>(form.get(), "edtResponsavel")->setText(QStringLiteral("Ana"));
            Controle<TCampoTexto>(form.get(), "edtLogin")->setText(QStringLiteral("admin"));
            Controle<TCampoTexto>(form.get(), "edtSenha")->setText(QStringLiteral("senha-muito-longa"));
            Controle<TCampoTexto>(form.get(), "edtConfirmarSenha")
                ->setText(QStringLiteral("senha-muito-longa"));
            // All the fields are valid, so this click does reach the preview route and any refusal
            // is the platform's.
            Clicar(form.get(), "btnAvancar");
            QTRY_VERIFY(!form->Processando());
            const bool reconfirmar = codigo == "IDENTIFICACAO_NAO_AUTORIZADA";
            QCOMPARE(form->Etapa(), reconfirmar ? 1 : 3);
            // The special code replaces the platform's text with an instruction to the person; any
            // other shows "Recusado." followed by the line with the request id.
            QCOMPARE(Texto(form.get(), "lblStatus"),
                     reconfirmar
                         ? QStringLiteral("Confirme seu e-mail novamente para continuar o mesmo pedido.")
                         : QStringLiteral("Recusado.\r\nCódigo de suporte: ") +
                               QString::fromLatin1(IdRequisicaoPlataforma));
        }
    }
};

// The application object is created before the test object and outlives it, as widgets need it.
// qExec returns the number of failed tests, so zero is the exit code of a full pass.
QUELVORA_PRINCIPAL_DE_TESTE(tst_plataforma_telas)
{
    TAplicacao aplicacao(argc, argv);
    TTestePlataformaTelas teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_plataforma_telas

#include "tst_plataforma_telas.moc"
