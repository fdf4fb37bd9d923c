/*
 * Reads a demonstration folder, given by the caller or named by the environment, and passes its
 * origin to the program's downloads and its CA path to the update transfers.
 */
#include "apps/quelvora_erp/demonstracao_atualizacoes.h"

#include "framework/base/excecoes.h"
#include "shell/atualizacao_form.h"
#include "update-client/transferencia_atualizacao.h"

QString AplicarDemonstracaoAtualizacoes(const QString &APasta)
{
    TDemonstracaoAtualizacoes demonstracao;
    try {
        // The read can throw, so it finishes before either setter below runs.
        demonstracao = LerPastaDemonstracaoAtualizacoes(APasta);
    } catch (const Exception &e) {
        return MensagemDemonstracaoIgnorada(e.Message());
    }
    DefinirOrigemDownloadsPrograma(demonstracao.Origem);
    DefinirAutoridadeTransferenciasAtualizacao(demonstracao.ArquivoAutoridade);
    return {};
}

void AplicarDemonstracaoAtualizacoesDoAmbiente()
{
    TDemonstracaoAtualizacoes demonstracao;
    // The reason for a refusal has already been written inside this call.
    if (!LerDemonstracaoAtualizacoesDoAmbiente(demonstracao))
        return;
    DefinirOrigemDownloadsPrograma(demonstracao.Origem);
    DefinirAutoridadeTransferenciasAtualizacao(demonstracao.ArquivoAutoridade);
}
