/*
 * Drives the remote product client against a fake HTTP server and checks both directions of its
 * JSON. Small builders paste together reply texts, which the fake server returns or the reader
 * parses directly, while one filled product and its expected body fix the writing side. The same
 * expected body serves the writer test and the create and update calls, so the product and that
 * text must change together. One logged-in session and its server live for the whole run, and a
 * mark taken before each test separates its requests from earlier ones.
 */
#include "catalog/produto_acesso_remoto.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_acesso_remoto {

namespace {

// Takes the number as text so that values such as 0.000001 or 1.123456789 keep exactly the places
// written, which the scale tests depend on; a floating-point literal could not promise that.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// ADesconto is pasted in as raw JSON, so the caller supplies the quotes: "null" gives a price with
// no maximum discount, "\"5.5\"" gives the string 5.5. The other decimals are fixed strings
// already padded to their scales.
QByteArray Preco(int AId, const char *ADesconto)
{
    return "{\"id_produto_apresentacao_preco\":" + QByteArray::number(AId) +
           ",\"uuid_produto_apresentacao_preco\":\"p-" + QByteArray::number(AId) +
           "\",\"id_tabela_preco\":2,\"descricao_tabela_preco\":\"Varejo\",\"tabela_padrao\":true,"
           "\"preco_venda\":\"12.5000\",\"tipo_formacao\":2,\"percentual_formacao\":\"25.0000\","
           "\"custo_apresentacao_formacao\":\"10.00000000\",\"desconto_maximo\":" +
           QByteArray(ADesconto) + ",\"versao\":4}";
}

// AQuantidade is put between quotes here, but ACodigos and APrecos go in raw and must be complete
// JSON arrays. That lets a test pass "[null]" or "[\"x\"]" to plant an item of the wrong kind.
QByteArray Apresentacao(int AId, bool ABase, const char *AQuantidade = "1.000000",
                        const QByteArray &ACodigos = "[]", const QByteArray &APrecos = "[]")
{
    return "{\"id_produto_apresentacao\":" + QByteArray::number(AId) + ",\"uuid_produto_apresentacao\":\"a-" +
           QByteArray::number(AId) +
           "\",\"id_unidade_medida\":1,\"descricao_unidade_medida\":\"Unidade\",\"sigla_unidade_medida\":"
           "\"UN\","
           "\"descricao_apresentacao\":\"Apresenta\\u00e7\\u00e3o " +
           QByteArray::number(AId) + "\",\"quantidade_unidade_base\":\"" + AQuantidade +
           "\",\"apresentacao_base\":" + (ABase ? "true" : "false") + ",\"codigo_interno\":\"SKU" +
           QByteArray::number(AId) + "\",\"ativo\":true,\"versao\":3,\"codigos\":" + ACodigos +
           ",\"precos\":" + APrecos + "}";
}

// Carries no comma at either end; Produto supplies the one before it. The flags mix true and false
// so that a reader that confused neighbouring members has a chance of being caught.
const QByteArray Empresa = "\"empresa\":{\"ativo\":true,\"permite_compra\":false,\"permite_venda\":true,"
                           "\"controla_estoque\":true,\"controla_lote\":true,\"controla_validade\":false,"
                           "\"controla_numero_serie\":true,\"versao\":9}";

// AApresentacoes and AExtra are inserted right after another member, so a text that isn't empty
// must begin with its own comma. Passing AExtra replaces the default null category and brand, and
// a caller that wants them must then write them itself. ACusto is quoted here.
QByteArray Produto(const QByteArray &AApresentacoes, const char *ACusto = "7.12345678",
                   const QByteArray &AExtra = ",\"id_categoria_produto\":null,\"id_marca_produto\":null")
{
    return "{\"id_produto\":41,\"uuid_produto\":\"u-41\",\"id_produto_modelo\":6" + AExtra +
           ",\"descricao_produto\":\"Caf\\u00e9\",\"descricao_reduzida\":\"Cafe\",\"descricao_aplicacao\":"
           "\"Bebida\","
           "\"observacao\":null,\"versao\":12," +
           Empresa + ",\"custo\":{\"custo_referencia_base\":\"" + ACusto + "\",\"versao\":2}" +
           AApresentacoes + "}";
}

// A product with every kind of nested item: a stored presentation with a stored code and price, a new one,
// and a deleted one; a configured model.
TProdutoGravacao Referencia()
{
    TProdutoGravacao produto;
    // Id 0 stands for no category and is written as null, while the brand below goes out as the
    // number 5.
    produto.IdCategoria = 0;
    produto.IdMarca = 5;
    produto.Descricao = u"Café \"moído\""_s;
    produto.DescricaoReduzida = u"Café"_s;
    produto.DescricaoAplicacao = u"Bebida"_s;
    produto.Observacao = u"linha1\nlinha2"_s;
    produto.Versao = 12;
    // Filled by position: active, purchase, sale and stock flags, then the inner group with lot,
    // expiry and serial number, then the version. Reordering the fields of the struct would
    // silently shift these values, and the body comparison would show it.
    produto.Empresa = {true, false, true, true, {true, false, true}, 9};
    // Version 0 means nothing stored yet, so the expected "custo" object has no "versao" member;
    // 7.5 is padded to 7.50000000.
    produto.Custo = {D("7.5"), 0};
    produto.CustoInformado = true;

    // Stored code: its id 3 and version 2 are sent, but the uuid is not part of the expected body.
    TProdutoCodigo gtin{3, u"c-3"_s, TipoCodigoGTIN, u"7891234567895"_s, false, true, 2, ecrAlterado};
    // New code: id 0 becomes null and version 0 drops the "versao" member, leaving the state
    // "novo" to tell what it is.
    TProdutoCodigo novoCodigo{0, QString(), TipoCodigoAlternativo, u"ABC-1"_s, false, true, 0, ecrNovo};
    // Neither the state nor the maximum discount is set, so this price also pins the defaults: it
    // must be written as "sem_alteracao" with a null discount.
    TProdutoPreco preco;
    preco.Id = 8;
    preco.IdTabelaPreco = 2;
    preco.PrecoVenda = D("12.5");
    preco.TipoFormacao = TipoFormacaoAcrescimo;
    preco.PercentualFormacao = D("25");
    preco.CustoApresentacaoFormacao = D("10");
    preco.Versao = 4;
    TProdutoPreco novoPreco;
    novoPreco.IdTabelaPreco = 3;
    novoPreco.PrecoVenda = D("9.99");
    novoPreco.TipoFormacao = TipoFormacaoManual;
    // A discount of zero is a value, not an absence: it must be written as "0.0000", where the
    // price above without one gives null.
    novoPreco.DescontoMaximo = TNumeroDecimalOpcional::DeValor(D("0"));
    novoPreco.Estado = eprNovo;

    TProdutoApresentacao base;
    base.Id = 20;
    base.IdUnidadeMedida = 1;
    base.Descricao = u"Unidade"_s;
    base.QuantidadeUnidadeBase = D("1");
    base.ApresentacaoBase = true;
    // The internal code is filled in although the expected body has no member for it, so writing
    // it by mistake would break the comparison.
    base.CodigoInterno = u"SKU20"_s;
    base.Ativo = true;
    base.Versao = 3;
    base.Codigos = {gtin, novoCodigo};
    base.Precos = {preco, novoPreco};
    // New presentation with id and version left at their defaults, and with no codes or prices:
    // the id goes out as null, the version is left out, and both lists are still written as empty
    // arrays.
    TProdutoApresentacao caixa;
    caixa.IdUnidadeMedida = 4;
    caixa.Descricao = u"Caixa"_s;
    caixa.QuantidadeUnidadeBase = D("12.5");
    caixa.Ativo = true;
    caixa.Estado = earNova;
    TProdutoApresentacao antiga;
    antiga.Id = 21;
    antiga.IdUnidadeMedida = 4;
    antiga.Descricao = u"Fardo"_s;
    // The smallest step the six-place scale can hold, so it must pass unchanged; one more place is
    // refused in escritaRecusaCasasDemais.
    antiga.QuantidadeUnidadeBase = D("0.000001");
    antiga.Versao = 1;
    antiga.Estado = earExcluida;
    // The base is held twice, here and as the first item of the list. The expected body takes the
    // presentations from the list and has no separate object for the base.
    produto.ApresentacaoBase = base;
    produto.Apresentacoes = {base, caixa, antiga};

    produto.Modelo.Configurar = true;
    produto.Modelo.TrabalhaVariacoes = true;
    // Codes and descriptions of the attribute and its options are for display: the body carries
    // just their ids and the attribute's order.
    produto.Modelo.Atributos = {
        {4, u"TAM"_s, u"Tamanho"_s, 1, {{11, u"P"_s, u"Pequeno"_s}, {12, u"M"_s, u"Médio"_s}}}};
    produto.Modelo.Combinacoes = {{77, u"Café - Pequeno"_s, u"SKU77"_s, u"P"_s, {11}}};
    return produto;
}

const QByteArray CorpoReferencia =
    "{\"id_categoria_produto\":null,\"id_marca_produto\":5,\"descricao_produto\":\"Caf\\u00E9 "
    "\\\"mo\\u00EDdo\\\"\","
    "\"descricao_reduzida\":\"Caf\\u00E9\",\"descricao_aplicacao\":\"Bebida\",\"observacao\":"
    "\"linha1\\u000Alinha2\","
    "\"versao\":12,"
    "\"modelo\":{\"trabalha_variacoes\":true,\"atributos\":[{\"id_produto_atributo\":4,\"ordem\":1,"
    "\"opcoes\":"
    "[{\"id_produto_atributo_opcao\":11},{\"id_produto_atributo_opcao\":12}]}],\"combinacoes\":[{"
    "\"descricao_produto\":\"Caf\\u00E9 - Pequeno\",\"chave_variacao\":\"P\",\"ids_opcoes\":[11]}]},"
    "\"empresa\":{\"ativo\":true,\"permite_compra\":false,\"permite_venda\":true,\"controla_estoque\":true,"
    "\"controla_lote\":true,\"controla_validade\":false,\"controla_numero_serie\":true,\"versao\":9},"
    "\"custo\":{\"custo_referencia_base\":\"7.50000000\"},"
    "\"apresentacoes\":["
    "{\"id_produto_apresentacao\":20,\"id_unidade_medida\":1,\"descricao_apresentacao\":\"Unidade\","
    "\"quantidade_unidade_base\":\"1.000000\",\"apresentacao_base\":true,\"ativo\":true,\"versao\":3,"
    "\"estado\":\"sem_alteracao\",\"codigos\":["
    "{\"id_produto_codigo\":3,\"tipo_codigo\":2,\"codigo\":\"7891234567895\",\"principal\":false,\"ativo\":"
    "true,"
    "\"versao\":2,\"estado\":\"alterado\"},"
    "{\"id_produto_codigo\":null,\"tipo_codigo\":3,\"codigo\":\"ABC-1\",\"principal\":false,\"ativo\":true,"
    "\"estado\":\"novo\"}],\"precos\":["
    "{\"id_produto_apresentacao_preco\":8,\"id_tabela_preco\":2,\"preco_venda\":\"12.5000\",\"tipo_"
    "formacao\":2,"
    "\"percentual_formacao\":\"25.0000\",\"custo_apresentacao_formacao\":\"10.00000000\",\"desconto_maximo\":"
    "null,"
    "\"versao\":4,\"estado\":\"sem_alteracao\"},"
    "{\"id_produto_apresentacao_preco\":null,\"id_tabela_preco\":3,\"preco_venda\":\"9.9900\",\"tipo_"
    "formacao\":1,"
    "\"percentual_formacao\":\"0.0000\",\"custo_apresentacao_formacao\":\"0.00000000\",\"desconto_maximo\":"
    "\"0.0000\",\"estado\":\"novo\"}]},"
    "{\"id_produto_apresentacao\":null,\"id_unidade_medida\":4,\"descricao_apresentacao\":\"Caixa\","
    "\"quantidade_unidade_base\":\"12.500000\",\"apresentacao_base\":false,\"ativo\":true,\"estado\":"
    "\"novo\","
    "\"codigos\":[],\"precos\":[]},"
    "{\"id_produto_apresentacao\":21,\"id_unidade_medida\":4,\"descricao_apresentacao\":\"Fardo\","
    "\"quantidade_unidade_base\":\"0.000001\",\"apresentacao_base\":false,\"ativo\":false,\"versao\":1,"
    "\"estado\":\"excluido\",\"codigos\":[],\"precos\":[]}]}";

} // namespace

