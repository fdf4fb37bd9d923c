/*
 * Runs the remote client for sales quotes against a fake HTTP server and checks the exact requests
 * it sends, the statuses it accepts, how it reads quotes and lists, and what it raises. JSON
 * fixtures and case tables feed the test class: a table-driven slot gets a row index, looks up its
 * case, routes an answer, calls the client and compares. One logged-in session is shared by the
 * whole run. Before each row, init() clears the routes and marks how many requests were already
 * recorded, so Novas() shows just the later ones. A test therefore sets its routes first, makes
 * its calls next and reads Novas() last.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_orcamento_acesso_remoto {

namespace {

// An issued quote above 2^31 as the server answers it: a consumer with a phone only, one line of two boxes
// of 12, one finished sale made from it, not won yet.
const QByteArray COrcamentoJSON =
    "{\"id_venda_orcamento\":3000000001,\"uuid_venda_orcamento\":\"6f1e\",\"numero_orcamento\":4000000002,"
    "\"situacao\":\"A\",\"id_canal_venda\":3,\"descricao_canal_venda\":\"Balcão\",\"id_pessoa\":7,"
    "\"nome_pessoa\":\"Ana\",\"id_vendedor\":9,\"nome_vendedor\":\"Rui\",\"id_tabela_preco\":5,"
    "\"descricao_tabela_preco\":\"Varejo\",\"id_condicao_pagamento\":6,"
    "\"descricao_condicao_pagamento\":\"À vista\",\"data_validade\":\"2025-01-31\","
    "\"observacao\":\"Entrega rápida\",\"subtotal_produtos\":\"120.00\",\"desconto_forma\":\"P\","
    "\"desconto_percentual\":\"2.5000\",\"desconto_valor\":\"3.00\",\"total_orcamento\":\"117.00\","
    "\"desconto_acima_do_limite\":true,\"id_usuario_autorizacao_desconto\":11,"
    "\"nome_usuario_autorizacao_desconto\":\"gerente\",\"id_usuario_criacao\":12,"
    "\"nome_usuario_criacao\":\"maria\",\"id_usuario_emissao\":13,\"nome_usuario_emissao\":\"joao\","
    "\"criado_em_utc\":\"2025-01-10T12:00:00Z\",\"alterado_em_utc\":\"2025-01-11T08:30:00.250Z\","
    "\"emitido_em_utc\":\"2025-01-11T09:00:00-03:00\",\"ganho_em_utc\":null,\"versao\":8,"
    "\"consumidor\":{\"nome\":\"\",\"telefone\":\"11 9999-0000\",\"email\":\"\"},"
    "\"itens\":[{\"id_venda_orcamento_item\":5000000003,\"sequencia\":1,\"id_produto\":42,"
    "\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":421,"
    "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,"
    "\"complemento\":\"Inox\",\"fator_conversao\":\"12.000000\",\"quantidade_apresentacao\":\"2.000000\","
    "\"quantidade_base\":\"24.000000\",\"preco_tabela\":\"60.0000\",\"preco_vendido\":\"60.0000\","
    "\"total_item\":\"120.00\",\"desconto_maximo\":\"5.0000\",\"observacao\":\"\"}],"
    "\"vendas\":[{\"id_venda\":6000000004,\"numero_venda\":88,\"situacao_venda\":\"F\","
    "\"vinculado_em_utc\":\"2025-01-12T10:00:00Z\"}]}";

// The list row for the same quote, with the ids above 2^31 kept so the list reader is tested for
// 64-bit values too. Its issue instant is null, unlike the full quote's, which lets paginaLida()
// check that a null instant reads as invalid.
const QByteArray CLinhaJSON =
    "{\"id_venda_orcamento\":3000000001,\"numero_orcamento\":4000000002,\"situacao\":\"A\","
    "\"nome_cliente\":\"Ana\",\"nome_vendedor\":\"Rui\",\"data_validade\":\"2025-01-31\","
    "\"total_orcamento\":\"117.00\",\"quantidade_itens\":1,\"nome_usuario_criacao\":\"maria\","
    "\"criado_em_utc\":\"2025-01-10T12:00:00Z\",\"emitido_em_utc\":null,\"versao\":8}";

// AProxima is pasted in as raw JSON, not as a boolean, so a test can also send the wrong type:
// "\"true\"" yields the text "true" where a boolean belongs. Several rows must arrive already
// joined by commas; empty ALinhas gives an empty array.
QByteArray ListaJSON(const QByteArray &ALinhas, const QByteArray &AProxima = "true")
{
    return "{\"dados\":[" + ALinhas + "],\"tem_proxima_pagina\":" + AProxima + "}";
}

// ADe must occur in ABase: a row that no longer changes anything fails loudly.
QByteArray Trocar(const QByteArray &ABase, const QByteArray &ADe, const QByteArray &APara)
{
    // Without this check a fixture edit could leave a replacement with nothing to match, and the
    // case would go on testing the unchanged answer. qFatal ends the whole program, not just the
    // current row.
    if (!ABase.contains(ADe))
        qFatal("fixture sem o trecho %s", ADe.constData());
    // Works on a copy because the fixtures are shared constants. The replacement touches each
    // occurrence of ADe, so a case must pass a fragment long enough to be unique, such as a member
    // name together with its value.
    QByteArray texto = ABase;
    return texto.replace(ADe, APara);
}

// The text uses a point as decimal separator. Building from text keeps expected values exact,
// where a double could not hold 60.1234 or 0.000001.
TNumeroDecimal Decimal(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// Seconds are fixed at zero and the last argument is milliseconds: Utc(2025, 1, 11, 8, 30, 250) is
// 08:30:00.250.
QDateTime Utc(int AAno, int AMes, int ADia, int AHora, int AMinuto, int AMs = 0)
{
    return QDateTime(QDate(AAno, AMes, ADia), QTime(AHora, AMinuto, 0, AMs), QTimeZone::utc());
}

// What a call raised as one comparable text: an HTTP error with its code and status, our other classes
// with their message.
template<class TAcao>
QString Falha(TAcao &&AAcao)
{
    // Handlers are tried in order, so the general Exception must stay last; placed earlier it
    // would take the errors that derive from it and they would all read as "outra classe". An
    // exception outside these classes is not caught here and leaves the function.
    try {
        AAcao();
    } catch (const EHTTPErro &e) {
        // An empty error code leaves two spaces in a row, as in "EHTTPErro  404: ...", and
        // status() expects exactly that text.
        return u"EHTTPErro %1 %2: %3"_s.arg(e.CodigoErro()).arg(e.CodigoStatusHTTP()).arg(e.Message());
    } catch (const EJSONParseException &e) {
        return u"EJSONParseException: "_s + e.Message();
    } catch (const ENumeroDecimalEscalaExcedida &) {
        // Carries no message, so the tests that expect it depend on the class alone and not on its
        // wording.
        return u"ENumeroDecimalEscalaExcedida"_s;
    } catch (const Exception &e) {
        return u"outra classe: "_s + e.Message();
    }
    // Reached only when the action returned normally. Callers compare with SemExcecao() to tell
    // success from any failure text.
    return SemExcecao();
}

// One list request and the exact target it must send.
struct TCasoCaminho
{
    const char *Nome;
    // Filled by position: search text, situation, only-valid flag, first date, last date. This is
    // not the order of the query string, where the situation comes before the search.
    TVendaOrcamentoFiltro Filtro;
    int Pagina;
    int Tamanho;
    // Path and query as they travel, already percent-encoded. For the search "São & 1/2" that is
    // S%C3%A3o%20%26%201%2F2: "ã" becomes its two UTF-8 bytes, and the space, "&" and "/" are
    // escaped so they cannot split the query.
    QByteArray Alvo;
};

const QList<TCasoCaminho> &CasosCaminho()
{
    // Built on the first call and kept until the program ends, so the references the tests take
    // into the list stay valid. The same holds for the other case tables.
    static const QList<TCasoCaminho> casos = {
        {"abertos e vigentes de janeiro",
         {{}, u"A"_s, true, QDate(2025, 1, 1), QDate(2025, 1, 31)},
         1,
         50,
         "/v1/vendas-orcamentos?pagina=1&tamanho_pagina=50&situacao=A&pesquisa=&somente_vigentes=true"
         "&data_inicial=2025-01-01&data_final=2025-01-31"},
        {"todos, \"&\" na pesquisa",
         {u"São & 1/2"_s, {}, false, {}, {}},
         2,
         20,
         "/v1/vendas-orcamentos?pagina=2&tamanho_pagina=20&situacao=&pesquisa=S%C3%A3o%20%26%201%2F2"},
        // No range check here: the server answers for the page and its size.
        {"só a data final, página fora da faixa",
         {u"Ana"_s, u"G"_s, false, {}, QDate(2024, 12, 9)},
         0,
         500,
         "/v1/vendas-orcamentos?pagina=0&tamanho_pagina=500&situacao=G&pesquisa=Ana&data_final=2024-12-09"},
        {"só os vigentes e a data inicial",
         {{}, u"R"_s, true, QDate(2025, 2, 28), {}},
         3,
         1,
         "/v1/vendas-orcamentos?pagina=3&tamanho_pagina=1&situacao=R&pesquisa=&somente_vigentes=true"
         "&data_inicial=2025-02-28"},
    };
    return casos;
}

// Quantity and price come as text and are turned into exact decimals here. The returned aggregate
// is filled by position, so its order must follow the member order of TVendaOrcamentoGravacaoItem.
TVendaOrcamentoGravacaoItem Linha(int AApresentacao, const QString &AComplemento, const QString &AQuantidade,
                                  const QString &APreco, const QString &AObservacao)
{
    return {AApresentacao, AComplemento, Decimal(AQuantidade), Decimal(APreco), AObservacao};
}

// One quote as written and the exact body sent.
struct TCasoCorpo
{
    const char *Nome;
    TVendaOrcamentoGravacao Dados;
    // Compared byte for byte, so member order, number of decimals and the form of the escapes all
    // count, not just equal JSON meaning.
    QByteArray Corpo;
};

const QList<TCasoCorpo> &CasosCorpo()
{
    // The lambda is called on the spot, once, because the quotes are easier to fill member by
    // member than as one long aggregate, and the list can still be const.
    static const QList<TCasoCorpo> casos = [] {
        // What is left unset here shows the defaults on the wire: no person, date, discount form
        // or consumer member at all, yet the two discounts go as "0.0000" and "0.00" and the
        // version as 0.
        TVendaOrcamentoGravacao novo;
        novo.IdCanalVenda = 3;
        novo.IdVendedor = 9;
        novo.Itens = {Linha(421, {}, u"2"_s, u"60"_s, {})};

        TVendaOrcamentoGravacao completo;
        completo.IdCanalVenda = 3;
        completo.IdPessoa = 7;
        completo.IdVendedor = 9;
        completo.IdTabelaPreco = 5;
        completo.IdCondicaoPagamento = 6;
        completo.DataValidade = QDate(2025, 1, 31);
        completo.Observacao = u"Entrega\r\nrápida \"já\""_s;
        completo.DescontoForma = u"P"_s;
        // Decimals are padded to the fixed scale of their member: 2.5 goes as "2.5000" in the
        // percentage, and 3 goes as "3.00" in the value.
        completo.DescontoPercentual = Decimal(u"2.5"_s);
        completo.DescontoValor = Decimal(u"3"_s);
        // One filled field is enough for the consumer object to be sent, and then it has all three
        // members, the unset ones as empty text.
        completo.Consumidor.Telefone = u"11 9999-0000"_s;
        completo.Itens = {Linha(421, u"Inox ½"_s, u"2.125"_s, u"60.1234"_s, u"Frágil 🙂"_s),
                          Linha(420, {}, u"0.000001"_s, u"0"_s, u"a\\b"_s)};
        completo.Versao = 8;

        // Ids that name nothing and a date never set stay out; a value typed discount.
        TVendaOrcamentoGravacao consumidor;
        // A negative id is left out just like the zero below it, so only positive ids reach the
        // body.
        consumidor.IdCanalVenda = -3;
        consumidor.IdPessoa = 0;
        consumidor.IdCondicaoPagamento = 6;
        consumidor.DescontoForma = u"V"_s;
        // Percentage and value are both sent whatever the discount form says; here the form is "V"
        // and 1.2345 still travels next to "1.50".
        consumidor.DescontoPercentual = Decimal(u"1.2345"_s);
        consumidor.DescontoValor = Decimal(u"1.5"_s);
        consumidor.Consumidor.Email = u"ana@exemplo.com.br"_s;
        // Above 2^31, so a version narrowed to 32 bits on its way to the body would show. It is
        // written as a plain number, without quotes.
        consumidor.Versao = 3000000005;

        // decimaisRecusados() takes the case at index 1 as its valid starting point, so the
        // complete quote must stay second and must keep its lines.
        return QList<TCasoCorpo>{
            {"novo, sem cliente nem consumidor", novo,
             "{\"id_canal_venda\":3,\"id_vendedor\":9,\"observacao\":\"\",\"desconto_percentual\":\"0.0000\","
             "\"desconto_valor\":\"0.00\",\"versao\":0,\"itens\":[{\"id_produto_apresentacao\":421,"
             "\"complemento\":\"\",\"observacao\":\"\",\"quantidade_apresentacao\":\"2.000000\","
             "\"preco_vendido\":\"60.0000\"}]}"},
            {"completo, consumidor só com telefone", completo,
             "{\"id_canal_venda\":3,\"id_pessoa\":7,\"id_vendedor\":9,\"id_tabela_preco\":5,"
             "\"id_condicao_pagamento\":6,\"data_validade\":\"2025-01-31\","
             "\"observacao\":\"Entrega\\u000D\\u000Ar\\u00E1pida \\\"j\\u00E1\\\"\",\"desconto_forma\":\"P\","
             "\"desconto_percentual\":\"2.5000\",\"desconto_valor\":\"3.00\",\"versao\":8,"
             "\"consumidor\":{\"nome\":\"\",\"telefone\":\"11 9999-0000\",\"email\":\"\"},"
             "\"itens\":[{\"id_produto_apresentacao\":421,\"complemento\":\"Inox \\u00BD\","
             "\"observacao\":\"Fr\\u00E1gil \\uD83D\\uDE42\",\"quantidade_apresentacao\":\"2.125000\","
             "\"preco_vendido\":\"60.1234\"},{\"id_produto_apresentacao\":420,\"complemento\":\"\","
             "\"observacao\":\"a\\\\b\",\"quantidade_apresentacao\":\"0.000001\","
             "\"preco_vendido\":\"0.0000\"}]}"},
            {"ids sem valor fora, consumidor só com e-mail, sem linhas", consumidor,
             "{\"id_condicao_pagamento\":6,\"observacao\":\"\",\"desconto_forma\":\"V\","
             "\"desconto_percentual\":\"1.2345\",\"desconto_valor\":\"1.50\",\"versao\":3000000005,"
             "\"consumidor\":{\"nome\":\"\",\"telefone\":\"\",\"email\":\"ana@exemplo.com.br\"},"
             "\"itens\":[]}"},
        };
    }();
    return casos;
}

// Lets one table drive all six calls: status() uses the value to choose both the answer to route
// and the method to call. A new value needs a branch in that switch, or the id read stays 0.
enum class TOperacao
{
    Listar,
    Obter,
    Criar,
    Atualizar,
    Emitir,
    Excluir
};

// One call, the request it must send and a status the server may answer.
struct TCasoStatus
{
    const char *Nome;
    TOperacao Operacao;
    QByteArray Metodo;
    // Serves twice, as the route the fake server answers on and as the target expected in the
    // recorded request.
    QByteArray Alvo;
    QByteArray Corpo;
    int Status;
    // False means the call must raise an EHTTPErro carrying this status, even when the status is a
    // 2xx.
    bool Aceito;
};

// What the writer produces for a quote with nothing set but version 7, which is the one status()
// builds. Changing either one means changing the other.
const QByteArray CCorpoMinimo = "{\"observacao\":\"\",\"desconto_percentual\":\"0.0000\","
                                "\"desconto_valor\":\"0.00\",\"versao\":7,\"itens\":[]}";

const QList<TCasoStatus> &CasosStatus()
{
    const QByteArray rota = "/v1/vendas-orcamentos";
    const QByteArray registro = rota + "/3000000001";
    // Matches a list call with an empty filter, page 1 and size 50. Situation and search are
    // present though empty, while the dates and the valid-only flag are absent.
    const QByteArray lista = rota + "?pagina=1&tamanho_pagina=50&situacao=&pesquisa=";
    // Each operation has one accepted status and one refused. Several of the refused ones are
    // successes in HTTP terms, such as 201 for a list or 200 for a deletion, so a client that
    // accepted any 2xx would fail here. The version travels in the body when issuing and in the
    // query when deleting.
    static const QList<TCasoStatus> casos = {
        {"listar 200", TOperacao::Listar, "GET", lista, {}, 200, true},
        {"listar 201 recusado", TOperacao::Listar, "GET", lista, {}, 201, false},
        {"obter 200", TOperacao::Obter, "GET", registro, {}, 200, true},
        {"obter 404 recusado", TOperacao::Obter, "GET", registro, {}, 404, false},
        {"criar 201", TOperacao::Criar, "POST", rota, CCorpoMinimo, 201, true},
        {"criar 200 recusado", TOperacao::Criar, "POST", rota, CCorpoMinimo, 200, false},
        {"atualizar 200", TOperacao::Atualizar, "PUT", registro, CCorpoMinimo, 200, true},
        {"atualizar 409 recusado", TOperacao::Atualizar, "PUT", registro, CCorpoMinimo, 409, false},
        {"emitir 200", TOperacao::Emitir, "POST", registro + "/emitir", "{\"versao\":7}", 200, true},
        {"emitir 201 recusado", TOperacao::Emitir, "POST", registro + "/emitir", "{\"versao\":7}", 201,
         false},
        {"excluir 204", TOperacao::Excluir, "DELETE", registro + "?versao=7", {}, 204, true},
        {"excluir 200 recusado", TOperacao::Excluir, "DELETE", registro + "?versao=7", {}, 200, false},
    };
    return casos;
}

// One member of a quote answered otherwise, and what the reader makes of it.
struct TCasoTolerante
{
    const char *Nome;
    // The fragment must exist in COrcamentoJSON, since Trocar() aborts the program when it does
    // not.
    QByteArray De;
    QByteArray Para;
    // Turns the member under test into text, so dates, numbers, flags and list sizes can all share
    // one expected column.
    std::function<QString(const TVendaOrcamento &)> Campo;
    QString Esperado;
};

// An invalid QDate gives an empty string, so "no date" is expected as QString().
QString Data(const TVendaOrcamento &AOrcamento)
{
    return AOrcamento.DataValidade.toString(Qt::ISODate);
}

const QList<TCasoTolerante> &CasosTolerante()
{
    const auto numero = [](const TVendaOrcamento &o) { return QString::number(o.Numero); };
    const auto vendas = [](const TVendaOrcamento &o) { return QString::number(o.Vendas.size()); };
    const auto itens = [](const TVendaOrcamento &o) { return QString::number(o.Itens.size()); };
    // The separators show which field was filled: "Ana||" is a name alone and "||" a consumer with
    // nothing in it.
    const auto consumidor = [](const TVendaOrcamento &o) {
        return o.Consumidor.Nome + u'|' + o.Consumidor.Telefone + u'|' + o.Consumidor.Email;
    };
    // Where an object or array is swapped for another value, its old content is hung on an unknown
    // member "x" so the JSON stays well formed: "itens":[ becomes "itens":null,"x":[ and the
    // closing bracket still matches. The case then tests a wrong type and not broken JSON. The
    // date written with slashes is expected to be read, while nine characters or a trailing time
    // give no date.
    static const QList<TCasoTolerante> casos = {
        {"validade em 30 de fevereiro", "\"2025-01-31\"", "\"2025-02-30\"", Data, QString()},
        {"validade nula", "\"2025-01-31\"", "null", Data, QString()},
        {"validade com barras", "\"2025-01-31\"", "\"2025/01/31\"", Data, u"2025-01-31"_s},
        {"validade com nove caracteres", "\"2025-01-31\"", "\"2025-1-31\"", Data, QString()},
        {"validade com hora", "\"2025-01-31\"", "\"2025-01-31T00:00:00Z\"", Data, QString()},
        {"número como texto", "\"numero_orcamento\":4000000002", "\"numero_orcamento\":\"4000000002\"",
         numero, u"0"_s},
        {"versão como texto", "\"versao\":8", "\"versao\":\"8\"",
         [](const TVendaOrcamento &o) { return QString::number(o.Versao); }, u"0"_s},
        {"cliente nulo", "\"id_pessoa\":7", "\"id_pessoa\":null",
         [](const TVendaOrcamento &o) { return QString::number(o.IdPessoa); }, u"0"_s},
        {"situação como número", "\"situacao\":\"A\"", "\"situacao\":1",
         [](const TVendaOrcamento &o) { return o.Situacao; }, QString()},
        {"booleano como número", "\"desconto_acima_do_limite\":true", "\"desconto_acima_do_limite\":1",
         [](const TVendaOrcamento &o) { return o.DescontoAcimaDoLimite ? u"sim"_s : u"não"_s; }, u"não"_s},
        {"consumidor como texto", "\"consumidor\":{", "\"consumidor\":\"Ana\",\"x\":{", consumidor, u"||"_s},
        {"consumidor com membros de outro tipo", "\"nome\":\"\",\"telefone\":\"11 9999-0000\"",
         "\"nome\":\"Ana\",\"telefone\":119999", consumidor, u"Ana||"_s},
        {"itens nulos", "\"itens\":[", "\"itens\":null,\"x\":[", itens, u"0"_s},
        {"itens ausentes", "\"itens\":[", "\"x\":[", itens, u"0"_s},
        {"vendas ausentes", "\"vendas\":[", "\"x\":[", vendas, u"0"_s},
        {"vendas como objeto", "\"vendas\":[", "\"vendas\":{},\"x\":[", vendas, u"0"_s},
        {"número da venda como texto", "\"numero_venda\":88", "\"numero_venda\":\"88\"",
         [](const TVendaOrcamento &o) { return QString::number(o.Vendas.first().NumeroVenda); }, u"0"_s},
        {"venda sem vínculo", "\"vinculado_em_utc\":\"2025-01-12T10:00:00Z\"", "\"vinculado_em_utc\":null",
         [](const TVendaOrcamento &o) { return o.Vendas.first().VinculadoEmUtc.toString(Qt::ISODate); },
         QString()},
        {"emissão ausente", "\"emitido_em_utc\":\"2025-01-11T09:00:00-03:00\",", "",
         [](const TVendaOrcamento &o) { return o.EmitidoEmUtc.toString(Qt::ISODate); }, QString()},
    };
    return casos;
}

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    // Chooses the reader that gets the body: Listar() when true, Obter() when false.
    bool Lista;
    QByteArray Corpo;
    QString Esperado;
};

const QList<TCasoFalha> &CasosFalha()
{
    // The texts include status 200 because the HTTP exchange itself succeeded and only the content
    // is refused.
    const QString orcamentoInvalido =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou um orçamento inválido."_s;
    const QString listaInvalida =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de orçamentos inválido."_s;
    // A list answer whose "dados" is missing, null or not an array has its own message, apart from
    // the one for an answer or a row that is not an object.
    const QString semLista = u"EHTTPErro RESPOSTA_INVALIDA 200: A API não retornou a lista de orçamentos."_s;
    const QString campo = u"EJSONParseException: Campo inválido: "_s;
    const QByteArray lista = ListaJSON(CLinhaJSON);
    // Marks where leniency ends. A missing or null "itens" reads as no lines, but an element that
    // is not an object refuses the whole quote. Decimals must be text with the exact scale, so
    // "117.000" fails although it equals 117.00, and a missing, null or numeric one fails too. An
    // instant may be null, but not unreadable text.
    static const QList<TCasoFalha> casos = {
        {"orçamento em lista", false, "[" + COrcamentoJSON + "]", orcamentoInvalido},
        {"orçamento vazio", false, "", orcamentoInvalido},
        {"linha que não é objeto", false, Trocar(COrcamentoJSON, "\"itens\":[", "\"itens\":[null,"),
         orcamentoInvalido},
        {"venda que não é objeto", false, Trocar(COrcamentoJSON, "\"vendas\":[", "\"vendas\":[88,"),
         orcamentoInvalido},
        {"total com três casas", false, Trocar(COrcamentoJSON, "\"117.00\"", "\"117.000\""),
         campo + u"total_orcamento."_s},
        {"subtotal ausente", false, Trocar(COrcamentoJSON, "\"subtotal_produtos\":\"120.00\",", ""),
         campo + u"subtotal_produtos."_s},
        {"preço vendido como número", false,
         Trocar(COrcamentoJSON, "\"preco_vendido\":\"60.0000\"", "\"preco_vendido\":60"),
         campo + u"preco_vendido."_s},
        {"quantidade base nula", false, Trocar(COrcamentoJSON, "\"24.000000\"", "null"),
         campo + u"quantidade_base."_s},
        {"criação malformada", false, Trocar(COrcamentoJSON, "\"2025-01-10T12:00:00Z\"", "\"ontem\""),
         u"EJSONParseException: O membro \"criado_em_utc\" não contém uma data e hora válida."_s},
        {"lista que não é objeto", true, "\"orcamentos\"", listaInvalida},
        {"dados ausentes", true, Trocar(lista, "\"dados\":", "\"x\":"), semLista},
        {"dados nulos", true, Trocar(lista, "\"dados\":[", "\"dados\":null,\"x\":["), semLista},
        {"dados como objeto", true, Trocar(lista, "\"dados\":[", "\"dados\":{},\"x\":["), semLista},
        {"linha da lista que não é objeto", true, Trocar(lista, "\"dados\":[", "\"dados\":[7,"),
         listaInvalida},
        {"total da linha com três casas", true, Trocar(lista, "\"117.00\"", "\"117.000\""),
         campo + u"total_orcamento."_s},
        {"total da linha ausente", true, Trocar(lista, "\"total_orcamento\":\"117.00\",", ""),
         campo + u"total_orcamento."_s},
    };
    return casos;
}

// A session nobody has logged in to.
class TSessaoSemLogin final : public ISessaoContextoAutenticado
{
public:
    // Token, ids and both checks all give their empty answer, so whichever of them the client
    // consults, this session reads as logged out.
    QString ObterTokenAcesso() override { return {}; }
    int ObterIdEmpresa() override { return 0; }
    int ObterIdUnidadeOper() override { return 0; }
    bool PossuiAcessoEContexto() override { return false; }
    bool EstaAutenticado() override { return false; }
};

} // namespace

// Qt Test runs the private slots: initTestCase() once, init() before each test function and each
// of its data rows, cleanupTestCase() at the end. A slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TTesteVendaOrcamentoAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Number of requests already recorded when the current row began. It keeps the login made in
    // initTestCase() and the calls of earlier rows out of the counts.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Takes a fresh copy on each call, so a list stored earlier does not grow with later requests.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // A new client for each use, over the HTTP client of the shared session, so tests share the
    // login but no client object.
    TVendaOrcamentoAcessoRemoto Cliente() const
    {
        return TVendaOrcamentoAcessoRemoto(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
    }

private slots:
    void initTestCase()
    {
        // The login must come before any test, since every call but those in semSessao() needs an
        // authenticated session.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes left by the previous row could answer a request of this one. The refresh route
        // goes in again after the clearing, because that clearing would otherwise remove it as
        // well.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, right before the test body, so only what the test itself sends counts as
        // new.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session while Qt Test is still running instead of leaving it to the destruction of
    // the test object.
    void cleanupTestCase() { FSessao.reset(); }

    // The list's query: situation and search always, the other filters only when set, in their order.
    void caminhos_data()
    {
        // Only the index travels through Qt's data table, so the case structs never have to be
        // stored in a QVariant. The column name must equal the variable name given to QFETCH.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCaminho().size(); ++i)
            QTest::newRow(CasosCaminho().at(i).Nome) << i;
    }

    void caminhos()
    {
        QFETCH(int, caso);
        const TCasoCaminho &c = CasosCaminho().at(caso);
        // The wildcard answers whatever path the client builds, so a wrong one shows up as a
        // difference in the target comparison and not as a failed call.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, ListaJSON({}, "false")));
        const TVendaOrcamentoPagina pagina = Cliente().Listar(c.Filtro, c.Pagina, c.Tamanho);
        QVERIFY(pagina.Orcamentos.isEmpty());
        const QList<TRequisicaoGravada> novas = Novas();
        // Must come before the uses of first(): QCOMPARE leaves the function on failure, and
        // first() on an empty list is not allowed.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("GET"));
        QCOMPARE(novas.first().Alvo, c.Alvo);
        QCOMPARE(novas.first().Corpo, QByteArray());
    }

    // The body: members in their order, the optional ones only when set, every character outside
    // printable ASCII escaped; the quote read back from the 201.
    void corpos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCorpo().size(); ++i)
            QTest::newRow(CasosCorpo().at(i).Nome) << i;
    }

    void corpos()
    {
        QFETCH(int, caso);
        const TCasoCorpo &c = CasosCorpo().at(caso);
        Servidor().Rotear("POST", "/v1/vendas-orcamentos", TRespostaRoteirizada::Json(201, COrcamentoJSON));
        const TVendaOrcamento lido = Cliente().Criar(c.Dados);
        // The answer is the fixed fixture whatever was sent, so this shows that the returned quote
        // comes from the response and not from the data passed in.
        QCOMPARE(lido.Id, 3000000001);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("POST"));
        QCOMPARE(novas.first().Alvo, QByteArray("/v1/vendas-orcamentos"));
        QCOMPARE(novas.first().Corpo, c.Corpo);
    }

    // A decimal finer than its member is refused before anything is sent, never rounded.
    void decimaisRecusados_data()
    {
        QTest::addColumn<QString>("membro");
        // Each row goes one decimal beyond its member's limit: four for the percentage, two for
        // the value, six for the quantity and four for the price.
        QTest::newRow("percentual com cinco casas") << u"percentual"_s;
        QTest::newRow("valor com três casas") << u"valor"_s;
        QTest::newRow("quantidade com sete casas") << u"quantidade"_s;
        QTest::newRow("preço com cinco casas") << u"preco"_s;
    }

    void decimaisRecusados()
    {
        QFETCH(QString, membro);
        // A copy of the complete quote, so the changes below leave the shared table alone. All its
        // decimals fit, which makes the one replaced below the only reason for a refusal.
        TVendaOrcamentoGravacao dados = CasosCorpo().at(1).Dados;
        // The last branch takes every name not matched before it, so a new row needs a branch of
        // its own or it would test the price again. The quantity is changed on the last line of
        // the quote, which shows that lines after the first are checked too.
        if (membro == u"percentual")
            dados.DescontoPercentual = Decimal(u"2.50001"_s);
        else if (membro == u"valor")
            dados.DescontoValor = Decimal(u"3.005"_s);
        else if (membro == u"quantidade")
            dados.Itens.last().QuantidadeApresentacao = Decimal(u"0.0000001"_s);
        else
            dados.Itens.first().PrecoVendido = Decimal(u"60.12345"_s);
        QCOMPARE(Falha([&] { Cliente().Criar(dados); }), u"ENumeroDecimalEscalaExcedida"_s);
        // Updating must refuse the same data as creating; the id 15 never reaches the server.
        QCOMPARE(Falha([&] { Cliente().Atualizar(15, dados); }), u"ENumeroDecimalEscalaExcedida"_s);
        QCOMPARE(Novas().size(), 0);
    }

    // Each call's request and its expected status; any other status is the server's own error.
    void status_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosStatus().size(); ++i)
            QTest::newRow(CasosStatus().at(i).Nome) << i;
    }

    void status()
    {
        QFETCH(int, caso);
        const TCasoStatus &c = CasosStatus().at(caso);
        // The refused cases get a good body as well, so the status is the only thing that can make
        // the call fail.
        const QByteArray resposta = c.Operacao == TOperacao::Listar    ? ListaJSON(CLinhaJSON)
                                    : c.Operacao == TOperacao::Excluir ? QByteArray()
                                                                       : COrcamentoJSON;
        Servidor().Rotear(c.Metodo, c.Alvo, TRespostaRoteirizada::Json(c.Status, resposta));
        TVendaOrcamentoGravacao dados;
        dados.Versao = 7;
        const TVendaOrcamentoAcessoRemoto api = Cliente();
        // Keeps its zero when the call raises, since the assignment never completes.
        qint64 idLido = 0;
        const QString falha = Falha([&] {
            switch (c.Operacao) {
            case TOperacao::Listar:
                idLido = api.Listar({}, 1, 50).Orcamentos.first().Id;
                break;
            case TOperacao::Obter:
                idLido = api.Obter(3000000001).Id;
                break;
            case TOperacao::Criar:
                idLido = api.Criar(dados).Id;
                break;
            case TOperacao::Atualizar:
                idLido = api.Atualizar(3000000001, dados).Id;
                break;
            case TOperacao::Emitir:
                idLido = api.Emitir(3000000001, 7).Id;
                break;
            case TOperacao::Excluir:
                // Nothing is read from a deletion, so the expected id is set by hand after the
                // call returns and the common check below still holds.
                api.Excluir(3000000001, 7);
                idLido = 3000000001;
                break;
            }
        });
        if (c.Aceito) {
            QCOMPARE(falha, SemExcecao());
            QCOMPARE(idLido, 3000000001);
        } else {
            // The single arg() fills both places marked %1. The body holds no error details, so
            // the code is empty and the message is the general one: 409 gives "EHTTPErro  409: A
            // API respondeu com HTTP 409."
            QCOMPARE(falha, u"EHTTPErro  %1: A API respondeu com HTTP %1."_s.arg(c.Status));
        }
        const QList<TRequisicaoGravada> novas = Novas();
        // Checked for refused statuses too, so a client that repeated the request after an error
        // would fail here.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, c.Metodo);
        QCOMPARE(novas.first().Alvo, c.Alvo);
        QCOMPARE(novas.first().Corpo, c.Corpo);
    }

    // A whole quote read: 64-bit ids, dates, instants in UTC, decimals, the consumer, lines and sales.
    void orcamentoLido()
    {
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/3000000001",
                          TRespostaRoteirizada::Json(200, COrcamentoJSON));
        const TVendaOrcamento o = Cliente().Obter(3000000001);
        QCOMPARE(o.Id, 3000000001);
        QCOMPARE(o.UUID, u"6f1e"_s);
        QCOMPARE(o.Numero, 4000000002);
        // Ties the constant to the "A" in the JSON; changing its value breaks this line.
        QCOMPARE(o.Situacao, CSituacaoOrcamentoAberto);
        QCOMPARE(o.IdCanalVenda, 3);
        QCOMPARE(o.DescricaoCanalVenda, u"Balcão"_s);
        QCOMPARE(o.IdPessoa, 7);
        QCOMPARE(o.NomePessoa, u"Ana"_s);
        QCOMPARE(o.IdVendedor, 9);
        QCOMPARE(o.NomeVendedor, u"Rui"_s);
        QCOMPARE(o.IdTabelaPreco, 5);
        QCOMPARE(o.DescricaoTabelaPreco, u"Varejo"_s);
        QCOMPARE(o.IdCondicaoPagamento, 6);
        QCOMPARE(o.DescricaoCondicaoPagamento, u"À vista"_s);
        QCOMPARE(o.DataValidade, QDate(2025, 1, 31));
        QCOMPARE(o.Observacao, u"Entrega rápida"_s);
        // "120.00" in the JSON must equal a decimal made from "120", so the comparison is by value
        // and not by number of decimals.
        QCOMPARE(o.SubtotalProdutos, Decimal(u"120"_s));
        QCOMPARE(o.DescontoForma, u"P"_s);
        QCOMPARE(o.DescontoPercentual, Decimal(u"2.5"_s));
        QCOMPARE(o.DescontoValor, Decimal(u"3"_s));
        // The client reads this total, it does not work it out, but the fixture adds up: 2.5% of
        // 120.00 is 3.00, and 120.00 less 3.00 is 117.00.
        QCOMPARE(o.TotalOrcamento, Decimal(u"117"_s));
        QVERIFY(o.DescontoAcimaDoLimite);
        QCOMPARE(o.IdUsuarioAutorizacaoDesconto, 11);
        QCOMPARE(o.NomeUsuarioAutorizacaoDesconto, u"gerente"_s);
        QCOMPARE(o.IdUsuarioCriacao, 12);
        QCOMPARE(o.NomeUsuarioCriacao, u"maria"_s);
        QCOMPARE(o.IdUsuarioEmissao, 13);
        QCOMPARE(o.NomeUsuarioEmissao, u"joao"_s);
        QCOMPARE(o.CriadoEmUtc, Utc(2025, 1, 10, 12, 0));
        // The JSON has 08:30:00.250Z, so the fraction of a second must survive the reading.
        QCOMPARE(o.AlteradoEmUtc, Utc(2025, 1, 11, 8, 30, 250));
        // Sent as 09:00 with offset -03:00, which is 12:00 in UTC.
        QCOMPARE(o.EmitidoEmUtc, Utc(2025, 1, 11, 12, 0));
        // QDateTime equality compares instants and would also accept 09:00-03:00, so the
        // conversion to UTC needs its own check.
        QCOMPARE(o.EmitidoEmUtc.timeSpec(), Qt::UTC);
        // A null instant becomes an invalid QDateTime, which is how a quote not yet won is told
        // apart.
        QVERIFY(!o.GanhoEmUtc.isValid());
        QCOMPARE(o.Versao, 8);
        QCOMPARE(o.Consumidor.Nome, QString());
        QCOMPARE(o.Consumidor.Telefone, u"11 9999-0000"_s);
        QCOMPARE(o.Consumidor.Email, QString());
        QCOMPARE(o.Itens.size(), 1);
        const TVendaOrcamentoItem &i = o.Itens.first();
        // Beyond 2^32, as is the sale's id further down, so even an unsigned 32-bit field would
        // lose part of it.
        QCOMPARE(i.Id, 5000000003);
        QCOMPARE(i.Sequencia, 1);
        QCOMPARE(i.IdProduto, 42);
        QCOMPARE(i.CodigoInterno, u"SKU-42"_s);
        QCOMPARE(i.DescricaoProduto, u"Parafuso"_s);
        QCOMPARE(i.IdProdutoApresentacao, 421);
        QCOMPARE(i.DescricaoApresentacao, u"Caixa"_s);
        QCOMPARE(i.SiglaUnidadeMedida, u"CX"_s);
        QCOMPARE(i.CasasDecimaisQuantidade, 0);
        QCOMPARE(i.Complemento, u"Inox"_s);
        QCOMPARE(i.FatorConversao, Decimal(u"12"_s));
        QCOMPARE(i.QuantidadeApresentacao, Decimal(u"2"_s));
        // Two boxes of twelve make 24 base units, and two at 60.00 make the line total of 120.00.
        QCOMPARE(i.QuantidadeBase, Decimal(u"24"_s));
        QCOMPARE(i.PrecoTabela, Decimal(u"60"_s));
        QCOMPARE(i.PrecoVendido, Decimal(u"60"_s));
        QCOMPARE(i.TotalItem, Decimal(u"120"_s));
        QCOMPARE(i.DescontoMaximo, Decimal(u"5"_s));
        QCOMPARE(i.Observacao, QString());
        QCOMPARE(o.Vendas.size(), 1);
        const TVendaOrcamentoVendaGerada &v = o.Vendas.first();
        QCOMPARE(v.IdVenda, 6000000004);
        QCOMPARE(v.NumeroVenda, 88);
        QCOMPARE(v.SituacaoVenda, u"F"_s);
        QCOMPARE(v.VinculadoEmUtc, Utc(2025, 1, 12, 10, 0));
    }

    // Members of other types, null or missing read as nothing; dates only from a real "yyyy-mm-dd".
    void leituraTolerante_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTolerante().size(); ++i)
            QTest::newRow(CasosTolerante().at(i).Nome) << i;
    }

    void leituraTolerante()
    {
        QFETCH(int, caso);
        const TCasoTolerante &c = CasosTolerante().at(caso);
        // The quote asked for is 15 while the body says 3000000001; these cases count on the
        // reader not comparing the two.
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/15",
                          TRespostaRoteirizada::Json(200, Trocar(COrcamentoJSON, c.De, c.Para)));
        QCOMPARE(c.Campo(Cliente().Obter(15)), c.Esperado);
    }

    // A page read: the row whole, then the flag of a next page read leniently, and the row's id carried
    // whole into the next call.
    void paginaLida()
    {
        // A second row with another id and its version sent as text, to show that rows are read
        // separately and that the wrong type gives 0 without refusing the page.
        const QByteArray segunda =
            Trocar(Trocar(CLinhaJSON, "3000000001", "16"), "\"versao\":8", "\"versao\":\"8\"");
        // One answer per list call, handed out in this order: two rows with a true flag, a flag
        // sent as text, then no flag at all. The Listar() calls below must keep the same order.
        // The pattern needs a "?", so Obter() is answered by the separate route and uses up none
        // of them.
        Servidor().RotearSequencia("GET", "/v1/vendas-orcamentos?*",
                                   {TRespostaRoteirizada::Json(200, ListaJSON(CLinhaJSON + "," + segunda)),
                                    TRespostaRoteirizada::Json(200, ListaJSON(CLinhaJSON, "\"true\"")),
                                    TRespostaRoteirizada::Json(200, "{\"dados\":[]}")});
        Servidor().Rotear("GET", "/v1/vendas-orcamentos/3000000001",
                          TRespostaRoteirizada::Json(200, COrcamentoJSON));
        const TVendaOrcamentoAcessoRemoto api = Cliente();
        const TVendaOrcamentoPagina pagina = api.Listar({}, 1, 50);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Orcamentos.size(), 2);
        const TVendaOrcamentoItemListagem &l = pagina.Orcamentos.first();
        QCOMPARE(l.Id, 3000000001);
        QCOMPARE(l.Numero, 4000000002);
        QCOMPARE(l.Situacao, u"A"_s);
        QCOMPARE(l.NomeCliente, u"Ana"_s);
        QCOMPARE(l.NomeVendedor, u"Rui"_s);
        QCOMPARE(l.DataValidade, QDate(2025, 1, 31));
        QCOMPARE(l.TotalOrcamento, Decimal(u"117"_s));
        QCOMPARE(l.QuantidadeItens, 1);
        QCOMPARE(l.NomeUsuarioCriacao, u"maria"_s);
        QCOMPARE(l.CriadoEmUtc, Utc(2025, 1, 10, 12, 0));
        QVERIFY(!l.EmitidoEmUtc.isValid());
        QCOMPARE(l.Versao, 8);
        QCOMPARE(pagina.Orcamentos.at(1).Id, 16);
        QCOMPARE(pagina.Orcamentos.at(1).Versao, 0);
        // Passes on the id just read. Cut to a signed 32-bit integer, 3000000001 would become
        // -1294967295 and the path checked at the end would differ.
        QCOMPARE(api.Obter(l.Id).Numero, 4000000002);

        // The text "true" is not a boolean, so it reads as no next page.
        QVERIFY(!api.Listar({}, 1, 50).TemProximaPagina);
        QVERIFY(api.Listar({}, 1, 50).Orcamentos.isEmpty());
        // Index 0 is the first list call and index 1 the Obter() that followed it.
        QCOMPARE(Novas().at(1).Alvo, QByteArray("/v1/vendas-orcamentos/3000000001"));
    }

    // Without a session every call is refused before anything is sent, a body the writer would refuse
    // included.
    void semSessao()
    {
        // Shares the HTTP client of the logged-in session but gets a context without login, so the
        // refusal can come only from that context.
        const TVendaOrcamentoAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(),
                                              std::make_shared<TSessaoSemLogin>());
        TVendaOrcamentoGravacao dados;
        // One decimal too many, which the body writer refuses. Expecting the session message for
        // Criar() and Atualizar() proves that the session is checked before the body is written.
        dados.DescontoValor = Decimal(u"3.005"_s);
        // The "outra classe" prefix shows that the error is neither an EHTTPErro nor one of the
        // other classes Falha() names, so callers cannot expect a code or status on it.
        const QString esperado = u"outra classe: Não existe uma sessão autenticada."_s;
        QCOMPARE(Falha([&] { api.Listar({}, 1, 50); }), esperado);
        QCOMPARE(Falha([&] { api.Obter(1); }), esperado);
        QCOMPARE(Falha([&] { api.Criar(dados); }), esperado);
        QCOMPARE(Falha([&] { api.Atualizar(1, dados); }), esperado);
        QCOMPARE(Falha([&] { api.Emitir(1, 1); }), esperado);
        QCOMPARE(Falha([&] { api.Excluir(1, 1); }), esperado);
        QCOMPARE(Novas().size(), 0);
    }

    // Every refusal of the readers, with the response's status.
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
        // The wildcard covers both paths, the list with its query and the single quote, so one
        // route serves either value of Lista.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        const TVendaOrcamentoAcessoRemoto api = Cliente();
        if (c.Lista)
            QCOMPARE(Falha([&api] { api.Listar({}, 1, 50); }), c.Esperado);
        else
            QCOMPARE(Falha([&api] { api.Obter(15); }), c.Esperado);
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the .moc included at the end must come after
// the class definition; without it the meta-object code would not be built into this program.
QUELVORA_TESTE_MAIN(tst_venda_orcamento_acesso_remoto, TTesteVendaOrcamentoAcessoRemoto)

} // namespace tst_venda_orcamento_acesso_remoto

#include "tst_venda_orcamento_acesso_remoto.moc"
