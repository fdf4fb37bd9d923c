#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"
#include "update-client/pacote_validacao.h"

#include <QString>

#include <functional>

#include <sys/types.h>

// The installation engine: runs the release installer with its fixed switches, reads its exit code into an
// outcome, keeps the list of the package that failed last ("falha.ini"), checks the installed version, and
// restores the previous version with the installer kept in the recovery store ("atual" with
// "recuperacao.ini").
//
// The installer that runs is never the file the client downloaded: that one lies in a folder the user can
// write to, so the elevated updater copies it first into a folder only its own user can enter and validates
// and runs that copy. The recovery store lives in such a folder as well.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoInstalacaoErro, Exception);
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoInstaladorRecuperacaoInvalido, Exception);

struct TAtualizacaoInstaladorRecuperacaoConfiguracao
{
    QString RaizArmazenamento;
    QString Produto;
    TAtualizacaoPacoteIdentidade Identidade;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;

    // The root is the common application-data folder; the result is checked.
    static TAtualizacaoInstaladorRecuperacaoConfiguracao
    Create(const QString &AProduto, const TAtualizacaoPacoteIdentidade &AIdentidade,
           TAtualizacaoArquitetura AArquitetura);
};

struct TAtualizacaoInstalacaoConfiguracao
{
    QString RaizArmazenamento;
    bool ElevarInstalador = true;
    bool ValidarSemRevogacao = false;
    QString Produto;
    TAtualizacaoCanal Canal = TAtualizacaoCanal::caDesenvolvimento;
    QString ExecutavelInstalado;
    // The user who asked for the update: the package is read only when root or that user owns it. Create
    // gives this process's own user.
    uid_t Solicitante = 0;
    TAtualizacaoPacoteIdentidade Identidade;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;
    TAtualizacaoInstaladorRecuperacaoConfiguracao Recuperacao;

    static TAtualizacaoInstalacaoConfiguracao Create(const QString &AProduto, TAtualizacaoCanal ACanal,
                                                     const QString &AExecutavelInstalado,
                                                     const TAtualizacaoPacoteIdentidade &AIdentidade,
                                                     TAtualizacaoArquitetura AArquitetura);
};

struct TAtualizacaoInstaladorRecuperacaoPacote
{
    QString Caminho;
    QString VersaoPublica;
    int Build = 0;
    qint64 TamanhoBytes = 0;
    QString Sha256;
};

struct TAtualizacaoInstalacaoProcessoResultado
{
    bool Iniciado = false;
    bool Concluido = false;
    bool Cancelado = false;
    quint32 Codigo = 0;
    QString Erro;
};

enum class TAtualizacaoInstalacaoSituacao
{
    arAguardandoConfirmacao,
    arReinicioPendente,
    arCancelada,
    arFalhouSemAlteracao,
    arRetornoConcluido,
    arRetornoPendenteReinicio,
    arRetornoFalhou
};

struct TAtualizacaoInstalacaoResultado
{
    TAtualizacaoInstalacaoSituacao Situacao = TAtualizacaoInstalacaoSituacao::arFalhouSemAlteracao;
    quint32 CodigoInstalacao = 0;
    quint32 CodigoRetorno = 0;
    QString Mensagem;
    // A restore found no installer it could run, so the installation was left as it was: retrying cannot
    // help until something fills the recovery store again.
    bool SemInstaladorRecuperavel = false;
};

// The exit code that asks for a restart to complete. A Linux installer cannot exit with it and exits 194
// (3010 modulo 256) instead, which the engine reads as 3010.
inline constexpr quint32 CCodigoReinicioPendente = 3010;
inline constexpr int CStatusLinuxReinicioPendente = 194;

// Runs the package's installer and reads the outcome. Raises EAtualizacaoInstalacaoErro (or the id's error)
// for everything found before the installer runs; the installer's results never raise.
void Instalar(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
              const TAtualizacaoManifesto &AManifesto, const QString &ACaminhoPacote,
              TAtualizacaoInstalacaoResultado &AResultado, const QString &AIdOperacao);
// Restores the version of the recovery store and puts the manifest's package on the failed list with
// ACodigo. Only the package's SHA-256 is read from AManifesto.
void RestaurarEBloquear(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                        const TAtualizacaoManifesto &AManifesto, const QString &AIdOperacao,
                        TAtualizacaoInstalacaoResultado &AResultado, quint32 ACodigo);
// Whether the installed client is the manifest's version; AMotivo says why not.
bool VersaoNovaInstalada(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                         const TAtualizacaoManifesto &AManifesto, QString &AMotivo);
// Keeps the confirmed release's installer as the one to restore. Raises
// EAtualizacaoInstaladorRecuperacaoInvalido.
void GuardarInstaladorRecuperavel(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                                  const TAtualizacaoManifesto &AManifesto, const QString &ACaminhoPacote);
// Keeps a release installer (its version read from its own version block) as the one to restore, the same
// files and keys as a confirmed update: a fresh installation's first update can then roll back. Raises
// EAtualizacaoInstaladorRecuperacaoInvalido.
void GuardarInstaladorDaInstalacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                                   const QString &ACaminhoPacote);

// The pieces below are the engine's own steps, open for the tests.
void ValidarConfiguracaoInstalacao(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao);
QString PastaExecucao(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao);
QString PastaRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao);
// The execution folder's "instaladores", made when missing: the updater's own (0700), where it keeps what it
// runs and what it verified. One that is not the updater's alone raises EAtualizacaoInstalacaoErro with the
// refusal.
QString PastaInstaladores(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao);
QString MontarLinhaInstalador(const QString &AId, const QString &ACaminhoLog, bool ARestaurar);
void ExecutarInstalador(const QString &ACaminho, const QString &AParametros, bool AElevar,
                        TAtualizacaoInstalacaoProcessoResultado &AResultado);
void BloquearPacote(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &ASha256,
                    quint32 ACodigo);
void VerificarPacoteBloqueado(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                              const QString &ASha256);
// Loads the first pair of record and installer that holds together: "recuperacao.ini" with "atual", their
// ".bak" pair, then either record with the other's installer (a record names its installer's size and
// SHA-256, so only the installer it describes can pass). Raises EAtualizacaoInstaladorRecuperacaoInvalido
// when no pair loads, and EArquivoRecusado when the store's folder is not the updater's alone.
TAtualizacaoInstaladorRecuperacaoPacote
CarregarInstaladorRecuperavel(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao);

// Test seam, set only by code: called after each change of the store's files while a new pair takes the
// current names (1, 2, ...), so a test can stop the process at each of them.
void DefinirPassoGuardaRecuperacao(std::function<void(int APasso)> AObservador);
