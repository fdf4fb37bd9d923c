/*
 * Tests the remote client that reads a sale's context and its product pages, and the search source
 * built on that client, against a scripted HTTP server. The JSON builders and case tables at the
 * top feed the data-driven tests, which look up each case by its index. One session serves the
 * whole run, while each test scripts the answers it needs and builds its own client. The
 * assertions look both at the values read and at the requests the server recorded, counted from a
 * mark taken before each test. That count is how the tests prove that a cached product or a
 * refused argument costs no request.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_dados_auxiliares {

namespace {

// A complete context answer, in which the lists and flags have the types the reader expects. Other
// cases are cut from it by replacing exact fragments such as "canais":[ with no space after the
// colon, so a change to its spelling or key order must be carried over to the TrocarTrecho calls.
const QByteArray CContextoJSON =
    "{\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"exige_id_externo\":true,"
    "\"pode_trocar_canal\":true,\"canais\":[{\"id_canal_venda\":3,\"descricao\":\"Balcão\"},"
    "{\"id_canal_venda\":4,\"descricao\":\"Marketplace\"}],\"id_tabela_preco\":5,"
    "\"descricao_tabela_preco\":\"Varejo\",\"permite_trocar_tabela_preco\":false,"
    "\"tabelas_preco\":[{\"id_tabela_preco\":5,\"descricao\":\"Varejo\"}],\"id_condicao_pagamento\":6,"
    "\"descricao_condicao_pagamento\":\"À vista\",\"permite_trocar_condicao\":true,"
    "\"condicoes\":[{\"id_condicao_pagamento\":6,\"descricao\":\"À vista\"}],\"forma_aplicacao_desconto\":1,"
    "\"pode_dar_desconto_acima_do_limite\":false,\"pode_bonificar\":true,"
    "\"motivos_bonificacao\":[{\"id_motivo_bonificacao_venda\":8,\"descricao\":\"Brinde\"}],"
    "\"usa_complemento_item\":true,\"dias_validade_orcamento\":15,"
    "\"locais\":[{\"id_local_estoque\":2,\"codigo\":\"LJ\",\"descricao_local_estoque\":\"Loja\","
    "\"principal\":true}]}";

// One product of a page: UN (base, priced) and CX of 12 without a price in the table.
QByteArray ProdutoJSON(int AId, const QByteArray &ACodigo)
{
    // Only the id and the code vary. Decimal amounts travel as JSON strings with a fixed scale,
    // four places for price and discount limit and six for stock and factor. The CX entry has no
    // preco_venda key at all but keeps its desconto_maximo, because the limit is required even
    // where there is no price.
    return "{\"id_produto\":" + QByteArray::number(AId) + ",\"codigo_interno\":\"" + ACodigo +
           "\",\"descricao_produto\":\"Parafuso\",\"controla_estoque\":true,\"controla_lote\":false,"
           "\"controla_validade\":false,\"controla_numero_serie\":true,\"quantidade_disponivel_base\":"
           "\"12.500000\",\"apresentacoes\":[{\"id_produto_apresentacao\":420,\"descricao_apresentacao\":"
           "\"Unidade\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"apresentacao_"
           "base\":"
           "true,\"fator_conversao\":\"1.000000\",\"possui_preco\":true,\"preco_venda\":\"10.5000\","
           "\"desconto_maximo\":\"5.2500\"},{\"id_produto_apresentacao\":421,\"descricao_apresentacao\":"
           "\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"apresentacao_base\":"
           "false,\"fator_conversao\":\"12.000000\",\"possui_preco\":false,\"desconto_maximo\":\"0.0000\"}]}";
}

// Joins ready-made products into one page. An empty list gives "dados":[], a valid page with
// nothing on it, and AProxima defaults to false, which marks the page as the last one.
QByteArray PaginaJSON(const QList<QByteArray> &AProdutos, bool AProxima = false)
{
    return "{\"id_tabela_preco\":5,\"descricao_tabela_preco\":\"Varejo\",\"dados\":[" + AProdutos.join(',') +
           "],\"tem_proxima_pagina\":" + (AProxima ? "true" : "false") + "}";
}

// A pt-BR text in the process's decimal separator.
QString ComSeparador(const QString &ATexto)
{
    // Works on a copy, because replace changes the string in place. With a point as separator,
    // "12,5 UN" becomes "12.5 UN". Every comma is replaced, so the expected texts must not use one
    // for anything else.
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

// One request of the client and the exact target it must send.
struct TCasoCaminho
{
    // Becomes the row name in the test output, so a failing row can be told from the others.
    const char *Nome;
    QString Rota;
    // Picks ListarProdutos when true and ObterContexto when false. In the second case the four
    // members that follow are not used.
    bool Produtos;
    QString Pesquisa;
    int Pagina;
    int Tamanho;
    int IdProduto;
    // Path and query as raw bytes, so the comparison also covers parameter order and
    // percent-encoding.
    QByteArray Alvo;
};

// The table is built on the first call and returned by reference, so the indexes made by
// caminhos_data point at the same cases in caminhos. The targets must agree with the ids fixed in
// caminhos: 3, 7 and 5 for products, and either 0 and 0 or 3 and 7 for a context.
const QList<TCasoCaminho> &CasosCaminho()
{
    // The search "São & 1/2" shows the encoding: "ã" becomes its two UTF-8 bytes %C3%A3, a space
    // becomes %20 and not "+", "/" becomes %2F, and "&" becomes %26 so that it cannot end the
    // pesquisa parameter early.
    static const QList<TCasoCaminho> casos = {
        {"contexto da venda sem escolhas",
         u"/vendas"_s,
         false,
         {},
         0,
         0,
         0,
         "/v1/vendas/contexto?id_canal_venda=0&id_pessoa=0"},
        {"contexto do orçamento",
         u"/vendas-orcamentos"_s,
         false,
         {},
         0,
         0,
         0,
         "/v1/vendas-orcamentos/contexto?id_canal_venda=3&id_pessoa=7"},
        {"contexto do pedido",
         u"/vendas-pedidos"_s,
         false,
         {},
         0,
         0,
         0,
         "/v1/vendas-pedidos/contexto?id_canal_venda=3&id_pessoa=7"},
        {"produtos da venda, \"&\" codificado", u"/vendas"_s, true, u"São & 1/2"_s, 2, 50, 0,
         "/v1/vendas/"
         "opcoes-produtos?pagina=2&tamanho_pagina=50&id_canal_venda=3&id_pessoa=7&id_tabela_preco=5"
         "&id_produto=0&pesquisa=S%C3%A3o%20%26%201%2F2"},
        {"produtos do orçamento, um produto",
         u"/vendas-orcamentos"_s,
         true,
         {},
         1,
         1,
         42,
         "/v1/vendas-orcamentos/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=7"
         "&id_tabela_preco=5&id_produto=42&pesquisa="},
        // No range check here: the server answers for the page and its size.
        {"produtos do pedido, página fora da faixa", u"/vendas-pedidos"_s, true, u"a=b?c"_s, 0, 500, 0,
         "/v1/vendas-pedidos/opcoes-produtos?pagina=0&tamanho_pagina=500&id_canal_venda=3&id_pessoa=7"
         "&id_tabela_preco=5&id_produto=0&pesquisa=a%3Db%3Fc"},
    };
    return casos;
}

// Tells falhas which of the two readers gets the body.
enum class TOperacao
{
    Contexto,
    Produtos
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    TOperacao Operacao;
    // Sent with status 200, so the refusal comes from reading the body and not from the HTTP
    // status.
    QByteArray Corpo;
    // The text DescreverFalhaAPI gives: the exception class, then for EHTTPErro the error code and
    // status, then the message.
    QString Esperado;
};

// Two kinds of refusal are covered. A wrong structure raises EHTTPErro with the response's status,
// while a bad decimal member raises EJSONParseException naming the field.
const QList<TCasoFalha> &CasosFalha()
{
    const auto ctx = TOperacao::Contexto;
    const auto prd = TOperacao::Produtos;
    // A valid page. Each product case but the first changes one fragment of it, so the failure can
    // only come from that change.
    const QByteArray pagina = PaginaJSON({ProdutoJSON(42, "SKU-42")});
    // Covers a body that is not an object and also a single bad element inside a list: one number
    // before the valid channels is enough to refuse the whole context.
    const QString contextoInvalido =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou um contexto de venda inválido."_s;
    const QString listaInvalida =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de produtos inválido."_s;
    // For products, a dados that is absent, null or not an array is an error. The context reader
    // differs here, since it takes such lists as empty.
    const QString semLista = u"EHTTPErro RESPOSTA_INVALIDA 200: A API não retornou a lista de produtos."_s;
    const QString json = u"EJSONParseException: Campo inválido: "_s;
    // Where a key is replaced, the old array moves under another name ("dados":null,"x":[...),
    // which keeps the JSON well formed. The decimal cases go one place beyond the accepted scale:
    // "10.50001" has five places against four, and "12.0000001" has seven against six. A bare 12.5
    // is refused because the quantity must be a string.
    static const QList<TCasoFalha> casos = {
        {"contexto que não é objeto", ctx, "[]", contextoInvalido},
        {"canal que não é objeto", ctx, TrocarTrecho(CContextoJSON, "\"canais\":[", "\"canais\":[1,"),
         contextoInvalido},
        {"local que não é objeto", ctx, TrocarTrecho(CContextoJSON, "\"locais\":[", "\"locais\":[\"LJ\","),
         contextoInvalido},
        {"lista que não é objeto", prd, "\"x\"", listaInvalida},
        {"dados ausentes", prd, TrocarTrecho(pagina, "\"dados\":", "\"dados_\":"), semLista},
        {"dados nulos", prd, TrocarTrecho(pagina, "\"dados\":[", "\"dados\":null,\"x\":["), semLista},
        {"dados de outro tipo", prd, TrocarTrecho(pagina, "\"dados\":[", "\"dados\":{},\"x\":["), semLista},
        {"apresentação que não é objeto", prd,
         TrocarTrecho(pagina, "\"apresentacoes\":[", "\"apresentacoes\":[7,"), listaInvalida},
        {"com preço e sem preco_venda", prd, TrocarTrecho(pagina, "\"preco_venda\":\"10.5000\",", ""),
         json + u"preco_venda."_s},
        {"preço com cinco casas", prd, TrocarTrecho(pagina, "\"10.5000\"", "\"10.50001\""),
         json + u"preco_venda."_s},
        {"limite com cinco casas", prd, TrocarTrecho(pagina, "\"5.2500\"", "\"5.25001\""),
         json + u"desconto_maximo."_s},
        {"limite ausente", prd, TrocarTrecho(pagina, ",\"desconto_maximo\":\"0.0000\"", ""),
         json + u"desconto_maximo."_s},
        {"fator com sete casas", prd, TrocarTrecho(pagina, "\"12.000000\"", "\"12.0000001\""),
         json + u"fator_conversao."_s},
        {"disponível como número", prd, TrocarTrecho(pagina, "\"12.500000\"", "12.5"),
         json + u"quantidade_disponivel_base."_s},
    };
    return casos;
}

// A product as a search row shows what is available.
struct TCasoDisponivel
{
    const char *Nome;
    // When false, the row reads "Sem controle" whatever the quantity is.
    bool ControlaEstoque;
    // Written with a point, as the invariant parser expects, unlike Texto, which uses a comma.
    QString Quantidade;
    // Each presentation: unit, decimals, base.
    QList<std::tuple<QString, int, bool>> Apresentacoes;
    // Passed through ComSeparador before it is compared, so the case holds under either decimal
    // separator.
    QString Texto;
    TPapelVisualPesquisa Papel;
};

// The number of decimals shown is the larger of the unit's own and those the quantity really
// needs. With three places, 1.25 is padded to 1,250 while 0.083333 keeps all six. With none,
// 12.000000 becomes 12 but 12.5 stays 12,5.
const QList<TCasoDisponivel> &CasosDisponivel()
{
    // The visual role follows the sign: above zero is positive, zero or less calls for attention,
    // and a product without stock control is secondary even at zero. The first base presentation
    // gives the unit, so 30 with PC at one place reads "30,0 PC". Without a base one there is no
    // unit, and the decimals of CX are not applied either.
    static const QList<TCasoDisponivel> casos = {
        {"sem controle, com saldo", false, u"5"_s, {{u"UN"_s, 0, true}}, u"Sem controle"_s, pvpSecundario},
        {"sem controle, sem saldo", false, u"0"_s, {{u"UN"_s, 0, true}}, u"Sem controle"_s, pvpSecundario},
        {"inteiro em unidade sem casas", true, u"12.000000"_s, {{u"UN"_s, 0, true}}, u"12 UN"_s, pvpPositivo},
        // The server keeps stock finer than the unit: shown whole, never rounded, never refused.
        {"fração em unidade sem casas",
         true,
         u"12.500000"_s,
         {{u"UN"_s, 0, true}},
         u"12,5 UN"_s,
         pvpPositivo},
        {"casas da unidade completadas", true, u"1.25"_s, {{u"KG"_s, 3, true}}, u"1,250 KG"_s, pvpPositivo},
        {"mais casas que a unidade",
         true,
         u"0.083333"_s,
         {{u"KG"_s, 3, true}},
         u"0,083333 KG"_s,
         pvpPositivo},
        {"zero em atenção", true, u"0.000000"_s, {{u"KG"_s, 3, true}}, u"0,000 KG"_s, pvpAtencao},
        {"negativo em atenção", true, u"-2"_s, {{u"UN"_s, 0, true}}, u"-2 UN"_s, pvpAtencao},
        {"a primeira apresentação base",
         true,
         u"30"_s,
         {{u"CX"_s, 0, false}, {u"PC"_s, 1, true}, {u"UN"_s, 2, true}},
         u"30,0 PC"_s,
         pvpPositivo},
        {"nenhuma apresentação base", true, u"7.5"_s, {{u"CX"_s, 2, false}}, u"7,5"_s, pvpPositivo},
    };
    return casos;
}

} // namespace

// Tests that use a TVendaProdutoFontePesquisa declare the client first. The source is given only a
// pointer to it and calls it later, so the client must outlive the source.
class TTesteVendaDadosAuxiliares final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the current test started.
    int FMarca = 0;

    // Dereferences FSessao, so it may be called only between initTestCase and cleanupTestCase.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // The requests recorded since the mark. The mark does not move during a test, so counts add up
    // from one step to the next and are not per call.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    QList<QByteArray> AlvosNovos()
    {
        QList<QByteArray> alvos;
        for (const TRequisicaoGravada &requisicao : Novas())
            alvos.append(requisicao.Alvo);
        return alvos;
    }

private slots:
    // Qt Test runs this once, before the first init. Requests made while logging in therefore fall
    // before the mark and are not counted by the tests.
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the routes of the one before.
    void init()
    {
        // Clearing comes first, otherwise it would also remove the refresh route registered next.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, once the setup is done, so that Novas starts empty for the test.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Releases the session after the last test instead of leaving it to the destructor of the test
    // object.
    void cleanupTestCase() { FSessao.reset(); }

    // Both paths on the three routes, members in their order, the search text URL-encoded.
    void caminhos_data()
    {
        // A row carries only the index of its case, and the test function fetches the case itself
        // from the table.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCaminho().size(); ++i)
            QTest::newRow(CasosCaminho().at(i).Nome) << i;
    }

    void caminhos()
    {
        QFETCH(int, caso);
        const TCasoCaminho &c = CasosCaminho().at(caso);
        // The empty page also answers the context calls. It is an object, and the context reader
        // accepts missing members, so neither method fails and the request can be examined.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, PaginaJSON({})));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(), c.Rota);
        // The ids passed here are constants that must match those written in Alvo. For a context,
        // the target itself tells whether the call without choices is meant.
        if (c.Produtos)
            api.ListarProdutos(c.Pesquisa, 3, 7, 5, c.Pagina, c.Tamanho, c.IdProduto);
        else if (c.Alvo.contains("id_canal_venda=0"))
            api.ObterContexto(0, 0);
        else
            api.ObterContexto(3, 7);
        const QList<TRequisicaoGravada> novas = Novas();
        // A failed QCOMPARE returns from the function, so first() below is never reached with an
        // empty list.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("GET"));
        QCOMPARE(novas.first().Alvo, c.Alvo);
        QCOMPARE(novas.first().Corpo, QByteArray());
    }

    // A blank route is refused before anything is sent; any other is kept as given.
    void rotaEmBranco()
    {
        // The lambda only constructs the client, which shows that the check belongs to the
        // constructor and not to a later call. Blanks alone count as empty.
        QCOMPARE(DescreverFalhaAPI([this] {
                     TVendaDadosAuxiliaresAcessoRemoto(HTTP(), SessaoContextoAutenticado(), u"  "_s);
                 }),
                 u"EArgumentException: ARotaBase"_s);
        QCOMPARE(DescreverFalhaAPI(
                     [this] { TVendaDadosAuxiliaresAcessoRemoto(HTTP(), SessaoContextoAutenticado(), {}); }),
                 u"EArgumentException: ARotaBase"_s);
        // Trimming serves the blank test only: the leading space survives in RotaBase.
        QCOMPARE(
            TVendaDadosAuxiliaresAcessoRemoto(HTTP(), SessaoContextoAutenticado(), u" /vendas"_s).RotaBase(),
            u" /vendas"_s);
        QCOMPARE(Novas().size(), 0);
    }

    // The whole context read, then one with its lists missing or null and its members of other types.
    void leituraDoContexto()
    {
        // Routes the exact target that ObterContexto(0, 0) sends, query included.
        Servidor().Rotear("GET", "/v1/vendas/contexto?id_canal_venda=0&id_pessoa=0",
                          TRespostaRoteirizada::Json(200, CContextoJSON));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(), u"/vendas"_s);
        const TVendaOpcoesEPadroes c = api.ObterContexto(0, 0);
        QCOMPARE(c.IdCanalVenda, 3);
        QCOMPARE(c.DescricaoCanalVenda, u"Balcão"_s);
        QVERIFY(c.ExigeIdExterno && c.PodeTrocarCanal && !c.PermiteTrocarTabelaPreco &&
                c.PermiteTrocarCondicao);
        QCOMPARE(c.Canais.size(), 2);
        QCOMPARE(c.Canais.at(1).Id, 4);
        QCOMPARE(c.Canais.at(1).Descricao, u"Marketplace"_s);
        QCOMPARE(c.IdTabelaPreco, 5);
        QCOMPARE(c.TabelasPreco.first().Id, 5);
        QCOMPARE(c.IdCondicaoPagamento, 6);
        QCOMPARE(c.Condicoes.first().Descricao, u"À vista"_s);
        // The JSON carries 1 here, which must equal the constant for a discount per item.
        QCOMPARE(c.FormaAplicacaoDesconto, CFormaDescontoPorItem);
        QVERIFY(!c.PodeDarDescontoAcimaDoLimite && c.PodeBonificar && c.UsaComplementoItem);
        QCOMPARE(c.MotivosBonificacao.first().Id, 8);
        QCOMPARE(c.DiasValidadeOrcamento, 15);
        QCOMPARE(c.Locais.size(), 1);
        QCOMPARE(c.Locais.first().Codigo, u"LJ"_s);
        QCOMPARE(c.Locais.first().DescricaoLocalEstoque, u"Loja"_s);
        QVERIFY(c.Locais.first().Principal);

        // Builds the poor answer step by step. Each list is made null, absent or of another type,
        // and its old array is kept under a spare key (x1 to x5) so that the text remains valid
        // JSON.
        QByteArray magro = CContextoJSON;
        magro = TrocarTrecho(magro, "\"canais\":[", "\"canais\":null,\"x1\":[");
        magro = TrocarTrecho(magro, "\"tabelas_preco\":[", "\"x2\":[");
        magro = TrocarTrecho(magro, "\"condicoes\":[", "\"condicoes\":{},\"x3\":[");
        magro =
            TrocarTrecho(magro, "\"motivos_bonificacao\":[", "\"motivos_bonificacao\":\"Brinde\",\"x4\":[");
        magro = TrocarTrecho(magro, "\"locais\":[", "\"x5\":[");
        // Scalars of the wrong type are not converted: the string "3" is read as 0 and the number
        // 7 as an empty text.
        magro = TrocarTrecho(magro, "\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\"",
                             "\"id_canal_venda\":\"3\",\"descricao_canal_venda\":7");
        // A 1 does not count as true.
        magro = TrocarTrecho(magro, "\"exige_id_externo\":true", "\"exige_id_externo\":1");
        magro = TrocarTrecho(magro, "\"forma_aplicacao_desconto\":1", "\"forma_aplicacao_desconto\":null");
        // The same target is routed a second time, and this answer must take the place of the
        // first for the next call.
        Servidor().Rotear("GET", "/v1/vendas/contexto?id_canal_venda=0&id_pessoa=0",
                          TRespostaRoteirizada::Json(200, magro));
        const TVendaOpcoesEPadroes m = api.ObterContexto(0, 0);
        QVERIFY(m.Canais.isEmpty() && m.TabelasPreco.isEmpty() && m.Condicoes.isEmpty());
        QVERIFY(m.MotivosBonificacao.isEmpty() && m.Locais.isEmpty());
        QCOMPARE(m.IdCanalVenda, 0);
        QCOMPARE(m.DescricaoCanalVenda, QString());
        QVERIFY(!m.ExigeIdExterno);
        QCOMPARE(m.FormaAplicacaoDesconto, 0);
        // A member left intact is still read, so the bad ones around it do not spoil the rest of
        // the context.
        QCOMPARE(m.IdTabelaPreco, 5);
    }

    // The page read: the table, the products and presentations in order, a price only where the table has
    // one, and the lenient members.
    void leituraDosProdutos()
    {
        // The second product bends two members: controla_estoque is a text, and the presentation
        // without a price gets a numeric preco_venda. Neither may raise an error.
        const QByteArray segundo =
            TrocarTrecho(TrocarTrecho(ProdutoJSON(43, "SKU-43"), "\"controla_estoque\":true",
                                      "\"controla_estoque\":\"sim\""),
                         "\"possui_preco\":false,", "\"possui_preco\":false,\"preco_venda\":7,");
        Servidor().Rotear(
            "GET", "/v1/vendas-pedidos/*",
            TRespostaRoteirizada::Json(200, PaginaJSON({ProdutoJSON(42, "SKU-42"), segundo}, true)));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(),
                                                    u"/vendas-pedidos"_s);
        const TVendaPaginaProdutos pagina = api.ListarProdutos({}, 0, 0, 0, 1, 50, 0);
        QCOMPARE(pagina.IdTabelaPreco, 5);
        QCOMPARE(pagina.DescricaoTabelaPreco, u"Varejo"_s);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Produtos.size(), 2);
        const TVendaOpcaoProduto &p = pagina.Produtos.first();
        QCOMPARE(p.IdProduto, 42);
        QCOMPARE(p.CodigoInterno, u"SKU-42"_s);
        QVERIFY(p.ControlaEstoque && !p.ControlaLote && !p.ControlaValidade && p.ControlaNumeroSerie);
        // Trailing zeros are dropped on reading: "12.500000" comes back as 12.5.
        QCOMPARE(p.QuantidadeDisponivelBase.ParaTextoInvariante(), u"12.5"_s);
        QCOMPARE(p.Apresentacoes.size(), 2);
        const TVendaOpcaoApresentacao &un = p.Apresentacoes.at(0);
        QCOMPARE(un.IdProdutoApresentacao, 420);
        QCOMPARE(un.SiglaUnidadeMedida, u"UN"_s);
        QVERIFY(un.ApresentacaoBase && un.PossuiPreco);
        // Compared by value and not by scale, so "10.5000" equals 10.5. The same holds below for
        // the factor "12.000000" and the integer 12.
        QCOMPARE(un.PrecoVenda, TNumeroDecimal::DeTextoInvariante(u"10.5"_s));
        QCOMPARE(un.DescontoMaximo, TNumeroDecimal::DeTextoInvariante(u"5.25"_s));
        const TVendaOpcaoApresentacao &cx = p.Apresentacoes.at(1);
        QCOMPARE(cx.IdProdutoApresentacao, 421);
        QCOMPARE(cx.FatorConversao, TNumeroDecimal::DeInteiro(12));
        QVERIFY(!cx.ApresentacaoBase && !cx.PossuiPreco);
        // The JSON has no preco_venda here, and PossuiPreco is false, so the price stays at zero
        // instead of raising an error.
        QCOMPARE(cx.PrecoVenda, TNumeroDecimal::Zero());
        // Without a price in the table, whatever "preco_venda" holds is not read.
        QCOMPARE(pagina.Produtos.at(1).IdProduto, 43);
        // "sim" is not a JSON boolean and is read as false.
        QVERIFY(!pagina.Produtos.at(1).ControlaEstoque);
        QCOMPARE(pagina.Produtos.at(1).Apresentacoes.at(1).PrecoVenda, TNumeroDecimal::Zero());
    }

    // Every refusal of both readers, with the response's status.
    void falhas_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFalha().size(); ++i)
            QTest::newRow(CasosFalha().at(i).Nome) << i;
    }

    void falhas()
    {
        QFETCH(int, caso);
        const TCasoFalha &c = CasosFalha().at(caso);
        // The wildcard gives the case's body to either reader, whatever ids the call sends.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(), u"/vendas"_s);
        if (c.Operacao == TOperacao::Contexto)
            QCOMPARE(DescreverFalhaAPI([&api] { api.ObterContexto(3, 7); }), c.Esperado);
        else
            QCOMPARE(DescreverFalhaAPI([&api] { api.ListarProdutos(u"x"_s, 3, 7, 5, 1, 50, 0); }),
                     c.Esperado);
    }

    // The cache of one context: a product seen costs no request, a new context empties it.
    void cacheDoContexto()
    {
        // Answers whatever the two exact routes below do not match. An empty page stands for a
        // product that is not offered, which is how ids 99 and, under table 6, 42 and 44 come back
        // as not found.
        Servidor().Rotear("GET", "/v1/vendas/*", TRespostaRoteirizada::Json(200, PaginaJSON({})));
        // The request ObterProduto makes for one id: a page of size 1, filtered by id_produto,
        // with an empty search.
        Servidor().Rotear(
            "GET",
            "/v1/vendas/"
            "opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3&id_pessoa=7&id_tabela_preco=5"
            "&id_produto=42&pesquisa=",
            TRespostaRoteirizada::Json(200, PaginaJSON({ProdutoJSON(42, "SKU-42")})));
        Servidor().Rotear(
            "GET",
            "/v1/vendas/"
            "opcoes-produtos?pagina=1&tamanho_pagina=20&id_canal_venda=3&id_pessoa=7&id_tabela_preco=5"
            "&id_produto=0&pesquisa=paraf",
            TRespostaRoteirizada::Json(
                200, PaginaJSON({ProdutoJSON(43, "SKU-43"), ProdutoJSON(44, "SKU-44")}, true)));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(), u"/vendas"_s);
        TVendaProdutoFontePesquisa fonte(&api);
        // These three ids go into every query the source sends, and the cached products belong to
        // them.
        fonte.DefinirContexto(3, 7, 5);
        TVendaOpcaoProduto produto;
        TItemPesquisa item;

        // Nothing to ask for an id that names no product.
        QVERIFY(!fonte.ObterProduto(0, produto));
        // Zero and negative ids return false at once, without reaching the client.
        QVERIFY(!fonte.ObterPorId(-5, item));
        QCOMPARE(AlvosNovos().size(), 0);

        // The first lookup costs one request. The repeat and ObterPorId are then answered from the
        // same cache, so the total stays at 1.
        QVERIFY(fonte.ObterProduto(42, produto));
        QCOMPARE(produto.CodigoInterno, u"SKU-42"_s);
        QVERIFY(fonte.ObterProduto(42, produto));
        QVERIFY(fonte.ObterPorId(42, item));
        QCOMPARE(item.Codigo, u"SKU-42"_s);
        QCOMPARE(AlvosNovos().size(), 1);

        // What the dialog listed is found again without a request.
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 20, u" paraf "_s);
        // The search was typed as " paraf ". It is trimmed before sending, otherwise the exact
        // route would not match and the page would be empty.
        QCOMPARE(pagina.Itens.size(), 2);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Itens.at(1).Id, 44);
        // Product 44 was never asked for by id. It comes from the search page, so the total is 2:
        // one lookup and one search.
        QVERIFY(fonte.ObterProduto(44, produto));
        QCOMPARE(produto.IdProduto, 44);
        QCOMPARE(AlvosNovos().size(), 2);

        // A product added by a line is cached in place of the one with its id.
        TVendaOpcaoProduto retirado = produto;
        retirado.DescricaoProduto = u"Parafuso antigo"_s;
        // Same id with another description: the entry put in by hand must win over the one the
        // search stored.
        fonte.AdicionarProduto(retirado);
        QVERIFY(fonte.ObterProduto(44, produto));
        QCOMPARE(produto.DescricaoProduto, u"Parafuso antigo"_s);

        // A product the server does not offer: asked, not found, not cached.
        QVERIFY(!fonte.ObterProduto(99, produto));
        // A failed lookup resets the output, which still held product 44 from the step before.
        QCOMPARE(produto.IdProduto, 0);
        QVERIFY(!fonte.ObterProduto(99, produto));
        // Each of the two misses cost a request, taking the total from 2 to 4. Because a miss is
        // not remembered, the next lookup asks the server again.
        QCOMPARE(AlvosNovos().size(), 4);

        // A new price table: the same product is asked again, under the new context.
        fonte.DefinirContexto(3, 7, 6);
        // Only the table changed, from 5 to 6, and that is enough to drop everything, including
        // the product added by hand. Both lookups go to the server and find nothing there.
        QVERIFY(!fonte.ObterProduto(42, produto));
        QVERIFY(!fonte.ObterProduto(44, produto));
        const QList<QByteArray> alvos = AlvosNovos();
        QCOMPARE(alvos.size(), 6);
        // The first four targets belong to the old context, so index 4 is the first request made
        // under table 6.
        QCOMPARE(alvos.at(4),
                 QByteArray("/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=3"
                            "&id_pessoa=7&id_tabela_preco=6&id_produto=42&pesquisa="));
    }

    // A typed code is accepted only when the search answers exactly one product.
    void codigoDigitado_data()
    {
        // How many products the server returns for the typed code.
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("nenhum produto") << 0 << false;
        QTest::newRow("um produto") << 1 << true;
        QTest::newRow("dois produtos") << 2 << false;
    }

    void codigoDigitado()
    {
        QFETCH(int, linhas);
        QFETCH(bool, aceito);
        QList<QByteArray> produtos;
        // Ids and codes advance together: 42 with SKU-42, then 43 with SKU-43.
        for (int i = 0; i < linhas; ++i)
            produtos.append(ProdutoJSON(42 + i, "SKU-4" + QByteArray::number(2 + i)));
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/*",
                          TRespostaRoteirizada::Json(200, PaginaJSON(produtos)));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(),
                                                    u"/vendas-orcamentos"_s);
        TVendaProdutoFontePesquisa fonte(&api);
        fonte.DefinirContexto(4, 0, 5);
        TItemPesquisa item;
        // A non-zero id set beforehand, so the check below proves that a refused code clears the
        // item.
        item.Id = 1;
        // A code made only of blanks is refused without asking the server.
        QVERIFY(!fonte.ObterPorCodigo(u"   "_s, item));
        QCOMPARE(item.Id, 0);
        QCOMPARE(AlvosNovos().size(), 0);

        // With two rows the code is refused even though the first one is exactly SKU-42. What
        // decides is the number of answers, not a match of the text.
        QCOMPARE(fonte.ObterPorCodigo(u" SKU-42 "_s, item), aceito);
        // The code is sent trimmed, and a page of two is enough to tell a single match from
        // several.
        QCOMPARE(AlvosNovos(),
                 QList<QByteArray>{"/v1/vendas-orcamentos/opcoes-produtos?pagina=1&tamanho_pagina=2"
                                   "&id_canal_venda=4&id_pessoa=0&id_tabela_preco=5&id_produto=0"
                                   "&pesquisa=SKU-42"});
        QCOMPARE(item.Id, aceito ? 42 : 0);
        QCOMPARE(item.Codigo, aceito ? u"SKU-42"_s : QString());
        QCOMPARE(item.Descricao, aceito ? u"Parafuso"_s : QString());
        QCOMPARE(item.Complemento, aceito ? u"SKU-42"_s : QString());
        // The field holds the number of presentations, and ProdutoJSON gives each product two: UN
        // and CX.
        QCOMPARE(item.ValorDoCampo(u"apresentacoes"_s), aceito ? u"2"_s : QString());
    }

    // What the search row says is available, in the base presentation's unit.
    void disponivel_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosDisponivel().size(); ++i)
            QTest::newRow(CasosDisponivel().at(i).Nome) << i;
    }

    // Builds the product in memory and converts it directly, so neither the server nor the client
    // takes part.
    void disponivel()
    {
        QFETCH(int, caso);
        const TCasoDisponivel &c = CasosDisponivel().at(caso);
        TVendaOpcaoProduto produto;
        produto.IdProduto = 42;
        produto.ControlaEstoque = c.ControlaEstoque;
        produto.QuantidadeDisponivelBase = TNumeroDecimal::DeTextoInvariante(c.Quantidade);
        for (const auto &[sigla, casas, base] : c.Apresentacoes) {
            TVendaOpcaoApresentacao apresentacao;
            apresentacao.SiglaUnidadeMedida = sigla;
            apresentacao.CasasDecimaisQuantidade = casas;
            apresentacao.ApresentacaoBase = base;
            produto.Apresentacoes.append(apresentacao);
        }
        const TItemPesquisa item = ItemPesquisaDoProdutoVenda(produto);
        // The two fields come in a fixed order, with the presentation count first and the
        // availability second.
        QCOMPARE(item.Campos.size(), 2);
        QCOMPARE(item.Campos.at(0).Nome, u"apresentacoes"_s);
        // Counts all the presentations, not only those marked as base.
        QCOMPARE(item.Campos.at(0).Valor, QString::number(c.Apresentacoes.size()));
        QCOMPARE(item.Campos.at(0).PapelVisual, pvpPadrao);
        QCOMPARE(item.Campos.at(1).Nome, u"disponivel"_s);
        QCOMPARE(item.Campos.at(1).Valor, ComSeparador(c.Texto));
        QCOMPARE(item.Campos.at(1).PapelVisual, c.Papel);
    }

    // A stock finer than its unit no longer fails the whole search.
    void pesquisaComSaldoFracionado()
    {
        // This product has 12.5 in stock while its base unit UN has no decimal places.
        Servidor().Rotear("GET", "/v1/vendas/*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({ProdutoJSON(42, "SKU-42")})));
        const TVendaDadosAuxiliaresAcessoRemoto api(HTTP(), SessaoContextoAutenticado(), u"/vendas"_s);
        TVendaProdutoFontePesquisa fonte(&api);
        // DefinirContexto was not called, so channel, person and price table go out as 0 in the
        // target checked below.
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 20, {});
        QCOMPARE(pagina.Itens.size(), 1);
        QCOMPARE(pagina.Itens.first().ValorDoCampo(u"disponivel"_s), ComSeparador(u"12,5 UN"_s));
        QCOMPARE(pagina.Itens.first().PapelDoCampo(u"disponivel"_s), pvpPositivo);
        QCOMPARE(AlvosNovos(),
                 QList<QByteArray>{"/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=20"
                                   "&id_canal_venda=0&id_pessoa=0&id_tabela_preco=0&id_produto=0"
                                   "&pesquisa="});
    }

    // A null client is refused.
    void clienteNulo()
    {
        // The constructor itself raises the error, so a source without a client never comes to
        // exist.
        QCOMPARE(DescreverFalhaAPI([] { TVendaProdutoFontePesquisa fonte(nullptr); }),
                 u"EArgumentException: AAPI"_s);
    }
};

// The class uses Q_OBJECT inside a .cpp, so the .moc included at the end supplies its meta-object
// code. That include has to come after the full class definition.
QUELVORA_TESTE_MAIN(tst_venda_dados_auxiliares, TTesteVendaDadosAuxiliares)

} // namespace tst_venda_dados_auxiliares

#include "tst_venda_dados_auxiliares.moc"
