#include "platform/aleatorio.h"

#include "framework/base/excecoes.h"

#include <openssl/err.h>
#include <openssl/rand.h>

QByteArray GerarBytesAleatorios(int AQuantidade)
{
    if (AQuantidade < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AQuantidade"));
    QByteArray bytes(AQuantidade, Qt::Uninitialized);
    if (AQuantidade > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), AQuantidade) != 1) {
        const unsigned long erro = ERR_get_error();
        throw EOSError(QStringLiteral("O gerador aleatório do sistema falhou."), int(erro & 0x7fffffff));
    }
    return bytes;
}
