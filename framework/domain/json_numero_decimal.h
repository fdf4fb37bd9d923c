#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/json/json.h"

// Decimals travel through the API as JSON strings with a fixed number of decimals chosen by each caller
// (quantities and conversion factors 6, unit prices, percentages and discounts 4, money 2, product costs 8).

// Adds the member as the string AValor.ParaTextoComEscala(ACasas): a value with more decimals is refused,
// never written rounded.
void AdicionarNumeroDecimalJSON(TJSONValor &AObjeto, const QString &ANome, const TNumeroDecimal &AValor,
                                int ACasas);
// As above with a value; JSON null without one.
void AdicionarNumeroDecimalOpcionalJSON(TJSONValor &AObjeto, const QString &ANome,
                                        const TNumeroDecimalOpcional &AValor, int ACasas);
// The member must exist and be a JSON string holding an invariant decimal of at most ACasasMaximas decimals;
// anything else raises EJSONParseException "Campo inválido: %s." with the member's name.
void LerNumeroDecimalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas,
                          TNumeroDecimal &AValor);
// The same, answering the value.
TNumeroDecimal LerNumeroDecimalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas);
// A missing member or JSON null reads as absent; anything else as LerNumeroDecimalJSON.
void LerNumeroDecimalOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas,
                                  TNumeroDecimalOpcional &AValor);
