#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "sales/venda_documento_tipos.h"
#include "sales/venda_orcamento_tipos.h"

#include <QString>

#include <memory>

// The sales of the session's company and unit ("/vendas"), on the document kit: Obter, Criar (201),
// Atualizar and Excluir at the version the user saw (a version of 0 sent as such) are the kit's; here are the
// list, the finishing and the quotes and orders a sale is made from. Each call accepts exactly one status;
// any other is the response's own error. Page numbers and sizes go as given: the server answers for them.
class TVendaAcessoRemoto final
    : public TAcessoRemotoDocumento<TVenda, TVendaGravacao, TVendaItemListagem, TVendaPagina>
{
public:
    TVendaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // ASituacao: "P", "F", "E" or empty for every sale.
    TVendaPagina Listar(const QString &APesquisa, const QString &ASituacao, int APagina,
                        int ATamanhoPagina) const;

    TVendaPreparacaoFinalizacao PrepararFinalizacao(qint64 AId) const;
    // The server may refuse with "VENDA_MERCADORIA_RESERVADA_AVISO": the caller asks the user and sends the
    // same finishing again with ConfirmaMercadoriaReservada set.
    TVenda Finalizar(qint64 AId, const TVendaFinalizacao &ADados) const;

    // The quotes that may become or join a sale; AIdPessoa below 0 filters by no client (0 is sent).
    TVendaOrcamentoPagina ListarOrcamentos(const QString &APesquisa, int APagina, int ATamanhoPagina,
                                           int AIdPessoa) const;
    // A new pending sale (201) from a quote or an open sales order.
    TVenda GerarDeOrcamento(qint64 AIdOrcamento) const;
    TVenda GerarDePedido(qint64 AIdVendaPedido) const;
    // A further quote brought into, or detached from, a pending sale (200 with the sale).
    TVenda TrazerOrcamento(qint64 AIdVenda, qint64 AIdOrcamento, qint64 AVersao) const;
    TVenda DesvincularOrcamento(qint64 AIdVenda, qint64 AIdOrcamento) const;
};

// The readers. Lenient where the server may leave things out: integers, texts and booleans only from their
// own JSON type (else 0, empty or false), dates only from a valid "yyyy-mm-dd", a missing or null instant
// invalid, "consumidor" only as an object and nested lists only as lists (else empty). Strict on decimals: a
// missing one, a non-string or more decimals than its scale raises EJSONParseException "Campo inválido: %s."
// naming the member. A nested element that is not an object, and a page whose "dados" is missing, null or
// not a list, raise EHTTPErro "RESPOSTA_INVALIDA" with the status of AResposta.
TVenda LerVendaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaPagina LerVendaPaginaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaPreparacaoFinalizacao LerVendaPreparacaoFinalizacaoJSON(const THTTPResposta &AResposta,
                                                              const TJSONValor &AObjeto);

// The sale's body: register ids only above 0, "id_externo" only when filled, "versao" only for a stored
// sale, "consumidor" always with its five texts, a bonus line's two members only on bonus lines.
TJSONValor EscreverVendaJSON(const TVendaGravacao &ADados);
// The finishing's body: "versao" always, "confirma_mercadoria_reservada" only as true, "parcelas" and every
// line's "lotes" and "series" always present, empty when nothing was chosen.
TJSONValor EscreverVendaFinalizacaoJSON(const TVendaFinalizacao &ADados);
