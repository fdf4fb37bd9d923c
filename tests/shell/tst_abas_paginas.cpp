/*
 * Exercises the tabbed page frame in three layers: the static registry that turns a menu code into
 * a page, the functions that size and place tabs, and a real TAbasFrame that opens, activates,
 * overflows and closes pages. A slot whose name ends in _data supplies the rows for the slot named
 * without that ending. The frame tests open forms through Abrir(), act on the frame or its
 * widgets, then compare keys, visibility, geometry and the number of close questions. The registry
 * is static state shared by all tests, so init() and cleanup() empty it around each one.
 */
#include "framework/base/excecoes.h"
#include "framework/session/sessao_interfaces.h"
#include "framework/ui/botao.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/rotulo_reticencias.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/painel_inicial_form.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_abas_paginas {

namespace {

// A page form that answers the close question as told and counts the questions.
class TFormPagina final : public QWidget
{
public:
    // Abrir() passes the page key as the name, so a test that holds only the form can find its
    // page again through objectName().
    explicit TFormPagina(const QString &ANome)
    {
        setObjectName(ANome);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The answer given to the next close question. A test may change it at any time, even from
    // inside AoPerguntar.
    bool Aceitar = true;
    int Perguntas = 0;
    // Runs inside the close question, which lets a test call back into the frame while the frame
    // is still waiting for the answer. Empty means nothing extra happens.
    std::function<void()> AoPerguntar;

protected:
    // Counts first, then runs the hook, and reads Aceitar last, so a change the hook makes to
    // Aceitar decides this same question. The base class is not called: the event's accepted flag
    // is the whole answer.
    void closeEvent(QCloseEvent *AEvento) override
    {
        ++Perguntas;
        if (AoPerguntar)
            AoPerguntar();
        AEvento->setAccepted(Aceitar);
    }
};

// An authenticated session with fixed answers. The registry test only compares its pointer, to see
// that the creator receives the same object that the caller passed.
class TContextoFalso final : public ISessaoContextoAutenticado
{
public:
    QString ObterTokenAcesso() override { return QStringLiteral("t"); }
    int ObterIdEmpresa() override { return 1; }
    int ObterIdUnidadeOper() override { return 1; }
    bool PossuiAcessoEContexto() override { return true; }
    bool EstaAutenticado() override { return true; }
};

// The page keys in page order, as they were given when opened. Comparing the whole list checks the
// count, the order and the survivors at once.
QStringList Chaves(const TAbasFrame &AFrame)
{
    QStringList chaves;
    for (int i = 0; i < AFrame.QuantidadePaginas(); ++i)
        chaves.append(AFrame.Pagina(i)->Chave());
    return chaves;
}

} // namespace

// The fixture. Qt Test runs init() before and cleanup() after each test function and each data
// row, so no row sees the pages or registrations of another.
class TTesteAbasPaginas : public QObject
{
    Q_OBJECT

private:
    // Sole owner of the frame, and through it of the forms handed to AbrirPagina(). Raw form
    // pointers in the tests are dead once their page is removed, which is why tests that close
    // pages hold a QPointer.
    std::unique_ptr<TAbasFrame> FFrame;

    // Opens a closable page with a counting form under the key; returns the form.
    TFormPagina *Abrir(const QString &AChave, bool AFechavel = true)
    {
        // Created without a parent because the frame takes the form over. Call this only with a
        // key that is not open yet: for an open key the frame deletes the new form, and the
        // pointer returned here would dangle.
        auto *form = new TFormPagina(AChave);
        FFrame->AbrirPagina(AChave, QStringLiteral("Página ") + AChave, form, AFechavel);
        return form;
    }

    TFormPagina *Form(int AIndice) const
    {
        // The cast holds only for pages opened through Abrir(). TFormPagina has no Q_OBJECT, so
        // qobject_cast could not check it.
        return static_cast<TFormPagina *>(FFrame->ConteudoPorIndice(AIndice));
    }

private slots:
    void init()
    {
        // Emptied here as well as in cleanup(), so that a test starts from zero registrations
        // whatever ran before it.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FFrame = std::make_unique<TAbasFrame>();
        // At 900 px a few short tabs fit without the overflow button: three closable ones at the
        // 150 px minimum take 450. Tests about overflow set their own width.
        FFrame->resize(900, 620);
        FFrame->show();
        // isVisible() and the geometry checks depend on a window that is really shown, so the test
        // waits for it to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(FFrame.get()));
    }

    void cleanup()
    {
        // Runs even when a QCOMPARE has left the test early, so a failed test cannot leave pages
        // or registrations for the next one.
        FFrame.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // --- Page registry ------------------------------------------------------------------------------------

    void normalizarCodigoMenu_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("brancos e maiúsculas") << QStringLiteral("  Clientes ") << QStringLiteral("clientes");
        // The trimming takes tabs and line ends as well as spaces, but only at the ends: the next
        // row keeps its inner space.
        QTest::newRow("controles nas pontas")
            << QStringLiteral("\tVENDAS-Pedidos\r\n") << QStringLiteral("vendas-pedidos");
        QTest::newRow("espaço interno fica") << QStringLiteral(" A B ") << QStringLiteral("a b");
        // Lower-casing touches A to Z only, so the accented capital stays: PAÍSES gives paÍses. A
        // menu code that differs only in the case of an accented letter is therefore a different
        // key.
        QTest::newRow("só ASCII muda de caixa") << QStringLiteral("PAÍSES") << QStringLiteral("paÍses");
        // Blanks alone leave an empty key, which RegistrarFormulario() refuses as a missing code.
        QTest::newRow("só brancos") << QStringLiteral(" \t ") << QString();
    }

