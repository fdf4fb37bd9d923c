/*
 * Drives the stock adjustment and initial stock pages through keys, clicks and direct calls
 * against a fake HTTP server, and checks both the requests that go out and what the page then
 * shows. The two families share one set of helpers: a TFamilia value picks the definition that
 * supplies routes, JSON member names and captions. A test has Abrir place the routes and build the
 * page, may then replace a route, marks the request count, acts, and reads what was sent since the
 * mark. One signed-in session serves the whole run, while routes, page, page registry and document
 * clock are reset between tests. Dialogs are scripted, so an answer has to be queued before the
 * action that opens the dialog.
 */
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "purchasing-stock/documento_estoque_form.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_documento_estoque_form {

namespace {

// Chooses the family a helper or a data row works on; what differs between the two is mostly
// looked up through Definicao instead of being repeated in the tests.
enum class TFamilia
{
    Ajuste,
    EstoqueInicial
};

// Returns a reference to the family's definition without copying it. The test is for Ajuste alone,
// so a value added to TFamilia would get the initial stock definition until it has a branch here.
const TDefinicaoDocumentoEstoque &Definicao(TFamilia AFamilia)
{
    return AFamilia == TFamilia::Ajuste ? DefinicaoAjusteEstoque() : DefinicaoEstoqueInicial();
}

// Definitions hold QString while routes, bodies and recorded requests are QByteArray, so the parts
// are converted here before they are joined.
QByteArray Utf8(const QString &ATexto)
{
    return ATexto.toUtf8();
}

// Adds the version prefix that the definition's route lacks: the adjustment family gives
// "/v1/ajustes-estoque", the same text the tests with literal targets use.
QByteArray Rota(TFamilia AFamilia)
{
    return "/v1" + Utf8(Definicao(AFamilia).Acesso.Rota);
}

// A document as the server answers it: number 17, one line of product 42 (3 boxes, taken on an adjustment),
// the adjustment's cost absent.
QByteArray DocumentoJSON(TFamilia AFamilia, const char *ASituacao, int AVersao, int ALocal = 4,
                         const QByteArray &AOcorrido = "2026-11-01T15:00:00Z",
                         const QByteArray &ATexto = "Quebra")
{
    // The member names for id, UUID, number and text come from the family's definition, so one
    // template serves both families.
    const TDefinicaoDocumentoEstoqueAcesso &a = Definicao(AFamilia).Acesso;
    const bool ajuste = AFamilia == TFamilia::Ajuste;
    // ASituacao and ATexto are spliced in as they are, so a text with quotes or backslashes must
    // arrive already escaped for JSON. Location 4 is named "CD - Central"; any other id gets "VL"
    // and "Velho", even 5, which CLocaisJSON calls "LJ". The sign of the quantity and the presence
    // of a cost follow the family: -3 and null for an adjustment, 3 and 12.5 for initial stock.
    return "{\"" + Utf8(a.MembroId) + "\":3000000001,\"" + Utf8(a.MembroUUID) +
           "\":\"9b1c\",\"id_empresa\":1,\"id_unidade_operacional\":2,\"id_local_estoque\":" +
           QByteArray::number(ALocal) + ",\"codigo_local_estoque\":\"" + (ALocal == 4 ? "CD" : "VL") +
           "\",\"descricao_local_estoque\":\"" + (ALocal == 4 ? "Central" : "Velho") + "\",\"" +
           Utf8(a.MembroNumero) + "\":17,\"situacao\":\"" + ASituacao + "\",\"ocorrido_em_utc\":\"" +
           AOcorrido + "\",\"" + Utf8(a.MembroTexto) + "\":\"" + ATexto +
           "\",\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\",\"id_usuario_finalizacao\":null,"
           "\"nome_usuario_finalizacao\":null,\"criado_em_utc\":\"2026-11-01T15:00:00Z\","
           "\"alterado_em_utc\":\"2026-11-01T15:00:00Z\",\"finalizado_em_utc\":null,\"versao\":" +
           QByteArray::number(AVersao) +
           ",\"itens\":[{\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\","
           "\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":"
           "\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":"
           "\"12.000000\",\"quantidade_apresentacao\":\"" +
           (ajuste ? "-3.000000" : "3.000000") +
           "\",\"custo_apresentacao\":" + (ajuste ? "null" : "\"12.50000000\"") +
           ",\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false,"
           "\"lotes\":[],\"series\":[]}]}";
}

// One row carrying the same id as DocumentoJSON, so that opening it leads to the stored document's
// route. The situation is inserted unchecked, which lets a case send a lower-case or an unknown
// code. 11:30 UTC appears as 08:30 in the zone set by initTestCase.
QByteArray ListaJSON(TFamilia AFamilia, const char *ASituacao)
{
    const TDefinicaoDocumentoEstoqueAcesso &a = Definicao(AFamilia).Acesso;
    return "{\"dados\":[{\"" + Utf8(a.MembroId) + "\":3000000001,\"" + Utf8(a.MembroNumero) +
           "\":17,\"id_local_estoque\":4,\"codigo_local_estoque\":\"CD\",\"descricao_local_estoque\":"
           "\"Central\","
           "\"situacao\":\"" +
           ASituacao + "\",\"ocorrido_em_utc\":\"2026-12-10T11:30:00Z\",\"" + Utf8(a.MembroTexto) +
           "\":\"Quebra\",\"quantidade_itens\":2,\"versao\":3}],\"tem_proxima_pagina\":false}";
}

// The order matters: the first entry is the one a new document starts on, and index 1 is location
// 5. Location 9 is left out, which is what makes a document stored there show its location as
// inactive.
const QByteArray CLocaisJSON =
    "{\"dados\":[{\"id_local_estoque\":4,\"codigo\":\"CD\",\"descricao_local_estoque\":"
    "\"Central\"},{\"id_local_estoque\":5,\"codigo\":\"LJ\",\"descricao_local_"
    "estoque\":\"Loja\"}]}";

// Product 10 (Arruela, Unidade) plain; product 42 (Parafuso, Caixa) as the stored line has it.
const QByteArray CProdutosJSON =
    "{\"dados\":[{\"id_produto\":10,\"codigo_interno\":\"SKU-10\",\"descricao_produto\":\"Arruela\","
    "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]},"
    "{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
    "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false,\"apresentacoes\":["
    "{\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"}]}]}";

