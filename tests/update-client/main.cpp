#include "platform/biblioteca_criptografica.h"
#include "tests/support/programa_testes.h"

#include <QCoreApplication>

int ExecutarTestesRegistroOperacao(int argc, char **argv);
int ExecutarTestesRetomadaNoLogin(int argc, char **argv);
int ExecutarTestesIntegracaoAplicativo(int argc, char **argv);
int ExecutarTestesAtualizadorDuplo(int argc, char **argv);
int ExecutarTestesManifestoJSON(int argc, char **argv);
int ExecutarTestesManifestoAceitacao(int argc, char **argv);
int ExecutarTestesExecutavelValidacao(int argc, char **argv);
int ExecutarTestesAssinaturas(int argc, char **argv);
int ExecutarTestesOperacaoAtualizacao(int argc, char **argv);
int ExecutarTestesConsultaManifesto(int argc, char **argv);
int ExecutarTestesDownloadPacote(int argc, char **argv);
int ExecutarTestesTransferenciasAtualizacao(int argc, char **argv);
int ExecutarTestesCoordenacaoAtualizacao(int argc, char **argv);

QUELVORA_PRINCIPAL_DE_TESTE(tst_update_client)
{
    // This binary links OpenSSL itself (its fake servers use it); the crypto table loads first, as the
    // program's first check or request does, so the signature checks and the TLS downloads below run without
    // the library's error reason texts.
    if (!BibliotecaCriptograficaSemTextosDeErro())
        return 1;
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    for (const auto executar :
         {ExecutarTestesRegistroOperacao, ExecutarTestesRetomadaNoLogin, ExecutarTestesIntegracaoAplicativo,
          ExecutarTestesAtualizadorDuplo, ExecutarTestesManifestoJSON, ExecutarTestesManifestoAceitacao,
          ExecutarTestesExecutavelValidacao, ExecutarTestesAssinaturas, ExecutarTestesOperacaoAtualizacao,
          ExecutarTestesConsultaManifesto, ExecutarTestesDownloadPacote,
          ExecutarTestesTransferenciasAtualizacao, ExecutarTestesCoordenacaoAtualizacao}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
