#include "platform/aleatorio.h"

#include "framework/base/excecoes.h"

#include <cerrno>
#include <sys/random.h>

QByteArray GerarBytesAleatorios(int AQuantidade)
{
    if (AQuantidade < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AQuantidade"));
    QByteArray bytes(AQuantidade, Qt::Uninitialized);
    // The kernel's generator, read directly: OpenSSL's own generator (which the kernel seeds) would set up
    // its providers and generator state, about half a megabyte, for a few identifiers. getrandom waits only
    // until the kernel pool was first seeded, and may answer in parts or be interrupted by a signal.
    qsizetype lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t parte = getrandom(bytes.data() + lidos, size_t(bytes.size() - lidos), 0);
        if (parte < 0) {
            if (errno == EINTR)
                continue;
            throw EOSError(QStringLiteral("O gerador aleatório do sistema falhou."), errno);
        }
        lidos += parte;
    }
    return bytes;
}
