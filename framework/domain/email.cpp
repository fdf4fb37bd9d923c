#include "framework/domain/email.h"

#include "framework/base/expressao_regular.h"
#include "framework/base/texto.h"

#include <QStringList>

QString NormalizarEmail(const QString &ATexto)
{
    return MinusculasASCII(Trim(ATexto));
}

bool EhEmailValido(const QString &ATexto)
{
    // Anchored with \A and \z, never ^ and $: "$" also matches before a final line feed, which would let an
    // address with a line feed inside one of its parts ("fulano\n@exemplo.com") be accepted and sent on.
    static const TExpressaoRegular padraoLocal(
        QStringLiteral("\\A[a-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*\\z"));
    static const TExpressaoRegular padraoRotulo(QStringLiteral("\\A[a-z0-9]([a-z0-9-]*[a-z0-9])?\\z"));

    const QString email = NormalizarEmail(ATexto);
    if (email.size() > 250)
        return false;
    const QStringList partes = email.split(QLatin1Char('@'));
    if (partes.size() != 2)
        return false;
    const QString &local = partes.at(0);
    const QString &dominio = partes.at(1);
    if (local.size() > 64 || !padraoLocal.CorrespondeInteiro(local) || !dominio.contains(QLatin1Char('.')))
        return false;
    const QStringList rotulos = dominio.split(QLatin1Char('.'));
    for (const QString &rotulo : rotulos) {
        if (rotulo.size() > 63 || !padraoRotulo.CorrespondeInteiro(rotulo))
            return false;
    }
    return true;
}
