// The quotes page and the quote's line dialog on the fake server, driven as a person does: the list's filter
// bytes and cells, what each situation lets a person do, the validity, the checks before saving, the bodies
// sent, issuing, deleting the quote on screen and the header's stored values kept while editing.
#include "framework/base/formato_regional.h"
#include "framework/domain/instante_utc.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/selo.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_orcamento_form.h"
#include "sales/venda_orcamento_item_form.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_orcamento_form {

namespace {

// The page's today: 10/03/2026.
const QDate CHoje(2026, 3, 10);

// A stored quote as the server answers it: id 3000000005, number 41, client José (7), seller Ana (8),
// channel Balcão (3), one line of product 10 (2 UN at 50,00, 100,00).
struct TOrcamentoServidor
{
    // One letter, set between quotes by JSON(): the tests use R for a draft, A for an open quote
    // and G for a won one. The pointer is kept as it is, so give it a string literal.
    const char *Situacao = "R";
    // Carries its own quotes because JSON() adds none. That is what lets a test put a bare null
    // here for a quote without a date.
    QByteArray Validade = "\"2026-03-20\"";
    // The page sends this number back when it saves or issues, so the expected bodies carry
    // "versao":7 unless a test changes it.
    int Versao = 7;
    // A fragment, not a value: it follows "id_condicao_pagamento": and so starts with the id and
    // runs on into the description's member. A replacement needs both parts, as in
    // 14,"descricao_condicao_pagamento":"30/60/90".
    QByteArray Condicao = "6,\"descricao_condicao_pagamento\":\"À vista\"";
    QByteArray Tabela = "5,\"descricao_tabela_preco\":\"Varejo\"";
    // The three discount members together, with no comma at either end, since JSON() supplies
    // both. The form V or P says whether the value or the percentage was given.
    QByteArray Desconto =
        "\"desconto_forma\":\"V\",\"desconto_percentual\":\"0.0000\",\"desconto_valor\":\"0.00\"";
    // Both instants of the history as whole members, again without outer commas. They are in UTC,
    // or null when the step has not happened.
    QByteArray Emissao = "\"emitido_em_utc\":null,\"ganho_em_utc\":null";
    QByteArray Vendas = "[]";
    // Above 2147483647, so it does not fit a signed 32-bit integer. An id narrowed on its way
    // through the page would miss the routes, which are registered with the full number.
    qint64 Id = 3000000005;
    int Numero = 41;
    QByteArray Observacao = "obs"; // as the JSON string holds it

    // Joins the fields into the answer without escaping anything, so each field must already be
    // valid JSON at its place. The subtotal and the total stay at 100.00 whatever Desconto says,
    // so a test that changes the discount must not rely on the stored total.
    QByteArray JSON() const
    {
        return "{\"id_venda_orcamento\":" + QByteArray::number(Id) +
               ",\"numero_orcamento\":" + QByteArray::number(Numero) + ",\"situacao\":\"" + Situacao +
               "\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"id_pessoa\":7,"
               "\"nome_pessoa\":\"José\",\"id_vendedor\":8,\"nome_vendedor\":\"Ana\",\"id_tabela_preco\":" +
               Tabela + ",\"id_condicao_pagamento\":" + Condicao + ",\"data_validade\":" + Validade +
               ",\"observacao\":\"" + Observacao + "\",\"subtotal_produtos\":\"100.00\"," + Desconto +
               ",\"total_orcamento\":\"100.00\",\"desconto_acima_do_limite\":false,"
               "\"nome_usuario_criacao\":\"Maria\",\"nome_usuario_emissao\":\"Rui\","
               "\"criado_em_utc\":\"2026-03-01T13:00:00Z\"," +
               Emissao + ",\"versao\":" + QByteArray::number(Versao) +
               ",\"consumidor\":{\"nome\":\"\",\"telefone\":\"\",\"email\":\"\"},"
               "\"itens\":[{\"id_venda_orcamento_item\":3000000050,\"sequencia\":1,\"id_produto\":10,"
               "\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":"
               "100,"
               "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
               "\"casas_decimais_quantidade\":0,\"complemento\":\"\",\"fator_conversao\":\"1.000000\","
               "\"quantidade_apresentacao\":\"2.000000\",\"quantidade_base\":\"2.000000\","
               "\"preco_tabela\":\"50.0000\",\"preco_vendido\":\"50.0000\",\"total_item\":\"100.00\","
               "\"desconto_maximo\":\"10.0000\",\"observacao\":\"\"}],\"vendas\":" +
               Vendas + "}";
    }
};

// A quote the server has just made: id 3000000099, number 99, version 1.
TOrcamentoServidor OrcamentoNovo()
{
    // Apart from its id, number and version this is the default quote, with product 10 and
    // validity 20/03/2026. The answer to a POST is therefore not an echo of what was sent, and
    // what the page shows afterwards comes from here.
    TOrcamentoServidor novo;
    novo.Id = 3000000099;
    novo.Numero = 99;
    novo.Versao = 1;
    return novo;
}

QByteArray ListaJSON(const QList<TOrcamentoServidor> &AOrcamentos)
{
    // The rows keep the order of AOrcamentos, which is what lets AbrirOrcamento pick one by index.
    // The total is fixed at 1234.50, unlike the 100.00 of the quote itself, to exercise the
    // thousands separator in the grid. An empty list gives "dados":[].
    QByteArrayList linhas;
    for (const TOrcamentoServidor &o : AOrcamentos)
        linhas.append(
            "{\"id_venda_orcamento\":" + QByteArray::number(o.Id) +
            ",\"numero_orcamento\":" + QByteArray::number(o.Numero) + ",\"situacao\":\"" + o.Situacao +
            "\",\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"data_validade\":" + o.Validade +
            ",\"total_orcamento\":\"1234.50\",\"quantidade_itens\":1,\"nome_usuario_criacao\":"
            "\"Maria\",\"criado_em_utc\":\"2026-03-01T13:00:00Z\",\"emitido_em_utc\":null,"
            "\"versao\":" +
            QByteArray::number(o.Versao) + "}");
    return "{\"dados\":[" + linhas.join(',') + "],\"tem_proxima_pagina\":false}";
}

// The quotes' context: channel Balcão (3), tables Varejo (5, the default) and Atacado (12), the condition
// "À vista" (6) only, the discount on the total, ADias days of validity.
QByteArray ContextoJSON(int ADias = 0)
{
    // Adjacent literals make one string, so each piece ends exactly where the next goes on, even
    // inside "À vista". The validity days are the one part that varies. A negative number is
    // written as it is, and the page has to cope with it.
    return "{\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"exige_id_externo\":false,"
           "\"pode_trocar_canal\":true,\"canais\":[{\"id_canal_venda\":3,\"descricao\":\"Balcão\"},"
           "{\"id_canal_venda\":4,\"descricao\":\"Marketplace\"}],\"id_tabela_preco\":5,"
           "\"descricao_tabela_preco\":\"Varejo\",\"permite_trocar_tabela_preco\":true,"
           "\"tabelas_preco\":[{\"id_tabela_preco\":5,\"descricao\":\"Varejo\"},{\"id_tabela_preco\":12,"
           "\"descricao\":\"Atacado\"}],\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":\"À "
           "vista\",\"permite_trocar_condicao\":true,\"condicoes\":[{\"id_condicao_pagamento\":6,"
           "\"descricao\":\"À vista\"}],\"forma_aplicacao_desconto\":2,"
           "\"pode_dar_desconto_acima_do_limite\":true,\"pode_bonificar\":false,\"motivos_bonificacao\":[],"
           "\"usa_complemento_item\":false,\"dias_validade_orcamento\":" +
           QByteArray::number(ADias) + ",\"locais\":[]}";
}

// Product 20 (Arruela, UN) at APreco in table ATabela.
QByteArray ArruelaJSON(const char *APreco, int ATabela = 5)
{
    // APreco goes into the answer as text, so pass it with the four decimals the server uses, such
    // as "9.0000". The table id is answered too, so a test can tell for which table the price was
    // given.
    return "{\"id_tabela_preco\":" + QByteArray::number(ATabela) +
           ",\"dados\":[{\"id_produto\":20,\"codigo_interno\":\"2020\","
           "\"descricao_produto\":\"Arruela\",\"controla_estoque\":false,\"controla_lote\":false,"
           "\"controla_validade\":false,\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\","
           "\"apresentacoes\":[{\"id_produto_apresentacao\":200,\"descricao_apresentacao\":\"Unidade\","
           "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,"
           "\"fator_conversao\":\"1.000000\",\"possui_preco\":true,\"preco_venda\":\"" +
           QByteArray(APreco) + "\",\"desconto_maximo\":\"10.0000\"}]}],\"tem_proxima_pagina\":false}";
}

struct TCasoFiltro
{
    int Situacao = 0;
    bool SomenteVigentes = false;
    // The whole request target, compared byte for byte, so the order of the parameters counts as
    // well.
    QByteArray Alvo;
};

// What a person may do with a quote in each situation: on the list row and while it is shown.
struct TCasoSituacao
{
    const char *Situacao = "R";
    // JSON text with its own quotes, copied straight into TOrcamentoServidor::Validade.
    QByteArray Validade;
    QString Celula;  // the list's situation cell
    QString Editar;  // "+" enabled, "-" disabled
    QString Excluir; // the same
    QString Emitir;  // "+", "-", or "" hidden
    QString Selo;    // badge text | hint
    QString Recusa;  // the box Editar shows, if any
};

struct TCasoValidade
{
    int Dias = 0;
    QDate Esperada;
};

// A save refused before anything is sent: what the card holds and the first mark.
struct TCasoGravacao
{
    // Takes away the quote's one line before saving.
    bool SemLinhas = false;
    QDate Validade;   // invalid: as proposed
    QString Desconto; // typed in the value field
    // Empty when the save must go through. The form is the one MarcasComMensagens gives for a
    // single mark.
    QString Esperado; // "control: message"
};

} // namespace

} // namespace tst_venda_orcamento_form