    void normalizarCodigoMenu()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        QCOMPARE(TJanelaPrincipalCriacaoPaginas::NormalizarCodigoMenu(codigo), esperado);
    }

    void registrarFormularioRecusa_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("comCriador");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensagem");
        // Each row breaks every rule from its own on, so the order of the checks shows.
        QTest::newRow("código vazio antes de tudo")
            << QStringLiteral("  ") << QString() << false << QStringLiteral("EArgumentException")
            << QStringLiteral("O código do menu deve ser informado.");
        QTest::newRow("título em branco antes do criador")
            << QStringLiteral("clientes") << QStringLiteral(" \t") << false
            << QStringLiteral("EArgumentException")
            << QStringLiteral("O título do formulário deve ser informado.");
        // The code and the creator are both wrong here, since clientes is already taken. Getting
        // the null-creator error shows that the duplicate check comes after it.
        QTest::newRow("criador nulo antes da duplicidade")
            << QStringLiteral("Clientes") << QStringLiteral("Clientes") << false
            << QStringLiteral("EArgumentNilException") << QStringLiteral("ACriador");
        // The message quotes the normalised key, clientes, and not the text passed in, so the
        // clash is visible even when the two spellings differ.
        QTest::newRow("chave já registrada, em outra forma")
            << QStringLiteral(" CLIENTES ") << QStringLiteral("Outros") << true
            << QStringLiteral("EInvalidOperation")
            << QStringLiteral("Já existe um formulário registrado para o menu clientes.");
    }

    void registrarFormularioRecusa()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, titulo);
        QFETCH(bool, comCriador);
        QFETCH(QString, tipo);
        QFETCH(QString, mensagem);
        const TJanelaPrincipalCriadorPagina criador = [](const TJanelaPrincipalPaginaContexto &) {
            return static_cast<QWidget *>(new QWidget);
        };
        // Takes the key clientes before each row, so that the duplicate check has something to
        // find and the final count has a known value of 1.
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(QStringLiteral(" Clientes "),
                                                            QStringLiteral("Clientes"), true, criador);
        const auto registrar = [&] {
            TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(codigo, titulo, true,
                                                                comCriador ? criador : nullptr);
        };
        // Both stay empty if nothing is thrown, so a registration wrongly accepted fails on the
        // comparison of the type below.
        QString obtido;
        QString tipoObtido;
        // The handler for the null argument stands before the one for EArgumentException. If the
        // general handler came first and also matched the null argument, the row for the null
        // creator would record the wrong type.
        try {
            registrar();
        } catch (const EArgumentNilException &e) {
            tipoObtido = QStringLiteral("EArgumentNilException");
            obtido = e.Message();
        } catch (const EArgumentException &e) {
            tipoObtido = QStringLiteral("EArgumentException");
            obtido = e.Message();
        } catch (const EInvalidOperation &e) {
            tipoObtido = QStringLiteral("EInvalidOperation");
            obtido = e.Message();
        }
        QCOMPARE(tipoObtido, tipo);
        QCOMPARE(obtido, mensagem);
        // A refused registration leaves the registry as it was: only the one made at the start of
        // the test remains.
        QCOMPARE(TJanelaPrincipalCriacaoPaginas::Quantidade(), 1);
    }

    void tentarCriarPaginaAchaPelaChaveNormalizada_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("igual") << QStringLiteral("clientes");
        QTest::newRow("maiúsculas") << QStringLiteral("CLIENTES");
        QTest::newRow("brancos") << QStringLiteral("  Clientes\t");
    }

    // Registers under one spelling and looks up under another. The creator copies the context it
    // receives, so the test can check both that it ran exactly once and that every value came
    // through unchanged.
    void tentarCriarPaginaAchaPelaChaveNormalizada()
    {
        QFETCH(QString, codigo);
        TJanelaPrincipalPaginaContexto recebido;
        int chamadas = 0;
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral(" Clientes "), QStringLiteral(" Clientes "), true,
            [&](const TJanelaPrincipalPaginaContexto &AContexto) {
                ++chamadas;
                recebido = AContexto;
                return static_cast<QWidget *>(new QWidget);
            });
        QWidget dono;
        auto *http = reinterpret_cast<THTTP *>(quintptr(0x1000)); // only carried, never used
        const auto contexto = std::make_shared<TContextoFalso>();
        const QStringList permissoes{QStringLiteral("CLIENTE.CONSULTAR")};

        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(codigo, &dono, http, contexto, permissoes,
                                                                  true, pagina));
        // The page only carries a raw pointer, and this creator ignores Owner and gives the widget
        // no parent, so the test must own it. Taking it right after the call frees it even if a
        // later check fails.
        std::unique_ptr<QWidget> form(pagina.Formulario);
        QCOMPARE(chamadas, 1);
        QCOMPARE(pagina.CodigoMenu, QStringLiteral("clientes"));
        QCOMPARE(pagina.Titulo, QStringLiteral(" Clientes ")); // the title stays as registered
        QVERIFY(pagina.Fechavel);
        QVERIFY(form);
        QCOMPARE(recebido.Owner, &dono);
        QCOMPARE(recebido.HTTP, http);
        QCOMPARE(recebido.ContextoAutenticado.get(), contexto.get());
        QCOMPARE(recebido.Permissoes, permissoes);
        QVERIFY(recebido.AdministradorSistema);
    }

    // Covers the two ways to get no page: an unknown code returns false, while an exception from
    // the creator passes through to the caller. In both cases the output page is reset, so a
    // caller never reads leftovers of an earlier page.
    void tentarCriarPaginaSemRegistroOuComFalha()
    {
        TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
            QStringLiteral("quebra"), QStringLiteral("Quebra"), true,
            [](const TJanelaPrincipalPaginaContexto &) -> QWidget * {
                throw EInvalidOpException(QStringLiteral("Falhou ao criar."));
            });
        TJanelaPrincipalPagina pagina;
        // Fills the output with values unlike the defaults. Without them a call that left the page
        // untouched would look the same as one that reset it.
        pagina.CodigoMenu = QStringLiteral("resto");
        pagina.Titulo = QStringLiteral("resto");
        pagina.Fechavel = false;
        QVERIFY(!TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(QStringLiteral("desconhecida"), nullptr,
                                                                   nullptr, nullptr, {}, false, pagina));
        QVERIFY(pagina.CodigoMenu.isEmpty());
        QVERIFY(pagina.Titulo.isEmpty());
        // Closable is the default, so the reset turns the false set above back into true.
        QVERIFY(pagina.Fechavel);
        QVERIFY(!pagina.Formulario);

        // Dirtied again because the first call has already cleared it. The check after the
        // exception then proves that the reset happens before the creator runs.
        pagina.Titulo = QStringLiteral("resto");
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] {
                     TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(QStringLiteral("QUEBRA"), nullptr,
                                                                       nullptr, nullptr, {}, false, pagina);
                 }),
                 QStringLiteral("Falhou ao criar."));
        QVERIFY(pagina.Titulo.isEmpty());
        QVERIFY(!pagina.Formulario);
    }

    void registrarPaginasShellRegistraOPainelInicial()
    {
        RegistrarPaginasShell();
        QWidget dono;
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(QStringLiteral("dashboard"), &dono, nullptr,
                                                                  nullptr, {}, false, pagina));
        // The form is also a child of dono. That does not delete it twice: this pointer is
        // declared later, so it goes first, and a deleted child removes itself from its parent.
        std::unique_ptr<QWidget> form(pagina.Formulario);
        QCOMPARE(pagina.CodigoMenu, QStringLiteral("dashboard"));
        QCOMPARE(pagina.Titulo, QStringLiteral("Dashboard"));
        QVERIFY(!pagina.Fechavel);
        QVERIFY(qobject_cast<TDashboardForm *>(form.get()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Dashboard"));
        QCOMPARE(form->parentWidget(), &dono);
        QVERIFY(form->findChildren<QWidget *>().size() <=
                1); // an empty page (at most the form's own helpers)
    }

    // --- Tab arithmetic -----------------------------------------------------------------------------------

    void larguraAba_data()
    {
        QTest::addColumn<int>("titulo");
        QTest::addColumn<bool>("fechavel");
        QTest::addColumn<int>("esperada");
        // The width is the title plus 28 px, held between 120 and 400, with 30 more for a closable
        // tab. So 92 + 28 = 120 is still the minimum and 93 gives 121.
        QTest::newRow("sem título: o mínimo") << 0 << false << 120;
        QTest::newRow("ainda no mínimo") << 92 << false << 120;
        QTest::newRow("acima do mínimo") << 93 << false << 121;
        QTest::newRow("um nome longo inteiro") << 342 << false << 370;
        QTest::newRow("no máximo") << 372 << false << 400;
        QTest::newRow("acima do máximo") << 500 << false << 400;
        QTest::newRow("fechável no mínimo") << 10 << true << 150;
        // The 30 px of the close button are added after the limits: 400 + 28 is cut to 400, then
        // becomes 430. A closable tab can thus be wider than the 400 maximum of a fixed one.
        QTest::newRow("fechável no máximo") << 400 << true << 430;
        QTest::newRow("fechável no meio") << 100 << true << 158;
    }

    void larguraAba()
    {
        QFETCH(int, titulo);
        QFETCH(bool, fechavel);
        QFETCH(int, esperada);
        QCOMPARE(CalcularLarguraAba(titulo, fechavel), esperada);
    }

    // Columns: tab widths, active index (-1 for none), row width, right indent and the previous
    // first visible tab, then the expected button, first visible tab and left edges, where -1
    // marks a hidden tab. When the tabs do not fit in the row less the indent, the button takes
    // another 40 px.
    void disposicaoAbas_data()
    {
        using L = QList<int>;
        QTest::addColumn<L>("larguras");
        QTest::addColumn<int>("ativa");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("recuo");
        QTest::addColumn<int>("primeiraAnterior");
        QTest::addColumn<bool>("botao");
        QTest::addColumn<int>("primeira");
        QTest::addColumn<L>("esquerdas");
        QTest::newRow("todas cabem") << L{100, 100, 100} << 1 << 400 << 0 << 0 << false << 0
                                     << L{0, 100, 200};
        QTest::newRow("cabem exatamente")
            << L{100, 100, 100} << 2 << 300 << 0 << 0 << false << 0 << L{0, 100, 200};
        // The indent leaves 290 px for 300 px of tabs, so the button appears and 250 remain. Two
        // tabs end at 200, and the third would end at 300.
        QTest::newRow("o recuo tira espaço: botão e a última some")
            << L{100, 100, 100} << 0 << 300 << 10 << 0 << true << 0 << L{0, 100, -1};
        // With the button 260 px remain. Starting at tab 1, the active tab 3 would end at 300, so
        // the start moves on to tab 2 and the active one ends at 200.
        QTest::newRow("ativa no fim empurra a primeira")
            << L{100, 100, 100, 100} << 3 << 300 << 0 << 0 << true << 2 << L{-1, -1, 0, 100};
        // Tab 2 is active and already the first visible one, so the row does not scroll back
        // although tabs 0 and 1 are hidden. This keeps the tabs still between recalculations.
        QTest::newRow("primeira anterior se mantém com o botão")
            << L{100, 100, 100, 100} << 2 << 300 << 0 << 2 << true << 2 << L{-1, -1, 0, 100};
        // The active tab lies before the previous first one, so the row scrolls back just far
        // enough to start with it.
        QTest::newRow("ativa antes da primeira anterior")
            << L{100, 100, 100, 100} << 0 << 300 << 0 << 2 << true << 0 << L{0, 100, -1, -1};
        QTest::newRow("sem botão a primeira volta a zero")
            << L{100, 100} << 1 << 500 << 0 << 1 << false << 0 << L{0, 100};
        QTest::newRow("ativa mais larga que a linha") << L{230} << 0 << 100 << 0 << 0 << true << 0 << L{0};
        // The room is negative, 10 - 50 before the button is even counted. The active tab is still
        // placed, at 0, and the loop in the test then allows it no width beyond 0.
        QTest::newRow("linha menor que o recuo")
            << L{120, 120} << 1 << 10 << 50 << 0 << true << 1 << L{-1, 0};
        // 160 px remain beside the button. The second tab would end at 300 and is skipped without
        // using any room, so the third takes its place at 100 and ends at 150.
        QTest::newRow("uma não cabe, a seguinte sim")
            << L{100, 200, 50} << 0 << 200 << 0 << 0 << true << 0 << L{0, -1, 100};
        QTest::newRow("sem página ativa")
            << L{100, 100, 100} << -1 << 250 << 0 << 0 << true << 0 << L{0, 100, -1};
        // With no tabs the previous first index comes back unchanged, even though 3 points at no
        // tab.
        QTest::newRow("sem abas") << L{} << -1 << 300 << 0 << 3 << false << 3 << L{};
    }

    void disposicaoAbas()
    {
        QFETCH(QList<int>, larguras);
        QFETCH(int, ativa);
        QFETCH(int, linha);
        QFETCH(int, recuo);
        QFETCH(int, primeiraAnterior);
        QFETCH(bool, botao);
        QFETCH(int, primeira);
        QFETCH(QList<int>, esquerdas);
        const TAbasDisposicao d = CalcularDisposicaoAbas(larguras, ativa, linha, recuo, primeiraAnterior);
        QCOMPARE(d.BotaoAbasEscondidasVisivel, botao);
        QCOMPARE(d.PrimeiraAbaVisivel, primeira);
        QCOMPARE(d.Esquerdas, esquerdas);
        // Whatever the room, the active tab must have a place. Only a row without an active page
        // is exempt.
        if (ativa >= 0)
            QVERIFY(d.Esquerdas.at(ativa) >= 0);
        // A tab placed is placed whole where it fits; none reaches under the overflow button.
        QCOMPARE(d.Larguras.size(), larguras.size());
        // Left edges and widths are parallel lists and must mark the same tabs as hidden with a
        // negative value. The limit is held at 0 from below because the room itself can be
        // negative.
        for (qsizetype i = 0; i < larguras.size(); ++i) {
            QCOMPARE(d.Larguras.at(i) < 0, d.Esquerdas.at(i) < 0);
            if (d.Esquerdas.at(i) >= 0 && d.Esquerdas.at(i) + larguras.at(i) <= d.LarguraDisponivel)
                QCOMPARE(d.Larguras.at(i), larguras.at(i));
            if (d.Esquerdas.at(i) >= 0 && d.BotaoAbasEscondidasVisivel)
                QVERIFY(d.Esquerdas.at(i) + d.Larguras.at(i) <= std::max(d.LarguraDisponivel, 0));
        }
    }

    // The active tab wider than the room left before the overflow button stops at the button.
    void abaAtivaParaNoBotao_data()
    {
        using L = QList<int>;
        QTest::addColumn<L>("larguras");
        QTest::addColumn<int>("ativa");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("recuo");
        QTest::addColumn<L>("colocadas");
        QTest::newRow("sozinha, mais larga que a linha") << L{230} << 0 << 100 << 0 << L{60};
        // 400 less the button leaves 360. The active tab wants 430 and fits beside nothing, so the
        // others are hidden and it is cut to 360.
        QTest::newRow("depois de outras, empurra-as") << L{150, 150, 430} << 2 << 400 << 0 << L{-1, -1, 360};
        // The indent and the button both come off the row: 500 - 120 - 40 = 340.
        QTest::newRow("o recuo também conta") << L{100, 430} << 1 << 500 << 120 << L{-1, 340};
        // 700 - 120 = 580 holds the full 530, so there is no button and nothing is cut.
        QTest::newRow("cabendo, a sua largura") << L{100, 430} << 1 << 700 << 120 << L{100, 430};
    }

    void abaAtivaParaNoBotao()
    {
        QFETCH(QList<int>, larguras);
        QFETCH(int, ativa);
        QFETCH(int, linha);
        QFETCH(int, recuo);
        QFETCH(QList<int>, colocadas);
        QCOMPARE(CalcularDisposicaoAbas(larguras, ativa, linha, recuo, 0).Larguras, colocadas);
    }

    // --- Opening and activating ---------------------------------------------------------------------------

    void abrirPaginaRecusaArgumentos_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("comForm");
        QTest::addColumn<QString>("mensagem");
        // The blank title and the missing form are wrong as well, so the message shows that the
        // key is checked first. The next row does the same for the title before the form.
        QTest::newRow("chave em branco") << QStringLiteral(" \t") << QString() << false
                                         << QStringLiteral("A chave da pagina deve ser informada.");
        QTest::newRow("título em branco") << QStringLiteral("a") << QStringLiteral("  ") << false
                                          << QStringLiteral("O titulo da pagina deve ser informado.");
        QTest::newRow("sem formulário")
            << QStringLiteral("a") << QStringLiteral("A") << false << QStringLiteral("AConteudo");
        QTest::newRow("chave em branco com formulário")
            << QString() << QStringLiteral("A") << true
            << QStringLiteral("A chave da pagina deve ser informada.");
    }

    void abrirPaginaRecusaArgumentos()
    {
        QFETCH(QString, chave);
        QFETCH(QString, titulo);
        QFETCH(bool, comForm);
        QFETCH(QString, mensagem);
        // The test keeps ownership because each of these calls is refused. Had the frame adopted
        // the form, both would try to free it.
        std::unique_ptr<QWidget> form(comForm ? new QWidget : nullptr);
        QCOMPARE(MensagemDaFalha<EArgumentException>(
                     [&] { FFrame->AbrirPagina(chave, titulo, form.get(), true); }),
                 mensagem);
        QCOMPARE(FFrame->QuantidadePaginas(), 0);
        if (comForm)
            QVERIFY(!form->parentWidget()); // untouched: still the caller's
        form.reset();
        QVERIFY(!FFrame->BotaoAbasEscondidas()->isVisible());
    }

    // Opening a key that is already open, in another case, brings the old page forward and keeps
    // its title. The frame still takes the new form and deletes it before AbrirPagina() returns,
    // so a caller must not use that form afterwards.
    void abrirChaveAbertaLiberaONovoEAtivaOAntigo()
    {
        QSignalSpy ativacoes(FFrame.get(), &TAbasFrame::OnAtivarPagina);
        TFormPagina *a = Abrir(QStringLiteral("clientes"));
        TFormPagina *b = Abrir(QStringLiteral("produtos"));
        QCOMPARE(ativacoes.size(), 2);
        QCOMPARE(FFrame->PaginaAtiva(), b);
        QVERIFY(!a->isVisible());

        QPointer<QWidget> novo = new TFormPagina(QStringLiteral("novo"));
        FFrame->AbrirPagina(QStringLiteral("CLIENTES"), QStringLiteral("Outro título"), novo, true);
        QVERIFY(!novo);
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
        QCOMPARE(FFrame->PaginaAtiva(), a);
        QVERIFY(a->isVisible());
        QVERIFY(!b->isVisible());
        QCOMPARE(FFrame->Pagina(0)->Titulo(), QStringLiteral("Página clientes"));
        // One signal for each real change of page: two openings and the return to clientes.
        QCOMPARE(ativacoes.size(), 3);

        // Activating what is active changes nothing and says nothing.
        QVERIFY(FFrame->AtivarPagina(QStringLiteral("Clientes")));
        QCOMPARE(ativacoes.size(), 3);
        QVERIFY(!FFrame->AtivarPagina(QStringLiteral("fornecedores")));
        QCOMPARE(FFrame->ConteudoPagina(QStringLiteral("PRODUTOS")), b);
        QVERIFY(!FFrame->ConteudoPagina(QStringLiteral("fornecedores")));
        QCOMPARE(MensagemDaFalha<EArgumentOutOfRangeException>([&] { FFrame->ConteudoPorIndice(2); }),
                 QStringLiteral("AIndice"));
    }

    void ativacaoMostraUmFormularioEPintaAsAbas()
    {
        TFormPagina *a = Abrir(QStringLiteral("a"));
        TFormPagina *b = Abrir(QStringLiteral("b"));
        const TAbasPagina *pa = FFrame->Pagina(0);
        const TAbasPagina *pb = FFrame->Pagina(1);
        QCOMPARE(a->parentWidget(), FFrame->pnlConteudo());
        // The form was created without a parent, which makes it a window of its own until the
        // frame puts it in the content panel.
        QVERIFY(!a->isWindow());
        QVERIFY(b->isVisible() && !a->isVisible());
        QVERIFY(pb->RotuloTitulo()->font().bold());
        QVERIFY(!pa->RotuloTitulo()->font().bold());
        QVERIFY(pb->Sublinhado()->isVisible());
        QVERIFY(!pa->Sublinhado()->isVisible());
        QCOMPARE(pb->Aba()->Cor(), QColor(0xF5, 0xF7, 0xF7));
        QCOMPARE(pa->Aba()->Cor(), QColor(Qt::white));
        QCOMPARE(pb->RotuloTitulo()->palette().color(QPalette::WindowText), QColor(0x2B, 0x2F, 0x33));
        QCOMPARE(pa->RotuloTitulo()->palette().color(QPalette::WindowText), QColor(0x65, 0x6B, 0x72));
        QCOMPARE(pb->Sublinhado()->Cor(), QColor(0x15, 0x9B, 0x64));

        // Repaints the tabs that are already open, not just later ones. The active tab and the
        // inactive one take different palette entries, and the close button follows the background
        // of its own tab.
        FFrame->AplicarAzulDeAcao();
        QCOMPARE(FFrame->pnlConteudo()->Cor(), CorPaleta(0));
        QCOMPARE(pb->Aba()->Cor(), CorPaleta(0));
        QCOMPARE(pa->Aba()->Cor(), CorPaleta(1));
        QCOMPARE(pb->RotuloTitulo()->palette().color(QPalette::WindowText), CorPaleta(4));
        QCOMPARE(pa->RotuloTitulo()->palette().color(QPalette::WindowText), CorPaleta(5));
        QCOMPARE(pb->BotaoFechar()->CorFundo(), CorPaleta(0));
        QCOMPARE(pa->BotaoFechar()->CorFundo(), CorPaleta(1));
        QCOMPARE(pa->BotaoFechar()->CorTexto(), CorPaleta(5));
        QCOMPARE(pb->Sublinhado()->Cor(), CorPaleta(11));

        // A click on a tab (its panel or its title) activates its page.
        QTest::mouseClick(pa->RotuloTitulo(), Qt::LeftButton);
        QCOMPARE(FFrame->PaginaAtiva(), a);
        QVERIFY(a->isVisible() && !b->isVisible());
        QCOMPARE(pa->Aba()->Cor(), CorPaleta(0));
        QCOMPARE(pb->Aba()->Cor(), CorPaleta(1));
        QTest::mouseClick(pb->Aba(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(FFrame->PaginaAtiva(), b);
    }

    void abasVisiveisELargura()
    {
        Abrir(QStringLiteral("fixa"), false);
        Abrir(QStringLiteral("livre"));
        const TAbasPagina *fixa = FFrame->Pagina(0);
        const TAbasPagina *livre = FFrame->Pagina(1);
        // isHidden() tells whether the button itself was hidden, independently of whether its
        // parents are on screen.
        QVERIFY(fixa->BotaoFechar()->isHidden());
        QVERIFY(!livre->BotaoFechar()->isHidden());
        QCOMPARE(livre->BotaoFechar()->toolTip(), QStringLiteral("Fechar esta aba"));
        QVERIFY(livre->BotaoFechar()->focusPolicy() == Qt::NoFocus);
        // The first tab is inactive and drawn in normal weight, yet its width is expected from the
        // bold font. Measured that way, a tab keeps its width when activation turns its title
        // bold.
        QFont negrito = fixa->RotuloTitulo()->font();
        negrito.setBold(true);
        QCOMPARE(fixa->Largura(),
                 CalcularLarguraAba(QFontMetrics(negrito).horizontalAdvance(fixa->Titulo()), false));
        QCOMPARE(livre->Largura(),
                 CalcularLarguraAba(QFontMetrics(negrito).horizontalAdvance(livre->Titulo()), true));
        QCOMPARE(fixa->Aba()->geometry(), QRect(0, 0, fixa->Largura(), FFrame->pnlAbas()->height()));
        QCOMPARE(livre->Aba()->geometry().left(), fixa->Largura());
    }

    // --- Overflow -----------------------------------------------------------------------------------------

    void abasQueNaoCabemVaoParaOMenu()
    {
        // Seven closable tabs take at least 150 px each, 1050 in all. The 560 px row keeps 40 for
        // the button, so at most three tabs (450 of 520) can show.
        FFrame->resize(560, 400);
        for (int i = 0; i < 7; ++i)
            Abrir(QStringLiteral("p%1").arg(i));
        const int linha = FFrame->pnlAbas()->width();
        QCOMPARE(linha, 560);
        auto visiveis = [&] {
            QStringList chaves;
            for (int i = 0; i < FFrame->QuantidadePaginas(); ++i)
                if (!FFrame->Pagina(i)->Aba()->isHidden())
                    chaves.append(FFrame->Pagina(i)->Chave());
            return chaves;
        };
        TBotao *botao = FFrame->BotaoAbasEscondidas();
        QVERIFY(botao->isVisible());
        QCOMPARE(botao->geometry(), QRect(linha - 40, 0, 40, FFrame->pnlAbas()->height()));
        QCOMPARE(botao->toolTip(), QStringLiteral("Abas que não couberam"));
        QVERIFY(visiveis().contains(QStringLiteral("p6"))); // the active one, the last opened
        QVERIFY(!visiveis().contains(QStringLiteral("p0")));
        QVERIFY(FFrame->PrimeiraAbaVisivel() > 0);

        QTest::mouseClick(botao, Qt::LeftButton);
        QMenu *menu = FFrame->MenuAbasEscondidas();
        QStringList itens;
        for (QAction *acao : menu->actions())
            itens.append(acao->text());
        // The menu must list exactly the hidden tabs, by title and in page order, so the expected
        // list is rebuilt from the tabs themselves.
        QStringList escondidas;
        for (int i = 0; i < FFrame->QuantidadePaginas(); ++i)
            if (FFrame->Pagina(i)->Aba()->isHidden())
                escondidas.append(FFrame->Pagina(i)->Titulo());
        QCOMPARE(itens, escondidas);
        QCOMPARE(itens.first(), QStringLiteral("Página p0"));
        menu->actions().first()->trigger();
        // trigger() runs the action but, unlike a user's click, does not close the popup, so the
        // test closes it.
        menu->hide();
        QCOMPARE(FFrame->PaginaAtiva(), FFrame->ConteudoPagina(QStringLiteral("p0")));
        QCOMPARE(FFrame->PrimeiraAbaVisivel(), 0);
        QVERIFY(visiveis().startsWith(QStringLiteral("p0")));

        // The right indent takes room from the row and moves the button.
        FFrame->DefinirRecuoDireito(-5);
        // A negative indent counts as 0. Otherwise it would push the button past the right end of
        // the row.
        QCOMPARE(FFrame->RecuoDireito(), 0);
        FFrame->DefinirRecuoDireito(100);
        QCOMPARE(botao->geometry().left(), linha - 100 - 40);
        for (int i = 0; i < FFrame->QuantidadePaginas(); ++i) {
            const QRect aba = FFrame->Pagina(i)->Aba()->geometry();
            // QRect::right() is the last pixel inside the rectangle, so being below 420 means the
            // tab ends at the button's left edge at the latest.
            if (!FFrame->Pagina(i)->Aba()->isHidden())
                QVERIFY(aba.right() < linha - 100 - 40);
        }

        // Room enough again: no button, every tab in its place.
        FFrame->DefinirRecuoDireito(0);
        FFrame->resize(2000, 400);
        QTRY_VERIFY(!botao->isVisible());
        QCOMPARE(visiveis().size(), 7);
    }

    // A long title active in a row too narrow for its tab: the tab stops at the overflow button, its title
    // ends in an ellipsis and tells the whole title in its tooltip; the room back, the tab is whole again.
    void abaLongaParaNoBotaoEDizOTitulo()
    {
        FFrame->resize(560, 400);
        Abrir(QStringLiteral("a"));
        auto *form = new TFormPagina(QStringLiteral("b"));
        const QString titulo = QStringLiteral("Motivos de Encerramento do Pedido de Venda e de Compra");
        FFrame->AbrirPagina(QStringLiteral("b"), titulo, form, true);
        // The button now sits at 560 - 200 - 40 = 320, which is less than the long tab wants. The
        // tab keeps its wish in Largura() while its panel gets only the 320 px.
        FFrame->DefinirRecuoDireito(200);
        const TAbasPagina *longa = FFrame->Pagina(1);
        TBotao *botao = FFrame->BotaoAbasEscondidas();
        QVERIFY(botao->isVisible());
        QVERIFY(longa->Largura() > botao->x());
        QCOMPARE(longa->Aba()->geometry(), QRect(0, 0, botao->x(), FFrame->pnlAbas()->height()));
        auto *rotulo = qobject_cast<TRotuloReticencias *>(longa->RotuloTitulo());
        QVERIFY(rotulo);
        QTRY_VERIFY(rotulo->TextoVisivel() != titulo);
        QCOMPARE(rotulo->DicaMostrada(), titulo);

        FFrame->DefinirRecuoDireito(0);
        FFrame->resize(2000, 400);
        QTRY_VERIFY(!botao->isVisible());
        QCOMPARE(longa->Aba()->width(), longa->Largura());
        // The tooltip exists only to replace text that was cut, so it is expected to be empty once
        // the whole title shows.
        QTRY_COMPARE(rotulo->TextoVisivel(), titulo);
        QCOMPARE(rotulo->DicaMostrada(), QString());
    }

    // --- Closing ------------------------------------------------------------------------------------------

    void autoFechamentoRemoveUmaVezEAtivaAVizinha_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("novaAtiva");
        QTest::newRow("a primeira") << 0 << QStringLiteral("b");
        QTest::newRow("a do meio") << 1 << QStringLiteral("c");
        QTest::newRow("a última") << 2 << QStringLiteral("b");
    }

    // A form that closes itself is still running its own code, so the frame only schedules the
    // removal and does it later from the event loop. The neighbour that becomes active is the next
    // page, or the previous one when the last page closes.
    void autoFechamentoRemoveUmaVezEAtivaAVizinha()
    {
        QFETCH(int, indice);
        QFETCH(QString, novaAtiva);
        Abrir(QStringLiteral("a"));
        Abrir(QStringLiteral("b"));
        Abrir(QStringLiteral("c"));
        QPointer<TFormPagina> form = Form(indice);
        FFrame->AtivarPagina(form->objectName());
        // Created after the activation above, so the single signal expected later is the one for
        // the neighbour.
        QSignalSpy ativacoes(FFrame.get(), &TAbasFrame::OnAtivarPagina);

        form->close();
        form->close(); // closing twice before the queued removal runs removes the page once
        QCOMPARE(FFrame->QuantidadePaginas(), 3); // not freed inside its own close
        QVERIFY(FFrame->Pagina(indice)->FechamentoAgendado());
        QCOMPARE(form->Perguntas, 2);

        QTRY_VERIFY(!form);
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
        QVERIFY(!Chaves(*FFrame).contains(QStringLiteral("abc").mid(indice, 1)));
        QCOMPARE(FFrame->PaginaAtiva(), FFrame->ConteudoPagina(novaAtiva));
        QVERIFY(FFrame->PaginaAtiva()->isVisible());
        QCOMPARE(ativacoes.size(), 1);
        // Gives a second queued removal the chance to run. If the two close() calls had scheduled
        // two, another page could be lost here.
        QCoreApplication::processEvents();
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
    }

    // A refusal by the form and a page that is not closable both leave the page open, visible and
    // without a scheduled removal.
    void autoFechamentoRecusadoOuDePaginaFixaMantemAPagina()
    {
        TFormPagina *fixa = Abrir(QStringLiteral("dashboard"), false);
        TFormPagina *recusa = Abrir(QStringLiteral("recusa"));
        recusa->Aceitar = false;

        recusa->close();
        QCoreApplication::processEvents();
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
        QVERIFY(!FFrame->Pagina(1)->FechamentoAgendado());
        QVERIFY(recusa->isVisible());

        FFrame->AtivarPagina(QStringLiteral("dashboard"));
        fixa->close();
        QCoreApplication::processEvents();
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
        QCOMPARE(FFrame->PaginaAtiva(), fixa);
        QVERIFY(fixa->isVisible()); // the start page never disappears from under the user
        FFrame->FecharPagina(QStringLiteral("dashboard"));
        FFrame->FecharPaginaPorConteudo(fixa);
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
        // The fixed page is never asked: its close is stopped before the form's closeEvent() runs,
        // and the two calls to the frame return without a question.
        QCOMPARE(fixa->Perguntas, 0);
        FFrame->FecharPagina(QStringLiteral("desconhecida"));
        FFrame->FecharPaginaPorConteudo(nullptr);
        QCOMPARE(FFrame->QuantidadePaginas(), 2);
    }

    // Closing from the tab's button asks the form once. Unlike a form that closes itself, an
    // accepted close here deletes the form before the click returns.
    void botaoFecharPerguntaAoFormulario()
    {
        Abrir(QStringLiteral("a"));
        QPointer<TFormPagina> b = Abrir(QStringLiteral("b"));
        b->Aceitar = false;
        QTest::mouseClick(FFrame->Pagina(1)->BotaoFechar(), Qt::LeftButton);
        QCOMPARE(b->Perguntas, 1);
        QCOMPARE(FFrame->QuantidadePaginas(), 2);

        b->Aceitar = true;
        QTest::mouseClick(FFrame->Pagina(1)->BotaoFechar(), Qt::LeftButton);
        QVERIFY(!b);
        QCOMPARE(Chaves(*FFrame), QStringList{QStringLiteral("a")});
        QCOMPARE(FFrame->PaginaAtiva(), FFrame->ConteudoPagina(QStringLiteral("a")));
        // Deferred deletions wait for the event loop, so they are run by hand. Otherwise a tab
        // panel already given up but not yet deleted could still be counted among the children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FFrame->pnlAbas()->findChildren<TPainelSuperficie *>(QStringLiteral("pnlAba")).size(), 1);
    }

    // PodeFechar() asks the forms in page order and stops at the first refusal, bringing that page
    // forward so the user sees what holds the frame open. Page c was active, yet it is never
    // asked.
    void podeFecharParaNaPrimeiraRecusa()
    {
        TFormPagina *a = Abrir(QStringLiteral("a"));
        TFormPagina *b = Abrir(QStringLiteral("b"));
        TFormPagina *c = Abrir(QStringLiteral("c"));
        b->Aceitar = false;
        // Starts as true so that the later check can pass only if the inner call really ran and
        // was refused.
        bool podeFecharInterno = true;
        b->AoPerguntar = [&] {
            // A question asked while the query runs: refused, and nothing is closed meanwhile.
            podeFecharInterno = FFrame->PodeFechar();
            FFrame->FecharPagina(QStringLiteral("c"));
        };
        QCOMPARE(FFrame->PaginaAtiva(), c);

        QVERIFY(!FFrame->PodeFechar());
        // Still one question each for a and b: the inner PodeFechar() returned without starting a
        // second round.
        QCOMPARE(a->Perguntas, 1);
        QCOMPARE(b->Perguntas, 1);
        QCOMPARE(c->Perguntas, 0);
        QVERIFY(!podeFecharInterno);
        QCOMPARE(FFrame->QuantidadePaginas(), 3);
        QCOMPARE(FFrame->PaginaAtiva(), b);
        QVERIFY(b->isVisible());

        // The second round runs without the nested calls, so it shows the plain case in which all
        // the forms accept.
        b->AoPerguntar = nullptr;
        b->Aceitar = true;
        QVERIFY(FFrame->PodeFechar());
        QCOMPARE(c->Perguntas, 1);
        QCOMPARE(FFrame->QuantidadePaginas(), 3); // asking closes nothing
    }

    // InvalidarTitulos() copies a form's window title to its tab only when the page is closable
    // and that title is not empty. In the other two cases the title given at opening stays.
    void invalidarTitulosSegueALegendaDasPaginasFechaveis()
    {
        TFormPagina *fixa = Abrir(QStringLiteral("fixa"), false);
        TFormPagina *livre = Abrir(QStringLiteral("livre"));
        TFormPagina *semLegenda = Abrir(QStringLiteral("sem"));
        fixa->setWindowTitle(QStringLiteral("Outro título fixo"));
        livre->setWindowTitle(QStringLiteral("Cliente 42 - um título bem mais comprido que o primeiro"));
        semLegenda->setWindowTitle(QString());

        FFrame->InvalidarTitulos();
        const TAbasPagina *pFixa = FFrame->Pagina(0);
        const TAbasPagina *pLivre = FFrame->Pagina(1);
        const TAbasPagina *pSem = FFrame->Pagina(2);
        QCOMPARE(pFixa->Titulo(), QStringLiteral("Página fixa"));
        QCOMPARE(pLivre->Titulo(), livre->windowTitle());
        QCOMPARE(pLivre->RotuloTitulo()->text(), livre->windowTitle());
        QCOMPARE(pLivre->RotuloTitulo()->toolTip(), livre->windowTitle());
        QCOMPARE(pSem->Titulo(), QStringLiteral("Página sem"));
        QFont negrito = pLivre->RotuloTitulo()->font();
        negrito.setBold(true);
        // The new title also changes the width, and with it the position of the tabs that follow.
        // All three fit in the 900 px row, so the last one starts where the first two end.
        QCOMPARE(pLivre->Largura(),
                 CalcularLarguraAba(QFontMetrics(negrito).horizontalAdvance(livre->windowTitle()), true));
        QCOMPARE(pSem->Aba()->geometry().left(), pFixa->Largura() + pLivre->Largura());
    }

    void destruirOFrameLiberaFormulariosEALinhaDeAbas()
    {
        QPointer<TFormPagina> a = Abrir(QStringLiteral("a"));
        QPointer<TFormPagina> b = Abrir(QStringLiteral("b"));
        QWidget cabecalho; // the host moves the tab row into its own header
        // Once moved, the row is no longer a child of the frame, so Qt would not delete it along
        // with the frame. The frame's own destruction has to do it, and cabecalho is still alive
        // when that is checked.
        QPointer<TPainelSuperficie> linha = FFrame->pnlAbas();
        linha->setParent(&cabecalho);
        FFrame.reset();
        QVERIFY(!a && !b);
        QVERIFY(!linha);
    }
};

// The class is declared with Q_OBJECT in this source file, so its meta-object code comes from the
// .moc included below, after the class is complete.
QUELVORA_TESTE_MAIN(tst_abas_paginas, TTesteAbasPaginas)

} // namespace tst_abas_paginas

#include "tst_abas_paginas.moc"
