/*
 * Carries decimals in and out of JSON objects as strings, so no value passes through binary
 * floating point. Writers leave the scale check to TNumeroDecimal; readers fold a missing member,
 * a wrong type and a decimal parse error into one exception that names the field.
 */
#include "framework/domain/json_numero_decimal.h"

#include "framework/base/formatar.h"

namespace {

[[noreturn]] void LevantarCampoInvalido(const QString &ANome)
{
    throw EJSONParseException(Formatar(QStringLiteral("Campo inválido: %s."), ANome));
}

} // namespace

void AdicionarNumeroDecimalJSON(TJSONValor &AObjeto, const QString &ANome, const TNumeroDecimal &AValor,
                                int ACasas)
{
    AObjeto.AdicionarMembro(ANome, TJSONValor::Texto(AValor.ParaTextoComEscala(ACasas)));
}

void AdicionarNumeroDecimalOpcionalJSON(TJSONValor &AObjeto, const QString &ANome,
                                        const TNumeroDecimalOpcional &AValor, int ACasas)
{
    if (AValor.TemValor())
        AdicionarNumeroDecimalJSON(AObjeto, ANome, AValor.Valor(), ACasas);
    else
        AObjeto.AdicionarMembro(ANome, TJSONValor::Nulo());
}

void LerNumeroDecimalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas,
                          TNumeroDecimal &AValor)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    if (!membro || !membro->EhTexto())
        LevantarCampoInvalido(ANome);
    try {
        // The limit counts decimals as written, so "2.500" is refused with ACasasMaximas 2 though
        // its value has one. AValor is assigned after parsing succeeds, so a refused text leaves
        // it unchanged.
        AValor = TNumeroDecimal::DeTextoInvariante(membro->ValorTexto(), ACasasMaximas);
    } catch (const ENumeroDecimal &) {
        LevantarCampoInvalido(ANome);
    }
}

void LerNumeroDecimalOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas,
                                  TNumeroDecimalOpcional &AValor)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    if (!membro || membro->EhNulo()) {
        AValor = TNumeroDecimalOpcional::Ausente();
        return;
    }
    // Read into a local first, so a failure leaves the caller's AValor as it was.
    TNumeroDecimal valor;
    LerNumeroDecimalJSON(AObjeto, ANome, ACasasMaximas, valor);
    AValor = TNumeroDecimalOpcional::DeValor(valor);
}

TNumeroDecimal LerNumeroDecimalJSON(const TJSONValor &AObjeto, const QString &ANome, int ACasasMaximas)
{
    TNumeroDecimal valor;
    LerNumeroDecimalJSON(AObjeto, ANome, ACasasMaximas, valor);
    return valor;
}
