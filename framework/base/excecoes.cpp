#include "framework/base/excecoes.h"

#include <cstring>

Exception::Exception(const QString &AMensagem)
    : FMessage(AMensagem)
    , FMessageUtf8(AMensagem.toUtf8())
{}

const char *Exception::what() const noexcept
{
    return FMessageUtf8.constData();
}

EOSError::EOSError(const QString &AMensagem, int ACodigoErro)
    : Exception(AMensagem)
    , FErrorCode(ACodigoErro)
{}

EAbort::EAbort()
    : Exception(QStringLiteral("Operation aborted"))
{}

QString MensagemErroSistema(int ACodigoErro)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *texto = strerror_r(ACodigoErro, buffer, sizeof buffer);
    return QString::fromLocal8Bit(texto);
}

void LevantarErroSistema(const QString &AContexto, int ACodigoErro)
{
    const QString causa = MensagemErroSistema(ACodigoErro);
    throw EOSError(AContexto.isEmpty() ? causa : AContexto + QStringLiteral(" ") + causa, ACodigoErro);
}
