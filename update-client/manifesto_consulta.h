#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// Where the client asks the download server for the manifest of its product, channel and architecture.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoConsultaErro, Exception);
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoTamanhoExcedido, Exception);

// The largest manifest the client receives.
constexpr qint64 LimiteManifestoBytes = 262144;

// The origin both update transfers use unless told otherwise.
QString EnderecoPadraoAtualizacoes();

struct TAtualizacaoManifestoConsultaConfiguracao
{
    QString EnderecoBase; // origin of the download server, without a trailing "/"
    TAtualizacaoModalidade Modalidade = TAtualizacaoModalidade::amSemAssinatura;
    int ConexaoTimeoutMs = 0;
    int RespostaTimeoutMs = 0;
    int TotalTimeoutMs = 0;

    // Removes the trailing "/" characters of the address and checks the result.
    static TAtualizacaoManifestoConsultaConfiguracao Create(const QString &AEnderecoBase,
                                                            int AConexaoTimeoutMs, int ARespostaTimeoutMs,
                                                            int ATotalTimeoutMs,
                                                            TAtualizacaoModalidade AModalidade);
    // Raises EAtualizacaoManifestoConsultaErro with the first rule the values break.
    void Conferir() const;
};

// <base>/manifestos/v1/<product>/<channel>/windows/<architecture>/manifesto.json (or manifesto.p7 when
// signed).
QString MontarEnderecoManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                                const QString &AProduto, TAtualizacaoCanal ACanal,
                                TAtualizacaoArquitetura AArquitetura);

// Fetches the manifest of AAlvo's product and channel (architecture from the target) from the configured
// server and accepts it in the configuration's modality: AManifesto holds it and ABytes the bytes as
// received. Transfer failures raise EAtualizacaoManifestoConsultaErro; the acceptance rules raise their own
// errors.
void ConsultarManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                        const QString &APublicadorEsperado, const TAtualizacaoAlvo &AAlvo,
                        TAtualizacaoManifesto &AManifesto, QByteArray &ABytes);
// Only the transfer: the bytes at AEndereco, at most LimiteManifestoBytes, not empty.
QByteArray BaixarManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                           const QString &AEndereco);

// Memory that refuses to grow past its limit: a write that would, or a negative count, raises
// EAtualizacaoManifestoTamanhoExcedido and writes nothing. Opened for writing on creation.
class TAtualizacaoManifestoFluxoLimitado final : public QBuffer
{
public:
    explicit TAtualizacaoManifestoFluxoLimitado(qint64 ALimite);

protected:
    qint64 writeData(const char *ADados, qint64 ATamanho) override;

private:
    qint64 FLimite;
};
