/*
 * Turns the simulator's folder into a checked pair of origin and CA path.
 * LerPastaDemonstracaoAtualizacoes reads the origin first, then the CA file, and throws at the
 * first refusal. LerDemonstracaoAtualizacoesDoAmbiente catches that and answers false after
 * printing the reason.
 */
#include "apps/quelvora_erp/leitura_demonstracao_atualizacoes.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "tools/support/pasta_atualizacoes_simulador.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both files are a line or a certificate; anything larger is not the simulator's.
constexpr qint64 CLimiteArquivo = 64 * 1024;

QByteArray LerArquivo(const QString &ACaminho)
{
    // A directory at this path is refused like a missing file.
    if (!QFileInfo(ACaminho).isFile())
        throw Exception(u"o arquivo "_s + ACaminho + u" não foi encontrado."_s);
    // Rethrown so that the message names the file as well as the cause.
    try {
        return LerArquivoLimitado(ACaminho, CLimiteArquivo);
    } catch (const Exception &e) {
        throw Exception(u"o arquivo "_s + ACaminho + u" não pôde ser lido ("_s + e.Message() + u")."_s);
    }
}

QString LerOrigem(const QString &ACaminho)
{
    const QString texto = Trim(QString::fromUtf8(LerArquivo(ACaminho)));
    const QUrl url(texto, QUrl::StrictMode);
    const bool loopback = url.host() == u"127.0.0.1"_s || url.host() == u"localhost"_s;
    if (texto.isEmpty() || !url.isValid() || url.scheme() != u"https"_s || !loopback || url.port() <= 0 ||
        !url.path().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        throw Exception(u"a origem \""_s + texto +
                        u"\" não é um endereço HTTPS de 127.0.0.1 ou localhost com porta, sem caminho."_s);
    return u"https://"_s + url.host() + u':' + QString::number(url.port());
}

} // namespace

TDemonstracaoAtualizacoes LerPastaDemonstracaoAtualizacoes(const QString &APasta)
{
    const QDir pasta(APasta);
    TDemonstracaoAtualizacoes demonstracao;
    demonstracao.Origem = LerOrigem(pasta.absoluteFilePath(QLatin1String(CArquivoOrigemAtualizacoes)));
    const QString autoridade = pasta.absoluteFilePath(QLatin1String(CArquivoAutoridadeAtualizacoes));
    // The content is read only to look for the PEM marker; the result carries the path, not the
    // bytes.
    if (!LerArquivo(autoridade).contains("-----BEGIN CERTIFICATE-----"))
        throw Exception(u"o arquivo "_s + autoridade + u" não contém um certificado PEM."_s);
    demonstracao.ArquivoAutoridade = autoridade;
    return demonstracao;
}

QString MensagemDemonstracaoIgnorada(const QString &AMotivo)
{
    return u"Demonstração de atualizações ignorada: "_s + AMotivo;
}

bool LerDemonstracaoAtualizacoesDoAmbiente(TDemonstracaoAtualizacoes &ADemonstracao)
{
    const QString pasta = qEnvironmentVariable(CVariavelPastaAtualizacoes);
    if (pasta.isEmpty())
        return false;
    try {
        // Assigned only once the whole read has succeeded, so a refusal leaves the caller's value
        // as it was.
        ADemonstracao = LerPastaDemonstracaoAtualizacoes(pasta);
        return true;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", MensagemDemonstracaoIgnorada(e.Message()).toLocal8Bit().constData());
        return false;
    }
}
