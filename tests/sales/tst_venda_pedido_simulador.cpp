/*
 * Checks the sales order client against an API simulator that the test class starts for itself, by
 * making real client calls and comparing the answers with figures worked out from the demo data.
 * Each test gets its own simulator, administrator session and client, built in that order and torn
 * down in reverse, because each one uses the one before. Ids are looked up at run time by order
 * number, name or description, partly through the client and partly in the simulator's state.
 * Tests that change something read the order, the book or both again, so stored data is checked as
 * well as the reply.
 */
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_pedido_simulador {

namespace {

// Quantities and prices go from text straight to the decimal type, with a point as separator, so a
// value such as 189.6 is compared exactly and never passes through a double.
TNumeroDecimal Decimal(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// "status CODE" of the server's refusal, or "ok" when the call went through.
QString Recusa(const std::function<void()> &AChamada)
{
    try {
        // Only EHTTPErro counts as a refusal. Another kind of exception goes on to the caller, so
        // a failure that is not an answer of the server cannot be mistaken for one.
        AChamada();
    } catch (const EHTTPErro &e) {
        // A 409 with the code VERSAO_DESATUALIZADA becomes "409 VERSAO_DESATUALIZADA", which lets
        // one comparison check the status and the code together.
        return QString::number(e.CodigoStatusHTTP()) + u' ' + e.CodigoErro();
    }
    return u"ok"_s;
}

// The text must carry its Z. Without an offset Qt::ISODate reads local time, and the comparisons
// would then depend on the time zone of the machine.
QDateTime Utc(const char *ATexto)
{
    return QDateTime::fromString(QString::fromLatin1(ATexto), Qt::ISODate);
}

// Keeps the order of the page, so comparing the result checks both which orders came and how they
// were sorted.
QList<qint64> Numeros(const TVendaPedidoPagina &APagina)
{
    QList<qint64> numeros;
    for (const TVendaPedidoItemListagem &linha : APagina.Pedidos)
        numeros << linha.Numero;
    return numeros;
}

// The same for a page of the book, whose rows are of another type.
QList<qint64> Numeros(const TVendaPedidoPaginaCarteira &APagina)
{
    QList<qint64> numeros;
    for (const TVendaPedidoNaCarteira &pedido : APagina.Pedidos)
        numeros << pedido.Numero;
    return numeros;
}

// Takes the first option whose description is exactly equal, accents and case included. With no
// match it gives 0, which the callers pass on without checking.
int IdDe(const QList<TVendaOpcaoCabecalho> &AOpcoes, const QString &ADescricao)
{
    for (const TVendaOpcaoCabecalho &opcao : AOpcoes)
        if (opcao.Descricao == ADescricao)
            return opcao.Id;
    return 0;
}

// These must equal the descriptions of the demo catalogue character for character: IdApresentacao
// and Livre look products up with a plain ==.
const QString CCafe = u"Café torrado e moído 500 g"_s;
const QString CAcucar = u"Açúcar cristal a granel"_s;
const QString CFuradeira = u"Furadeira de impacto 650 W"_s;
const QString CSabonete = u"Sabonete neutro 90 g"_s;
const QString CPresente = u"Papel & laço para presente"_s;

// The demo's orders of unit 001, by number: 1 drills and soap (Atacadão, released short of stock), 2 coffee
// and sugar (João, released and fully reserved), 3 gift wrap (John, released and fully served), 4 sugar
// (João, finished), 5 the draft (João).
constexpr qint64 CPedidoFaltando = 1;
constexpr qint64 CPedidoReservado = 2;
constexpr qint64 CPedidoAtendido = 3;
constexpr qint64 CPedidoFinalizado = 4;
constexpr qint64 CPedidoRascunho = 5;

} // namespace

// The sales orders of the API simulator as the order client reads them: the demo's list and book, totals
// recomputed exactly, the release reserving free stock (with its question), finishing, reversal and the
// distribution of free stock, oldest release first, and the refusals that leave an order as it was.
class TTesteVendaPedidoSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared between the simulator and the client because members are destroyed in reverse
    // order: the client goes first, then the session it uses, then the simulator.
    std::unique_ptr<TSessaoGerenciador> FSessao;
    // Holds a pointer to the session without owning it, so it must be gone before FSessao is
    // reset.
    std::unique_ptr<TVendaPedidoAcessoRemoto> FAPI;

    // Takes the session as an argument, not from FSessao, so that a test can build a client for a
    // second user as well.
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        // The deleter does nothing because a unique_ptr already owns the session; an ordinary
        // shared_ptr would delete it a second time. In return, the session has to outlive every
        // copy of this pointer.
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    // Valid only between init and cleanup, while FAPI is set.
    const TVendaPedidoAcessoRemoto &Api() const { return *FAPI; }

    // The demo's order number ANumero, read through the list and then whole.
    TVendaPedido Demonstracao(qint64 ANumero) const
    {
        // ANumero is the short number people see, not the id that Obter wants, hence the two
        // steps. Pedidos is a data member of the returned page, so the loop keeps that temporary
        // page alive; a getter returning a reference might not.
        for (const TVendaPedidoItemListagem &linha : Api().Listar({}, 1, 50).Pedidos)
            if (linha.Numero == ANumero)
                return Api().Obter(linha.Id);
        // An unknown number gives a default-made order, not an error, so a wrong constant shows up
        // later, in the caller's checks.
        return {};
    }

    // The return type follows the callback. A lambda with several returns must give the same type
    // in each, which is why the id lookups below can fall back on a plain 0 only while the ids are
    // int.
    template<class F>
    auto ComEstado(F &&AFuncao)
    {
        return FSimulador->ComEstado(std::forward<F>(AFuncao));
    }

    int IdPessoa(const QString &ANome)
    {
        // Only the id, a plain number, leaves the callback; no reference to the simulator's state
        // is kept after it ends.
        return ComEstado([&ANome](TEstadoSimulador &AEstado) {
            // The state holds names as std::string, so each one is converted from UTF-8 before the
            // comparison; otherwise names with accents would not match.
            for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, 1))
                if (QString::fromStdString(pessoa.Nome) == ANome)
                    return pessoa.Id;
            return 0;
        });
    }

    // AIndice picks the presentation in the order the product lists them. For the coffee, 0 is the
    // single unit and 1 the box of 12.
    int IdApresentacao(const QString &AProduto, int AIndice = 0)
    {
        return ComEstado([&](TEstadoSimulador &AEstado) {
            for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, 1))
                if (QString::fromStdString(produto.Descricao) == AProduto)
                    return produto.Apresentacoes.at(std::size_t(AIndice)).Id;
            return 0;
        });
    }

    // Quantity and price are those of the chosen presentation, not of the base unit: Linha(CCafe,
    // "3", "119.9999", 1) is three boxes at 119.9999 a box.
    TVendaPedidoGravacaoItem Linha(const QString &AProduto, const char *AQuantidade, const char *APreco,
                                   int AApresentacao = 0)
    {
        TVendaPedidoGravacaoItem item;
        item.IdProdutoApresentacao = IdApresentacao(AProduto, AApresentacao);
        item.QuantidadeApresentacao = Decimal(AQuantidade);
        item.PrecoVendido = Decimal(APreco);
        return item;
    }

    // Gives back the server's answer, so the caller has the id and version that the next call on
    // this draft needs.
    TVendaPedido Criar(const QList<TVendaPedidoGravacaoItem> &AItens)
    {
        TVendaPedidoGravacao dados;
        dados.IdPessoa = IdPessoa(u"John Smith"_s);
        dados.NumeroPedidoCliente = u"T-1"_s;
        dados.Itens = AItens;
        return Api().Criar(dados);
    }

    // The book's entry of order AId, when the book lists it.
    std::optional<TVendaPedidoNaCarteira> NaCarteira(qint64 AId) const
    {
        // Looks at the first 50 entries of the unfiltered book, more than these tests put there.
        // The match is returned as a copy because the page it came from ends with the loop.
        for (const TVendaPedidoNaCarteira &pedido : Api().Carteira({}, 1, 50).Pedidos)
            if (pedido.Id == AId)
                return pedido;
        return std::nullopt;
    }

    // What unit 001 has free of AProduto, as the book's lines tell it.
    TNumeroDecimal Livre(const QString &AProduto) const
    {
        // Free stock belongs to the product and not to the line, so the first line that has the
        // product is enough. A product that no order in the book carries cannot be asked about.
        for (const TVendaPedidoNaCarteira &pedido : Api().Carteira({}, 1, 50).Pedidos)
            for (const TVendaPedidoItemCarteira &linha : pedido.Itens)
                if (linha.DescricaoProduto == AProduto)
                    return linha.DisponivelBase;
        // A negative value keeps "not in the book" apart from a true zero, which several tests
        // expect once the stock is all reserved.
        return Decimal("-1");
    }

