#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "sales/venda_pedido_tipos.h"
#include "sales/venda_tipos.h"

#include <QList>
#include <QString>

#include <memory>

// The sales orders of the session's company and unit ("/vendas-pedidos"), on the document kit: Obter, Criar
// (201), Atualizar and Excluir at the version the user saw (only a draft is deleted) are the kit's; here are
// the list, the life cycle (release, finish, reverse) at that version, the open-order book, the distribution
// of free stock to waiting orders and the closing and bonus reasons. The server's questions (the release's
// stock question) come back as its errors, for the caller to answer; nothing is retried here. Pages and page
// sizes go as given: the server answers for them.
class TVendaPedidoAcessoRemoto final
    : public TAcessoRemotoDocumento<TVendaPedido, TVendaPedidoGravacao, TVendaPedidoItemListagem,
                                    TVendaPedidoPagina>
{
public:
    TVendaPedidoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Situation and search always, then each other filter only when set, in the filter's order.
    TVendaPedidoPagina Listar(const TVendaPedidoFiltro &AFiltro, int APagina, int ATamanhoPagina) const;
    // AFaltaEstoque empty asks; CFaltaEstoqueLiberarAssim answers the server's stock question.
    TVendaPedido Liberar(qint64 AId, qint64 AVersao, const QString &AFaltaEstoque) const;
    // Every unserved line with its closing reason; a fully served order sends an empty list.
    TVendaPedido Finalizar(qint64 AId, qint64 AVersao,
                           const QList<TVendaPedidoEncerramentoItem> &AEncerramentos) const;
    TVendaPedido Estornar(qint64 AId, qint64 AVersao, int AIdMotivo) const;
    // Free stock to one order, and to every waiting order (answering how many lines were served).
    TVendaPedido Distribuir(qint64 AId) const;
    int DistribuirTudo() const;
    TVendaPedidoPaginaCarteira Carteira(const TVendaPedidoFiltroCarteira &AFiltro, int APagina,
                                        int ATamanhoPagina) const;
    QList<TVendaOpcaoCabecalho> ListarMotivosEncerramento() const;
    QList<TVendaOpcaoCabecalho> ListarMotivosBonificacao() const;

    // The body Criar and Atualizar send: compact, pure ASCII, members in the server's order.
    static QString DadosJSON(const TVendaPedidoGravacao &ADados);
};

// The readers of an order, of one line of the order list and of one order of the book. Integers, texts and
// booleans of another JSON type or missing read as 0, empty or false; a date that is no 10-character
// "yyyy-mm-dd" reads as none; an instant missing or null reads as none; decimals are strict, a bad one
// raising "Campo inválido: <member>."; "itens" that is not a list reads as no lines, and a line that is not
// an object raises EHTTPErro "RESPOSTA_INVALIDA" with the status of AResposta.
TVendaPedido LerVendaPedidoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TVendaPedidoItemListagem LerVendaPedidoItemListagemJSON(const TJSONValor &AObjeto);
TVendaPedidoNaCarteira LerVendaPedidoNaCarteiraJSON(const THTTPResposta &AResposta,
                                                    const TJSONValor &AObjeto);
