#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "sales/venda_orcamento_tipos.h"

#include <QString>

#include <memory>

// The quotes of the session's company under "/vendas-orcamentos", on the document kit: Obter, Criar (201),
// Atualizar and Excluir at the version the user saw are the kit's. The server owns the life cycle: a quote is
// stored unissued, issued by "emitir" and marked won when a sale is made from it; changes, deletion and the
// issue go at the version the user saw, so a stale copy is refused there. The list's page and size go as
// given: the server answers for them.
class TVendaOrcamentoAcessoRemoto final
    : public TAcessoRemotoDocumento<TVendaOrcamento, TVendaOrcamentoGravacao, TVendaOrcamentoItemListagem,
                                    TVendaOrcamentoPagina>
{
public:
    TVendaOrcamentoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The search and the situation always; "somente_vigentes", "data_inicial" and "data_final" only when set.
    TVendaOrcamentoPagina Listar(const TVendaOrcamentoFiltro &AFiltro, int APagina, int ATamanhoPagina) const;
    // POST "id/emitir" with {"versao":n}.
    TVendaOrcamento Emitir(qint64 AId, qint64 AVersao) const;
};

// The body Criar and Atualizar send: ids only above 0, the validity date only when set, "desconto_forma"
// only when not empty and "consumidor" only when one of its texts is, "observacao", "versao" and "itens"
// always. Decimals with their fixed scales; one with more decimals is refused, never rounded.
TJSONValor EscreverVendaOrcamentoJSON(const TVendaOrcamentoGravacao &ADados);

// The readers. Integers, texts and booleans of another JSON type read as 0, empty or false; a date that is
// no real "yyyy-mm-dd" as no date; an instant missing or null as none; "consumidor", "itens" and "vendas" of
// another type as empty. Decimals are strict, a bad one raising the decimal reader's error that names the
// member. A list element that is not an object, a body that is not an object and a page whose "dados" is not
// a list raise EHTTPErro "RESPOSTA_INVALIDA" with the status of AResposta. The sale's client lists quotes
// with the same rows, in the same words, through MensagensListaOrcamentos.
TVendaOrcamento LerVendaOrcamentoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaOrcamentoItemListagem LerVendaOrcamentoItemListagemJSON(const TJSONValor &AObjeto);
TVendaOrcamentoPagina LerVendaOrcamentoPaginaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaOrcamentoPagina LerVendaOrcamentoPaginaDaResposta(const THTTPResposta &AResposta);
// The quote list's messages, its "tem_proxima_pagina" read leniently.
TMensagensListaAPI MensagensListaOrcamentos();
