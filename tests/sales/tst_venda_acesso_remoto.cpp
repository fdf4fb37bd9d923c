/*
 * Tests the sales HTTP client against a fake server, both ways: the exact bytes each call sends,
 * and what its readers make of good, incomplete and malformed answers. JSON fixtures and case
 * tables come first; Trocar derives the variants by changing one piece of text in a fixture. A
 * test routes an answer with Responder, calls through Api and then checks the result, the
 * exception or the request recorded since FMarca. One logged-in session serves the whole class,
 * and init resets the routes and the mark before each row, so a route must be set before the call
 * that needs it.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "sales/venda_acesso_remoto.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_acesso_remoto {

namespace {

// Takes the wire's form, with a dot for the decimals. The comparisons go by value, so Dec("100")
// equals the "100.00" read from an answer.
TNumeroDecimal Dec(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// ADe must occur in ABase: a row that no longer changes anything fails loudly.
QByteArray Trocar(const QByteArray &ABase, const QByteArray &ADe, const QByteArray &APara)
{
    // qFatal ends the whole program, even while a case table is being built. Without it a row
    // whose text had drifted from the fixture would test the unchanged answer.
    if (!ABase.contains(ADe))
        qFatal("fixture sem o trecho %s", ADe.constData());
    // Copied because replace works in place and the fixtures are shared. It changes every
    // occurrence: "97.50" in CVendaJSON is both the sale's total and the instalment's amount, so
    // the three-decimal row alters both and expects the error to name the total.
    QByteArray texto = ABase;
    return texto.replace(ADe, APara);
}

// What a call raised, class and message (and the code and status of an HTTP error), as one comparable text.
template<class TAcao>
QString Falha(TAcao &&AAcao)
{
    // Handlers are tried in order, so the specific classes must stay ahead of Exception; a handler
    // for a base class placed first would take their errors and lose the code and status.
    try {
        AAcao();
    } catch (const EHTTPErro &e) {
        return u"EHTTPErro "_s + e.CodigoErro() + u" "_s + QString::number(e.CodigoStatusHTTP()) + u": "_s +
               e.Message();
    } catch (const EJSONParseException &e) {
        return u"EJSONParseException: "_s + e.Message();
    } catch (const Exception &e) {
        // The prefix matches no row of CasosFalha, so an error of an unexpected class fails the
        // comparison and still shows its message.
        return u"outra classe: "_s + e.Message();
    }
    // A call that raises nothing also gives a text, so a reader that wrongly accepts an answer
    // shows up as a plain mismatch.
    return SemExcecao();
}

// Must be defined before CVendaJSON, which joins it in at start-up. Decimals travel as strings
// with a fixed number of places: six for quantities and the factor, four for prices and the limit,
// two for totals. The line is a bonus and yet carries a total of 100.00, so the test also shows
// that the reader takes the total as sent.
const QByteArray CItemJSON =
    "{\"id_venda_item\":3000000050,\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\","
    "\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"controla_estoque\":true,"
    "\"id_local_estoque\":2,\"codigo_local_estoque\":\"LJ\",\"descricao_local_estoque\":\"Loja\","
    "\"complemento\":\"Azul\",\"fator_conversao\":\"12.000000\",\"quantidade_apresentacao\":\"2.000000\","
    "\"quantidade_base\":\"24.000000\",\"preco_tabela\":\"50.0000\",\"preco_vendido\":\"50.0000\","
    "\"total_item\":\"100.00\",\"desconto_maximo\":\"5.0000\",\"observacao\":\"o\","
    "\"quantidade_retirada_base\":\"1.500000\",\"bonificacao\":true,\"id_motivo_bonificacao_venda\":9,"
    "\"descricao_motivo_bonificacao_venda\":\"Brinde\",\"id_usuario_autorizacao_bonificacao\":14,"
    "\"nome_usuario_autorizacao_bonificacao\":\"Chefe\",\"id_venda_pedido_item\":3000000010}";

// The base of most reading cases. The lenient and failing rows find their place in it by exact
// text, spacing and member order included, so an edit here can stop the program in Trocar. Ids and
// numbers above 2^31, such as 3000000005, would not survive a 32-bit read.
const QByteArray CVendaJSON =
    "{\"id_venda\":3000000005,\"uuid_venda\":\"u-1\",\"id_empresa\":1,\"id_unidade_operacional\":2,"
    "\"numero_venda\":5000000001,\"situacao\":\"P\",\"id_canal_venda\":3,\"descricao_canal_venda\":"
    "\"Balcão\","
    "\"id_externo\":\"MKT-1\",\"id_venda_pedido\":3000000009,\"numero_pedido\":77,"
    "\"identificacao_terminal\":\"CX-01\",\"id_pessoa\":7,\"nome_pessoa\":\"José\","
    "\"pessoa_possui_papel_cliente\":true,\"id_vendedor\":8,\"nome_vendedor\":\"Ana\",\"id_tabela_preco\":5,"
    "\"descricao_tabela_preco\":\"Varejo\",\"id_condicao_pagamento\":6,"
    "\"descricao_condicao_pagamento\":\"30/60\",\"observacao\":\"obs\",\"subtotal_produtos\":\"100.00\","
    "\"desconto_forma\":\"V\",\"desconto_percentual\":\"2.5000\",\"desconto_valor\":\"2.50\","
    "\"total_venda\":\"97.50\",\"desconto_acima_do_limite\":true,\"id_usuario_autorizacao_desconto\":11,"
    "\"nome_usuario_autorizacao_desconto\":\"Chefe\",\"id_usuario_criacao\":12,"
    "\"nome_usuario_criacao\":\"Maria\",\"id_usuario_finalizacao\":13,\"nome_usuario_finalizacao\":\"Rui\","
    "\"finalizado_em_utc\":\"2026-03-01T12:30:00Z\",\"parcelas_ajustadas\":true,"
    "\"nome_usuario_ajuste_parcelas\":\"Chefe\",\"usa_etapa_retirada\":true,\"id_venda_estorno\":3000000040,"
    "\"numero_estorno\":41,\"criado_em_utc\":\"2026-03-01T10:00:00Z\","
    "\"alterado_em_utc\":\"2026-03-01T11:00:00.250Z\",\"versao\":7,"
    "\"consumidor\":{\"nome\":\"Zoë\",\"cpf_cnpj\":\"123\",\"documento_estrangeiro\":\"P-9\","
    "\"telefone\":\"55\",\"email\":\"z@x\"},\"itens\":[" +
    CItemJSON +
    "],\"parcelas\":[{\"numero_parcela\":1,\"vencimento\":\"2026-04-01\",\"valor_parcela\":\"97.50\","
    "\"valor_liquidado\":\"10.00\"}],\"orcamentos\":[{\"id_venda_orcamento\":3000000001,"
    "\"numero_orcamento\":12,\"vinculado_em_utc\":\"2026-03-01T10:05:00Z\"}]}";

// The second row has just an id and a total, to show which members may be missing. The page flag
// is deliberately the text "sim" and not a boolean.
const QByteArray CListaVendasJSON =
    "{\"dados\":[{\"id_venda\":3000000005,\"numero_venda\":5000000001,\"situacao\":\"F\",\"id_pessoa\":7,"
    "\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"descricao_canal_venda\":\"Balcão\","
    "\"total_venda\":\"97.50\",\"quantidade_itens\":2,\"criado_em_utc\":\"2026-03-01T10:00:00Z\","
    "\"versao\":7},{\"id_venda\":4,\"total_venda\":\"1.00\"}],\"tem_proxima_pagina\":\"sim\"}";

// The two instalments of 48.75 make up the total of 97.50. The second item covers three ways of
// having no list: null for the lots, an object instead of an array for the serials, and no member
// at all for the suggestions.
const QByteArray CPreparacaoJSON =
    "{\"id_condicao_pagamento\":6,\"descricao_condicao_pagamento\":\"30/60\",\"dias_tolerancia\":3,"
    "\"pode_alterar_parcelas\":true,\"total_venda\":\"97.50\",\"parcelas\":[{\"numero_parcela\":1,"
    "\"vencimento\":\"2026-04-01\",\"valor_parcela\":\"48.75\",\"valor_liquidado\":\"0.00\"},"
    "{\"numero_parcela\":2,\"vencimento\":\"2026-05-01\",\"valor_parcela\":\"48.75\","
    "\"valor_liquidado\":\"0.00\"}],\"itens\":[{\"sequencia\":1,\"descricao_produto\":\"Vacina\","
    "\"descricao_apresentacao\":\"Dose\",\"quantidade_base\":\"3.000000\",\"casas_decimais_quantidade\":0,"
    "\"controla_lote\":true,\"controla_numero_serie\":true,\"lotes_disponiveis\":[{\"id_produto_lote\":"
    "3000000020,\"codigo_lote\":\"L1\",\"valido_ate\":\"2026-06-30\",\"saldo_base\":\"5.000000\"}],"
    "\"series_disponiveis\":[{\"id_produto_numero_serie\":3000000030,\"numero_serie\":\"SN-1\","
    "\"id_produto_lote\":3000000020,\"codigo_lote\":\"L1\",\"lote_valido_ate\":\"2026-06-30\"}],"
    "\"lotes_sugeridos\":[{\"id_produto_lote\":3000000020,\"codigo_lote\":\"L1\",\"quantidade_base\":"
    "\"3.000000\",\"origem_identificacao\":\"FEFO\"}]},{\"sequencia\":2,\"quantidade_base\":\"1.000000\","
    "\"lotes_disponiveis\":null,\"series_disponiveis\":{}}]}";

// The second quote has its date as dd/mm/yyyy and leaves out several members, so it tests the
// lenient side; the first has an id above 2^31 and a null issue instant.
const QByteArray COrcamentosJSON =
    "{\"dados\":[{\"id_venda_orcamento\":3000000001,\"numero_orcamento\":12,\"situacao\":\"A\","
    "\"nome_cliente\":\"José\",\"nome_vendedor\":\"Ana\",\"data_validade\":\"2026-03-31\","
    "\"total_orcamento\":\"150.00\",\"quantidade_itens\":2,\"nome_usuario_criacao\":\"Maria\","
    "\"criado_em_utc\":\"2026-03-01T10:00:00Z\",\"emitido_em_utc\":null,\"versao\":4},"
    "{\"id_venda_orcamento\":7,\"numero_orcamento\":112,\"situacao\":\"R\",\"data_validade\":\"31/03/2026\","
    "\"total_orcamento\":\"1.00\",\"versao\":1}],\"tem_proxima_pagina\":true}";

// Every call's answer at once: a sale (as a write answers it, with its version), a page of either list and
// a preparation all read it.
const QByteArray CRespostaUniversal =
    "{\"id_venda\":3000000005,\"versao\":1,\"subtotal_produtos\":\"0.00\",\"desconto_percentual\":\"0.0000\","
    "\"desconto_valor\":\"0.00\",\"total_venda\":\"0.00\",\"dados\":[],\"tem_proxima_pagina\":false}";

// What a default TVendaGravacao writes: the zero ids and the zero version are left out, while the
// texts, the discounts, the five consumer texts and the empty item list stay. Other expected
// bodies are made from it with Trocar. Since whole bodies are compared, member order counts.
const QByteArray CCorpoVazio =
    "{\"observacao\":\"\",\"desconto_forma\":\"\",\"desconto_percentual\":\"0.0000\","
    "\"desconto_valor\":\"0.00\",\"consumidor\":{\"nome\":\"\",\"cpf_cnpj\":\"\","
    "\"documento_estrangeiro\":\"\",\"telefone\":\"\",\"email\":\"\"},\"itens\":[]}";

// Version 0 leaves "versao" out of the sale's body, as in a creation; 7 puts it just before
// "consumidor".
TVendaGravacao VendaComVersao(qint64 AVersao)
{
    TVendaGravacao venda;
    venda.Versao = AVersao;
    return venda;
}

// Unlike the sale's body, a finishing writes its version even when it is 0.
TVendaFinalizacao FinalizacaoComVersao(qint64 AVersao)
{
    TVendaFinalizacao finalizacao;
    finalizacao.Versao = AVersao;
    return finalizacao;
}

using TChamada = std::function<void(const TVendaAcessoRemoto &)>;

// One call: what goes on the wire, the one status it accepts and another it refuses.
struct TCasoChamada
{
    const char *Nome;
    // Called twice for each row, first for the accepted status and then for the refused one, so it
    // must not depend on being run once.
    TChamada Chamar;
    QByteArray Metodo;
    // Compared as sent, with the percent encoding and the order of the query's parameters.
    QByteArray Alvo;
    QByteArray Corpo;
    int Status;
    // Often a success status too, such as 204 or 201 where 200 is due, so that a client accepting
    // anything in the 200s would fail.
    int StatusRecusado;
};

// The searches hold characters that would break the query if sent raw: "São & 1/2" becomes
// S%C3%A3o%20%26%201%2F2, UTF-8 bytes included. Page 0 and size 500 go out as given, so the client
// does not correct them. For quotes, person -1 leaves id_pessoa out, while 0 is a value and is
// sent as id_pessoa=0.
const QList<TCasoChamada> &CasosChamada()
{
    static const QList<TCasoChamada> casos = {
        {"lista com \"&\" na pesquisa",
         [](const TVendaAcessoRemoto &A) { A.Listar(u"São & 1/2"_s, u"P"_s, 2, 50); },
         "GET",
         "/v1/vendas?pagina=2&tamanho_pagina=50&situacao=P&pesquisa=S%C3%A3o%20%26%201%2F2",
         {},
         200,
         204},
        {"lista de todas as situações, página fora da faixa",
         [](const TVendaAcessoRemoto &A) { A.Listar({}, {}, 0, 500); },
         "GET",
         "/v1/vendas?pagina=0&tamanho_pagina=500&situacao=&pesquisa=",
         {},
         200,
         201},
        {"obter id de 64 bits",
         [](const TVendaAcessoRemoto &A) { A.Obter(3000000005); },
         "GET",
         "/v1/vendas/3000000005",
         {},
         200,
         404},
        {"criar", [](const TVendaAcessoRemoto &A) { A.Criar(VendaComVersao(0)); }, "POST", "/v1/vendas",
         CCorpoVazio, 201, 200},
        {"atualizar com versão 7",
         [](const TVendaAcessoRemoto &A) { A.Atualizar(3000000005, VendaComVersao(7)); }, "PUT",
         "/v1/vendas/3000000005", Trocar(CCorpoVazio, ",\"consumidor\"", ",\"versao\":7,\"consumidor\""), 200,
         201},
        {"excluir na versão 0",
         [](const TVendaAcessoRemoto &A) { A.Excluir(3000000005, 0); },
         "DELETE",
         "/v1/vendas/3000000005?versao=0",
         {},
         204,
         200},
        {"preparar a finalização",
         [](const TVendaAcessoRemoto &A) { A.PrepararFinalizacao(3000000005); },
         "GET",
         "/v1/vendas/3000000005/preparar-finalizacao",
         {},
         200,
         409},
        {"finalizar sem parcelas nem itens",
         [](const TVendaAcessoRemoto &A) { A.Finalizar(3000000005, FinalizacaoComVersao(7)); }, "POST",
         "/v1/vendas/3000000005/finalizar", "{\"versao\":7,\"parcelas\":[],\"itens\":[]}", 200, 201},
        {"orçamentos sem pessoa",
         [](const TVendaAcessoRemoto &A) { A.ListarOrcamentos(u"12"_s, 1, 20, -1); },
         "GET",
         "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=20&pesquisa=12",
         {},
         200,
         204},
        {"orçamentos da pessoa 0, \"&\" na pesquisa",
         [](const TVendaAcessoRemoto &A) { A.ListarOrcamentos(u"a&b"_s, 1, 20, 0); },
         "GET",
         "/v1/vendas/opcoes-orcamentos?pagina=1&tamanho_pagina=20&pesquisa=a%26b&id_pessoa=0",
         {},
         200,
         201},
        {"orçamentos da pessoa 7",
         [](const TVendaAcessoRemoto &A) { A.ListarOrcamentos({}, 3, 10, 7); },
         "GET",
         "/v1/vendas/opcoes-orcamentos?pagina=3&tamanho_pagina=10&pesquisa=&id_pessoa=7",
         {},
         200,
         204},
        {"gerar de orçamento", [](const TVendaAcessoRemoto &A) { A.GerarDeOrcamento(3000000001); }, "POST",
         "/v1/vendas/gerar-de-orcamento", "{\"id_venda_orcamento\":3000000001}", 201, 200},
        {"gerar de pedido", [](const TVendaAcessoRemoto &A) { A.GerarDePedido(4000000002); }, "POST",
         "/v1/vendas/gerar-de-pedido", "{\"id_venda_pedido\":4000000002}", 201, 200},
        {"trazer orçamento",
         [](const TVendaAcessoRemoto &A) { A.TrazerOrcamento(3000000005, 3000000001, 7); }, "POST",
         "/v1/vendas/3000000005/trazer-orcamento", "{\"id_venda_orcamento\":3000000001,\"versao\":7}", 200,
         201},
        // Only the sale in the body tells the page what it became: an empty answer is refused.
        {"desvincular orçamento",
         [](const TVendaAcessoRemoto &A) { A.DesvincularOrcamento(3000000005, 3000000001); },
         "DELETE",
         "/v1/vendas/3000000005/orcamentos/3000000001",
         {},
         200,
         204},
    };
    return casos;
}

// Fills the fields with values that show how each one is written or left out; the second row of
// CasosCorpoVenda holds the matching body, so the two change together.
TVendaGravacao VendaCompleta()
{
    TVendaGravacao venda;
    venda.IdCanalVenda = 3;
    venda.IdExterno = u"MKT-Ç1"_s;
    venda.IdPessoa = 7;
    venda.IdVendedor = 8;
    venda.IdTabelaPreco = 5;
    venda.IdCondicaoPagamento = 6;
    venda.Observacao = u"Entregar às 9h\r\n"_s;
    venda.DescontoForma = u"P"_s;
    // Percentages go out with four decimals and money with two: 2.5 becomes "2.5000", and the 1.25
    // below stays "1.25".
    venda.DescontoPercentual = Dec("2.5");
    venda.DescontoValor = Dec("1.25");
    venda.Versao = 7;
    // Set so that the body can show it is not written: the order's id has no member in it, though
    // an item's IdVendaPedidoItem does.
    venda.IdVendaPedido = 3000000009;
    // Filled by position; the empty third value is the foreign document, still written as "".
    venda.Consumidor = {u"Zoë"_s, u"123.456.789-09"_s, {}, u"(11) 5555-0000"_s, u"zoe@exemplo.com"_s};
    TVendaGravacaoItem vendido;
    vendido.IdProdutoApresentacao = 420;
    vendido.IdLocalEstoque = 2;
    // A quote and a backslash in one text, each of which needs its own escape in the JSON.
    vendido.Complemento = u"Tampa \"A\"\\B"_s;
    vendido.QuantidadeApresentacao = Dec("1.5");
    vendido.PrecoVendido = Dec("10.5");
    vendido.IdMotivoBonificacaoVenda = 9; // not a bonus: the reason stays home
    vendido.IdVendaPedidoItem = 3000000010;
    // Left mostly at its defaults: without a stock location that member is omitted and the price
    // goes out as "0.0000". As it is a bonus, its reason is written even though it is 0.
    TVendaGravacaoItem bonificado;
    bonificado.IdProdutoApresentacao = 421;
    bonificado.QuantidadeApresentacao = Dec("1");
    bonificado.Bonificacao = true;
    venda.Itens = {vendido, bonificado};
    return venda;
}

// Negative ids, and a version of -1, are left out of the body just as zeros are. The order's id is
// positive here and still does not appear, so its absence does not come from the sign.
TVendaGravacao VendaComIdsNegativos()
{
    TVendaGravacao venda;
    venda.IdCanalVenda = -1;
    venda.IdPessoa = -7;
    venda.IdVendedor = -8;
    venda.IdTabelaPreco = -5;
    venda.IdCondicaoPagamento = -6;
    venda.Versao = -1;
    venda.IdVendaPedido = 3000000009;
    TVendaGravacaoItem item;
    item.IdProdutoApresentacao = 420;
    item.IdLocalEstoque = -2;
    item.IdVendaPedidoItem = -3;
    item.QuantidadeApresentacao = Dec("2");
    // The smallest price that four decimals can hold, which must not be rounded away to zero.
    item.PrecoVendido = Dec("0.0001");
    venda.Itens = {item};
    return venda;
}

struct TCasoCorpoVenda
{
    const char *Nome;
    TVendaGravacao Dados;
    QByteArray Corpo;
};

// The bodies are compared as bytes, so member order, escapes and the number of decimals all belong
// to the expectation.
const QList<TCasoCorpoVenda> &CasosCorpoVenda()
{
    static const QList<TCasoCorpoVenda> casos = {
        {"nova venda vazia: consumidor com cinco textos", TVendaGravacao(), CCorpoVazio},
        {"venda completa: ordem, escapes, bonificação com motivo 0, pedido nunca escrito", VendaCompleta(),
         "{\"id_canal_venda\":3,\"id_externo\":\"MKT-\\u00C71\",\"id_pessoa\":7,\"id_vendedor\":8,"
         "\"id_tabela_preco\":5,\"id_condicao_pagamento\":6,\"observacao\":\"Entregar \\u00E0s "
         "9h\\u000D\\u000A\","
         "\"desconto_forma\":\"P\",\"desconto_percentual\":\"2.5000\",\"desconto_valor\":\"1.25\",\"versao\":"
         "7,"
         "\"consumidor\":{\"nome\":\"Zo\\u00EB\",\"cpf_cnpj\":\"123.456.789-09\",\"documento_estrangeiro\":"
         "\"\","
         "\"telefone\":\"(11) "
         "5555-0000\",\"email\":\"zoe@exemplo.com\"},\"itens\":[{\"id_produto_apresentacao\":"
         "420,\"id_local_estoque\":2,\"complemento\":\"Tampa \\\"A\\\"\\\\B\",\"observacao\":\"\","
         "\"quantidade_apresentacao\":\"1.500000\",\"preco_vendido\":\"10.5000\",\"id_venda_pedido_item\":"
         "3000000010},{\"id_produto_apresentacao\":421,\"complemento\":\"\",\"observacao\":\"\","
         "\"quantidade_apresentacao\":\"1.000000\",\"preco_vendido\":\"0.0000\",\"bonificacao\":true,"
         "\"id_motivo_bonificacao_venda\":0}]}"},
        {"ids negativos omitidos", VendaComIdsNegativos(),
         Trocar(CCorpoVazio, "\"itens\":[]",
                "\"itens\":[{\"id_produto_apresentacao\":420,\"complemento\":\"\",\"observacao\":\"\","
                "\"quantidade_apresentacao\":\"2.000000\",\"preco_vendido\":\"0.0001\"}]")},
    };
    return casos;
}

// Fills some fields that the body must not carry, to prove that a finishing sends back the choices
// made and not everything it was given.
TVendaFinalizacao FinalizacaoCompleta()
{
    TVendaFinalizacao finalizacao;
    // Above 2^31, so a version cut to 32 bits would change the body.
    finalizacao.Versao = 3000000000;
    // Written when true; the other row of CasosCorpoFinalizacao leaves it false and has no such
    // member.
    finalizacao.ConfirmaMercadoriaReservada = true;
    // The fourth value, 9 in the first instalment, is absent from the body: number, due date and
    // amount are what is sent, 50.5 as "50.50".
    finalizacao.Parcelas = {{1, QDate(2026, 1, 31), Dec("50.5"), Dec("9")},
                            {2, QDate(2026, 2, 28), Dec("49.5"), {}}};
    TVendaSaidaItem comLote;
    comLote.Sequencia = 1;
    TVendaLoteSaida lote;
    lote.Lote.Id = 3000000020;
    lote.Lote.Codigo = u"L-Ü1"_s;
    lote.Lote.QuantidadeBase = Dec("1.25");
    // The expiry, and the origin set below, are left out of the body. The lot goes as its id, its
    // code and a quantity with six decimals, "1.250000".
    lote.Lote.ValidoAte = TRastreabilidadeDataParcial::DeMes(2026, 6);
    lote.OrigemIdentificacao = u"FEFO"_s;
    comLote.Lotes = {lote};
    // Has serials and no lots, the reverse of comLote. Each item still writes both lists, the
    // unused one as [].
    TVendaSaidaItem comSerie;
    comSerie.Sequencia = 2;
    // The last two values are the serial's lot; the body carries just the serial's id and number.
    comSerie.Series = {{3000000030, u"SN-1"_s, 3000000020, u"L-1"_s}};
    finalizacao.Itens = {comLote, comSerie};
    return finalizacao;
}

struct TCasoCorpoFinalizacao
{
    const char *Nome;
    TVendaFinalizacao Dados;
    QByteArray Corpo;
};

const QList<TCasoCorpoFinalizacao> &CasosCorpoFinalizacao()
{
    static const QList<TCasoCorpoFinalizacao> casos = {
        {"versão 0 ainda enviada, sem confirmação", FinalizacaoComVersao(0),
         "{\"versao\":0,\"parcelas\":[],\"itens\":[]}"},
        {"confirmada, parcelas, lotes e séries sem origem nem lote da série", FinalizacaoCompleta(),
         "{\"versao\":3000000000,\"confirma_mercadoria_reservada\":true,\"parcelas\":[{\"numero_parcela\":1,"
         "\"vencimento\":\"2026-01-31\",\"valor_parcela\":\"50.50\"},{\"numero_parcela\":2,\"vencimento\":"
         "\"2026-02-28\",\"valor_parcela\":\"49.50\"}],\"itens\":[{\"sequencia\":1,\"lotes\":[{"
         "\"id_produto_lote\":3000000020,\"codigo_lote\":\"L-\\u00DC1\",\"quantidade_base\":\"1.250000\"}],"
         "\"series\":[]},{\"sequencia\":2,\"lotes\":[],\"series\":[{\"id_produto_numero_serie\":3000000030,"
         "\"numero_serie\":\"SN-1\"}]}]}"},
    };
    return casos;
}

// One member of a sale answer changed and what the lenient reader makes of it.
struct TCasoLeniente
{
    const char *Nome;
    // Must occur in CVendaJSON exactly as written here, or Trocar stops the program.
    QByteArray De;
    QByteArray Para;
    // Turns the member under test into text, so that numbers, booleans, dates and list sizes fit
    // in one table.
    std::function<QString(const TVenda &)> Ler;
    QString Esperado;
};

QString Texto(bool AValor)
{
    return AValor ? u"true"_s : u"false"_s;
}

// To replace a list or an object, a row puts the new value in and hands the old content to an
// unknown member: "itens":[ becomes "itens":null,"x":[ and the rest of the answer is still valid
// JSON. The dates cover a day that does not exist, 2026-02-30, and the other order, 01/04/2026;
// both give an invalid date and no exception.
const QList<TCasoLeniente> &CasosLeniente()
{
    static const QList<TCasoLeniente> casos = {
        {"numero_venda como texto lê 0", "\"numero_venda\":5000000001", "\"numero_venda\":\"5000000001\"",
         [](const TVenda &V) { return QString::number(V.Numero); }, u"0"_s},
        {"id_pessoa como texto lê 0", "\"id_pessoa\":7", "\"id_pessoa\":\"7\"",
         [](const TVenda &V) { return QString::number(V.IdPessoa); }, u"0"_s},
        {"booleano como número lê falso", "\"usa_etapa_retirada\":true", "\"usa_etapa_retirada\":1",
         [](const TVenda &V) { return Texto(V.UsaEtapaRetirada); }, u"false"_s},
        {"texto nulo lê vazio", "\"observacao\":\"obs\"", "\"observacao\":null",
         [](const TVenda &V) { return V.Observacao; }, QString()},
        {"itens nulos: nenhuma linha", "\"itens\":[", "\"itens\":null,\"x\":[",
         [](const TVenda &V) { return QString::number(V.Itens.size()); }, u"0"_s},
        {"itens ausentes: nenhuma linha", "\"itens\":[", "\"x\":[",
         [](const TVenda &V) { return QString::number(V.Itens.size()); }, u"0"_s},
        {"parcelas de outro tipo: nenhuma", "\"parcelas\":[", "\"parcelas\":{},\"x\":[",
         [](const TVenda &V) { return QString::number(V.Parcelas.size()); }, u"0"_s},
        {"consumidor que não é objeto fica vazio", "\"consumidor\":{", "\"consumidor\":\"Zoë\",\"x\":{",
         [](const TVenda &V) { return V.Consumidor.Nome + V.Consumidor.Email; }, QString()},
        {"vencimento que não existe: sem data", "\"2026-04-01\"", "\"2026-02-30\"",
         [](const TVenda &V) { return Texto(V.Parcelas.first().Vencimento.isValid()); }, u"false"_s},
        {"vencimento em outro formato: sem data", "\"2026-04-01\"", "\"01/04/2026\"",
         [](const TVenda &V) { return Texto(V.Parcelas.first().Vencimento.isValid()); }, u"false"_s},
        {"finalizado_em_utc nulo: sem instante", "\"2026-03-01T12:30:00Z\"", "null",
         [](const TVenda &V) { return Texto(V.FinalizadoEmUtc.isValid()); }, u"false"_s},
        {"vinculado_em_utc ausente: sem instante", ",\"vinculado_em_utc\":\"2026-03-01T10:05:00Z\"", "",
         [](const TVenda &V) { return Texto(V.Orcamentos.first().VinculadoEmUtc.isValid()); }, u"false"_s},
    };
    return casos;
}

// Chooses which of the client's reading calls the falhas test makes with a row's body.
enum class TLeitura
{
    Venda,
    ListaVendas,
    Preparacao,
    Orcamentos
};

// An answer a reader refuses and what it raises.
struct TCasoFalha
{
    const char *Nome;
    TLeitura Leitura;
    QByteArray Corpo;
    // The exact text Falha builds: class, then code and status for an HTTP error, then the
    // message.
    QString Esperado;
};

// The strict counterpart of CasosLeniente. A decimal must be present, be a string and have no more
// places than its field allows: "97.500", a bare 50 and "1.5000001" are all refused. One array
// element that is not an object refuses the whole answer. An instant that is present but
// unreadable raises too, whereas a null one is accepted.
const QList<TCasoFalha> &CasosFalha()
{
    // Completed in each row with the member's name and a full stop, so the row also proves that
    // the error names the right field.
    const QString campo = u"EJSONParseException: Campo inválido: "_s;
    const QString venda = u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma venda inválido."_s;
    const QString lista = u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de vendas inválido."_s;
    // An answer that is an object but has no usable "dados" (absent, null or another type) gets
    // this message, apart from the one for an answer or a row that is not an object.
    const QString semLista = u"EHTTPErro RESPOSTA_INVALIDA 200: A API não retornou a lista de vendas."_s;
    const QString preparacao =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou a preparação da finalização inválido."_s;
    const QString orcamentos =
        u"EHTTPErro RESPOSTA_INVALIDA 200: A API retornou uma lista de orçamentos inválido."_s;
    const auto v = TLeitura::Venda;
    const auto l = TLeitura::ListaVendas;
    const auto p = TLeitura::Preparacao;
    const auto o = TLeitura::Orcamentos;
    static const QList<TCasoFalha> casos = {
        {"venda que não é objeto", v, "[]", venda},
        {"total_venda com três casas", v, Trocar(CVendaJSON, "\"97.50\"", "\"97.500\""),
         campo + u"total_venda."_s},
        {"subtotal ausente", v, Trocar(CVendaJSON, "\"subtotal_produtos\":\"100.00\",", ""),
         campo + u"subtotal_produtos."_s},
        {"preço da linha como número", v,
         Trocar(CVendaJSON, "\"preco_vendido\":\"50.0000\"", "\"preco_vendido\":50"),
         campo + u"preco_vendido."_s},
        {"retirada com sete casas", v, Trocar(CVendaJSON, "\"1.500000\"", "\"1.5000001\""),
         campo + u"quantidade_retirada_base."_s},
        {"valor liquidado ausente", v, Trocar(CVendaJSON, ",\"valor_liquidado\":\"10.00\"", ""),
         campo + u"valor_liquidado."_s},
        {"linha que não é objeto", v, Trocar(CVendaJSON, "\"itens\":[", "\"itens\":[1,"), venda},
        {"orçamento vinculado que não é objeto", v,
         Trocar(CVendaJSON, "\"orcamentos\":[", "\"orcamentos\":[\"12\","), venda},
        {"instante que não é ISO 8601", v, Trocar(CVendaJSON, "\"2026-03-01T10:00:00Z\"", "\"ontem\""),
         u"EJSONParseException: O membro \"criado_em_utc\" não contém uma data e hora válida."_s},
        {"lista que não é objeto", l, "[]", lista},
        {"lista sem dados", l, Trocar(CListaVendasJSON, "\"dados\":", "\"dados_\":"), semLista},
        {"lista com dados nulos", l, Trocar(CListaVendasJSON, "\"dados\":[", "\"dados\":null,\"x\":["),
         semLista},
        {"lista com dados de outro tipo", l,
         Trocar(CListaVendasJSON, "\"dados\":[", "\"dados\":\"\",\"x\":["), semLista},
        {"linha da lista que não é objeto", l, Trocar(CListaVendasJSON, "\"dados\":[", "\"dados\":[null,"),
         lista},
        {"total da linha com três casas", l, Trocar(CListaVendasJSON, "\"1.00\"", "\"1.001\""),
         campo + u"total_venda."_s},
        {"preparação que não é objeto", p, "\"x\"", preparacao},
        {"saldo_base ausente", p, Trocar(CPreparacaoJSON, ",\"saldo_base\":\"5.000000\"", ""),
         campo + u"saldo_base."_s},
        {"lote sugerido que não é objeto", p,
         Trocar(CPreparacaoJSON, "\"lotes_sugeridos\":[", "\"lotes_sugeridos\":[7,"), preparacao},
        {"série disponível que não é objeto", p,
         Trocar(CPreparacaoJSON, "\"series_disponiveis\":[", "\"series_disponiveis\":[[],"), preparacao},
        {"quantidade sugerida com sete casas", p,
         Trocar(CPreparacaoJSON, "\"3.000000\",\"origem", "\"3.0000001\",\"origem"),
         campo + u"quantidade_base."_s},
        {"total da preparação ausente", p, Trocar(CPreparacaoJSON, "\"total_venda\":\"97.50\",", ""),
         campo + u"total_venda."_s},
        {"orçamentos que não são objeto", o, "1", orcamentos},
        {"orçamentos com dados nulos", o, Trocar(COrcamentosJSON, "\"dados\":[", "\"dados\":null,\"x\":["),
         u"EHTTPErro RESPOSTA_INVALIDA 200: A API não retornou a lista de orçamentos."_s},
        {"orçamento que não é objeto", o, Trocar(COrcamentosJSON, "\"dados\":[", "\"dados\":[true,"),
         orcamentos},
        {"total do orçamento com três casas", o, Trocar(COrcamentosJSON, "\"150.00\"", "\"150.000\""),
         campo + u"total_orcamento."_s},
    };
    return casos;
}

// Carries its time zone explicitly, so a comparison with an instant that was read does not depend
// on the machine's local zone. Seconds are fixed at 0, which suits the fixtures.
QDateTime Utc(int AAno, int AMes, int ADia, int AHora, int AMinuto, int AMs = 0)
{
    return QDateTime(QDate(AAno, AMes, ADia), QTime(AHora, AMinuto, 0, AMs), QTimeZone::utc());
}

} // namespace

// FSessao lives from initTestCase to cleanupTestCase and is dereferenced by the helpers without a
// check, so they may be used just between those two slots. The helpers sit above "private slots",
// which keeps QtTest from running them as tests.
class TTesteVendaAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the row began. The record keeps growing
    // across rows, login included, so Novas skips this many.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    TVendaAcessoRemoto Api() const { return TVendaAcessoRemoto(HTTP(), SessaoContextoAutenticado()); }
    // Answers all four methods on any path under /v1/, so a call with a wrong target still gets
    // its answer and the comparison of the target shows the mistake. A test may call it again to
    // change the answer for the calls that follow.
    void Responder(int AStatus, const QByteArray &ACorpo)
    {
        for (const char *metodo : {"GET", "POST", "PUT", "DELETE"})
            Servidor().Rotear(metodo, "/v1/*",
                              AStatus == 204 ? TRespostaRoteirizada::Texto(204, {})
                                             : TRespostaRoteirizada::Json(AStatus, ACorpo));
    }
    // The one request sent since the mark.
    TRequisicaoGravada UnicaNova()
    {
        // Requires exactly one request: none would leave first() without an element, and a second
        // one would mean the call did more on the wire than the case allows. In either case the
        // program stops.
        const QList<TRequisicaoGravada> novas = Novas();
        if (novas.size() != 1)
            qFatal("esperada uma requisição, vieram %d", int(novas.size()));
        return novas.first();
    }

private slots:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // QtTest runs this before every data row, not once for each test function, so rows do not see
    // each other's routes or requests.
    void init()
    {
        Servidor().LimparRotas();
        // Clearing the routes takes the token's renewal away too, so it is put back for a session
        // that needs to renew in the middle of a test.
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, so that whatever was requested before the row's own calls stays out of
        // Novas.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // Every call: method, target and body bytes with its own status, then the same call answered with
    // another status, which is the server's error with that status.
    void chamadas_data()
    {
        // The row's index is passed instead of the case itself: an int needs no metatype
        // registration, while a struct holding a std::function would.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosChamada().size(); ++i)
            QTest::newRow(CasosChamada().at(i).Nome) << i;
    }

    void chamadas()
    {
        QFETCH(int, caso);
        const TCasoChamada &c = CasosChamada().at(caso);
        // One body serves every call here, as it can be read as a sale, a page or a preparation.
        // What the readers make of real content is left to the other tests.
        Responder(c.Status, CRespostaUniversal);
        c.Chamar(Api());
        // Must be read before the second call below, which would add another request since the
        // mark and stop the program.
        const TRequisicaoGravada requisicao = UnicaNova();
        QCOMPARE(requisicao.Metodo, c.Metodo);
        QCOMPARE(requisicao.Alvo, c.Alvo);
        QCOMPARE(requisicao.Corpo, c.Corpo);

        // The body is the same as before, so the status is what changes (a 204 also goes without
        // the body).
        Responder(c.StatusRecusado, CRespostaUniversal);
        try {
            c.Chamar(Api());
            // Reached when the call returned normally; QFAIL records the failure and leaves the
            // test.
            QFAIL("o status recusado passou");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoStatusHTTP(), c.StatusRecusado);
            // The refusal must come from the status. RESPOSTA_INVALIDA would mean that the client
            // accepted the status and then failed to read the body, which could happen with an
            // empty 204.
            QVERIFY(erro.CodigoErro() != u"RESPOSTA_INVALIDA"_s);
        }
    }

    // The sale's body, byte for byte.
    void corpoDaVenda_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCorpoVenda().size(); ++i)
            QTest::newRow(CasosCorpoVenda().at(i).Nome) << i;
    }

    void corpoDaVenda()
    {
        QFETCH(int, caso);
        const TCasoCorpoVenda &c = CasosCorpoVenda().at(caso);
        // Criar accepts 201 and nothing else, so this status holds for every row, even for the
        // sale that carries version 7.
        Responder(201, CRespostaUniversal);
        Api().Criar(c.Dados);
        QCOMPARE(UnicaNova().Corpo, c.Corpo);
    }

    // The finishing's body, byte for byte.
    void corpoDaFinalizacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCorpoFinalizacao().size(); ++i)
            QTest::newRow(CasosCorpoFinalizacao().at(i).Nome) << i;
    }

    void corpoDaFinalizacao()
    {
        QFETCH(int, caso);
        const TCasoCorpoFinalizacao &c = CasosCorpoFinalizacao().at(caso);
        // Finalizar expects 200, unlike Criar. The id in the path is the same for all rows, as
        // only the body is compared.
        Responder(200, CRespostaUniversal);
        Api().Finalizar(3000000005, c.Dados);
        QCOMPARE(UnicaNova().Corpo, c.Corpo);
    }

    // A whole sale read, 64-bit ids kept whole.
    void leituraDaVenda()
    {
        // The fixture avoids values that a default would also give, such as 0, false or an empty
        // text, in the members compared here, so one that was not read shows up.
        Responder(200, CVendaJSON);
        const TVenda v = Api().Obter(3000000005);
        // Q_INT64_C makes the literal 64 bits wide, the same type as the field, which QCOMPARE
        // needs in order to compile.
        QCOMPARE(v.Id, Q_INT64_C(3000000005));
        QCOMPARE(v.UUID, u"u-1"_s);
        QCOMPARE(v.IdEmpresa, 1);
        QCOMPARE(v.IdUnidade, 2);
        QCOMPARE(v.Numero, Q_INT64_C(5000000001));
        QCOMPARE(v.Situacao, CSituacaoVendaPendente);
        QCOMPARE(v.DescricaoCanalVenda, u"Balcão"_s);
        QCOMPARE(v.IdExterno, u"MKT-1"_s);
        QCOMPARE(v.IdVendaPedido, Q_INT64_C(3000000009));
        QCOMPARE(v.NumeroPedido, Q_INT64_C(77));
        QCOMPARE(v.IdentificacaoTerminal, u"CX-01"_s);
        QCOMPARE(v.NomePessoa, u"José"_s);
        // All four are true in the fixture, so a flag left unread fails, though the message will
        // not say which one.
        QVERIFY(v.PessoaPossuiPapelCliente && v.DescontoAcimaDoLimite && v.ParcelasAjustadas &&
                v.UsaEtapaRetirada);
        QCOMPARE(v.IdCondicaoPagamento, 6);
        QCOMPARE(v.DescontoForma, u"V"_s);
        QCOMPARE(v.SubtotalProdutos, Dec("100"));
        QCOMPARE(v.DescontoPercentual, Dec("2.5"));
        QCOMPARE(v.DescontoValor, Dec("2.5"));
        QCOMPARE(v.TotalVenda, Dec("97.5"));
        QCOMPARE(v.NomeUsuarioAutorizacaoDesconto, u"Chefe"_s);
        QCOMPARE(v.IdUsuarioFinalizacao, 13);
        QCOMPARE(v.FinalizadoEmUtc, Utc(2026, 3, 1, 12, 30));
        QCOMPARE(v.IdVendaEstorno, Q_INT64_C(3000000040));
        // The fixture has 11:00:00.250Z here, so the milliseconds must survive the reading.
        QCOMPARE(v.AlteradoEmUtc, Utc(2026, 3, 1, 11, 0, 250));
        QCOMPARE(v.Versao, Q_INT64_C(7));
        QCOMPARE(v.Consumidor.Nome, u"Zoë"_s);
        QCOMPARE(v.Consumidor.DocumentoEstrangeiro, u"P-9"_s);
        QCOMPARE(v.Consumidor.Email, u"z@x"_s);
        QCOMPARE(v.Itens.size(), 1);
        const TVendaItem &i = v.Itens.first();
        QCOMPARE(i.Id, Q_INT64_C(3000000050));
        QCOMPARE(i.SiglaUnidadeMedida, u"CX"_s);
        QVERIFY(i.ControlaEstoque && i.Bonificacao);
        QCOMPARE(i.FatorConversao, Dec("12"));
        QCOMPARE(i.QuantidadeBase, Dec("24"));
        // 2 x 50.0000 as sent, though the line is a bonus: the reader does not work the total out
        // again.
        QCOMPARE(i.TotalItem, Dec("100"));
        QCOMPARE(i.QuantidadeRetiradaBase, Dec("1.5"));
        QCOMPARE(i.DescricaoMotivoBonificacao, u"Brinde"_s);
        QCOMPARE(i.NomeUsuarioAutorizacaoBonificacao, u"Chefe"_s);
        QCOMPARE(i.IdVendaPedidoItem, Q_INT64_C(3000000010));
        QCOMPARE(v.Parcelas.size(), 1);
        QCOMPARE(v.Parcelas.first().Vencimento, QDate(2026, 4, 1));
        QCOMPARE(v.Parcelas.first().ValorLiquidado, Dec("10"));
        QCOMPARE(v.Orcamentos.size(), 1);
        QCOMPARE(v.Orcamentos.first().IdVendaOrcamento, Q_INT64_C(3000000001));
        QCOMPARE(v.Orcamentos.first().NumeroOrcamento, Q_INT64_C(12));
        QCOMPARE(v.Orcamentos.first().VinculadoEmUtc, Utc(2026, 3, 1, 10, 5));
    }

    // What the lenient members make of a missing, null or mistyped value.
    void leituraLeniente_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLeniente().size(); ++i)
            QTest::newRow(CasosLeniente().at(i).Nome) << i;
    }

    void leituraLeniente()
    {
        QFETCH(int, caso);
        const TCasoLeniente &c = CasosLeniente().at(caso);
        // Each row changes one piece of the fixture, so the rest of the sale stays readable and
        // the result can be put down to that piece.
        Responder(200, Trocar(CVendaJSON, c.De, c.Para));
        QCOMPARE(c.Ler(Api().Obter(3000000005)), c.Esperado);
    }

    // The list in the server's order, its lenient members and flag.
    void leituraDaLista()
    {
        Responder(200, CListaVendasJSON);
        // The filters and the page do not matter here: the fake server gives the same answer to
        // any query, and chamadas checks the query itself.
        const TVendaPagina pagina = Api().Listar({}, {}, 1, 50);
        QVERIFY(!pagina.TemProximaPagina); // "sim" is no boolean
        QCOMPARE(pagina.Vendas.size(), 2);
        const TVendaItemListagem &a = pagina.Vendas.at(0);
        QCOMPARE(a.Id, Q_INT64_C(3000000005));
        QCOMPARE(a.Numero, Q_INT64_C(5000000001));
        QCOMPARE(a.Situacao, CSituacaoVendaFinalizada);
        QCOMPARE(a.IdPessoa, 7);
        QCOMPARE(a.NomeCliente, u"José"_s);
        QCOMPARE(a.NomeVendedor, u"Ana"_s);
        QCOMPARE(a.DescricaoCanalVenda, u"Balcão"_s);
        QCOMPARE(a.TotalVenda, Dec("97.5"));
        QCOMPARE(a.QuantidadeItens, 2);
        QCOMPARE(a.CriadoEmUtc, Utc(2026, 3, 1, 10, 0));
        QCOMPARE(a.Versao, Q_INT64_C(7));
        const TVendaItemListagem &b = pagina.Vendas.at(1);
        QCOMPARE(b.Id, Q_INT64_C(4));
        // Members missing from the second row come back as an empty text, an invalid instant and
        // version 0, without an exception. Its total was sent, since a total is not optional.
        QVERIFY(b.NomeCliente.isEmpty() && !b.CriadoEmUtc.isValid() && b.Versao == 0);
    }

    // The preparation whole: proposed instalments, lots and serials available, the server's suggestion;
    // a traced line without its lists reads them empty.
    void leituraDaPreparacao()
    {
        Responder(200, CPreparacaoJSON);
        const TVendaPreparacaoFinalizacao p = Api().PrepararFinalizacao(3000000005);
        QCOMPARE(p.IdCondicaoPagamento, 6);
        QCOMPARE(p.DescricaoCondicaoPagamento, u"30/60"_s);
        QCOMPARE(p.DiasTolerancia, 3);
        QVERIFY(p.PodeAlterarParcelas);
        QCOMPARE(p.TotalVenda, Dec("97.5"));
        QCOMPARE(p.Parcelas.size(), 2);
        // The second instalment is checked, which shows that the order is kept and the fields are
        // not just those of the first.
        QCOMPARE(p.Parcelas.at(1).Numero, 2);
        QCOMPARE(p.Parcelas.at(1).Vencimento, QDate(2026, 5, 1));
        QCOMPARE(p.Parcelas.at(1).Valor, Dec("48.75"));
        QCOMPARE(p.Itens.size(), 2);
        const TVendaRastreabilidadeItem &r = p.Itens.first();
        QCOMPARE(r.Sequencia, 1);
        QCOMPARE(r.DescricaoProduto, u"Vacina"_s);
        QCOMPARE(r.DescricaoApresentacao, u"Dose"_s);
        QCOMPARE(r.QuantidadeBase, Dec("3"));
        QVERIFY(r.ControlaLote && r.ControlaNumeroSerie);
        QCOMPARE(r.LotesDisponiveis.size(), 1);
        QCOMPARE(r.LotesDisponiveis.first().IdProdutoLote, Q_INT64_C(3000000020));
        QCOMPARE(r.LotesDisponiveis.first().Codigo, u"L1"_s);
        // A plain date without a time, expected as a QDate and so free of any time zone.
        QCOMPARE(r.LotesDisponiveis.first().ValidoAte, QDate(2026, 6, 30));
        QCOMPARE(r.LotesDisponiveis.first().SaldoBase, Dec("5"));
        QCOMPARE(r.SeriesDisponiveis.size(), 1);
        QCOMPARE(r.SeriesDisponiveis.first().IdProdutoNumeroSerie, Q_INT64_C(3000000030));
        QCOMPARE(r.SeriesDisponiveis.first().Numero, u"SN-1"_s);
        QCOMPARE(r.SeriesDisponiveis.first().IdProdutoLote, Q_INT64_C(3000000020));
        QCOMPARE(r.SeriesDisponiveis.first().LoteValidoAte, QDate(2026, 6, 30));
        QCOMPARE(r.LotesSugeridos.size(), 1);
        // A suggestion nests its lot, with the quantity inside Lote and the origin beside it: the
        // same shape FinalizacaoCompleta fills in to send.
        QCOMPARE(r.LotesSugeridos.first().Lote.Id, Q_INT64_C(3000000020));
        QCOMPARE(r.LotesSugeridos.first().Lote.Codigo, u"L1"_s);
        QCOMPARE(r.LotesSugeridos.first().Lote.QuantidadeBase, Dec("3"));
        QCOMPARE(r.LotesSugeridos.first().OrigemIdentificacao, u"FEFO"_s);
        const TVendaRastreabilidadeItem &s = p.Itens.at(1);
        // Null, an object and a missing member all read as an empty list, so code that walks
        // through the lists needs no special case.
        QVERIFY(s.LotesDisponiveis.isEmpty() && s.SeriesDisponiveis.isEmpty() && s.LotesSugeridos.isEmpty());
        QVERIFY(!s.ControlaLote && s.DescricaoProduto.isEmpty());
    }

    // The quotes offered, read into the quote's rows; the one picked above 2^31 becomes the sale with its
    // whole id.
    void orcamentoEscolhidoViraVenda()
    {
        Responder(200, COrcamentosJSON);
        // Person 7 is a filter for the server; the answer is routed beforehand, so both quotes
        // come back whatever the filter.
        const TVendaOrcamentoPagina pagina = Api().ListarOrcamentos(u"12"_s, 1, 20, 7);
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Orcamentos.size(), 2);
        const TVendaOrcamentoItemListagem &a = pagina.Orcamentos.at(0);
        QCOMPARE(a.Id, Q_INT64_C(3000000001));
        QCOMPARE(a.Numero, Q_INT64_C(12));
        QCOMPARE(a.Situacao, CSituacaoOrcamentoAberto);
        QCOMPARE(a.NomeCliente, u"José"_s);
        QCOMPARE(a.NomeVendedor, u"Ana"_s);
        QCOMPARE(a.DataValidade, QDate(2026, 3, 31));
        QCOMPARE(a.TotalOrcamento, Dec("150"));
        QCOMPARE(a.QuantidadeItens, 2);
        QCOMPARE(a.NomeUsuarioCriacao, u"Maria"_s);
        QCOMPARE(a.CriadoEmUtc, Utc(2026, 3, 1, 10, 0));
        // Null in the answer: a quote not issued yet has an invalid instant instead of raising.
        QVERIFY(!a.EmitidoEmUtc.isValid());
        QCOMPARE(a.Versao, Q_INT64_C(4));
        const TVendaOrcamentoItemListagem &b = pagina.Orcamentos.at(1);
        QCOMPARE(b.Numero, Q_INT64_C(112));
        QVERIFY(!b.DataValidade.isValid()); // not "yyyy-mm-dd"
        QVERIFY(b.NomeCliente.isEmpty() && !b.CriadoEmUtc.isValid());

        // Replaces the list's answer with a whole sale, under 201, the status that
        // GerarDeOrcamento accepts.
        Responder(201, CVendaJSON);
        // Moved past the listing's request; otherwise UnicaNova would find two and stop the
        // program.
        FMarca = Servidor().QuantidadeRequisicoes();
        // The id goes from the row that was read straight into the request. Cut to 32 bits it
        // would no longer be 3000000001 in the body compared next.
        const TVenda venda = Api().GerarDeOrcamento(a.Id);
        QCOMPARE(UnicaNova().Corpo, QByteArray("{\"id_venda_orcamento\":3000000001}"));
        QCOMPARE(venda.Orcamentos.first().IdVendaOrcamento, a.Id);
    }

    // Every refusal of the four readers, with the response's status.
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
        // Status 200 throughout, so the refusal comes from reading the body; the HTTP errors
        // expected carry the same 200.
        Responder(200, c.Corpo);
        const TVendaAcessoRemoto api = Api();
        // The lambda's results are dropped, since what counts is the exception Falha turns into
        // text. The ids and pages are placeholders that the routed answer does not depend on.
        const QString falha = Falha([&] {
            switch (c.Leitura) {
            case TLeitura::Venda:
                api.Obter(1);
                break;
            case TLeitura::ListaVendas:
                api.Listar({}, {}, 1, 20);
                break;
            case TLeitura::Preparacao:
                api.PrepararFinalizacao(1);
                break;
            case TLeitura::Orcamentos:
                api.ListarOrcamentos({}, 1, 20, -1);
                break;
            }
        });
        QCOMPARE(falha, c.Esperado);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_acesso_remoto, TTesteVendaAcessoRemoto)

} // namespace tst_venda_acesso_remoto

#include "tst_venda_acesso_remoto.moc"
