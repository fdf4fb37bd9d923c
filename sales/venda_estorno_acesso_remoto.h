#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "sales/venda_estorno_tipos.h"

#include <QList>
#include <QString>

#include <memory>

// The sale reversals of the session's company and unit ("/vendas-estornos"), on the document kit: Obter,
// Criar (201), Atualizar and Excluir at the version the user saw (only a pending reversal is deleted) are the
// kit's; here are the list, the finishing, the active reasons and the sales the server offers for reversal,
// each with the reason it may not be reversed. Pages and page sizes go as given: the server answers for them.
class TVendaEstornoAcessoRemoto final
    : public TAcessoRemotoDocumento<TVendaEstorno, TVendaEstornoGravacao, TVendaEstornoItemListagem,
                                    TVendaEstornoPagina>
{
public:
    TVendaEstornoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Situation and search always, then the reason and each date only when set, in that order.
    TVendaEstornoPagina Listar(const TVendaEstornoFiltro &AFiltro, int APagina, int ATamanhoPagina) const;
    TVendaEstorno Finalizar(qint64 AId, qint64 AVersao) const;
    QList<TVendaEstornoOpcaoMotivo> ListarMotivos() const;
    TVendaEstornoPaginaVendas ListarVendas(const QString &APesquisa, int APagina, int ATamanhoPagina) const;
    // One sale with its impediment; a sale not offered is the server's 404.
    TVendaEstornoVenda ObterVenda(qint64 AIdVenda) const;

    // The body Criar and Atualizar send: compact, pure ASCII, members in the server's order.
    static QString DadosJSON(const TVendaEstornoGravacao &ADados);
};

// The readers of a reversal's answer, of one line of the reversal list and of one sale that may be reversed.
TVendaEstorno LerVendaEstornoDaResposta(const THTTPResposta &AResposta);
TVendaEstornoItemListagem LerVendaEstornoItemListagemJSON(const TJSONValor &AObjeto);
TVendaEstornoVenda LerVendaEstornoVendaJSON(const TJSONValor &AObjeto);
