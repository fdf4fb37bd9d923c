#include "platform/computador.h"

#include <QByteArray>
#include <QFile>

#include <climits>

#include <unistd.h>

namespace {

// A NetBIOS computer name fits a buffer of 16 characters with its terminating null.
constexpr int TamanhoBufferNomeComputador = 16;

int LerNomeHostDoSistema(char *ABuffer, std::size_t ATamanho)
{
    return ::gethostname(ABuffer, ATamanho);
}

} // namespace

bool ObterNomeComputador(QString &ANome, TLeitorNomeHost ALeitor)
{
    ANome.clear();
    const TLeitorNomeHost leitor = ALeitor ? ALeitor : LerNomeHostDoSistema;
    // The whole host name is read first: glibc fails rather than truncate when the buffer is short.
    QByteArray buffer(HOST_NAME_MAX + 1, '\0');
    if (leitor(buffer.data(), std::size_t(buffer.size())) != 0)
        return false;
    buffer.back() = '\0';
    const QString nome = QFile::decodeName(buffer.constData()).left(TamanhoBufferNomeComputador - 1);
    if (nome.isEmpty())
        return false;
    ANome = nome;
    return true;
}
