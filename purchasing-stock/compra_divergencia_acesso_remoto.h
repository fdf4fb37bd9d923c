#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "purchasing-stock/compra_divergencia_tipos.h"

#include <QString>

#include <memory>

// The supplier divergences of the session's company and unit ("/compras/divergencias"): the list, one
// divergence with its settlements, and a new settlement.
class TCompraDivergenciaAcessoRemoto final : public TAcessoRemotoBase
{
public:
    TCompraDivergenciaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The search, the situation ("P" open, "R" settled) and the type ("F", "S") each only when not empty, the
    // supplier only above 0; page and size as given.
    TCompraDivergenciaPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                    const QString &ASituacao, const QString &ATipo, int AIdFornecedor) const;
    TCompraDivergencia Obter(qint64 AId) const;
    // 201 with the divergence as it stands after the settlement.
    TCompraDivergencia Resolver(qint64 AId, const TCompraDivergenciaGravacaoAcerto &ADados) const;

    // The settlement's body: compact, pure ASCII; the origin entry only above 0, the observation only when
    // not empty.
    static QString DadosAcertoJSON(const TCompraDivergenciaGravacaoAcerto &ADados);
};

// The readers of a registered divergence's answer and of one line of the divergence list.
TCompraDivergencia LerCompraDivergenciaDaResposta(const THTTPResposta &AResposta);
TCompraDivergenciaItemListagem LerCompraDivergenciaItemListagemJSON(const TJSONValor &AObjeto);
