#pragma once

#include "catalog/condicao_pagamento_tipos.h"

struct TFormatSettings;

// The structural rules of a payment term being edited, as data work the page and the tests share.

// Every range's instalments add up to exactly 100 (no rounding); a term needs at least one range and every
// range at least one instalment.
bool FaixasSomamCemPorCento(const QList<TCondicaoPagamentoFaixa> &AFaixas);
TNumeroDecimal SomaPercentuais(const TCondicaoPagamentoFaixa &AFaixa);
// 100 minus the range's sum, or zero when it is already at 100 or above.
TNumeroDecimal PercentualRestante(const TCondicaoPagamentoFaixa &AFaixa);
// Adds the day-31 range when none has that day, then sorts by day (equal days keep their order).
void GarantirFaixaFinalOrdenada(QList<TCondicaoPagamentoFaixa> &AFaixas);
// The range kept when the term goes back to one range: the last one of day 31, else the last one.
TCondicaoPagamentoFaixa FaixaFinalMantida(const QList<TCondicaoPagamentoFaixa> &AFaixas);
bool EhFaixaFinal(const TCondicaoPagamentoFaixa &AFaixa);
void RenumerarParcelas(QList<TCondicaoPagamentoParcela> &AParcelas);
void RenumerarAntecipacoes(QList<TCondicaoPagamentoDescontoAntecipacao> &AAntecipacoes);

// A typed whole number, trimmed; anything else gives AInvalido.
int LerInteiroDigitado(const QString &ATexto, int AInvalido);
// A typed percentage read by TentarLerNumeroDigitado, at most 4 places; anything else gives zero.
TNumeroDecimal LerPercentualDigitado(const QString &ATexto, const TFormatSettings &AFormato);
// A percentage as typed back ("33,3334"); zero and below show nothing.
QString TextoPercentualCampo(const TNumeroDecimal &AValor, const TFormatSettings &AFormato);