// These let the row structs travel through QTest::addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, which is why the namespace is closed before it and
// opened again after it.
Q_DECLARE_METATYPE(tst_venda_orcamento_form::TCasoFiltro)
Q_DECLARE_METATYPE(tst_venda_orcamento_form::TCasoSituacao)
Q_DECLARE_METATYPE(tst_venda_orcamento_form::TCasoValidade)
Q_DECLARE_METATYPE(tst_venda_orcamento_form::TCasoGravacao)

namespace tst_venda_orcamento_form {

// One logged-in session serves the whole class, while each test opens its own page on it. A
// typical test routes the answers, calls Abrir, acts through keys, clicks or the page's slots, and
// then compares the controls with the requests recorded since the last Marcar. Boxes and dialogs
// are modal, so their answers are queued before the action that opens them.
class TTesteVendaOrcamentoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Declared after FSessao so that it is destroyed first, because the page works with the
    // session's HTTP client. cleanup() normally empties it long before that.
    std::unique_ptr<TVendaOrcamentoForm> FPagina;
    // Position in the server's request log where the part under test begins. Novas() and
    // Escritas() look from here on.
    int FMarca = 0;

    // Needs FSessao, so it can be used from initTestCase() until cleanupTestCase() lets the
    // session go.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Includes the reads and any token refresh. Use Escritas() when only the changes sent to the
    // server matter.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    // The listed draft opened and put in edit; saving it answers it as stored.
    void EditarRascunhoGravavel()
    {
        // The PUT is routed after Abrir and before any save. The page opens with the
        // administrator's rights and the default quote: subtotal 100,00, no discount, validity
        // 20/03/2026.
        TOrcamentoServidor rascunho;
        Abrir({rascunho});
        Servidor().Rotear("PUT", "/v1/vendas-orcamentos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        AbrirOrcamento();
        Editar();
    }
    // Looked up by object name at each call, so the pointer is never kept from one page to the
    // next.
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    QList<TRequisicaoGravada> Escritas()
    {
        // Reads are left out, and so are the calls under /v1/auth: a token refresh is a POST that
        // may come in between and would upset the counts the tests compare.
        QList<TRequisicaoGravada> escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(r);
        return escritas;
    }

    // The page as the menu opens it, with the list answering AOrcamentos and each of them readable.
    void Abrir(const QList<TOrcamentoServidor> &AOrcamentos, const QStringList &APermissoes = {},
               bool AAdministrador = true, int ADiasValidade = 0)
    {
        // The routes are set before the page is created, so whatever it asks while opening already
        // has an answer. The pattern takes any query, which means the server does not filter: the
        // same rows come back for each filter.
        Servidor().Rotear("GET", "/v1/vendas-orcamentos?*",
                          TRespostaRoteirizada::Json(200, ListaJSON(AOrcamentos)));
        for (const TOrcamentoServidor &o : AOrcamentos)
            Servidor().Rotear("GET", "/v1/vendas-orcamentos/" + QByteArray::number(o.Id),
                              TRespostaRoteirizada::Json(200, o.JSON()));
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/contexto?*",
                          TRespostaRoteirizada::Json(200, ContextoJSON(ADiasValidade)));
        // Gives product 20 at 9.0000 for any table, client or search. A test that depends on one
        // of them has to route the narrower targets itself, as linhaNovaNaTabelaDoOrcamento does.
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/opcoes-produtos?*",
                          TRespostaRoteirizada::Json(200, ArruelaJSON("9.0000")));
        // The registry is shared by the whole program, so it is emptied before the page is
        // registered, and once more in cleanup().
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaOrcamentoForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-orcamentos"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, AAdministrador, pagina));
        // The cast relies on the registration just above, which ties this route to
        // TVendaOrcamentoForm. The page was created with a null parent, so FPagina becomes its
        // owner.
        FPagina.reset(static_cast<TVendaOrcamentoForm *>(pagina.Formulario));
        QCOMPARE(pagina.Titulo, u"Orçamentos de Venda"_s);
        FPagina->resize(1280, 900);
        FPagina->show();
        // Keys and focus need an active window. Without the wait below, the first key of a test
        // could arrive before the page has the focus.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        // Requests made while opening the page do not count for the test.
        Marcar();
    }

    // F5, then the row AIndice opened.
    void AbrirOrcamento(int AIndice = 0)
    {
        // F5 fills the grid, so that the row exists before it is made current. The slot is called
        // directly in place of a double click. The requests this makes are reads, so Novas() sees
        // them and Escritas() does not.
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(AIndice, 0);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    void Editar()
    {
        // Needs a quote that may be changed. For a won quote the page stays in ecVisualizando and
        // the comparison below fails.
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

    // The line dialog, as the page opens it, given product 20 by its code and a quantity, confirmed.
    static std::function<int(QDialog *)> LinhaNoDialogo(const QString &AQuantidade)
    {
        // Captured by value, because the function runs later, when the page opens the dialog, and
        // AQuantidade may be gone by then. If the dialog cannot be activated it is rejected, so
        // the test goes on to fail in its comparisons.
        return [=](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            auto *dialogo = static_cast<TVendaOrcamentoItemForm *>(ADialogo);
            Digitar(dialogo->fraProduto->CampoCodigo(), u"2020"_s);
            // Leaves the code field before the quantity is typed, as a person would do.
            Tecla(Qt::Key_Tab);
            Digitar(dialogo->edtQuantidade, AQuantidade);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            // The dialog's own result is returned, not a fixed Accepted, so a confirmation the
            // dialog refuses is not taken for a success.
            return ADialogo->result();
        };
    }

private Q_SLOTS:
    // The widths come from the shared helper, which fills the column "largura" fetched below.
    void filtrosInteirosEmQualquerLargura_data() { LargurasDePagina_data(); }

    // The filter strip at the width the page is given: nothing cut, nothing drawn over another; the help
    // line below the filters wraps and the strip grows to hold it.
    void filtrosInteirosEmQualquerLargura()
    {
        QFETCH(int, largura);
        Abrir({});
        // The helper describes what it finds wrong. An empty string means that the strip is whole
        // at this width.
        QCOMPARE(DefeitosDosFiltros(FPagina.get(), largura), QString());
    }

    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library read TZ again. The expected texts depend on it: 13:00 UTC must show
        // as 10:00 on any machine. It is done before the session exists, so no time is converted
        // in the machine's own zone first.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes of one test must not answer another. This also removes the token refresh, which
        // is why it is routed again right after.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Fixes the page's clock at 09:00 of CHoje, so that proposed dates, expiry and the check
        // against today give the same result on any day the tests are run.
        DefinirRelogioDocumento([] { return QDateTime(CHoje, QTime(9, 0)); });
    }
    void cleanup()
    {
        // The empty function withdraws the fixed clock. The page goes before the next init()
        // clears the routes it might still ask for.
        DefinirRelogioDocumento({});
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // Each situation of the filter goes out as its letter, "Todos" as none, and "Somente vigentes" as its
    // flag; the rows come back in the list's eight columns and the selected one is summed up.
    void filtro_data()
    {
        QTest::addColumn<TCasoFiltro>("caso");
        const QByteArray base = "/v1/vendas-orcamentos?pagina=1&tamanho_pagina=50&situacao=";
        QTest::newRow("todos") << TCasoFiltro{0, false, base + "&pesquisa=41"};
        QTest::newRow("rascunhos") << TCasoFiltro{1, false, base + "R&pesquisa=41"};
        // The flag appears only when it is ticked. The other rows expect no somente_vigentes at
        // all, not a false one.
        QTest::newRow("abertos vigentes")
            << TCasoFiltro{2, true, base + "A&pesquisa=41&somente_vigentes=true"};
        QTest::newRow("ganhos") << TCasoFiltro{3, false, base + "G&pesquisa=41"};
    }

    void filtro()
    {
        QFETCH(TCasoFiltro, caso);
        TOrcamentoServidor rascunho;
        Abrir({rascunho});
        auto *situacao = Controle<QComboBox>(FPagina.get(), "cmbSituacao");
        // Count and texts pin the order of the combo, since the cases choose a situation by its
        // index.
        QCOMPARE(situacao->count(), 4);
        QCOMPARE(situacao->itemText(0), u"Todos"_s);
        QCOMPARE(situacao->itemText(3), u"Ganhos"_s);
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        QTest::keyClicks(pesquisa, u"41"_s);
        situacao->setCurrentIndex(caso.Situacao);
        FPagina->chkSomenteVigentes->setChecked(caso.SomenteVigentes);
        TeclaPagina(Qt::Key_F5);
        const QList<TRequisicaoGravada> novas = Novas();
        // A single request since Abrir: typing the search, choosing the situation and ticking the
        // box sent nothing on their own, and F5 sent the one with all three.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Alvo, caso.Alvo);
        // The row as a person reads it: the letter R as a word, the validity as day/month/year,
        // 1234.50 with separators and 13:00 UTC as 10:00 local time.
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"41"_s, u"Rascunho"_s, u"20/03/2026"_s, u"José"_s, u"Ana"_s, u"1"_s,
                              Num(u"1.234,50"_s), u"01/03/2026 10:00"_s}));
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(),
                 u"Selecionado: Orçamento nº 41 · José"_s);
    }

    // A draft is changed, deleted and issued; an issued quote only changed, " (vencido)" once its validity
    // has passed; a won one only looked at, Editar saying why; an unknown code only looked at.
    void situacoes_data()
    {
        // The expiry is tested at its edge: with today at 10/03/2026, a validity of 10/03 is still
        // good and one of 09/03 has passed.
        QTest::addColumn<TCasoSituacao>("caso");
        const QString ganho = u"O orçamento ganho não pode ser alterado: ele virou venda."_s;
        QTest::newRow("rascunho") << TCasoSituacao{"R",
                                                   "\"2026-03-20\"",
                                                   u"Rascunho"_s,
                                                   u"+"_s,
                                                   u"+"_s,
                                                   u"+"_s,
                                                   u"Rascunho | Ainda não foi entregue ao cliente."_s,
                                                   {}};
        // The empty value for Emitir means that the button is hidden, not merely disabled: an open
        // quote has already been issued.
        QTest::newRow("aberto") << TCasoSituacao{"A",
                                                 "\"2026-03-10\"",
                                                 u"Aberto"_s,
                                                 u"+"_s,
                                                 u"-"_s,
                                                 {},
                                                 u"Aberto | Entregue ao cliente, válido até 10/03/2026."_s,
                                                 {}};
        // The list adds "(vencido)" to the situation, while the badge keeps "Aberto" and tells the
        // expiry in its hint. An expired quote can still be edited.
        QTest::newRow("aberto vencido")
            << TCasoSituacao{"A",
                             "\"2026-03-09\"",
                             u"Aberto (vencido)"_s,
                             u"+"_s,
                             u"-"_s,
                             {},
                             u"Aberto | Aberto, com a validade vencida em 09/03/2026."_s,
                             {}};
        // Its validity, 01/03/2026, has passed as well, yet the cell reads plain "Ganho": expiry
        // is marked on open quotes and not on won ones.
        QTest::newRow("ganho") << TCasoSituacao{
            "G",  "\"2026-03-01\"", u"Ganho"_s, u"-"_s, u"-"_s, {}, u"Ganho | Virou venda e não muda mais."_s,
            ganho};
    }

    void situacoes()
    {
        QFETCH(TCasoSituacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor orcamento;
        orcamento.Situacao = caso.Situacao;
        orcamento.Validade = caso.Validade;
        // Opened as administrator, so the button states checked below come from the quote's
        // situation and not from missing rights.
        Abrir({orcamento});
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->item(0, 1)->text(), caso.Celula);
        QCOMPARE(EstadoBotao(Botao(u"btnEditar"_s)), caso.Editar);
        QCOMPARE(EstadoBotao(Botao(u"btnExcluir"_s)), caso.Excluir);
        AbrirOrcamento();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Orçamento nº 41"_s);
        // Checked a second time because the buttons now follow the quote on screen. Before it was
        // opened they followed the list's row.
        QCOMPARE(EstadoBotao(Botao(u"btnEditar"_s)), caso.Editar);
        QCOMPARE(EstadoBotao(Botao(u"btnExcluir"_s)), caso.Excluir);
        QCOMPARE(EstadoBotao(FPagina->btnEmitir), caso.Emitir);
        QCOMPARE(DicaDoSelo(FPagina.get()), caso.Selo);
        Marcar();
        // The slot is called directly: on a won quote the button is disabled and a click would not
        // get there, but the refusal must hold all the same.
        FPagina->btnEditarClick();
        QCOMPARE(FPagina->EstadoCrud(), caso.Recusa.isEmpty() ? ecEditando : ecVisualizando);
        QCOMPARE(dialogos->Chamadas().size(), caso.Recusa.isEmpty() ? 0 : 1);
        if (!caso.Recusa.isEmpty())
            QCOMPARE(dialogos->Chamadas().at(0).Texto, caso.Recusa);
        // Going into edit, or being refused, writes nothing to the server.
        QCOMPARE(Escritas().size(), 0);
    }

    // An issued quote is not deleted: the box says why and nothing is sent.
    void abertoNaoEExcluido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor aberto;
        aberto.Situacao = "A";
        Abrir({aberto});
        TeclaPagina(Qt::Key_F5);
        // Called once on the list's row and once on the open quote. The slot is used because the
        // button is disabled for an issued quote.
        FPagina->btnExcluirClick();
        AbrirOrcamento();
        FPagina->btnExcluirClick();
        // Without this check the loop below would pass with no box shown at all. The loop then
        // requires the refusal in each box, so a question about deleting would fail it.
        QVERIFY(!dialogos->Chamadas().isEmpty());
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            QCOMPARE(chamada.Texto,
                     u"Só o rascunho pode ser excluído. O orçamento emitido fica no histórico, "
                     u"mesmo que o cliente não compre."_s);
        QCOMPARE(Escritas().size(), 0);
    }

    // A won quote's history: created, issued, won, each sale made from it in its words, the version.
    void historicoDoGanho()
    {
        TOrcamentoServidor ganho;
        ganho.Situacao = "G";
        // The stored hours are in UTC and the expected text is local: 13:00 becomes 10:00 and
        // 14:30 becomes 11:30.
        ganho.Emissao =
            "\"emitido_em_utc\":\"2026-03-02T13:00:00Z\",\"ganho_em_utc\":\"2026-03-03T14:30:00Z\"";
        // The first sale's F is put into words as "finalizada". The second has a letter without
        // words, which is shown as it came, and a null link date, which does not keep it out of
        // the history.
        ganho.Vendas = "[{\"id_venda\":3000000070,\"numero_venda\":70,\"situacao_venda\":\"F\","
                       "\"vinculado_em_utc\":\"2026-03-03T14:30:00Z\"},{\"id_venda\":3000000071,"
                       "\"numero_venda\":71,\"situacao_venda\":\"X\",\"vinculado_em_utc\":null}]";
        Abrir({ganho});
        AbrirOrcamento();
        QCOMPARE(
            FPagina->memAuditoria->Texto(),
            u"Criado por Maria em 01/03/2026 10:00.\nEmitido por Rui em 02/03/2026 10:00.\nGanho em "
            u"03/03/2026 11:30.\nGerou a venda nº 70, finalizada.\nGerou a venda nº 71, X.\nVersão 7."_s);
    }

    // A new quote is valid for the context's days from today; none, or a negative number, is today.
    void validadeProposta_data()
    {
        QTest::addColumn<TCasoValidade>("caso");
        QTest::newRow("zero") << TCasoValidade{0, CHoje};
        QTest::newRow("negativo") << TCasoValidade{-3, CHoje};
        // Today plus five days is 15/03/2026.
        QTest::newRow("cinco dias") << TCasoValidade{5, CHoje.addDays(5)};
    }

    void validadeProposta()
    {
        QFETCH(TCasoValidade, caso);
        // No quotes are needed, only the context with the case's days. F2 then starts a new quote
        // with the proposed date.
        Abrir({}, {}, true, caso.Dias);
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(FPagina->dtpValidade->date(), caso.Esperada);
        QCOMPARE(FPagina->memAuditoria->Texto(), u"Orçamento ainda não gravado."_s);
    }

    // The four checks before saving, in order, each with the control it marks.
    void conferenciasAntesDeGravar_data()
    {
        QTest::addColumn<TCasoGravacao>("caso");
        // Each refused case breaks one rule and leaves the others kept, so the first mark can come
        // from that rule alone.
        QTest::newRow("sem linhas") << TCasoGravacao{
            true, {}, {}, u"grdSecaoItens: O orçamento precisa de pelo menos um item."_s};
        QTest::newRow("validade de ontem")
            << TCasoGravacao{false,
                             CHoje.addDays(-1),
                             {},
                             u"dtpValidade: A validade do orçamento não pode ser anterior a hoje."_s};
        QTest::newRow("desconto negativo") << TCasoGravacao{
            false, {}, u"-1"_s, u"edtDescontoValor: O desconto do orçamento não pode ser negativo."_s};
        // The subtotal is 100,00, the stored 2 UN at 50,00, so this is one cent too much.
        QTest::newRow("desconto acima do subtotal")
            << TCasoGravacao{false,
                             {},
                             u"100,01"_s,
                             u"edtDescontoValor: O desconto não pode passar do subtotal dos produtos."_s};
        // Both limits at once: a date equal to today and a discount equal to the subtotal are
        // accepted. The empty expected text makes the test look for one request sent.
        QTest::newRow("validade de hoje e desconto igual ao subtotal passam")
            << TCasoGravacao{false, CHoje, u"100"_s, {}};
        // The dot could group thousands or mark a fraction, so the text is refused and not read as
        // either 1500 or 1,5.
        QTest::newRow("desconto ilegível") << TCasoGravacao{
            false, {}, u"1.500"_s, u"edtDescontoValor: Informe um valor de desconto válido."_s};
    }

    // "1.500" typed key by key in Desconto (R$) passes through "1.5", which reads as 1,5: the percentage of
    // that prefix must not stay once the text no longer reads (a thousands group or a fraction, never
    // guessed), as on every page with the pair.
    void descontoDigitadoTeclaATecla()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // The helper types into both discount fields, so the quote must be in edit first.
        EditarRascunhoGravavel();
        ConferirDescontoDigitadoTeclaATecla(FPagina->edtDescontoValor, FPagina->edtDescontoPercentual);
    }

    void conferenciasAntesDeGravar()
    {
        QFETCH(TCasoGravacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        EditarRascunhoGravavel();
        // Removing a line asks for confirmation, so the Yes is queued before the slot runs. The
        // quote has one line, and none is left afterwards.
        if (caso.SemLinhas) {
            dialogos->ResponderSim();
            FPagina->btnItemExcluirClick();
        }
        // A case without a date leaves the stored 20/03/2026, which lies after today and passes
        // the check.
        if (caso.Validade.isValid())
            FPagina->dtpValidade->setDate(caso.Validade);
        if (!caso.Desconto.isEmpty())
            Digitar(FPagina->edtDescontoValor, Num(caso.Desconto));
        // Set just before Ctrl+S, so that the requests counted below belong to the save.
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QString marcas = MarcasComMensagens(FPagina.get());
        // Marks are joined by " / ", and only the first is compared. An accepted save leaves no
        // mark, so the first section is empty too.
        QCOMPARE(marcas.section(u" / "_s, 0, 0), caso.Esperado);
        // A refused save must stop before the server is called. An accepted one sends exactly one
        // request.
        QCOMPARE(Escritas().size(), caso.Esperado.isEmpty() ? 1 : 0);
    }

    // The discount's value refused above the subtotal, then a valid percentage typed: the value is rewritten
    // from it, its mark goes at once, and the quote saves.
    void descontoCorrigidoPeloPercentualTiraAMarca()
    {
        TDialogosRoteirizadosInstalados dialogos;
        EditarRascunhoGravavel();
        Digitar(FPagina->edtDescontoValor, Num(u"100,01"_s));
        // The mark is not renewed before the second Ctrl+S, so the final count covers both saves:
        // none sent by the refused one and one by the corrected one.
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()),
                 u"edtDescontoValor: O desconto não pode passar do subtotal dos produtos."_s);

        Digitar(FPagina->edtDescontoPercentual, Num(u"10"_s));
        // 10 % of the subtotal of 100,00 is 10,00, which replaces the refused 100,01.
        QCOMPARE(FPagina->edtDescontoValor->text(), Num(u"10,00"_s));
        // Checked before saving again: the mark belongs to the value field and must go although
        // the person typed in the other one.
        QCOMPARE(MarcasComMensagens(FPagina.get()), QString());
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Escritas().size(), 1);
    }

    // A new quote for a consumer without register: the body sent byte for byte, the validity as proposed;
    // then Excluir, with another quote still selected in the list, deletes the new one at its version.
    void novoOrcamentoGravadoEExcluido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // The decoy: number 40 at version 3, in the list and selected. A deletion that followed
        // the list and not the screen would ask for this id and version.
        TOrcamentoServidor outro;
        outro.Id = 3000000001;
        outro.Numero = 40;
        outro.Versao = 3;
        const TOrcamentoServidor novo = OrcamentoNovo();
        // Fifteen days of validity from 10/03/2026 give the 2026-03-25 expected in the body.
        Abrir({outro}, {}, true, 15);
        Servidor().Rotear("POST", "/v1/vendas-orcamentos", TRespostaRoteirizada::Json(201, novo.JSON()));
        // The version is part of the routed target. It is 1, the version that the POST's answer
        // gives to the new quote.
        Servidor().Rotear("DELETE", "/v1/vendas-orcamentos/3000000099?versao=1",
                          TRespostaRoteirizada::Texto(204, {}));
        TeclaPagina(Qt::Key_F5);
        // Quote 40 is the current row before F2, and the list is not loaded again by the test
        // before the deletion.
        QCOMPARE(Grade()->currentRow(), 0);
        TeclaPagina(Qt::Key_F2);
        // No client is chosen on a new quote, so the section for a consumer without register is
        // offered.
        QVERIFY(FPagina->FSecaoConsumidor.Secao->isVisible());
        // Queued first, because btnItemIncluirClick opens the dialog modally and returns only once
        // it has closed.
        dialogos->ResponderModal(LinhaNoDialogo(u"3"_s));
        FPagina->btnItemIncluirClick();
        // 3 UN at 9,0000 make 27,00. The two price columns are equal, since the dialog was given
        // no other price.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"1"_s, u"2020"_s, u"Arruela"_s, u"Unidade"_s, u"3 UN"_s, Num(u"9,0000"_s),
                              Num(u"9,0000"_s), Num(u"27,00"_s)}));
        QCOMPARE(FPagina->lblAjudaItens->text(), u"1 item(ns)."_s);
        FPagina->SecaoConsumidor()->Expandir();
        // The spaces around the name are typed on purpose: the body expected below has it trimmed.
        Digitar(FPagina->edtConsumidorNome, u" Zoë "_s);
        Digitar(FPagina->edtConsumidorEmail, u"zoe@exemplo.com"_s);
        Digitar(FPagina->edtDescontoPercentual, Num(u"10"_s));
        // 10 % of 27,00 is 2,70. As the percentage was the field typed, the body carries the form
        // P together with both numbers.
        QCOMPARE(FPagina->edtDescontoValor->text(), Num(u"2,70"_s));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> criacao = Escritas();
        QCOMPARE(criacao.size(), 1);
        QCOMPARE(criacao.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(criacao.at(0).Corpo,
                 QByteArray("{\"id_canal_venda\":3,\"id_tabela_preco\":5,\"id_condicao_pagamento\":6,"
                            "\"data_validade\":\"2026-03-25\",\"observacao\":\"\",\"desconto_forma\":\"P\","
                            "\"desconto_percentual\":\"10.0000\",\"desconto_valor\":\"2.70\",\"versao\":0,"
                            "\"consumidor\":{\"nome\":\"Zo\\u00EB\",\"telefone\":\"\",\"email\":"
                            "\"zoe@exemplo.com\"},\"itens\":[{\"id_produto_apresentacao\":200,"
                            "\"complemento\":\"\",\"observacao\":\"\",\"quantidade_apresentacao\":"
                            "\"3.000000\",\"preco_vendido\":\"9.0000\"}]}"));
        // The number comes from the server's answer, which shows that the page now holds the
        // stored quote.
        QCOMPARE(FPagina->TextoIdentificacao(), u"Orçamento nº 99"_s);

        // Drops the boxes recorded so far, so that the first one below is the question about
        // deleting.
        dialogos->Limpar();
        dialogos->ResponderSim();
        Marcar();
        FPagina->btnExcluirClick();
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Deseja realmente excluir o orçamento nº 99?"_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("DELETE"));
        // Id and version are those of the quote on screen, not the 3000000001 at version 3
        // selected in the list.
        QCOMPARE(escritas.at(0).Alvo, QByteArray("/v1/vendas-orcamentos/3000000099?versao=1"));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Rascunho de orçamento excluído com sucesso."_s);
    }

    // A stored quote on a condition the context no longer offers, with a typed 15 % discount: only the note
    // changed, the save sends the condition and the stored percentage and value back as they were read.
    void edicaoDaObservacaoMantemOGuardado()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor aberto;
        aberto.Situacao = "A";
        // The context offers condition 6 alone, so 14 has no entry there. If the page fell back on
        // what is offered, the save would change the condition without anyone asking for it.
        aberto.Condicao = "14,\"descricao_condicao_pagamento\":\"30/60/90\"";
        // 15 % of the subtotal of 100.00 is 15.00, so percentage and value agree and can both go
        // back unchanged.
        aberto.Desconto =
            "\"desconto_forma\":\"P\",\"desconto_percentual\":\"15.0000\",\"desconto_valor\":\"15.00\"";
        Abrir({aberto});
        Servidor().Rotear("PUT", "/v1/vendas-orcamentos/3000000005",
                          TRespostaRoteirizada::Json(200, aberto.JSON()));
        AbrirOrcamento();
        Editar();
        FPagina->memObservacao->setFocus();
        // Ctrl+End puts the cursor after the stored "obs", so the typed text is added and the note
        // becomes "obs 2".
        QTest::keyClick(FPagina->memObservacao, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(FPagina->memObservacao, u" 2"_s);
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        QCOMPARE(escritas.at(0).Metodo, QByteArray("PUT"));
        // The quote has a registered client, so id_pessoa and id_vendedor are sent and
        // "consumidor" is left out, the reverse of the new quote without a client. Version 7 is
        // the one that was read.
        QCOMPARE(escritas.at(0).Corpo,
                 QByteArray("{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":8,\"id_tabela_preco\":5,"
                            "\"id_condicao_pagamento\":14,\"data_validade\":\"2026-03-20\",\"observacao\":"
                            "\"obs 2\",\"desconto_forma\":\"P\",\"desconto_percentual\":\"15.0000\","
                            "\"desconto_valor\":\"15.00\",\"versao\":7,\"itens\":[{"
                            "\"id_produto_apresentacao\":100,\"complemento\":\"\",\"observacao\":\"\","
                            "\"quantidade_apresentacao\":\"2.000000\",\"preco_vendido\":\"50.0000\"}]}"));
    }

    // A note the person does not touch goes back as the server holds it, byte for byte; one the person edits
    // is trimmed.
    void observacaoGuardadaNaGravacao_data() { LinhasObservacao(true); }
    void observacaoGuardadaNaGravacao()
    {
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor rascunho;
        // The case holds the note as it stands inside the JSON string, escapes included, and
        // JSON() inserts it without change.
        rascunho.Observacao = caso.Guardada;
        Abrir({rascunho});
        Servidor().Rotear("PUT", "/v1/vendas-orcamentos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        AbrirOrcamento();
        Editar();
        // The helper does the typing the case asks for, saves, and returns the bodies that were
        // sent.
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memObservacao, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        // The commas and the next member's name are part of the search, so the whole "observacao"
        // member has to match: a space or escape more or less at either end makes it fail.
        QVERIFY2(corpos.at(0).contains("," + MembroObservacao(caso) + ",\"desconto_forma\":"),
                 corpos.at(0).constData());
    }

    // A quote without a validity date, opened after one whose date has passed, shows no date of the other
    // (nor today's, while only viewed: it has none) and saves without one: "data_validade" stays out of the
    // body, and no refusal for a date it never had.
    void validadeAusenteNaoVemDeOutroOrcamento()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor vencido;
        vencido.Situacao = "A";
        // Before today, 10/03/2026. Had this date been carried over to the other quote, its save
        // would be refused with the message about the validity.
        vencido.Validade = "\"2026-03-01\"";
        TOrcamentoServidor semValidade;
        semValidade.Situacao = "A";
        // Bare, without quotes, so that the server answers a real null and not a text.
        semValidade.Validade = "null";
        semValidade.Id = 3000000019;
        semValidade.Numero = 119;
        Abrir({vencido, semValidade});
        Servidor().Rotear("PUT", "/v1/vendas-orcamentos/3000000019",
                          TRespostaRoteirizada::Json(200, semValidade.JSON()));
        AbrirOrcamento(0);
        // Makes sure that the date control really held the first quote's date before the second
        // one is opened.
        QCOMPARE(FPagina->dtpValidade->date(), QDate(2026, 3, 1));
        // Leaves the first quote. AbrirOrcamento(1) then loads the list again and takes its second
        // row.
        TeclaPagina(Qt::Key_Escape);
        AbrirOrcamento(1);
        QCOMPARE(TModoLeituraValor::TextoDoControle(FPagina->dtpValidade), QString());
        Editar();
        QVERIFY(FPagina->dtpValidade->date() != QDate(2026, 3, 1));
        // In edit the control does show a date, and its text must agree with the date it holds.
        // That date is still not the quote's own, as the save below proves.
        QCOMPARE(TModoLeituraValor::TextoDoControle(FPagina->dtpValidade),
                 FormatarDataDia(FPagina->dtpValidade->date()));
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(MarcasComMensagens(FPagina.get()), QString());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // Looks for the name anywhere in the body, so an empty or null "data_validade" would fail
        // as well.
        QVERIFY2(!escritas.at(0).Corpo.contains("data_validade"), escritas.at(0).Corpo.constData());
    }

    // The stored percentage is what a line added later follows: the value is derived again from it, never
    // left at what it was for the old subtotal.
    void descontoAcompanhaLinhaNova()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor rascunho;
        // The percentage is the stored form here: 10 % of the old subtotal of 100.00 is 10.00.
        rascunho.Desconto =
            "\"desconto_forma\":\"P\",\"desconto_percentual\":\"10.0000\",\"desconto_valor\":\"10.00\"";
        Abrir({rascunho});
        Servidor().Rotear("PUT", "/v1/vendas-orcamentos/3000000005",
                          TRespostaRoteirizada::Json(200, rascunho.JSON()));
        AbrirOrcamento();
        Editar();
        dialogos->ResponderModal(LinhaNoDialogo(u"3"_s));
        FPagina->btnItemIncluirClick();
        QCOMPARE(FPagina->Itens().size(), 2);
        // The added line is 3 at 9,00, so the subtotal goes from 100,00 to 127,00. 10 % of it is
        // 12,70 and the total is 127,00 less 12,70, which is 114,30.
        QCOMPARE(FPagina->edtDescontoValor->text(), Num(u"12,70"_s));
        QCOMPARE(FPagina->lblTotal->text(), Num(u"114,30"_s));
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // The body must agree with the screen: the same percentage with the new value, not the
        // 10.00 that was stored.
        QVERIFY(escritas.at(0).Corpo.contains(
            "\"desconto_forma\":\"P\",\"desconto_percentual\":\"10.0000\",\"desconto_valor\":\"12.70\""));
    }

    // A quote in table Atacado edited while the context's default is Varejo: a new line is priced in Atacado.
    void linhaNovaNaTabelaDoOrcamento()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor rascunho;
        rascunho.Tabela = "12,\"descricao_tabela_preco\":\"Atacado\"";
        Abrir({rascunho});
        // Four routes: two page sizes for each of the two tables, all for client 7. The price
        // tells which table was asked for, 7.0000 for Atacado (12) and 9.0000 for Varejo (5), so a
        // lookup in the default table shows up in the grid.
        for (const QByteArray tamanho : {"1", "2"})
            for (const auto &[tabela, preco] : {std::pair{12, "7.0000"}, std::pair{5, "9.0000"}})
                Servidor().Rotear(
                    "GET",
                    "/v1/vendas-orcamentos/opcoes-produtos?pagina=1&tamanho_pagina=" + tamanho +
                        "&id_canal_venda=3&id_pessoa=7&id_tabela_preco=" + QByteArray::number(tabela) + "&*",
                    TRespostaRoteirizada::Json(200, ArruelaJSON(preco, tabela)));
        AbrirOrcamento();
        Editar();
        // The quote's own table is shown, although the context's default is 5.
        QCOMPARE(FPagina->cmbTabelaPreco->currentText(), u"Atacado"_s);
        dialogos->ResponderModal(LinhaNoDialogo(u"3"_s));
        FPagina->btnItemIncluirClick();
        QCOMPARE(FPagina->Itens().size(), 2);
        // 3 UN at 7,0000 make 21,00. In table 5 the same line would read 9,0000 and 27,00.
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 1),
                 (QStringList{u"2"_s, u"2020"_s, u"Arruela"_s, u"Unidade"_s, u"3 UN"_s, Num(u"7,0000"_s),
                              Num(u"7,0000"_s), Num(u"21,00"_s)}));
    }

    // Issuing asks first; Yes sends the quote's version to "emitir", shows the answer and says so; No sends
    // nothing.
    void emitir_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }

    void emitir()
    {
        QFETCH(bool, sim);
        TDialogosRoteirizadosInstalados dialogos;
        TOrcamentoServidor rascunho;
        TOrcamentoServidor aberto;
        // The answer to issuing differs from the draft in its letter and in its version, 8 after
        // 7.
        aberto.Situacao = "A";
        aberto.Versao = 8;
        Abrir({rascunho});
        Servidor().Rotear("POST", "/v1/vendas-orcamentos/3000000005/emitir",
                          TRespostaRoteirizada::Json(200, aberto.JSON()));
        AbrirOrcamento();
        QCOMPARE(FPagina->btnEmitir->toolTip(),
                 u"Entrega a proposta ao cliente. Depois disso o orçamento não é mais excluído, mas continua "
                 u"alterável."_s);
        // The click opens the question modally, so its answer has to be queued beforehand.
        if (sim)
            dialogos->ResponderSim();
        else
            dialogos->ResponderNao();
        Marcar();
        QTest::mouseClick(FPagina->btnEmitir, Qt::LeftButton);
        QCOMPARE(
            dialogos->Chamadas().at(0).Texto,
            u"Emitir o orçamento nº 41?\r\n\r\nEle passa a aberto: continua alterável enquanto a negociação "
            u"segue, mas não pode mais ser excluído."_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), sim ? 1 : 0);
        if (!sim) {
            // After No the quote is still a draft and can be issued later.
            QCOMPARE(EstadoBotao(FPagina->btnEmitir), u"+"_s);
            return;
        }
        QCOMPARE(escritas.at(0).Alvo, QByteArray("/v1/vendas-orcamentos/3000000005/emitir"));
        // The version that was read is all the body carries. The quote is named by the target.
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"versao\":7}"));
        // Two boxes in this order: the question and then the confirmation.
        QCOMPARE(dialogos->Chamadas().size(), 2);
        QCOMPARE(dialogos->Chamadas().at(1).Texto, u"Orçamento nº 41 emitido."_s);
        // The GET route still answers the draft, so the hidden button and the "Aberto" badge have
        // to come from the answer to the POST.
        QCOMPARE(EstadoBotao(FPagina->btnEmitir), QString());
        QVERIFY(DicaDoSelo(FPagina.get()).startsWith(u"Aberto | "_s));
    }

    // Issuing needs VENDA_ORCAMENTO.EMITIR, its code compared ignoring case; the administrator holds it.
    void direitoDeEmitir_data()
    {
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("estado");
        QTest::newRow("administrador") << QStringList{} << true << u"+"_s;
        QTest::newRow("com o direito") << QStringList{u"VENDA_ORCAMENTO.EMITIR"_s} << false << u"+"_s;
        QTest::newRow("em minúsculas") << QStringList{u"venda_orcamento.emitir"_s} << false << u"+"_s;
        // The right to issue sales does not cover quotes. The button then stays visible but
        // disabled, unlike on an issued quote, where it is hidden.
        QTest::newRow("de outra página") << QStringList{u"VENDA.EMITIR"_s} << false << u"-"_s;
    }

    void direitoDeEmitir()
    {
        QFETCH(QStringList, permissoes);
        QFETCH(bool, administrador);
        QFETCH(QString, estado);
        TOrcamentoServidor rascunho;
        Abrir({rascunho}, permissoes, administrador);
        AbrirOrcamento();
        QCOMPARE(EstadoBotao(FPagina->btnEmitir), estado);
        // The hint takes the place of the usual one, so the person learns why the button is
        // disabled.
        if (estado == u"-"_s)
            QCOMPARE(FPagina->btnEmitir->toolTip(), u"Você não tem permissão para emitir orçamentos."_s);
    }

