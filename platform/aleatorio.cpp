#include "platform/aleatorio.h"

#include "framework/base/excecoes.h"

#include <cerrno>
#include <sys/random.h>

QByteArray GerarBytesAleatorios(int AQuantidade)
{
    if (AQuantidade < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AQuantidade"));
    QByteArray bytes(AQuantidade, Qt::Uninitialized);
    PreencherBytesAleatorios(bytes.data(), bytes.size());
    return bytes;
}

void PreencherBytesAleatorios(void *ADestino, qsizetype AQuantidade)
{
    if (AQuantidade < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AQuantidade"));
    // The kernel's generator, read directly: OpenSSL's own generator (which the kernel seeds) would set up
    // its providers and generator state, about half a megabyte, for a few identifiers or a key and a nonce.
    // getrandom waits only until the kernel pool was first seeded, and may answer in parts or be interrupted
    // by a signal.
    auto *destino = static_cast<char *>(ADestino);
    qsizetype lidos = 0;
    while (lidos < AQuantidade) {
        const ssize_t parte = getrandom(destino + lidos, size_t(AQuantidade - lidos), 0);
        if (parte < 0) {
            if (errno == EINTR)
                continue;
            throw EOSError(QStringLiteral("O gerador aleatório do sistema falhou."), errno);
        }
        lidos += parte;
    }
}
