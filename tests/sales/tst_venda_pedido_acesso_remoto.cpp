/*
 * Drives the sales-order HTTP client against a fake server and checks both directions: the bytes
 * it sends and what it makes of the answers. Static tables hold the cases; a data-driven test
 * receives a row index, sets a route for the answer, makes the call and compares the recorded
 * request, the parsed value or a text describing the exception. The tests share one logged-in
 * session, so init() resets the routes and marks how many requests are already recorded before
 * every row. Lenient and failing answers come from valid JSON fixtures with one fragment swapped,
 * so the fixtures' exact bytes matter to the tables below.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/numero_decimal.h"
#include "framework/http/http.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_pedido_acesso_remoto {

namespace {

// One line of the fixture order: the normal line sold at a discount, or the bonus line.
QByteArray ItemJSON(bool ABonificacao)
{
    // The figures agree with each other: 2 boxes x factor 12 = 24 base units, 24 - 20 = 4 left as
    // balance, and 2 x 57.00 = 114.00. The discount from 60 to 57 is 5%, equal to desconto_maximo.
    // Keep them consistent when changing one, since leituraDoPedido compares most of them.
    if (!ABonificacao)
        return "{\"id_venda_pedido_item\":5000000003,\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":"
               "\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,"
               "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
               "\"casas_decimais_quantidade\":0,\"complemento\":\"inox\",\"fator_conversao\":\"12.000000\","
               "\"quantidade_apresentacao\":\"2.000000\",\"quantidade_base\":\"24.000000\",\"preco_tabela\":"
               "\"60.0000\",\"preco_vendido\":\"57.0000\",\"total_item\":\"114.00\",\"desconto_maximo\":"
               "\"5.0000\",\"observacao\":\"\",\"quantidade_reservada_base\":\"20.000000\",\"bonificacao\":"
               "false,\"id_motivo_bonificacao_venda\":0,\"descricao_motivo_bonificacao_venda\":\"\","
               "\"id_usuario_autorizacao_bonificacao\":0,\"nome_usuario_autorizacao_bonificacao\":\"\","
               "\"saldo_base\":\"4.000000\",\"quantidade_encerrada_base\":\"0.000000\","
               "\"descricao_motivo_encerramento\":\"\"}";
    // Values differ from the first line on purpose of comparison: a fractional quantity with 3
    // places, a zero price, and 1.5 closed out of 1.5, which leaves a balance of 0. A reader that
    // mixed up the two lines would fail in leituraDoPedido.
    return "{\"id_venda_pedido_item\":5000000004,\"sequencia\":2,\"id_produto\":43,\"codigo_interno\":"
           "\"SKU-43\",\"descricao_produto\":\"Arruela\",\"id_produto_apresentacao\":430,"
           "\"descricao_apresentacao\":\"Quilo\",\"sigla_unidade_medida\":\"KG\","
           "\"casas_decimais_quantidade\":3,\"complemento\":\"\",\"fator_conversao\":\"1.000000\","
           "\"quantidade_apresentacao\":\"1.500000\",\"quantidade_base\":\"1.500000\",\"preco_tabela\":"
           "\"24.5000\",\"preco_vendido\":\"0.0000\",\"total_item\":\"0.00\",\"desconto_maximo\":\"0.0000\","
           "\"observacao\":\"Amostra\",\"quantidade_reservada_base\":\"0.000000\",\"bonificacao\":true,"
           "\"id_motivo_bonificacao_venda\":8,\"descricao_motivo_bonificacao_venda\":\"Brinde\","
           "\"id_usuario_autorizacao_bonificacao\":2,\"nome_usuario_autorizacao_bonificacao\":\"Gerente\","
           "\"saldo_base\":\"0.000000\",\"quantidade_encerrada_base\":\"1.500000\","
           "\"descricao_motivo_encerramento\":\"Sem estoque\"}";
}

// A released order partly served, above 2^31 in its id and number; "estornado_em_utc" left out.
const QByteArray CPedidoJSON =
    "{\"id_venda_pedido\":3000000001,\"uuid_venda_pedido\":\"5d0c-77\",\"numero_pedido\":4000000002,"
    "\"situacao\":\"A\",\"andamento\":\"P\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\","
    "\"id_pessoa\":7,\"nome_pessoa\":\"José\",\"id_vendedor\":9,\"nome_vendedor\":\"Ana\",\"id_tabela_"
    "preco\":5,"
    "\"descricao_tabela_preco\":\"Varejo\",\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":"
    "\"30 dias\",\"data_pedida_cliente\":\"2026-12-20\",\"numero_pedido_cliente\":\"PC-1\","
    "\"frete_por_conta\":\"C\",\"observacao\":\"Entregar cedo\",\"total_pedido\":\"114.00\","
    "\"desconto_acima_do_limite\":true,\"id_usuario_autorizacao_desconto\":2,"
    "\"nome_usuario_autorizacao_desconto\":\"Gerente\",\"id_usuario_criacao\":1,\"nome_usuario_criacao\":"
    "\"maria\",\"id_usuario_liberacao\":2,\"nome_usuario_liberacao\":\"Gerente\",\"criado_em_utc\":"
    "\"2026-12-10T11:30:00Z\",\"alterado_em_utc\":\"2026-12-10T12:00:00.250Z\",\"liberado_em_utc\":"
    "\"2026-12-11T09:15:00Z\",\"finalizado_em_utc\":null,\"descricao_motivo_estorno\":\"\",\"versao\":4,"
    "\"itens\":[" +
    ItemJSON(false) + "," + ItemJSON(true) + "]}";

// A list row has no "itens" array, just the count in quantidade_itens. Its liberado_em_utc is null
// and its andamento is "I", unlike the full order above, so leituraDaLista also covers an unset
// instant and another progress value.
const QByteArray CListagemJSON =
    "{\"id_venda_pedido\":3000000001,\"numero_pedido\":4000000002,\"situacao\":\"A\",\"andamento\":\"I\","
    "\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"numero_pedido_cliente\":\"PC-1\","
    "\"data_pedida_cliente\":\"2026-12-20\",\"total_pedido\":\"114.00\",\"quantidade_itens\":2,"
    "\"nome_usuario_criacao\":\"maria\",\"criado_em_utc\":\"2026-12-10T11:30:00Z\",\"liberado_em_utc\":null,"
    "\"versao\":4}";

// One line of the book, with figures that add up: 24 ordered - 20 served = 4 balance, and 4 - 1
// reserved = 3 pending. It is a constant of its own because leituraDaCarteira cuts exactly these
// bytes out of the order below.
const QByteArray CItemCarteiraJSON =
    "{\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\","
    "\"sigla_unidade_base\":\"UN\",\"casas_decimais_quantidade\":0,\"bonificacao\":false,"
    "\"quantidade_pedida_base\":\"24.000000\",\"quantidade_atendida_base\":\"20.000000\",\"saldo_base\":"
    "\"4.000000\",\"quantidade_reservada_base\":\"1.000000\",\"quantidade_pendente_base\":\"3.000000\","
    "\"disponivel_base\":\"0.500000\"}";

// Embeds CItemCarteiraJSON, so it must stay below it: namespace-scope objects in one source file
// are initialised in the order they are defined, and the other order would join an array not yet
// built.
const QByteArray CNaCarteiraJSON =
    "{\"id_venda_pedido\":3000000001,\"numero_pedido\":4000000002,\"nome_cliente\":\"José\","
    "\"nome_vendedor\":\"Ana\",\"numero_pedido_cliente\":\"PC-1\",\"data_pedida_cliente\":\"2026-12-20\","
    "\"observacao\":\"Urgente\",\"liberado_em_utc\":\"2026-12-11T09:15:00Z\",\"dias_em_aberto\":2,"
    "\"itens_com_saldo\":1,\"itens_sem_reserva\":1,\"itens\":[" +
    CItemCarteiraJSON + "]}";

// Wraps rows in the page envelope. AProxima is pasted in as raw JSON, not as a boolean, so a test
// can pass "null" or a quoted "true" and see how the flag is read.
QByteArray PaginaJSON(const QList<QByteArray> &ALinhas, const QByteArray &AProxima = "true")
{
    // The rows are joined by commas with no check of their content. An empty list gives
    // "dados":[], a valid page without rows.
    return "{\"dados\":[" + ALinhas.join(',') + "],\"tem_proxima_pagina\":" + AProxima + "}";
}

// The ids come as 3 and then 1, so a client that sorted the reasons would be caught by
// motivosEDistribuicao.
const QByteArray CMotivosJSON = "{\"dados\":[{\"id_motivo_encerramento_pedido_venda\":3,\"descricao\":"
                                "\"Desistência\"},{\"id_motivo_encerramento_pedido_venda\":1,\"descricao\":"
                                "\"Sem estoque\"}]}";

// Builds a decimal from text with "." as the separator, whatever the locale. Expected values are
// written short, as D("114") against "114.00" in the JSON, so the comparisons count on equality by
// value and not by number of places.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

using TChamada = std::function<void(const TVendaPedidoAcessoRemoto &)>;

// One call of the client: what goes on the wire, and the answer that makes it succeed.
struct TCasoRequisicao
{
    // Becomes the row name in the test output; both requisicoes and statusRecusados use it.
    const char *Nome;
    // Gets a fresh client and drops the call's result: this table is about the request, and the
    // values read are checked in the leitura tests.
    TChamada Chamar;
    // Serves twice: as the verb the route is set for and as the verb expected in the recorded
    // request.
    QByteArray Metodo;
    // Path and query together, already percent-encoded. The comparison is on bytes, so the order
    // of the parameters counts too.
    QByteArray Alvo;
    // Compared byte for byte, so member order and the absence of spaces matter. Empty for the GET
    // and DELETE rows; a POST with nothing to say still sends "{}".
    QByteArray Corpo;
    // The success status the call accepts: 200, or 204 for the deletion. statusRecusados derives
    // its wrong status from this one.
    int Status;
    // Must be readable by the call's own reader, or requisicoes fails on the answer before it
    // looks at the request.
    QByteArray Resposta;
};

// The table is a function-local static, built on the first call and shared afterwards. The _data
// functions store just an index, so the list has to keep the same order between filling the rows
// and running them.
const QList<TCasoRequisicao> &CasosRequisicao()
{
    const QByteArray pedido = CPedidoJSON;
    const QByteArray lista = PaginaJSON({CListagemJSON});
    const QByteArray carteira = PaginaJSON({CNaCarteiraJSON});
    const QByteArray raiz = "/v1/vendas-pedidos";
    static const QList<TCasoRequisicao> casos = {
        {"lista sem filtros",
         [](const auto &api) { api.Listar({}, 1, 20); },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=20&situacao=&pesquisa=",
         {},
         200,
         lista},
        {"lista com todos os filtros, \"&\" codificado",
         [](const auto &api) {
             // Text is encoded as UTF-8 and then percent-encoded: "ã" becomes %C3%A3, a space %20,
             // "&" %26 and "/" %2F. A bare "&" would end the value of pesquisa and start another
             // parameter, cutting the search to "São ".
             api.Listar({u"São & Cia"_s, u"A"_s, 7, 9, u"PC 1/2"_s, QDate(2026, 12, 1), QDate(2026, 12, 31)},
                        2, 50);
         },
         "GET",
         raiz + "?pagina=2&tamanho_pagina=50&situacao=A&pesquisa=S%C3%A3o%20%26%20Cia"
                "&numero_pedido_cliente=PC%201%2F2&id_pessoa=7&id_vendedor=9&data_inicial=2026-12-01"
                "&data_final=2026-12-31",
         {},
         200,
         lista},
        // Ids not above 0 and an unset date are no filter; the page is the server's to check.
        {"lista só com a data final",
         [](const auto &api) {
             // situacao and pesquisa go out even when empty, while the other filters appear only
             // when set. Here the customer -1, the seller 0, the blank customer number and the
             // unset first date vanish, and page 0 with size 500 passes through unchanged.
             api.Listar({{}, u"F"_s, -1, 0, {}, QDate(), QDate(2026, 1, 5)}, 0, 500);
         },
         "GET",
         raiz + "?pagina=0&tamanho_pagina=500&situacao=F&pesquisa=&data_final=2026-01-05",
         {},
         200,
         lista},
        {"carteira inteira",
         [](const auto &api) { api.Carteira({}, 1, 20); },
         "GET",
         raiz + "/carteira?pagina=1&tamanho_pagina=20&pesquisa=",
         {},
         200,
         carteira},
        {"carteira só pendentes",
         [](const auto &api) {
             // somente_pendentes is sent only when true; the row above, with default filters,
             // shows the parameter left out instead of sent as false.
             api.Carteira({u"a&b"_s, true}, 3, 10);
         },
         "GET",
         raiz + "/carteira?pagina=3&tamanho_pagina=10&pesquisa=a%26b&somente_pendentes=true",
         {},
         200,
         carteira},
        {"obter acima de 2^31",
         [](const auto &api) { api.Obter(3000000001); },
         "GET",
         raiz + "/3000000001",
         {},
         200,
         pedido},
        {"excluir na versão vista",
         [](const auto &api) { api.Excluir(15, 3); },
         "DELETE",
         raiz + "/15?versao=3",
         {},
         204,
         {}},
        {"liberar perguntando", [](const auto &api) { api.Liberar(3000000001, 4, {}); }, "POST",
         raiz + "/3000000001/liberar", "{\"versao\":4}", 200, pedido},
        {"liberar com a falta de estoque aceita",
         [](const auto &api) { api.Liberar(3000000001, 4, CFaltaEstoqueLiberarAssim); }, "POST",
         raiz + "/3000000001/liberar", "{\"versao\":4,\"falta_estoque\":\"D\"}", 200, pedido},
        {"finalizar pedido todo atendido", [](const auto &api) { api.Finalizar(3000000001, 4, {}); }, "POST",
         raiz + "/3000000001/finalizar", "{\"versao\":4,\"encerramentos\":[]}", 200, pedido},
        {"finalizar encerrando duas linhas",
         [](const auto &api) {
             // The pairs go out in the order given. These line ids exceed 2^32, so even an
             // unsigned 32-bit integer would cut them. The previous row shows that with no
             // closures the member is still sent, as an empty array, whereas an unset
             // falta_estoque is left out of the release.
             api.Finalizar(3000000001, 4, {{5000000003, 1}, {5000000004, 3}});
         },
         "POST", raiz + "/3000000001/finalizar",
         "{\"versao\":4,\"encerramentos\":[{\"id_venda_pedido_item\":5000000003,"
         "\"id_motivo_encerramento_pedido_venda\":1},{\"id_venda_pedido_item\":5000000004,"
         "\"id_motivo_encerramento_pedido_venda\":3}]}",
         200, pedido},
        {"estornar", [](const auto &api) { api.Estornar(3000000001, 4, 3); }, "POST",
         raiz + "/3000000001/estornar", "{\"versao\":4,\"id_motivo_encerramento_pedido_venda\":3}", 200,
         pedido},
        {"distribuir a um pedido", [](const auto &api) { api.Distribuir(3000000001); }, "POST",
         raiz + "/3000000001/distribuir", "{}", 200, pedido},
        {"distribuir a todos", [](const auto &api) { api.DistribuirTudo(); }, "POST", raiz + "/distribuir",
         "{}", 200, "{\"itens_atendidos\":7}"},
        {"motivos de encerramento",
         [](const auto &api) { api.ListarMotivosEncerramento(); },
         "GET",
         raiz + "/opcoes-motivos-encerramento",
         {},
         200,
         CMotivosJSON},
        {"motivos de bonificação",
         [](const auto &api) { api.ListarMotivosBonificacao(); },
         "GET",
         raiz + "/opcoes-motivos-bonificacao",
         {},
         200,
         "{\"dados\":[]}"},
    };
    return casos;
}

// An order as written and the exact body both saves send.
struct TCasoGravacao
{
    // Row name shown by gravacao in the test output.
    const char *Nome;
    // The same data goes through Criar, Atualizar and DadosJSON, so it must be acceptable to all
    // three.
    TVendaPedidoGravacao Dados;
    // Pure ASCII, because the client escapes everything beyond it; that is also what lets gravacao
    // compare it with a Latin-1 copy of DadosJSON.
    QByteArray Corpo;
};

// Quantity and price come as text, so a row can hold a value such as 1.0000001 exactly, with no
// detour through a binary floating-point number.
TVendaPedidoGravacaoItem Linha(int AApresentacao, const QString &AComplemento, const QString &AQuantidade,
                               const QString &APreco, const QString &AObservacao, bool ABonificacao,
                               int AMotivo)
{
    // The members are filled by position. Quantity and price have the same type, as do the two
    // texts, so swapping a pair would still compile and send wrong data.
    return {AApresentacao, AComplemento, D(AQuantidade), D(APreco), AObservacao, ABonificacao, AMotivo};
}

const QList<TCasoGravacao> &CasosGravacao()
{
    // The header is filled by position; its first five integers are channel, customer, seller,
    // price table and payment term. In the last row 0, 7, 0, -1, 6 therefore leaves just the
    // customer 7 and the payment term 6 in the body.
    static const QList<TCasoGravacao> casos = {
        {"novo pedido em branco",
         {},
         "{\"numero_pedido_cliente\":\"\",\"observacao\":\"\",\"versao\":0,\"itens\":[]}"},
        {"pedido completo, uma linha de cada",
         {3,
          7,
          9,
          5,
          6,
          QDate(2026, 12, 20),
          u"PC-1"_s,
          CFretePorContaCliente,
          u"Entregar às 8h\r\n"_s,
          {Linha(420, u"inox"_s, u"2"_s, u"57.5"_s, {}, false, 0),
           Linha(430, {}, u"1.5"_s, u"0"_s, u"brinde"_s, true, 8)},
          4},
         "{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":9,\"id_tabela_preco\":5,"
         "\"id_condicao_pagamento\":6,\"data_pedida_cliente\":\"2026-12-20\",\"numero_pedido_cliente\":\"PC-"
         "1\","
         "\"frete_por_conta\":\"C\",\"observacao\":\"Entregar \\u00E0s 8h\\u000D\\u000A\",\"versao\":4,"
         "\"itens\":[{\"id_produto_apresentacao\":420,\"complemento\":\"inox\",\"observacao\":\"\","
         "\"quantidade_apresentacao\":\"2.000000\",\"preco_vendido\":\"57.5000\"},{\"id_produto_"
         "apresentacao\":"
         "430,\"complemento\":\"\",\"observacao\":\"brinde\",\"quantidade_apresentacao\":\"1.500000\","
         "\"preco_vendido\":\"0.0000\",\"bonificacao\":true,\"id_motivo_bonificacao_venda\":8}]}"},
        // Ids at 0 are left out, not sent as 0; a reason left on a line sold at its price is not sent either;
        // a bonus line sends its reason even when none was chosen.
        {"ids vazios, motivo sem bonificação, bonificação sem motivo",
         {0,
          7,
          0,
          -1,
          6,
          QDate(),
          u"Nº 7 \"ç\" 😀"_s,
          {},
          {},
          {Linha(420, u"c\\d"_s, u"0.000001"_s, u"0.0001"_s, {}, false, 8),
           Linha(430, {}, u"3"_s, u"1"_s, {}, true, 0)},
          12},
         "{\"id_pessoa\":7,\"id_condicao_pagamento\":6,\"numero_pedido_cliente\":\"N\\u00BA 7 "
         "\\\"\\u00E7\\\" "
         "\\uD83D\\uDE00\",\"observacao\":\"\",\"versao\":12,\"itens\":[{\"id_produto_apresentacao\":420,"
         "\"complemento\":\"c\\\\d\",\"observacao\":\"\",\"quantidade_apresentacao\":\"0.000001\","
         "\"preco_vendido\":\"0.0001\"},{\"id_produto_apresentacao\":430,\"complemento\":\"\","
         "\"observacao\":\"\",\"quantidade_apresentacao\":\"3.000000\",\"preco_vendido\":\"1.0000\","
         "\"bonificacao\":true,\"id_motivo_bonificacao_venda\":0}]}"},
    };
    return casos;
}

// One member changed in the fixture order and what the lenient reader makes of it.
struct TCasoTolerante
{
    // Row name shown by leituraTolerante in the test output.
    const char *Nome;
    // Fragment of CPedidoJSON to be replaced. It has to match the fixture byte for byte, so a
    // change to the fixture's text or member order may call for a change here.
    QByteArray De;
    // Replacement that must leave the whole document valid JSON. To change the type of "itens" the
    // rows write the new value and hand the old array to an unknown member "x", as in
    // "itens":null,"x":[...].
    QByteArray Para;
    // Picks the one field the swap affects and turns it into text, so numbers, dates, flags and
    // counts fit one table and one comparison.
    std::function<QString(const TVendaPedido &)> Campo;
    // What Campo gives for the altered answer: mostly the field's empty value, "0", "não", "sem
    // data" or empty text.
    QString Esperado;
};

// Gives an invalid date a visible word, since Qt formats it as an empty string, which would say
// little in a failed comparison.
QString Data(const QDate &AData)
{
    return AData.isValid() ? AData.toString(Qt::ISODate) : u"sem data"_s;
}

// The text of a date must have 10 characters and name a real day: "2026-12-2" has 9, the form with
// a time has 20, and "2026-13-20" has 10 but no such month. The separators are not held to "-", so
// "2026/12/20" reads as the same day as "2026-12-20".
const QList<TCasoTolerante> &CasosTolerante()
{
    // These three lambdas are shared by the rows that look at the same field; they capture
    // nothing, so the static table can keep copies of them.
    const auto numero = [](const TVendaPedido &p) { return QString::number(p.Numero); };
    const auto linhas = [](const TVendaPedido &p) { return QString::number(p.Itens.size()); };
    const auto data = [](const TVendaPedido &p) { return Data(p.DataPedidaCliente); };
    static const QList<TCasoTolerante> casos = {
        {"número como texto", "\"numero_pedido\":4000000002", "\"numero_pedido\":\"4000000002\"", numero,
         u"0"_s},
        {"número ausente", "\"numero_pedido\":4000000002,", "", numero, u"0"_s},
        {"cliente nulo", "\"id_pessoa\":7", "\"id_pessoa\":null",
         [](const TVendaPedido &p) { return QString::number(p.IdPessoa); }, u"0"_s},
        {"situação como número", "\"situacao\":\"A\"", "\"situacao\":1,\"x\":\"A\"",
         [](const TVendaPedido &p) { return p.Situacao; }, QString()},
        {"desconto acima do limite como número", "\"desconto_acima_do_limite\":true",
         "\"desconto_acima_do_limite\":1",
         [](const TVendaPedido &p) { return p.DescontoAcimaDoLimite ? u"sim"_s : u"não"_s; }, u"não"_s},
        {"bonificação como texto", "\"bonificacao\":true", "\"bonificacao\":\"true\"",
         [](const TVendaPedido &p) { return p.Itens.at(1).Bonificacao ? u"sim"_s : u"não"_s; }, u"não"_s},
        {"itens nulos", "\"itens\":[", "\"itens\":null,\"x\":[", linhas, u"0"_s},
        {"itens ausentes", "\"itens\":[", "\"x\":[", linhas, u"0"_s},
        {"itens como objeto", "\"itens\":[", "\"itens\":{},\"x\":[", linhas, u"0"_s},
        {"data com mês 13", "\"2026-12-20\"", "\"2026-13-20\"", data, u"sem data"_s},
        {"data sem zero à esquerda", "\"2026-12-20\"", "\"2026-12-2\"", data, u"sem data"_s},
        {"data com hora", "\"2026-12-20\"", "\"2026-12-20T00:00:00Z\"", data, u"sem data"_s},
        {"data como número", "\"2026-12-20\"", "20261220", data, u"sem data"_s},
        {"data com barras", "\"2026-12-20\"", "\"2026/12/20\"", data, u"2026-12-20"_s},
        {"liberação nula", "\"liberado_em_utc\":\"2026-12-11T09:15:00Z\"", "\"liberado_em_utc\":null",
         [](const TVendaPedido &p) { return p.LiberadoEmUtc.isValid() ? u"com data"_s : u"sem data"_s; },
         u"sem data"_s},
    };
    return casos;
}

// Names which reader a failing answer is fed to. falhas translates each value into a client call,
// so a new value needs a branch in its switch.
enum class TOperacao
{
    Pedido,
    Lista,
    Carteira,
    // Both reason lists exist in the client, but falhas uses the bonus one for this value.
    Motivos,
    // The only operation here that goes out as POST, which is why falhas sets a route for both
    // verbs.
    Distribuicao
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    // Row name shown by falhas in the test output.
    const char *Nome;
    // Chooses the call, and with it the reader that gets Corpo.
    TOperacao Operacao;
    // Served with status 200, so the refusal can come only from the content and not from the
    // status check.
    QByteArray Corpo;
    // Text in the form made by DescreverFalhaAPI: class, code, status and message for an
    // EHTTPErro, but just class and message for an EJSONParseException.
    QString Esperado;
};

// Two kinds of refusal are kept apart. A wrong structure (not JSON, a row that is no object, no
// "dados" array) raises EHTTPErro with RESPOSTA_INVALIDA and the status; a bad decimal or instant
// inside a well-formed row raises EJSONParseException naming the member. This is stricter than
// CasosTolerante, where a wrong text, id or flag merely reads as empty.
const QList<TCasoFalha> &CasosFalha()
{
    const auto ped = TOperacao::Pedido;
    const auto lis = TOperacao::Lista;
    const auto car = TOperacao::Carteira;
    const auto mot = TOperacao::Motivos;
    // Common start of the structural refusals. The 200 is the status falhas answers with, so the
    // two must change together.
    const QString invalida = u"EHTTPErro RESPOSTA_INVALIDA 200: "_s;
    const QString pedidoInvalido = invalida + u"A API retornou um pedido inválido."_s;
    const QString listaInvalida = invalida + u"A API retornou uma lista de pedidos inválido."_s;
    const QString semLista = invalida + u"A API não retornou a lista de pedidos."_s;
    const QString carteiraInvalida = invalida + u"A API retornou a carteira de pedidos inválido."_s;
    const QString semCarteira = invalida + u"A API não retornou a carteira de pedidos."_s;
    const QString motivosInvalidos = invalida + u"A API retornou uma lista de motivos inválido."_s;
    // Completed by the member's name and a full stop, as in "Campo inválido: saldo_base.", so each
    // row also proves which member was refused.
    const QString campo = u"EJSONParseException: Campo inválido: "_s;
    // Whole valid pages, so the one swap in a row is the sole defect the reader can meet.
    const QByteArray lista = PaginaJSON({CListagemJSON});
    const QByteArray carteira = PaginaJSON({CNaCarteiraJSON});
    // Places are counted in the text, not the value: "114.000" is refused for a two-place total
    // though it equals 114.00. In the order "114.00" occurs twice, as the line's total and the
    // order's, so those swaps include the start of the next member to hit the intended one.
    static const QList<TCasoFalha> casos = {
        {"pedido que não é objeto", ped, "[]", pedidoInvalido},
        {"pedido que não é JSON", ped, "<html>", pedidoInvalido},
        {"linha que não é objeto", ped, TrocarTrecho(CPedidoJSON, "\"itens\":[", "\"itens\":[1,"),
         pedidoInvalido},
        {"saldo da linha ausente", ped, TrocarTrecho(CPedidoJSON, "\"saldo_base\":\"4.000000\",", ""),
         campo + u"saldo_base."_s},
        {"total com três casas", ped,
         TrocarTrecho(CPedidoJSON, "\"114.00\",\"desconto_acima", "\"114.001\",\"desconto_acima"),
         campo + u"total_pedido."_s},
        {"preço vendido como número", ped, TrocarTrecho(CPedidoJSON, "\"57.0000\"", "57"),
         campo + u"preco_vendido."_s},
        {"total da linha nulo", ped,
         TrocarTrecho(CPedidoJSON, "\"114.00\",\"desconto_maximo", "null,\"desconto_maximo"),
         campo + u"total_item."_s},
        {"reserva com sete casas", ped, TrocarTrecho(CPedidoJSON, "\"20.000000\"", "\"20.0000001\""),
         campo + u"quantidade_reservada_base."_s},
        {"instante que não é ISO 8601", ped,
         TrocarTrecho(CPedidoJSON, "\"2026-12-11T09:15:00Z\"", "\"11/12/2026 09:15\""),
         u"EJSONParseException: O membro \"liberado_em_utc\" não contém uma data e hora válida."_s},
        {"lista que não é JSON", lis, "x", listaInvalida},
        {"dados ausentes", lis, TrocarTrecho(lista, "\"dados\":", "\"dados_\":"), semLista},
        {"dados nulos", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":null,\"x\":["), semLista},
        {"dados como objeto", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":{},\"x\":["), semLista},
        {"linha da lista que não é objeto", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":[\"A\","),
         listaInvalida},
        {"total da lista com três casas", lis, TrocarTrecho(lista, "\"114.00\"", "\"114.000\""),
         campo + u"total_pedido."_s},
        {"carteira que não é objeto", car, "[]", carteiraInvalida},
        {"carteira sem dados", car, TrocarTrecho(carteira, "\"dados\":[", "\"x\":["), semCarteira},
        {"pedido da carteira que não é objeto", car, TrocarTrecho(carteira, "\"dados\":[", "\"dados\":[7,"),
         carteiraInvalida},
        {"linha da carteira que não é objeto", car, TrocarTrecho(carteira, "\"itens\":[", "\"itens\":[null,"),
         carteiraInvalida},
        {"saldo da carteira ausente", car, TrocarTrecho(carteira, "\"saldo_base\":\"4.000000\",", ""),
         campo + u"saldo_base."_s},
        {"disponível com sete casas", car, TrocarTrecho(carteira, "\"0.500000\"", "\"0.5000001\""),
         campo + u"disponivel_base."_s},
        {"motivos sem dados", mot, "{}", invalida + u"A API não retornou a lista de motivos."_s},
        {"motivos que não são objeto", mot, "[]", motivosInvalidos},
        {"motivo que não é objeto", mot, "{\"dados\":[3]}", motivosInvalidos},
        {"distribuição que não é objeto", TOperacao::Distribuicao, "7",
         invalida + u"A API retornou o resultado da distribuição inválido."_s},
    };
    return casos;
}

} // namespace

// Qt Test runs initTestCase once, init before every data row and cleanupTestCase at the end. A
// slot named like a test plus "_data" fills that test's rows.
class TTesteVendaPedidoAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Number of requests the server had recorded when the current row began; set last in init()
    // and used by Novas() as the starting point.
    int FMarca = 0;

    // Needs FSessao, so it may be used only after initTestCase and before cleanupTestCase.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // The HTTP client belongs to the session; the pointer is borrowed and must not be deleted or
    // kept beyond FSessao.
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // Returns a copy of what was recorded since init(): with 3 requests before the row and 1
    // during it, mid(3) holds just that one. With nothing new the list is empty, which
    // gravacaoRecusaCasasDemais relies on.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // Builds a client on each use, over the shared HTTP client and the authenticated context as it
    // stands at that moment, so nothing set in one client object carries over to the next row.
    TVendaPedidoAcessoRemoto Api() const
    {
        return TVendaPedidoAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }

private slots:
    // Logging in once is enough for the whole class, since the rows replace routes and not the
    // session.
    void initTestCase()
    {
        // Must come first: init() and the helpers dereference FSessao without a check.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        Servidor().LimparRotas();
        // Set again after the clearing, so a token renewal during a row finds an answer.
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, so whatever was recorded earlier, by the login or by previous rows, stays
        // out of Novas().
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session right after the last test instead of leaving it to the destruction of the
    // test object.
    void cleanupTestCase() { FSessao.reset(); }

    // Every call: one request, its method, exact target and exact body bytes.
    void requisicoes_data()
    {
        // The column holds an index and not the case itself: an int needs no meta-type
        // registration, which a struct with a std::function would.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRequisicao().size(); ++i)
            QTest::newRow(CasosRequisicao().at(i).Nome) << i;
    }

    // The call must first succeed from end to end, and only then is the recorded request compared,
    // piece by piece, so the output tells whether verb, target or body is off.
    void requisicoes()
    {
        QFETCH(int, caso);
        const TCasoRequisicao &c = CasosRequisicao().at(caso);
        // The wildcard answers any path of that verb, so a wrong target shows up as a clear
        // difference in Alvo rather than as a failed call.
        Servidor().Rotear(c.Metodo, "/v1/*", TRespostaRoteirizada::Json(c.Status, c.Resposta));
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        // The count comes before first(), which must not be called on an empty list; a failing
        // QCOMPARE leaves the function here.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, c.Metodo);
        QCOMPARE(novas.first().Alvo, c.Alvo);
        QCOMPARE(novas.first().Corpo, c.Corpo);
    }

    // Each call accepts only its own status: a neighbouring success is the server's error, with its status.
    void statusRecusados_data() { requisicoes_data(); }

    // Reuses the rows of requisicoes with the status changed, so each call proves that it compares
    // with its own expected status and not with the whole 2xx range.
    void statusRecusados()
    {
        QFETCH(int, caso);
        const TCasoRequisicao &c = CasosRequisicao().at(caso);
        // A call expecting 200 gets 201, and the deletion, expecting 204, gets 200.
        const int outro = c.Status == 200 ? 201 : 200;
        // The body is the valid one from the table, which leaves the status as the only reason to
        // refuse. The deletion has none, so it gets "{}".
        Servidor().Rotear(c.Metodo, "/v1/*",
                          TRespostaRoteirizada::Json(outro, c.Resposta.isEmpty() ? "{}" : c.Resposta));
        // The two spaces after the class name surround an empty error code, since these bodies
        // carry no "codigo". The single arg() fills both %1 marks, giving "EHTTPErro  201: A API
        // respondeu com HTTP 201.".
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }),
                 u"EHTTPErro  %1: A API respondeu com HTTP %1."_s.arg(outro));
    }

    // The release's stock question comes back as the server's error, its code kept for the caller.
    void perguntaDaLiberacao()
    {
        // Releasing with no stock decision may be answered by a question. The caller recognises it
        // by the code and can call Liberar again with a decision, as the CFaltaEstoqueLiberarAssim
        // row of CasosRequisicao does.
        Servidor().Rotear("POST", "/v1/vendas-pedidos/3000000001/liberar",
                          TRespostaRoteirizada::Json(409,
                                                     "{\"codigo\":\"VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA\","
                                                     "\"mensagem\":\"Estoque insuficiente.\"}"));
        QCOMPARE(DescreverFalhaAPI([this] { Api().Liberar(3000000001, 4, {}); }),
                 u"EHTTPErro VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA 409: Estoque insuficiente."_s);
    }

    // Both saves send the same body: ids and date only when set, freight only when chosen, the client's
    // number, note and version always, bonus members only on bonus lines, every character beyond ASCII
    // escaped.
    void gravacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosGravacao().size(); ++i)
            QTest::newRow(CasosGravacao().at(i).Nome) << i;
    }

    // Runs one case through creation and update, and also through DadosJSON, so the three cannot
    // drift apart unnoticed.
    void gravacao()
    {
        QFETCH(int, caso);
        const TCasoGravacao &c = CasosGravacao().at(caso);
        // Creation is answered with 201 and update with 200, the status each expects. The two
        // exact routes also prove that the id goes in the path of the update and not in that of
        // the creation.
        Servidor().Rotear("POST", "/v1/vendas-pedidos", TRespostaRoteirizada::Json(201, CPedidoJSON));
        Servidor().Rotear("PUT", "/v1/vendas-pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        const TVendaPedidoAcessoRemoto api = Api();
        // Checks on the returned order show that both saves read the answer: the id and version
        // come from CPedidoJSON, not from the data sent.
        QCOMPARE(api.Criar(c.Dados).Id, 3000000001);
        QCOMPARE(api.Atualizar(3000000001, c.Dados).Versao, 4);
        const QList<TRequisicaoGravada> novas = Novas();
        // Guards the at(0) and at(1) below, and shows that each save costs a single request.
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(novas.at(1).Metodo, QByteArray("PUT"));
        QCOMPARE(novas.at(0).Corpo, c.Corpo);
        QCOMPARE(novas.at(1).Corpo, c.Corpo);
        // toLatin1() would turn characters beyond Latin-1 into "?", but the text is already
        // escaped to ASCII, so nothing is lost in the conversion.
        QCOMPARE(TVendaPedidoAcessoRemoto::DadosJSON(c.Dados).toLatin1(), c.Corpo);
    }

    // A decimal finer than its member is refused before anything is sent, never rounded.
    void gravacaoRecusaCasasDemais_data()
    {
        // The decimals travel as text and are parsed in the test, which keeps all their digits.
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("preco");
        // Each row breaks one limit and keeps the other value valid. Quantities have six places,
        // so 1.0000001 is one too many.
        QTest::newRow("quantidade com sete casas") << u"1.0000001"_s << u"1"_s;
        // Prices have four places. Rounding 9.99995 half up would give 10.0000, a changed price,
        // which is why a refusal is wanted.
        QTest::newRow("preço com cinco casas") << u"1"_s << u"9.99995"_s;
    }

    void gravacaoRecusaCasasDemais()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, preco);
        TVendaPedidoGravacao dados;
        // Built outside the guarded call: the decimal type itself takes the extra places, so the
        // refusal has to come from Criar turning the data into its body.
        dados.Itens = {Linha(420, {}, quantidade, preco, {}, false, 0)};
        const QString falha =
            MensagemDaFalha<ENumeroDecimalEscalaExcedida>([&dados, this] { Api().Criar(dados); });
        // falha can be the marker for no exception, a text starting with "outra classe: " for a
        // different one, or the expected exception's message. Only the last passes, whatever its
        // wording.
        QVERIFY2(falha != SemExcecao() && !falha.startsWith(u"outra classe: "_s), qPrintable(falha));
        // Proves the order of work: the body is completed before the request goes out, so a
        // refused order leaves no trace at the server.
        QCOMPARE(Novas().size(), 0);
    }

    // The whole order read: 64-bit ids, both lines in the server's order, dates, instants and decimals.
    void leituraDoPedido()
    {
        Servidor().Rotear("GET", "/v1/vendas-pedidos/3000000001",
                          TRespostaRoteirizada::Json(200, CPedidoJSON));
        const TVendaPedido p = Api().Obter(3000000001);
        QCOMPARE(p.Id, 3000000001);
        QCOMPARE(p.UUID, u"5d0c-77"_s);
        // The fixture has no member for company or unit, so both ids stay 0 after reading.
        QCOMPARE(p.IdEmpresa, 0);
        QCOMPARE(p.IdUnidade, 0);
        QCOMPARE(p.Numero, 4000000002);
        // The one-letter codes are kept as text and compared with the client's constants; here "A"
        // and "P".
        QCOMPARE(p.Situacao, CSituacaoPedidoAberto);
        QCOMPARE(p.Andamento, CAndamentoPedidoParcial);
        QCOMPARE(p.IdCanalVenda, 3);
        QCOMPARE(p.DescricaoCanalVenda, u"Balcão"_s);
        QCOMPARE(p.NomePessoa, u"José"_s);
        QCOMPARE(p.IdVendedor, 9);
        QCOMPARE(p.IdTabelaPreco, 5);
        QCOMPARE(p.DescricaoCondicaoPagamento, u"30 dias"_s);
        QCOMPARE(p.DataPedidaCliente, QDate(2026, 12, 20));
        QCOMPARE(p.NumeroPedidoCliente, u"PC-1"_s);
        QCOMPARE(p.FretePorConta, CFretePorContaCliente);
        QCOMPARE(p.Observacao, u"Entregar cedo"_s);
        QCOMPARE(p.TotalPedido, D(u"114"_s));
        QVERIFY(p.DescontoAcimaDoLimite);
        QCOMPARE(p.NomeUsuarioAutorizacaoDesconto, u"Gerente"_s);
        QCOMPARE(p.IdUsuarioLiberacao, 2);
        QCOMPARE(p.CriadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), Qt::UTC));
        // The fraction .250 must survive as 250 ms, and the "Z" must be read as UTC and not as
        // local time.
        QCOMPARE(p.AlteradoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(12, 0, 0, 250), Qt::UTC));
        QCOMPARE(p.LiberadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        // Two ways of being unset are covered: finalizado_em_utc is null and estornado_em_utc is
        // absent, and both give an invalid QDateTime.
        QVERIFY(!p.FinalizadoEmUtc.isValid());
        QVERIFY(!p.EstornadoEmUtc.isValid());
        QCOMPARE(p.Versao, 4);
        // Checked before at(0) and at(1), which require both lines to exist.
        QCOMPARE(p.Itens.size(), 2);
        const TVendaPedidoItem &a = p.Itens.at(0);
        QCOMPARE(a.Id, 5000000003);
        QCOMPARE(a.Sequencia, 1);
        QCOMPARE(a.CodigoInterno, u"SKU-42"_s);
        QCOMPARE(a.IdProdutoApresentacao, 420);
        QCOMPARE(a.SiglaUnidadeMedida, u"CX"_s);
        QCOMPARE(a.Complemento, u"inox"_s);
        QCOMPARE(a.FatorConversao, D(u"12"_s));
        QCOMPARE(a.QuantidadeBase, D(u"24"_s));
        QCOMPARE(a.PrecoTabela, D(u"60"_s));
        QCOMPARE(a.PrecoVendido, D(u"57"_s));
        QCOMPARE(a.TotalItem, D(u"114"_s));
        QCOMPARE(a.DescontoMaximo, D(u"5"_s));
        QCOMPARE(a.QuantidadeReservadaBase, D(u"20"_s));
        QCOMPARE(a.SaldoBase, D(u"4"_s));
        QVERIFY(!a.Bonificacao);
        const TVendaPedidoItem &b = p.Itens.at(1);
        QCOMPARE(b.Id, 5000000004);
        QCOMPARE(b.CasasDecimaisQuantidade, 3);
        QCOMPARE(b.Observacao, u"Amostra"_s);
        QVERIFY(b.Bonificacao);
        QCOMPARE(b.IdMotivoBonificacaoVenda, 8);
        QCOMPARE(b.DescricaoMotivoBonificacao, u"Brinde"_s);
        QCOMPARE(b.IdUsuarioAutorizacaoBonificacao, 2);
        QCOMPARE(b.NomeUsuarioAutorizacaoBonificacao, u"Gerente"_s);
        // The text "1.500000" equals D("1.5"), and together with the reason below it shows the
        // closing data is read on the bonus line too.
        QCOMPARE(b.QuantidadeEncerradaBase, D(u"1.5"_s));
        QCOMPARE(b.DescricaoMotivoEncerramento, u"Sem estoque"_s);
    }

    // Members of another type or missing read as empty, dates only from valid 10-character text.
    void leituraTolerante_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTolerante().size(); ++i)
            QTest::newRow(CasosTolerante().at(i).Nome) << i;
    }

    // Reads the altered order through Distribuir, while leituraDoPedido uses Obter, so the answer
    // of a POST action is covered as a full order as well.
    void leituraTolerante()
    {
        QFETCH(int, caso);
        const TCasoTolerante &c = CasosTolerante().at(caso);
        // One swap per row. For "número como texto" the number arrives quoted, the call still
        // succeeds, and Campo gives "0".
        Servidor().Rotear("POST", "/v1/vendas-pedidos/3000000001/distribuir",
                          TRespostaRoteirizada::Json(200, TrocarTrecho(CPedidoJSON, c.De, c.Para)));
        QCOMPARE(c.Campo(Api().Distribuir(3000000001)), c.Esperado);
    }

    // Every refusal of the readers, with the response's status.
    void falhas_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFalha().size(); ++i)
            QTest::newRow(CasosFalha().at(i).Nome) << i;
    }

    // Feeds each bad body to its reader and compares the whole description of the exception, so a
    // change of class, code, status or message fails the row.
    void falhas()
    {
        QFETCH(int, caso);
        const TCasoFalha &c = CasosFalha().at(caso);
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        Servidor().Rotear("POST", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        const TVendaPedidoAcessoRemoto api = Api();
        const auto chamar = [&api, &c] {
            // There is no default branch, so a compiler that checks enum switches can point out a
            // value added to TOperacao but not handled here.
            switch (c.Operacao) {
            case TOperacao::Pedido:
                // The id is of no consequence, as the wildcard route answers any path.
                api.Obter(1);
                break;
            case TOperacao::Lista:
                api.Listar({}, 1, 20);
                break;
            case TOperacao::Carteira:
                api.Carteira({}, 1, 20);
                break;
            case TOperacao::Motivos:
                api.ListarMotivosBonificacao();
                break;
            case TOperacao::Distribuicao:
                api.DistribuirTudo();
                break;
            }
        };
        QCOMPARE(DescreverFalhaAPI(chamar), c.Esperado);
    }

    // A list page: the rows in order with their 64-bit ids, the next-page flag read leniently.
    void leituraDaLista()
    {
        // The second row gets its own id and a null situacao, to show that rows are read one by
        // one and that a null text does not spoil the page.
        const QByteArray segunda = TrocarTrecho(TrocarTrecho(CListagemJSON, "3000000001", "3000000009"),
                                                "\"situacao\":\"A\"", "\"situacao\":null");
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({CListagemJSON, segunda})));
        const TVendaPedidoPagina pagina = Api().Listar({}, 1, 20);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Pedidos.size(), 2);
        const TVendaPedidoItemListagem &l = pagina.Pedidos.first();
        QCOMPARE(l.Id, 3000000001);
        QCOMPARE(l.Numero, 4000000002);
        // The row's "I" is the fully served state, while the full order's "P" is the partial one.
        QCOMPARE(l.Andamento, CAndamentoPedidoAtendido);
        QCOMPARE(l.NomeCliente, u"José"_s);
        QCOMPARE(l.NumeroPedidoCliente, u"PC-1"_s);
        QCOMPARE(l.DataPedidaCliente, QDate(2026, 12, 20));
        QCOMPARE(l.TotalPedido, D(u"114"_s));
        QCOMPARE(l.QuantidadeItens, 2);
        QCOMPARE(l.CriadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), Qt::UTC));
        QVERIFY(!l.LiberadoEmUtc.isValid());
        QCOMPARE(l.Versao, 4);
        QCOMPARE(pagina.Pedidos.at(1).Id, 3000000009);
        // QString compares null and empty as equal, so this holds for either.
        QCOMPARE(pagina.Pedidos.at(1).Situacao, QString());

        // Only a JSON true turns the flag on. A false, a quoted "true" and a null all read as no
        // next page, and none is an error.
        for (const QByteArray &proxima : {QByteArray("false"), QByteArray("\"true\""), QByteArray("null")}) {
            // Sets the same verb and pattern again on each turn, which counts on the latest route
            // taking the place of the earlier one.
            Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, PaginaJSON({}, proxima)));
            QVERIFY2(!Api().Listar({}, 1, 20).TemProximaPagina, proxima.constData());
        }
        // The last variant drops the member altogether; the page is still valid as long as "dados"
        // is an array.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        QVERIFY(!Api().Listar({}, 1, 20).TemProximaPagina);
    }

    // The book: an order with its lines and counts, and one whose lines are null (no lines, not a
    // failure); the same rows read by the public reader.
    void leituraDaCarteira()
    {
        // The inner swap replaces the whole array with null and works because CItemCarteiraJSON is
        // embedded verbatim. The outer one turns the count 1 into the text "1", which the check on
        // the second order expects to read as 0.
        const QByteArray semLinhas = TrocarTrecho(
            TrocarTrecho(CNaCarteiraJSON, "\"itens\":[" + CItemCarteiraJSON + "]", "\"itens\":null"),
            "\"itens_com_saldo\":1", "\"itens_com_saldo\":\"1\"");
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({CNaCarteiraJSON, semLinhas}, "false")));
        const TVendaPedidoPaginaCarteira pagina = Api().Carteira({}, 1, 20);
        QVERIFY(!pagina.TemProximaPagina);
        QCOMPARE(pagina.Pedidos.size(), 2);
        const TVendaPedidoNaCarteira &p = pagina.Pedidos.first();
        QCOMPARE(p.Id, 3000000001);
        QCOMPARE(p.Numero, 4000000002);
        QCOMPARE(p.NomeVendedor, u"Ana"_s);
        QCOMPARE(p.DataPedidaCliente, QDate(2026, 12, 20));
        QCOMPARE(p.Observacao, u"Urgente"_s);
        QCOMPARE(p.LiberadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        QCOMPARE(p.DiasEmAberto, 2);
        QCOMPARE(p.ItensComSaldo, 1);
        QCOMPARE(p.ItensSemReserva, 1);
        QCOMPARE(p.Itens.size(), 1);
        const TVendaPedidoItemCarteira &i = p.Itens.first();
        QCOMPARE(i.SiglaUnidadeBase, u"UN"_s);
        QCOMPARE(i.QuantidadePedidaBase, D(u"24"_s));
        // 24 ordered less 20 served gives the balance 4 checked next; these figures are read from
        // the answer as they stand.
        QCOMPARE(i.QuantidadeAtendidaBase, D(u"20"_s));
        QCOMPARE(i.SaldoBase, D(u"4"_s));
        QCOMPARE(i.QuantidadeReservadaBase, D(u"1"_s));
        QCOMPARE(i.QuantidadePendenteBase, D(u"3"_s));
        QCOMPARE(i.DisponivelBase, D(u"0.5"_s));
        // A null "itens" reads as an empty list, unlike a null "dados", which CasosFalha expects
        // to be refused as a missing page.
        QVERIFY(pagina.Pedidos.at(1).Itens.isEmpty());
        QCOMPARE(pagina.Pedidos.at(1).ItensComSaldo, 0);

        // The public reader takes a response next to the parsed row. A blank one is enough for
        // this valid row, so no request is made.
        THTTPResposta resposta;
        const TVendaPedidoNaCarteira direto =
            LerVendaPedidoNaCarteiraJSON(resposta, LerJSON(CNaCarteiraJSON));
        QCOMPARE(direto.Id, 3000000001);
        QCOMPARE(direto.Itens.size(), 1);
    }

    // The reason lists in the server's order, each with its own id member; the distribution's count.
    void motivosEDistribuicao()
    {
        // Two exact routes with different bodies, so a client that asked for the wrong list would
        // get wrong ids and not pass by chance.
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-motivos-encerramento",
                          TRespostaRoteirizada::Json(200, CMotivosJSON));
        // The second row carries the other list's id member and a numeric description, so both
        // fields should read as empty without failing the call.
        Servidor().Rotear("GET", "/v1/vendas-pedidos/opcoes-motivos-bonificacao",
                          TRespostaRoteirizada::Json(200,
                                                     "{\"dados\":[{\"id_motivo_bonificacao_venda\":8,"
                                                     "\"descricao\":\"Brinde\"},{\"id_motivo_encerramento_"
                                                     "pedido_venda\":3,\"descricao\":5}]}"));
        const TVendaPedidoAcessoRemoto api = Api();
        const QList<TVendaOpcaoCabecalho> encerramento = api.ListarMotivosEncerramento();
        QCOMPARE(encerramento.size(), 2);
        // The server's 3, 1 order is kept; sorting by id or by description is not the client's
        // job, although here the descriptions happen to be alphabetical.
        QCOMPARE(encerramento.at(0).Id, 3);
        QCOMPARE(encerramento.at(0).Descricao, u"Desistência"_s);
        QCOMPARE(encerramento.at(1).Id, 1);
        const QList<TVendaOpcaoCabecalho> bonificacao = api.ListarMotivosBonificacao();
        QCOMPARE(bonificacao.size(), 2);
        QCOMPARE(bonificacao.at(0).Id, 8);
        QCOMPARE(bonificacao.at(0).Descricao, u"Brinde"_s);
        // The other list's id member is not this list's: the row reads as no reason.
        QCOMPARE(bonificacao.at(1).Id, 0);
        QCOMPARE(bonificacao.at(1).Descricao, QString());

        // A missing or quoted count reads as 0, in line with the lenient members of an order. A
        // body that is no object at all is another matter: CasosFalha expects an error for it.
        for (const auto &[corpo, atendidos] : {std::pair<QByteArray, int>{"{\"itens_atendidos\":7}", 7},
                                               {"{}", 0},
                                               {"{\"itens_atendidos\":\"7\"}", 0}}) {
            Servidor().Rotear("POST", "/v1/vendas-pedidos/distribuir",
                              TRespostaRoteirizada::Json(200, corpo));
            QCOMPARE(api.DistribuirTudo(), atendidos);
        }
    }
};

// TTesteVendaPedidoAcessoRemoto uses Q_OBJECT inside a .cpp, so the .moc include after the
// namespace must stay; without it the class's meta-object code would be missing at link time.
QUELVORA_TESTE_MAIN(tst_venda_pedido_acesso_remoto, TTesteVendaPedidoAcessoRemoto)

} // namespace tst_venda_pedido_acesso_remoto

#include "tst_venda_pedido_acesso_remoto.moc"