private:
    // The line dialog's source and context, as the page hands them over.
    struct TLinhaDialogo
    {
        // Fonte is built on a plain pointer to this object. Members are destroyed in reverse
        // order, so keeping Api first lets it outlive the source held here.
        std::unique_ptr<TVendaDadosAuxiliaresAcessoRemoto> Api;
        std::shared_ptr<TVendaProdutoFontePesquisa> Fonte;
        TVendaOpcoesEPadroes Contexto;
    };
    TLinhaDialogo PrepararLinhaDialogo()
    {
        // These tests open no page, so the routes that Abrir would set are set here.
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/contexto?*",
                          TRespostaRoteirizada::Json(200, ContextoJSON()));
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/opcoes-produtos?*",
                          TRespostaRoteirizada::Json(200, ArruelaJSON("9.0000")));
        TLinhaDialogo linha;
        // The path is given without the /v1 that the routed targets carry.
        linha.Api = std::make_unique<TVendaDadosAuxiliaresAcessoRemoto>(
            FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), u"/vendas-orcamentos"_s);
        linha.Contexto = linha.Api->ObterContexto(0, 0);
        // Returning the struct moves the unique_ptr but not the object it owns, so this pointer
        // stays good for the caller.
        linha.Fonte = std::make_shared<TVendaProdutoFontePesquisa>(linha.Api.get());
        // 3 and 5 are the channel and the default table of ContextoJSON, and the 0 between them
        // stands for no client.
        linha.Fonte->DefinirContexto(3, 0, 5);
        return linha;
    }

    // A stored line: product 20, 2 UN at 9,0000, with its id, sequence and texts.
    static TVendaOrcamentoItem Guardado()
    {
        TVendaOrcamentoItem item;
        // Beyond even an unsigned 32-bit integer, so a narrowed id would change and be seen in
        // Resumo.
        item.Id = 5000000003;
        item.Sequencia = 4;
        item.IdProduto = 20;
        item.CodigoInterno = u"2020"_s;
        item.DescricaoProduto = u"Arruela"_s;
        item.IdProdutoApresentacao = 200;
        item.DescricaoApresentacao = u"Unidade"_s;
        item.SiglaUnidadeMedida = u"UN"_s;
        item.FatorConversao = D("1");
        item.QuantidadeApresentacao = D("2");
        item.QuantidadeBase = D("2");
        item.PrecoTabela = D("9");
        item.PrecoVendido = D("9");
        // Agrees with the line: 2 at 9 make 18.
        item.TotalItem = D("18");
        item.DescontoMaximo = D("10");
        item.Observacao = u"nota"_s;
        return item;
    }

    // One string for the whole line, so that a single QCOMPARE shows which part differs. The
    // numbers use the invariant text, which does not follow the regional format. The code, the
    // descriptions and the unit are not included.
    static QString Resumo(const TVendaOrcamentoItem &AItem)
    {
        return QStringList{QString::number(AItem.Id),
                           QString::number(AItem.Sequencia),
                           QString::number(AItem.IdProduto) + u'/' +
                               QString::number(AItem.IdProdutoApresentacao),
                           AItem.QuantidadeApresentacao.ParaTextoInvariante(),
                           AItem.QuantidadeBase.ParaTextoInvariante(),
                           AItem.PrecoTabela.ParaTextoInvariante(),
                           AItem.PrecoVendido.ParaTextoInvariante(),
                           AItem.TotalItem.ParaTextoInvariante(),
                           AItem.Observacao}
            .join(u" | "_s);
    }

