#pragma once

#include "framework/session/acesso_remoto_documento.h"
#include "sales/venda_retirada_tipos.h"

#include <QString>

#include <memory>

// The pick-ups of the session's company and unit ("/vendas-retiradas") and the finished sales still holding
// goods to deliver, which the server offers under the same route, on the document kit: Obter, Criar (201),
// Atualizar and Excluir (204) at the version the user saw are the kit's. A pending pick-up is finished at
// that version too; what may be taken is the server's to check.
class TVendaRetiradaAcessoRemoto final
    : public TAcessoRemotoDocumento<TVendaRetirada, TVendaRetiradaGravacao, TVendaRetiradaItemListagem,
                                    TVendaRetiradaPagina>
{
public:
    TVendaRetiradaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Situation and search always, then each date only when set. Pages go as given.
    TVendaRetiradaPagina Listar(const TVendaRetiradaFiltro &AFiltro, int APagina, int ATamanhoPagina) const;
    TVendaRetirada Finalizar(qint64 AId, qint64 AVersao) const;
    TVendaRetiradaPaginaVendas ListarVendas(const QString &APesquisa, int APagina, int ATamanhoPagina) const;
    TVendaRetiradaVenda ObterVenda(qint64 AIdVenda) const;

    // The body Criar and Atualizar send: compact, pure ASCII, a blank note as null, only the lines with a
    // quantity above 0.
    static QString DadosJSON(const TVendaRetiradaGravacao &ADados);
};

// The readers of a pick-up's answer, of one line of the pick-up list and of one sale with goods to hand over
// (AInvalida names what was being read in the error of a bad line).
TVendaRetirada LerVendaRetiradaDaResposta(const THTTPResposta &AResposta);
TVendaRetiradaItemListagem LerVendaRetiradaItemListagemJSON(const TJSONValor &AObjeto);
TVendaRetiradaVenda LerVendaRetiradaVendaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto,
                                              const QString &AInvalida);
