#include "update-client/armazenamento_compartilhado.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "platform/pastas_sistema.h"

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
        const TDescritor arquivo = AbrirArquivoDoUsuario(ACaminho, ::geteuid());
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
        AbrirArquivoDoUsuario(ACaminho, ::geteuid());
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

QString PastaPropriaAtualizacao(const QString &AProduto, const QString &ACanal)
{
    const QString pasta =
        PastaDadosAplicativosLocal() + u"/Quelvora/Atualizacao/"_s + AProduto + u'/' + ACanal;
    CriarPastaComPais(pasta, 0700, 0700);
    return pasta;
}
