#pragma once

#include "framework/domain/json_numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "framework/json/json.h"

#include <QString>

// The members a purchasing or stock document's line carries under the same names, read once for every family
// under the family's own rule for its integers, texts and flags; decimals are strict under every rule.
// TMembrosExigidosJSON (purchase orders, stock documents): each member required, of its own JSON type.
struct TMembrosExigidosJSON
{
    static qint32 Inteiro(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerInteiroJSON(AObjeto, ANome);
    }
    static QString Texto(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerTextoJSON(AObjeto, ANome);
    }
    static bool Booleano(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerBooleanoJSON(AObjeto, ANome);
    }
};

// TMembrosLenientesJSON (goods receipts): an integer or a flag only from its own JSON type (anything else 0
// or false), a text from any scalar, a missing member the empty value.
struct TMembrosLenientesJSON
{
    static qint32 Inteiro(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerInteiroSeTipadoJSON(AObjeto, ANome);
    }
    static QString Texto(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerTextoLenienteJSON(AObjeto, ANome);
    }
    static bool Booleano(const TJSONValor &AObjeto, const QString &ANome)
    {
        return LerBooleanoSeTipadoJSON(AObjeto, ANome);
    }
};

// "id_produto" to "casas_decimais_quantidade": the product and its presentation.
template<class TMembros, class TItem>
void LerProdutoDaLinhaJSON(const TJSONValor &AObjeto, TItem &AItem)
{
    using namespace Qt::StringLiterals;
    AItem.IdProduto = TMembros::Inteiro(AObjeto, u"id_produto"_s);
    AItem.CodigoInterno = TMembros::Texto(AObjeto, u"codigo_interno"_s);
    AItem.DescricaoProduto = TMembros::Texto(AObjeto, u"descricao_produto"_s);
    AItem.IdProdutoApresentacao = TMembros::Inteiro(AObjeto, u"id_produto_apresentacao"_s);
    AItem.DescricaoApresentacao = TMembros::Texto(AObjeto, u"descricao_apresentacao"_s);
    AItem.SiglaUnidadeMedida = TMembros::Texto(AObjeto, u"sigla_unidade_medida"_s);
    AItem.CasasDecimaisQuantidade = TMembros::Inteiro(AObjeto, u"casas_decimais_quantidade"_s);
}

// "fator_conversao" and "quantidade_apresentacao", 6 places each.
template<class TItem>
void LerQuantidadeDaLinhaJSON(const TJSONValor &AObjeto, TItem &AItem)
{
    using namespace Qt::StringLiterals;
    constexpr int casasQuantidade = 6;
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, casasQuantidade, AItem.FatorConversao);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_apresentacao"_s, casasQuantidade,
                         AItem.QuantidadeApresentacao);
}

// A presentation a product may take: "id_produto_apresentacao", "descricao_apresentacao",
// "sigla_unidade_medida", "casas_decimais_quantidade" and "fator_conversao" (6 places).
template<class TMembros, class TApresentacao>
TApresentacao LerOpcaoApresentacaoJSON(const TJSONValor &AObjeto)
{
    using namespace Qt::StringLiterals;
    constexpr int casasFator = 6;
    TApresentacao apresentacao;
    apresentacao.Id = TMembros::Inteiro(AObjeto, u"id_produto_apresentacao"_s);
    apresentacao.Descricao = TMembros::Texto(AObjeto, u"descricao_apresentacao"_s);
    apresentacao.SiglaUnidadeMedida = TMembros::Texto(AObjeto, u"sigla_unidade_medida"_s);
    apresentacao.CasasDecimaisQuantidade = TMembros::Inteiro(AObjeto, u"casas_decimais_quantidade"_s);
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, casasFator, apresentacao.FatorConversao);
    return apresentacao;
}

// "controla_lote", "controla_validade" and "controla_numero_serie": how a product is traced.
template<class TMembros>
TRastreabilidadeConfiguracaoProduto LerRastreabilidadeDaLinhaJSON(const TJSONValor &AObjeto)
{
    using namespace Qt::StringLiterals;
    TRastreabilidadeConfiguracaoProduto rastreabilidade;
    rastreabilidade.ControlaLote = TMembros::Booleano(AObjeto, u"controla_lote"_s);
    rastreabilidade.ControlaValidade = TMembros::Booleano(AObjeto, u"controla_validade"_s);
    rastreabilidade.ControlaNumeroSerie = TMembros::Booleano(AObjeto, u"controla_numero_serie"_s);
    return rastreabilidade;
}
