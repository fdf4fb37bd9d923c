#pragma once

#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_identificacao_tipos.h"

#include <QString>

#include <atomic>
#include <memory>

class THTTP;
class TPlataformaIdentificacaoAcessoRemoto;
class TPlataformaIdentificacaoFluxo;

// One screen action of the identification dialog, run on a background thread.
class IPlataformaIdentificacaoOperacoesTela
{
public:
    virtual ~IPlataformaIdentificacaoOperacoesTela() = default;

    // ADado: the e-mail (aiaRegistrar), the code (aiaConfirmar), the cursor (aiaListar), the environment UUID
    // (aiaSelecionar); ignored otherwise. AEstado receives the flow's state however the action ends (not
    // when it was refused because another action runs).
    virtual TPlataformaIdentificacaoTelaResposta Executar(TPlataformaIdentificacaoTelaAcao AAcao,
                                                          const QString &ADado,
                                                          TPlataformaIdentificacaoFluxoEstado &AEstado) = 0;
};

// Owns the HTTP client, the API client and the flow of one identification, and runs one action at a time.
class TPlataformaIdentificacaoOperacoesTela final : public IPlataformaIdentificacaoOperacoesTela
{
public:
    // Screens always ask for pages of this many clients.
    static constexpr int LimitePagina = 50;

    explicit TPlataformaIdentificacaoOperacoesTela(const QString &AURLCentral,
                                                   const TTemposPlataforma &ATempos = {});
    ~TPlataformaIdentificacaoOperacoesTela() override;

    TPlataformaIdentificacaoTelaResposta Executar(TPlataformaIdentificacaoTelaAcao AAcao,
                                                  const QString &ADado,
                                                  TPlataformaIdentificacaoFluxoEstado &AEstado) override;

private:
    std::unique_ptr<THTTP> FHTTP;
    std::unique_ptr<TPlataformaIdentificacaoAcessoRemoto> FAPI;
    std::unique_ptr<TPlataformaIdentificacaoFluxo> FFluxo;
    std::atomic<int> FEmExecucao{0};
};
