// The sale's three pickers against the fake server: the open quotes (client names, validity and the
// expired mark, totals, the exact requests, 64-bit ids kept), the quotes attached to a sale (searched
// locally by number) and the open orders with something left to sell (a page may be empty while another
// exists).
#include "framework/base/formato_regional.h"
#include "framework/domain/instante_utc.h"
#include "framework/http/http.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_orcamento_fonte_pesquisa.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "sales/venda_pedido_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_fontes_documento {

namespace {

// Drives the pickers against a scripted HTTP server and checks both the rows they give and the
// request targets they send. Small builders write the JSON rows and pages; a test routes them to a
// target, builds a picker over a remote-access object and compares the result flattened to text.
// The picker of attached quotes is handed its list directly and needs no server. One logged-in
// session serves the whole class, so init resets the routes and moves a mark in the request log,
// and every target check counts from that mark.
QString Local(const QString &ATexto)
{
    // The full stop is parked on \x01 because the two separators may simply trade places. With "."
    // for decimals and "," for thousands, "1.234,50" becomes "1,234.50"; replacing the full stop
    // directly would give "1,234,50" and then "1.234.50".
    return QString(ATexto)
        .replace(u'.', u'\x01')
        .replace(u',', FormatSettings().DecimalSeparator)
        .replace(u'\x01', FormatSettings().ThousandSeparator);
}

QByteArray Data(const QDate &AData)
{
    // No quotes are added here: the caller adds them, so that a bare null can take the same place
    // in the row.
    return AData.toString(u"yyyy-MM-dd"_s).toLatin1();
}

// One quote row; ADataValidade "null" for none.
QByteArray Orcamento(qint64 AId, qint64 ANumero, const QByteArray &ACliente, const QByteArray &ADataValidade,
                     const QByteArray &ATotal)
{
    // The texts go in unescaped, so a client name must not hold a quote or a backslash. Ids and
    // numbers are JSON numbers, while the total is a string, as "1234.50".
    return "{\"id_venda_orcamento\":" + QByteArray::number(AId) +
           ",\"numero_orcamento\":" + QByteArray::number(ANumero) +
           ",\"situacao\":\"A\",\"nome_cliente\":\"" + ACliente +
           "\",\"nome_vendedor\":\"Rui\",\"data_validade\":" + ADataValidade + ",\"total_orcamento\":\"" +
           ATotal +
           "\",\"quantidade_itens\":1,\"nome_usuario_criacao\":\"admin\",\"criado_em_utc\":"
           "\"2026-12-01T12:00:00Z\",\"emitido_em_utc\":null,\"versao\":2}";
}

QByteArray Pagina(const QList<QByteArray> &ALinhas, bool AProxima)
{
    // An empty list joins to nothing and leaves "dados":[], still valid JSON, which the "nenhum"
    // case relies on.
    return "{\"dados\":[" + ALinhas.join(',') + "],\"tem_proxima_pagina\":" + (AProxima ? "true" : "false") +
           "}";
}

QByteArray Pedido(qint64 AId, qint64 ANumero, int AComSaldo)
{
    // AComSaldo is what decides whether the order becomes a row: 0 leaves it out, 2 lets it in.
    // The array of items stays empty in either case, so the picker has just this count to go by.
    return "{\"id_venda_pedido\":" + QByteArray::number(AId) +
           ",\"numero_pedido\":" + QByteArray::number(ANumero) +
           ",\"nome_cliente\":\"Mercearia Sol\",\"nome_vendedor\":\"Rui\",\"numero_pedido_cliente\":\"PC-9\","
           "\"data_pedida_cliente\":\"2026-12-20\",\"observacao\":\"\",\"liberado_em_utc\":"
           "\"2026-12-10T02:30:00Z\",\"dias_em_aberto\":3,\"itens_com_saldo\":" +
           QByteArray::number(AComSaldo) + ",\"itens_sem_reserva\":0,\"itens\":[]}";
}

QStringList Linhas(const TPaginaPesquisa &APagina, const QStringList &ACampos)
{
    // Each row becomes "id | code | description" followed by the fields in the order asked, so one
    // comparison covers the row count, order and content. An empty field still keeps its place, as
    // in "41 | 14 | Ana |  | 0,00".
    QStringList linhas;
    for (const TItemPesquisa &item : APagina.Itens) {
        QStringList partes{QString::number(item.Id), item.Codigo, item.Descricao};
        for (const QString &campo : ACampos)
            partes.append(item.ValorDoCampo(campo));
        linhas.append(partes.join(u" | "_s));
    }
    return linhas;
}

} // namespace

