/*
 * Runs the sale reversal client against an API simulator living in the same process, so that
 * requests, refusals and stock effects go through the session's HTTP client. Each test gets its
 * own simulator, an administrator session logged in to it and a client built on that session,
 * created in that order and dropped in reverse. Tests act through the client and look behind it,
 * straight into the simulator's state, for ids, stock and fields to check or to change. Refusals
 * are turned into short texts, so that a data row can hold the expected outcome as a string.
 */
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_estorno_venda_fonte_pesquisa.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_estorno_simulador {

namespace {

// "status CODE" of the server's refusal, or "ok" when the call went through.
QString Recusa(const std::function<void()> &AChamada)
{
    // Only EHTTPErro is turned into text; another exception type leaves the function and fails the
    // test that made the call.
    try {
        AChamada();
    } catch (const EHTTPErro &e) {
        return QString::number(e.CodigoStatusHTTP()) + u' ' + e.CodigoErro();
    }
    return u"ok"_s;
}

QList<qint64> Numeros(const TVendaEstornoPagina &APagina)
{
    QList<qint64> numeros;
    for (const TVendaEstornoItemListagem &linha : APagina.Estornos)
        numeros << linha.Numero;
    return numeros;
}

// The demo's sales of unit 001, by number: 1 and 2 pending, 3 sugar finished (in the pending demo reversal
// nº 2), 4 a drill (FUR-0001) finished with nothing picked up, 5 coffee and gift wrap partly picked up, 6
// soap reversed by the finished demo reversal nº 1.
constexpr qint64 CVendaPendente = 1;
constexpr qint64 CVendaNoEstornoPendente = 3;
constexpr qint64 CVendaFuradeira = 4;
constexpr qint64 CVendaRetirada = 5;
constexpr qint64 CVendaEstornada = 6;
// The id the simulator's state uses for unit 001. Sale numbers are looked up together with this id
// and company 1, not by number alone.
constexpr int CUnidade = 101;

const QString CMotivoDefeito = u"Produto com defeito"_s;
// Has to match the demo's description letter for letter: IdMotivo answers 0 for a text it does not
// find, and recusas expects the same refusal for a reason of 0, so a misspelt text would no longer
// test the inactive reason.
const QString CMotivoInativo = u"Preço diferente do anunciado"_s;

} // namespace

// The sale reversals of the API simulator through the reversal client and its sale source: the demo's list
// and filters, the sales offered with their impediments, the pending reversal's life, finishing that
// reverses the sale and gives its goods back, and refusals that change nothing.
class TTesteVendaEstornoSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TVendaEstornoAcessoRemoto> FAPI;

    static std::shared_ptr<ISessaoContextoAutenticado> Contexto(TSessaoGerenciador &ASessao)
    {
        // The shared_ptr gets a deleter that does nothing, because the session is owned by a
        // unique_ptr elsewhere and a normal deleter would free it twice. The session therefore has
        // to outlive every client that received this context.
        return std::shared_ptr<ISessaoContextoAutenticado>(&ASessao, [](ISessaoContextoAutenticado *) {});
    }

    const TVendaEstornoAcessoRemoto &Api() const { return *FAPI; }

    template<class F>
    auto ComEstado(F &&AFuncao)
    {
        return FSimulador->ComEstado(std::forward<F>(AFuncao));
    }

    qint64 IdVenda(qint64 ANumero)
    {
        // Reads the state instead of the API, so it also finds pending sales, which ListarVendas
        // leaves out, and needs no permission from the session under test.
        return ComEstado([ANumero](TEstadoSimulador &AEstado) {
            for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
                if (venda.IdEmpresa == 1 && venda.IdUnidade == CUnidade && venda.Numero == ANumero)
                    return venda.Id;
            // The explicit type is needed because a lambda without a declared return type must
            // return the same type everywhere; a bare 0 would be an int beside the 64-bit id. 0
            // means that no sale has this number.
            return std::int64_t(0);
        });
    }

    int IdMotivo(const QString &ADescricao)
    {
        return ComEstado([&ADescricao](TEstadoSimulador &AEstado) {
            for (const TCadastroSimplesReferenciaSimulada &motivo :
                 CadastrosSimplesSimulados(AEstado, "/motivos-estorno-venda", 1))
                if (QString::fromStdString(motivo.Descricao) == ADescricao)
                    return motivo.Id;
            return 0;
        });
    }

    // What unit 001 holds of the sale's first product, in base units (10^-6).
    std::int64_t SaldoProdutoDaVenda(qint64 ANumero)
    {
        const qint64 id = IdVenda(ANumero);
        return ComEstado([id](TEstadoSimulador &AEstado) {
            for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
                if (venda.Id == id)
                    return SaldosEstoqueSimulados(AEstado, 1, CUnidade)[venda.Itens.at(0).IdProduto];
            return std::int64_t(-1);
        });
    }

    TVendaEstornoVenda Oferta(qint64 ANumero) const
    {
        for (const TVendaEstornoVenda &venda : Api().ListarVendas({}, 1, 50).Vendas)
            if (venda.NumeroVenda == ANumero)
                return venda;
        // A sale that is not offered comes back as a default record, whose Impedimento is empty
        // just like that of a free sale. A test that has to tell them apart must also look at
        // NumeroVenda or use the source's ObterVenda.
        return {};
    }

    TVendaEstorno Demonstracao(qint64 ANumero) const
    {
        // The list serves to turn the number into an id; Obter then reads the full record, with
        // the sale, the texts and the version the tests need. An unknown number gives a default
        // record.
        for (const TVendaEstornoItemListagem &linha : Api().Listar({}, 1, 50).Estornos)
            if (linha.Numero == ANumero)
                return Api().Obter(linha.Id);
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
    }

    // A fresh simulator on the demo's day for each test.
    void init()
    {
        // init runs again for every data row too, so what one row writes is gone for the next and
        // new records get predictable ids and numbers.
        TOpcoesSimulador opcoes;
        opcoes.Relogio = InstanteDemonstracaoSimulador;
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        // Origem is read only after a successful start. On failure QVERIFY leaves init at once and
        // Qt Test skips the test function, so no test runs with a null FAPI.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        FAPI = std::make_unique<TVendaEstornoAcessoRemoto>(FSessao->ClienteHTTP(), Contexto(*FSessao));
    }

    void cleanup()
    {
        // The client uses the session's HTTP client and context, and the session talks to the
        // simulator, so each is released before what it depends on.
        FAPI.reset();
        FSessao.reset();
        FSimulador.reset();
    }

    // Every filter of the list, newest number first; the dates are the creation days in the shop's calendar.
    void lista_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QList<qint64>>("numeros");
        const QDate nenhuma;
        QTest::newRow("todos") << u""_s << u""_s << u""_s << nenhuma << nenhuma << QList<qint64>{2, 1};
        QTest::newRow("pendentes") << u"P"_s << u""_s << u""_s << nenhuma << nenhuma << QList<qint64>{2};
        QTest::newRow("finalizados") << u"F"_s << u""_s << u""_s << nenhuma << nenhuma << QList<qint64>{1};
        // The search text is the number of the sale, not of the reversal: 6 finds reversal nº 1,
        // which reversed sale nº 6.
        QTest::newRow("número da venda")
            << u""_s << u"6"_s << u""_s << nenhuma << nenhuma << QList<qint64>{1};
        QTest::newRow("motivo") << u""_s << u""_s << CMotivoDefeito << nenhuma << nenhuma
                                << QList<qint64>{2, 1};
        // This reason exists, but no demo reversal uses it. Were its text not found, IdMotivo
        // would give 0, the filter would be off and the row would fail with 2 and 1.
        QTest::newRow("outro motivo")
            << u""_s << u""_s << u"Troca por outro produto"_s << nenhuma << nenhuma << QList<qint64>{};
        // Reversal nº 1 was created by 5 December and nº 2 from 6 December on, so the two date
        // rows split the list between neighbouring days.
        QTest::newRow("criados até o dia 5")
            << u""_s << u""_s << u""_s << nenhuma << QDate(2026, 12, 5) << QList<qint64>{1};
        QTest::newRow("criados desde o dia 6")
            << u""_s << u""_s << u""_s << QDate(2026, 12, 6) << nenhuma << QList<qint64>{2};
    }
    void lista()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, pesquisa);
        QFETCH(QString, motivo);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QList<qint64>, numeros);
        // The fields are filled by position, search before situation, the reverse of the data
        // columns; both are strings, so a swap would compile and only show as wrong results.
        const TVendaEstornoFiltro filtro{pesquisa, situacao, motivo.isEmpty() ? 0 : IdMotivo(motivo), inicial,
                                         final};
        const TVendaEstornoPagina pagina = Api().Listar(filtro, 1, 50);
        QCOMPARE(Numeros(pagina), numeros);
        QVERIFY(!pagina.TemProximaPagina);
    }

    // The demo's reversals read whole: the finished one reversed its sale, the pending one has no text.
    void leituraDaDemonstracao()
    {
        const TVendaEstorno finalizado = Demonstracao(1);
        QCOMPARE(finalizado.Situacao, CSituacaoEstornoFinalizado);
        QCOMPARE(finalizado.Venda.NumeroVenda, CVendaEstornada);
        QCOMPARE(finalizado.Venda.SituacaoVenda, u"E"_s);
        QCOMPARE(finalizado.Venda.IdVendaEstorno, finalizado.Id);
        QCOMPARE(finalizado.DescricaoMotivo, CMotivoDefeito);
        QCOMPARE(finalizado.TextoComplementar, u"Cliente devolveu o produto lacrado."_s);
        QVERIFY(finalizado.FinalizadoEmUtc.isValid());
        QCOMPARE(finalizado.NomeUsuarioFinalizacao, finalizado.NomeUsuarioCriacao);
        const TVendaEstorno pendente = Demonstracao(2);
        QCOMPARE(pendente.Situacao, CSituacaoEstornoPendente);
        QCOMPARE(pendente.Venda.NumeroVenda, CVendaNoEstornoPendente);
        // Its own sale is not kept from it.
        QCOMPARE(pendente.Venda.Impedimento, QString());
        QCOMPARE(pendente.TextoComplementar, QString());
        QVERIFY(!pendente.FinalizadoEmUtc.isValid());
        QCOMPARE(pendente.IdUsuarioFinalizacao, 0);
        QCOMPARE(Api().ListarMotivos().size(), 4);
    }

    // The sales offered and why each may not be reversed; a pending sale only by its id, another unit's
    // or an unknown one not offered at all.
    void impedimentos_data()
    {
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QString>("impedimento");
        QTest::newRow("livre") << CVendaFuradeira << QString();
        QTest::newRow("pendente") << CVendaPendente << u"A venda nº 1 não está finalizada."_s;
        QTest::newRow("já estornada") << CVendaEstornada << u"A venda nº 6 já foi estornada."_s;
        QTest::newRow("em outro estorno")
            << CVendaNoEstornoPendente << u"A venda nº 3 já está no estorno nº 2."_s;
        QTest::newRow("mercadoria retirada")
            << CVendaRetirada << u"A venda nº 5 já teve mercadoria retirada e não pode ser estornada."_s;
    }
    void impedimentos()
    {
        QFETCH(qint64, numero);
        QFETCH(QString, impedimento);
        TVendaEstornoAcessoRemoto api(FSessao->ClienteHTTP(), Contexto(*FSessao));
        TVendaEstornoVendaFontePesquisa fonte(&api);
        TVendaEstornoVenda venda;
        QVERIFY(fonte.ObterVenda(IdVenda(numero), venda));
        QCOMPARE(venda.NumeroVenda, numero);
        QCOMPARE(venda.Impedimento, impedimento);
        // Sale 1 is pending and so missing from the list, which makes Oferta return a default
        // record with no impediment, while ObterVenda above finds the same sale by id and names
        // the reason.
        QCOMPARE(Oferta(numero).Impedimento, numero == CVendaPendente ? QString() : impedimento);
        // Writing has to agree with reading: a sale shown with an impediment is refused by Criar
        // with 422, and the free sale 4 is accepted. The last 0 is the version of a record that
        // does not exist yet.
        QCOMPARE(Recusa([&] {
                     Api().Criar({IdVenda(numero), IdMotivo(CMotivoDefeito), {}, 0});
                 }),
                 impedimento.isEmpty() ? u"ok"_s : u"422 VENDA_NAO_ESTORNAVEL"_s);
    }

    // Finished and reversed sales, newest first, searched by number or client; pages of two.
    void vendasOfertadas_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QList<qint64>>("numeros");
        QTest::newRow("todas") << QString() << QList<qint64>{7, 6, 5, 4, 3};
        QTest::newRow("número") << u"4"_s << QList<qint64>{4};
        QTest::newRow("consumidor, sem acento") << u"joao batista"_s << QList<qint64>{5};
        QTest::newRow("pendente não aparece") << u"1"_s << QList<qint64>{};
    }
    void vendasOfertadas()
    {
        QFETCH(QString, pesquisa);
        QFETCH(QList<qint64>, numeros);
        QList<qint64> lidos;
        for (const TVendaEstornoVenda &venda : Api().ListarVendas(pesquisa, 1, 50).Vendas)
            lidos << venda.NumeroVenda;
        QCOMPARE(lidos, numeros);
        // For the full list of five, a page of two is full and announces another; for one match,
        // min(2, 1) expects a single row and no next page.
        const TVendaEstornoPaginaVendas primeira = Api().ListarVendas(pesquisa, 1, 2);
        QCOMPARE(primeira.Vendas.size(), std::min<qsizetype>(2, numeros.size()));
        QCOMPARE(primeira.TemProximaPagina, numeros.size() > 2);
    }

    // The source's rows carry the sale's own id beyond 32 bits.
    void fonteDeVendas()
    {
        TVendaEstornoAcessoRemoto api(FSessao->ClienteHTTP(), Contexto(*FSessao));
        TVendaEstornoVendaFontePesquisa fonte(&api);
        TItemPesquisa item;
        QVERIFY(fonte.ObterPorCodigo(u"4"_s, item));
        QCOMPARE(item.Id, IdVenda(CVendaFuradeira));
        QVERIFY(item.Id > std::numeric_limits<qint32>::max());
        // item still holds sale 4 from the call before, so the check after this one shows that a
        // failed lookup clears the id instead of leaving the old one.
        QVERIFY(!fonte.ObterPorId(3999999999, item));
        QCOMPARE(item.Id, 0);
    }

    // A pending reversal written, changed at the version read, and deleted; a stale version changes nothing.
    void vidaDoPendente()
    {
        const int defeito = IdMotivo(CMotivoDefeito);
        const int troca = IdMotivo(u"Troca por outro produto"_s);
        const qint64 furadeira = IdVenda(CVendaFuradeira);
        // A text of blanks and line breaks is stored as no text. A new reversal goes out with
        // version 0 and comes back with 1.
        const TVendaEstorno novo = Api().Criar({furadeira, defeito, u"  \r\n"_s, 0});
        QCOMPARE(novo.Id, 3000000001);
        QCOMPARE(novo.Numero, 3);
        QCOMPARE(novo.Situacao, CSituacaoEstornoPendente);
        QCOMPARE(novo.Versao, 1);
        QCOMPARE(novo.TextoComplementar, QString());
        QCOMPARE(novo.Venda.IdVenda, furadeira);
        QCOMPARE(Oferta(CVendaFuradeira).Impedimento, u"A venda nº 4 já está no estorno nº 3."_s);
        QCOMPARE(Oferta(CVendaFuradeira).NumeroEstorno, 3);

        const TVendaEstorno alterado = Api().Atualizar(novo.Id, {furadeira, troca, u"Trocou de modelo"_s, 1});
        QCOMPARE(alterado.Versao, 2);
        QCOMPARE(alterado.DescricaoMotivo, u"Troca por outro produto"_s);
        QCOMPARE(alterado.TextoComplementar, u"Trocou de modelo"_s);
        // Version 1 is now stale, as the change above raised it to 2. The refused change carries
        // another reason, so reading the earlier one afterwards proves that nothing of it was
        // stored.
        QCOMPARE(Recusa([&] {
                     Api().Atualizar(novo.Id, {furadeira, defeito, {}, 1});
                 }),
                 u"409 VERSAO_DESATUALIZADA"_s);
        QCOMPARE(Recusa([&] { Api().Excluir(novo.Id, 1); }), u"409 VERSAO_DESATUALIZADA"_s);
        QCOMPARE(Api().Obter(novo.Id).DescricaoMotivo, u"Troca por outro produto"_s);

        Api().Excluir(novo.Id, 2);
        QCOMPARE(Recusa([&] { Api().Obter(novo.Id); }), u"404 REGISTRO_NAO_ENCONTRADO"_s);
        QCOMPARE(Oferta(CVendaFuradeira).Impedimento, QString());
        QCOMPARE(Oferta(CVendaFuradeira).IdVendaEstorno, 0);
    }

    // Finishing reverses the sale and the drill is back in the unit's stock; the finished reversal refuses
    // every change.
    void finalizarEstornaVendaEDevolveEstoque()
    {
        const qint64 furadeira = IdVenda(CVendaFuradeira);
        const std::int64_t antes = SaldoProdutoDaVenda(CVendaFuradeira);
        const TVendaEstorno novo = Api().Criar({furadeira, IdMotivo(CMotivoDefeito), u"Não liga"_s, 0});
        // The stored version is 1, so 2 is refused although it is higher: the version must be
        // equal, not merely recent enough. The stock is compared to show that the refused call
        // moved nothing.
        QCOMPARE(Recusa([&] { Api().Finalizar(novo.Id, 2); }), u"409 VERSAO_DESATUALIZADA"_s);
        QCOMPARE(SaldoProdutoDaVenda(CVendaFuradeira), antes);

        const TVendaEstorno finalizado = Api().Finalizar(novo.Id, 1);
        QCOMPARE(finalizado.Situacao, CSituacaoEstornoFinalizado);
        QCOMPARE(finalizado.Versao, 2);
        QVERIFY(finalizado.FinalizadoEmUtc.isValid());
        QCOMPARE(finalizado.NomeUsuarioFinalizacao, finalizado.NomeUsuarioCriacao);
        QCOMPARE(finalizado.Venda.SituacaoVenda, u"E"_s);
        QCOMPARE(finalizado.Venda.Impedimento, u"A venda nº 4 já foi estornada."_s);
        // The sale's first item is one drill. Stock is counted in millionths, so one unit returned
        // is 1000000 more.
        QCOMPARE(SaldoProdutoDaVenda(CVendaFuradeira), antes + 1000000);
        QCOMPARE(ComEstado([furadeira](TEstadoSimulador &AEstado) {
                     for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
                         if (venda.Id == furadeira)
                             return venda.NumeroEstorno;
                     return std::int64_t(0);
                 }),
                 finalizado.Numero);

        // Version 2 is the current one, so the three refusals from here on come from the finished
        // state and not from a stale version.
        QCOMPARE(Recusa([&] { Api().Finalizar(novo.Id, 2); }), u"409 ESTORNO_NAO_PENDENTE"_s);
        QCOMPARE(Recusa([&] {
                     Api().Atualizar(novo.Id, {furadeira, IdMotivo(CMotivoDefeito), {}, 2});
                 }),
                 u"409 ESTORNO_NAO_PENDENTE"_s);
        QCOMPARE(Recusa([&] { Api().Excluir(novo.Id, 2); }), u"409 ESTORNO_NAO_PENDENTE"_s);
        QCOMPARE(Api().Obter(novo.Id).Versao, 2);
    }

    // Goods picked up after the reversal was written keep it from finishing: restocking them would count
    // goods the shop no longer holds.
    void retiradaDepoisDeEscritoImpedeFinalizar()
    {
        const qint64 furadeira = IdVenda(CVendaFuradeira);
        const std::int64_t antes = SaldoProdutoDaVenda(CVendaFuradeira);
        const TVendaEstorno novo = Api().Criar({furadeira, IdMotivo(CMotivoDefeito), {}, 0});
        // Changes the stored sale in place, through a non-const reference, and marks the first
        // item as fully picked up. The reversal itself is not touched and stays at version 1.
        ComEstado([furadeira](TEstadoSimulador &AEstado) {
            for (TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
                if (venda.Id == furadeira)
                    venda.Itens.at(0).QuantidadeRetiradaBase = venda.Itens.at(0).QuantidadeBase;
        });
        // The version is right, so the refusal shows that Finalizar checks the sale again instead
        // of relying on the check made by Criar.
        QCOMPARE(Recusa([&] { Api().Finalizar(novo.Id, 1); }), u"422 VENDA_NAO_ESTORNAVEL"_s);
        const TVendaEstorno depois = Api().Obter(novo.Id);
        QCOMPARE(depois.Situacao, CSituacaoEstornoPendente);
        QCOMPARE(depois.Versao, 1);
        QCOMPARE(depois.Venda.SituacaoVenda, u"F"_s);
        QCOMPARE(SaldoProdutoDaVenda(CVendaFuradeira), antes);
    }

    // A pending pick-up holds the sale's goods for the client: the sale is offered with that reason and the
    // reversal refused until the pick-up is deleted.
    void retiradaPendenteImpedeEstorno()
    {
        TVendaRetiradaAcessoRemoto retiradas(FSessao->ClienteHTTP(), Contexto(*FSessao));
        const TVendaRetiradaVenda venda = retiradas.ObterVenda(IdVenda(CVendaFuradeira));
        TVendaRetiradaGravacao dados;
        dados.IdVenda = venda.IdVenda;
        dados.Itens.append({venda.Itens.at(0).IdVendaItem, TNumeroDecimal::DeTextoInvariante(u"1"_s)});
        const TVendaRetirada pendente = retiradas.Criar(dados);
        QCOMPARE(Oferta(CVendaFuradeira).Impedimento,
                 u"A venda nº 4 tem retirada pendente: finalize ou exclua a retirada antes de estornar."_s);
        QCOMPARE(Oferta(CVendaFuradeira).QuantidadeRetiradas, 1);
        QCOMPARE(Recusa([&] {
                     Api().Criar({IdVenda(CVendaFuradeira), IdMotivo(CMotivoDefeito), {}, 0});
                 }),
                 u"422 VENDA_NAO_ESTORNAVEL"_s);
        // Deleting takes the version returned by Criar. Afterwards the same request that was
        // refused goes through, so the pick-up was the sole obstacle.
        retiradas.Excluir(pendente.Id, pendente.Versao);
        QCOMPARE(Oferta(CVendaFuradeira).Impedimento, QString());
        QCOMPARE(Recusa([&] {
                     Api().Criar({IdVenda(CVendaFuradeira), IdMotivo(CMotivoDefeito), {}, 0});
                 }),
                 u"ok"_s);
    }

    // Bodies the server refuses, and nothing written.
    void recusas_data()
    {
        QTest::addColumn<qint64>("numeroVenda");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<qint64>("versao");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("venda desconhecida")
            << qint64(0) << CMotivoDefeito << qint64(0) << u"422 VENDA_INVALIDA"_s;
        QTest::newRow("motivo inativo")
            << CVendaFuradeira << CMotivoInativo << qint64(0) << u"422 MOTIVO_ESTORNO_INVALIDO"_s;
        QTest::newRow("sem motivo") << CVendaFuradeira << QString() << qint64(0)
                                    << u"422 MOTIVO_ESTORNO_INVALIDO"_s;
        // Criar expects version 0, as the record does not exist yet; 1 makes the request itself
        // invalid, hence 400 and not 422.
        QTest::newRow("novo com versão")
            << CVendaFuradeira << CMotivoDefeito << qint64(1) << u"400 REQUISICAO_INVALIDA"_s;
    }
    void recusas()
    {
        QFETCH(qint64, numeroVenda);
        QFETCH(QString, motivo);
        QFETCH(qint64, versao);
        QFETCH(QString, recusa);
        const qint64 idVenda = numeroVenda > 0 ? IdVenda(numeroVenda) : 3999999999;
        QCOMPARE(Recusa([&] {
                     Api().Criar({idVenda, motivo.isEmpty() ? 0 : IdMotivo(motivo), {}, versao});
                 }),
                 recusa);
        // The extra parentheses are needed because the preprocessor splits macro arguments at
        // commas inside braces. An unchanged list and a sale 4 that is still free show that
        // nothing was written.
        QCOMPARE(Numeros(Api().Listar({}, 1, 50)), (QList<qint64>{2, 1}));
        QCOMPARE(Oferta(CVendaFuradeira).Impedimento, QString());
    }

    // Deleting the pending demo reversal frees its sale.
    void excluirLiberaVenda()
    {
        const TVendaEstorno pendente = Demonstracao(2);
        Api().Excluir(pendente.Id, pendente.Versao);
        QCOMPARE(Oferta(CVendaNoEstornoPendente).Impedimento, QString());
        const TVendaEstorno novo =
            Api().Criar({IdVenda(CVendaNoEstornoPendente), IdMotivo(CMotivoDefeito), {}, 0});
        // Nº 2 has just been deleted, yet the new reversal gets 3: a freed number is not given out
        // again.
        QCOMPARE(novo.Numero, 3);
    }

    // Without the reversal codes the operator reads and writes nothing.
    void direitos()
    {
        std::unique_ptr<TSessaoGerenciador> sessao = SessaoParaSimulador(FSimulador->Origem());
        EntrarNoSimulador(*sessao, u"operador"_s, u"operador123"_s);
        const TVendaEstornoAcessoRemoto operador(sessao->ClienteHTTP(), Contexto(*sessao));
        QCOMPARE(Recusa([&] { operador.Listar({}, 1, 50); }), u"403 PERMISSAO_NEGADA"_s);
        QCOMPARE(Recusa([&] { operador.ListarVendas({}, 1, 50); }), u"403 PERMISSAO_NEGADA"_s);
        // IdVenda and IdMotivo read the state directly, so the arguments are valid and the refusal
        // comes from the operator's missing right.
        QCOMPARE(Recusa([&] {
                     operador.Criar({IdVenda(CVendaFuradeira), IdMotivo(CMotivoDefeito), {}, 0});
                 }),
                 u"403 PERMISSAO_NEGADA"_s);
        QCOMPARE(Numeros(Api().Listar({}, 1, 50)), (QList<qint64>{2, 1}));
    }
};

QUELVORA_TESTE_MAIN(tst_venda_estorno_simulador, TTesteVendaEstornoSimulador)

} // namespace tst_venda_estorno_simulador

#include "tst_venda_estorno_simulador.moc"