private Q_SLOTS:
    // Qt Test runs this once, before the first init, so the identity is in place before any
    // session is opened.
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
    }

    // A fresh simulator on the demo's day for each test: the stock the orders share starts the same.
    void init()
    {
        TOpcoesSimulador opcoes;
        // The fixed clock is what allows exact times and day counts in the checks: releases made
        // by the tests are stamped 2026-12-10T11:30:00Z, and an order released on 4 December is 6
        // days open.
        opcoes.Relogio = InstanteDemonstracaoSimulador;
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        // Checked before Origem is used; a failed QVERIFY leaves init at once, so no session is
        // tried against a simulator that did not start.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        // Needs the session already open, since it takes both the HTTP client and the context from
        // it.
        FAPI = std::make_unique<TVendaPedidoAcessoRemoto>(FSessao->ClienteHTTP(), Contexto(*FSessao));
    }

    void cleanup()
    {
        // Client, session, simulator: the reverse of init, so nothing is left pointing at an
        // object already destroyed.
        FAPI.reset();
        FSessao.reset();
        FSimulador.reset();
    }

    // Every filter of the list in the client's order, newest number first; the dates are the creation days.
    void lista_data()
    {
        // The values of each row are matched to the columns by position, so a new column must be
        // added at the same place in every row.
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QString>("numeroCliente");
        QTest::addColumn<QString>("pessoa");
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QList<qint64>>("numeros");
        // A null date means no limit on that side, just as an empty text means that the filter is
        // not used.
        const QDate nenhuma;
        QTest::newRow("all") << u""_s << u""_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                             << QList<qint64>{5, 4, 3, 2, 1};
        // Order 3 is here although it is fully served: serving an order does not change its
        // situation, only finishing it does.
        QTest::newRow("open") << u"A"_s << u""_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                              << QList<qint64>{3, 2, 1};
        QTest::newRow("draft") << u"R"_s << u""_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                               << QList<qint64>{5};
        QTest::newRow("finished") << u"F"_s << u""_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                                  << QList<qint64>{4};
        QTest::newRow("reversed") << u"E"_s << u""_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                                  << QList<qint64>{};
        // The search ignores case: "SAURO" finds the orders of João da Silva Sauro.
        QTest::newRow("client name") << u""_s << u"SAURO"_s << u""_s << u""_s << u""_s << nenhuma << nenhuma
                                     << QList<qint64>{5, 4, 2};
        // The same search text also looks at the seller's name, here Maria Aparecida Souza, who
        // sells to two different clients in these orders.
        QTest::newRow("seller name, accents aside") << u""_s << u"aparecida"_s << u""_s << u""_s << u""_s
                                                    << nenhuma << nenhuma << QList<qint64>{5, 4, 1};
        QTest::newRow("client's number")
            << u""_s << u""_s << u"atc-2026"_s << u""_s << u""_s << nenhuma << nenhuma << QList<qint64>{1};
        // The two filters must both hold. João has orders 5, 4 and 2, but 5 and 4 were sold by
        // Maria, which leaves order 2.
        QTest::newRow("client and seller")
            << u""_s << u""_s << u""_s << u"João da Silva Sauro"_s << u"Carlos Eduardo Lima"_s << nenhuma
            << nenhuma << QList<qint64>{2};
        // Order 1 was created on 3 December and released on the 4th. Its absence shows that the
        // filter goes by creation and not by release.
        QTest::newRow("creation days") << u""_s << u""_s << u""_s << u""_s << u""_s << QDate(2026, 12, 4)
                                       << QDate(2026, 12, 7) << QList<qint64>{4, 3, 2};
        // "& laço" is part of the gift wrap's description, which orders 3 and 5 carry, so an empty
        // result shows that products are not searched. Were the text cut at the &, the search
        // would arrive empty and find all the orders, as in the first row.
        QTest::newRow("an & in the search")
            << u""_s << u"& laço"_s << u""_s << u""_s << u""_s << nenhuma << nenhuma << QList<qint64>{};
    }
    void lista()
    {
        // The types named here must be those given to addColumn, or Qt Test stops the test.
        QFETCH(QString, situacao);
        QFETCH(QString, pesquisa);
        QFETCH(QString, numeroCliente);
        QFETCH(QString, pessoa);
        QFETCH(QString, vendedor);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QList<qint64>, numeros);
        TVendaPedidoFiltro filtro;
        filtro.Situacao = situacao;
        filtro.Pesquisa = pesquisa;
        filtro.NumeroPedidoCliente = numeroCliente;
        // The table holds names and not ids because Qt Test runs lista_data before init, when
        // there is no simulator to ask. An empty name becomes 0, meaning no filter.
        filtro.IdPessoa = pessoa.isEmpty() ? 0 : IdPessoa(pessoa);
        filtro.IdVendedor = vendedor.isEmpty() ? 0 : IdPessoa(vendedor);
        filtro.DataInicial = inicial;
        filtro.DataFinal = final;
        const TVendaPedidoPagina pagina = Api().Listar(filtro, 1, 50);
        QCOMPARE(Numeros(pagina), numeros);
        QVERIFY(!pagina.TemProximaPagina);
    }

    // Pages of two, and the rows' members as the list reads them.
    void paginasDaLista()
    {
        // Page numbers start at 1, so five orders in pages of two fall as {5, 4}, {3, 2} and {1}.
        const TVendaPedidoPagina primeira = Api().Listar({}, 1, 2);
        QCOMPARE(Numeros(primeira), QList<qint64>({5, 4}));
        QVERIFY(primeira.TemProximaPagina);
        const TVendaPedidoPagina ultima = Api().Listar({}, 3, 2);
        QCOMPARE(Numeros(ultima), QList<qint64>({1}));
        QVERIFY(!ultima.TemProximaPagina);
        // Refers into ultima, which stays alive to the end of the test.
        const TVendaPedidoItemListagem &linha = ultima.Pedidos.first();
        // The demo's ids sit below the first new one and beyond 32 bits.
        QVERIFY(linha.Id > Q_INT64_C(2900000000) && linha.Id < Q_INT64_C(3000000001));
        QCOMPARE(linha.NomeCliente, u"Atacadão Paulista Comércio Ltda."_s);
        QCOMPARE(linha.NomeVendedor, u"Maria Aparecida Souza"_s);
        QCOMPARE(linha.DataPedidaCliente, QDate(2026, 12, 14));
        QCOMPARE(linha.TotalPedido, Decimal("189.6")); // 3 x 10.00 + 48 x 3.325
        QCOMPARE(linha.QuantidadeItens, 2);
        QCOMPARE(linha.NomeUsuarioCriacao, u"Administrador do Sistema"_s);
        QCOMPARE(linha.CriadoEmUtc, Utc("2026-12-03T11:30:00Z"));
        // The book counts the days open from this release, not from the creation a day earlier.
        QCOMPARE(linha.LiberadoEmUtc, Utc("2026-12-04T11:30:00Z"));
    }

    // The demo's orders read whole: the draft past its discount limit with a bonus line, the finished
    // order's closed balance, the served order's progress.
    void demonstracao()
    {
        const TVendaPedido rascunho = Demonstracao(CPedidoRascunho);
        QCOMPARE(rascunho.Situacao, u"R"_s);
        // A draft has no progress yet. The finished and the served order further down show the
        // codes it takes after the release.
        QCOMPARE(rascunho.Andamento, QString());
        QCOMPARE(rascunho.TotalPedido, Decimal("35.7")); // 12 x 2.975, the gift wrap free
        // The soap's table price is 3.50 and its limit 10%, so 3.15 is the lowest price within it;
        // 2.975 is 15% off.
        QVERIFY(rascunho.DescontoAcimaDoLimite);
        // 0 means that nobody has authorised the discount; that happens at the release, as
        // liberacaoAutorizaDesconto checks.
        QCOMPARE(rascunho.IdUsuarioAutorizacaoDesconto, 0);
        QCOMPARE(rascunho.Itens.size(), 2);
        const TVendaPedidoItem &brinde = rascunho.Itens.at(1);
        QVERIFY(brinde.Bonificacao);
        QCOMPARE(brinde.DescricaoMotivoBonificacao, u"Brinde ao cliente"_s);
        // Unlike the discount, the bonus line already has its authorisation while the order is a
        // draft.
        QCOMPARE(brinde.NomeUsuarioAutorizacaoBonificacao, u"Administrador do Sistema"_s);
        QCOMPARE(brinde.TotalItem, Decimal("0"));
        QCOMPARE(rascunho.Itens.at(0).QuantidadeReservadaBase, Decimal("0"));

        const TVendaPedido finalizado = Demonstracao(CPedidoFinalizado);
        QCOMPARE(finalizado.Situacao, u"F"_s);
        QCOMPARE(finalizado.Andamento, u"P"_s);
        // The balance is zero because the 2 kg not served were closed with a reason; closing and
        // serving both bring it down.
        QCOMPARE(finalizado.Itens.first().SaldoBase, Decimal("0"));
        QCOMPARE(finalizado.Itens.first().QuantidadeEncerradaBase, Decimal("2"));
        QCOMPARE(finalizado.Itens.first().DescricaoMotivoEncerramento, u"Cliente desistiu da compra"_s);
        QCOMPARE(finalizado.Itens.first().QuantidadeReservadaBase, Decimal("0"));

        const TVendaPedido atendido = Demonstracao(CPedidoAtendido);
        // Nothing is left to serve, yet the order stays open until someone finishes it.
        QCOMPARE(atendido.Situacao, u"A"_s);
        QCOMPARE(atendido.Andamento, u"I"_s);
        QCOMPARE(atendido.Itens.first().SaldoBase, Decimal("0"));
    }

    // The book: released orders with balance, oldest release first, its figures per line in base units and
    // the days counted on the simulator's clock; the served order, the finished one and the draft are not in
    // it; "only pending" keeps the order with a line short of reservation.
    void carteira()
    {
        const TVendaPedidoPaginaCarteira livro = Api().Carteira({}, 1, 50);
        // Oldest release first, the opposite of the list, which starts with the newest number.
        QCOMPARE(Numeros(livro), QList<qint64>({1, 2}));
        QVERIFY(!livro.TemProximaPagina);
        const TVendaPedidoNaCarteira &faltando = livro.Pedidos.at(0);
        QCOMPARE(faltando.DiasEmAberto, 6);
        QCOMPARE(faltando.ItensComSaldo, 2);
        // A line reserved in part counts here too: the drills have 1 of 3 and the soap 0 of 48,
        // which makes two.
        QCOMPARE(faltando.ItensSemReserva, 2);
        QCOMPARE(faltando.Observacao, u"Entregar na doca 3."_s);
        QCOMPARE(livro.Pedidos.at(1).DiasEmAberto, 3);
        QCOMPARE(livro.Pedidos.at(1).ItensSemReserva, 0);

        struct TLinhaEsperada
        {
            // Also gives the place in the book: the loop reads entry Pedido - 1, which works only
            // because the book was just seen to be orders 1 and 2, in that order.
            qint64 Pedido;
            int Sequencia;
            QString Sigla;
            const char *Pedida, *Reservada, *Pendente, *Disponivel;
        };
        const TLinhaEsperada linhas[] = {
            // The demo's finished sales took a drill, a box of coffee and 2 kg of sugar before the orders
            // were released.
            {1, 1, u"UN"_s, "3", "1", "2", "0"},       // one drill left on the shelf, promised
            {1, 2, u"UN"_s, "48", "0", "48", "0"},     // no soap at all
            {2, 1, u"UN"_s, "24", "24", "0", "81"},    // two boxes of 12 out of 105
            {2, 2, u"KG"_s, "50", "50", "0", "210.5"}, // the finished order let go of its sugar
        };
        for (const TLinhaEsperada &esperada : linhas) {
            // Both numbers count from 1 and the lists from 0, hence the two subtractions.
            const TVendaPedidoItemCarteira &linha =
                livro.Pedidos.at(int(esperada.Pedido) - 1).Itens.at(esperada.Sequencia - 1);
            // Gives failures a name such as "2/1", order and line; these rows are a plain array,
            // so Qt Test cannot tell which one failed.
            const QString contexto = u"%1/%2"_s.arg(esperada.Pedido).arg(esperada.Sequencia);
            QVERIFY2(linha.SiglaUnidadeBase == esperada.Sigla, qPrintable(contexto));
            QVERIFY2(linha.QuantidadePedidaBase == Decimal(esperada.Pedida), qPrintable(contexto));
            QVERIFY2(linha.QuantidadeAtendidaBase == Decimal("0"), qPrintable(contexto));
            // Nothing was served or closed on these lines, so the balance equals the quantity
            // ordered.
            QVERIFY2(linha.SaldoBase == Decimal(esperada.Pedida), qPrintable(contexto));
            QVERIFY2(linha.QuantidadeReservadaBase == Decimal(esperada.Reservada), qPrintable(contexto));
            // Pending is the balance less what is reserved: 3 - 1 = 2 for the drills.
            QVERIFY2(linha.QuantidadePendenteBase == Decimal(esperada.Pendente), qPrintable(contexto));
            QVERIFY2(linha.DisponivelBase == Decimal(esperada.Disponivel), qPrintable(contexto));
        }
        QCOMPARE(livro.Pedidos.at(1).Itens.at(1).CasasDecimaisQuantidade, 3);

        // The filter's members are filled by position: the search text first, then "only pending".
        QCOMPARE(Numeros(Api().Carteira({QString(), true}, 1, 50)), QList<qint64>({1}));
        QCOMPARE(Numeros(Api().Carteira({u"sauro"_s, false}, 1, 50)), QList<qint64>({2}));
        // With one order to a page, the second order must show up as a next page.
        const TVendaPedidoPaginaCarteira primeira = Api().Carteira({}, 1, 1);
        QCOMPARE(Numeros(primeira), QList<qint64>({1}));
        QVERIFY(primeira.TemProximaPagina);
    }

    // Totals are the lines' sums, each line rounded half to even to cents; a bonus line counts nothing, a
    // sold price below the limit marks the order, and the first new order is 3000000001, number 6.
    void totais_data()
    {
        QTest::addColumn<QStringList>("linhas"); // product|presentation|quantity|price
        QTest::addColumn<QStringList>("totais");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("acimaDoLimite");
        // 1.125 x 9 = 10.125, a tie that goes down to the even cent, 10.12; rounding half up would
        // give 10.13.
        QTest::newRow("half to even down")
            << QStringList{CAcucar + u"|0|1.125|9.0000"_s} << QStringList{u"10.12"_s} << u"10.12"_s << false;
        // 1.375 x 9 = 12.375, a tie that goes up to 12.38; cutting the extra digit would give
        // 12.37. The two rows together leave only half to even.
        QTest::newRow("half to even up")
            << QStringList{CAcucar + u"|0|1.375|9.0000"_s} << QStringList{u"12.38"_s} << u"12.38"_s << false;
        // 3 x 119.9999 = 359.9997 and 7 x 9.9999 = 69.9993 become 360.00 and 70.00, and the total
        // adds the rounded values.
        QTest::newRow("boxes and units") << QStringList{CCafe + u"|1|3|119.9999"_s, CCafe + u"|0|7|9.9999"_s}
                                         << QStringList{u"360"_s, u"70"_s} << u"430"_s << false;
        // The soap's table price is 3.50 with a 10% limit: 3.15 is at the limit, 3.1499 past it.
        QTest::newRow("at the limit")
            << QStringList{CSabonete + u"|0|3|3.1500"_s} << QStringList{u"9.45"_s} << u"9.45"_s << false;
        // 3 x 3.1499 = 9.4497 also rounds to 9.45, the total of the row above. Only the mark
        // differs, so the limit is judged on the unit price and not on the rounded line.
        QTest::newRow("past the limit")
            << QStringList{CSabonete + u"|0|3|3.1499"_s} << QStringList{u"9.45"_s} << u"9.45"_s << true;
    }
    void totais()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, totais);
        QFETCH(QString, total);
        QFETCH(bool, acimaDoLimite);
        QList<TVendaPedidoGravacaoItem> itens;
        for (const QString &texto : linhas) {
            // The parts are product, presentation, quantity and price, while Linha takes the
            // presentation last. A description containing "|" would break this split.
            const QStringList partes = texto.split(u'|');
            // The byte arrays made by toLatin1 live until the end of this whole statement, so the
            // pointers stay valid while Linha reads them.
            itens << Linha(partes.at(0), partes.at(2).toLatin1().constData(),
                           partes.at(3).toLatin1().constData(), partes.at(1).toInt());
        }
        // Every row gets this bonus line at the end, which is why the order has one line more than
        // the totals listed and the last total must be zero.
        TVendaPedidoGravacaoItem brinde = Linha(CPresente, "1", "0");
        brinde.Bonificacao = true;
        brinde.IdMotivoBonificacaoVenda = IdDe(Api().ListarMotivosBonificacao(), u"Degustação na loja"_s);
        itens << brinde;
        const TVendaPedido pedido = Criar(itens);
        QCOMPARE(pedido.Id, Q_INT64_C(3000000001));
        QCOMPARE(pedido.Numero, Q_INT64_C(6));
        QCOMPARE(pedido.Situacao, u"R"_s);
        QCOMPARE(pedido.Versao, Q_INT64_C(1));
        QCOMPARE(pedido.Itens.size(), totais.size() + 1);
        for (int i = 0; i < totais.size(); ++i)
            QCOMPARE(pedido.Itens.at(i).TotalItem, TNumeroDecimal::DeTextoInvariante(totais.at(i)));
        QCOMPARE(pedido.Itens.last().TotalItem, Decimal("0"));
        QCOMPARE(pedido.Itens.last().DescricaoMotivoBonificacao, u"Degustação na loja"_s);
        QCOMPARE(pedido.TotalPedido, TNumeroDecimal::DeTextoInvariante(total));
        QCOMPARE(pedido.DescontoAcimaDoLimite, acimaDoLimite);
        // Read again to see that the total was stored and not just worked out for the reply.
        QCOMPARE(Api().Obter(pedido.Id).TotalPedido, pedido.TotalPedido);

        // A change recomputes from the new lines and moves the version on.
        TVendaPedidoGravacao dados;
        dados.NumeroPedidoCliente = u"T-2"_s;
        // The new list replaces all the old lines, the bonus included: 2 x 10 = 20. At 10 the soap
        // is above its table price, so the discount mark goes away in the row that had it.
        dados.Itens = {Linha(CSabonete, "2", "10")};
        dados.Versao = pedido.Versao;
        const TVendaPedido alterado = Api().Atualizar(pedido.Id, dados);
        QCOMPARE(alterado.Versao, Q_INT64_C(2));
        QCOMPARE(alterado.TotalPedido, Decimal("20"));
        QVERIFY(!alterado.DescontoAcimaDoLimite);
        QCOMPARE(alterado.NumeroPedidoCliente, u"T-2"_s);
    }

    // The release reserves from what the unit has free (stock less what other open orders hold); a line
    // that would wait asks the question and nothing changes; "D" releases with what there is; a product
    // without stock control never waits.
    void liberacao_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<QString>("reservada");
        // An empty text here means that the free stock is not checked for that row.
        QTest::addColumn<QString>("livreDepois");
        // 81 is what remains of 105 coffees after the 24 held by order 2, so this takes exactly
        // all of it.
        QTest::newRow("enough coffee") << CCafe << u"81"_s << false << u"81"_s << u"0"_s;
        QTest::newRow("coffee short by one") << CCafe << u"82"_s << true << u"81"_s << u"0"_s;
        // 210.5 kg are reserved and the other 89.5 wait: a line may be reserved in part.
        QTest::newRow("sugar short") << CAcucar << u"300"_s << true << u"210.5"_s << u"0"_s;
        // One drill is on the shelf, but order 1 holds it, so the release reserves nothing and the
        // line waits whole.
        QTest::newRow("no drill free") << CFuradeira << u"1"_s << true << u"0"_s << u"0"_s;
        QTest::newRow("no stock control") << CPresente << u"5"_s << false << u"5"_s << u""_s;
    }
    void liberacao()
    {
        QFETCH(QString, produto);
        QFETCH(QString, quantidade);
        QFETCH(bool, pergunta);
        QFETCH(QString, reservada);
        QFETCH(QString, livreDepois);
        const TVendaPedido rascunho = Criar({Linha(produto, quantidade.toLatin1().constData(), "10")});
        TVendaPedido liberado;
        if (pergunta) {
            try {
                // An empty answer means that the question has not been answered yet; with a line
                // short, the server must refuse.
                Api().Liberar(rascunho.Id, rascunho.Versao, QString());
                QFAIL("released without asking");
            } catch (const EHTTPErro &e) {
                QCOMPARE(e.CodigoStatusHTTP(), 409);
                QCOMPARE(e.CodigoErro(), u"VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA"_s);
                // The number is 6 because each row starts on a fresh simulator with five orders.
                // Only the beginning of the message is compared.
                QVERIFY2(e.Message().startsWith(u"Não há mercadoria livre para reservar todo o pedido nº 6. "
                                                u"Falta estoque de: "_s +
                                                produto + u"."_s),
                         qPrintable(e.Message()));
            }
            // The refusal must not move the version on, or the second release, sent with the same
            // version, would itself be refused as stale.
            const TVendaPedido intacto = Api().Obter(rascunho.Id);
            QCOMPARE(intacto.Situacao, u"R"_s);
            QCOMPARE(intacto.Versao, rascunho.Versao);
            QVERIFY(!NaCarteira(rascunho.Id));
            liberado = Api().Liberar(rascunho.Id, rascunho.Versao, CFaltaEstoqueLiberarAssim);
        } else {
            liberado = Api().Liberar(rascunho.Id, rascunho.Versao, QString());
        }
        QCOMPARE(liberado.Situacao, u"A"_s);
        // One step only, even for the rows where a first attempt was refused.
        QCOMPARE(liberado.Versao, rascunho.Versao + 1);
        QCOMPARE(liberado.NomeUsuarioLiberacao, u"Administrador do Sistema"_s);
        QCOMPARE(liberado.LiberadoEmUtc, Utc("2026-12-10T11:30:00Z"));
        const TVendaPedidoItem &linha = liberado.Itens.first();
        QCOMPARE(linha.QuantidadeReservadaBase, TNumeroDecimal::DeTextoInvariante(reservada));
        // Reserving is not serving: the balance stays whole whatever was reserved.
        QCOMPARE(linha.SaldoBase, linha.QuantidadeBase);

        const std::optional<TVendaPedidoNaCarteira> entrada = NaCarteira(liberado.Id);
        QVERIFY(entrada);
        QCOMPARE(entrada->DiasEmAberto, 0);
        // The order has a single line, so the count is 1 exactly when the question was asked.
        QCOMPARE(entrada->ItensSemReserva, pergunta ? 1 : 0);
        if (!livreDepois.isEmpty())
            QCOMPARE(Livre(produto), TNumeroDecimal::DeTextoInvariante(livreDepois));
    }

    // A discount past a limit is authorised by whoever releases the order: the administrator here.
    void liberacaoAutorizaDesconto()
    {
        const TVendaPedido rascunho = Demonstracao(CPedidoRascunho);
        QVERIFY(rascunho.DescontoAcimaDoLimite);
        // The answer to the shortage question can go with the first call. It is needed here
        // because the soap has no stock at all.
        const TVendaPedido liberado = Api().Liberar(rascunho.Id, rascunho.Versao, CFaltaEstoqueLiberarAssim);
        // The mark stays after the authorisation; who authorised it is kept in fields of its own.
        QVERIFY(liberado.DescontoAcimaDoLimite);
        QCOMPARE(liberado.NomeUsuarioAutorizacaoDesconto, u"Administrador do Sistema"_s);
        QVERIFY(liberado.IdUsuarioAutorizacaoDesconto > 0);
        // No soap on the shelf: the soap waits, the gift wrap (no stock control) is reserved whole.
        QCOMPARE(liberado.Itens.at(0).QuantidadeReservadaBase, Decimal("0"));
        QCOMPARE(liberado.Itens.at(1).QuantidadeReservadaBase, Decimal("1"));
    }

    // Finishing closes every balance with its reason and lets go of the reservation, so the drills become
    // free for the book; a fully served order finishes with an empty list.
    void finalizacao()
    {
        const QList<TVendaOpcaoCabecalho> motivos = Api().ListarMotivosEncerramento();
        const TVendaPedido aberto = Demonstracao(CPedidoFaltando);
        QList<TVendaPedidoEncerramentoItem> encerramentos;
        // One entry for each line, pairing its id with a reason, since both lines of this order
        // still have a balance.
        for (const TVendaPedidoItem &item : aberto.Itens)
            encerramentos << TVendaPedidoEncerramentoItem{item.Id, IdDe(motivos, u"Produto sem estoque"_s)};
        const TVendaPedido finalizado = Api().Finalizar(aberto.Id, aberto.Versao, encerramentos);
        QCOMPARE(finalizado.Situacao, u"F"_s);
        QCOMPARE(finalizado.Versao, aberto.Versao + 1);
        QCOMPARE(finalizado.FinalizadoEmUtc, Utc("2026-12-10T11:30:00Z"));
        // All 3 are closed, including the one that was reserved: the reservation does not lower
        // what has to be closed.
        QCOMPARE(finalizado.Itens.at(0).QuantidadeEncerradaBase, Decimal("3"));
        QCOMPARE(finalizado.Itens.at(1).QuantidadeEncerradaBase, Decimal("48"));
        for (const TVendaPedidoItem &item : finalizado.Itens) {
            QCOMPARE(item.SaldoBase, Decimal("0"));
            QCOMPARE(item.QuantidadeReservadaBase, Decimal("0"));
            QCOMPARE(item.DescricaoMotivoEncerramento, u"Produto sem estoque"_s);
        }
        QVERIFY(!NaCarteira(aberto.Id));

        // One drill is left on the shelf: a demo sale took the other.
        const TVendaPedido rascunho = Criar({Linha(CFuradeira, "1", "10")});
        // Goes through with no answer because finishing order 1 freed the drill. In the "no drill
        // free" row of liberacao_data the same request has to ask.
        QCOMPARE(Api().Liberar(rascunho.Id, rascunho.Versao, QString()).Itens.first().QuantidadeReservadaBase,
                 Decimal("1"));

        const TVendaPedido atendido = Demonstracao(CPedidoAtendido);
        // The empty list is accepted only because no balance is left; recusas shows the refusal
        // when one is.
        QCOMPARE(Api().Finalizar(atendido.Id, atendido.Versao, {}).Situacao, u"F"_s);
    }

    // Reversal cancels an order no sale served, with its reason, and frees what it held.
    void estorno()
    {
        const TVendaPedido aberto = Demonstracao(CPedidoReservado);
        const int motivo = IdDe(Api().ListarMotivosEncerramento(), u"Pedido em duplicidade"_s);
        // One reason covers the whole order, where finishing wants one for each line. It comes
        // from the same list of closing reasons.
        const TVendaPedido estornado = Api().Estornar(aberto.Id, aberto.Versao, motivo);
        QCOMPARE(estornado.Situacao, u"E"_s);
        QCOMPARE(estornado.DescricaoMotivoEstorno, u"Pedido em duplicidade"_s);
        QCOMPARE(estornado.EstornadoEmUtc, Utc("2026-12-10T11:30:00Z"));
        QCOMPARE(estornado.Itens.first().QuantidadeReservadaBase, Decimal("0"));
        QVERIFY(!NaCarteira(aberto.Id));
        const TVendaPedido cafe = Criar({Linha(CCafe, "105", "10")});
        // 105 is the 81 that were free plus the 24 this order held, so the release passes without
        // a question only if all of the reservation came back.
        QCOMPARE(Api().Liberar(cafe.Id, cafe.Versao, QString()).Itens.first().QuantidadeReservadaBase,
                 Decimal("105"));
    }

    // Free stock goes to the orders still short, the oldest release first: all of it to the first, none to
    // the second; one order's distribution takes what is free for it alone.
    void distribuicao()
    {
        const TVendaPedido primeiro = Criar({Linha(CCafe, "130", "10")});
        const TVendaPedido segundo = Criar({Linha(CCafe, "10", "10")});
        const TVendaPedido primeiroLiberado =
            Api().Liberar(primeiro.Id, primeiro.Versao, CFaltaEstoqueLiberarAssim);
        // 81 of 130, which leaves this order waiting for 49 and takes all that was free before the
        // second one is released.
        QCOMPARE(primeiroLiberado.Itens.first().QuantidadeReservadaBase, Decimal("81"));
        QCOMPARE(Api()
                     .Liberar(segundo.Id, segundo.Versao, CFaltaEstoqueLiberarAssim)
                     .Itens.first()
                     .QuantidadeReservadaBase,
                 Decimal("0"));
        // Orders are waiting, order 1 of the demo among them, but nothing they need is free, so
        // the call changes nothing and answers 0.
        QCOMPARE(Api().DistribuirTudo(), 0);

        // The demo's coffee order is reversed: its 24 units are free again.
        const TVendaPedido reservado = Demonstracao(CPedidoReservado);
        // This also frees 50 kg of sugar, but no waiting order has sugar, so only the coffee
        // matters below.
        Api().Estornar(reservado.Id, reservado.Versao,
                       IdDe(Api().ListarMotivosEncerramento(), u"Cliente desistiu da compra"_s));
        QCOMPARE(Api().DistribuirTudo(), 1);
        const TVendaPedido primeiroDepois = Api().Obter(primeiro.Id);
        // 81 + 24 = 105, still 25 short of 130, so nothing is left over for the second order.
        QCOMPARE(primeiroDepois.Itens.first().QuantidadeReservadaBase, Decimal("105"));
        // Receiving stock moves the version on, so the reversal below must use the order as read
        // again and not as it was released.
        QCOMPARE(primeiroDepois.Versao, primeiroLiberado.Versao + 1);
        QCOMPARE(Api().Obter(segundo.Id).Itens.first().QuantidadeReservadaBase, Decimal("0"));
        QCOMPARE(Livre(CCafe), Decimal("0"));

        // Reversing the first frees 105; distributing the second alone takes the 10 it misses.
        Api().Estornar(primeiroDepois.Id, primeiroDepois.Versao,
                       IdDe(Api().ListarMotivosEncerramento(), u"Cliente desistiu da compra"_s));
        // Takes only the id, with no version to match, unlike the other changes to an order.
        const TVendaPedido segundoDistribuido = Api().Distribuir(segundo.Id);
        QCOMPARE(segundoDistribuido.Itens.first().QuantidadeReservadaBase, Decimal("10"));
        QCOMPARE(segundoDistribuido.Versao, Api().Obter(segundo.Id).Versao);
        // 105 freed less the 10 taken.
        QCOMPARE(Livre(CCafe), Decimal("95"));
        // The second order has all it needs and leaves the pending list, and the first was
        // reversed; only the demo's order 1 still waits.
        QCOMPARE(Numeros(Api().Carteira({QString(), true}, 1, 50)), QList<qint64>({1}));
    }

    // Each refusal answers its status and code and leaves the order as it was.
    void recusas_data()
    {
        // The number is the position of the call in the chamadas array of recusas, so rows and
        // calls must be added or moved together.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("change a released order") << 0 << u"409 SITUACAO_PEDIDO_INVALIDA"_s;
        QTest::newRow("delete a released order") << 1 << u"409 SITUACAO_PEDIDO_INVALIDA"_s;
        // Sent with a version one ahead of the stored one: any difference is refused, not just an
        // older number. The next row tries one behind.
        QTest::newRow("delete at a stale version") << 2 << u"409 VERSAO_DESATUALIZADA"_s;
        QTest::newRow("release at a stale version") << 3 << u"409 VERSAO_DESATUALIZADA"_s;
        QTest::newRow("release twice") << 4 << u"409 SITUACAO_PEDIDO_INVALIDA"_s;
        QTest::newRow("finish a draft") << 5 << u"409 SITUACAO_PEDIDO_INVALIDA"_s;
        QTest::newRow("finish leaving a balance") << 6 << u"422 ENCERRAMENTO_OBRIGATORIO"_s;
        QTest::newRow("finish with an inactive reason") << 7 << u"422 MOTIVO_ENCERRAMENTO_INVALIDO"_s;
        QTest::newRow("finish a line of another order") << 8 << u"422 ENCERRAMENTO_INVALIDO"_s;
        QTest::newRow("reverse a served order") << 9 << u"409 PEDIDO_COM_VENDAS"_s;
        QTest::newRow("another answer to the question") << 10 << u"400 REQUISICAO_INVALIDA"_s;
        QTest::newRow("an unknown order") << 11 << u"404 REGISTRO_NAO_ENCONTRADO"_s;
        QTest::newRow("a bonus without reason") << 12 << u"422 MOTIVO_BONIFICACAO_INVALIDO"_s;
        QTest::newRow("distribute a draft") << 13 << u"409 SITUACAO_PEDIDO_INVALIDA"_s;
    }
    void recusas()
    {
        QFETCH(int, caso);
        QFETCH(QString, recusa);
        const TVendaPedido faltando = Demonstracao(CPedidoFaltando);
        const TVendaPedido rascunho = Demonstracao(CPedidoRascunho);
        const TVendaPedido atendido = Demonstracao(CPedidoAtendido);
        // Finds the first reason with Ativo false in the simulator's state, or 0 when there is
        // none.
        const int inativo = ComEstado([](TEstadoSimulador &AEstado) {
            for (const auto &motivo :
                 CadastrosSimplesSimulados(AEstado, "/motivos-encerramento-pedido-venda", 1))
                if (!motivo.Ativo)
                    return motivo.Id;
            return 0;
        });
        const int ativo = IdDe(Api().ListarMotivosEncerramento(), u"Produto sem estoque"_s);
        // Building the array runs none of the calls; each row runs just one. They capture by
        // reference, which is fine as long as they are used inside this function.
        const std::function<void()> chamadas[] = {
            [&] {
                TVendaPedidoGravacao dados;
                dados.Itens = {Linha(CSabonete, "1", "10")};
                // The version is the right one, so the refusal can only come from the order's
                // situation.
                dados.Versao = faltando.Versao;
                Api().Atualizar(faltando.Id, dados);
            },
            [&] { Api().Excluir(faltando.Id, faltando.Versao); },
            [&] { Api().Excluir(rascunho.Id, rascunho.Versao + 1); },
            [&] { Api().Liberar(rascunho.Id, rascunho.Versao - 1, CFaltaEstoqueLiberarAssim); },
            [&] { Api().Liberar(faltando.Id, faltando.Versao, CFaltaEstoqueLiberarAssim); },
            [&] { Api().Finalizar(rascunho.Id, rascunho.Versao, {}); },
            [&] {
                // Names the first of two lines with balance and leaves out the second.
                Api().Finalizar(faltando.Id, faltando.Versao, {{faltando.Itens.at(0).Id, ativo}});
            },
            [&] {
                // Both lines are named, so the inactive reason on the second is the only thing
                // wrong.
                Api().Finalizar(faltando.Id, faltando.Versao,
                                {{faltando.Itens.at(0).Id, ativo}, {faltando.Itens.at(1).Id, inativo}});
            },
            [&] {
                // The second entry is a line of the draft, so the order's own second line is
                // missing as well. The expected code shows that the foreign line is what gets
                // reported.
                Api().Finalizar(faltando.Id, faltando.Versao,
                                {{faltando.Itens.at(0).Id, ativo}, {rascunho.Itens.at(0).Id, ativo}});
            },
            [&] { Api().Estornar(atendido.Id, atendido.Versao, ativo); },
            [&] { Api().Liberar(rascunho.Id, rascunho.Versao, u"S"_s); },
            [&] { Api().Obter(3999999999); },
            [&] {
                // No reason is set on the line; marking it as a bonus is not enough.
                TVendaPedidoGravacaoItem brinde = Linha(CPresente, "1", "0");
                brinde.Bonificacao = true;
                TVendaPedidoGravacao dados;
                dados.Itens = {brinde};
                dados.Versao = rascunho.Versao;
                Api().Atualizar(rascunho.Id, dados);
            },
            [&] { Api().Distribuir(rascunho.Id); },
        };
        // Taken before the call, to compare with the book afterwards.
        const TVendaPedidoPaginaCarteira livro = Api().Carteira({}, 1, 50);
        QCOMPARE(Recusa(chamadas[caso]), recusa);
        // Reads all three orders again, whichever one the call aimed at, so a side effect on
        // another order is caught too.
        for (const TVendaPedido &antes : {faltando, rascunho, atendido}) {
            const TVendaPedido depois = Api().Obter(antes.Id);
            QCOMPARE(depois.Situacao, antes.Situacao);
            QCOMPARE(depois.Versao, antes.Versao);
            QCOMPARE(depois.TotalPedido, antes.TotalPedido);
            QCOMPARE(depois.Itens.size(), antes.Itens.size());
            for (int i = 0; i < antes.Itens.size(); ++i) {
                QCOMPARE(depois.Itens.at(i).QuantidadeReservadaBase,
                         antes.Itens.at(i).QuantidadeReservadaBase);
                QCOMPARE(depois.Itens.at(i).SaldoBase, antes.Itens.at(i).SaldoBase);
            }
        }
        QCOMPARE(Numeros(Api().Carteira({}, 1, 50)), Numeros(livro));
    }

    // A draft is deleted at its version; the operator reads orders and reasons but may not write.
    void exclusaoEPermissoes()
    {
        const TVendaPedido rascunho = Demonstracao(CPedidoRascunho);
        Api().Excluir(rascunho.Id, rascunho.Versao);
        QCOMPARE(Recusa([&] { Api().Obter(rascunho.Id); }), u"404 REGISTRO_NAO_ENCONTRADO"_s);
        QCOMPARE(Numeros(Api().Listar({}, 1, 50)), QList<qint64>({4, 3, 2, 1}));

        // A second session on the same simulator, so the operator sees the deletion just made; the
        // administrator's session stays open beside it.
        const std::unique_ptr<TSessaoGerenciador> sessao = SessaoParaSimulador(FSimulador->Origem());
        EntrarNoSimulador(*sessao, u"operador"_s, u"operador123"_s);
        // Declared after its session and so destroyed before it, the same rule as for FAPI and
        // FSessao.
        const TVendaPedidoAcessoRemoto operador(sessao->ClienteHTTP(), Contexto(*sessao));
        // Four, not five: the draft was deleted above.
        QCOMPARE(operador.Listar({}, 1, 50).Pedidos.size(), 4);
        QCOMPARE(operador.Carteira({}, 1, 50).Pedidos.size(), 2);
        QCOMPARE(operador.ListarMotivosEncerramento().size(), 4);
        QCOMPARE(operador.ListarMotivosBonificacao().size(), 4);
        const TVendaPedido aberto = operador.Obter(Demonstracao(CPedidoFaltando).Id);
        QCOMPARE(Recusa([&] { operador.Distribuir(aberto.Id); }), u"403 PERMISSAO_NEGADA"_s);
        QCOMPARE(Recusa([&] { operador.DistribuirTudo(); }), u"403 PERMISSAO_NEGADA"_s);
        // An empty list on an order with balance would be refused with 422 for the administrator.
        // The 403 shows that the permission is checked first.
        QCOMPARE(Recusa([&] { operador.Finalizar(aberto.Id, aberto.Versao, {}); }),
                 u"403 PERMISSAO_NEGADA"_s);
        // The order is empty for the same reason: the permission decides before its contents are
        // looked at.
        QCOMPARE(Recusa([&] { operador.Criar({}); }), u"403 PERMISSAO_NEGADA"_s);
    }
};

// The class uses Q_OBJECT inside a .cpp, so the .moc of the same name must be included after it
// for the test slots to be found.
QUELVORA_TESTE_MAIN(tst_venda_pedido_simulador, TTesteVendaPedidoSimulador)

} // namespace tst_venda_pedido_simulador

#include "tst_venda_pedido_simulador.moc"
