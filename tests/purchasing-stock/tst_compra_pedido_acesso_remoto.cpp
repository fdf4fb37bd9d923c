/*
 * Runs the purchase order client and the product search source built on it against a fake server
 * inside a logged-in session. Before each test init clears the routes and marks how many requests
 * were already recorded, the test registers the answers it needs, and Novas returns what was sent
 * since the mark. Writes are checked by their verb, path and exact body, reads by the fields they
 * fill or the error they raise. Most failure cases are made by changing one piece of a valid JSON
 * fixture, so the fixtures and the pieces cut from them must stay in step.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_produto_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_pedido_acesso_remoto {

namespace {

// A released order that received part of its one line, with two instalments; nobody finished or reversed it.
const QByteArray CPedidoJSON =
    "{\"id_compra_pedido\":3000000001,\"uuid_compra_pedido\":\"7f1e\",\"id_empresa\":1,"
    "\"id_unidade_operacional\":2,\"id_fornecedor\":31,\"nome_fornecedor\":\"Atacado Sul\","
    "\"cpf_cnpj_fornecedor\":\"12345678000190\",\"numero_pedido\":17,\"situacao\":\"A\","
    "\"andamento\":\"PARCIAL\",\"pedido_em_utc\":\"2026-12-10T11:30:00.000Z\",\"previsto_para\":\"2026-12-"
    "20\","
    "\"condicao_pagamento\":\"30/60\",\"observacao\":\"Entregar pela "
    "manh\\u00e3\",\"valor_produtos\":\"240.00\","
    "\"forma_desconto\":\"P\",\"percentual_desconto\":\"10.0000\",\"valor_desconto\":\"24.00\","
    "\"valor_frete\":\"5.50\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"1.25\","
    "\"valor_total\":\"222.75\",\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\","
    "\"id_usuario_liberacao\":9,\"nome_usuario_liberacao\":\"maria\",\"id_usuario_finalizacao\":0,"
    "\"nome_usuario_finalizacao\":\"\",\"id_usuario_estorno\":0,\"nome_usuario_estorno\":null,"
    "\"motivo_finalizacao\":\"\",\"motivo_estorno\":\"\",\"criado_em_utc\":\"2026-12-10T11:31:00Z\","
    "\"alterado_em_utc\":\"2026-12-10T11:32:00Z\",\"liberado_em_utc\":\"2026-12-10T11:33:00Z\","
    "\"finalizado_em_utc\":null,\"versao\":4,"
    "\"itens\":[{\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\","
    "\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\","
    "\"quantidade_apresentacao\":\"10.000000\",\"quantidade_base\":\"120.000000\","
    "\"quantidade_base_recebida\":\"36.000000\",\"preco_unitario\":\"24.0000\",\"valor_total\":\"240.00\","
    "\"previsto_para\":null,\"observacao\":\"\"}],"
    "\"parcelas\":[{\"sequencia\":1,\"vencimento_previsto\":\"2027-01-09\",\"valor_previsto\":\"111.37\"},"
    "{\"sequencia\":2,\"vencimento_previsto\":\"2027-02-08\",\"valor_previsto\":\"111.38\"}]}";

// Differs from the full order on purpose: a draft still waiting, with no delivery date. The
// failure rows cut pieces out of this text, so its spelling and the order of its members matter to
// them.
const QByteArray CListaJSON =
    "{\"dados\":[{\"id_compra_pedido\":3000000001,\"numero_pedido\":17,\"id_fornecedor\":31,"
    "\"nome_fornecedor\":\"Atacado Sul\",\"situacao\":\"R\",\"andamento\":\"AGUARDANDO\","
    "\"pedido_em_utc\":\"2026-12-10T11:30:00Z\",\"previsto_para\":null,\"valor_total\":\"222.75\","
    "\"quantidade_itens\":1,\"versao\":2}],\"tem_proxima_pagina\":true}";

// Two presentations, so a search item built from this product shows "2" in
// "quantidade_apresentacoes". The factor "12.000000" occurs only once here, which lets one failure
// row change it alone.
const QByteArray CProdutoJSON =
    "{\"id_produto\":15,\"codigo_interno\":\"SKU-15\",\"descricao_produto\":\"Arruela\","
    "\"apresentacoes\":[{\"id_produto_apresentacao\":150,\"descricao_apresentacao\":\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"},"
    "{\"id_produto_apresentacao\":151,\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"}]}";

// An empty list gives "dados":[], a valid page with nothing found, which several tests use as the
// answer for an unknown product.
QByteArray PaginaProdutos(const QList<QByteArray> &AProdutos, bool ATemProxima = false)
{
    return "{\"dados\":[" + AProdutos.join(',') +
           "],\"tem_proxima_pagina\":" + (ATemProxima ? "true" : "false") + "}";
}

// Builds the smallest product the reader accepts: the internal code is "P" plus the id, as P16,
// and the presentations are an empty list rather than a missing member, which would be refused.
QByteArray OutroProduto(int AId, const QByteArray &ADescricao)
{
    return "{\"id_produto\":" + QByteArray::number(AId) + ",\"codigo_interno\":\"P" +
           QByteArray::number(AId) + "\",\"descricao_produto\":\"" + ADescricao + "\",\"apresentacoes\":[]}";
}

// Keeps the decimals in the tests as text with a dot, so values such as 0.0525 never pass through
// a binary floating-point number.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// An order with two lines, one with a delivery date and one without, and one instalment.
TCompraPedidoGravacao Gravacao(qint64 AVersao, const QDate &APrevistoPara)
{
    TCompraPedidoGravacao dados;
    dados.IdFornecedor = 31;
    // 08:30:00.007 at three hours behind UTC is 11:30:00.007Z, the instant in CCorpoCabecalho. The
    // 7 milliseconds show that they are sent, and padded to three digits.
    dados.PedidoEmUtc = QDateTime(QDate(2026, 12, 10), QTime(8, 30, 0, 7), QTimeZone(-3 * 3600));
    dados.PrevistoPara = APrevistoPara;
    dados.CondicaoPagamento = u"30"_s;
    dados.Observacao = u"Caf\u00e9\r\nsem a\u00e7\u00facar"_s;
    dados.FormaDesconto = u"V"_s;
    // The discount is by value here, yet the percentage is still sent, as the expected body shows.
    dados.PercentualDesconto = D(u"8.3333"_s);
    // Written with fewer decimals than the body carries, so the client has to fill them in: 20
    // goes as "20.00" and 5.5 as "5.50".
    dados.ValorDesconto = D(u"20"_s);
    dados.ValorFrete = D(u"5.5"_s);
    dados.ValorSeguro = D(u"0"_s);
    dados.ValorOutrasDespesas = D(u"1.25"_s);
    // With 0 the member "versao" is left out of the body, which is how a new order differs from a
    // stored one.
    dados.Versao = AVersao;
    // The second line has neither date nor note. The date must go as null, but the note as an
    // empty text.
    dados.Itens = {{420, D(u"10"_s), D(u"24"_s), QDate(2026, 12, 22), u"Urgente"_s},
                   {150, D(u"2.5"_s), D(u"0.0525"_s), QDate(), QString()}};
    dados.Parcelas = {{QDate(2027, 1, 9), D(u"226.75"_s)}};
    return dados;
}

// Shows the fixed scales of a line: six decimals for the quantity, four for the price and two for
// the instalment's value, so 2.5 goes as "2.500000" and 24 as "24.0000".
const QByteArray CCorpoItensParcelas =
    "\"itens\":[{\"id_produto_apresentacao\":420,\"quantidade_apresentacao\":\"10.000000\","
    "\"preco_unitario\":\"24.0000\",\"previsto_para\":\"2026-12-22\",\"observacao\":\"Urgente\"},"
    "{\"id_produto_apresentacao\":150,\"quantidade_apresentacao\":\"2.500000\",\"preco_unitario\":\"0.0525\","
    "\"previsto_para\":null,\"observacao\":\"\"}],"
    "\"parcelas\":[{\"vencimento_previsto\":\"2027-01-09\",\"valor_previsto\":\"226.75\"}]}";

// The expected body is cut in pieces because two members vary: "previsto_para" goes right after
// this one, and "versao", when sent, between CCorpoMeio and the lines.
const QByteArray CCorpoCabecalho = "{\"id_fornecedor\":31,\"pedido_em_utc\":\"2026-12-10T11:30:00.007Z\",";
// Ends in a comma, so either "versao" or the lines can follow it directly.
const QByteArray CCorpoMeio =
    "\"condicao_pagamento\":\"30\",\"observacao\":\"Caf\\u00E9\\u000D\\u000Asem a\\u00E7\\u00FAcar\","
    "\"forma_desconto\":\"V\",\"percentual_desconto\":\"8.3333\",\"valor_desconto\":\"20.00\","
    "\"valor_frete\":\"5.50\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"1.25\",";

enum class TOperacao
{
    Liberar,
    Finalizar,
    Estornar,
    Duplicar,
    Excluir
};

// One action and exactly what it sends.
struct TCasoAcao
{
    const char *Nome;
    TOperacao Operacao;
    // Duplicar takes no version, so its 0 is a filler and its body is an empty object.
    qint64 Versao;
    // A null text leaves "motivo" out of the body. Any other goes as given, with the blanks around
    // it kept, as the row that finishes with a balance shows.
    QString Motivo;
    QByteArray Metodo;
    QByteArray Alvo;
    // Empty for the deletion, which sends its version in the query of Alvo instead.
    QByteArray Corpo;
    // The status the fake server answers with, and the one the action has to accept: 201 for the
    // duplicate, 204 for the deletion and 200 for the rest.
    int Status;
};

const QList<TCasoAcao> &CasosAcao()
{
    static const QList<TCasoAcao> casos = {
        {"liberar", TOperacao::Liberar, 3, QString(), "POST", "/v1/compras/pedidos/12/liberar",
         "{\"versao\":3}", 200},
        {"finalizar sem motivo", TOperacao::Finalizar, 3, QString(), "POST",
         "/v1/compras/pedidos/12/finalizar", "{\"versao\":3}", 200},
        {"finalizar com saldo", TOperacao::Finalizar, 4, u" Fornecedor sem estoque "_s, "POST",
         "/v1/compras/pedidos/12/finalizar", "{\"versao\":4,\"motivo\":\" Fornecedor sem estoque \"}", 200},
        {"estornar", TOperacao::Estornar, 5, u"Pedido em duplicidade \u00e7"_s, "POST",
         "/v1/compras/pedidos/12/estornar", "{\"versao\":5,\"motivo\":\"Pedido em duplicidade \\u00E7\"}",
         200},
        {"estornar sem motivo", TOperacao::Estornar, 5, QString(), "POST", "/v1/compras/pedidos/12/estornar",
         "{\"versao\":5}", 200},
        {"duplicar", TOperacao::Duplicar, 0, QString(), "POST", "/v1/compras/pedidos/12/duplicar", "{}", 201},
        {"excluir", TOperacao::Excluir, 3, QString(), "DELETE", "/v1/compras/pedidos/12?versao=3", "", 204},
    };
    return casos;
}

void Executar(const TCompraPedidoAcessoRemoto &AAPI, const TCasoAcao &ACaso)
{
    // The order id is fixed at 12 because the paths in CasosAcao are written for it. A new value
    // of TOperacao needs its own case here, or its row would send nothing and fail the request
    // count.
    switch (ACaso.Operacao) {
    case TOperacao::Liberar:
        AAPI.Liberar(12, ACaso.Versao);
        break;
    case TOperacao::Finalizar:
        AAPI.Finalizar(12, ACaso.Versao, ACaso.Motivo);
        break;
    case TOperacao::Estornar:
        AAPI.Estornar(12, ACaso.Versao, ACaso.Motivo);
        break;
    case TOperacao::Duplicar:
        AAPI.Duplicar(12);
        break;
    case TOperacao::Excluir:
        AAPI.Excluir(12, ACaso.Versao);
        break;
    }
}

// Chooses which of the client's three readers falhasDeLeitura calls, since the same kind of defect
// is reported with a different message by each.
enum class TLeitura
{
    Pedido,
    Lista,
    Produtos
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    TLeitura Leitura;
    // The whole body of a 200 answer, so what fails is the reading and not the status.
    QByteArray Corpo;
    QString Esperado;
};

const QList<TCasoFalha> &CasosFalha()
{
    // These three are for an answer, or a row inside it, that isn't an object or isn't JSON at
    // all. A member that is missing or has the wrong type raises EJSONParseException with its name
    // instead.
    const QString pedido = u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou um pedido de compra inválido."_s;
    const QString lista = u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de pedidos inválida."_s;
    const QString produtos =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de produtos inválida."_s;
    const QString json = u"EJSONParseException: "_s;
    const QByteArray comProduto = PaginaProdutos({CProdutoJSON});
    // A list is emptied by renaming it: "parcelas":null,"x":[ keeps the old array under another
    // name, so the JSON stays valid and only the type of "parcelas" is wrong. The pieces are
    // chosen to match one place, as "24.00" with its closing quote and comma, which leaves the
    // price "24.0000" alone. Decimals fail by one digit too many: 24.00001 has five places where a
    // price takes four.
    static const QList<TCasoFalha> casos = {
        {"pedido em lista", TLeitura::Pedido, "[]", pedido},
        {"pedido que não é JSON", TLeitura::Pedido, "<html>", pedido},
        {"pedido vazio", TLeitura::Pedido, "", pedido},
        {"lista em lista", TLeitura::Lista, "[]", lista},
        {"lista em texto", TLeitura::Lista, "\"dados\"", lista},
        {"produtos em número", TLeitura::Produtos, "1", produtos},
        {"itens ausentes", TLeitura::Pedido, TrocarTrecho(CPedidoJSON, "\"itens\":", "\"itens_\":"),
         json + u"O membro \"itens\" não foi encontrado no JSON."_s},
        {"parcelas nulas", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"parcelas\":[", "\"parcelas\":null,\"x\":["),
         json + u"O membro \"parcelas\" do JSON não é do tipo esperado."_s},
        {"linha que não é objeto", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"itens\":[", "\"itens\":[1,"), pedido},
        {"parcela que não é objeto", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"parcelas\":[", "\"parcelas\":[[],"), pedido},
        {"fornecedor ausente", TLeitura::Pedido, TrocarTrecho(CPedidoJSON, "\"id_fornecedor\":31,", ""),
         json + u"O membro \"id_fornecedor\" não foi encontrado no JSON."_s},
        {"versão em texto", TLeitura::Pedido, TrocarTrecho(CPedidoJSON, "\"versao\":4", "\"versao\":\"4\""),
         json + u"O membro \"versao\" do JSON não é do tipo esperado."_s},
        {"recebido da linha ausente", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"quantidade_base_recebida\":\"36.000000\",", ""),
         json + u"Campo inválido: quantidade_base_recebida."_s},
        {"preço com casas demais", TLeitura::Pedido, TrocarTrecho(CPedidoJSON, "\"24.0000\"", "\"24.00001\""),
         json + u"Campo inválido: preco_unitario."_s},
        {"desconto com casas demais", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"24.00\",", "\"24.001\","), json + u"Campo inválido: valor_desconto."_s},
        {"instante que não é ISO", TLeitura::Pedido,
         TrocarTrecho(CPedidoJSON, "\"2026-12-10T11:33:00Z\"", "\"10/12/2026\""),
         json + u"O membro \"liberado_em_utc\" não contém uma data e hora válida."_s},
        {"lista sem dados", TLeitura::Lista, "{\"tem_proxima_pagina\":false}",
         json + u"O membro \"dados\" não foi encontrado no JSON."_s},
        {"lista sem próxima página", TLeitura::Lista,
         TrocarTrecho(CListaJSON, ",\"tem_proxima_pagina\":true", ""),
         json + u"O membro \"tem_proxima_pagina\" não foi encontrado no JSON."_s},
        {"linha da lista que não é objeto", TLeitura::Lista,
         TrocarTrecho(CListaJSON, "\"dados\":[", "\"dados\":[null,"), lista},
        {"linha da lista sem itens", TLeitura::Lista, TrocarTrecho(CListaJSON, "\"quantidade_itens\":1,", ""),
         json + u"O membro \"quantidade_itens\" não foi encontrado no JSON."_s},
        {"produto sem apresentações", TLeitura::Produtos,
         TrocarTrecho(comProduto, "\"apresentacoes\":[", "\"apresentacoes\":null,\"x\":["),
         json + u"O membro \"apresentacoes\" do JSON não é do tipo esperado."_s},
        {"apresentação que não é objeto", TLeitura::Produtos,
         TrocarTrecho(comProduto, "\"apresentacoes\":[", "\"apresentacoes\":[true,"), produtos},
        {"fator com casas demais", TLeitura::Produtos,
         TrocarTrecho(comProduto, "\"12.000000\"", "\"12.0000001\""),
         json + u"Campo inválido: fator_conversao."_s},
        {"produtos sem próxima página", TLeitura::Produtos, "{\"dados\":[]}",
         json + u"O membro \"tem_proxima_pagina\" não foi encontrado no JSON."_s},
    };
    return casos;
}

// One request path and what the call sends.
struct TCasoConsulta
{
    const char *Nome;
    // Holds the call itself, because each row uses a different method or different arguments and
    // only the resulting path is compared.
    std::function<void(const TCompraPedidoAcessoRemoto &)> Chamar;
    QByteArray Alvo;
};

} // namespace

// The session lives for the whole run, while the routes and the mark are renewed by init. Tests
// therefore don't depend on the order in which they run, but each has to register the answers it
// will need.
class TTesteCompraPedidoAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the current test or data row began.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // Returns a new client on every call. A test that hands the client's address to
    // TCompraPedidoProdutoFontePesquisa must keep it in a local declared before the source,
    // because a temporary would be gone by the next statement.
    TCompraPedidoAcessoRemoto Cliente() const
    {
        return TCompraPedidoAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }
    // The counts grow through a test, so a check such as size 3 means three requests since init
    // and not since the previous check.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }

private slots:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Qt Test calls this before each test function and again for each data row, so one row's
    // answers and requests don't reach the next.
    void init()
    {
        Servidor().LimparRotas();
        // Cleared with the other routes, so it is put back each time. A refresh during a test
        // would still be counted by Novas and break the exact counts.
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // A new order: no "versao", the header without a date as null, the line without one as null too, no
    // sequences, the instant in UTC with milliseconds, everything beyond ASCII escaped.
    void corpoDoPedidoNovo()
    {
        Servidor().Rotear("POST", "/v1/compras/pedidos", TRespostaRoteirizada::Json(201, CPedidoJSON));
        const TCompraPedido lido = Cliente().Criar(Gravacao(0, QDate()));
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("POST"));
        QCOMPARE(novas.first().Alvo, QByteArray("/v1/compras/pedidos"));
        // Compared as one text, so the order of the members and the absence of spaces are part of
        // what is checked, and not just the values.
        QCOMPARE(novas.first().Corpo,
                 CCorpoCabecalho + "\"previsto_para\":null," + CCorpoMeio + CCorpoItensParcelas);
        // The id comes from the answer and is above 2147483647, so it would come out wrong if read
        // into 32 bits.
        QCOMPARE(lido.Id, 3000000001);
    }

    // A stored order: its date, and "versao" after the charges.
    void corpoDoPedidoGravado()
    {
        Servidor().Rotear("PUT", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        // The id goes only in the path: the expected body below has no member for it.
        Cliente().Atualizar(3000000001, Gravacao(7, QDate(2026, 12, 31)));
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("PUT"));
        QCOMPARE(novas.first().Corpo, CCorpoCabecalho + "\"previsto_para\":\"2026-12-31\"," + CCorpoMeio +
                                          "\"versao\":7," + CCorpoItensParcelas);
    }

    // A value with more decimals than its member carries is refused before anything is sent.
    void corpoComCasasDemais()
    {
        TCompraPedidoGravacao dados = Gravacao(0, QDate());
        // Five decimals where a price carries four. It is in the second line, so the refusal has
        // to come while the body is still being built.
        dados.Itens[1].PrecoUnitario = D(u"0.05251"_s);
        // Accepts any failure. It is the request count below that shows the refusal came from the
        // client and not from an answer.
        QVERIFY(DescreverFalhaAPI([&] { Cliente().Criar(dados); }) != SemExcecao());
        QCOMPARE(Novas().size(), 0);
    }

    // Created and duplicated orders are only accepted as 201; the rest of the calls as their own status.
    void statusEsperados()
    {
        // The body is a valid order, so the status alone is what makes the call fail. The same
        // holds for the duplicate.
        Servidor().Rotear("POST", "/v1/compras/pedidos", TRespostaRoteirizada::Json(200, CPedidoJSON));
        Servidor().Rotear("POST", "/v1/compras/pedidos/12/duplicar",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        Servidor().Rotear("DELETE", "/v1/compras/pedidos/12?versao=3", TRespostaRoteirizada::Json(200, "{}"));
        Servidor().Rotear(
            "POST", "/v1/compras/pedidos/12/liberar",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"VERSAO\",\"mensagem\":\"Desatualizado.\"}"));
        const TCompraPedidoAcessoRemoto api = Cliente();
        // The description ends its prefix with the status and a colon, as in "EHTTPErro VERSAO
        // 409: Desatualizado.", so " 200: " finds the status without depending on the rest of the
        // text.
        QVERIFY(DescreverFalhaAPI([&] { api.Criar(Gravacao(0, QDate())); }).contains(u" 200: "_s));
        QVERIFY(DescreverFalhaAPI([&] { api.Duplicar(12); }).contains(u" 200: "_s));
        QVERIFY(DescreverFalhaAPI([&] { api.Excluir(12, 3); }).contains(u" 200: "_s));
        // With an error answer the server's own code and message must reach the caller unchanged.
        QCOMPARE(DescreverFalhaAPI([&] { api.Liberar(12, 3); }), u"EHTTPErro VERSAO 409: Desatualizado."_s);
    }

    void acoes_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosAcao().size(); ++i)
            QTest::newRow(CasosAcao().at(i).Nome) << i;
    }

    // Each action's verb, path and exact body; the answer is read as the order (204 has none to read).
    void acoes()
    {
        QFETCH(int, caso);
        const TCasoAcao &linha = CasosAcao().at(caso);
        // The 204 row answers with text that isn't JSON. Excluir would raise if it tried to read
        // it, so ending without an exception shows that the body is ignored.
        Servidor().Rotear(linha.Metodo, linha.Alvo,
                          linha.Status == 204 ? TRespostaRoteirizada::Texto(204, "nada")
                                              : TRespostaRoteirizada::Json(linha.Status, CPedidoJSON));
        // The result of the call is dropped. What counts is that the answer was accepted and that
        // exactly one request went out.
        QCOMPARE(DescreverFalhaAPI([&] { Executar(Cliente(), linha); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, linha.Metodo);
        QCOMPARE(novas.first().Alvo, linha.Alvo);
        QCOMPARE(novas.first().Corpo, linha.Corpo);
    }

    void consultas_data()
    {
        // The path is a column of its own because consultas needs it both to register the route
        // and to check the request.
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<int>("caso");
        using C = const TCompraPedidoAcessoRemoto &;
        // The client sends the search text as given, so the leading blank of " São & 1/2" stays as
        // %20, and "&" and "/" are encoded so they can't split the query. An empty search or
        // status leaves its parameter out entirely.
        static const QList<TCasoConsulta> casos = {
            {"lista sem filtros", [](C a) { a.Listar(1, 50, QString(), QString()); },
             "/v1/compras/pedidos?pagina=1&tamanho_pagina=50"},
            {"lista com pesquisa e situação", [](C a) { a.Listar(3, 50, u" S\u00e3o & 1/2"_s, u"A"_s); },
             "/v1/compras/pedidos?pagina=3&tamanho_pagina=50&pesquisa=%20S%C3%A3o%20%26%201%2F2&situacao=A"},
            {"lista só com situação", [](C a) { a.Listar(1, 20, QString(), u"R"_s); },
             "/v1/compras/pedidos?pagina=1&tamanho_pagina=20&situacao=R"},
            {"lista só com pesquisa", [](C a) { a.Listar(2, 50, u"17"_s, QString()); },
             "/v1/compras/pedidos?pagina=2&tamanho_pagina=50&pesquisa=17"},
            {"produtos sem pesquisa", [](C a) { a.ListarProdutosCompraveis(1, 50, QString()); },
             "/v1/compras/pedidos/opcoes-produtos?pagina=1&tamanho_pagina=50"},
            {"produtos com pesquisa", [](C a) { a.ListarProdutosCompraveis(2, 30, u"caixa \u00e7"_s); },
             "/v1/compras/pedidos/opcoes-produtos?pagina=2&tamanho_pagina=30&pesquisa=caixa%20%C3%A7"},
            {"produto por id",
             [](C a) {
                 // Only the request matters here. The answer is an empty page, so the product
                 // isn't found and the false returned is ignored.
                 TCompraPedidoOpcaoProduto p;
                 a.ObterProdutoCompravel(15, p);
             },
             "/v1/compras/pedidos/opcoes-produtos?id_produto=15"},
            {"pedido", [](C a) { a.Obter(3000000001); }, "/v1/compras/pedidos/3000000001"},
        };
        // Kept in a member because consultas runs later, once per row, and finds its call there by
        // index.
        FCasosConsulta = casos;
        for (int i = 0; i < casos.size(); ++i)
            QTest::newRow(casos.at(i).Nome) << casos.at(i).Alvo << i;
    }

    void consultas()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(int, caso);
        // Only the path with the order's id needs a whole order. An empty page will do for the
        // rest, since orders and products share the members "dados" and "tem_proxima_pagina".
        Servidor().Rotear(
            "GET", alvo,
            TRespostaRoteirizada::Json(200, alvo.contains("/3000000001")
                                                ? CPedidoJSON
                                                : QByteArray("{\"dados\":[],\"tem_proxima_pagina\":false}")));
        QCOMPARE(DescreverFalhaAPI([&] { FCasosConsulta.at(caso).Chamar(Cliente()); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("GET"));
        QCOMPARE(novas.first().Alvo, alvo);
    }

    // The whole order read: decimals at their scales, dates and instants, lines and instalments in order.
    void pedidoLido()
    {
        Servidor().Rotear("GET", "/v1/compras/pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        const TCompraPedido p = Cliente().Obter(3000000001);
        // The fixture gives the fields different values where a mix-up is likely, as company 1 and
        // unit 2, so reading the wrong member shows.
        QCOMPARE(p.UUID, u"7f1e"_s);
        QCOMPARE(p.IdUnidade, 2);
        QCOMPARE(p.CPFouCNPJFornecedor, u"12345678000190"_s);
        QCOMPARE(p.Situacao, CSituacaoCompraPedidoAberto);
        QCOMPARE(p.Andamento, CAndamentoCompraPedidoParcial);
        QCOMPARE(p.PedidoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), QTimeZone::utc()));
        QCOMPARE(p.PrevistoPara, QDate(2026, 12, 20));
        QCOMPARE(p.Observacao, u"Entregar pela manh\u00e3"_s);
        // The text form drops the zeros at the end: "10.0000" in the answer compares as "10", and
        // "36.000000" below as "36".
        QCOMPARE(p.PercentualDesconto.ParaTextoInvariante(), u"10"_s);
        // The fixture adds up: 240.00 less 24.00, plus 5.50 and 1.25, is 222.75, which is also
        // 111.37 plus 111.38. The reader takes the total from the answer, so keep the sums right
        // by hand when changing it.
        QCOMPARE(p.ValorTotal.ParaTextoInvariante(), u"222.75"_s);
        QCOMPARE(p.ValorOutrasDespesas.ParaTextoInvariante(), u"1.25"_s);
        // Sent as null in the fixture, and a null name must read as an empty text instead of
        // failing.
        QCOMPARE(p.NomeUsuarioEstorno, QString());
        QCOMPARE(p.LiberadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 33), QTimeZone::utc()));
        // This one is present as null, while the next is not in the answer at all. Both must leave
        // the instant invalid.
        QVERIFY(!p.FinalizadoEmUtc.isValid());
        QVERIFY(!p.EstornadoEmUtc.isValid()); // missing altogether
        QCOMPARE(p.Versao, 4);
        QCOMPARE(p.Itens.size(), 1);
        QCOMPARE(p.Itens.first().QuantidadeBaseRecebida.ParaTextoInvariante(), u"36"_s);
        QCOMPARE(p.Itens.first().PrecoUnitario.ParaTextoInvariante(), u"24"_s);
        QVERIFY(!p.Itens.first().PrevistoPara.isValid());
        QCOMPARE(p.Parcelas.size(), 2);
        // The second instalment is the one checked, so a reader that repeated the first or
        // reversed the list would fail.
        QCOMPARE(p.Parcelas.at(1).Sequencia, 2);
        QCOMPARE(p.Parcelas.at(1).VencimentoPrevisto, QDate(2027, 2, 8));
        QCOMPARE(p.Parcelas.at(1).ValorPrevisto.ParaTextoInvariante(), u"111.38"_s);
    }

    // Dates are optional and lenient: missing, null, a non-date and another type all read as no date.
    void datasOpcionais_data()
    {
        QTest::addColumn<QByteArray>("valor");
        // An empty value stands for leaving the member out, which the test below handles apart
        // from the others.
        QTest::newRow("ausente") << QByteArray();
        QTest::newRow("nula") << QByteArray("null");
        QTest::newRow("dia inexistente") << QByteArray("\"2026-02-30\"");
        QTest::newRow("formato brasileiro") << QByteArray("\"20/12/2026\"");
        QTest::newRow("número") << QByteArray("20261220");
    }

    void datasOpcionais()
    {
        QFETCH(QByteArray, valor);
        // The piece replaced includes its comma, so an empty replacement removes the member and
        // the JSON stays valid. The line's own "previsto_para" is null and therefore doesn't
        // match.
        const QByteArray membro = valor.isEmpty() ? QByteArray() : "\"previsto_para\":" + valor + ",";
        QByteArray corpo = TrocarTrecho(CPedidoJSON, "\"previsto_para\":\"2026-12-20\",", membro);
        // This piece has no comma, so removing it would leave two in a row. The missing case puts
        // an unknown member "x" there instead.
        corpo = TrocarTrecho(corpo, "\"vencimento_previsto\":\"2027-01-09\"",
                             valor.isEmpty() ? QByteArray("\"x\":0") : "\"vencimento_previsto\":" + valor);
        Servidor().Rotear("GET", "/v1/compras/pedidos/1", TRespostaRoteirizada::Json(200, corpo));
        const TCompraPedido p = Cliente().Obter(1);
        QVERIFY(!p.PrevistoPara.isValid());
        QVERIFY(!p.Parcelas.first().VencimentoPrevisto.isValid());
        // The second instalment was not changed, so a bad date in one must not affect the next.
        QCOMPARE(p.Parcelas.at(1).VencimentoPrevisto, QDate(2027, 2, 8));
    }

    // A draft has nobody who released, finished or reversed it: a null user there reads as none, while a
    // missing member still fails like any other.
    void usuariosDeEtapasNulos()
    {
        QByteArray corpo =
            TrocarTrecho(CPedidoJSON, "\"id_usuario_liberacao\":9", "\"id_usuario_liberacao\":null");
        corpo = TrocarTrecho(corpo, "\"id_usuario_finalizacao\":0", "\"id_usuario_finalizacao\":null");
        corpo = TrocarTrecho(corpo, "\"id_usuario_estorno\":0", "\"id_usuario_estorno\":null");
        Servidor().Rotear("GET", "/v1/compras/pedidos/1", TRespostaRoteirizada::Json(200, corpo));
        const TCompraPedido p = Cliente().Obter(1);
        // A null user reads as 0, the same value the fixture uses for a stage nobody has carried
        // out.
        QCOMPARE(p.IdUsuarioLiberacao, 0);
        QCOMPARE(p.IdUsuarioFinalizacao, 0);
        QCOMPARE(p.IdUsuarioEstorno, 0);
        // The creator was not touched by the replacements, so it shows that the 0s above come from
        // the nulls.
        QCOMPARE(p.IdUsuarioCriacao, 9);

        // Uses another order's path, so the answer with nulls registered above stays as it was.
        Servidor().Rotear(
            "GET", "/v1/compras/pedidos/2",
            TRespostaRoteirizada::Json(200, TrocarTrecho(CPedidoJSON, "\"id_usuario_estorno\":0,", "")));
        QCOMPARE(DescreverFalhaAPI([&] { Cliente().Obter(2); }),
                 u"EJSONParseException: O membro \"id_usuario_estorno\" não foi encontrado no JSON."_s);
    }

    void listaLida()
    {
        Servidor().Rotear("GET", "/v1/compras/pedidos?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, CListaJSON));
        const TCompraPedidoPagina pagina = Cliente().Listar(1, 50, QString(), QString());
        QVERIFY(pagina.TemProximaPagina);
        // The size is checked first because the reference below is taken from first(), which needs
        // a list that isn't empty.
        QCOMPARE(pagina.Pedidos.size(), 1);
        const TCompraPedidoItemListagem &linha = pagina.Pedidos.first();
        QCOMPARE(linha.Id, 3000000001);
        QCOMPARE(linha.Numero, 17);
        QCOMPARE(linha.IdFornecedor, 31);
        QCOMPARE(linha.NomeFornecedor, u"Atacado Sul"_s);
        // The server sends one letter, "R" here and "A" in the full order, and the reader must
        // keep it equal to the client's constant.
        QCOMPARE(linha.Situacao, CSituacaoCompraPedidoRascunho);
        QCOMPARE(linha.Andamento, CAndamentoCompraPedidoAguardando);
        QVERIFY(!linha.PrevistoPara.isValid());
        QCOMPARE(linha.ValorTotal.ParaTextoInvariante(), u"222.75"_s);
        QCOMPARE(linha.QuantidadeItens, 1);
        QCOMPARE(linha.Versao, 2);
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
        // One wildcard route answers all three readers, so the row's Leitura alone decides which
        // of them meets the broken body.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, linha.Corpo));
        const TCompraPedidoAcessoRemoto api = Cliente();
        const QString obtido = DescreverFalhaAPI([&] {
            // The switch runs inside the lambda so that DescreverFalhaAPI turns whatever the
            // reader raises into the text compared below.
            switch (linha.Leitura) {
            case TLeitura::Pedido:
                api.Obter(1);
                break;
            case TLeitura::Lista:
                api.Listar(1, 50, QString(), QString());
                break;
            case TLeitura::Produtos:
                api.ListarProdutosCompraveis(1, 50, QString());
                break;
            }
        });
        QCOMPARE(obtido, linha.Esperado);
    }

    // The fixtures themselves read: every failure above is the one change it names.
    void fixturesLidas()
    {
        // If one of these reads failed, rows of CasosFalha built on the same fixture could be
        // failing for a reason other than the one they name. Look here first when many of those
        // rows break together.
        Servidor().Rotear("GET", "/v1/compras/pedidos/1", TRespostaRoteirizada::Json(200, CPedidoJSON));
        Servidor().Rotear("GET", "/v1/compras/pedidos?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, CListaJSON));
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?pagina=1&tamanho_pagina=50",
                          TRespostaRoteirizada::Json(200, PaginaProdutos({CProdutoJSON})));
        const TCompraPedidoAcessoRemoto api = Cliente();
        QCOMPARE(DescreverFalhaAPI([&] { api.Obter(1); }), SemExcecao());
        QCOMPARE(DescreverFalhaAPI([&] { api.Listar(1, 50, QString(), QString()); }), SemExcecao());
        QCOMPARE(DescreverFalhaAPI([&] { api.ListarProdutosCompraveis(1, 50, QString()); }), SemExcecao());
    }

    // By id: 0 or less asks nothing; only an answer of exactly one product is that product.
    void produtoCompravelPorId_data()
    {
        // The client is asked for one id, so an answer with two products is as useless as an empty
        // one, even though the first of them is product 15.
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("achado");
        QTest::newRow("um") << PaginaProdutos({CProdutoJSON}) << true;
        QTest::newRow("nenhum") << PaginaProdutos({}) << false;
        QTest::newRow("dois") << PaginaProdutos({CProdutoJSON, OutroProduto(16, "Porca")}) << false;
    }

    void produtoCompravelPorId()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(bool, achado);
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=15",
                          TRespostaRoteirizada::Json(200, resposta));
        const TCompraPedidoAcessoRemoto api = Cliente();
        TCompraPedidoOpcaoProduto produto;
        // A leftover id, so the check for 0 below shows that the call clears the product even when
        // it sends nothing.
        produto.Id = 99;
        QVERIFY(!api.ObterProdutoCompravel(0, produto));
        QVERIFY(!api.ObterProdutoCompravel(-3, produto));
        QCOMPARE(produto.Id, 0);
        // Both calls above must be settled by the client alone, since neither 0 nor -3 can be an
        // id.
        QCOMPARE(Novas().size(), 0);
        // Leaves a value again before the real request, so the rows that find nothing also prove
        // that the old description is erased.
        produto.Descricao = u"sobra"_s;
        QCOMPARE(api.ObterProdutoCompravel(15, produto), achado);
        QCOMPARE(Novas().size(), 1);
        QCOMPARE(produto.Id, achado ? 15 : 0);
        QCOMPARE(produto.Descricao, achado ? u"Arruela"_s : QString());
        // Two presentations when found, as in CProdutoJSON, and none when the answer was refused.
        QCOMPARE(produto.Apresentacoes.size(), achado ? 2 : 0);
    }

    void fonteSemCliente()
    {
        // The source keeps using the client it is given, so a null one is refused on construction.
        // The message is the parameter's name.
        QCOMPARE(
            MensagemDaFalha<EArgumentNilException>([] { TCompraPedidoProdutoFontePesquisa fonte(nullptr); }),
            u"AAPI"_s);
    }

    // The code is the product id: text that is no id above 0 asks nothing; " 15 " asks for product 15.
    void fontePorCodigo()
    {
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=15",
                          TRespostaRoteirizada::Json(200, PaginaProdutos({CProdutoJSON})));
        // Product 7 gets an empty page: the server is asked, answers well and has nothing to
        // offer.
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=7",
                          TRespostaRoteirizada::Json(200, PaginaProdutos({})));
        const TCompraPedidoAcessoRemoto api = Cliente();
        TCompraPedidoProdutoFontePesquisa fonte(&api);
        TItemPesquisa item;
        // Covers text that isn't a number, numbers that aren't above 0, blanks and a fraction.
        // None of them may be rounded or cut into an id.
        for (const QString &codigo : {u"abc"_s, u"0"_s, u"-3"_s, u""_s, u" "_s, u"1.5"_s}) {
            // Set on every turn, because the item must come back empty from each refusal and not
            // only from the first.
            item.Descricao = u"sobra"_s;
            QVERIFY2(!fonte.ObterPorCodigo(codigo, item), qPrintable(codigo));
            QVERIFY(item.Descricao.isEmpty());
        }
        QVERIFY(!fonte.ObterPorId(0, item));
        QVERIFY(!fonte.ObterPorId(4294967311, item)); // 15 + 2^32: no product, never product 15
        QCOMPARE(Novas().size(), 0);

        // The blanks are removed before the text is read as an id, and Codigo then returns as
        // "15", built from the id and not from what was typed.
        QVERIFY(fonte.ObterPorCodigo(u" 15 "_s, item));
        QCOMPARE(item.Id, 15);
        QCOMPARE(item.Codigo, u"15"_s);
        QCOMPARE(item.Descricao, u"Arruela"_s);
        // The internal code goes to the complement, so the code the user types and the one stored
        // in the product stay apart.
        QCOMPARE(item.Complemento, u"SKU-15"_s);
        QCOMPARE(item.ValorDoCampo(u"quantidade_apresentacoes"_s), u"2"_s);
        QCOMPARE(item.PapelDoCampo(u"quantidade_apresentacoes"_s), pvpPadrao);
        QCOMPARE(Novas().size(), 1);
        // Found once, cached since.
        QVERIFY(fonte.ObterPorId(15, item));
        QCOMPARE(Novas().size(), 1);
        // The item still holds product 15 at this point, so the 0 below shows that a product not
        // found clears it.
        QVERIFY(!fonte.ObterPorCodigo(u"7"_s, item));
        QCOMPARE(item.Id, 0);
        QCOMPARE(Novas().size(), 2);
    }

    // A search replaces the cache; products of the page answer from it; one not on the new page is asked
    // again, and AdicionarProduto puts one back; a failed search keeps the cache.
    void fontePesquisa()
    {
        // The route has "arr" although the search below is typed with blanks around it. The source
        // trims the text, while the client on its own would send them.
        Servidor().Rotear("GET",
                          "/v1/compras/pedidos/opcoes-produtos?pagina=1&tamanho_pagina=50&pesquisa=arr",
                          TRespostaRoteirizada::Json(
                              200, PaginaProdutos({CProdutoJSON, OutroProduto(16, "Arroba")}, true)));
        Servidor().Rotear("GET",
                          "/v1/compras/pedidos/opcoes-produtos?pagina=2&tamanho_pagina=50&pesquisa=arr",
                          TRespostaRoteirizada::Json(200, PaginaProdutos({OutroProduto(17, "Arreio")})));
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?pagina=1&tamanho_pagina=50&pesquisa=x",
                          TRespostaRoteirizada::Json(500, "{\"codigo\":\"ERRO\",\"mensagem\":\"Falhou.\"}"));
        // Answers with nothing for product 15, so whenever it is found after the second search it
        // can only have come from the cache.
        Servidor().Rotear("GET", "/v1/compras/pedidos/opcoes-produtos?id_produto=15",
                          TRespostaRoteirizada::Json(200, PaginaProdutos({})));
        const TCompraPedidoAcessoRemoto api = Cliente();
        TCompraPedidoProdutoFontePesquisa fonte(&api);

        const TPaginaPesquisa primeira = fonte.Pesquisar(1, 50, u"  arr "_s);
        QVERIFY(primeira.TemProximaPagina);
        QCOMPARE(primeira.Itens.size(), 2);
        QCOMPARE(primeira.Itens.at(1).Codigo, u"16"_s);
        QCOMPARE(primeira.Itens.at(1).ValorDoCampo(u"quantidade_apresentacoes"_s), u"0"_s);
        TItemPesquisa item;
        // By id and by code use the same cache: both products were on the page, so the count stays
        // at the one request of the search.
        QVERIFY(fonte.ObterPorId(15, item));
        QVERIFY(fonte.ObterPorCodigo(u"16"_s, item));
        QCOMPARE(Novas().size(), 1);

        // Going to the next page is a new search too. It replaces the cache with product 17 alone
        // and doesn't add to it.
        const TPaginaPesquisa segunda = fonte.Pesquisar(2, 50, u"arr"_s);
        QVERIFY(!segunda.TemProximaPagina);
        QCOMPARE(Novas().size(), 2);
        QVERIFY(fonte.ObterPorId(17, item));
        QCOMPARE(Novas().size(), 2);
        // 15 was forgotten: asked for, and the server no longer offers it.
        QVERIFY(!fonte.ObterPorId(15, item));
        // The third request is the lookup by id, confirmed by its path on the next line.
        QCOMPARE(Novas().size(), 3);
        QCOMPARE(Novas().last().Alvo, QByteArray("/v1/compras/pedidos/opcoes-produtos?id_produto=15"));

        // Stands for a product already used in an order line that the server no longer offers. The
        // caller puts it in the source so that it can still be shown.
        TCompraPedidoOpcaoProduto retirado;
        retirado.Id = 15;
        retirado.Descricao = u"Arruela retirada"_s;
        fonte.AdicionarProduto(retirado);
        // Adding the same id again replaces the earlier entry, so the last description is the one
        // ObterProduto returns.
        retirado.Descricao = u"Arruela da linha"_s;
        fonte.AdicionarProduto(retirado);
        TCompraPedidoOpcaoProduto produto;
        QVERIFY(fonte.ObterProduto(15, produto));
        QCOMPARE(produto.Descricao, u"Arruela da linha"_s);

        QVERIFY(
            DescreverFalhaAPI([&] { fonte.Pesquisar(1, 50, u"x"_s); }).startsWith(u"EHTTPErro ERRO 500"_s));
        // Product 17 from the second page and product 15 added by hand both survive the failed
        // search, so the cache is replaced only once an answer has been read.
        QVERIFY(fonte.ObterPorId(17, item));
        QVERIFY(fonte.ObterPorId(15, item));
        // Two searches that worked, one lookup of product 15 and one failed search. The two reads
        // just above added nothing.
        QCOMPARE(Novas().size(), 4);
    }

private:
    // Filled by consultas_data and read by consultas. The index in the column "caso" points into
    // this list, so both must keep the same order.
    QList<TCasoConsulta> FCasosConsulta;
};

QUELVORA_TESTE_MAIN(tst_compra_pedido_acesso_remoto, TTesteCompraPedidoAcessoRemoto)

} // namespace tst_compra_pedido_acesso_remoto

#include "tst_compra_pedido_acesso_remoto.moc"