// Qt Test calls the private slots in the order declared and pairs a slot with the one of the same
// name ending in _data. All tests share FSessao, so a route set in one may still be there in the
// next; each test therefore sets the routes it relies on.
class TTesteProdutoAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Count of requests the server had recorded when the current test began; Novas starts reading
    // from here.
    qsizetype FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Builds a fresh client for each use from the shared session, so nothing is carried from one
    // call to the next. It needs the login done in initTestCase.
    TProdutoAcessoRemoto API() const
    {
        return TProdutoAcessoRemoto(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
    }
    // Skips the first FMarca entries, so with 5 requests recorded before the test and 4 made by
    // it, the four are returned at indices 0 to 3. With none made, the list is empty.
    QList<TRequisicaoGravada> Novas() const { return FSessao->Servidor().Requisicoes().mid(FMarca); }

private Q_SLOTS:
    // Runs once before all tests. Requests recorded during login come before the first mark and so
    // never count as a test's own.
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Runs before each test and also before each data row, so rows of the same test don't see one
    // another's requests.
    void init() { FMarca = FSessao->Servidor().QuantidadeRequisicoes(); }

    // The whole body byte for byte: member order, nulls for new ids, versions only above 0, decimals padded
    // to their scales, the deleted presentation sent, the combination's product id and code left out.
    void corpoDeReferencia()
    {
        QCOMPARE(EscreverJSON(EscreverProdutoJSON(Referencia())), CorpoReferencia);
        // The attributes and combinations are still filled in; clearing Configurar alone must
        // remove the whole "modelo" member.
        TProdutoGravacao semModelo = Referencia();
        semModelo.Modelo.Configurar = false;
        QVERIFY(!EscreverJSON(EscreverProdutoJSON(semModelo)).contains("\"modelo\""));
        // The opposite case: with Configurar set and nothing else, the member must be present with
        // empty arrays, not null or missing.
        TProdutoGravacao modeloVazio;
        modeloVazio.Modelo.Configurar = true;
        QVERIFY(
            EscreverJSON(EscreverProdutoJSON(modeloVazio))
                .contains("\"modelo\":{\"trabalha_variacoes\":false,\"atributos\":[],\"combinacoes\":[]}"));
    }

    // A decimal with more places than its member's scale is refused, never rounded, and nothing is sent.
    void escritaRecusaCasasDemais_data()
    {
        // The number picks a branch in the test below, where anything other than 0, 1 or 2 falls
        // into the discount case. A new row therefore needs its own branch.
        QTest::addColumn<int>("caso");
        QTest::newRow("custo com 9 casas") << 0;
        QTest::newRow("quantidade com 7 casas") << 1;
        QTest::newRow("preco com 5 casas") << 2;
        QTest::newRow("desconto com 5 casas") << 3;
    }
    void escritaRecusaCasasDemais()
    {
        QFETCH(int, caso);
        TProdutoGravacao produto = Referencia();
        // Each value has exactly one place more than its scale allows: nine against 8 for the
        // cost, seven against 6 for the quantity, five against 4 for the price and the discount.
        if (caso == 0)
            produto.Custo.CustoReferenciaBase = D("1.123456789");
        else if (caso == 1)
            produto.Apresentacoes[1].QuantidadeUnidadeBase = D("0.0000001");
        else if (caso == 2)
            produto.Apresentacoes[0].Precos[0].PrecoVenda = D("1.00001");
        else
            produto.Apresentacoes[0].Precos[0].DescontoMaximo = TNumeroDecimalOpcional::DeValor(D("1.00001"));
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimal, EscreverProdutoJSON(produto));
        // With a success reply waiting, a request that did get out would not fail for lack of a
        // route, so the ENumeroDecimal expected next has to come from writing the body.
        Servidor().Rotear("POST", "/v1/produtos", TRespostaRoteirizada::Json(201, "{}"));
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimal, API().Criar(produto));
        // Shows that the refusal happens before sending, not after a reply.
        QVERIFY(Novas().isEmpty());
    }

    // The four calls with their verbs, paths, bodies and expected statuses; the product as read.
    void chamadas()
    {
        // One price without a maximum discount and one with it, to check that null and a value are
        // told apart on reading.
        const QByteArray precos = "[" + Preco(8, "null") + "," + Preco(9, "\"5.5\"") + "]";
        const QByteArray codigos =
            "[{\"id_produto_codigo\":3,\"uuid_produto_codigo\":\"c-3\",\"tipo_codigo\":2,"
            "\"codigo\":\"7891234567895\",\"principal\":true,\"ativo\":true,\"versao\":1}]";
        // The same reply serves GET, POST and PUT. Its presentations come as a list with no
        // separate base object, so the base has to be found by the flag on item 20.
        const QByteArray resposta = Produto(
            ",\"apresentacoes\":[" + Apresentacao(20, true, "1", codigos, precos) + "," +
                Apresentacao(21, false, "12.5") + "]",
            "7.12345678",
            ",\"id_categoria_produto\":3,\"descricao_categoria_produto\":\"Bebidas\",\"id_marca_produto\":5,"
            "\"descricao_marca_produto\":\"Acme\",\"modelo\":{\"id_produto_modelo\":6,\"uuid_produto_"
            "modelo\":"
            "\"m-6\",\"descricao_modelo\":\"Caf\\u00e9\",\"versao\":1,\"trabalha_variacoes\":true,"
            "\"tem_historico\":false,\"atributos\":[{\"id_produto_atributo\":4,\"codigo\":\"TAM\","
            "\"descricao_atributo\":\"Tamanho\",\"ordem\":1,\"opcoes\":[{\"id_produto_atributo_opcao\":11,"
            "\"codigo\":\"P\",\"descricao_opcao\":\"Pequeno\"}]}],\"combinacoes\":[{\"id_produto\":77,"
            "\"descricao_produto\":\"Caf\\u00e9 - Pequeno\",\"codigo_interno\":\"SKU77\",\"chave_variacao\":"
            "\"P\",\"ids_opcoes\":[11]}]}");
        // The statuses are part of the check: 201 for create, 200 for read and update, 204 with an
        // empty body for delete.
        Servidor().Rotear("GET", "/v1/produtos/41", TRespostaRoteirizada::Json(200, resposta));
        Servidor().Rotear("POST", "/v1/produtos", TRespostaRoteirizada::Json(201, resposta));
        Servidor().Rotear("PUT", "/v1/produtos/41", TRespostaRoteirizada::Json(200, resposta));
        Servidor().Rotear("DELETE", "/v1/produtos/41", TRespostaRoteirizada::Json(204, QByteArray()));

        const TProduto produto = API().Obter(41);
        QCOMPARE(produto.Id, 41);
        QCOMPARE(produto.IdModelo, 6);
        QCOMPARE(produto.IdCategoria, 3);
        QCOMPARE(produto.DescricaoCategoria, u"Bebidas"_s);
        QCOMPARE(produto.DescricaoMarca, u"Acme"_s);
        QCOMPARE(produto.Descricao, u"Café"_s);
        // A null note reads as empty text.
        QCOMPARE(produto.Observacao, QString());
        QCOMPARE(produto.Empresa.Rastreabilidade.ControlaNumeroSerie, true);
        QCOMPARE(produto.Empresa.PermiteCompra, false);
        // All eight places must survive the reading; losing any digit would make the values
        // differ.
        QCOMPARE(produto.Custo.CustoReferenciaBase, D("7.12345678"));
        QCOMPARE(produto.Apresentacoes.size(), 2);
        QCOMPARE(produto.ApresentacaoBase.Id, 20);
        QCOMPARE(produto.Apresentacoes.at(1).QuantidadeUnidadeBase, D("12.5"));
        const TProdutoApresentacao &base = produto.Apresentacoes.at(0);
        QCOMPARE(base.Codigos.size(), 1);
        QCOMPARE(base.Codigos.at(0).Principal, true);
        QCOMPARE(base.Precos.size(), 2);
        QVERIFY(!base.Precos.at(0).DescontoMaximo.TemValor());
        QCOMPARE(base.Precos.at(1).DescontoMaximo.Valor(), D("5.5"));
        // Compared by value: the reply says "10.00000000" and this literal has no decimals.
        QCOMPARE(base.Precos.at(0).CustoApresentacaoFormacao, D("10"));
        // Items read from the API start as unchanged, the state a later save would send for them
        // as "sem_alteracao".
        QCOMPARE(base.Precos.at(0).Estado, eprSemAlteracao);
        QCOMPARE(produto.Modelo.Atributos.at(0).Opcoes.at(0).Descricao, u"Pequeno"_s);
        QCOMPARE(produto.Modelo.Combinacoes.at(0).IdsOpcoes, QList<int>{11});
        QCOMPARE(produto.Modelo.Combinacoes.at(0).CodigoInterno, u"SKU77"_s);

        TProdutoGravacao gravacao = Referencia();
        API().Criar(gravacao);
        // The id travels in the path alone; the body is the same as for the create, as the
        // comparisons below require.
        API().Atualizar(41, gravacao);
        API().Excluir(41);
        const QList<TRequisicaoGravada> novas = Novas();
        // The indices below follow the order of the calls above, the GET of Obter included, so a
        // call added in between shifts them.
        QCOMPARE(novas.size(), 4);
        QCOMPARE(novas.at(0).Metodo + ' ' + novas.at(0).Alvo, QByteArray("GET /v1/produtos/41"));
        QCOMPARE(novas.at(1).Metodo + ' ' + novas.at(1).Alvo, QByteArray("POST /v1/produtos"));
        QCOMPARE(novas.at(1).Corpo, CorpoReferencia);
        QCOMPARE(novas.at(2).Metodo + ' ' + novas.at(2).Alvo, QByteArray("PUT /v1/produtos/41"));
        QCOMPARE(novas.at(2).Corpo, CorpoReferencia);
        QCOMPARE(novas.at(3).Metodo + ' ' + novas.at(3).Alvo, QByteArray("DELETE /v1/produtos/41"));
        // Nothing in this test sets the header, so it must come from the session and be attached
        // to all four verbs, including those without a body.
        for (const TRequisicaoGravada &requisicao : novas)
            QCOMPARE(requisicao.Cabecalho("X-Quelvora-Empresa"), QByteArray("3"));

        // A create answered 200 is the response's own error, not a product.
        Servidor().Rotear("POST", "/v1/produtos", TRespostaRoteirizada::Json(200, resposta));
        // The reply body is the same valid product as before, so the status 200 in place of 201 is
        // the one thing that can cause the failure.
        QVERIFY_THROWS_EXCEPTION(EHTTPErro, API().Criar(gravacao));
    }

    // The reader's rules on presentations: without "apresentacoes" the base stands alone; of two bases the
    // later wins; no base leaves it empty; null category and brand read as none.
    void leituraDasApresentacoes()
    {
        // The reply has "apresentacao_base" and no list: presentation 30 must become both the base
        // and the single item of the list.
        TProduto produto =
            LerProdutoJSON(LerJSON(Produto(",\"apresentacao_base\":" + Apresentacao(30, true))));
        QCOMPARE(produto.IdCategoria, 0);
        QCOMPARE(produto.DescricaoCategoria, QString());
        QCOMPARE(produto.IdMarca, 0);
        QCOMPARE(produto.ApresentacaoBase.Id, 30);
        QCOMPARE(produto.Apresentacoes.size(), 1);
        QCOMPARE(produto.Apresentacoes.at(0).Id, 30);
        // With no "modelo" object the model stays empty, even though the reply still gives
        // "id_produto_modelo" as 6.
        QCOMPARE(produto.Modelo.Id, 0);

        // Items 31 and 33 both carry the base flag and a separate object offers 30. The result
        // must be 33: the list takes precedence over the object, even though the object comes
        // later in the text, and 30 is not added as a fourth item.
        produto = LerProdutoJSON(LerJSON(Produto(",\"apresentacoes\":[" + Apresentacao(31, true) + "," +
                                                 Apresentacao(32, false) + "," + Apresentacao(33, true) +
                                                 "],\"apresentacao_base\":" + Apresentacao(30, true))));
        QCOMPARE(produto.Apresentacoes.size(), 3);
        QCOMPARE(produto.ApresentacaoBase.Id, 33);

        produto = LerProdutoJSON(LerJSON(Produto(",\"apresentacoes\":[" + Apresentacao(32, false) + "]")));
        // Id 0 tells that no base was found; the presentation itself is still kept in the list.
        QCOMPARE(produto.ApresentacaoBase.Id, 0);
        QCOMPARE(produto.Apresentacoes.size(), 1);
    }

    // Every refusal of the product reader, with its own message.
    void leituraRecusada_data()
    {
        // Each row damages one spot of an otherwise readable product, so the message names the
        // member or item that was refused.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("custo com 9 casas")
            << Produto(",\"apresentacoes\":[]", "1.123456789") << u"Campo inválido: custo_referencia_base."_s;
        QTest::newRow("quantidade com 7 casas")
            << Produto(",\"apresentacoes\":[" + Apresentacao(1, true, "0.0000001") + "]")
            << u"Campo inválido: quantidade_unidade_base."_s;
        // The replacement adds a fifth place to the price, 12.5000 becoming 12.50001, and leaves
        // the other members of the price as they were.
        QTest::newRow("preco com 5 casas")
            << Produto(",\"apresentacoes\":[" +
                       Apresentacao(1, true, "1", "[]",
                                    "[" + Preco(1, "null").replace("12.5000", "12.50001") + "]") +
                       "]")
            << u"Campo inválido: preco_venda."_s;
        QTest::newRow("desconto com 5 casas")
            << Produto(",\"apresentacoes\":[" +
                       Apresentacao(1, true, "1", "[]", "[" + Preco(1, "\"1.00001\"") + "]") + "]")
            << u"Campo inválido: desconto_maximo."_s;
        // 7.5 would fit the scale, but it arrives as a JSON number; decimals are accepted as
        // strings. The replacement finds its target through the default cost of Produto, so
        // changing that default would leave the text untouched and this row without its fault.
        QTest::newRow("custo como numero")
            << Produto(",\"apresentacoes\":[]").replace("\"7.12345678\"", "7.5")
            << u"Campo inválido: custo_referencia_base."_s;
        QTest::newRow("apresentacao nao objeto")
            << Produto(",\"apresentacoes\":[1]") << u"A API retornou uma apresentação inválida."_s;
        // A null item is refused, not skipped.
        QTest::newRow("codigo nao objeto")
            << Produto(",\"apresentacoes\":[" + Apresentacao(1, true, "1", "[null]") + "]")
            << u"A API retornou um código de produto inválido."_s;
        QTest::newRow("preco nao objeto")
            << Produto(",\"apresentacoes\":[" + Apresentacao(1, true, "1", "[]", "[\"x\"]") + "]")
            << u"A API retornou um preço de produto inválido."_s;
    }
    void leituraRecusada()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mensagem);
        // Parsed outside the lambda so that a mistake in the JSON text itself fails the test
        // instead of passing for a refusal by the reader.
        const TJSONValor valor = LerJSON(json);
        QCOMPARE(MensagemDaFalha([&] { LerProdutoJSON(valor); }), mensagem);
    }

    // The search: its path with the text encoded and the integers as given; the rows in order; the envelope's
    // refusals with the API's own words.
    void listagem()
    {
        const QByteArray linha =
            "{\"id_produto\":41,\"codigo_interno\":\"SKU41\",\"descricao_produto\":\"Caf\\u00e9\","
            "\"descricao_aplicacao\":\"Bebida\",\"descricao_marca_produto\":\"Acme\","
            "\"descricao_categoria_produto\":\"Bebidas\",\"sigla_unidade_base\":\"UN\","
            "\"ativo\":false}";
        // The route is the full target with its query, so the order of the parameters counts, and
        // filters at 0 must be sent, not dropped. The reply pairs no rows with a next page, which
        // shows that the flag is read and not worked out from the row count.
        Servidor().Rotear(
            "GET",
            "/v1/produtos?pagina=1&tamanho_pagina=50&pesquisa=cafe&id_marca=0&id_categoria=0&situacao=0",
            TRespostaRoteirizada::Json(200, "{\"dados\":[],\"tem_proxima_pagina\":true}"));
        // The text "café x" must be encoded as UTF-8 bytes with %20 for the space, giving
        // caf%C3%A9%20x, and the category -1 must go out as it is.
        Servidor().Rotear(
            "GET",
            "/v1/"
            "produtos?pagina=2&tamanho_pagina=10&pesquisa=caf%C3%A9%20x&id_marca=5&id_categoria=-1&situacao="
            "2",
            TRespostaRoteirizada::Json(200, "{\"dados\":[" + linha + "],\"tem_proxima_pagina\":false}"));
        TProdutoPagina pagina = API().Listar(1, 50, u"cafe"_s, 0, 0, 0);
        QVERIFY(pagina.Produtos.isEmpty());
        QCOMPARE(pagina.TemProximaPagina, true);
        pagina = API().Listar(2, 10, u"café x"_s, 5, -1, 2);
        QCOMPARE(pagina.Produtos.size(), 1);
        QCOMPARE(pagina.Produtos.at(0).Descricao, u"Café"_s);
        QCOMPARE(pagina.Produtos.at(0).SiglaUnidadeBase, u"UN"_s);
        QCOMPARE(pagina.Produtos.at(0).Ativo, false);
        QCOMPARE(pagina.TemProximaPagina, false);

        // An empty search text still sends "pesquisa=" with nothing after it.
        const QByteArray alvo =
            "/v1/produtos?pagina=3&tamanho_pagina=1&pesquisa=&id_marca=0&id_categoria=0&situacao=0";
        // Three levels of damage: the envelope is not an object, its "dados" is not a list, a row
        // is not an object. Each has its own message.
        const QList<QPair<QByteArray, QString>> casos{
            {"[]", u"A API retornou uma lista inválida de produtos."_s},
            {"{\"dados\":null,\"tem_proxima_pagina\":false}", u"A API não retornou a lista de produtos."_s},
            {"{\"dados\":[1],\"tem_proxima_pagina\":false}", u"A API retornou um produto inválido."_s}};
        for (const auto &[corpo, mensagem] : casos) {
            // The same target is routed again in each round, so the test counts on the newest
            // reply being the one served.
            Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, corpo));
            QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { API().Listar(3, 1, QString(), 0, 0, 0); }), mensagem);
        }
        // Valid JSON of the wrong kind with status 200: the client must report it as EHTTPErro
        // with its own text for a single product.
        Servidor().Rotear("GET", "/v1/produtos/5", TRespostaRoteirizada::Json(200, "[1]"));
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { API().Obter(5); }),
                 u"A API retornou dados inválidos para o produto."_s);
    }
};

// A class with Q_OBJECT declared in a .cpp needs its generated .moc included at the end of the
// same file, or linking fails. That include stays outside the namespace, since the generated code
// names the class with its full scope.
QUELVORA_TESTE_MAIN(tst_produto_acesso_remoto, TTesteProdutoAcessoRemoto)

} // namespace tst_produto_acesso_remoto

#include "tst_produto_acesso_remoto.moc"