class TTesteVendaFontesDocumento final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Position in the server's request log of the first request not yet checked.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    QList<QByteArray> AlvosNovos()
    {
        QList<QByteArray> alvos;
        for (const TRequisicaoGravada &requisicao : Servidor().Requisicoes().mid(FMarca))
            alvos.append(requisicao.Alvo);
        // Reading consumes: moving the mark makes a second call return an empty list unless
        // something was sent in between. The tests use that to prove that a lookup made no
        // request.
        FMarca = Servidor().QuantidadeRequisicoes();
        return alvos;
    }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }

    void init()
    {
        Servidor().LimparRotas();
        // Clearing the routes drops this one too, so it is put back before each test and each data
        // row.
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Leaves the login and the requests of earlier tests out of the first check.
        FMarca = Servidor().QuantidadeRequisicoes();
    }

    void cleanupTestCase() { FSessao.reset(); }

    // The rows as the dialog shows them: a quote past its validity marked, one valid today not, one
    // without a date neither; no client is the unidentified consumer; the id beyond 32 bits kept whole.
    void orcamentosAbertos()
    {
        // Read once, so that the dates in the JSON and those in the expected text come from the
        // same day.
        const QDate hoje = QDate::currentDate();
        Servidor().Rotear(
            "GET", "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=50&pesquisa=&id_pessoa=7",
            TRespostaRoteirizada::Json(
                200, Pagina({Orcamento(3000000001, 12, "Mercearia Sol", "\"" + Data(hoje) + "\"", "1234.50"),
                             Orcamento(3000000002, 13, "", "\"" + Data(hoje.addDays(-1)) + "\"", "10.00"),
                             Orcamento(41, 14, "Ana", "null", "0.00")},
                            true)));
        TVendaAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        TVendaOrcamentoFontePesquisa fonte(&api);
        fonte.DefinirCliente(7);
        // A search text of spaces alone must go out as an empty "pesquisa=".
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 50, u"  "_s);
        QCOMPARE(AlvosNovos(),
                 QList<QByteArray>{
                     "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=50&pesquisa=&id_pessoa=7"});
        QCOMPARE(Linhas(pagina, {u"validade"_s, u"total"_s}),
                 QStringList({u"3000000001 | 12 | Mercearia Sol | "_s + hoje.toString(u"dd/MM/yyyy"_s) +
                                  u" | "_s + Local(u"1.234,50"_s),
                              u"3000000002 | 13 | Consumidor não identificado | "_s +
                                  hoje.addDays(-1).toString(u"dd/MM/yyyy"_s) + u" (vencido) | "_s +
                                  Local(u"10,00"_s),
                              u"41 | 14 | Ana |  | "_s + Local(u"0,00"_s)}));
        QVERIFY(pagina.TemProximaPagina);

        // By id among the rows found, no request; the id cut to 32 bits is another quote.
        TItemPesquisa item;
        QVERIFY(fonte.ObterPorId(3000000001, item));
        QCOMPARE(item.Codigo, u"12"_s);
        // The cast turns 3000000001 into -1294967295 (less 2^32), which no row has.
        QVERIFY(!fonte.ObterPorId(static_cast<qint32>(3000000001LL), item));
        QCOMPARE(AlvosNovos(), QList<QByteArray>());
        // Another client: nothing found until a search runs again.
        fonte.DefinirCliente(-1);
        QVERIFY(!fonte.ObterPorId(3000000001, item));
        QCOMPARE(AlvosNovos(), QList<QByteArray>());
    }

    // A typed number: page 1 of 2 with that text, accepted only when the one row is that very number; no
    // client filter is no "id_pessoa".
    void orcamentoPorNumero_data()
    {
        QTest::addColumn<QList<QByteArray>>("linhas");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("o número") << QList<QByteArray>{Orcamento(3000000001, 12, "Sol", "null", "1.00")}
                                  << true;
        QTest::newRow("outro número que o contém")
            << QList<QByteArray>{Orcamento(5, 112, "Sol", "null", "1.00")} << false;
        // The first row is the very number typed, yet a second row is enough to refuse it.
        QTest::newRow("dois") << QList<QByteArray>{Orcamento(5, 12, "Sol", "null", "1.00"),
                                                   Orcamento(6, 120, "Sol", "null", "1.00")}
                              << false;
        QTest::newRow("nenhum") << QList<QByteArray>{} << false;
    }

    void orcamentoPorNumero()
    {
        QFETCH(QList<QByteArray>, linhas);
        QFETCH(bool, aceito);
        // Two rows per page suffice to tell a single match from several.
        Servidor().Rotear("GET", "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=2&pesquisa=12",
                          TRespostaRoteirizada::Json(200, Pagina(linhas, false)));
        TVendaAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        TVendaOrcamentoFontePesquisa fonte(&api);
        TItemPesquisa item;
        QCOMPARE(fonte.ObterPorCodigo(u" 12 "_s, item), aceito);
        // A refused lookup must leave the item without an id, not with that of the row it
        // rejected.
        QCOMPARE(item.Id, aceito ? qint64(3000000001) : qint64(0));
        // Blank text is refused before any request; the single target compared next covers both
        // lookups.
        QVERIFY(!fonte.ObterPorCodigo(u"  "_s, item));
        QCOMPARE(AlvosNovos(),
                 QList<QByteArray>{"/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=2&pesquisa=12"});
    }

    // The quotes attached to a sale: "12" finds 112 and 120, not 7; codes and ids match whole.
    void orcamentosDaVenda()
    {
        const QDateTime vinculo(QDate(2026, 12, 10), QTime(14, 5), QTimeZone::utc());
        TVendaOrigemFontePesquisa fonte;
        // The first quote's id differs from its number, so a mix-up of the two shows.
        fonte.Definir({{3000000112, 112, vinculo}, {120, 120, vinculo}, {7, 7, vinculo}});
        // Two rows come back for a page size of 1: the local list is not cut into pages.
        QCOMPARE(Linhas(fonte.Pesquisar(1, 1, u" 12 "_s), {u"vinculo"_s}),
                 QStringList({u"3000000112 | 112 | Orçamento nº 112 | "_s + FormatarDataHoraLocal(vinculo),
                              u"120 | 120 | Orçamento nº 120 | "_s + FormatarDataHoraLocal(vinculo)}));
        QCOMPARE(fonte.Pesquisar(1, 1, QString()).Itens.size(), 3);
        TItemPesquisa item;
        QVERIFY(fonte.ObterPorCodigo(u"7"_s, item));
        QCOMPARE(item.Id, qint64(7));
        // "12" found two quotes in the search above, but as a code it must equal the whole number.
        QVERIFY(!fonte.ObterPorCodigo(u"12"_s, item));
        QVERIFY(fonte.ObterPorId(3000000112, item));
        // 112 is a quote's number here, not an id.
        QVERIFY(!fonte.ObterPorId(112, item));
    }

    // Orders: only those with lines left to sell are rows, so a page can be empty while the next exists;
    // by id, any order of the page.
    void pedidosAbertos()
    {
        // The text is trimmed and percent-encoded; a bare "&" would end the parameter and start
        // another.
        Servidor().Rotear(
            "GET", "/v1/vendas-pedidos/carteira?pagina=2&tamanho_pagina=50&pesquisa=Sol%20%26%20Cia",
            TRespostaRoteirizada::Json(200, Pagina({Pedido(3000000009, 9, 0), Pedido(10, 10, 0)}, true)));
        Servidor().Rotear("GET",
                          "/v1/vendas-pedidos/carteira?pagina=3&tamanho_pagina=50&pesquisa=Sol%20%26%20Cia",
                          TRespostaRoteirizada::Json(200, Pagina({Pedido(3000000011, 11, 2)}, false)));
        TVendaPedidoAcessoRemoto api(HTTP(), SessaoContextoAutenticado());
        TVendaPedidoFontePesquisa fonte(&api);
        const TPaginaPesquisa vazia = fonte.Pesquisar(2, 50, u" Sol & Cia "_s);
        QVERIFY(vazia.Itens.isEmpty());
        QVERIFY(vazia.TemProximaPagina);
        TItemPesquisa item;
        // Order 9 has nothing left to sell and was no row, yet it is found: the picker keeps the
        // page's orders apart from the rows it shows.
        QVERIFY(fonte.ObterPorId(3000000009, item));
        const TPaginaPesquisa pagina = fonte.Pesquisar(3, 50, u"Sol & Cia"_s);
        const QDateTime liberado(QDate(2026, 12, 10), QTime(2, 30), QTimeZone::utc());
        // The release date is the local one: 02:30 UTC on 10 December is still 9 December three
        // hours behind UTC, so the expected text is converted rather than fixed.
        QCOMPARE(Linhas(pagina, {u"vendedor"_s, u"liberado"_s, u"dias"_s}),
                 QStringList({u"3000000011 | 11 | Mercearia Sol | Rui | "_s +
                              HoraLocalDeInstante(liberado).date().toString(u"dd/MM/yyyy"_s) + u" | 3"_s}));
        QVERIFY(!pagina.TemProximaPagina);
        // Order 9 came with page 2; searching page 3 replaced what lookups by id can see.
        QVERIFY(!fonte.ObterPorId(3000000009, item));
    }
};

QUELVORA_TESTE_MAIN(tst_venda_fontes_documento, TTesteVendaFontesDocumento)

} // namespace tst_venda_fontes_documento

#include "tst_venda_fontes_documento.moc"
