#include "update-client/armazenamento_compartilhado.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "platform/pastas_sistema.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(CategoriaAtualizacao, "quelvora.atualizacao")

} // namespace

std::optional<QByteArray> LerArquivoConfiavelSeExistir(const QString &ACaminho, qint64 ALimiteBytes)
{
    try {
        const TDescritor arquivo = AbrirArquivoConfiavel(ACaminho, ::geteuid());
        return LerDescritorLimitado(arquivo.Valor(), ACaminho, ALimiteBytes);
    } catch (const EArquivoRecusado &e) {
        RegistrarIgnoradoNaAtualizacao(e.Message());
        return std::nullopt;
    } catch (const EOSError &e) {
        if (e.ErrorCode() == ENOENT || e.ErrorCode() == ENOTDIR)
            return std::nullopt;
        throw;
    }
}

bool ArquivoConfiavel(const QString &ACaminho)
{
    try {
        AbrirArquivoConfiavel(ACaminho, ::geteuid());
        return true;
    } catch (const EArquivoRecusado &e) {
        RegistrarIgnoradoNaAtualizacao(e.Message());
        return false;
    } catch (const EOSError &e) {
        if (e.ErrorCode() == ENOENT || e.ErrorCode() == ENOTDIR)
            return false;
        throw;
    }
}

void RegistrarIgnoradoNaAtualizacao(const QString &AMensagem)
{
    qCWarning(CategoriaAtualizacao).noquote() << u"Ignorado: "_s + AMensagem;
}

void SubstituirNoArmazenamento(const QString &ANovo, const QString &ADestino)
{
    SubstituirMantendoBackup(ANovo, ADestino, RegistrarIgnoradoNaAtualizacao);
}

void GravarNoArmazenamento(const QString &ACaminho, const QByteArray &AConteudo)
{
    RemoverTemporariosDeProcessosEncerrados(ACaminho);
    const QString temporario = NomeTemporarioDoProcesso(ACaminho);
    EscreverArquivoNovo(temporario, AConteudo, 0644);
    try {
        SubstituirNoArmazenamento(temporario, ACaminho);
    } catch (...) {
        ::unlink(QFile::encodeName(temporario).constData());
        throw;
    }
}

QString PastaPropriaAtualizacao(const QString &AProduto, const QString &ACanal)
{
    const QString pasta =
        PastaDadosAplicativosLocal() + u"/Quelvora/Atualizacao/"_s + AProduto + u'/' + ACanal;
    CriarPastaComPais(pasta, 0700, 0700);
    return pasta;
}
