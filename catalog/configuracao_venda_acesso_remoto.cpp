/*
 * Reads and writes the sale settings of the session's company through one API route, and holds the
 * fixed lists that pair each choice's text with its code. Obter and Atualizar both finish in Ler,
 * which parses the answer with LerConfiguracaoVendaJSON and adds the company id from the session
 * context. Atualizar first builds its body with EscreverConfiguracaoVendaJSON, and what it returns
 * is parsed from the API's answer, not copied from the data sent. The lists translate both ways,
 * code to position for showing and position to code for saving, and each names a reserve position
 * for a value it does not contain.
 */
#include "catalog/configuracao_venda_acesso_remoto.h"

#include "catalog/id_json.h"
#include "framework/base/texto.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/json/json.h"

namespace {

// Shared by the GET and the PUT. Neither this path nor the body built below names the company.
const QString GRotaVenda = QStringLiteral("/configuracoes/venda");

// The id when the member is a JSON number, then its description when that is a JSON string.
void LerReferencia(const TJSONValor &AObjeto, const QString &AId, const QString &ADescricao, int &AValorId,
                   QString &AValorDescricao)
{
    // Both outputs are reset before the test, so the early return leaves 0 and an empty text
    // whatever the caller's variables held.
    AValorId = 0;
    AValorDescricao.clear();
    if (ConsultarMembroJSON(AObjeto, AId, TTipoJSON::Numero) != TMembroOpcionalJSON::Valor)
        return;
    // The description is read only beside a numeric id, so a description that arrives without one
    // is dropped.
    AValorId = LerInteiroJSON(AObjeto, AId);
    AValorDescricao = LerTextoSeTipadoJSON(AObjeto, ADescricao);
}

} // namespace

// Finds the position by exact, case-sensitive comparison and returns the first match. A code
// outside the list gives IndiceReserva instead of -1, so the combo shows a real choice. In
// CodigosFaltaEstoque, "D" gives 1, while "d" or an empty text gives 2.
int TListaCodigosVenda::IndiceDoCodigo(const QString &ACodigo) const
{
    for (int i = 0; i < Opcoes.size(); ++i)
        if (Opcoes.at(i).Codigo == ACodigo)
            return i;
    return IndiceReserva;
}

