#pragma once

#include "framework/domain/json_numero_decimal.h"
#include "framework/json/json.h"

#include <QString>

// The members a purchase order's line and a stock document's line carry under the same names, each required
// as the JSON reader requires it: the product, its presentation and unit, and the conversion factor and the
// quantity in the presentation, 6 places each.
template<class TItem>
void LerProdutoDaLinhaJSON(const TJSONValor &AObjeto, TItem &AItem)
{
    using namespace Qt::StringLiterals;
    constexpr int casasQuantidade = 6;
    AItem.IdProduto = LerInteiroJSON(AObjeto, u"id_produto"_s);
    AItem.CodigoInterno = LerTextoJSON(AObjeto, u"codigo_interno"_s);
    AItem.DescricaoProduto = LerTextoJSON(AObjeto, u"descricao_produto"_s);
    AItem.IdProdutoApresentacao = LerInteiroJSON(AObjeto, u"id_produto_apresentacao"_s);
    AItem.DescricaoApresentacao = LerTextoJSON(AObjeto, u"descricao_apresentacao"_s);
    AItem.SiglaUnidadeMedida = LerTextoJSON(AObjeto, u"sigla_unidade_medida"_s);
    AItem.CasasDecimaisQuantidade = LerInteiroJSON(AObjeto, u"casas_decimais_quantidade"_s);
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, casasQuantidade, AItem.FatorConversao);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_apresentacao"_s, casasQuantidade,
                         AItem.QuantidadeApresentacao);
}
