/*
 * Drives the program's main window through Qt Test, with scripted server answers in place of the
 * network and scripted replies in place of a person at the dialogs. A test usually routes the
 * answers it needs, signs in with Entrar, creates the window, queues the dialog replies and then
 * raises the action. It judges the outcome by the window's state, the recorded dialog calls, the
 * requests received and the counters of two small subclasses. The page registry is static, so it
 * is refilled before a test and emptied after it, while the session object is made anew. Replies
 * have to be queued before the action, because a modal dialog is answered while the action is
 * still running.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "shell/abas_frame.h"
#include "shell/form_base_acesso.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/menu_botao_frame.h"
#include "shell/menu_lateral_frame.h"
#include "shell/painel_inicial_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSvgRenderer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace tst_janela_principal {

namespace {

// The main window with the seams a test needs: a bare dialog in place of the login, and the end of the
// program and every close recorded instead of acted on.
class TJanelaTeste final : public TJanelaPrincipalForm
{
public:
    using TJanelaPrincipalForm::TJanelaPrincipalForm;

    // Tells the new login apart from the lock dialog, which does not pass through
    // CriarFormularioLogin: a re-authentication answered on the lock dialog leaves this at 0.
    int LoginsCriados = 0;
    // Stays 0 after a plain close of the window. It becomes 1 when an update is accepted or the
    // new login does not lead back to a working session.
    int ProgramaEncerrado = 0;
    QList<bool> Fechamentos; // accepted or not, in order

protected:
    // The bare QDialog is recorded under the class name "QDialog", which is how the tests
    // recognise the login among the modal calls. The window is its parent, so it cannot outlive
    // the window.
    QDialog *CriarFormularioLogin() override
    {
        ++LoginsCriados;
        auto *login = new QDialog(this);
        login->setObjectName(QStringLiteral("LoginTeste"));
        return login;
    }

    // Counting instead of ending keeps the test process running, so the checks after the action
    // can still be made.
    void EncerrarPrograma() override { ++ProgramaEncerrado; }

    // The base class decides first. A close event starts out accepted, so recording before that
    // call would note true even for a close that is then refused.
    void closeEvent(QCloseEvent *AEvento) override
    {
        TJanelaPrincipalForm::closeEvent(AEvento);
        Fechamentos.append(AEvento->isAccepted());
    }
};

// A page whose form answers the close question as told and counts the questions.
class TPaginaTeste final : public QWidget
{
public:
    // Tests flip this between two attempts on the same page, to see a refusal and then an
    // agreement.
    bool Aceitar = true;
    int Perguntas = 0;

protected:
    // The answer is set explicitly both ways, and the question is counted even when refused. A
    // count of 0 therefore proves that the window closed without consulting the page.
    void closeEvent(QCloseEvent *AEvento) override
    {
        ++Perguntas;
        AEvento->setAccepted(Aceitar);
    }
};

// Returns a copy of the answer with another token lifetime; with 0 seconds, "expires_in":3600
// becomes "expires_in":0 and the token is due at once. The match is on the exact text, so an
// answer written with other spacing or another lifetime comes back unchanged.
QByteArray ComExpiracao(const QByteArray &AResposta, int ASegundos)
{
    QByteArray resposta = AResposta;
    resposta.replace("\"expires_in\":3600", "\"expires_in\":" + QByteArray::number(ASegundos));
    return resposta;
}

// One company with two units. The second unit matters: it makes the header show the unit badge,
// and it makes a new login stop at the choice of company and unit. Tests replace the quoted text
// "Matriz" in it, so that text has to stay.
const QByteArray ContextosDuasUnidades =
    "{\"empresas\":[{\"id\":3,\"nome_legal\":\"Mercado Bom Preco LTDA\",\"nome_exibicao\":\"Bom Preco\","
    "\"empresa_padrao\":true,\"unidades\":[{\"id\":14,\"codigo\":\"001\",\"nome\":\"Matriz\",\"tipo\":"
    "\"Loja\"},"
    "{\"id\":15,\"codigo\":\"002\",\"nome\":\"Filial\",\"tipo\":\"Loja\"}]}]}";

// Fixed start of the warning shown when the logout request fails; the server's own message follows
// it. The comparison is exact, line breaks included.
const QString PrefixoAvisoLogout = QStringLiteral(
    "Não foi possível avisar a API sobre o logout.\r\nA sessão local foi encerrada mesmo assim.\r\n");

// Finds the button by object name at any depth of the dialog. If it is missing, the check records
// a failure with the button's name and returns before the null pointer is used, but it leaves only
// this helper: the calling test goes on.
void Clicar(QDialog *ADialogo, const char *ABotao)
{
    auto *botao = ADialogo->findChild<QPushButton *>(QString::fromLatin1(ABotao));
    QVERIFY2(botao, ABotao);
    botao->click();
}

// For a modal call the recorded text is the dialog's class name. The order of the calls is kept,
// so {"TBloqueioTelaForm", "QDialog"} reads as the lock dialog first and the new login after it.
QStringList ClassesModais(const TDialogosRoteirizados &ADialogos)
{
    QStringList classes;
    for (const TChamadaDialogo &chamada : ADialogos.ChamadasDoTipo(TTipoChamadaDialogo::tcModal))
        classes.append(chamada.Texto);
    return classes;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each test and each data
// row. A slot ending in _data supplies the rows for the slot of the same name, so no row inherits
// the session of the one before.
class TTesteJanelaPrincipal : public QObject
{
    Q_OBJECT

private:
    // Created in init and dropped in cleanup. The windows are locals of the tests, so they are
    // destroyed before it even when a failed check returns early.
    std::unique_ptr<TSessaoTeste> FSessao;
    // How often the "clientes" factory ran. It separates a page that was built again from one that
    // was merely activated.
    int FCriacoesClientes = 0;

    // Dereferences FSessao, so it is valid only while a session object exists; the creation test
    // drops that object on purpose and does not call this afterwards.
    TSessaoGerenciador *Sessao() const { return FSessao->Sessao(); }

    // Needs a signed-in session: without one the window's constructor throws EInvalidOpException.
    // The window is shown here because many tests take its visibility as their result, and in its
    // normal state so that a test can give it an exact size.
    std::unique_ptr<TJanelaTeste> CriarJanela()
    {
        std::unique_ptr<TJanelaTeste> janela(CriarFormulario<TJanelaTeste>());
        janela->showNormal();
        return janela;
    }

    // The login the seam runs: the user logs in again as "maria".
    std::function<int(QDialog *)> LoginAceito()
    {
        // Runs while the window waits for its login dialog. It signs in through the session
        // against whatever login answer is routed at that moment, then reports acceptance; the
        // dialog itself is not touched.
        return [this](QDialog *) {
            Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
            return int(QDialog::Accepted);
        };
    }

    // The window after a successful new login: shown, a fresh work area with the start page only.
    // The earlier work area is followed by a QPointer: once deleted, its address may be reused by the new
    // one.
    void VerificarAreaReiniciada(TJanelaTeste &AJanela, const QPointer<const TAbasFrame> &AWorkspaceAnterior)
    {
        // A failed check returns only from this helper and not from the test, which is why the
        // callers make it their last step.
        QVERIFY(AJanela.isVisible());
        QVERIFY(AJanela.Workspace() != AWorkspaceAnterior.data());
        QCOMPARE(AJanela.Workspace()->QuantidadePaginas(), 1);
        QVERIFY(qobject_cast<TDashboardForm *>(AJanela.Workspace()->PaginaAtiva()));
        // The tab strip belongs to the work area but is shown in the window's header, so a new
        // work area has to have its strip placed there again.
        QCOMPARE(AJanela.Workspace()->pnlAbas()->parentWidget(), AJanela.pnlAbasCabecalho());
        QCOMPARE(AJanela.MenuLateral()->CodigoSelecionado(), QStringLiteral("dashboard"));
        QVERIFY(Sessao()->EstaAutenticado());
        QVERIFY(Sessao()->PossuiAcessoEContexto());
        QVERIFY(AJanela.pnlUsuario()->isEnabled());
        // The override cursor is application-wide state: a busy cursor left over from the logout
        // or the login would cover the new work area too.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(AJanela.ProgramaEncerrado, 0);
    }

private slots:
    // Tests close the only window and carry on. With Qt's default, closing the last window would
    // ask the application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        // The registry is shared by the whole process. Emptying it first keeps a page registered
        // by one test, such as "quebrada", out of the next.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasShell();
        FCriacoesClientes = 0;
        // The factory counts its runs and copies what it received into dynamic properties of the
        // page. The context is only a reference passed to the call, so a later check reads the
        // properties instead.
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral("clientes"), QStringLiteral("Clientes"), true,
            [this](const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
                ++FCriacoesClientes;
                auto *pagina = new TPaginaTeste;
                pagina->setObjectName(QStringLiteral("PaginaClientes"));
                pagina->setProperty("TemHTTP", AContexto.HTTP != nullptr);
                pagina->setProperty("Permissoes", AContexto.Permissoes);
                return pagina;
            });
        // Nobody is signed in yet. Tests call Entrar themselves, after routing any login or
        // context answer they want it to receive.
        FSessao = std::make_unique<TSessaoTeste>();
    }

    void cleanup()
    {
        FSessao.reset();
        // The "clientes" factory captures this test object, so it is dropped from the static
        // registry along with the others.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // Covers two states with the same expected message: a session object with nobody signed in,
    // and no session object. If the constructor threw nothing, the message would stay empty and
    // the comparison would fail.
    void criacaoExigeSessaoAutenticada()
    {
        const QString esperado = QStringLiteral("O formulário principal exige uma sessão autenticada.");
        QString mensagem;
        try {
            CriarFormulario<TJanelaTeste>();
        } catch (const EInvalidOpException &e) {
            mensagem = e.Message();
        }
        QCOMPARE(mensagem, esperado);

        FSessao.reset(); // no session at all
        // Without this, the message caught in the first case would satisfy the second comparison
        // even if nothing were thrown.
        mensagem.clear();
        try {
            CriarFormulario<TJanelaTeste>();
        } catch (const EInvalidOpException &e) {
            mensagem = e.Message();
        }
        QCOMPARE(mensagem, esperado);
    }

    // The window lives in an inner block, so the checks after it run once it is destroyed while
    // the session is still there.
    void criacaoMontaAJanela()
    {
        FSessao->Entrar();
        {
            std::unique_ptr<TJanelaTeste> janela = CriarJanela();
            QCOMPARE(janela->windowTitle(), QStringLiteral("Quelvora ERP"));
            QCOMPARE(janela->minimumSize(), QSize(1100, 720));
            QCOMPARE(FormularioPrincipal(), janela.get());
            QVERIFY(Sessao()->OnSolicitarReautenticacao());
            QVERIFY(janela->imgLogomarca()->Figura()->isValid());
            QCOMPARE(janela->lblProduto()->text(), QStringLiteral("ERP"));
            // Logo and side bar: the designed 240 pixels, or as wide as the menu's longest word needs.
            const int larguraMenu = std::max(240, janela->MenuLateral()->LarguraExpandidaNecessaria());
            // The larger value wins: a menu that needs 210 pixels leaves the panel at 240, one
            // that needs 265 widens it to 265.
            QCOMPARE(janela->pnlLogomarca()->width(), larguraMenu);

            TAbasFrame *abas = janela->Workspace();
            QCOMPARE(abas->pnlAbas()->parentWidget(), janela->pnlAbasCabecalho());
            QVERIFY(abas->AzulDeAcao());
            QCOMPARE(abas->QuantidadePaginas(), 1);
            QCOMPARE(abas->Pagina(0)->Chave(), QStringLiteral("dashboard"));
            QCOMPARE(abas->Pagina(0)->Titulo(), QStringLiteral("Dashboard"));
            // The start page cannot be closed, so the other tests count from it: 1 page means the
            // start page alone, 2 means "clientes" is open as well.
            QVERIFY(!abas->Pagina(0)->Fechavel());
            // isHidden reads the button's own hidden state, so the check cannot pass merely
            // because a parent is not on screen.
            QVERIFY(abas->Pagina(0)->BotaoFechar()->isHidden());
            QVERIFY(qobject_cast<TDashboardForm *>(abas->PaginaAtiva()));
            QVERIFY(abas->PaginaAtiva()->isVisible());
            QCOMPARE(janela->MenuLateral()->CodigoSelecionado(), QStringLiteral("dashboard"));

            // The side bar folds to 72 and back, and the menu follows.
            QCOMPARE(janela->pnlSidebar()->width(), larguraMenu);
            // The menu's signal is emitted directly, so what is tested is the window's reaction
            // and not the menu's button.
            emit janela->MenuLateral()->OnAlternarRecolhida();
            QVERIFY(janela->MenuLateralRecolhido());
            QVERIFY(janela->MenuLateral()->Recolhida());
            // The folded state is read from the maximum width, the limit put on the panel, and not
            // from the width the layout has given it so far.
            QCOMPARE(janela->pnlSidebar()->maximumWidth(), 72);
            emit janela->MenuLateral()->OnAlternarRecolhida();
            QVERIFY(!janela->MenuLateral()->Recolhida());
            QCOMPARE(janela->pnlSidebar()->maximumWidth(), larguraMenu);
        }
        // Gone with the window: nobody answers a re-authentication through a dead window.
        QVERIFY(!Sessao()->OnSolicitarReautenticacao());
        QVERIFY(!FormularioPrincipal());
    }

    // The two flags choose which server answers are replaced; the other columns are what the
    // header must then show. Both flags change together, so two rows see both profiles and both
    // badge states. With one unit the badge has no text, no tooltip and no margin.
    void areaDoUsuario_data()
    {
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<bool>("duasUnidades");
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("selo");
        QTest::addColumn<QString>("dicaSelo");
        QTest::addColumn<int>("margemSelo");
        QTest::newRow("usuário com uma unidade")
            << false << false << QStringLiteral("Usuário do sistema") << QString() << QString() << 0;
        QTest::newRow("administrador com duas unidades")
            << true << true << QStringLiteral("Administrador do sistema")
            << QStringLiteral("001 - Matriz \u00B7 Bom Preco")
            << QStringLiteral("Unidade em que você está trabalhando.") << 8;
    }

    void areaDoUsuario()
    {
        QFETCH(bool, administrador);
        QFETCH(bool, duasUnidades);
        QFETCH(QString, perfil);
        QFETCH(QString, selo);
        QFETCH(QString, dicaSelo);
        QFETCH(int, margemSelo);
        // The replacements have to be routed before Entrar, which is when the login and context
        // answers are read.
        if (administrador) {
            QByteArray login = TSessaoTeste::RespostaLogin;
            login.replace("\"administrador_sistema\":false", "\"administrador_sistema\":true");
            FSessao->Servidor().Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, login));
        }
        if (duasUnidades)
            FSessao->Servidor().Rotear("GET", "/v1/auth/contextos",
                                       TRespostaRoteirizada::Json(200, ContextosDuasUnidades));
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();

        QCOMPARE(janela->BotaoUsuario()->text(), QStringLiteral("Maria Souza"));
        // The tooltip holds two lines, the name and then the profile, joined by a carriage return
        // and line feed.
        QCOMPARE(janela->BotaoUsuario()->toolTip(), QStringLiteral("Maria Souza\r\n") + perfil);
        QCOMPARE(janela->TextoPerfil(), perfil);
        QCOMPARE(janela->TextoContexto(), QStringLiteral("Bom Preco / 001 - Matriz"));
        QCOMPARE(janela->SeloUnidade()->Texto(), selo);
        QCOMPARE(janela->SeloUnidade()->toolTip(), dicaSelo);
        QCOMPARE(janela->MargemDireitaSelo(), margemSelo);
        // An empty badge must take no width at all, and a filled one must take some; comparing the
        // two conditions checks both directions.
        QCOMPARE(janela->SeloUnidade()->width() == 0, selo.isEmpty());

        // The name and the avatar open the user menu under the user area.
        QTest::mouseClick(janela->BotaoUsuario(), Qt::LeftButton);
        QVERIFY(janela->MenuUsuario()->Flutuante());
    }

    // The user's name and the unit badge show whole while the header has room for them at 1366 x 768; only a
    // text beyond that ends in an ellipsis, whole in the tooltip.
    void nomeEUnidadeInteirosNoCabecalho_data()
    {
        // The last column says whether both texts must fit. One flag serves the name and the
        // badge, so a row has to make both fit or both overflow.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<bool>("inteiros");
        QTest::newRow("curtos") << QStringLiteral("Maria Souza") << QStringLiteral("Matriz") << true;
        QTest::newRow("além dos 220 pixels de antes")
            << QStringLiteral("Maria Aparecida dos Santos") << QStringLiteral("Centro Norte") << true;
        QTest::newRow("além da sala do cabeçalho")
            << QStringLiteral("Maria Aparecida dos Santos Souza de Oliveira Albuquerque e Vasconcelos Neta")
            << QStringLiteral(
                   "Centro de Distribuição Regional da Zona Norte de São Paulo e Grande ABC Paulista")
            << false;
    }

    void nomeEUnidadeInteirosNoCabecalho()
    {
        QFETCH(QString, nome);
        QFETCH(QString, unidade);
        QFETCH(bool, inteiros);
        // Works on a copy of the shared login answer. The name goes in as UTF-8 because the body
        // is made of bytes, and a name containing a quotation mark would break the JSON.
        QByteArray login = TSessaoTeste::RespostaLogin;
        login.replace("\"nome_exibicao\":\"Maria Souza\"", "\"nome_exibicao\":\"" + nome.toUtf8() + '"');
        FSessao->Servidor().Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, login));
        // The answer with two units is used because the badge appears only when there is more than
        // one. Just the unit's name changes and the code stays, so "Centro Norte" gives the badge
        // "001 - Centro Norte · Bom Preco".
        QByteArray contextos = ContextosDuasUnidades;
        contextos.replace("\"Matriz\"", '"' + unidade.toUtf8() + '"');
        FSessao->Servidor().Rotear("GET", "/v1/auth/contextos", TRespostaRoteirizada::Json(200, contextos));
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        janela->resize(1366, 768);
        // Lets the pending resize and layout work run, so the widths measured below belong to the
        // new size.
        QApplication::processEvents();
        // Makes sure the window really took this size. Content that forced it wider would leave
        // more room for the texts and make the checks below meaningless.
        QCOMPARE(janela->size(), QSize(1366, 768));

        const QString selo = QStringLiteral("001 - ") + unidade + QStringLiteral(" \u00B7 Bom Preco");
        QCOMPARE(janela->SeloUnidade()->Texto(), selo);
        const QStringList linhasNome = janela->BotaoUsuario()->LinhasLegenda();
        QCOMPARE(linhasNome.size(), 1);
        // Comparing the two truth values works in both directions: a row that fits must show the
        // whole name, and a row that overflows must not.
        QCOMPARE(linhasNome.constFirst() == nome, inteiros);
        QCOMPARE(janela->SeloUnidade()->TextoVisivel() == selo, inteiros);
        QVERIFY(janela->BotaoUsuario()->toolTip().startsWith(nome + QStringLiteral("\r\n")));
        const QString dica = QStringLiteral("Unidade em que você está trabalhando.");
        // The full badge text joins the tooltip only when the badge is cut; when it fits, the
        // tooltip is the hint alone.
        QCOMPARE(janela->SeloUnidade()->toolTip(), inteiros ? dica : selo + QStringLiteral("\r\n") + dica);
        if (!inteiros) {
            QVERIFY(linhasNome.constFirst().endsWith(u'\u2026'));
            QVERIFY(janela->SeloUnidade()->TextoVisivel().endsWith(u'\u2026'));
        }
        // Nothing else of the window is cut either (the side menu's entries, the header's buttons).
        if (inteiros)
            QCOMPARE(DefeitosNaoConhecidos(CJanelaPrincipalNaDisposicao,
                                           DefeitosDeDisposicaoMedidos(janela.get())),
                     QStringList());
        // The tabs keep their room beside the logo, the badge and the user area.
        QVERIFY(janela->pnlUsuario()->width() <= 360);
        // With both limits reached, the badge and the user area take 720 of the 1366 pixels. Less
        // the 240 designed for the logo, about 406 remain for the tabs, before margins.
        QVERIFY(janela->SeloUnidade()->width() <= 360);
    }

    void inicialDoAvatar_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("inicial");
        // The outer blanks are skipped and the letter is raised to upper case, so "  maria souza"
        // gives "M".
        QTest::newRow("nome") << QStringLiteral("  maria souza") << QStringLiteral("M");
        QTest::newRow("acentuado") << QStringLiteral("élio") << QStringLiteral("É");
        // This letter takes two UTF-16 units. Taking just the first QChar would return half a
        // character, so the row expects both units.
        QTest::newRow("fora do plano básico")
            << QStringLiteral("\U0001D49Cna") << QStringLiteral("\U0001D49C");
        // Spaces and a tab alone leave no letter to show, and the result is an empty string.
        QTest::newRow("em branco") << QStringLiteral(" \t ") << QString();
    }

    void inicialDoAvatar()
    {
        QFETCH(QString, nome);
        QFETCH(QString, inicial);
        QCOMPARE(InicialUsuario(nome), inicial);
    }

    // Follows one window through a series of menu choices. The page count, the factory count and
    // the menu's mark are checked together, because a choice can change one of them without the
    // others.
    void menuAbrePaginasPorChave()
    {
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        TAbasFrame *abas = janela->Workspace();
        TMenuLateralFrame *menu = janela->MenuLateral();

        emit menu->OnSelecionar(QStringLiteral("clientes"), QStringLiteral("Clientes"));
        QCOMPARE(FCriacoesClientes, 1);
        QCOMPARE(abas->QuantidadePaginas(), 2);
        QWidget *clientes = abas->ConteudoPagina(QStringLiteral("clientes"));
        QCOMPARE(abas->PaginaAtiva(), clientes);
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("clientes"));
        QCOMPARE(abas->Pagina(1)->Titulo(), QStringLiteral("Clientes"));
        // Reads back what the factory stored on the page, proving that the window handed over an
        // HTTP object and the session's permissions.
        QVERIFY(clientes->property("TemHTTP").toBool());
        QCOMPARE(clientes->property("Permissoes").toStringList(), Sessao()->Permissoes());

        emit menu->OnSelecionar(QStringLiteral("dashboard"), QStringLiteral("Dashboard"));
        QVERIFY(qobject_cast<TDashboardForm *>(abas->PaginaAtiva()));
        emit menu->OnSelecionar(QStringLiteral("clientes"), QStringLiteral("Clientes"));
        QCOMPARE(FCriacoesClientes, 1); // activated, not built again
        QCOMPARE(abas->PaginaAtiva(), clientes);
        QCOMPARE(abas->QuantidadePaginas(), 2);

        // A key nobody registered opens nothing and says nothing; the menu marks the page still in view.
        emit menu->OnSelecionar(QStringLiteral("fornecedores"), QStringLiteral("Fornecedores"));
        QCOMPARE(abas->QuantidadePaginas(), 2);
        QCOMPARE(abas->PaginaAtiva(), clientes);
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("clientes"));
        // Covers calls of every recorded kind, so neither a message box nor a modal dialog
        // appeared up to here.
        QVERIFY(dialogos->Chamadas().isEmpty());

        // The update command is not a page: it opens the update dialog.
        dialogos->ResponderModal(QDialog::Rejected);
        emit menu->OnSelecionar(QStringLiteral("verificar-atualizacoes"), QStringLiteral("Verificar"));
        QCOMPARE(abas->QuantidadePaginas(), 2);
        QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("TAtualizacaoForm")});
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("clientes"));

        // The mark follows the page in view: another tab chosen, and a closed page's mark is gone with it.
        QVERIFY(abas->AtivarPagina(QStringLiteral("dashboard")));
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("dashboard"));
        QVERIFY(abas->AtivarPagina(QStringLiteral("clientes")));
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("clientes"));
        abas->FecharPagina(QStringLiteral("clientes"));
        // Runs the event loop until the count drops, so the page may finish closing after
        // FecharPagina has returned.
        QTRY_COMPARE(abas->QuantidadePaginas(), 1);
        QCOMPARE(menu->CodigoSelecionado(), QStringLiteral("dashboard"));
    }

    // Three attempts on one window: a page refuses, the dialog is closed without an update, and
    // the update is accepted. The page's answer, the window's visibility and the end of the
    // program are checked along the way.
    void verificarAtualizacoesDepoisQueAsPaginasAceitamFechar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        janela->AbrirPaginaDoMenu(QStringLiteral("clientes"));
        // A static cast, because TPaginaTeste declares no Q_OBJECT and qobject_cast needs it. It
        // holds as long as the factory registered in init builds that type.
        auto *clientes =
            static_cast<TPaginaTeste *>(janela->Workspace()->ConteudoPagina(QStringLiteral("clientes")));
        // Puts the other page in front, so that finding "clientes" active after the refusal shows
        // that the window brought it forward.
        janela->Workspace()->AtivarPagina(QStringLiteral("dashboard"));

        // A page that refuses keeps the window as it was and becomes the active page; no dialog opens.
        clientes->Aceitar = false;
        janela->AbrirPaginaDoMenu(QStringLiteral("verificar-atualizacoes"));
        QCOMPARE(clientes->Perguntas, 1);
        QCOMPARE(janela->Workspace()->PaginaAtiva(), clientes);
        QVERIFY(ClassesModais(*dialogos).isEmpty());
        QVERIFY(janela->isVisible());

        // Every page agrees: the dialog opens as the running program describes itself; closed without an
        // update, the window stays.
        clientes->Aceitar = true;
        QString versao;
        // The label is read while the dialog is open and its text is copied out, since the dialog
        // need not exist afterwards. If the label is missing, the text stays empty and the
        // comparison below fails.
        dialogos->ResponderModal([&versao](QDialog *ADialogo) {
            if (auto *rotulo = ADialogo->findChild<QLabel *>(QStringLiteral("lblVersao")))
                versao = rotulo->text();
            return int(QDialog::Rejected);
        });
        janela->AbrirPaginaDoMenu(QStringLiteral("verificar-atualizacoes"));
        QCOMPARE(versao, QStringLiteral("Quelvora ERP · versão 0.2.0 · build 3"));
        QVERIFY(janela->isVisible());
        QCOMPARE(janela->ProgramaEncerrado, 0);

        // The hand-off prepared: the window closes without asking again and the program ends.
        dialogos->ResponderModal(QDialog::Accepted);
        janela->AbrirPaginaDoMenu(QStringLiteral("verificar-atualizacoes"));
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->ProgramaEncerrado, 1);
        // Three attempts but two dialogs: the refused one opened none.
        QCOMPARE(ClassesModais(*dialogos).size(), 2);
    }

    void falhaAoAbrirPaginaChegaAoChamador()
    {
        FSessao->Entrar();
        // Two ways for a factory to fail: throwing an exception and returning no widget. Both go
        // into the same registry that init filled and are gone after cleanup.
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral("quebrada"), QStringLiteral("Quebrada"), true,
            [](const TJanelaPrincipalPaginaContexto &) -> QWidget * {
                throw EInvalidOpException(QStringLiteral("A página não pôde ser criada."));
            });
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral("vazia"), QStringLiteral("Vazia"), true,
            [](const TJanelaPrincipalPaginaContexto &) -> QWidget * { return nullptr; });
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();

        QString mensagem;
        try {
            janela->AbrirPaginaDoMenu(QStringLiteral("quebrada"));
        } catch (const EInvalidOpException &e) {
            mensagem = e.Message();
        }
        QCOMPARE(mensagem, QStringLiteral("A página não pôde ser criada."));
        mensagem.clear();
        try {
            // The null widget is refused with a different exception type, whose message is the
            // name of the parameter, "AConteudo".
            janela->AbrirPaginaDoMenu(QStringLiteral("vazia"));
        } catch (const EArgumentNilException &e) {
            mensagem = e.Message();
        }
        QCOMPARE(mensagem, QStringLiteral("AConteudo"));
        // Neither failed attempt left a tab behind; only the start page remains.
        QCOMPARE(janela->Workspace()->QuantidadePaginas(), 1);
    }

    void encerrarSessaoComFalhaHTTPAvisaEEntraDeNovo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        janela->AbrirPaginaDoMenu(QStringLiteral("clientes"));
        const QPointer<const TAbasFrame> anterior = janela->Workspace();
        // Replaced only now, so the sign-in is not affected and just the coming logout gets the
        // 503 answer.
        FSessao->Servidor().Rotear(
            "POST", "/v1/auth/logout",
            TRespostaRoteirizada::Json(503, "{\"mensagem\":\"Serviço temporariamente indisponível.\"}"));
        bool autenticadoNoLogin = true;
        bool visivelNoLogin = true;
        // The state is captured while the login is open, because once the new login succeeds the
        // session is authenticated and the window visible again. Both flags start as true, so the
        // checks also fail if this reply never runs.
        dialogos->ResponderModal([&](QDialog *ALogin) {
            autenticadoNoLogin = Sessao()->EstaAutenticado();
            visivelNoLogin = janela->isVisible();
            return LoginAceito()(ALogin);
        });

        emit janela->MenuUsuario()->OnAcao(muEncerrarSessao);

        // Exactly one request: the failed logout is not tried again.
        QCOMPARE(FSessao->Requisicoes("POST", "/v1/auth/logout").size(), 1);
        const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().Texto,
                 PrefixoAvisoLogout + QStringLiteral("Serviço temporariamente indisponível."));
        // An HTTP failure on logout is reported as a warning; the error box is reserved for other
        // failures, as the next test shows.
        QVERIFY(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).isEmpty());
        QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("QDialog")});
        QVERIFY(!autenticadoNoLogin); // the local session ended all the same
        QVERIFY(!visivelNoLogin);
        VerificarAreaReiniciada(*janela, anterior);
    }

    void encerrarSessaoComOutraFalhaMostraErroEEntraDeNovo()
    {
        // The access token is due at once, so the logout first renews it, and the renewal's answer is broken
        // in a way that is not an HTTP error.
        TDialogosRoteirizadosInstalados dialogos;
        const QByteArray loginVencido = ComExpiracao(TSessaoTeste::RespostaLogin, 0);
        // During the sign-in the renewal also has to work, since a token with a lifetime of 0 may
        // be renewed at any request. The broken renewal is routed only once the window is up.
        FSessao->Servidor().Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        const QPointer<const TAbasFrame> anterior = janela->Workspace();
        QByteArray semExpiracao = loginVencido;
        // The comma is removed with the member, so the text stays valid JSON and the failure is
        // the missing member, not a syntax error.
        semExpiracao.replace("\"expires_in\":0,", "");
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(200, semExpiracao));
        bool autenticadoNoLogin = true;
        dialogos->ResponderModal([&](QDialog *ALogin) {
            autenticadoNoLogin = Sessao()->EstaAutenticado();
            // The normal login answer returns before the new login runs. With the expired one the
            // new session would be due at once and would meet the broken renewal again.
            FSessao->Servidor().Rotear("POST", "/v1/auth/login",
                                       TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
            return LoginAceito()(ALogin);
        });

        janela->EncerrarSessaoEEntrarNovamente();

        const auto erros = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
        QCOMPARE(erros.size(), 1);
        QCOMPARE(erros.first().Texto, QStringLiteral("O membro \"expires_in\" não foi encontrado no JSON."));
        QVERIFY(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).isEmpty());
        QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("QDialog")});
        QVERIFY(!autenticadoNoLogin);
        VerificarAreaReiniciada(*janela, anterior);
    }

    void cancelarNovoLoginFechaAJanelaSemPerguntarAsPaginas()
    {
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        janela->AbrirPaginaDoMenu(QStringLiteral("clientes"));
        auto *clientes =
            static_cast<TPaginaTeste *>(janela->Workspace()->ConteudoPagina(QStringLiteral("clientes")));
        // Set to refuse, so that the window would stay open if it asked the page at all.
        clientes->Aceitar = false;
        // Answers the new login that follows the logout, as if the user had given it up.
        dialogos->ResponderModal(QDialog::Rejected);

        emit janela->MenuUsuario()->OnAcao(muEncerrarSessao);

        QCOMPARE(janela->LoginsCriados, 1);
        // One close event, accepted at the first attempt.
        QCOMPARE(janela->Fechamentos, QList<bool>{true});
        QCOMPARE(janela->ProgramaEncerrado, 1);
        QCOMPARE(clientes->Perguntas, 0); // the session is gone: nothing is left to save
        QVERIFY(!janela->isVisible());
        QVERIFY(!Sessao()->EstaAutenticado());
        QVERIFY(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).isEmpty());
    }

    // An empty company list gives an error box, while two units lead to a choice that is then
    // cancelled. Both rows must end the program.
    void loginSemContextoNaoReabreAJanela_data()
    {
        QTest::addColumn<QByteArray>("contextos");
        QTest::addColumn<int>("erros");
        QTest::newRow("sem empresas: erro e sessão limpa") << QByteArray("{\"empresas\":[]}") << 1;
        QTest::newRow("escolha cancelada") << ContextosDuasUnidades << 0;
    }

    void loginSemContextoNaoReabreAJanela()
    {
        QFETCH(QByteArray, contextos);
        QFETCH(int, erros);
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        // Routed after the window exists, so the first sign-in keeps its normal context and only
        // the second login gets this answer.
        FSessao->Servidor().Rotear("GET", "/v1/auth/contextos", TRespostaRoteirizada::Json(200, contextos));
        // Replies are used in the order they are queued: the login takes this one, the choice of
        // company and unit the next. In the row without companies the second stays unused.
        dialogos->ResponderModal(LoginAceito());
        dialogos->ResponderModal(QDialog::Rejected); // the company and unit choice, when it shows

        janela->EncerrarSessaoEEntrarNovamente();

        const auto caixasErro = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
        QCOMPARE(caixasErro.size(), erros);
        if (erros > 0) {
            QCOMPARE(caixasErro.first().Texto,
                     QStringLiteral("O usuário não possui empresa e unidade disponíveis."));
            QVERIFY(!Sessao()->EstaAutenticado());
        }
        QCOMPARE(janela->ProgramaEncerrado, 1);
        QVERIFY(!janela->isVisible());
    }

    void reautenticacaoAtendidaSegueComOMesmoContexto()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // A lifetime of 0 makes the next request for a token go through the renewal. Until the
        // window is built the renewal succeeds, with a token that is again due at once.
        const QByteArray loginVencido = ComExpiracao(TSessaoTeste::RespostaLogin, 0);
        FSessao->Servidor().Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        FSessao->Servidor().Rotear("POST", "/v1/auth/login",
                                   TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // From here the renewal is refused with 401, which forces the window to ask for the
        // password, while the login route gives a token of normal lifetime.
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh",
                                   TRespostaRoteirizada::Json(401, "{\"mensagem\":\"Sessão expirada.\"}"));
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Conduzir(ADialogo, [](QDialog *d) {
                d->findChild<QLineEdit *>(QStringLiteral("txtSenha"))->setText(QStringLiteral("s3nha"));
                Clicar(d, "btnConfirmar");
            });
        });

        QVERIFY(!janela->MenuLateral()->Entradas().isEmpty());
        // Serves as a marker for the menu's rebuilding: the pointer turns null when this entry is
        // deleted, whatever entries replace it.
        const QPointer<QWidget> entrada = janela->MenuLateral()->Entradas().first();

        // The lock dialog opens and is answered inside this call, which then returns the token as
        // if nothing had interrupted it.
        QCOMPARE(Sessao()->ObterTokenAcesso(), QStringLiteral("at-1"));

        QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("TBloqueioTelaForm")});
        QVERIFY(entrada); // the menu is rebuilt for the new permissions, after the call has unwound
        QTRY_VERIFY(!entrada);
        QVERIFY(!janela->MenuLateral()->Entradas().isEmpty());
        QVERIFY(janela->isVisible());
        // The password was asked for on the lock dialog, so no login form was created.
        QCOMPARE(janela->LoginsCriados, 0);
        QVERIFY(Sessao()->PossuiAcessoEContexto());
    }

    void reautenticacaoComEncerrarSessaoTerminaNoLogin()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const QByteArray loginVencido = ComExpiracao(TSessaoTeste::RespostaLogin, 0);
        FSessao->Servidor().Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(200, loginVencido));
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh",
                                   TRespostaRoteirizada::Json(401, "{\"mensagem\":\"Sessão expirada.\"}"));
        // Cancelling the lock dialog is the user's way to end the session. The reply queued after
        // it belongs to the login that follows.
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Conduzir(ADialogo, [](QDialog *d) { Clicar(d, "btnCancelar"); });
        });
        dialogos->ResponderModal(QDialog::Rejected); // the new login, abandoned

        bool abortou = false;
        try {
            // There is no token to return once the user ends the session, so the call has to leave
            // by EAbort.
            Sessao()->ObterTokenAcesso();
        } catch (const EAbort &) {
            abortou = true;
        }
        QVERIFY(abortou);
        // Nothing yet: the dialog and the interrupted call unwind first.
        QVERIFY(janela->isVisible());
        QVERIFY(Sessao()->EstaAutenticado());
        QCOMPARE(janela->LoginsCriados, 0);

        // Runs the event loop, which lets the postponed end of the session, the login and the
        // close take place.
        QTRY_COMPARE(janela->ProgramaEncerrado, 1);
        QCOMPARE(ClassesModais(*dialogos),
                 (QStringList{QStringLiteral("TBloqueioTelaForm"), QStringLiteral("QDialog")}));
        QVERIFY(!Sessao()->EstaAutenticado());
        // The session ends locally without a logout request, unlike the same choice made from the
        // menu's lock, where one is sent.
        QVERIFY(FSessao->Requisicoes("POST", "/v1/auth/logout").isEmpty());
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->Fechamentos, QList<bool>{true});
    }

    void reautenticacaoPedidaForaDaTelaPerguntaNaTela()
    {
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        // Queued before the thread starts, since the dialog may open as soon as events are
        // processed.
        dialogos->ResponderModal(QDialog::Rejected);

        // Starts with the opposite of the expected value, so the check passes only if the
        // handler's own result was stored.
        TSessaoResultadoReautenticacao resultado = rrsReautenticado;
        std::thread operacao([&] { resultado = Sessao()->OnSolicitarReautenticacao()(); });
        // Blocks the interface thread until the operation ends. A handler that waited for a dialog
        // on this thread would never return, so it has to answer at once and leave the question
        // for later. The join also makes the result ready to read.
        operacao.join();

        QCOMPARE(resultado, rrsSessaoEncerrada); // that operation is abandoned
        QVERIFY(dialogos->Chamadas().isEmpty());
        // Processing events now lets the postponed question appear on the interface thread.
        QTRY_COMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("TBloqueioTelaForm")});
        QVERIFY(janela->isVisible());
        QVERIFY(Sessao()->EstaAutenticado());
    }

    void bloqueioPeloMenu_data()
    {
        QTest::addColumn<bool>("encerrar");
        QTest::newRow("desbloqueia") << false;
        QTest::newRow("encerra a sessão") << true;
    }

    void bloqueioPeloMenu()
    {
        QFETCH(bool, encerrar);
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        const QPointer<const TAbasFrame> anterior = janela->Workspace();
        // The flag is captured by value in both lambdas. The outer one receives the dialog, and
        // the inner one acts on it: it cancels, or types the password and confirms.
        dialogos->ResponderModal([encerrar](QDialog *ADialogo) {
            return Conduzir(ADialogo, [encerrar](QDialog *d) {
                if (encerrar) {
                    Clicar(d, "btnCancelar");
                    return;
                }
                d->findChild<QLineEdit *>(QStringLiteral("txtSenha"))->setText(QStringLiteral("s3nha"));
                Clicar(d, "btnConfirmar");
            });
        });
        // Needed only in the row that ends the session; when the screen is unlocked, no login
        // opens and this reply stays unused.
        dialogos->ResponderModal(LoginAceito());

        emit janela->MenuUsuario()->OnAcao(muBloquearTela);

        if (!encerrar) {
            QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("TBloqueioTelaForm")});
            // Unlocking is confirmed by the server through its own route, with one request, and
            // the work area stays the same object.
            QCOMPARE(FSessao->Requisicoes("POST", "/v1/auth/desbloquear").size(), 1);
            QVERIFY(FSessao->Requisicoes("POST", "/v1/auth/logout").isEmpty());
            QCOMPARE(janela->Workspace(), anterior.data());
            QVERIFY(janela->isVisible());
            return;
        }
        QCOMPARE(ClassesModais(*dialogos),
                 (QStringList{QStringLiteral("TBloqueioTelaForm"), QStringLiteral("QDialog")}));
        QCOMPARE(FSessao->Requisicoes("POST", "/v1/auth/logout").size(), 1);
        VerificarAreaReiniciada(*janela, anterior);
    }

    void alterarSenhaPeloMenu_data()
    {
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("informacoes");
        QTest::newRow("alterada") << int(QDialog::Accepted) << 1;
        QTest::newRow("cancelada") << int(QDialog::Rejected) << 0;
    }

    void alterarSenhaPeloMenu()
    {
        QFETCH(int, resultado);
        QFETCH(int, informacoes);
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        QDialog *dialogo = nullptr;
        // Returns the row's result without filling in the form. The dialog's address is kept only
        // to show that the reply ran and is not used after the dialog closes.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            dialogo = ADialogo;
            return resultado;
        });

        emit janela->MenuUsuario()->OnAcao(muAlterarSenha);

        QCOMPARE(ClassesModais(*dialogos), QStringList{QStringLiteral("TfrmAlterarSenha")});
        QVERIFY(dialogo);
        const auto caixas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        // The confirmation box depends on the dialog's result alone: one box after acceptance,
        // none after cancelling.
        QCOMPARE(caixas.size(), informacoes);
        if (informacoes > 0)
            QCOMPARE(caixas.first().Texto, QStringLiteral("Senha alterada com sucesso."));
        QVERIFY(Sessao()->EstaAutenticado());
    }

    void fecharAJanelaPerguntaAsPaginas()
    {
        FSessao->Entrar();
        std::unique_ptr<TJanelaTeste> janela = CriarJanela();
        janela->AbrirPaginaDoMenu(QStringLiteral("clientes"));
        auto *clientes =
            static_cast<TPaginaTeste *>(janela->Workspace()->ConteudoPagina(QStringLiteral("clientes")));
        clientes->Aceitar = false;
        // The page that will refuse is put in the background, so its becoming active can be seen.
        janela->Workspace()->AtivarPagina(QStringLiteral("dashboard"));

        QTest::keyClick(janela.get(), Qt::Key_Escape);
        QVERIFY(janela->isVisible()); // Esc never hides the main window

        QVERIFY(!janela->close());
        QVERIFY(janela->isVisible());
        QCOMPARE(clientes->Perguntas, 1);
        QCOMPARE(janela->Workspace()->PaginaAtiva(), clientes);
        // A single entry, from the refused close: the Esc key before it caused no close event of
        // its own.
        QCOMPARE(janela->Fechamentos, QList<bool>{false});

        clientes->Aceitar = true;
        QVERIFY(janela->close());
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->Fechamentos, (QList<bool>{false, true}));
        // A plain close does not go through EncerrarPrograma, unlike an accepted update or an
        // abandoned login.
        QCOMPARE(janela->ProgramaEncerrado, 0);
    }
};

// The macro supplies the function header, and with it the argc and argv used in the body.
QUELVORA_PRINCIPAL_DE_TESTE(tst_janela_principal)
{
    // Must exist before any widget is created, and as the first local it is also destroyed last.
    TAplicacao aplicacao(argc, argv);
    // Fixes the font resolution at 96 dots per inch, so the pixel widths checked above do not
    // follow the screen's own density.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteJanelaPrincipal testes;
    // Returns 0 when all tests pass and a nonzero value otherwise, which is handed on as the
    // result.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_janela_principal

#include "tst_janela_principal.moc"