// Keys where the keyboard sends them, and a field's text replaced as a person does it.
void TeclaNoFoco(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    // Looks up the focused widget at the moment of each key, so a key that moves the focus sends
    // the next one elsewhere. Some widget must hold the focus, because focusWidget() returns null
    // otherwise.
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

// Ctrl+A selects the old text and the first typed character replaces it. The keys go to the
// focused widget and not to ACampo itself, because a composite field may pass its focus on to an
// inner editor.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), ATexto);
}

// The line dialog, as the page opens it, given a product (0: the one it shows) and a quantity, confirmed.
std::function<int(QDialog *)> LinhaNoDialogo(int AProduto, const QString &AQuantidade)
{
    // Captures by copy, since the handler runs only when the dialog opens, after LinhaNoDialogo
    // has returned and its parameters are gone.
    return [=](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *AAberto) {
            AAberto->show();
            QApplication::setActiveWindow(AAberto);
            // Without an active window there is no focused widget for the keys that follow, so the
            // handler stops here and leaves the dialog unconfirmed.
            if (!QTest::qWaitForWindowActive(AAberto))
                return;
            // The cast is unchecked: this handler may be queued only when the next modal dialog is
            // the line dialog.
            auto *dialogo = static_cast<TDocumentoEstoqueItemForm *>(AAberto);
            // With product 0 the code field is not touched, so the dialog keeps the product of the
            // line being changed and only the quantity is retyped.
            if (AProduto > 0) {
                Redigitar(dialogo->fraProduto->CampoCodigo(), QString::number(AProduto));
                TeclaNoFoco(Qt::Key_Tab);
            }
            Redigitar(dialogo->edtQuantidade, AQuantidade);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        });
    };
}

// Reads the captions in column order, hidden columns included, as columnCount counts those too.
// Each column needs a header item, because horizontalHeaderItem returns null for one that was
// never set.
QStringList Titulos(const QTableWidget *AGrade)
{
    QStringList titulos;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        titulos.append(AGrade->horizontalHeaderItem(coluna)->text());
    return titulos;
}

// One search: what is chosen in the filter, the request expected from it, the answer given to that
// request and what the page must make of the answer.
struct TCasoLista
{
    TFamilia Familia;
    // An index into the combo box, not a code: the rows pair 0 with an empty situacao in the
    // request, 1 with P and 2 with F.
    int Situacao = 0; // the filter's item
    // Used twice, as the route that gives Resposta and as the exact target the recorded request
    // must have.
    QByteArray Alvo;
    QByteArray Resposta;
    QStringList Linha; // the first row; empty: no document
    QString Status;
};

// The rights and the situation go in, the state of four buttons comes out. Aberto decides whether
// the buttons are read on the opened document or on the list right after the search.
struct TCasoBotoes
{
    // Goes into both the list row and the stored document, so the two agree on the situation.
    const char *Situacao;
    QStringList Permissoes;
    bool Administrador = false;
    bool Aberto = false;
    bool Editar = false;
    bool Excluir = false;
    QString Finalizar; // "" hidden, "-" disabled, "+" enabled
    QString Imprimir;
};

// One attempt to save. Mensagem also selects the branch of the test: a text means that nothing may
// be written and one dialog shows it, while an empty one means that the PUT must go out.
struct TCasoRecusa
{
    TFamilia Familia;
    bool Novo = false; // F2 instead of the stored document
    QByteArray Locais; // the active locations answered
    QString Texto;     // typed over the document's text
    QString Mensagem;  // empty: saved
};

} // namespace

} // namespace tst_documento_estoque_form

// Q_DECLARE_METATYPE specialises a Qt template and has to stand outside any namespace, so the test
// namespace is closed before it and reopened after it. The declarations let these types travel
// through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(tst_documento_estoque_form::TCasoLista)
Q_DECLARE_METATYPE(tst_documento_estoque_form::TCasoBotoes)
Q_DECLARE_METATYPE(tst_documento_estoque_form::TCasoRecusa)
Q_DECLARE_METATYPE(tst_documento_estoque_form::TFamilia)

namespace tst_documento_estoque_form {

// Holds the session for the whole run and one page per test or data row. FMarca separates the
// requests of the step under test from those before it: Marcar comes just before the action, Novas
// after it.
class TTesteDocumentoEstoqueForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Owns the page, which is created without a parent. It is declared after FSessao, so it is
    // destroyed first; the page is given the session's HTTP client and must not outlive it.
    std::unique_ptr<TDocumentoEstoqueForm> FPagina;
    int FMarca = 0;

