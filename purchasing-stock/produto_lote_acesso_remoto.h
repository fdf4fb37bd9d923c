#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "purchasing-stock/produto_lote_tipos.h"

// The lots of the session's company at "/produtos-lotes": one page of the list ("pesquisa" always sent, empty
// when blank), one lot, and a correction (POST ".../correcoes", answered with the corrected lot and its
// history). Lot ids are 64-bit end to end.
class TProdutoLoteAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TProdutoLotePagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa) const;
    TProdutoLote Obter(qint64 AId) const;
    TProdutoLote Corrigir(qint64 AId, const TProdutoLoteGravacaoCorrecao &ADados) const;
};

// A lot as the API answers it. Every member is required; a partial date that is not one raises
// EInvalidOpException naming its member, and so does a history ("correcoes") that is missing, null or not a
// list, or holds an element that is not an object.
TProdutoLote LerProdutoLoteJSON(const TJSONValor &AObjeto);
// {"codigo_lote", "fabricado_em", "valido_ate", "motivo", "versao"} in this order, absent dates as null and
// the version always.
TJSONValor EscreverProdutoLoteCorrecaoJSON(const TProdutoLoteGravacaoCorrecao &ADados);
