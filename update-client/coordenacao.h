#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"
#include "update-client/pacote_validacao.h"
#include "update-client/processos.h"
#include "update-client/registro_operacao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The client's side of the hand-off to the updater program: the operation is written and read back exactly as
// the updater will read it, the resume-at-log-on value is registered, the operation's two named events are
// created, the updater is started as an ordinary process and its first answer ("resultado.ini" once its
// "Preparado" event is set) is awaited for a bounded time. The two programs share only files, events, the
// run-once value and command lines at run time; the configuration, its check and the reading of the result
// file defined here are also the updater's (updater/coordenacao.h builds on them).

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoCoordenacaoErro, Exception);

// How long the client waits for the updater to be ready unless told otherwise.
constexpr int PrazoPadraoPreparoAtualizadorMs = 60000;

struct TAtualizacaoCoordenacaoConfiguracao
{
    QString RaizArmazenamento;
    bool UsarConfiguracaoTeste = false;
    bool ElevarExecutor = true;
    bool AbrirAplicativoComoUsuarioDesktop = true;
    QDateTime AgoraUtc;
    QString Produto;
    QString NomeExecutavel;  // bare file name
    QString NomeAtualizador; // bare file name
    TAtualizacaoPacoteIdentidade Identidade;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;
    quint32 ConfirmacaoTimeoutMs = 0; // read by the updater
    TAtualizacaoRegistroOperacaoConfiguracao Operacao;
    // Where the elevated updater fetches the manifest it installs by (the unsigned modality): the official
    // origin of the updates, as the client's update dialog uses.
    QString OrigemAtualizacoes;
    // The running program's folder, where the updater is installed beside it.
    QString PastaAplicativo;
    // How long IniciarAtualizacao waits for the updater's "Preparado" event.
    int PreparoTimeoutMs = PrazoPadraoPreparoAtualizadorMs;

    // The root and "now" are the operation reader's (the common application-data folder and the current UTC
    // time), the program folder the running program's; the result is checked.
    static TAtualizacaoCoordenacaoConfiguracao Create(const QString &AProduto, const QString &ANomeExecutavel,
                                                      const QString &ANomeAtualizador,
                                                      const TAtualizacaoPacoteIdentidade &AIdentidade,
                                                      TAtualizacaoArquitetura AArquitetura,
                                                      quint32 AConfirmacaoTimeoutMs);
};

// Raises EAtualizacaoCoordenacaoErro with the first rule the configuration breaks.
void ValidarConfiguracaoCoordenacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao);

struct TAtualizacaoCoordenacaoInicioResultado
{
    bool Iniciada = false;  // the updater is ready: the client must end now
    bool Cancelada = false; // the user refused the updater
    QString OperacaoId;
    QString Mensagem;
};

// Where the machine installed the programs: the machine registry's "PastaInstalacao" under
// "Software\Quelvora\Desktop", else /opt/quelvora-erp, made absolute. The release installer installs there,
// and the elevated updater takes its installation from there rather than from what an operation records.
QString PastaInstalacaoDaMaquina();

// <operation folder>/resultado.ini, written by the updater.
QString CaminhoResultadoOperacao(const TAtualizacaoOperacao &AOperacao);
// False (both texts empty) when the updater wrote no result; otherwise ESTADO and MENSAGEM of [RESULTADO].
bool LerResultadoOperacao(const TAtualizacaoOperacao &AOperacao, QString &AEstado, QString &AMensagem);
void RemoverRetomadaDaOperacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AId);

// "falha.ini" in the channel folder names the package the updater last failed to install; that package is
// never tried again on its own. The updater writes it and refuses the package before installing; the client
// refuses it before downloading, so that a refused retry never closes the client.
QString CaminhoFalhaPacote(const QString &APastaCanal);
// Whether the "falha.ini" of APastaCanal names the package with the SHA-256 ASha256 (case ignored). A list
// root did not write (nor this user) is ignored and logged.
bool PacoteBloqueado(const QString &APastaCanal, const QString &ASha256);
QString MensagemPacoteBloqueado();
// Raises EAtualizacaoCoordenacaoErro with MensagemPacoteBloqueado() when the channel's "falha.ini" names the
// package ASha256.
void RecusarPacoteBloqueado(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                            TAtualizacaoCanal ACanal, const QString &ASha256);

// Hands the validated package over to the updater. Errors before the updater starts (configuration, a missing
// updater, the operation, the run-once value, the events) are raised; afterwards the outcome is the result.
TAtualizacaoCoordenacaoInicioResultado
IniciarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, TAtualizacaoCanal ACanal,
                   const QString &AVersaoAtual, int ABuildAtual, const QString &APacote,
                   const TAtualizacaoManifesto &AManifesto, const QByteArray &AManifestoBytes);
