/*
 * Puts a size check and a single exception type around the local secret functions. Protecting and
 * recovering share Transformar and differ only in the function handed to it, so both apply the
 * same limit and the same scope string.
 */
#include "shell/plataforma_cadastro_protecao_windows.h"

#include "framework/session/segredo_windows.h"

namespace {

const QString PrefixoEntropia = QStringLiteral("Morbelix.Fenturaq.k9wz3:");
// Measured on the input in both directions: 16384 bytes pass, 16385 are refused, and when
// recovering it is the protected form that counts.
constexpr qsizetype LimiteCadastro = 16384;

template<typename TFuncao>
QByteArray Transformar(const QByteArray &AConteudo, const QString &AEscopo, TFuncao AFuncao)
{
    if (AConteudo.isEmpty() || AConteudo.size() > LimiteCadastro)
        throw EPlataformaCadastroProtecao(QStringLiteral("O conteúdo protegido do cadastro é inválido."));
    try {
        return AFuncao(AConteudo, PrefixoEntropia + AEscopo);
    } catch (const ESegredoWindows &) {
        throw EPlataformaCadastroProtecao(
            QStringLiteral("Não foi possível proteger ou recuperar o cadastro local."));
    }
}

} // namespace

QByteArray ProtegerCadastro(const QByteArray &AConteudo, const QString &AEscopo)
{
    return Transformar(AConteudo, AEscopo, ProtegerConteudoLocal);
}

QByteArray RecuperarCadastro(const QByteArray &AConteudo, const QString &AEscopo)
{
    return Transformar(AConteudo, AEscopo, RecuperarConteudoLocal);
}

QString GerarCredencialCadastro()
{
    try {
        return GerarCredencialSegura();
    } catch (const ESegredoWindows &) {
        throw EPlataformaCadastroProtecao(QStringLiteral("Não foi possível gerar a credencial do cadastro."));
    }
}