// The reverse of IndiceDoCodigo. An index outside the list, including the -1 of a combo with
// nothing selected, becomes IndiceReserva, so a save sends a code from the list. In
// CodigosFretePadrao, -1 gives position 1 and therefore "C".
QString TListaCodigosVenda::CodigoDoIndice(int AIndice) const
{
    return Opcoes.value(AIndice >= 0 && AIndice < Opcoes.size() ? AIndice : IndiceReserva).Codigo;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference, as the form does while it builds its order card. The order of the options is the
// order of the combo's lines, and the final number is the reserve position, so inserting or moving
// an option means checking that number too.
const TListaCodigosVenda &CodigosAjusteVencimento()
{
    static const TListaCodigosVenda lista{{{QStringLiteral("Mantém a data"), QStringLiteral("N")},
                                           {QStringLiteral("Antecipa para a sexta"), QStringLiteral("A")},
                                           {QStringLiteral("Posterga para a segunda"), QStringLiteral("P")}},
                                          0};
    return lista;
}

const TListaCodigosVenda &CodigosImpressaoComplemento()
{
    static const TListaCodigosVenda lista{{{QStringLiteral("O produto e o complemento"), QStringLiteral("A")},
                                           {QStringLiteral("Somente o complemento"), QStringLiteral("C")}},
                                          0};
    return lista;
}

// The reserve here is the last option, not the first: an unknown code is shown as position 2 and
// goes back as "V" on the next save.
const TListaCodigosVenda &CodigosFaltaEstoque()
{
    static const TListaCodigosVenda lista{
        {{QStringLiteral("Recusar: o pedido só libera até o disponível"), QStringLiteral("R")},
         {QStringLiteral("Reservar o que há e deixar o resto pendente"), QStringLiteral("D")},
         {QStringLiteral("Perguntar ao vendedor, caso a caso"), QStringLiteral("V")}},
        2};
    return lista;
}

const TListaCodigosVenda &CodigosReservadoBalcao()
{
    static const TListaCodigosVenda lista{
        {{QStringLiteral("Recusar a venda do que está reservado"), QStringLiteral("R")},
         {QStringLiteral("Avisar para qual pedido está e deixar vender"), QStringLiteral("A")},
         {QStringLiteral("Liberar somente com permissão"), QStringLiteral("L")}},
        0};
    return lista;
}

// The same letter can mean different things in different lists: "A" is automatic here, but
// anticipating the due date in CodigosAjusteVencimento. A code must be looked up in the list of
// its own field.
const TListaCodigosVenda &CodigosDistribuicao()
{
    static const TListaCodigosVenda lista{
        {{QStringLiteral("Automática, pelo pedido liberado primeiro"), QStringLiteral("A")},
         {QStringLiteral("Manual, escolhida por alguém da empresa"), QStringLiteral("M")}},
        0};
    return lista;
}

// The reserve is the middle option, "C", so adding a line before it would shift the fallback to
// another choice unless the number moves too.
const TListaCodigosVenda &CodigosFretePadrao()
{
    static const TListaCodigosVenda lista{{{QStringLiteral("Empresa"), QStringLiteral("E")},
                                           {QStringLiteral("Cliente"), QStringLiteral("C")},
                                           {QStringLiteral("Sem frete"), QStringLiteral("S")}},
                                          1};
    return lista;
}

// Only the discount form is checked against known values, and it comes first, so a wrong one stops
// the reading before the other members. The other codes are kept as received; one that is not in
// its list is resolved later by IndiceDoCodigo. IdEmpresa is not filled here but in Ler.
TConfiguracaoVenda LerConfiguracaoVendaJSON(const TJSONValor &AObjeto)
{
    TConfiguracaoVenda configuracao;
    const QString forma = LerTextoJSON(AObjeto, QStringLiteral("forma_aplicacao_desconto"));
    if (MesmoTextoASCII(forma, QStringLiteral("ITEM")))
        configuracao.FormaAplicacaoDesconto = 1;
    else if (MesmoTextoASCII(forma, QStringLiteral("TOTAL_VENDA")))
        configuracao.FormaAplicacaoDesconto = 2;
    else
        throw EConvertError(QStringLiteral("A API retornou uma forma de desconto inválida."));
    // Reading, writing and the form's typed input all use CasasDescontoMaximoVenda, so the three
    // agree on the number of decimal places.
    LerNumeroDecimalJSON(AObjeto, QStringLiteral("desconto_maximo_padrao"), CasasDescontoMaximoVenda,
                         configuracao.DescontoMaximoPadrao);
    configuracao.DiasValidadeOrcamento = LerInteiroJSON(AObjeto, QStringLiteral("dias_validade_orcamento"));
    configuracao.AjusteVencimentoFimSemana =
        LerTextoJSON(AObjeto, QStringLiteral("ajuste_vencimento_fim_semana"));
    configuracao.UsaComplementoItem = LerBooleanoJSON(AObjeto, QStringLiteral("usa_complemento_item"));
    configuracao.ImpressaoComplementoItem =
        LerTextoJSON(AObjeto, QStringLiteral("impressao_complemento_item"));
    LerReferencia(AObjeto, QStringLiteral("id_funcao_operacional_vendedor"),
                  QStringLiteral("descricao_funcao_operacional_vendedor"),
                  configuracao.IdFuncaoOperacionalVendedor, configuracao.DescricaoFuncaoOperacionalVendedor);
    LerReferencia(AObjeto, QStringLiteral("id_condicao_pagamento_padrao"),
                  QStringLiteral("descricao_condicao_pagamento_padrao"),
                  configuracao.IdCondicaoPagamentoPadrao, configuracao.DescricaoCondicaoPagamentoPadrao);
    configuracao.PermiteTrocarTabelaPreco =
        LerBooleanoJSON(AObjeto, QStringLiteral("permite_trocar_tabela_preco"));
    configuracao.PermiteTrocarCondicao = LerBooleanoJSON(AObjeto, QStringLiteral("permite_trocar_condicao"));
    configuracao.UsaEtapaRetirada = LerBooleanoJSON(AObjeto, QStringLiteral("usa_etapa_retirada"));
    configuracao.AcaoFaltaEstoquePedido = LerTextoJSON(AObjeto, QStringLiteral("acao_falta_estoque_pedido"));
    configuracao.AcaoReservadoBalcao = LerTextoJSON(AObjeto, QStringLiteral("acao_reservado_balcao"));
    configuracao.DistribuicaoMercadoriaChegada =
        LerTextoJSON(AObjeto, QStringLiteral("distribuicao_mercadoria_chegada"));
    configuracao.FretePadraoPedido = LerTextoJSON(AObjeto, QStringLiteral("frete_padrao_pedido"));
    // Read as a 64-bit integer. The form keeps it and sends it back unchanged with the next save.
    configuracao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return configuracao;
}

// Only the ids of the function and the payment term are written; the descriptions that the reader
// accepts are not sent. The codes go out as given, with no check against the lists, so the caller
// must take them from there.
TJSONValor EscreverConfiguracaoVendaJSON(const TConfiguracaoVendaGravacao &ADados)
{
    if (ADados.FormaAplicacaoDesconto != 1 && ADados.FormaAplicacaoDesconto != 2)
        throw EArgumentException(QStringLiteral("Forma de aplicação do desconto inválida."));
    TJSONValor objeto = TJSONValor::Objeto();
    // The check above leaves only 1 and 2, so the second branch stands for exactly 2.
    objeto.AdicionarMembro(QStringLiteral("forma_aplicacao_desconto"),
                           TJSONValor::Texto(ADados.FormaAplicacaoDesconto == 1
                                                 ? QStringLiteral("ITEM")
                                                 : QStringLiteral("TOTAL_VENDA")));
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("desconto_maximo_padrao"), ADados.DescontoMaximoPadrao,
                               CasasDescontoMaximoVenda);
    objeto.AdicionarMembro(QStringLiteral("dias_validade_orcamento"),
                           TJSONValor::Inteiro(ADados.DiasValidadeOrcamento));
    objeto.AdicionarMembro(QStringLiteral("ajuste_vencimento_fim_semana"),
                           TJSONValor::Texto(ADados.AjusteVencimentoFimSemana));
    objeto.AdicionarMembro(QStringLiteral("usa_complemento_item"),
                           TJSONValor::Booleano(ADados.UsaComplementoItem));
    objeto.AdicionarMembro(QStringLiteral("impressao_complemento_item"),
                           TJSONValor::Texto(ADados.ImpressaoComplementoItem));
    // The form offers id 0 as "none chosen", and IdOuNulo turns that into null. The reader maps a
    // null back to 0, so the choice survives a round trip.
    objeto.AdicionarMembro(QStringLiteral("id_funcao_operacional_vendedor"),
                           IdOuNulo(ADados.IdFuncaoOperacionalVendedor));
    objeto.AdicionarMembro(QStringLiteral("id_condicao_pagamento_padrao"),
                           IdOuNulo(ADados.IdCondicaoPagamentoPadrao));
    objeto.AdicionarMembro(QStringLiteral("permite_trocar_tabela_preco"),
                           TJSONValor::Booleano(ADados.PermiteTrocarTabelaPreco));
    objeto.AdicionarMembro(QStringLiteral("permite_trocar_condicao"),
                           TJSONValor::Booleano(ADados.PermiteTrocarCondicao));
    objeto.AdicionarMembro(QStringLiteral("usa_etapa_retirada"),
                           TJSONValor::Booleano(ADados.UsaEtapaRetirada));
    objeto.AdicionarMembro(QStringLiteral("acao_falta_estoque_pedido"),
                           TJSONValor::Texto(ADados.AcaoFaltaEstoquePedido));
    objeto.AdicionarMembro(QStringLiteral("acao_reservado_balcao"),
                           TJSONValor::Texto(ADados.AcaoReservadoBalcao));
    objeto.AdicionarMembro(QStringLiteral("distribuicao_mercadoria_chegada"),
                           TJSONValor::Texto(ADados.DistribuicaoMercadoriaChegada));
    objeto.AdicionarMembro(QStringLiteral("frete_padrao_pedido"),
                           TJSONValor::Texto(ADados.FretePadraoPedido));
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// Both requests pass through here, so a record from this class carries the session's company id,
// whichever call produced it.
TConfiguracaoVenda TConfiguracaoVendaAcessoRemoto::Ler(const TJSONValor &AObjeto) const
{
    TConfiguracaoVenda configuracao = LerConfiguracaoVendaJSON(AObjeto);
    configuracao.IdEmpresa = Contexto().ObterIdEmpresa();
    return configuracao;
}

TConfiguracaoVenda TConfiguracaoVendaAcessoRemoto::Obter() const
{
    return Ler(RequisitarObjeto(TVerboAPI::Get, GRotaVenda, 200,
                                QStringLiteral("A API retornou uma configuração de vendas inválida.")));
}

TConfiguracaoVenda TConfiguracaoVendaAcessoRemoto::Atualizar(const TConfiguracaoVendaGravacao &ADados) const
{
    // Written before the call, so a refused form sends nothing.
    const QString corpo = QString::fromLatin1(EscreverJSON(EscreverConfiguracaoVendaJSON(ADados)));
    return Ler(RequisitarObjeto(TVerboAPI::Put, GRotaVenda, 200,
                                QStringLiteral("A API retornou uma configuração de vendas inválida."),
                                corpo));
}
