/*
 * Checks how the remote client for purchase entries talks to the API: the requests it builds are
 * compared with expected bytes, and canned answers are read back or must fail with a known text.
 * One logged-in session with a fake HTTP server is created for the whole run and shared by the
 * tests. Before each test, or each data row, the routes are cleared and the length of the request
 * log is marked, so a test sees just the requests it caused itself. Case tables in the unnamed
 * namespace feed the data-driven tests, which carry an index and look the row up again. Broken
 * answers are made by editing one piece of a shared JSON fixture, so an error points to that
 * piece.
 */
#include "framework/http/http.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "tests/purchasing-stock/compra_entrada_formas_teste.h"
#include "tests/purchasing-stock/compra_entrada_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_entrada_acesso_remoto {

namespace {

// Decimals in the cases are built from text with a dot as separator, so a value such as 0.0525 is
// exact, which a floating-point literal could not promise.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// A new entry typed by hand: a line outside any purchase order, an internal document without access key
// whose line is matched to nothing yet, and nothing else.
TCompraEntradaGravacao GravacaoNova(qint64 AVersao)
{
    TCompraEntradaGravacao dados;
    dados.IdFornecedor = 31;
    // Given in UTC-3 on purpose: 10:45:00.007 there has to leave as 13:45:00.007Z, which proves
    // that the client converts the instant and keeps leading zeros in the milliseconds.
    dados.RecebidoEmUtc = QDateTime(QDate(2026, 12, 11), QTime(10, 45, 0, 7), QTimeZone(-3 * 3600));
    dados.Observacao = u"Caf\u00e9\r\nchegou"_s;
    dados.Versao = AVersao;
    // The leading 0 means no purchase order line and has to be sent as null; 4 is the stock
    // location and 420 the product presentation. The quantity 2.5 is expected as "2.500000".
    dados.Itens = {{0, 4, 420, D(u"2.5"_s), QString(), {}, {}}};
    TCompraDocumentoGravacao documento;
    documento.TipoDocumento = CTipoDocumentoCompraInterno;
    documento.OrigemDocumento = u"MANUAL"_s;
    documento.NumeroDocumento = u"R-8"_s;
    documento.EmitidoEmUtc = QDateTime(QDate(2026, 12, 11), QTime(9, 0), QTimeZone::utc());
    // One amount of the document is set and the others are left at their default, so the expected
    // body shows both cases: "1.50" here and "0.00" for insurance, discount and other expenses.
    documento.ValorFrete = D(u"1.5"_s);
    TCompraDocumentoGravacaoItem linha;
    linha.IdProdutoApresentacao = 420;
    linha.DescricaoFornecedor = u"Parafuso"_s;
    linha.QuantidadeDocumento = D(u"2.5"_s);
    // Uses the four decimals a unit price can carry; one more is refused, as corpoComCasasDemais
    // checks with 0.05251.
    linha.PrecoUnitario = D(u"0.0525"_s);
    linha.CFOP = u"1102"_s;
    documento.Itens = {linha};
    dados.Documentos = {documento};
    return dados;
}

// The exact bytes expected for GravacaoNova. AVersao is spliced in between "observacao" and
// "itens", so it has to be empty or a complete member with its own trailing comma, such as
// "versao":5, or the text stops being valid JSON.
QByteArray CorpoNovo(const QByteArray &AVersao)
{
    // The comparison is on bytes, so member order, spacing and scale all count: quantities go with
    // six decimals, amounts with two and the unit price with four, all as strings. A member added
    // to the client's body has to be added here in the same position.
    return "{\"id_fornecedor\":31,\"recebido_em_utc\":\"2026-12-11T13:45:00.007Z\","
           "\"observacao\":\"Caf\\u00E9\\u000D\\u000Achegou\"," +
           AVersao +
           "\"itens\":[{\"id_compra_pedido_item\":null,\"id_local_estoque\":4,\"id_produto_apresentacao\":"
           "420,"
           "\"quantidade_apresentacao\":\"2.500000\",\"observacao\":\"\",\"lotes\":[],\"series\":[]}],"
           "\"documentos\":[{\"tipo_documento\":\"INTERNO\",\"origem_documento\":\"MANUAL\","
           "\"modelo_documento\":\"\",\"serie_documento\":\"\",\"numero_documento\":\"R-8\","
           "\"chave_acesso\":null,\"emitido_em_utc\":\"2026-12-11T09:00:00.000Z\",\"valor_frete\":\"1.50\","
           "\"valor_seguro\":\"0.00\",\"valor_desconto\":\"0.00\",\"valor_outras_despesas\":\"0.00\","
           "\"sem_pagamento\":false,\"observacao\":\"\",\"itens\":[{\"id_produto_apresentacao\":420,"
           "\"codigo_fornecedor\":\"\",\"descricao_fornecedor\":\"Parafuso\",\"gtin\":\"\","
           "\"unidade_fornecedor\":\"\",\"quantidade_documento\":\"2.500000\",\"preco_unitario\":\"0.0525\","
           "\"valor_desconto\":\"0.00\",\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\","
           "\"valor_outras_despesas\":\"0.00\",\"cfop\":\"1102\",\"ncm\":\"\",\"cest\":\"\","
           "\"origem_mercadoria\":\"\",\"bonificacao\":false,\"observacao\":\"\",\"tributos\":[],"
           "\"lotes\":[]}],\"parcelas\":[]}]}";
}

// A count: the first line where it was received, with its lot; the second moved, observed, with a serial.
QList<TCompraEntradaItemConferencia> ItensConferidos()
{
    TRastreabilidadeLote lote;
    lote.Id = 800;
    lote.Codigo = u"L-1"_s;
    // A manufacturing date known only to the month has to be sent as "2026-11", with no day made
    // up; the expiry date is left unset and goes as null.
    lote.FabricadoEm = TRastreabilidadeDataParcial::DeMes(2026, 11);
    lote.QuantidadeBase = D(u"36"_s);
    TRastreabilidadeSerie serie;
    serie.Numero = u"SN-1"_s;
    // Location 0 and an empty observation are left out of the first line's JSON, unlike in a saved
    // entry, where empty values are sent. The second line sets 7 and "Falta 1" so that both
    // members appear. Its serial has no ids, which go as null.
    return {{1, 0, D(u"3"_s), QString(), {lote}, {}}, {2, 7, D(u"1.5"_s), u"Falta 1"_s, {}, {serie}}};
}

// Selects the call that Executar makes for a row of the action table, which lets the rows stay
// plain data.
enum class TOperacao
{
    Finalizar,
    Estornar,
    Conferir,
    Excluir
};

// One action and the request it must produce. Metodo, Alvo and Corpo are compared exactly; Metodo
// and Alvo also set up the route that answers. Status is what the fake server replies, and Motivo
// is used by Estornar alone.
struct TCasoAcao
{
    const char *Nome;
    TOperacao Operacao;
    QString Motivo;
    QByteArray Metodo;
    QByteArray Alvo;
    QByteArray Corpo;
    int Status;
};

// Built on first use and kept for the run, so the index stored by acoes_data still points to the
// same row when acoes looks it up.
const QList<TCasoAcao> &CasosAcao()
{
    // The version that guards against saving over a newer entry travels in the body for the POST
    // actions and in the query for DELETE, whose body is empty. A reversal without a reason leaves
    // "motivo" out instead of sending it empty.
    static const QList<TCasoAcao> casos = {
        {"finalizar", TOperacao::Finalizar, QString(), "POST", "/v1/compras/entradas/12/finalizar",
         "{\"versao\":6}", 200},
        {"estornar com motivo", TOperacao::Estornar, u"Nota em duplicidade \u00e7"_s, "POST",
         "/v1/compras/entradas/12/estornar", "{\"versao\":6,\"motivo\":\"Nota em duplicidade \\u00E7\"}",
         200},
        {"estornar sem motivo", TOperacao::Estornar, QString(), "POST", "/v1/compras/entradas/12/estornar",
         "{\"versao\":6}", 200},
        {"conferir", TOperacao::Conferir, QString(), "POST", "/v1/compras/entradas/12/conferir",
         "{\"versao\":6,\"itens\":[{\"sequencia\":1,\"quantidade_apresentacao\":\"3.000000\","
         "\"lotes\":[{\"id_produto_lote\":800,\"codigo_lote\":\"L-1\",\"fabricado_em\":\"2026-11\","
         "\"valido_ate\":null,\"quantidade_base\":\"36.000000\"}],\"series\":[]},{\"sequencia\":2,"
         "\"id_local_estoque\":7,\"quantidade_apresentacao\":\"1.500000\",\"observacao\":\"Falta 1\","
         "\"lotes\":[],\"series\":[{\"id_produto_numero_serie\":null,\"numero_serie\":\"SN-1\","
         "\"id_produto_lote\":null,\"codigo_lote\":\"\"}]}]}",
         200},
        {"excluir", TOperacao::Excluir, QString(), "DELETE", "/v1/compras/entradas/12?versao=6", "", 204},
    };
    return casos;
}

// Entry 12 and version 6 are fixed here and repeated in the targets and bodies of CasosAcao, so
// the two have to change together. Return values are dropped: acoes looks at the request and at
// whether anything was raised.
void Executar(const TCompraEntradaAcessoRemoto &AAPI, const TCasoAcao &ACaso)
{
    switch (ACaso.Operacao) {
    case TOperacao::Finalizar:
        AAPI.Finalizar(12, 6);
        break;
    case TOperacao::Estornar:
        AAPI.Estornar(12, 6, ACaso.Motivo);
        break;
    case TOperacao::Conferir:
        AAPI.Conferir(12, 6, ItensConferidos());
        break;
    case TOperacao::Excluir:
        AAPI.Excluir(12, 6);
        break;
    }
}

// Selects the read method that receives a broken answer in falhasDeLeitura. Produtos is the paged
// list and Produto the single product, which report different messages.
enum class TLeitura
{
    Entrada,
    Lista,
    Divergencias,
    Pendentes,
    Locais,
    Produtos,
    Produto
};

// An answer body, served with status 200, and the complete text that describing the resulting
// failure must give. Success of the HTTP exchange is part of the case: the refusal has to come
// from reading the body.
struct TCasoFalha
{
    const char *Nome;
    TLeitura Leitura;
    QByteArray Corpo;
    QString Esperado;
};

// The description of an answer that arrived with status 200 but has the wrong shape. It follows
// the same pattern as a server refusal, class, code, status and message, with RESPOSTA_INVALIDA as
// the code.
QString Invalida(const QString &AMensagem)
{
    return u"EHTTPErro RESPOSTA_INVALIDA 200: "_s + AMensagem;
}

// Three kinds of refusal are told apart. A body or list element that is not an object gives the
// client's own message for that read; a missing member or a bad value gives EJSONParseException
// naming the member; an unreadable lot date gives an exception of another class naming the date's
// member.
const QList<TCasoFalha> &CasosFalha()
{
    const QString entrada = Invalida(u"A API retornou uma entrada de compra inválida."_s);
    const QString json = u"EJSONParseException: "_s;
    // A template: arg() returns a new string and leaves this one as it is, so the same text serves
    // several rows with different member names.
    const QString ausente = u"EJSONParseException: O membro \"%1\" não foi encontrado no JSON."_s;
    // Longer search texts include a neighbouring member to hit the right place, since lines of the
    // entry and of its documents both sit under "itens". Decimal cases exceed the scale by one
    // digit: 18.5000001 has seven decimals where six fit, and 24.001 has three where two fit. A
    // decimal that is missing gives the same "Campo inválido" as a malformed one, while a missing
    // list is reported as not found.
    static const QList<TCasoFalha> casos = {
        {"entrada em lista", TLeitura::Entrada, "[]", entrada},
        {"entrada que não é JSON", TLeitura::Entrada, "<html>", entrada},
        {"entrada vazia", TLeitura::Entrada, "", entrada},
        {"lista em lista", TLeitura::Lista, "[]",
         Invalida(u"A API retornou uma lista de entradas inválida."_s)},
        {"divergências em texto", TLeitura::Divergencias, "\"x\"",
         Invalida(u"A API retornou uma apuração de divergências inválida."_s)},
        {"pendentes em número", TLeitura::Pendentes, "1",
         Invalida(u"A API retornou itens pendentes inválidos."_s)},
        {"locais em lista", TLeitura::Locais, "[]",
         Invalida(u"A API retornou locais de estoque inválidos."_s)},
        {"produtos em lista", TLeitura::Produtos, "[]",
         Invalida(u"A API retornou uma lista de produtos inválida."_s)},
        {"produto em lista", TLeitura::Produto, "[]", Invalida(u"A API retornou um produto inválido."_s)},
        {"itens ausentes", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"itens\":[{\"id_compra_entrada_item",
                      "\"itens_\":[{\"id_compra_entrada_item"),
         ausente.arg(u"itens"_s)},
        {"documentos ausentes", TLeitura::Entrada, TrocarTrecho(CEntradaJSON, "\"documentos\":", "\"docs\":"),
         ausente.arg(u"documentos"_s)},
        {"séries em objeto", TLeitura::Entrada, TrocarTrecho(CEntradaJSON, "\"series\":[]", "\"series\":{}"),
         json + u"O membro \"series\" do JSON não é do tipo esperado."_s},
        {"linha que não é objeto", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"itens\":[{\"id_compra_entrada_item",
                      "\"itens\":[1,{\"id_compra_entrada_item"),
         entrada},
        {"tributo que não é objeto", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"tributos\":null", "\"tributos\":[\"IPI\"]"), entrada},
        {"total em número", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"valor_total\":\"82.20\",\"sem", "\"valor_total\":82.20,\"sem"),
         json + u"Campo inválido: valor_total."_s},
        {"alíquota com casas demais", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"18.500000\"", "\"18.5000001\""),
         json + u"Campo inválido: aliquota."_s},
        {"custo base ausente", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"custo_aquisicao_base\":\"2.08333333\",", ""),
         json + u"Campo inválido: custo_aquisicao_base."_s},
        {"quantidade de lote com vírgula", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"24.000000\"},{\"id_produto_lote\"", "\"24,0\"},{\"id_produto_lote\""),
         json + u"Campo inválido: quantidade_base."_s},
        // A lot's date the client cannot read refuses the entry instead of going back as no date.
        {"data de lote recebido ilegível", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"fabricado_em\":\"2026-11\"", "\"fabricado_em\":\"nov/2026\""),
         u"outra classe: A API retornou uma data parcial inválida em fabricado_em."_s},
        {"data de lote da nota ilegível", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"fabricado_em\":\"2026-11-01\"", "\"fabricado_em\":\"01/11/2026\""),
         u"outra classe: A API retornou uma data inválida em fabricado_em."_s},
        {"instante que não é ISO", TLeitura::Entrada,
         TrocarTrecho(CEntradaJSON, "\"2026-12-10T18:00:00Z\"", "\"10/12/2026 18:00\""),
         json + u"O membro \"emitido_em_utc\" não contém uma data e hora válida."_s},
        {"lista sem dados", TLeitura::Lista, "{\"tem_proxima_pagina\":true}", ausente.arg(u"dados"_s)},
        {"locais sem dados", TLeitura::Locais, "{}", ausente.arg(u"dados"_s)},
        {"local que não é objeto", TLeitura::Locais, "{\"dados\":[null]}",
         Invalida(u"A API retornou locais de estoque inválidos."_s)},
        {"produto sem apresentações", TLeitura::Produto,
         TrocarTrecho(CProdutoJSON, "\"apresentacoes\":", "\"x\":"), ausente.arg(u"apresentacoes"_s)},
        {"fator com casas demais", TLeitura::Produtos,
         "{\"dados\":[" + TrocarTrecho(CProdutoJSON, "\"12.000000\"", "\"12.0000001\"") + "]}",
         json + u"Campo inválido: fator_conversao."_s},
        {"saldo pendente ausente", TLeitura::Pendentes,
         TrocarTrecho(CPendentesJSON, ",\"quantidade_saldo_apresentacao\":\"7.000000\"", ""),
         json + u"Campo inválido: quantidade_saldo_apresentacao."_s},
        {"divergência que não é objeto", TLeitura::Divergencias, "{\"divergencias\":[[]]}",
         Invalida(u"A API retornou uma apuração de divergências inválida."_s)},
        {"divergência com valor de 3 casas", TLeitura::Divergencias,
         TrocarTrecho(CDivergenciasJSON, "\"24.00\"", "\"24.001\""),
         json + u"Campo inválido: valor_divergente."_s},
    };
    return casos;
}

