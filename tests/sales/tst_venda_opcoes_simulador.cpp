/*
 * Runs the sales client against an API simulator started inside the test process and compares what
 * comes back with the demo data. One simulator and one administrator session are opened before the
 * first test and shared by the tests that follow; these only read, so their order does not matter.
 * Each test builds a short-lived client for one route from that session, calls it and checks the
 * decoded result or the error raised. The discount test is the exception: it starts its own
 * simulator and session because it varies the settings and the user. Expected counts, prices and
 * balances mirror the demo data, so a change there has to be repeated here.
 */
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_opcoes_simulador {

namespace {

// Expected texts are written with a comma and adapted here to the separator in force: with a
// point, "260,500 KG" becomes "260.500 KG", while "105 UN" has no comma and passes unchanged. The
// copy is needed because replace works in place.
QString ComSeparador(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

// Keeps the order of the list, so comparing the result checks the server's order as well as its
// content.
QStringList Descricoes(const QList<TVendaOpcaoCabecalho> &AOpcoes)
{
    QStringList descricoes;
    for (const TVendaOpcaoCabecalho &opcao : AOpcoes)
        descricoes << opcao.Descricao;
    return descricoes;
}

// The first match wins and 0 means not found. Since 0 is also what the calls send for "nothing
// chosen", a misspelt description would bring the defaults back instead of an error; the tests
// therefore check the description in the answer too.
int IdDe(const QList<TVendaOpcaoCabecalho> &AOpcoes, const QString &ADescricao)
{
    for (const TVendaOpcaoCabecalho &opcao : AOpcoes)
        if (opcao.Descricao == ADescricao)
            return opcao.Id;
    return 0;
}

// The pointer leads into the page's own list, so it is valid only while that page lives. Null when
// no description matches exactly.
const TVendaOpcaoProduto *ProdutoDe(const TVendaPaginaProdutos &APagina, const QString &ADescricao)
{
    for (const TVendaOpcaoProduto &produto : APagina.Produtos)
        if (produto.DescricaoProduto == ADescricao)
            return &produto;
    return nullptr;
}

// Goes through text rather than a double so that values such as 260.5 are built as decimals; the
// text takes a point whatever the regional format is.
TNumeroDecimal Decimal(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// These serve as lookup keys and are compared exactly, so accents, case and the "&" have to match
// the demo data.
const QString CCafe = u"Café torrado e moído 500 g"_s;
const QString CFuradeira = u"Furadeira de impacto 650 W"_s;
const QString CPresente = u"Papel & laço para presente"_s;

} // namespace

// The sales context and product options of the API simulator as the client reads them, on each document's
// base route: what the demo offers, the search, the refusals and who may pass a discount limit.
class TTesteVendaOpcoesSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator so that it is destroyed before it, members being released in
    // reverse order.
    std::unique_ptr<TSessaoGerenciador> FSessao;

    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        // The empty deleter makes this a pointer that does not own: the session belongs to a
        // unique_ptr, and a real deleter would free it a second time. The session must outlive
        // every client built with it.
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    // Needs the session opened in initTestCase.
    TVendaDadosAuxiliaresAcessoRemoto API(const QString &ARota) const
    {
        return TVendaDadosAuxiliaresAcessoRemoto(FSessao->ClienteHTTP(), Contexto(*FSessao), ARota);
    }

    static void RotasBase()
    {
        // Qt Test runs the test once per row, and QFETCH finds the value by this column name. The
        // route doubles as the row's tag, so a failure shows which document it came from.
        QTest::addColumn<QString>("rota");
        for (const char *rota : {"/vendas", "/vendas-orcamentos", "/vendas-pedidos"})
            QTest::newRow(rota) << QString::fromLatin1(rota);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the login makes the first request. The call is static and is not repeated for
        // the second simulator in descontoEPermissoes.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        // A failed check leaves initTestCase here, with no session, and Qt Test then skips the
        // test functions, so none of them meets a null session.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
    }

    void cleanupTestCase()
    {
        // The session goes first because its client talks to the simulator. Resetting an empty
        // pointer does nothing, so this also holds after a failed start.
        FSessao.reset();
        FSimulador.reset();
    }

    // The defaults of the company's default channel, what may be chosen, and the marketplace channel, which
    // needs the sale's external number.
    void contexto_data() { RotasBase(); }
    void contexto()
    {
        QFETCH(QString, rota);
        const TVendaDadosAuxiliaresAcessoRemoto api = API(rota);
        // The zeros choose nothing, which makes the server answer with its defaults.
        const TVendaOpcoesEPadroes padrao = api.ObterContexto(0, 0);
        QCOMPARE(padrao.DescricaoCanalVenda, u"Loja física"_s);
        QVERIFY(!padrao.ExigeIdExterno);
        QVERIFY(padrao.PodeTrocarCanal);
        QCOMPARE(Descricoes(padrao.Canais), QStringList({u"Loja física"_s, u"Site próprio"_s,
                                                         u"Marketplace Vitrine"_s, u"Feira de verão"_s}));
        // Ties the default's id to the entry of the same name in the list, without fixing an id
        // number in the test.
        QCOMPARE(padrao.IdCanalVenda, IdDe(padrao.Canais, u"Loja física"_s));
        QCOMPARE(padrao.DescricaoTabelaPreco, u"Tabela Varejo"_s);
        QCOMPARE(Descricoes(padrao.TabelasPreco), QStringList({u"Tabela Varejo"_s, u"Tabela Atacado"_s}));
        QCOMPARE(padrao.IdTabelaPreco, IdDe(padrao.TabelasPreco, u"Tabela Varejo"_s));
        // The settings' default term is inactive: the first active one stands in.
        QCOMPARE(padrao.DescricaoCondicaoPagamento, u"À vista"_s);
        QCOMPARE(padrao.IdCondicaoPagamento, IdDe(padrao.Condicoes, u"À vista"_s));
        QCOMPARE(padrao.Condicoes.size(), 4);
        QVERIFY(padrao.PermiteTrocarTabelaPreco && padrao.PermiteTrocarCondicao);
        QCOMPARE(padrao.FormaAplicacaoDesconto, CFormaDescontoPorItem);
        QVERIFY(padrao.PodeBonificar);
        QCOMPARE(padrao.MotivosBonificacao.size(), 4);
        QVERIFY(IdDe(padrao.MotivosBonificacao, u"Brinde ao cliente"_s) > 0);
        QCOMPARE(padrao.DiasValidadeOrcamento, 7);
        QCOMPARE(padrao.Locais.size(), 2); // "09 Avarias" is inactive
        QCOMPARE(padrao.Locais.at(0).Codigo, u"01"_s);
        QVERIFY(padrao.Locais.at(0).Principal);
        QVERIFY(!padrao.Locais.at(1).Principal);

        // The id comes from the first answer, as it would when a user picks from the list.
        // Choosing a channel must not shorten the list of channels, hence the size check below.
        const TVendaOpcoesEPadroes marketplace =
            api.ObterContexto(IdDe(padrao.Canais, u"Marketplace Vitrine"_s), 0);
        QCOMPARE(marketplace.DescricaoCanalVenda, u"Marketplace Vitrine"_s);
        QVERIFY(marketplace.ExigeIdExterno);
        QCOMPARE(marketplace.Canais.size(), padrao.Canais.size());
    }

    // Every kind of product the demo offers, priced in the default table, with the balance of the unit's
    // finished stock documents; the source's available text as the search dialog shows it.
    void produtos_data() { RotasBase(); }
    void produtos()
    {
        QFETCH(QString, rota);
        const TVendaDadosAuxiliaresAcessoRemoto api = API(rota);
        // Page 1 with room for 50 takes in the seven products, so no further page may be
        // announced.
        const TVendaPaginaProdutos pagina = api.ListarProdutos(QString(), 0, 0, 0, 1, 50, 0);
        QCOMPARE(pagina.DescricaoTabelaPreco, u"Tabela Varejo"_s);
        QCOMPARE(pagina.Produtos.size(), 7);
        QVERIFY(!pagina.TemProximaPagina);

        // One row per product, seven in all like the page. Sugar shows how the fields meet:
        // balance 260.5 with three decimal places gives "260,500 KG", while coffee with none gives
        // "105 UN". A product without stock control has balance 0 too, but shows "Sem controle"
        // instead of "0 UN".
        struct TCaso
        {
            QString Descricao;
            bool Estoque, Lote, Serie;
            QString Siglas;    // the presentations, in order
            int Casas;         // of the base presentation
            // With a single presentation the last is also the base, so the factor is 1; coffee's
            // last is the box, worth 12 units.
            const char *Fator; // of the last presentation
            const char *Disponivel;
            QString Texto; // "disponivel" in the search dialog
        };
        // The demo's finished sales took a box of coffee, 2 kg of sugar, a drill and 24 pens out of the
        // stock.
        const TCaso casos[] = {
            {CCafe, true, true, false, u"UN CX"_s, 0, "12", "105", u"105 UN"_s},
            {u"Açúcar cristal a granel"_s, true, false, false, u"KG"_s, 3, "1", "260.5", u"260,500 KG"_s},
            {CFuradeira, true, false, true, u"UN"_s, 0, "1", "1", u"1 UN"_s},
            {u"Medidor de glicose digital"_s, true, true, true, u"UN"_s, 0, "1", "0", u"0 UN"_s},
            {u"Sabonete neutro 90 g"_s, true, false, false, u"UN"_s, 0, "1", "0", u"0 UN"_s},
            {CPresente, false, false, false, u"UN"_s, 0, "1", "0", u"Sem controle"_s},
            {u"Caneta esferográfica azul"_s, true, false, false, u"UN CX"_s, 0, "12", "36", u"36 UN"_s},
        };
        for (const TCaso &c : casos) {
            const TVendaOpcaoProduto *produto = ProdutoDe(pagina, c.Descricao);
            // Leaves the test with the product's name when it is missing, before the pointer is
            // used.
            QVERIFY2(produto, qPrintable(c.Descricao));
            QCOMPARE(produto->ControlaEstoque, c.Estoque);
            QCOMPARE(produto->ControlaLote, c.Lote);
            // The lot flag serves for expiry as well, since in the demo the two go together.
            QCOMPARE(produto->ControlaValidade, c.Lote);
            QCOMPARE(produto->ControlaNumeroSerie, c.Serie);
            QCOMPARE(produto->QuantidadeDisponivelBase, Decimal(c.Disponivel));
            QStringList siglas;
            for (const TVendaOpcaoApresentacao &apresentacao : produto->Apresentacoes) {
                siglas << apresentacao.SiglaUnidadeMedida;
                QVERIFY(apresentacao.PossuiPreco);
                QCOMPARE(apresentacao.DescontoMaximo, Decimal("10"));
            }
            // Also guards the calls to first() and last() below: an empty list would join to an
            // empty text and fail here.
            QCOMPARE(siglas.join(u' '), c.Siglas);
            QVERIFY(produto->Apresentacoes.first().ApresentacaoBase);
            QCOMPARE(produto->Apresentacoes.first().CasasDecimaisQuantidade, c.Casas);
            QCOMPARE(produto->Apresentacoes.last().FatorConversao, Decimal(c.Fator));
            QCOMPARE(ItemPesquisaDoProdutoVenda(*produto).ValorDoCampo(u"disponivel"_s),
                     ComSeparador(c.Texto));
        }
        // The loop has already shown that coffee is in the page, so the pointer can be followed.
        const TVendaOpcaoProduto &cafe = *ProdutoDe(pagina, CCafe);
        QVERIFY(!cafe.Apresentacoes.last().ApresentacaoBase);
        QCOMPARE(cafe.Apresentacoes.last().PrecoVenda, Decimal("120"));
    }

    // The wholesale table prices only some presentations and sets a limit of its own on one; the product
    // source asks for one product by id under that table.
    void tabelaSemPreco()
    {
        const TVendaDadosAuxiliaresAcessoRemoto api = API(u"/vendas"_s);
        // Were the name not found, 0 would select the default table and the description check
        // below would fail.
        const int atacado = IdDe(api.ObterContexto(0, 0).TabelasPreco, u"Tabela Atacado"_s);
        const TVendaPaginaProdutos pagina = api.ListarProdutos(QString(), 0, 0, atacado, 1, 50, 0);
        QCOMPARE(pagina.IdTabelaPreco, atacado);
        QCOMPARE(pagina.DescricaoTabelaPreco, u"Tabela Atacado"_s);
        // Refers into the page, which stays alive to the end of the test. Products without a price
        // in this table are still listed, as the coffee lookup further down relies on.
        const TVendaOpcaoApresentacao &acucar =
            ProdutoDe(pagina, u"Açúcar cristal a granel"_s)->Apresentacoes.at(0);
        QVERIFY(acucar.PossuiPreco);
        QCOMPARE(acucar.PrecoVenda, Decimal("9"));
        QCOMPARE(acucar.DescontoMaximo, Decimal("5"));
        const TVendaOpcaoApresentacao &sabonete =
            ProdutoDe(pagina, u"Sabonete neutro 90 g"_s)->Apresentacoes.at(0);
        QVERIFY(sabonete.PossuiPreco);
        // The same limit as under the default table, unlike the 5 that sugar gets here.
        QCOMPARE(sabonete.DescontoMaximo, Decimal("10"));

        // The source is given the address of the client, so the client is declared first and
        // outlives it.
        TVendaProdutoFontePesquisa fonte(&api);
        // Has to come before ObterProduto: under the default table coffee does have prices, and
        // the checks below would fail.
        fonte.DefinirContexto(0, 0, atacado);
        TVendaOpcaoProduto cafe;
        QVERIFY(fonte.ObterProduto(ProdutoDe(pagina, CCafe)->IdProduto, cafe));
        QCOMPARE(cafe.DescricaoProduto, CCafe);
        QCOMPARE(cafe.Apresentacoes.size(), 2);
        for (const TVendaOpcaoApresentacao &apresentacao : cafe.Apresentacoes) {
            QVERIFY(!apresentacao.PossuiPreco);
            // PossuiPreco is what tells a missing price apart; the price itself is just a
            // default-constructed decimal.
            QCOMPARE(apresentacao.PrecoVenda, TNumeroDecimal());
        }
    }

    // The text and the paging reach the server whole: "&" stays in the search, a page stops at its size.
    void pesquisaEPaginas()
    {
        const TVendaDadosAuxiliaresAcessoRemoto api = API(u"/vendas-pedidos"_s);
        // An unescaped "&" would end the query parameter and leave the search empty, returning
        // seven products instead of one. The capitals also show that case is ignored, even for
        // "Ç".
        const TVendaPaginaProdutos comE = api.ListarProdutos(u"& LAÇO"_s, 0, 0, 0, 1, 50, 0);
        QCOMPARE(comE.Produtos.size(), 1);
        QCOMPARE(comE.Produtos.first().DescricaoProduto, CPresente);
        // The temporary page lives until the end of this statement, long enough for the code to be
        // copied out of it.
        const QString codigo =
            ProdutoDe(api.ListarProdutos(QString(), 0, 0, 0, 1, 50, 0), CFuradeira)->CodigoInterno;
        QCOMPARE(api.ListarProdutos(codigo, 0, 0, 0, 1, 50, 0).Produtos.size(), 1);

        // Seven products in pages of four give 4 and then 3. The second page must open with the
        // fifth product, so nothing is repeated or skipped between them.
        const TVendaPaginaProdutos primeira = api.ListarProdutos(QString(), 0, 0, 0, 1, 4, 0);
        const TVendaPaginaProdutos segunda = api.ListarProdutos(QString(), 0, 0, 0, 2, 4, 0);
        QCOMPARE(primeira.Produtos.size(), 4);
        QVERIFY(primeira.TemProximaPagina);
        QCOMPARE(segunda.Produtos.size(), 3);
        QVERIFY(!segunda.TemProximaPagina);
        QCOMPARE(segunda.Produtos.first().DescricaoProduto, u"Sabonete neutro 90 g"_s);
    }

    // Input the server cannot answer is refused as every route refuses it, with a message in Portuguese.
    void recusas_data()
    {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<int>("canal");
        QTest::addColumn<int>("tabela");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // Fails on the path itself, hence 404; the two rows below reach a real route with one bad
        // id each and get 422. The 0 in the other column keeps that argument from being the cause.
        QTest::newRow("unknown base") << u"/vendas-balcao"_s << 0 << 0 << 404 << u"ROTA_NAO_ENCONTRADA"_s
                                      << u"Rota não encontrada: GET /v1/vendas-balcao/opcoes-produtos."_s;
        QTest::newRow("unknown channel") << u"/vendas"_s << 9999 << 0 << 422 << u"CANAL_VENDA_INVALIDO"_s
                                         << u"Canal de venda não encontrado ou inativo."_s;
        QTest::newRow("unknown table") << u"/vendas-orcamentos"_s << 0 << 9999 << 422 << u"TABELA_INVALIDA"_s
                                       << u"Tabela de preço não encontrada ou inativa."_s;
    }
    void recusas()
    {
        QFETCH(QString, rota);
        QFETCH(int, canal);
        QFETCH(int, tabela);
        QFETCH(int, status);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        const TVendaDadosAuxiliaresAcessoRemoto api = API(rota);
        try {
            api.ListarProdutos(QString(), canal, 0, tabela, 1, 10, 0);
            // Reached only when the call returns normally, so an accepted request cannot pass as a
            // refusal.
            QFAIL("no refusal");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), status);
            QCOMPARE(e.CodigoErro(), codigo);
            // The client adds the request's support code after the server's message.
            QVERIFY2(e.Message().startsWith(mensagem), qPrintable(e.Message()));
        }
    }

    // The discount mode comes from the sale settings, which the switch starts on the document's total; only
    // the administrator may pass a limit, and the operator's query permission is enough for the routes.
    void descontoEPermissoes_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("noTotal");
        QTest::addColumn<int>("forma");
        QTest::addColumn<bool>("acimaDoLimite");
        QTest::newRow("administrator, item") << u"admin"_s << u"admin123"_s << false << 1 << true;
        QTest::newRow("operator, total") << u"operador"_s << u"operador123"_s << true << 2 << false;
    }
    void descontoEPermissoes()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(bool, noTotal);
        QFETCH(int, forma);
        QFETCH(bool, acimaDoLimite);
        // The discount setting is handed over on construction, so each row needs a simulator of
        // its own.
        TOpcoesSimulador opcoes;
        opcoes.DescontoVendasNoTotal = noTotal;
        TSimuladorAPI simulador(opcoes);
        QVERIFY(simulador.Iniciar(0) > 0);
        // Declared after the simulator, and the client after both, so that they are destroyed in
        // the reverse order.
        const std::unique_ptr<TSessaoGerenciador> sessao = SessaoParaSimulador(simulador.Origem());
        EntrarNoSimulador(*sessao, login, senha);
        // Built directly because API() is tied to the shared administrator session.
        const TVendaDadosAuxiliaresAcessoRemoto api(sessao->ClienteHTTP(), Contexto(*sessao), u"/vendas"_s);
        const TVendaOpcoesEPadroes contexto = api.ObterContexto(0, 0);
        QCOMPARE(contexto.FormaAplicacaoDesconto, forma);
        QCOMPARE(contexto.PodeDarDescontoAcimaDoLimite, acimaDoLimite);
        QCOMPARE(api.ListarProdutos(QString(), 0, 0, 0, 1, 50, 0).Produtos.size(), 7);
    }
};

// The class is defined in a .cpp, so the .moc include after the namespace has to stay: it supplies
// the meta-object code through which Qt Test finds the private slots.
QUELVORA_TESTE_MAIN(tst_venda_opcoes_simulador, TTesteVendaOpcoesSimulador)

} // namespace tst_venda_opcoes_simulador

#include "tst_venda_opcoes_simulador.moc"
