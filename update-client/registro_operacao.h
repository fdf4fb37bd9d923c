#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"
#include "update-client/pacote_validacao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>

// The vocabulary every side of an update operation shares: the client's start-up switches, the operation
// record and the hand-off to the updater all name an operation by its id and meet through two named events.

// An id or an event name that cannot stand for an operation.
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoOperacaoInvalida, Exception);

// An operation id is a UUID of 36 characters with hyphens and without braces; the answer is its lower-case
// form. Either case is accepted; braces, blanks or anything else around it are refused.
QString NormalizarIdOperacao(const QString &ATexto);

// "Local\Quelvora.Atualizacao.<product>.<id>.Preparado": the updater is ready or has finished its first step.
QString MontarNomeEventoPreparado(const QString &AProduto, const QString &AIdOperacao);
// "Local\Quelvora.Atualizacao.<product>.<id>.Confirmado": the new client version has started.
QString MontarNomeEventoConfirmado(const QString &AProduto, const QString &AIdOperacao);

// Where and for what an operation is written and read: the machine-wide storage root, the product and its
// executable, what its installers must say about themselves and the architecture of this installation.
struct TAtualizacaoRegistroOperacaoConfiguracao
{
    QString RaizArmazenamento;
    bool ValidarSemRevogacao = false;
    QDateTime AgoraUtc;
    QString Produto;        // slug
    QString NomeExecutavel; // bare file name of the application
    TAtualizacaoPacoteIdentidade Identidade;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;

    // The root is the common application-data folder and "now" the current UTC time; the result is checked.
    static TAtualizacaoRegistroOperacaoConfiguracao Create(const QString &AProduto,
                                                           const QString &ANomeExecutavel,
                                                           const TAtualizacaoPacoteIdentidade &AIdentidade,
                                                           TAtualizacaoArquitetura AArquitetura);
    // Raises EAtualizacaoOperacaoInvalida with the first rule the values break.
    void Conferir() const;
};

struct TAtualizacaoOperacao
{
    QString Id;
    TAtualizacaoCanal Canal = TAtualizacaoCanal::caDesenvolvimento;
    quint32 AplicativoPid = 0;
    QString DiretorioInstalacao; // absolute
    QString ExecutavelInstalado;
    QString VersaoAtual;
    int BuildAtual = 0;
    QString ArquivoPacote;        // in the channel's "pacotes" folder
    QByteArray ManifestoAssinado; // the manifest file's bytes, signed or not
    TAtualizacaoManifesto Manifesto;
    QString Diretorio; // the operation's folder
    // The owner of the operation's folder: the user who asked for it. Its files are read only when they are
    // that user's or root's.
    uid_t Solicitante = 0;
};

// <root>/Quelvora/Atualizacao/<product>/<channel>, made absolute; raises EAtualizacaoOperacaoInvalida when it
// leaves the root (a symbolic link on the way).
QString PastaCanalOperacoes(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                            TAtualizacaoCanal ACanal);
// The channel folder's "pacotes": where validated installers are kept.
QString PastaPacotesOperacoes(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                              TAtualizacaoCanal ACanal);

// Writes a new operation folder under the channel's "operacoes" and answers its id. The manifest copy is
// written first and "operacao.ini" last, each through a temporary name, so a folder without "operacao.ini" is
// no operation; on failure the folder is removed. Raises EAtualizacaoOperacaoInvalida, or the write error.
QString CriarOperacao(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao, TAtualizacaoCanal ACanal,
                      quint32 AAplicativoPid, const QString &AArquivoPacote,
                      const TAtualizacaoManifesto &AManifesto, const QByteArray &AManifestoBytes,
                      const QString &AVersaoAtual, int ABuildAtual, const QString &ADiretorioInstalacao);

// A file of the operation's folder (ACaminho): only a regular file of its requester or of root, with one link
// and that nobody else may write (AbrirArquivoConfiavel), never through a symbolic link, never waiting on a
// FIFO, at most ALimiteBytes; the elevated updater reads it too, in a folder the requester may change.
// EArquivoRecusado, or EOSError (ENOENT when missing).
QByteArray LerArquivoDaOperacao(const TAtualizacaoOperacao &AOperacao, const QString &ACaminho,
                                qint64 ALimiteBytes);

// Finds the operation in whichever channel holds it and checks what it records, its manifest copy read but
// not accepted (Manifesto stays empty): for a caller that decides itself which manifest it believes. Raises
// EAtualizacaoOperacaoInvalida.
TAtualizacaoOperacao LerOperacaoRegistrada(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                                           const QString &AId);

// Finds the operation in whichever channel holds it, checks what it records and accepts its manifest again at
// AConfiguracao.AgoraUtc. Raises EAtualizacaoOperacaoInvalida, or EAtualizacaoManifestoNaoAceito.
TAtualizacaoOperacao CarregarOperacao(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                                      const QString &AId);

// The operation of an update under way, to finish or take back: when its manifest is no longer accepted
// (it expired, or a later one was accepted since), the recorded copy is still read and must describe this
// installation, and AManifestoVigente is false; the caller may then only restore the previous version.
// Everything else is checked as CarregarOperacao does.
TAtualizacaoOperacao
CarregarOperacaoParaRetorno(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao, const QString &AId,
                            bool &AManifestoVigente);
