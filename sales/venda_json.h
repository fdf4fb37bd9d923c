#pragma once

#include "framework/domain/json_numero_decimal.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"
#include "sales/regras_venda.h"

#include <QString>

// What the clients of the quote, the order and the sale write and read alike.

// A register id in a body only when one is chosen (above 0).
inline void AdicionarIdSePositivoJSON(TJSONValor &AObjeto, const QString &ANome, qint64 AId)
{
    if (AId > 0)
        AObjeto.AdicionarMembro(ANome, TJSONValor::Inteiro(AId));
}

// The members every product line of a quote, an order and a sale carries under the same names, read once for
// the three: the line records differ only in what surrounds them, so each reader reads its own members and
// calls these two where the line holds them. Lenient members, strict decimals naming the member.

// "sequencia" to "casas_decimais_quantidade": the product and its presentation.
template<class TLinha>
void LerProdutoDaLinhaVendaJSON(const TJSONValor &AObjeto, TLinha &ALinha)
{
    using namespace Qt::StringLiterals;
    ALinha.Sequencia = LerInteiroSeTipadoJSON(AObjeto, u"sequencia"_s);
    ALinha.IdProduto = LerInteiroSeTipadoJSON(AObjeto, u"id_produto"_s);
    ALinha.CodigoInterno = LerTextoSeTipadoJSON(AObjeto, u"codigo_interno"_s);
    ALinha.DescricaoProduto = LerTextoSeTipadoJSON(AObjeto, u"descricao_produto"_s);
    ALinha.IdProdutoApresentacao = LerInteiroSeTipadoJSON(AObjeto, u"id_produto_apresentacao"_s);
    ALinha.DescricaoApresentacao = LerTextoSeTipadoJSON(AObjeto, u"descricao_apresentacao"_s);
    ALinha.SiglaUnidadeMedida = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_medida"_s);
    ALinha.CasasDecimaisQuantidade = LerInteiroSeTipadoJSON(AObjeto, u"casas_decimais_quantidade"_s);
}

// "complemento" to "observacao": the quantities, prices and total.
template<class TLinha>
void LerValoresDaLinhaVendaJSON(const TJSONValor &AObjeto, TLinha &ALinha)
{
    using namespace Qt::StringLiterals;
    ALinha.Complemento = LerTextoSeTipadoJSON(AObjeto, u"complemento"_s);
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, CasasQuantidadeLinhaVenda, ALinha.FatorConversao);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_apresentacao"_s, CasasQuantidadeLinhaVenda,
                         ALinha.QuantidadeApresentacao);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CasasQuantidadeLinhaVenda, ALinha.QuantidadeBase);
    LerNumeroDecimalJSON(AObjeto, u"preco_tabela"_s, CasasPrecoVenda, ALinha.PrecoTabela);
    LerNumeroDecimalJSON(AObjeto, u"preco_vendido"_s, CasasPrecoVenda, ALinha.PrecoVendido);
    LerNumeroDecimalJSON(AObjeto, u"total_item"_s, CasasValorVenda, ALinha.TotalItem);
    LerNumeroDecimalJSON(AObjeto, u"desconto_maximo"_s, CasasPercentualDesconto, ALinha.DescontoMaximo);
    ALinha.Observacao = LerTextoSeTipadoJSON(AObjeto, u"observacao"_s);
}

// The members the headers of a quote, an order and a sale carry under the same names, read once for the three
// (leniently, as the rest of their headers): the situation, the channel, client, seller, price table and
// payment condition, the discount above the limit with the user who authorised it, the user who created the
// document, the note and the version. None of them refuses an answer, so where they are read among the
// document's own members changes no error.
template<class TDocumento>
void LerCabecalhoDocumentoVendaJSON(const TJSONValor &AObjeto, TDocumento &ADocumento)
{
    using namespace Qt::StringLiterals;
    ADocumento.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    ADocumento.IdCanalVenda = LerInteiroSeTipadoJSON(AObjeto, u"id_canal_venda"_s);
    ADocumento.DescricaoCanalVenda = LerTextoSeTipadoJSON(AObjeto, u"descricao_canal_venda"_s);
    ADocumento.IdPessoa = LerInteiroSeTipadoJSON(AObjeto, u"id_pessoa"_s);
    ADocumento.NomePessoa = LerTextoSeTipadoJSON(AObjeto, u"nome_pessoa"_s);
    ADocumento.IdVendedor = LerInteiroSeTipadoJSON(AObjeto, u"id_vendedor"_s);
    ADocumento.NomeVendedor = LerTextoSeTipadoJSON(AObjeto, u"nome_vendedor"_s);
    ADocumento.IdTabelaPreco = LerInteiroSeTipadoJSON(AObjeto, u"id_tabela_preco"_s);
    ADocumento.DescricaoTabelaPreco = LerTextoSeTipadoJSON(AObjeto, u"descricao_tabela_preco"_s);
    ADocumento.IdCondicaoPagamento = LerInteiroSeTipadoJSON(AObjeto, u"id_condicao_pagamento"_s);
    ADocumento.DescricaoCondicaoPagamento = LerTextoSeTipadoJSON(AObjeto, u"descricao_condicao_pagamento"_s);
    ADocumento.DescontoAcimaDoLimite = LerBooleanoSeTipadoJSON(AObjeto, u"desconto_acima_do_limite"_s);
    ADocumento.IdUsuarioAutorizacaoDesconto =
        LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_autorizacao_desconto"_s);
    ADocumento.NomeUsuarioAutorizacaoDesconto =
        LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_autorizacao_desconto"_s);
    ADocumento.IdUsuarioCriacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_criacao"_s);
    ADocumento.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    ADocumento.Observacao = LerTextoSeTipadoJSON(AObjeto, u"observacao"_s);
    ADocumento.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
}

// A list of the sales clients: a body that is not an object and a row that is not one are AInvalida, "dados"
// missing, null or not a list AAusente, and a page's "tem_proxima_pagina" is read leniently (anything but a
// boolean is no next page).
inline TMensagensListaAPI MensagensListaVenda(const QString &AInvalida, const QString &AAusente)
{
    TMensagensListaAPI mensagens{AInvalida, AAusente, AInvalida};
    mensagens.ProximaPaginaTolerante = true;
    return mensagens;
}
