/*
 * Reads, checks and replaces files of the shared update storage, with one logging function as the
 * common outlet for whatever is ignored. Reads accept files according to the process's effective
 * user, and writes go through a temporary file that then replaces the destination.
 */
#include "update-client/armazenamento_compartilhado.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "platform/pastas_sistema.h"

#include <QFile>
#include <QLoggingCategory>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(CategoriaAtualizacao, "quelvora.atualizacao")

} // namespace

std::optional<QByteArray> LerArquivoConfiavelSeExistir(const QString &ACaminho, qint64 ALimiteBytes)
{
    // The bytes are read from the very descriptor that was checked, so replacing the path in
    // between cannot change what is read.
    const TDescritor arquivo =
        AbrirArquivoConfiavelSeExistir(ACaminho, ::geteuid(), RegistrarIgnoradoNaAtualizacao);
    if (!arquivo.Valido())
        return std::nullopt;
    return LerDescritorLimitado(arquivo.Valor(), ACaminho, ALimiteBytes);
}

bool ArquivoConfiavel(const QString &ACaminho)
{
    return AbrirArquivoConfiavelSeExistir(ACaminho, ::geteuid(), RegistrarIgnoradoNaAtualizacao).Valido();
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
    // Outside the try: only a failed replacement reaches the unlink below.
    EscreverArquivoNovo(temporario, AConteudo, 0644);
    try {
        SubstituirNoArmazenamento(temporario, ACaminho);
    } catch (...) {
        ::unlink(QFile::encodeName(temporario).constData());
        // The caller still receives the original error after the clean-up.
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
