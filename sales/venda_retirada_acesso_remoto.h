#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "sales/venda_retirada_tipos.h"

#include <QString>

#include <memory>

// The pick-ups of the session's company and unit ("/vendas-retiradas") and the finished sales still holding
// goods to deliver, which the server offers under the same route. A pending pick-up is written, deleted and
// finished at the version the user saw; what may be taken is the server's to check.
class TVendaRetiradaAcessoRemoto final : public TAcessoRemotoBase
{
public:
    TVendaRetiradaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Situation and search always, then each date only when set. Pages go as given.
    TVendaRetiradaPagina Listar(const TVendaRetiradaFiltro &AFiltro, int APagina, int ATamanhoPagina) const;
    TVendaRetirada Obter(qint64 AId) const;
    TVendaRetirada Criar(const TVendaRetiradaGravacao &ADados) const; // 201
    TVendaRetirada Atualizar(qint64 AId, const TVendaRetiradaGravacao &ADados) const;
    void Excluir(qint64 AId, qint64 AVersao) const; // 204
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
