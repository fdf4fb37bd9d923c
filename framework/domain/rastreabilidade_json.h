#pragma once

#include "framework/domain/rastreabilidade_tipos.h"
#include "framework/json/json.h"

#include <QList>

// Lots and serial numbers as the API's bodies carry them: a lot {"id_produto_lote", "codigo_lote",
// "fabricado_em", "valido_ate", "quantidade_base" (6 decimals)}, a serial number {"id_produto_numero_serie",
// "numero_serie", "id_produto_lote", "codigo_lote"}, in this order. Ids not above 0 and dates without a value
// are what the server does not know yet; each route says whether those go as JSON null or are left out.
enum class TDesconhecidoJSON
{
    Omitir,
    Nulo
};

TJSONValor EscreverLoteRastreabilidadeJSON(const TRastreabilidadeLote &ALote,
                                           TDesconhecidoJSON ADesconhecido);
TJSONValor EscreverSerieRastreabilidadeJSON(const TRastreabilidadeSerie &ASerie,
                                            TDesconhecidoJSON ADesconhecido);
// The members "lotes" and "series" of a line, both always present, possibly empty.
void AdicionarRastreabilidadeJSON(TJSONValor &AObjeto, const QList<TRastreabilidadeLote> &ALotes,
                                  const QList<TRastreabilidadeSerie> &ASeries,
                                  TDesconhecidoJSON ADesconhecido);

// A partial-date member of an answer: missing or null is the absent date; a text must be one of the invariant
// forms ("2026", "2026-03", "2026-03-15"); anything else (a number, a list, "03/2026") raises
// EInvalidOpException "A API retornou uma data parcial inválida em <ANome>.", so a lot's date is never shown
// as something the server did not say.
TRastreabilidadeDataParcial LerDataParcialJSON(const TJSONValor &AObjeto, const QString &ANome);
// The invariant text at the date's precision, or JSON null for the absent date.
TJSONValor DataParcialOuNuloJSON(const TRastreabilidadeDataParcial &AData);
