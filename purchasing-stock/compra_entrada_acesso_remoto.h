#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "purchasing-stock/compra_entrada_tipos.h"

#include <QList>
#include <QString>

#include <memory>

// The goods receipts of the session's company and unit ("/compras/entradas"), on the document kit: Obter,
// Criar (201), Atualizar and Excluir at the version the user saw are the kit's; here are the list, the
// count, the divergences finishing would record, finishing and reversing at that version, and what the entry
// screens offer (the supplier's pending purchase order items, the stock locations that receive goods, the
// products that may be bought). Pages, page sizes and texts go as given.
class TCompraEntradaAcessoRemoto final
    : public TAcessoRemotoDocumento<TCompraEntrada, TCompraEntradaGravacao, TCompraEntradaItemListagem,
                                    TCompraEntradaPagina>
{
public:
    TCompraEntradaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The search, the situation and the supplier (above 0), each only when given.
    TCompraEntradaPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                const QString &ASituacao, int AIdFornecedor) const;
    // {"versao":n}; a reversal adds "motivo" when AMotivo is not empty.
    TCompraEntrada Finalizar(qint64 AId, qint64 AVersao) const;
    TCompraEntrada Estornar(qint64 AId, qint64 AVersao, const QString &AMotivo) const;
    TCompraEntrada Conferir(qint64 AId, qint64 AVersao,
                            const QList<TCompraEntradaItemConferencia> &AItens) const;
    QList<TCompraDivergenciaApurada> ApurarDivergencias(qint64 AId) const;
    QList<TCompraEntradaItemPendentePedido> ListarItensPendentes(int AIdFornecedor) const;
    QList<TCompraEntradaOpcaoLocal> ListarLocaisAtivos() const;
    TCompraEntradaPaginaProdutos ListarProdutosCompraveis(int APagina, int ATamanhoPagina,
                                                          const QString &APesquisa) const;
    // One product by id; a 404 answers false with AProduto emptied.
    bool ObterProdutoCompravel(int AIdProduto, TCompraEntradaOpcaoProduto &AProduto) const;

    // The bodies sent: compact, pure ASCII, members in the server's order.
    static QString DadosJSON(const TCompraEntradaGravacao &ADados);
    static QString DadosConferenciaJSON(qint64 AVersao, const QList<TCompraEntradaItemConferencia> &AItens);
};

// The readers of an entry's answer (with its documents and lines) and of one line of the entry list.
TCompraEntrada LerCompraEntradaDaResposta(const THTTPResposta &AResposta);
TCompraEntradaItemListagem LerCompraEntradaItemListagemJSON(const TJSONValor &AObjeto);
