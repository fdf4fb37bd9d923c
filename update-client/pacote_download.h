#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"
#include "update-client/pacote_validacao.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Where and under which limits the client keeps the installers it downloads: the official origins a package
// address must belong to, the machine-wide "pacotes" folder of each product and channel, and the name a
// validated installer is kept under.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoPacoteDownloadErro, Exception);
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoPacoteTamanhoExcedido, Exception);

// The largest installer the client accepts.
constexpr qint64 LimiteMaximoPacoteBytes = 1073741824;

struct TAtualizacaoPacoteDownloadConfiguracao
{
    QString RaizArmazenamento;
    QStringList OrigensPermitidas;
    qint64 LimiteBytes = 0;
    int ConexaoTimeoutMs = 0;
    int RespostaTimeoutMs = 0;
    int TotalTimeoutMs = 0;

    // The root is the common application-data folder; the result is checked.
    static TAtualizacaoPacoteDownloadConfiguracao Create(const QStringList &AOrigensPermitidas,
                                                         qint64 ALimiteBytes, int AConexaoTimeoutMs,
                                                         int ARespostaTimeoutMs, int ATotalTimeoutMs);
    // Raises EAtualizacaoPacoteDownloadErro with the first rule the values break.
    void Conferir() const;
};

// Not blank, no blanks around it, parseable, "https", a host, no user name, password or fragment.
bool EhEnderecoHTTPSValido(const QString &AEndereco);
// A valid HTTPS address whose scheme, host (without regard to case) and port are those of an official origin.
bool EhEnderecoOficial(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao, const QString &AEndereco);

// <root>/Quelvora/Atualizacao/<product>/<channel>/pacotes, absolute; raises EAtualizacaoPacoteDownloadErro.
QString PastaPacotesDownload(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                             const QString &AProduto, TAtualizacaoCanal ACanal);
// "pacote-<size>-<first 12 digits of the SHA-256>.exe"; raises EAtualizacaoPacoteDownloadErro.
QString NomeArquivoPacote(const TAtualizacaoManifestoPacote &APacote);

// Makes a validated installer of AManifesto's release available in the package folder and answers its
// validation: a package already there under the release's name is validated again and reused; otherwise (or
// when it fails) the installer is downloaded into a ".part" file beside it, bounded by the manifest's size
// and the total time limit, validated, and only then given its name. The ".part" file never stays behind.
// One download runs at a time in a folder ("pacote.lock"): a second one is refused while the first runs.
// Raises EAtualizacaoPacoteDownloadErro.
TAtualizacaoPacoteValidado BaixarPacote(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                                        const TAtualizacaoManifesto &AManifesto,
                                        const TAtualizacaoPacoteIdentidade &AIdentidade);
// Removes the ".part" files of downloads that died (a killed client) from the product and channel's package
// folder; while a download runs, nothing is removed. Raises only for a configuration PastaPacotesDownload
// refuses.
void RemoverDownloadsAbandonados(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                                 const QString &AProduto, TAtualizacaoCanal ACanal);

// A new file (never an existing one) that refuses to grow past its limit: a write that would, or a negative
// count, raises EAtualizacaoPacoteTamanhoExcedido and writes nothing.
class TAtualizacaoPacoteArquivoLimitado final : public QFile
{
public:
    // Raises EAtualizacaoPacoteDownloadErro when the file exists or cannot be created.
    TAtualizacaoPacoteArquivoLimitado(const QString &AArquivo, qint64 ALimite);

protected:
    qint64 writeData(const char *ADados, qint64 ATamanho) override;

private:
    qint64 FLimite;
};