    // Valid only between initTestCase, which creates the session, and cleanupTestCase, which drops
    // it.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Returns a fresh list on each call, from the mark to the end. With 5 requests recorded at the
    // mark and 7 now, it holds the last 2, and index 0 is the first one sent after the mark.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    QTableWidget *GradeItens() const { return FPagina->FSecaoItens->Grade(); }
    // Finds the button by object name among the page's descendants. An unknown name gives null, so
    // callers must pass a name the page really uses.
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    // Addresses the page instead of the focused widget, as opposed to TeclaNoFoco; the tests send
    // the page's shortcuts (F2, F4, F5, Ctrl+S, Esc) this way.
    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    // The page as the menu opens it for a user with APermissoes, the routes of one stored document of the
    // family in ASituacao already in place.
    void Abrir(TFamilia AFamilia, const QStringList &APermissoes, bool AAdministrador,
               const char *ASituacao = "P")
    {
        // The list route ends in a star to answer whatever search text and filter are sent. These
        // are defaults: a test that calls Rotear again for the same target afterwards relies on
        // its own answer taking over.
        const QByteArray rota = Rota(AFamilia);
        Servidor().Rotear("GET", rota + "?*",
                          TRespostaRoteirizada::Json(200, ListaJSON(AFamilia, ASituacao)));
        Servidor().Rotear("GET", rota + "/3000000001",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(AFamilia, ASituacao, 3)));
        Servidor().Rotear("GET", rota + "/opcoes-locais", TRespostaRoteirizada::Json(200, CLocaisJSON));
        // The registry is reached through static functions and so is not tied to one page.
        // Clearing it first leaves just the family registered below for the lookup by menu code.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        if (AFamilia == TFamilia::Ajuste)
            RegistrarPaginaCrud<TfrmAjusteEstoque>();
        else
            RegistrarPaginaCrud<TEstoqueInicialForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            Definicao(AFamilia).Pagina.CodigoMenu, nullptr, FSessao->Sessao()->ClienteHTTP(),
            SessaoContextoAutenticado(), APermissoes, AAdministrador, pagina));
        // Takes ownership of the page, since it was created with a null parent and nothing in Qt's
        // object tree would delete it.
        FPagina.reset(static_cast<TDocumentoEstoqueForm *>(pagina.Formulario));
        FPagina->resize(1200, 800);
        FPagina->show();
        // Keys and focus checks need an active window; otherwise QApplication::focusWidget() would
        // not report the page's fields.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        // Moves the mark past anything requested while the page was opening, so that Novas starts
        // empty for the test.
        Marcar();
    }

    // F5, then the stored document opened (Enter on the list's row).
    void AbrirDocumento()
    {
        // The search has to come first, because the row to open exists only once the list has been
        // answered. The mark is not moved here, so tests that count requests call Marcar after
        // this helper.
        Tecla(Qt::Key_F5);
        QCOMPARE(Grade()->rowCount(), 1);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library read TZ again; it has to happen before the first conversion to local
        // time. In the POSIX notation a positive offset lies west of Greenwich, so 15:00 UTC
        // becomes 12:00 local.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        // Signs in once for the whole run, so the tests share one session and its fake server.
        FSessao->Entrar();
    }
    // Runs before each test and each data row. Clearing the routes keeps the answers of one case
    // from reaching the next, and it also removes the refresh route, which is why that one is put
    // back every time.
    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }
    // Qt Test runs this after each row, also when the row has failed, so a broken case leaves no
    // page, registration or fixed clock behind. The empty clock replaces the one
    // novoDocumentoPeloRelogio installs.
    void cleanup()
    {
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        DefinirRelogioDocumento({});
    }
    // By now cleanup has destroyed the last page, so nothing on screen still uses the session's
    // HTTP client.
    void cleanupTestCase() { FSessao.reset(); }

    // The search text and the situation filter go out as typed and chosen, and each family's rows, columns
    // and status line come back in its words.
    void listaPorFamiliaESituacao_data()
    {
        QTest::addColumn<TCasoLista>("caso");
        // An empty situacao stands for every situation. The stored 11:30 UTC is expected as 08:30,
        // and the code F as "Finalizado".
        QTest::newRow("ajustes, todas") << TCasoLista{
            TFamilia::Ajuste,
            0,
            "/v1/ajustes-estoque?pagina=1&tamanho_pagina=50&pesquisa=CD%20quebra&situacao=",
            ListaJSON(TFamilia::Ajuste, "F"),
            {u"17"_s, u"10/12/2026 08:30"_s, u"CD - Central"_s, u"Finalizado"_s, u"2"_s, u"Quebra"_s},
            u"1 ajuste(s) carregado(s) da unidade atual."_s};
        // The answer carries a lower-case "p" and still has to read "Pendente": the code is
        // matched without regard to case.
        QTest::newRow("ajustes pendentes, código em minúscula") << TCasoLista{
            TFamilia::Ajuste,
            1,
            "/v1/ajustes-estoque?pagina=1&tamanho_pagina=50&pesquisa=CD%20quebra&situacao=P",
            ListaJSON(TFamilia::Ajuste, "p"),
            {u"17"_s, u"10/12/2026 08:30"_s, u"CD - Central"_s, u"Pendente"_s, u"2"_s, u"Quebra"_s},
            u"1 ajuste(s) carregado(s) da unidade atual."_s};
        // The answer carries "X", a code without a caption, which must be shown as it came instead
        // of being left blank. The filter still sends F, as the fake server does not filter.
        QTest::newRow("estoques iniciais finalizados")
            << TCasoLista{TFamilia::EstoqueInicial,
                          2,
                          "/v1/estoques-iniciais?pagina=1&tamanho_pagina=50&pesquisa=CD%20quebra&situacao=F",
                          ListaJSON(TFamilia::EstoqueInicial, "X"),
                          {u"17"_s, u"10/12/2026 08:30"_s, u"CD - Central"_s, u"X"_s, u"2"_s, u"Quebra"_s},
                          u"1 documento(s) carregado(s) da unidade atual."_s};
        // Without a row the test ends after the record count; the status line then has wording of
        // its own instead of "0 documento(s)".
        QTest::newRow("estoques iniciais, nenhum")
            << TCasoLista{TFamilia::EstoqueInicial,
                          0,
                          "/v1/estoques-iniciais?pagina=1&tamanho_pagina=50&pesquisa=CD%20quebra&situacao=",
                          "{\"dados\":[],\"tem_proxima_pagina\":false}",
                          {},
                          u"Nenhum documento de estoque inicial encontrado."_s};
    }

    void listaPorFamiliaESituacao()
    {
        QFETCH(TCasoLista, caso);
        Abrir(caso.Familia, {}, true);
        // Added after Abrir, this exact target answers with the case's rows instead of the default
        // list behind the star.
        Servidor().Rotear("GET", caso.Alvo, TRespostaRoteirizada::Json(200, caso.Resposta));
        QCOMPARE(Texto(FPagina.get(), "lblStatusConsulta"),
                 u"Pressione F5 para pesquisar. Pendentes podem ser alterados; finalizados são imutáveis."_s);
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"CD quebra"_s);
        Controle<QComboBox>(FPagina.get(), "cmbSituacao")->setCurrentIndex(caso.Situacao);
        Tecla(Qt::Key_F5);
        const QList<TRequisicaoGravada> novas = Novas();
        // Counts from the mark set at the end of Abrir, so it also proves that typing the text and
        // changing the filter send nothing before F5.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Alvo, caso.Alvo);
        // The first five captions are common to both families; the sixth comes from the definition
        // because it names the family's own text.
        QCOMPARE(Titulos(Grade()), (QStringList{u"Número"_s, u"Data e hora"_s, u"Local"_s, u"Situação"_s,
                                                u"Itens"_s, Definicao(caso.Familia).Pagina.ColunaTexto}));
        QCOMPARE(Texto(FPagina.get(), "lblStatusConsulta"), caso.Status);
        if (caso.Linha.isEmpty()) {
            QCOMPARE(FPagina->Registros().size(), 0);
            return;
        }
        QCOMPARE(LinhaDaGrade(Grade(), 0), caso.Linha);
        // The id does not fit in 32 bits, so this also shows that it is kept as a 64-bit number.
        QCOMPARE(FPagina->Registros().at(0).Id, Q_INT64_C(3000000001));
    }

    // Editar, Excluir, Finalizar and Imprimir by situation and rights, in the list and on the document.
    void botoesPorSituacaoEDireitos_data()
    {
        QTest::addColumn<TCasoBotoes>("caso");
        // The right to change does not bring the right to finish: Finalizar stays visible but
        // disabled.
        QTest::newRow("pendente aberto, alterar sem finalizar")
            << TCasoBotoes{"P", {u"AJUSTE_ESTOQUE.ALTERAR"_s}, false, true, true, false, u"-"_s, {}};
        // The right to finish is given in lower case and must still count. Editar stays disabled
        // because the right to change is missing, although Excluir is allowed.
        QTest::newRow("pendente aberto, finalizar em minúsculas")
            << TCasoBotoes{"P",    {u"ajuste_estoque.finalizar"_s, u"AJUSTE_ESTOQUE.EXCLUIR"_s},
                           false,  true,
                           false,  true,
                           u"+"_s, {}};
        QTest::newRow("pendente aberto, administrador")
            << TCasoBotoes{"P", {}, true, true, true, true, u"+"_s, {}};
        // Situation outranks rights: even an administrator can neither edit nor delete a finished
        // document. Finalizar disappears and Imprimir takes its place, disabled.
        QTest::newRow("finalizado aberto, administrador")
            << TCasoBotoes{"F", {}, true, true, false, false, {}, u"-"_s};
        QTest::newRow("finalizado na lista, administrador")
            << TCasoBotoes{"F", {}, true, false, false, false, {}, {}};
        // In the list both document actions stay hidden, while Editar and Excluir already follow
        // the row's situation and the user's rights.
        QTest::newRow("pendente na lista, alterar e excluir") << TCasoBotoes{
            "P", {u"AJUSTE_ESTOQUE.ALTERAR"_s, u"AJUSTE_ESTOQUE.EXCLUIR"_s}, false, false, true, true, {},
            {}};
    }

    void botoesPorSituacaoEDireitos()
    {
        QFETCH(TCasoBotoes, caso);
        Abrir(TFamilia::Ajuste, caso.Permissoes, caso.Administrador, caso.Situacao);
        Tecla(Qt::Key_F5);
        // In the list cases no row is selected by the test, yet Editar may have to be enabled, so
        // the page must treat the first row as current right after the search.
        if (caso.Aberto) {
            FPagina->grdResultadosDblClick();
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
            QCOMPARE(FPagina->TextoIdentificacao(), u"Ajuste de estoque nº 17"_s);
        }
        QCOMPARE(Botao(u"btnEditar"_s)->isEnabled(), caso.Editar);
        QCOMPARE(Botao(u"btnExcluir"_s)->isEnabled(), caso.Excluir);
        // EstadoBotao folds visibility and enabling into one text, which tells a hidden button
        // from one that is merely disabled.
        QCOMPARE(EstadoBotao(FPagina->btnAcaoDocumento), caso.Finalizar);
        QCOMPARE(EstadoBotao(FPagina->btnImprimir), caso.Imprimir);
        // The hint is compared only where the case expects the button to be shown.
        if (!caso.Finalizar.isEmpty())
            QCOMPARE(FPagina->btnAcaoDocumento->toolTip(),
                     u"Finaliza o documento e atualiza o saldo de estoque."_s);
        if (!caso.Imprimir.isEmpty())
            QCOMPARE(FPagina->btnImprimir->toolTip(), u"A emissão do documento será ligada a esta ação."_s);
    }

    // The document shown: its location (one no longer active kept, marked), its local date and time, its text
    // and its lines in the family's columns, help line and summaries.
    void documentoMostradoPorFamilia_data()
    {
        QTest::addColumn<TFamilia>("familia");
        QTest::newRow("ajuste") << TFamilia::Ajuste;
        QTest::newRow("estoque inicial") << TFamilia::EstoqueInicial;
    }

    void documentoMostradoPorFamilia()
    {
        QFETCH(TFamilia, familia);
        const bool ajuste = familia == TFamilia::Ajuste;
        Abrir(familia, {}, true);
        // Stores the document at location 9, which the active locations do not include. The page
        // has to add it as an extra entry, giving 2 + 1 = 3 in the combo box, so that the document
        // does not silently move to another location.
        Servidor().Rotear("GET", Rota(familia) + "/3000000001",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(familia, "P", 3, 9)));
        AbrirDocumento();
        QCOMPARE(FPagina->cmbLocal->currentText(), u"VL - Velho (inativo)"_s);
        QCOMPARE(FPagina->cmbLocal->count(), 3);
        // 15:00 UTC on 1 November is 12:00 local on the same day.
        QCOMPARE(FPagina->dtpData->date(), QDate(2026, 11, 1));
        QCOMPARE(FPagina->dtpHora->time(), QTime(12, 0));
        // One field serves both families; only its object name changes with the family.
        QCOMPARE(FPagina->memTexto->objectName(), ajuste ? u"memJustificativa"_s : u"memObservacao"_s);
        QCOMPARE(FPagina->memTexto->Texto(), u"Quebra"_s);
        // Adjustments show a cost column and no SKU, initial stock shows the SKU and no cost.
        QCOMPARE(Titulos(GradeItens()), ajuste
                                            ? (QStringList{u"ID"_s, u"Produto"_s, u"Apresentação"_s,
                                                           u"Unidade"_s, u"Quantidade"_s, u"Custo"_s})
                                            : (QStringList{u"ID"_s, u"Produto"_s, u"SKU"_s, u"Apresentação"_s,
                                                           u"Unidade"_s, u"Quantidade"_s}));
        // The server's "-3.000000" is shown as "-3" because the presentation has zero decimal
        // places, and a null cost becomes an empty cell, not a zero.
        QCOMPARE(LinhaDaGrade(GradeItens(), 0),
                 ajuste ? (QStringList{u"42"_s, u"Parafuso"_s, u"Caixa"_s, u"CX"_s, u"-3"_s, QString()})
                        : (QStringList{u"42"_s, u"Parafuso"_s, u"SKU-42"_s, u"Caixa"_s, u"CX"_s, u"3"_s}));
        QCOMPARE(FPagina->lblSecaoItensAjuda->text(),
                 ajuste ? u"1 item(ns). Positivo adiciona saldo; negativo retira saldo."_s
                        : u"1 item(ns). Todas as quantidades devem ser positivas."_s);
        QCOMPARE(FPagina->FSecaoItens->Resumo()->text(), u"1 produto informado"_s);
        auto *observacao = FPagina->findChild<QWidget *>(u"pnlSecaoObservacao"_s);
        // Only initial stock has the collapsible section for its optional text, so an adjustment
        // must not have the widget at all.
        QCOMPARE(observacao != nullptr, !ajuste);
        if (!ajuste) {
            auto *resumo = FPagina->findChild<QLabel *>(u"pnlSecaoObservacaoResumo"_s);
            QVERIFY(resumo);
            QCOMPARE(resumo->text(), u"Informada"_s);
            // The text can be typed over only once the document is in edit mode. Replacing
            // everything with one space must turn the summary to "Não informada", as blanks alone
            // count as no text.
            FPagina->btnEditarClick();
            FPagina->memTexto->selectAll();
            QTest::keyClick(FPagina->memTexto, Qt::Key_Space);
            QCOMPARE(resumo->text(), u"Não informada"_s);
        }
    }

    // Ctrl+S sends the location, the date and time picked as a UTC instant, the text as typed, the version
    // read and the lines; the stored document comes back shown. Esc on a changed document reads it again.
    void salvarEnviaOInstanteUtc()
    {
        // Installed before the page acts, so that any message is recorded instead of blocking the
        // run; the count of zero further down relies on it.
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(TFamilia::Ajuste, {}, true);
        AbrirDocumento();
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(QApplication::focusWidget(), FPagina->cmbLocal);
        // Index 1 is location 5 in CLocaisJSON. The stored location 4 is active, so no extra entry
        // shifts the order.
        FPagina->cmbLocal->setCurrentIndex(1);
        // 08:30 local is three hours behind UTC, so the body has to say 11:30:00.000Z on the same
        // day.
        FPagina->dtpData->setDate(QDate(2026, 12, 10));
        FPagina->dtpHora->setTime(QTime(8, 30));
        FPagina->memTexto->setFocus();
        // Puts the cursor behind "Quebra", so the typed words are appended and not inserted in
        // front.
        QTest::keyClick(FPagina->memTexto, Qt::Key_End);
        QTest::keyClicks(FPagina->memTexto, u" na doca"_s);
        Servidor().Rotear(
            "PUT", "/v1/ajustes-estoque/3000000001",
            TRespostaRoteirizada::Json(200, DocumentoJSON(TFamilia::Ajuste, "P", 4, 5,
                                                          "2026-12-10T11:30:00.000Z", "Quebra na doca")));
        // Set after the edits and right before Ctrl+S, so that the PUT is the first new request.
        // Later ones are not counted here.
        Marcar();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> novas = Novas();
        QVERIFY(!novas.isEmpty());
        QCOMPARE(novas.at(0).Metodo, QByteArray("PUT"));
        // Compared byte for byte, so member order and number format matter too: the quantity goes
        // out with six decimals and the cost as an explicit null.
        QCOMPARE(
            novas.at(0).Corpo,
            QByteArray("{\"id_local_estoque\":5,\"ocorrido_em_utc\":\"2026-12-10T11:30:00.000Z\","
                       "\"justificativa\":\"Quebra na doca\",\"versao\":3,\"itens\":[{\"id_produto_"
                       "apresentacao\":420,\"quantidade_apresentacao\":\"-3.000000\",\"custo_apresentacao\":"
                       "null,\"lotes\":[],\"series\":[]}]}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // The version comes from the reply to the PUT, not from adding one locally; the default
        // stored document still has 3.
        QCOMPARE(FPagina->VersaoLida(), 4);
        QCOMPARE(FPagina->dtpData->date(), QDate(2026, 12, 10));
        QCOMPARE(FPagina->dtpHora->time(), QTime(8, 30));
        QCOMPARE(dialogos->Chamadas().size(), 0);

        // Cancelling an edit reads the stored document again.
        Tecla(Qt::Key_F4);
        FPagina->memTexto->DefinirTexto(u"descartado"_s);
        Marcar();
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Novas().at(0).Alvo, QByteArray("/v1/ajustes-estoque/3000000001"));
        // The fake server does not store the PUT, so the GET route still answers "Quebra". Seeing
        // that text, and neither "descartado" nor "Quebra na doca", proves that Esc really read
        // the document from the server.
        QCOMPARE(FPagina->memTexto->Texto(), u"Quebra"_s);
    }

    // What a save refuses, before any request, and what it lets through.
    void recusasAoSalvar_data()
    {
        QTest::addColumn<TCasoRecusa>("caso");
        // Three blanks must be refused like an empty text: the justification is required on an
        // adjustment.
        QTest::newRow("justificativa em branco") << TCasoRecusa{
            TFamilia::Ajuste, false, CLocaisJSON, u"   "_s, u"Informe a justificativa do ajuste."_s};
        // A new document has no lines either, so this message also shows that the location is
        // checked before the products. The "x" keeps the justification from being the reason.
        QTest::newRow("sem local ativo") << TCasoRecusa{TFamilia::Ajuste, true, "{\"dados\":[]}", u"x"_s,
                                                        u"Selecione o local de estoque."_s};
        QTest::newRow("ajuste novo sem produtos")
            << TCasoRecusa{TFamilia::Ajuste, true, CLocaisJSON, u"x"_s,
                           u"Informe ao menos um produto no ajuste de estoque."_s};
        // The text is empty here and the complaint is still about products, because the
        // observation is optional for initial stock.
        QTest::newRow("estoque inicial novo sem produtos")
            << TCasoRecusa{TFamilia::EstoqueInicial, true, CLocaisJSON, QString(),
                           u"Informe ao menos um produto no estoque inicial."_s};
        // The only row that saves: the empty message sends the test into its success branch.
        QTest::newRow("estoque inicial sem observação salva")
            << TCasoRecusa{TFamilia::EstoqueInicial, false, CLocaisJSON, QString(), QString()};
    }

    void recusasAoSalvar()
    {
        QFETCH(TCasoRecusa, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(caso.Familia, {}, true);
        // Replaces the locations placed by Abrir before F2 or the opening of the document, so the
        // page works with the ones of the case.
        Servidor().Rotear("GET", Rota(caso.Familia) + "/opcoes-locais",
                          TRespostaRoteirizada::Json(200, caso.Locais));
        Servidor().Rotear("PUT", Rota(caso.Familia) + "/3000000001",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(caso.Familia, "P", 4)));
        if (caso.Novo) {
            Tecla(Qt::Key_F2);
            QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        } else {
            AbrirDocumento();
            Tecla(Qt::Key_F4);
        }
        FPagina->memTexto->DefinirTexto(caso.Texto);
        Marcar();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QStringList enviadas;
        QByteArray corpo;
        // Drops the GETs, since the page may read while saving; only requests that write count as
        // a save. The body kept is that of the last write.
        for (const TRequisicaoGravada &requisicao : Novas())
            if (requisicao.Metodo != "GET") {
                enviadas.append(QString::fromLatin1(requisicao.Metodo + ' ' + requisicao.Alvo));
                corpo = requisicao.Corpo;
            }
        if (caso.Mensagem.isEmpty()) {
            QCOMPARE(enviadas, QStringList{u"PUT /v1/estoques-iniciais/3000000001"_s});
            // The empty text must be sent as an empty string, not left out or turned into null,
            // along with the version that was read.
            QVERIFY2(corpo.contains("\"observacao\":\"\",\"versao\":3,"), corpo.constData());
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
            QCOMPARE(dialogos->Chamadas().size(), 0);
            return;
        }
        QCOMPARE(enviadas, QStringList());
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().at(0).Texto, caso.Mensagem);
        // After a refusal the page stays in the mode it was in, so the typed values are still
        // there to be corrected.
        QCOMPARE(FPagina->EstadoCrud(), caso.Novo ? ecIncluindo : ecEditando);
    }

    // Each family's text the person does not touch goes back as the server holds it, byte for byte; one the
    // person edits goes as typed, blanks and all.
    void textoGuardadoNaGravacao_data()
    {
        QTest::addColumn<TFamilia>("familia");
        QTest::addColumn<TCasoObservacao>("caso");
        // Crosses both families with the shared text cases, so each case runs once per family, and
        // the family is part of the row name.
        for (const TFamilia familia : {TFamilia::Ajuste, TFamilia::EstoqueInicial})
            for (const TCasoObservacao &caso : CasosObservacao(false))
                QTest::addRow("%s, %s", familia == TFamilia::Ajuste ? "adjustment" : "initial stock",
                              caso.Nome)
                    << familia << caso;
    }
    void textoGuardadoNaGravacao()
    {
        QFETCH(TFamilia, familia);
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(familia, {}, true);
        // caso.Guardada is placed in the JSON untouched, so it is the escaped form of the text, as
        // the server would send it.
        const QByteArray documento = DocumentoJSON(familia, "P", 3, 4, "2026-11-01T15:00:00Z", caso.Guardada);
        Servidor().Rotear("GET", Rota(familia) + "/3000000001", TRespostaRoteirizada::Json(200, documento));
        // The PUT answers with the very document that was read, version 3 included, so the page
        // ends up showing a valid document whatever was sent.
        Servidor().Rotear("PUT", Rota(familia) + "/3000000001", TRespostaRoteirizada::Json(200, documento));
        AbrirDocumento();
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memTexto, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        const QByteArray membro =
            MembroObservacao(caso, Utf8(Definicao(familia).Acesso.MembroTexto).constData());
        // The version is searched together with the text member, which fixes where the text ends:
        // one extra blank at its end would make the comparison fail.
        QVERIFY2(corpos.at(0).contains(membro + ",\"versao\":3,"), corpos.at(0).constData());
    }

    // A new document starts on the first active location at the clock's date and time, focus on the location.
    void novoDocumentoPeloRelogio()
    {
        // The clock has to be fixed before F2 reads it. It says 08:30:41 and the form is expected
        // to hold 08:30:00, so the seconds are dropped.
        DefinirRelogioDocumento(
            [] { return QDateTime(QDate(2026, 12, 10), QTime(8, 30, 41), Qt::LocalTime); });
        Abrir(TFamilia::EstoqueInicial, {}, true);
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(FPagina->cmbLocal->currentText(), u"CD - Central"_s);
        QCOMPARE(FPagina->dtpData->date(), QDate(2026, 12, 10));
        QCOMPARE(FPagina->dtpHora->time(), QTime(8, 30));
        QCOMPARE(QApplication::focusWidget(), FPagina->cmbLocal);
        // With no lines there is nothing to change, so only adding is possible at the start.
        QVERIFY(Botao(u"btnAdicionarItens"_s)->isEnabled());
        QVERIFY(!Botao(u"btnAlterarItens"_s)->isEnabled());
        QCOMPARE(FPagina->FSecaoItens->Resumo()->text(), u"Nenhum produto informado"_s);
    }

    // Finishing asks, sends the version shown, shows the finished document with "Imprimir" and searches the
    // list again; a refusal of the server is a warning, the document stays pending and Finalizar enabled.
    void finalizacao_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("aceita") << 200;
        QTest::newRow("recusada") << 409;
    }

    void finalizacao()
    {
        QFETCH(int, status);
        TDialogosRoteirizadosInstalados dialogos;
        // The right to finish alone has to be enough; this user is no administrator.
        Abrir(TFamilia::Ajuste, {u"AJUSTE_ESTOQUE.FINALIZAR"_s}, false);
        AbrirDocumento();
        Servidor().Rotear("POST", "/v1/ajustes-estoque/3000000001/finalizar",
                          status == 200
                              ? TRespostaRoteirizada::Json(200, DocumentoJSON(TFamilia::Ajuste, "F", 4))
                              : TRespostaRoteirizada::Json(
                                    409, "{\"codigo\":\"VERSAO\",\"mensagem\":\"Ajuste alterado.\"}"));
        Marcar();
        // The question opens inside click(), so the answer must be waiting before it.
        dialogos->ResponderSim();
        FPagina->btnAcaoDocumento->click();
        const QList<TRequisicaoGravada> novas = Novas();
        QVERIFY(!novas.isEmpty());
        QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/ajustes-estoque/3000000001/finalizar"));
        // Only the version travels: it lets the server refuse when the document has changed since
        // it was read, as the 409 row plays out.
        QCOMPARE(novas.at(0).Corpo, QByteArray("{\"versao\":3}"));
        const QList<TChamadaDialogo> &chamadas = dialogos->Chamadas();
        // The question and then the outcome, whether success or refusal.
        QCOMPARE(chamadas.size(), 2);
        QCOMPARE(chamadas.at(0).Texto, u"Finalizar o ajuste nº 17 e atualizar o saldo de estoque?\r\n\r\n"
                                       u"Depois disso o documento não poderá ser alterado nem excluído."_s);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(!FPagina->Processando());
        if (status == 200) {
            QCOMPARE(chamadas.at(1).Tipo, TTipoChamadaDialogo::tcInformacao);
            QCOMPARE(chamadas.at(1).Texto, u"Ajuste finalizado e saldo atualizado com sucesso."_s);
            QCOMPARE(novas.size(), 3); // the finished document, its locations, the list again
            QCOMPARE(novas.at(2).Alvo,
                     QByteArray("/v1/ajustes-estoque?pagina=1&tamanho_pagina=50&pesquisa=&situacao="));
            QCOMPARE(EstadoBotao(FPagina->btnAcaoDocumento), QString());
            QCOMPARE(EstadoBotao(FPagina->btnImprimir), u"-"_s);
            QVERIFY(!Botao(u"btnEditar"_s)->isEnabled());
            QVERIFY(!Botao(u"btnExcluir"_s)->isEnabled());
            // Taken from the finished document in the reply, where the version has risen from 3 to
            // 4.
            QCOMPARE(FPagina->VersaoLida(), 4);
        } else {
            QCOMPARE(chamadas.at(1).Tipo, TTipoChamadaDialogo::tcAviso);
            QCOMPARE(chamadas.at(1).Texto, u"Ajuste alterado."_s);
            // A refusal triggers no reading: the page keeps showing what it had, with version 3.
            QCOMPARE(novas.size(), 1);
            QCOMPARE(EstadoBotao(FPagina->btnAcaoDocumento), u"+"_s);
            QCOMPARE(FPagina->VersaoLida(), 3);
        }
    }

    // Lines through the line dialog: one added, the same product refused (the lines as they were), a line
    // changed keeping its product, one removed after the question; the save sends what is left.
    void linhasPeloDialogo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(TFamilia::Ajuste, {}, true);
        Servidor().Rotear("GET", "/v1/ajustes-estoque/opcoes-produtos?pesquisa=*",
                          TRespostaRoteirizada::Json(200, CProdutosJSON));
        AbrirDocumento();
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);

        // The line dialog is modal and runs inside btnAdicionarItensClick, so its script is queued
        // first. Product 10 is added with quantity 5 behind the stored line of product 42.
        dialogos->ResponderModal(LinhaNoDialogo(10, u"5"_s));
        FPagina->btnAdicionarItensClick();
        QCOMPARE(GradeItens()->rowCount(), 2);
        QCOMPARE(LinhaDaGrade(GradeItens(), 1),
                 (QStringList{u"10"_s, u"Arruela"_s, u"Unidade"_s, u"UN"_s, u"5"_s, QString()}));
        // The new line becomes the current one.
        QCOMPARE(GradeItens()->currentRow(), 1);
        QCOMPARE(FPagina->lblSecaoItensAjuda->text(),
                 u"2 item(ns). Positivo adiciona saldo; negativo retira saldo."_s);
        QCOMPARE(FPagina->FSecaoItens->Resumo()->text(), u"2 produtos informados"_s);

        dialogos->ResponderModal(LinhaNoDialogo(10, u"8"_s));
        QString recusa;
        // The click handler is called directly, so the refusal reaches the test as an exception.
        // If none is thrown, recusa stays empty and the comparison below fails.
        try {
            FPagina->btnAdicionarItensClick();
        } catch (const EInvalidOperation &E) {
            recusa = E.Message();
        }
        QCOMPARE(recusa, u"Esse produto já foi informado no ajuste."_s);
        QCOMPARE(GradeItens()->rowCount(), 2);

        // Selects the line of product 10; the 0 in the next script leaves that product in place
        // and retypes only the quantity.
        GradeItens()->setCurrentCell(1, 0);
        dialogos->ResponderModal(LinhaNoDialogo(0, u"7"_s));
        FPagina->btnAlterarItensClick();
        // Column 4 is the quantity in the adjustment's grid.
        QCOMPARE(LinhaDaGrade(GradeItens(), 1).at(4), u"7"_s);
        QCOMPARE(GradeItens()->currentRow(), 1);

        // Row 0 is the stored product 42. Once it is removed, product 10 moves up from row 1 to
        // row 0.
        GradeItens()->setCurrentCell(0, 0);
        dialogos->ResponderSim();
        FPagina->btnRemoverItensClick();
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Deseja remover o item selecionado?"_s);
        QCOMPARE(GradeItens()->rowCount(), 1);
        QCOMPARE(LinhaDaGrade(GradeItens(), 0).at(0), u"10"_s);
        QCOMPARE(FPagina->FSecaoItens->Resumo()->text(), u"1 produto informado"_s);

        Servidor().Rotear("PUT", "/v1/ajustes-estoque/3000000001",
                          TRespostaRoteirizada::Json(200, DocumentoJSON(TFamilia::Ajuste, "P", 4)));
        Marcar();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!Novas().isEmpty());
        // The line is sent by its presentation id, 100, not by product id 10. The typed 7 becomes
        // "7.000000", and the untouched date goes back as the same instant, now with milliseconds.
        QCOMPARE(Novas().at(0).Corpo,
                 QByteArray(
                     "{\"id_local_estoque\":4,\"ocorrido_em_utc\":\"2026-11-01T15:00:00.000Z\","
                     "\"justificativa\":\"Quebra\",\"versao\":3,\"itens\":[{\"id_produto_apresentacao\":100,"
                     "\"quantidade_apresentacao\":\"7.000000\",\"custo_apresentacao\":null,\"lotes\":[],"
                     "\"series\":[]}]}"));
    }

    // Deleting asks with the number, sends the version shown and returns to a fresh first page.
    void exclusao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(TFamilia::EstoqueInicial, {}, true);
        AbrirDocumento();
        // A DELETE carries the version in the query instead of a body, and 204 answers without
        // content.
        Servidor().Rotear("DELETE", "/v1/estoques-iniciais/3000000001?versao=3",
                          TRespostaRoteirizada::Json(204, {}));
        Marcar();
        dialogos->ResponderSim();
        Botao(u"btnExcluir"_s)->click();
        const QList<TRequisicaoGravada> novas = Novas();
        // Just the DELETE and the new search: the deleted document is not read again.
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Metodo, QByteArray("DELETE"));
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/estoques-iniciais/3000000001?versao=3"));
        QCOMPARE(novas.at(1).Alvo,
                 QByteArray("/v1/estoques-iniciais?pagina=1&tamanho_pagina=50&pesquisa=&situacao="));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        const QList<TChamadaDialogo> &chamadas = dialogos->Chamadas();
        // The question first, then the message of success.
        QCOMPARE(chamadas.size(), 2);
        QCOMPARE(chamadas.at(0).Texto, u"Deseja realmente excluir o estoque inicial nº 17?"_s);
        QCOMPARE(chamadas.at(1).Texto, u"Estoque inicial pendente excluído com sucesso."_s);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that same file, after
// the class, which is what the last include does.
QUELVORA_TESTE_MAIN(tst_documento_estoque_form, TTesteDocumentoEstoqueForm)

} // namespace tst_documento_estoque_form

#include "tst_documento_estoque_form.moc"