// Each member of a divergence row, left out.
const QList<QByteArray> &MembrosDivergencia()
{
    // Decimal members, the two that begin with "quantidade_" or "valor_", fail with a different
    // message from the rest; divergenciaSemMembro picks the expected text by that prefix, so a new
    // name here has to fit the rule.
    static const QList<QByteArray> membros = {"tipo_divergencia",     "id_produto",
                                              "codigo_interno",       "descricao_produto",
                                              "sigla_unidade_medida", "casas_decimais_quantidade",
                                              "sequencia_documento",  "sequencia_entrada",
                                              "quantidade_base",      "valor_divergente"};
    return membros;
}

// Works on a copy of the fixture and cuts one member with its value, leaving valid JSON so that
// the failure is about the missing member and not about syntax.
QByteArray SemMembroNaPrimeiraDivergencia(const QByteArray &AMembro)
{
    QByteArray corpo = CDivergenciasJSON;
    // The first match lies in the first row, so the second row stays whole. The name has to exist
    // in the fixture, and its value must contain neither a comma nor a closing brace, because the
    // search for the end does not understand strings.
    const qsizetype inicio = corpo.indexOf("\"" + AMembro + "\":");
    const qsizetype fim = corpo.indexOf(',', inicio);
    const qsizetype fimObjeto = corpo.indexOf('}', inicio);
    // The last member takes its comma before it along; any other, the one after it.
    if (fimObjeto < fim)
        return corpo.remove(inicio - 1, fimObjeto - inicio + 1);
    return corpo.remove(inicio, fim - inicio + 1);
}

