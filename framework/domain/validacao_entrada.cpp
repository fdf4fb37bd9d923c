/*
 * Checks the fields of the registration and of the administrator's credentials, each rule on its
 * own and without shared state. Trimming serves only the check: the caller's text keeps its
 * blanks.
 */
#include "framework/domain/validacao_entrada.h"

#include "framework/base/expressao_regular.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/domain/email.h"

// --- Desktop.Plataforma.Cadastro.ValidacaoEntrada ---

bool EhNomeCadastroValido(const QString &ATexto)
{
    const QString nome = Trim(ATexto);
    if (nome.isEmpty() || nome.size() > 160)
        return false;
    // A tab or line break inside the name survives the trim and is refused here.
    for (const QChar c : nome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

bool EhEmailCadastroValido(const QString &ATexto)
{
    // One rule for both: the registration and the access identification must agree on which addresses exist.
    return EhEmailValido(ATexto);
}

bool EhCodigoConfirmacaoValido(const QString &ATexto)
{
    // Built once, on the first call. [0-9] keeps other scripts' digits out, and \z, unlike $, does
    // not accept a final line break.
    static const TExpressaoRegular padrao(QStringLiteral("\\A[0-9]{6}\\z"));
    return padrao.CorrespondeInteiro(ATexto);
}

bool EhCNPJOpcionalValido(const QString &ATexto)
{
    return TextoVazioOuBranco(ATexto) || EhCNPJValido(ATexto);
}

// --- Dominio.Seguranca.Administrador ---

bool EhLoginAdministradorValido(const QString &ATexto)
{
    const qsizetype tamanho = Trim(ATexto).size();
    return tamanho >= 1 && tamanho <= 50;
}

bool EhSenhaAdministradorValida(const QString &ATexto)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    return ATexto.size() >= 12 && ATexto.size() <= 128;
}
