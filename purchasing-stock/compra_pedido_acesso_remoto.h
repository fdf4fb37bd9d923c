#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "purchasing-stock/compra_pedido_tipos.h"

#include <QString>

#include <memory>

// The purchase orders of the session's company and unit ("/compras/pedidos"), on the document kit: Obter,
// Criar (201), Atualizar and Excluir at the version the user saw are the kit's; here are the list, the life
// cycle (release, finish, reverse) at that version, duplication into a new draft, and the products that may
// be bought. Pages, page sizes and texts go as given: the server answers for them, and the page trims what
// the user typed.
class TCompraPedidoAcessoRemoto final
    : public TAcessoRemotoDocumento<TCompraPedido, TCompraPedidoGravacao, TCompraPedidoItemListagem,
                                    TCompraPedidoPagina>
{
public:
    TCompraPedidoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The search, then the situation, each only when not empty.
    TCompraPedidoPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                               const QString &ASituacao) const;
    // POST ".../id/duplicar" with "{}" (201), answering the new draft.
    TCompraPedido Duplicar(qint64 AId) const;
    // The actions send {"versao":n}, with "motivo" after it only when AMotivo is not empty; a release has no
    // reason to send.
    TCompraPedido Liberar(qint64 AId, qint64 AVersao) const;
    TCompraPedido Finalizar(qint64 AId, qint64 AVersao, const QString &AMotivo) const;
    TCompraPedido Estornar(qint64 AId, qint64 AVersao, const QString &AMotivo) const;
    TCompraPedidoPaginaProdutos ListarProdutosCompraveis(int APagina, int ATamanhoPagina,
                                                         const QString &APesquisa) const;
    // One product by id: true only when the answer holds exactly that one product. AProduto is emptied
    // first; an id of 0 or less answers false without a request.
    bool ObterProdutoCompravel(int AIdProduto, TCompraPedidoOpcaoProduto &AProduto) const;

    // The body Criar and Atualizar send: compact, pure ASCII, members in the server's order, no sequences.
    static QString DadosJSON(const TCompraPedidoGravacao &ADados);
};

// The readers of an order's answer, of one page of the products an order may take and of one line of the
// order list.
TCompraPedido LerCompraPedidoDaResposta(const THTTPResposta &AResposta);
TCompraPedidoPaginaProdutos LerCompraPedidoPaginaProdutosDaResposta(const THTTPResposta &AResposta);
TCompraPedidoItemListagem LerCompraPedidoItemListagemJSON(const TJSONValor &AObjeto);
