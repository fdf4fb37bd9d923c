#include "update-client/registro_operacao.h"

#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"

namespace {

QString MensagemIdInvalido()
{
    return QStringLiteral("O identificador da operação de atualização é inválido.");
}

QString MontarNomeEvento(const QString &AProduto, const QString &AIdOperacao, QLatin1StringView ASufixo)
{
    if (!EhSlugValido(AProduto))
        throw EAtualizacaoOperacaoInvalida(QStringLiteral("O produto do sinal de atualização é inválido."));
    return QStringLiteral("Local\\Quelvora.Atualizacao.") + AProduto + QLatin1Char('.') +
           NormalizarIdOperacao(AIdOperacao) + ASufixo;
}

} // namespace

QString NormalizarIdOperacao(const QString &ATexto)
{
    // Wrapping the text in braces ourselves is what makes a text that already has them (or has anything
    // around the UUID) fail: the braced form must be exactly 38 characters of UUID.
    QString normalizado;
    try {
        normalizado = NormalizarUUID(QLatin1Char('{') + ATexto + QLatin1Char('}'));
    } catch (const EConvertError &) {
        throw EAtualizacaoOperacaoInvalida(MensagemIdInvalido());
    }
    if (!MesmoTextoASCII(normalizado, ATexto))
        throw EAtualizacaoOperacaoInvalida(MensagemIdInvalido());
    return normalizado;
}

QString MontarNomeEventoPreparado(const QString &AProduto, const QString &AIdOperacao)
{
    return MontarNomeEvento(AProduto, AIdOperacao, QLatin1StringView(".Preparado"));
}

QString MontarNomeEventoConfirmado(const QString &AProduto, const QString &AIdOperacao)
{
    return MontarNomeEvento(AProduto, AIdOperacao, QLatin1StringView(".Confirmado"));
}
