/*
 * Runs the dialog's actions against one identification flow, one at a time. The constructor stacks
 * the HTTP client, the API client and the flow; Executar maps each action to a flow call and hands
 * back the page or destination it produced. The flow keeps its state between calls, so the same
 * action may start a step or repeat a pending one.
 */
#include "shell/plataforma_identificacao_operacoes_tela.h"

#include "framework/base/ocupacao_atomica.h"
#include "framework/http/http.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "shell/plataforma_identificacao_coordenacao.h"

TPlataformaIdentificacaoOperacoesTela::TPlataformaIdentificacaoOperacoesTela(const QString &AURLCentral,
                                                                             const TTemposPlataforma &ATempos)
{
    FHTTP = std::make_unique<THTTP>(THTTP::NormalizarOrigem(AURLCentral, true), ATempos.ConexaoMs,
                                    ATempos.RespostaMs);
    FAPI = std::make_unique<TPlataformaIdentificacaoAcessoRemoto>(FHTTP.get());
    FFluxo = std::make_unique<TPlataformaIdentificacaoFluxo>(FAPI.get());
}

TPlataformaIdentificacaoOperacoesTela::~TPlataformaIdentificacaoOperacoesTela()
{
    // The reverse of construction: the flow was given a pointer to the API client, and that one a
    // pointer to the HTTP client.
    FFluxo.reset();
    FAPI.reset();
    FHTTP.reset();
}

TPlataformaIdentificacaoTelaResposta
TPlataformaIdentificacaoOperacoesTela::Executar(TPlataformaIdentificacaoTelaAcao AAcao, const QString &ADado,
                                                TPlataformaIdentificacaoFluxoEstado &AEstado)
{
    int Esperado = 0;
    // A refused call throws before Fim exists, so it neither clears the running action's mark nor
    // writes AEstado.
    if (!FEmExecucao.compare_exchange_strong(Esperado, 1))
        throw EPlataformaIdentificacaoFluxo(
            QStringLiteral("Aguarde a operação de identificação em andamento."));
    struct TFim
    {
        TPlataformaIdentificacaoOperacoesTela *Operacoes;
        TPlataformaIdentificacaoFluxoEstado &Estado;
        ~TFim()
        {
            // Read before the mark is released, while no other action can move the flow on. Being
            // in a destructor, this also happens when the action throws.
            Estado = Operacoes->FFluxo->Estado();
            Operacoes->FEmExecucao.exchange(0);
        }
    } Fim{this, AEstado};

    TPlataformaIdentificacaoTelaResposta Resposta;
    switch (AAcao) {
    case aiaRegistrar:
        // A pending registration is repeated without ADado, so an e-mail typed meanwhile is
        // ignored.
        if (FFluxo->Estado() == aifRegistroPendente)
            FFluxo->RepetirRegistro();
        else
            FFluxo->Iniciar(ADado);
        break;
    case aiaEnviar:
        FFluxo->EnviarCodigo();
        break;
    case aiaConfirmar:
        if (FFluxo->Estado() == aifConfirmacaoPendente)
            FFluxo->RepetirConfirmacao();
        else
            FFluxo->Confirmar(ADado);
        break;
    case aiaListar:
        Resposta.Pagina = FFluxo->Listar(ADado, LimitePagina);
        break;
    case aiaSelecionar:
        Resposta.Destino = FFluxo->Selecionar(ADado);
        break;
    case aiaEncerrar:
        FFluxo->Encerrar();
        break;
    }
    return Resposta;
}