private Q_SLOTS:
    // A new line opens empty at quantity 1 under its caption, the total as money; confirmed with a product
    // and a quantity it is written back, its id and sequence still 0.
    void linhaNova()
    {
        const TLinhaDialogo linha = PrepararLinhaDialogo();
        TDialogosRoteirizadosInstalados dialogos;
        QString titulo;
        QString total;
        QString quantidade;
        // Capturing by reference works here, because Executar runs the function and returns before
        // these variables go out of scope. The three texts are read before anything is typed, so
        // they show the dialog as it opened.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = static_cast<TVendaOrcamentoItemForm *>(ADialogo);
            titulo = dialogo->windowTitle();
            total = dialogo->lblTotalItem->text();
            quantidade = dialogo->edtQuantidade->text();
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            Digitar(dialogo->fraProduto->CampoCodigo(), u"2020"_s);
            Tecla(Qt::Key_Tab);
            Digitar(dialogo->edtQuantidade, u"1234"_s);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return ADialogo->result();
        });
        TVendaOrcamentoItem item;
        // The last argument marks the line as new. With true the caption is "Novo item do
        // orçamento", with false "Item do orçamento".
        QVERIFY(TVendaOrcamentoItemForm::Executar(nullptr, linha.Fonte, linha.Contexto, item, true));
        QCOMPARE(titulo, u"Novo item do orçamento"_s);
        QCOMPARE(total, u"R$ "_s + Num(u"0,00"_s));
        QCOMPARE(quantidade, u"1"_s);
        // 1234 at 9 make 11106. The base quantity equals the typed one because the factor is 1.
        // The note is empty, so the text ends with the separator.
        QCOMPARE(Resumo(item), u"0 | 0 | 20/200 | 1234 | 1234 | 9 | 9 | 11106 | "_s);
    }

    // A stored line opens as stored; confirmed untouched it comes back the same, id and sequence kept;
    // cancelled after a change it stays exactly as it was.
    void linhaGuardada_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("confirmada") << true;
        QTest::newRow("cancelada") << false;
    }

    void linhaGuardada()
    {
        QFETCH(bool, confirmar);
        const TLinhaDialogo linha = PrepararLinhaDialogo();
        TDialogosRoteirizadosInstalados dialogos;
        QString titulo;
        QString total;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = static_cast<TVendaOrcamentoItemForm *>(ADialogo);
            titulo = dialogo->windowTitle();
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            total = dialogo->lblTotalItem->text();
            if (confirmar) {
                QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
                return ADialogo->result();
            }
            // The change gives Cancelar something to discard: had it been written back, the
            // quantity would be 7 and no longer 2.
            Digitar(dialogo->edtQuantidade, u"7"_s);
            QTest::mouseClick(dialogo->btnCancelar(), Qt::LeftButton);
            return ADialogo->result();
        });
        TVendaOrcamentoItem item = Guardado();
        // Executar says whether the line was confirmed, which is exactly what the case chose.
        QCOMPARE(TVendaOrcamentoItemForm::Executar(nullptr, linha.Fonte, linha.Contexto, item, false),
                 confirmar);
        QCOMPARE(titulo, u"Item do orçamento"_s);
        QCOMPARE(total, u"R$ "_s + Num(u"18,00"_s));
        // The same comparison serves both cases: confirming untouched must alter nothing, and
        // cancelling must leave out the 7 that was typed.
        QCOMPARE(Resumo(item), Resumo(Guardado()));
    }

    // The total as money with thousands.
    void totalComMilhares()
    {
        const TLinhaDialogo linha = PrepararLinhaDialogo();
        TDialogosRoteirizadosInstalados dialogos;
        QString total;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = static_cast<TVendaOrcamentoItemForm *>(ADialogo);
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            total = dialogo->lblTotalItem->text();
            return int(QDialog::Rejected);
        });
        TVendaOrcamentoItem item = Guardado();
        // 1 at 1234,50 makes 1.234,50. TotalItem is left at 18 on purpose or not, but the text
        // expected below shows that the dialog works out the total from quantity and price and
        // does not display the stored one.
        item.QuantidadeApresentacao = D("1");
        item.QuantidadeBase = D("1");
        item.PrecoVendido = D("1234.5");
        // The function above always rejects the dialog, as only its label matters here, so
        // Executar must return false.
        QVERIFY(!TVendaOrcamentoItemForm::Executar(nullptr, linha.Fonte, linha.Contexto, item, false));
        QCOMPARE(total, u"R$ "_s + Num(u"1.234,50"_s));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output is included at the end of the file,
// after the class it refers to.
QUELVORA_TESTE_MAIN(tst_venda_orcamento_form, TTesteVendaOrcamentoForm)

} // namespace tst_venda_orcamento_form

#include "tst_venda_orcamento_form.moc"
