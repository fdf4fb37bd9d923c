#include "update-client/pacote_download.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "platform/pastas_sistema.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void Recusar(const QString &AMensagem)
{
    throw EAtualizacaoPacoteDownloadErro(AMensagem);
}

} // namespace

TAtualizacaoPacoteDownloadConfiguracao
TAtualizacaoPacoteDownloadConfiguracao::Create(const QStringList &AOrigensPermitidas, qint64 ALimiteBytes,
                                               int AConexaoTimeoutMs, int ARespostaTimeoutMs,
                                               int ATotalTimeoutMs)
{
    TAtualizacaoPacoteDownloadConfiguracao configuracao;
    configuracao.RaizArmazenamento = Trim(PastaDadosAplicativosComum());
    if (configuracao.RaizArmazenamento.isEmpty())
        Recusar(u"O diretório ProgramData não foi encontrado."_s);
    configuracao.OrigensPermitidas = AOrigensPermitidas;
    configuracao.LimiteBytes = ALimiteBytes;
    configuracao.ConexaoTimeoutMs = AConexaoTimeoutMs;
    configuracao.RespostaTimeoutMs = ARespostaTimeoutMs;
    configuracao.TotalTimeoutMs = ATotalTimeoutMs;
    configuracao.Conferir();
    return configuracao;
}

void TAtualizacaoPacoteDownloadConfiguracao::Conferir() const
{
    if (OrigensPermitidas.isEmpty())
        Recusar(u"Nenhuma origem oficial de pacotes foi configurada."_s);
    for (const QString &origem : OrigensPermitidas) {
        const QUrl endereco(origem, QUrl::StrictMode);
        if (!EhEnderecoHTTPSValido(origem) || endereco.hasQuery() ||
            !(endereco.path().isEmpty() || endereco.path() == u"/"_s))
            Recusar(u"Uma origem oficial de pacotes é inválida."_s);
    }
    if (TextoVazioOuBranco(RaizArmazenamento))
        Recusar(u"A pasta dos pacotes de atualização não foi informada."_s);
    if (LimiteBytes < 1 || LimiteBytes > LimiteMaximoPacoteBytes)
        Recusar(u"O limite dos pacotes de atualização é inválido."_s);
    if (ConexaoTimeoutMs <= 0 || RespostaTimeoutMs <= 0 || TotalTimeoutMs <= 0)
        Recusar(u"Os prazos do download do pacote são inválidos."_s);
}

bool EhEnderecoHTTPSValido(const QString &AEndereco)
{
    if (TextoVazioOuBranco(AEndereco) || Trim(AEndereco) != AEndereco)
        return false;
    const QUrl endereco(AEndereco, QUrl::StrictMode);
    return endereco.isValid() && endereco.scheme() == u"https"_s && !endereco.host().isEmpty() &&
           endereco.userInfo().isEmpty() && !endereco.hasFragment();
}

bool EhEnderecoOficial(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao, const QString &AEndereco)
{
    if (!EhEnderecoHTTPSValido(AEndereco))
        return false;
    const QUrl endereco(AEndereco, QUrl::StrictMode);
    for (const QString &origem : AConfiguracao.OrigensPermitidas) {
        const QUrl oficial(origem, QUrl::StrictMode);
        // An unwritten port is the scheme's, so "https://a" and "https://a:443" are one origin.
        if (EhEnderecoHTTPSValido(origem) && MesmoTextoASCII(oficial.host(), endereco.host()) &&
            oficial.port(443) == endereco.port(443))
            return true;
    }
    return false;
}

QString PastaPacotesDownload(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                             const QString &AProduto, TAtualizacaoCanal ACanal)
{
    if (!EhSlugValido(AProduto))
        Recusar(u"O produto do pacote de atualização é inválido."_s);
    if (!EhCanalValido(ACanal))
        Recusar(u"O canal do pacote de atualização é inválido."_s);
    if (TextoVazioOuBranco(AConfiguracao.RaizArmazenamento))
        Recusar(u"A pasta dos pacotes de atualização não foi informada."_s);
    try {
        return GarantirDentroDaRaiz(QFileInfo(AConfiguracao.RaizArmazenamento).absoluteFilePath(),
                                    u"Quelvora/Atualizacao/"_s + AProduto + u'/' + TextoCanal(ACanal) +
                                        u"/pacotes"_s);
    } catch (const ECaminhoForaDaRaiz &) {
        Recusar(u"A pasta do pacote saiu da raiz permitida."_s);
    }
}

QString NomeArquivoPacote(const TAtualizacaoManifestoPacote &APacote)
{
    if (APacote.TamanhoBytes <= 0 || APacote.Sha256.size() != 64 || !EhHexadecimalMinusculo(APacote.Sha256))
        Recusar(u"A identificação do pacote de atualização é inválida."_s);
    return u"pacote-"_s + QString::number(APacote.TamanhoBytes) + u'-' + APacote.Sha256.left(12) + u".exe"_s;
}

TAtualizacaoPacoteArquivoLimitado::TAtualizacaoPacoteArquivoLimitado(const QString &AArquivo, qint64 ALimite)
    : QFile(AArquivo)
    , FLimite(ALimite)
{
    if (!open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        Recusar(u"Não foi possível criar o arquivo do download "_s + AArquivo + u": "_s + errorString());
}

qint64 TAtualizacaoPacoteArquivoLimitado::writeData(const char *ADados, qint64 ATamanho)
{
    if (ATamanho < 0 || ATamanho > FLimite - size())
        throw EAtualizacaoPacoteTamanhoExcedido(u"O conteúdo recebido excedeu o limite permitido."_s);
    return QFile::writeData(ADados, ATamanho);
}
