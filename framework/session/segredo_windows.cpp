#include "framework/session/segredo_windows.h"

#include "platform/aleatorio.h"
#include "platform/protecao_dados.h"

#include <QScopeGuard>

#include <string.h>

namespace {

constexpr qsizetype LimiteConteudoProtegido = 16384;

QByteArray ExecutarProtecao(const QByteArray &AConteudo, const QString &AEntropia, bool AProteger)
{
    if (AConteudo.isEmpty() || AConteudo.size() > LimiteConteudoProtegido || AEntropia.isEmpty())
        throw ESegredoWindows(QStringLiteral("O conteúdo protegido é inválido."));

    QByteArray entropia = AEntropia.toUtf8();
    const auto descartarEntropia = qScopeGuard([&] { DescartarBytes(entropia); });
    QByteArray resultado;
    bool sucesso = false;
    try {
        if (AProteger) {
            resultado = ProtegerDados(AConteudo, entropia);
            sucesso = true;
        } else {
            sucesso = TentarRecuperarDados(AConteudo, entropia, resultado);
        }
    } catch (const Exception &) {
        // The master key that cannot be created or read is, for the caller, one more failed call.
        sucesso = false;
    }
    if (!sucesso || resultado.isEmpty() || resultado.size() > LimiteConteudoProtegido) {
        DescartarBytes(resultado);
        throw ESegredoWindows(QStringLiteral("Não foi possível proteger ou recuperar o conteúdo local."));
    }
    return resultado;
}

} // namespace

QByteArray ProtegerConteudoLocal(const QByteArray &AConteudo, const QString &AEntropia)
{
    return ExecutarProtecao(AConteudo, AEntropia, true);
}

QByteArray RecuperarConteudoLocal(const QByteArray &AConteudo, const QString &AEntropia)
{
    return ExecutarProtecao(AConteudo, AEntropia, false);
}

void DescartarBytes(QByteArray &ABytes)
{
    // Writing through data() would detach a shared array and zero only the fresh copy, leaving the secret in
    // the buffer the other copies still hold; the allocation is therefore zeroed where it lies, including the
    // space before and after the bytes in use, which may hold remains of earlier contents.
    QByteArray::DataPointer &dados = ABytes.data_ptr();
    if (dados.isMutable() && dados.constAllocatedCapacity() > 0)
        ::explicit_bzero(dados.data() - dados.freeSpaceAtBegin(), size_t(dados.constAllocatedCapacity()));
    ABytes = QByteArray();
}

QString GerarCredencialSegura()
{
    QByteArray bytes;
    QByteArray codificado;
    const auto descartar = qScopeGuard([&] {
        DescartarBytes(bytes);
        DescartarBytes(codificado);
    });
    try {
        bytes = GerarBytesAleatorios(32);
    } catch (const Exception &) {
        throw ESegredoWindows(QStringLiteral("Não foi possível gerar uma credencial segura."));
    }
    if (bytes.size() != 32)
        throw ESegredoWindows(QStringLiteral("Não foi possível gerar uma credencial segura."));
    codificado = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(codificado);
}