// A query, the target it must request and an answer it can read. The call is stored as a function
// because the rows use different methods with different arguments; Alvo serves both as the route
// and as the expected value.
struct TCasoConsulta
{
    const char *Nome;
    std::function<void(const TCompraEntradaAcessoRemoto &)> Chamar;
    QByteArray Alvo;
    QByteArray Resposta;
};

} // namespace

// Qt Test finds the private slots through the meta-object: initTestCase and cleanupTestCase run
// once, init runs before each test or data row, and a slot ending in _data fills the rows for the
// test of the same name.
class TTesteCompraEntradaAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Length of the server's request log when the current test began. The log goes on growing
    // through the run, so login and earlier tests are skipped by position instead of being erased.
    int FMarca = 0;
    // Filled by consultas_data and read by consultas. Both run on the same test object, one right
    // after the other, so the index in a row stays valid.
    QList<TCasoConsulta> FCasosConsulta;

    // Usable only between initTestCase and cleanupTestCase, while FSessao holds a session; the
    // same goes for HTTP and for what is built on them.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // A new client on each call, with the session's HTTP client and authenticated context, so
    // nothing kept in a client object can pass from one call to the next.
    TCompraEntradaAcessoRemoto Cliente() const
    {
        return TCompraEntradaAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }
    // Requests recorded since init. With 2 in the log at the start, mid(2) gives the third
    // onwards; a test that expects one request therefore also fails on an unplanned extra one.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }

    // Serves the given body as entry 1 and reads it through Obter. The id in the path is just an
    // address: the entry read back has the id in the body, 5000000001 for the fixture. The GET it
    // sends counts in Novas.
    TCompraEntrada Ler(const QByteArray &ACorpo)
    {
        Servidor().Rotear("GET", "/v1/compras/entradas/1", TRespostaRoteirizada::Json(200, ACorpo));
        return Cliente().Obter(1);
    }

private slots:
    void initTestCase()
    {
        // The login happens once, before the first init, so its request falls below the first
        // mark.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes left by the previous test would let a wrong path find an answer, so they go
        // first. Clearing also drops the refresh route, which is why it is registered again right
        // after: a token renewal during a test still needs a reply.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, so that whatever reached the server up to here is left out of Novas.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // A new entry: no "versao"; the line outside any order and the document without key as null; a line
    // matched to nothing has no "vinculos", while its taxes and lots, the received line's lots and serials
    // and the instalments go even when empty; the instant in UTC with milliseconds; nothing beyond ASCII.
    void corpoDaEntradaNova()
    {
        Servidor().Rotear("POST", "/v1/compras/entradas", TRespostaRoteirizada::Json(201, CEntradaJSON));
        const TCompraEntrada lida = Cliente().Criar(GravacaoNova(0));
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("POST"));
        QCOMPARE(novas.first().Alvo, QByteArray("/v1/compras/entradas"));
        QCOMPARE(novas.first().Corpo, CorpoNovo(QByteArray()));
        // The id is above what 32 bits can hold, so it also shows that ids are read as 64-bit
        // integers without losing digits.
        QCOMPARE(lida.Id, 5000000001);
    }

    // Saving an existing entry sends the same body as creating one, plus "versao" between the
    // observation and the lines. The entry's id goes in the path and not in the body.
    void corpoDaEntradaGravada()
    {
        Servidor().Rotear("PUT", "/v1/compras/entradas/5000000001",
                          TRespostaRoteirizada::Json(200, CEntradaJSON));
        Cliente().Atualizar(5000000001, GravacaoNova(5));
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("PUT"));
        QCOMPARE(novas.first().Corpo, CorpoNovo("\"versao\":5,"));
    }

    // A value with more decimals than its member carries is refused before anything is sent.
    void corpoComCasasDemais_data()
    {
        // The number selects which value the switch in corpoComCasasDemais spoils; the other
        // values stay as GravacaoNova made them, so the refusal can come only from that one.
        QTest::addColumn<int>("campo");
        QTest::newRow("preço") << 0;
        QTest::newRow("alíquota") << 1;
        QTest::newRow("quantidade do lote da nota") << 2;
        QTest::newRow("vínculo") << 3;
    }

    void corpoComCasasDemais()
    {
        QFETCH(int, campo);
        TCompraEntradaGravacao dados = GravacaoNova(0);
        // A reference into dados, not a copy: the switch below has to change the very record that
        // Criar receives.
        TCompraDocumentoGravacaoItem &linha = dados.Documentos[0].Itens[0];
        switch (campo) {
        case 0:
            linha.PrecoUnitario = D(u"0.05251"_s);
            break;
        case 1:
            // Seven decimals in the rate; the code, base and amounts beside it are plain values
            // that fit.
            linha.Tributos = {
                {CTipoTributoICMS, u"00"_s, D(u"1"_s), D(u"0.1234567"_s), D(u"0"_s), D(u"0"_s)}};
            break;
        case 2:
            linha.Lotes = {{u"L"_s, D(u"1.0000001"_s), QDate(), QDate()}};
            break;
        case 3:
            // Rounding to six decimals would turn this quantity into zero without notice, so
            // refusing it protects the link between the invoice line and the received line.
            linha.Vinculos = {{1, D(u"0.0000001"_s)}};
            break;
        }
        // Any failure satisfies this line, including one caused by the server, since no route for
        // the POST is set. The empty log checked next is what proves that the value was refused
        // before sending.
        QVERIFY(DescreverFalhaAPI([&] { Cliente().Criar(dados); }) != SemExcecao());
        QCOMPARE(Novas().size(), 0);
    }

    // Read, then saved as it was read: the body carries every member it read, taxes, invoice lots, fiscal
    // codes, links, the document's origin and model and "sem pagamento" included.
    void entradaLidaEGravadaSemMudar()
    {
        const TCompraEntrada entrada = Ler(CEntradaJSON);
        Servidor().Rotear("PUT", "/v1/compras/entradas/5000000001",
                          TRespostaRoteirizada::Json(200, CEntradaJSON));
        // GravacaoComoLida turns the entry read into the record to save, so a member lost either
        // in reading or in that conversion shows up as a difference in the body.
        Cliente().Atualizar(entrada.Id, GravacaoComoLida(entrada));
        // The log already holds the GET made by Ler, so the body to compare is in the last
        // request.
        QCOMPARE(Novas().last().Corpo, CCorpoDaEntradaLida);
    }

    // Walks the entry fixture from header to innermost lists. Decimals are compared as invariant
    // text without trailing zeros, so "82.20" in the JSON is expected as 82.2.
    void entradaLida()
    {
        const TCompraEntrada e = Ler(CEntradaJSON);
        QCOMPARE(e.Id, 5000000001);
        QCOMPARE(e.UUID, u"e1a2"_s);
        QCOMPARE(e.IdUnidade, 2);
        QCOMPARE(e.Numero, 88);
        QCOMPARE(e.Situacao, CSituacaoCompraEntradaPendente);
        QCOMPARE(e.RecebidoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(13, 45, 0, 250), QTimeZone::utc()));
        // A pending entry has nobody who finalized it: the user reads as 0, the name as empty and
        // the instant as invalid. The count was made, so its three members are filled in.
        QCOMPARE(e.IdUsuarioFinalizacao, 0);
        QCOMPARE(e.NomeUsuarioFinalizacao, QString());
        QCOMPARE(e.IdUsuarioConferencia, 12);
        QCOMPARE(e.NomeUsuarioConferencia, u"jo\u00e3o"_s);
        QCOMPARE(e.ConferidoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(15, 0), QTimeZone::utc()));
        QVERIFY(!e.FinalizadoEmUtc.isValid());
        QCOMPARE(e.Versao, 6);

        QCOMPARE(e.Itens.size(), 2);
        const TCompraEntradaItem &recebido = e.Itens.at(0);
        // Larger than 2147483647, so a signed 32-bit field would spoil it. On the second line,
        // which belongs to no order, the same member reads as 0.
        QCOMPARE(recebido.IdCompraPedidoItem, 3000000011);
        QCOMPARE(recebido.DescricaoLocalEstoque, u"Dep\u00f3sito"_s);
        QVERIFY(recebido.ControlaEstoque);
        QVERIFY(recebido.Rastreabilidade.ControlaValidade);
        QVERIFY(!recebido.Rastreabilidade.ControlaNumeroSerie);
        QCOMPARE(recebido.QuantidadeBaseVinculada.ParaTextoInvariante(), u"36"_s);
        QCOMPARE(recebido.ValorCustoVinculado.ParaTextoInvariante(), u"72"_s);
        QCOMPARE(recebido.Lotes.size(), 2);
        QCOMPARE(recebido.Lotes.at(0).Id, 800);
        // A received lot keeps the precision of its date: "2026-11" stays a month. The invoice's
        // own lots, checked further down, use complete dates instead.
        QCOMPARE(recebido.Lotes.at(0).FabricadoEm.Precisao(), pdpMes);
        QCOMPARE(recebido.Lotes.at(1).Id, 0);
        QVERIFY(!recebido.Lotes.at(1).FabricadoEm.TemValor());
        QCOMPARE(recebido.Lotes.at(1).ValidoAte.Ano(), 2028);
        QCOMPARE(e.Itens.at(1).IdCompraPedidoItem, 0);
        QCOMPARE(e.Itens.at(1).Lotes.size(), 0);
        QCOMPARE(e.Itens.at(1).Series.size(), 2);
        QCOMPARE(e.Itens.at(1).Series.at(0).Id, 900);
        QCOMPARE(e.Itens.at(1).Series.at(1).Numero, u"SN-2"_s);

        QCOMPARE(e.Documentos.size(), 2);
        const TCompraDocumento &nota = e.Documentos.at(0);
        QCOMPARE(nota.Id, 6000000001);
        QCOMPARE(nota.TipoDocumento, CTipoDocumentoCompraNFe);
        QCOMPARE(nota.OrigemDocumento, u"XML"_s);
        QCOMPARE(nota.ModeloDocumento, u"55"_s);
        QCOMPARE(nota.ChaveAcesso, QString::fromLatin1(CChave));
        QCOMPARE(nota.ValorTotal.ParaTextoInvariante(), u"82.2"_s);
        QVERIFY(!nota.SemPagamento);
        QCOMPARE(nota.Parcelas.size(), 2);
        QCOMPARE(nota.Parcelas.at(1).Vencimento, QDate(2027, 2, 10));
        QCOMPARE(nota.Parcelas.at(1).ValorLiquidado.ParaTextoInvariante(), u"41.1"_s);
        const TCompraDocumentoItem &linha = nota.Itens.first();
        QCOMPARE(linha.NCM, u"73181500"_s);
        QCOMPARE(linha.CEST, u"1000100"_s);
        QCOMPARE(linha.OrigemMercadoria, u"0"_s);
        QCOMPARE(linha.CFOP, u"1102"_s);
        // The fixture carries this cost with eight decimals, and they all have to survive reading.
        // The value agrees with the other figures: 75 over 36 base units is 2.08333333.
        QCOMPARE(linha.Custo.CustoAquisicaoBase.ParaTextoInvariante(), u"2.08333333"_s);
        QCOMPARE(linha.Custo.PrecoLiquidoBase.ParaTextoInvariante(), u"1.94444444"_s);
        QCOMPARE(linha.Custo.ValorCustoAquisicao.ParaTextoInvariante(), u"75"_s);
        QCOMPARE(linha.Custo.ValorTributosNaoRecuperaveis.ParaTextoInvariante(), u"13.69"_s);
        QCOMPARE(linha.Custo.ValorTributosRecuperaveis.ParaTextoInvariante(), u"8.4"_s);
        QVERIFY(linha.Custo.ValorFrete.EhZero());
        QCOMPARE(linha.Tributos.size(), 3);
        QCOMPARE(linha.Tributos.at(2).TipoTributo, CTipoTributoICMSST);
        QCOMPARE(linha.Tributos.at(2).Aliquota.ParaTextoInvariante(), u"18.5"_s);
        QCOMPARE(linha.Tributos.at(1).ValorCredito.ParaTextoInvariante(), u"8.4"_s);
        QCOMPARE(linha.Lotes.size(), 2);
        QCOMPARE(linha.Lotes.at(1).Sequencia, 2);
        QCOMPARE(linha.Lotes.at(0).FabricadoEm, QDate(2026, 11, 1));
        // A null date in an invoice lot reads as an invalid QDate, where a partial date that is
        // absent answers false to TemValor.
        QVERIFY(!linha.Lotes.at(1).ValidoAte.isValid());
        QCOMPARE(linha.Vinculos.size(), 1);
        QCOMPARE(linha.Vinculos.first().ValorCusto.ParaTextoInvariante(), u"75"_s);

        // The second document is the opposite case: no access key, which reads as an empty text,
        // no payment, no instalments, a bonus line, and taxes that are null in the JSON and read
        // as an empty list.
        const TCompraDocumento &brinde = e.Documentos.at(1);
        QCOMPARE(brinde.ChaveAcesso, QString());
        QVERIFY(brinde.SemPagamento);
        QVERIFY(brinde.Parcelas.isEmpty());
        QVERIFY(brinde.Itens.first().Bonificacao);
        QVERIFY(brinde.Itens.first().Tributos.isEmpty());
    }

    // The lenient members: a text from any scalar, an integer or a flag only from its own type, a list that
    // is null is empty, a lot date that is none is absent, and an entry never counted has no count.
    void leituraLeniente()
    {
        // Renaming keeps the JSON valid without having to cut the whole array: "itens" becomes
        // null and the old lines move under "x", a member the client ignores.
        QByteArray corpo = TrocarTrecho(CEntradaJSON, "\"itens\":[{\"id_compra_entrada_item",
                                        "\"itens\":null,\"x\":[{\"id_compra_entrada_item");
        corpo = TrocarTrecho(corpo, "\"numero_documento\":\"4521\"", "\"numero_documento\":4521");
        corpo = TrocarTrecho(corpo, "\"nome_fornecedor\":\"Atacado Sul\"", "\"nome_fornecedor\":true");
        // The two directions differ: the number 4521 is accepted as text above, but the text "88"
        // is not accepted as an integer and leaves 0 instead of raising.
        corpo = TrocarTrecho(corpo, "\"numero_entrada\":88", "\"numero_entrada\":\"88\"");
        corpo = TrocarTrecho(corpo, "\"sem_pagamento\":true", "\"sem_pagamento\":\"true\"");
        corpo = TrocarTrecho(corpo,
                             "\"id_usuario_conferencia\":12,\"nome_usuario_conferencia\":\"jo\\u00e3o\","
                             "\"conferido_em_utc\":\"2026-12-11T15:00:00Z\",",
                             "");
        corpo = TrocarTrecho(corpo, "\"parcelas\":[]", "\"parcelas\":null");
        const TCompraEntrada e = Ler(corpo);
        QVERIFY(e.Itens.isEmpty());
        QCOMPARE(e.Documentos.first().NumeroDocumento, u"4521"_s);
        QCOMPARE(e.NomeFornecedor, u"true"_s);
        QCOMPARE(e.Numero, 0);
        // The flag was sent, but as the text "true", so it reads as false even though this
        // document has no instalments. Instalments decide only when the member is missing, as the
        // next test shows.
        QVERIFY(!e.Documentos.at(1).SemPagamento);
        QVERIFY(e.Documentos.at(1).Parcelas.isEmpty());
        QCOMPARE(e.IdUsuarioConferencia, 0);
        QCOMPARE(e.NomeUsuarioConferencia, QString());
        QVERIFY(!e.ConferidoEmUtc.isValid());
    }

    // A server that keeps neither taxes, invoice lots nor the "sem pagamento" choice leaves them out: the
    // lists read as empty, and a document without instalments as one without payment, so an internal
    // document saved back does not turn payable.
    void membrosQueOServidorNaoGuarda()
    {
        // Each cut takes exactly one comma along, the one after the member or the one before it
        // when the member closes its object, so the result is still valid JSON.
        QByteArray corpo = TrocarTrecho(CEntradaJSON, CTributos + ",", QByteArray());
        corpo = TrocarTrecho(corpo, "\"tributos\":null,", "");
        corpo = TrocarTrecho(corpo,
                             ",\"lotes\":[{\"sequencia\":1,\"codigo_lote\":\"L-1\",\"quantidade_lote\":\"24."
                             "000000\",\"fabricado_em\":\"2026-11-01\",\"valido_ate\":\"2027-11-30\"},{"
                             "\"sequencia\":2,\"codigo_lote\":\"L-2\",\"quantidade_lote\":\"12.000000\","
                             "\"fabricado_em\":null,\"valido_ate\":null}]",
                             "");
        // The second document's line has an empty lot list; "vinculos" is part of the search text
        // to tell it from the other empty lists called "lotes".
        corpo = TrocarTrecho(corpo, "\"lotes\":[],\"vinculos\":[]", "\"vinculos\":[]");
        corpo = TrocarTrecho(corpo, "\"sem_pagamento\":false,", "");
        corpo = TrocarTrecho(corpo, "\"sem_pagamento\":true,", "");
        const TCompraEntrada e = Ler(corpo);
        QCOMPARE(e.Documentos.size(), 2);
        for (const TCompraDocumento &documento : e.Documentos) {
            QVERIFY(documento.Itens.first().Tributos.isEmpty());
            QVERIFY(documento.Itens.first().Lotes.isEmpty());
        }
        QVERIFY(!e.Documentos.at(0).SemPagamento); // two instalments
        QVERIFY(e.Documentos.at(1).SemPagamento);  // none
    }

    void acoes_data()
    {
        // The rows carry just the position in CasosAcao; the test takes the case itself from
        // there.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosAcao().size(); ++i)
            QTest::newRow(CasosAcao().at(i).Nome) << i;
    }

    // Each action's verb, path and exact body; the answer is read as the entry (204 has none).
    void acoes()
    {
        QFETCH(int, caso);
        const TCasoAcao &linha = CasosAcao().at(caso);
        // The 204 reply has a body that is not JSON, so reading it as an entry would fail: a
        // deletion has to succeed without looking at the content.
        Servidor().Rotear(linha.Metodo, linha.Alvo,
                          linha.Status == 204 ? TRespostaRoteirizada::Texto(204, "nada")
                                              : TRespostaRoteirizada::Json(linha.Status, CEntradaJSON));
        // Compared before the request is examined, so that if the action fails, the report shows
        // the text of the failure.
        QCOMPARE(DescreverFalhaAPI([&] { Executar(Cliente(), linha); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, linha.Metodo);
        QCOMPARE(novas.first().Alvo, linha.Alvo);
        QCOMPARE(novas.first().Corpo, linha.Corpo);
    }

    // Created entries are accepted only as 201 and deletions as 204; a refusal is the server's own error.
    void statusEsperados()
    {
        // The body is a complete, readable entry, so the refusal further down can come only from
        // the status: 200 is not accepted as the answer to a creation.
        Servidor().Rotear("POST", "/v1/compras/entradas", TRespostaRoteirizada::Json(200, CEntradaJSON));
        Servidor().Rotear("DELETE", "/v1/compras/entradas/12?versao=3",
                          TRespostaRoteirizada::Json(200, "{}"));
        Servidor().Rotear(
            "POST", "/v1/compras/entradas/12/finalizar",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"VERSAO\",\"mensagem\":\"Desatualizada.\"}"));
        const TCompraEntradaAcessoRemoto api = Cliente();
        // Only the status is looked for in the description, with a space before and a colon after
        // it so that the digits cannot match inside another number.
        QVERIFY(DescreverFalhaAPI([&] { api.Criar(GravacaoNova(0)); }).contains(u" 200: "_s));
        QVERIFY(DescreverFalhaAPI([&] { api.Excluir(12, 3); }).contains(u" 200: "_s));
        // The code and message are the ones in the server's JSON, passed on unchanged together
        // with the 409.
        QCOMPARE(DescreverFalhaAPI([&] { api.Finalizar(12, 3); }), u"EHTTPErro VERSAO 409: Desatualizada."_s);
    }

    // Covers how the targets are put together. Empty texts and a supplier of zero or below are
    // left out of the query, while page and size go as given, even 0 and 500. The search is sent
    // as percent-encoded UTF-8 with its leading space kept; & becomes %26, so it cannot start
    // another parameter.
    void consultas_data()
    {
        QTest::addColumn<int>("caso");
        using C = const TCompraEntradaAcessoRemoto &;
        // An empty page is enough for the lists, because these cases judge the request and need
        // only an answer that can be read.
        const QByteArray pagina = "{\"dados\":[],\"tem_proxima_pagina\":false}";
        FCasosConsulta = {
            {"lista sem filtros", [](C a) { a.Listar(1, 50, QString(), QString(), 0); },
             "/v1/compras/entradas?pagina=1&tamanho_pagina=50", pagina},
            {"lista com todos os filtros", [](C a) { a.Listar(3, 20, u" S\u00e3o & 1/2"_s, u"F"_s, 31); },
             "/v1/compras/entradas?pagina=3&tamanho_pagina=20&pesquisa=%20S%C3%A3o%20%26%201%2F2&situacao=F"
             "&id_fornecedor=31",
             pagina},
            {"lista só com fornecedor", [](C a) { a.Listar(1, 50, QString(), QString(), 7); },
             "/v1/compras/entradas?pagina=1&tamanho_pagina=50&id_fornecedor=7", pagina},
            {"lista com fornecedor negativo", [](C a) { a.Listar(1, 50, u"4521"_s, QString(), -1); },
             "/v1/compras/entradas?pagina=1&tamanho_pagina=50&pesquisa=4521", pagina},
            {"página e tamanho como dados", [](C a) { a.Listar(0, 500, QString(), u"E"_s, 0); },
             "/v1/compras/entradas?pagina=0&tamanho_pagina=500&situacao=E", pagina},
            {"entrada", [](C a) { a.Obter(5000000001); }, "/v1/compras/entradas/5000000001", CEntradaJSON},
            {"divergências", [](C a) { a.ApurarDivergencias(12); }, "/v1/compras/entradas/12/divergencias",
             CDivergenciasJSON},
            {"itens pendentes", [](C a) { a.ListarItensPendentes(31); },
             "/v1/compras/entradas/itens-pendentes?id_fornecedor=31", CPendentesJSON},
            {"locais", [](C a) { a.ListarLocaisAtivos(); }, "/v1/compras/entradas/opcoes-locais",
             CLocaisJSON},
            {"produtos sem pesquisa", [](C a) { a.ListarProdutosCompraveis(1, 50, QString()); },
             "/v1/compras/entradas/opcoes-produtos?pagina=1&tamanho_pagina=50", pagina},
            {"produtos com pesquisa", [](C a) { a.ListarProdutosCompraveis(2, 30, u"caixa \u00e7"_s); },
             "/v1/compras/entradas/opcoes-produtos?pagina=2&tamanho_pagina=30&pesquisa=caixa%20%C3%A7",
             pagina},
            {"produto por id",
             [](C a) {
                 // ObterProdutoCompravel fills a product passed by reference; it is thrown away
                 // here, as the content is checked in produtoCompravel.
                 TCompraEntradaOpcaoProduto p;
                 a.ObterProdutoCompravel(15, p);
             },
             "/v1/compras/entradas/opcoes-produtos/15", CProdutoJSON},
        };
        for (int i = 0; i < FCasosConsulta.size(); ++i)
            QTest::newRow(FCasosConsulta.at(i).Nome) << i;
    }

    void consultas()
    {
        QFETCH(int, caso);
        const TCasoConsulta &linha = FCasosConsulta.at(caso);
        Servidor().Rotear("GET", linha.Alvo, TRespostaRoteirizada::Json(200, linha.Resposta));
        // The answer has to be readable as well: a reply of the wrong shape would raise here
        // before the target is compared.
        QCOMPARE(DescreverFalhaAPI([&] { linha.Chamar(Cliente()); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("GET"));
        QCOMPARE(novas.first().Alvo, linha.Alvo);
    }

    // Content of the lists, as consultas looks only at the requests. The three answers are routed
    // first and read through one client.
    void listasLidas()
    {
        Servidor().Rotear("GET", "/v1/compras/entradas?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, CListaJSON));
        Servidor().Rotear("GET", "/v1/compras/entradas/itens-pendentes?id_fornecedor=31",
                          TRespostaRoteirizada::Json(200, CPendentesJSON));
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-locais",
                          TRespostaRoteirizada::Json(200, CLocaisJSON));
        const TCompraEntradaAcessoRemoto api = Cliente();

        const TCompraEntradaPagina pagina = api.Listar(1, 50, QString(), QString(), 0);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Entradas.size(), 1);
        QCOMPARE(pagina.Entradas.first().Id, 5000000001);
        QCOMPARE(pagina.Entradas.first().NumeroDocumento, u"4521"_s);
        QCOMPARE(pagina.Entradas.first().ValorTotal.ParaTextoInvariante(), u"82.2"_s);
        QCOMPARE(pagina.Entradas.first().QuantidadeItens, 2);

        const QList<TCompraEntradaItemPendentePedido> pendentes = api.ListarItensPendentes(31);
        QCOMPARE(pendentes.size(), 1);
        QCOMPARE(pendentes.first().IdCompraPedidoItem, 3000000011);
        QCOMPARE(pendentes.first().PedidoEmUtc,
                 QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()));
        QVERIFY(pendentes.first().Rastreabilidade.ControlaLote);
        QCOMPARE(pendentes.first().PrecoUnitario.ParaTextoInvariante(), u"24"_s);
        // The open balance of the order line, counted in presentations. A list without it is
        // refused, as the case "saldo pendente ausente" shows, so it never turns silently into
        // zero.
        QCOMPARE(pendentes.first().QuantidadeSaldoApresentacao.ParaTextoInvariante(), u"7"_s);

        // The second location's code comes as a number and its flag as text: "5", not the main one.
        const QList<TCompraEntradaOpcaoLocal> locais = api.ListarLocaisAtivos();
        QCOMPARE(locais.size(), 2);
        QVERIFY(locais.at(0).Principal);
        QCOMPARE(locais.at(1).Codigo, u"5"_s);
        QVERIFY(!locais.at(1).Principal);
    }

    void divergenciasLidas()
    {
        Servidor().Rotear("GET", "/v1/compras/entradas/12/divergencias",
                          TRespostaRoteirizada::Json(200, CDivergenciasJSON));
        // Entry 13 answers without the list and entry 14 with null; both mean no divergences. The
        // paged lists are stricter: there a missing "dados" is an error.
        Servidor().Rotear("GET", "/v1/compras/entradas/13/divergencias",
                          TRespostaRoteirizada::Json(200, "{}"));
        Servidor().Rotear("GET", "/v1/compras/entradas/14/divergencias",
                          TRespostaRoteirizada::Json(200, "{\"divergencias\":null}"));
        const TCompraEntradaAcessoRemoto api = Cliente();
        const QList<TCompraDivergenciaApurada> divergencias = api.ApurarDivergencias(12);
        QCOMPARE(divergencias.size(), 2);
        QVERIFY(divergencias.at(0).EhFalta());
        QCOMPARE(divergencias.at(0).SequenciaDocumento, 1);
        QCOMPARE(divergencias.at(0).QuantidadeBase.ParaTextoInvariante(), u"12"_s);
        QCOMPARE(divergencias.at(0).ValorDivergente.ParaTextoInvariante(), u"24"_s);
        QVERIFY(!divergencias.at(1).EhFalta());
        QCOMPARE(divergencias.at(1).SequenciaEntrada, 2);
        QVERIFY(api.ApurarDivergencias(13).isEmpty());
        QVERIFY(api.ApurarDivergencias(14).isEmpty());
    }

    // Every member of a divergence row is required: a row without one refuses the whole list.
    void divergenciaSemMembro_data()
    {
        QTest::addColumn<QByteArray>("membro");
        for (const QByteArray &membro : MembrosDivergencia())
            QTest::newRow(membro.constData()) << membro;
    }

    void divergenciaSemMembro()
    {
        QFETCH(QByteArray, membro);
        // Only the first of the two rows loses the member; the second is intact, and still no
        // partial list may come back.
        Servidor().Rotear("GET", "/v1/compras/entradas/12/divergencias",
                          TRespostaRoteirizada::Json(200, SemMembroNaPrimeiraDivergencia(membro)));
        // The prefix test matters for "casas_decimais_quantidade": it contains the word but does
        // not begin with it, so it is an ordinary member and is reported as not found.
        // "quantidade_base" and "valor_divergente" are decimals and are reported as invalid.
        const QString esperado =
            membro.startsWith("quantidade_") || membro.startsWith("valor_")
                ? u"EJSONParseException: Campo inválido: %1."_s.arg(QString::fromLatin1(membro))
                : u"EJSONParseException: O membro \"%1\" não foi encontrado no JSON."_s.arg(
                      QString::fromLatin1(membro));
        QCOMPARE(DescreverFalhaAPI([&] { Cliente().ApurarDivergencias(12); }), esperado);
    }

    void falhasDeLeitura_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFalha().size(); ++i)
            QTest::newRow(CasosFalha().at(i).Nome) << i;
    }

    void falhasDeLeitura()
    {
        QFETCH(int, caso);
        const TCasoFalha &linha = CasosFalha().at(caso);
        // The reads go to different paths, so one pattern answers any GET with the broken body.
        // The refresh route is a POST and is not affected.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, linha.Corpo));
        const TCompraEntradaAcessoRemoto api = Cliente();
        const QString obtido = DescreverFalhaAPI([&] {
            // Used by the Produto case alone, which needs an object to fill.
            TCompraEntradaOpcaoProduto produto;
            switch (linha.Leitura) {
            case TLeitura::Entrada:
                api.Obter(1);
                break;
            case TLeitura::Lista:
                api.Listar(1, 50, QString(), QString(), 0);
                break;
            case TLeitura::Divergencias:
                api.ApurarDivergencias(1);
                break;
            case TLeitura::Pendentes:
                api.ListarItensPendentes(31);
                break;
            case TLeitura::Locais:
                api.ListarLocaisAtivos();
                break;
            case TLeitura::Produtos:
                api.ListarProdutosCompraveis(1, 50, QString());
                break;
            case TLeitura::Produto:
                api.ObterProdutoCompravel(15, produto);
                break;
            }
        });
        // The complete text is compared, so a change in exception class, code, status or message
        // fails the case, not just the absence of an error.
        QCOMPARE(obtido, linha.Esperado);
    }

    // The fixtures themselves read: every failure above is the one change it names.
    void fixturesLidas()
    {
        // The product fixture is a single object; it is wrapped in "dados" here in the same way as
        // in the case with too many decimals in the factor, which leaves the factor as the only
        // difference.
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-produtos?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + CProdutoJSON + "]}"));
        QCOMPARE(DescreverFalhaAPI([&] { Ler(CEntradaJSON); }), SemExcecao());
        const TCompraEntradaPaginaProdutos pagina = Cliente().ListarProdutosCompraveis(1, 50, QString());
        QCOMPARE(pagina.Produtos.size(), 1);
        QVERIFY(!pagina.TemProximaPagina); // missing: no next page
        QCOMPARE(pagina.Produtos.first().Apresentacoes.at(1).FatorConversao.ParaTextoInvariante(), u"12"_s);
    }

    // 404 is no such purchasable product: false and the product emptied; any other refusal raises.
    void produtoCompravel()
    {
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-produtos/15",
                          TRespostaRoteirizada::Json(200, CProdutoJSON));
        Servidor().Rotear(
            "GET", "/v1/compras/entradas/opcoes-produtos/16",
            TRespostaRoteirizada::Json(404, "{\"codigo\":\"NAO_ENCONTRADO\",\"mensagem\":\"N\u00e3o.\"}"));
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-produtos/17",
                          TRespostaRoteirizada::Json(500, "{\"codigo\":\"ERRO\",\"mensagem\":\"Falhou.\"}"));
        const TCompraEntradaAcessoRemoto api = Cliente();
        // The same object goes through the three calls, and their order matters: product 15 fills
        // it, so finding it empty after 16 proves that a 404 clears what was there.
        TCompraEntradaOpcaoProduto produto;
        QVERIFY(api.ObterProdutoCompravel(15, produto));
        QCOMPARE(produto.Id, 15);
        QVERIFY(produto.ControlaEstoque);
        QVERIFY(produto.Rastreabilidade.ControlaNumeroSerie);
        QCOMPARE(produto.Apresentacoes.size(), 2);
        QVERIFY(!api.ObterProdutoCompravel(16, produto));
        QCOMPARE(produto.Id, 0);
        QVERIFY(produto.Apresentacoes.isEmpty());
        // Only the class, code and status are compared. Without this case, a client that answered
        // false to any failure would hide a server error as a product that cannot be bought.
        QVERIFY(DescreverFalhaAPI([&] {
                    api.ObterProdutoCompravel(17, produto);
                }).startsWith(u"EHTTPErro ERRO 500"_s));
    }
};

// The test class has Q_OBJECT in a source file, so its generated meta-object code is included at
// the very end, once the class is complete and its namespace closed; without that include the
// program would not link.
QUELVORA_TESTE_MAIN(tst_compra_entrada_acesso_remoto, TTesteCompraEntradaAcessoRemoto)

} // namespace tst_compra_entrada_acesso_remoto

#include "tst_compra_entrada_acesso_remoto.moc"
