/*
 * Converts quantities and prices between a presentation and the base unit, writes base quantities
 * as text and reads typed ones. QuantidadeBase is the one multiplication and rounding;
 * QuantidadeNaApresentacao goes the other way and measures the rest with it, and both the line
 * conversion and the text decide by that rest. No state is kept between calls, and the functions
 * that answer false assign their output only after the last check has passed.
 */
#include "framework/domain/regras_quantidade.h"

#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"

#include <optional>

TNumeroDecimal QuantidadeBase(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator,
                              TSinalQuantidadeBase ASinal)
{
    // With a factor of 12, -3 gives -36, or 36 under sqbValorAbsoluto. Half to even at six
    // decimals takes 0,0000005 to 0 and 0,0000015 to 0,000002.
    const TNumeroDecimal base = (AQuantidade * AFator).Arredondar(CasasQuantidadeBase, maMeioParaPar);
    return ASinal == sqbValorAbsoluto && base.EhNegativo() ? -base : base;
}

TQuantidadeNaApresentacao QuantidadeNaApresentacao(const TNumeroDecimal &ABase, const TNumeroDecimal &AFator,
                                                   int ACasas)
{
    // A negative base quantity also comes back as 0 with no rest, so it looks exact: callers must
    // drop the sign first or refuse a zero result.
    if (!ABase.EhPositivo())
        return {};
    if (!AFator.EhPositivo())
        return {TNumeroDecimal::Zero(), ABase};
    // Rounded down, its base is never above ABase, whose decimals are a base quantity's: the rounding of
    // that base to those decimals cannot pass it.
    const TNumeroDecimal quantidade = ABase.Dividir(AFator, ACasas, maParaMenosInfinito);
    // 19 in a presentation of 12 with no decimals: 19 / 12 goes down to 1, whose base is 12, and
    // the rest is 7.
    return {quantidade, ABase - QuantidadeBase(quantidade, AFator, sqbComSinal)};
}

bool PrecoNaApresentacaoExato(const TNumeroDecimal &APreco, const TNumeroDecimal &AFatorDe,
                              const TNumeroDecimal &AFatorPara, int ACasasPreco,
                              TNumeroDecimal &APrecoConvertido)
{
    if (!AFatorDe.EhPositivo() || !AFatorPara.EhPositivo())
        return false;
    const TNumeroDecimal produto = APreco * AFatorPara;
    const TNumeroDecimal preco = produto.Dividir(AFatorDe, ACasasPreco, maMeioParaPar);
    // Multiplying back shows whether the division was rounded. From a factor of 12 to 1 with two
    // decimals, 24 gives 2,00 and 2 x 12 is 24 again; 10 gives 0,83, and 0,83 x 12 is 9,96, so it
    // is refused.
    if (preco * AFatorDe != produto)
        return false;
    APrecoConvertido = preco;
    return true;
}

bool ConverterQuantidadeEPreco(const TNumeroDecimal &AQuantidade, const std::optional<TNumeroDecimal> &APreco,
                               const TNumeroDecimal &AFatorDe, const TNumeroDecimal &AFatorPara,
                               int ACasasPara, int ACasasPreco, TQuantidadePrecoConvertidos &AConvertidos)
{
    if (!AFatorDe.EhPositivo() || !AFatorPara.EhPositivo())
        return false;
    const TQuantidadeNaApresentacao dividida =
        QuantidadeNaApresentacao(QuantidadeBase(AQuantidade, AFatorDe, sqbComSinal), AFatorPara, ACasasPara);
    // Zero and negative quantities arrive here as 0 with no rest, which Exata accepts, so the zero
    // test is what refuses them.
    if (!dividida.Exata() || dividida.Quantidade.EhZero())
        return false;
    TQuantidadePrecoConvertidos convertidos{dividida.Quantidade, std::nullopt};
    // An exact price is not enough, because QuantidadeBase may have rounded the quantity: 1,5 at a
    // factor of 0,000001 becomes 0,000002, which reads back as 2 at that same factor, and 2 x 10
    // is not 1,5 x 10.
    if (APreco) {
        TNumeroDecimal preco;
        // The value compared whole, before any rounding to money: it is the same number or the line stays.
        if (!PrecoNaApresentacaoExato(*APreco, AFatorDe, AFatorPara, ACasasPreco, preco) ||
            convertidos.Quantidade * preco != AQuantidade * *APreco)
            return false;
        convertidos.Preco = preco;
    }
    AConvertidos = convertidos;
    return true;
}

QString UnidadeBaseDaQuantidade(const TNumeroDecimal &AQuantidade, const QString &ASiglaBase)
{
    if (!ASiglaBase.isEmpty())
        return ASiglaBase;
    // Portuguese counts above zero and below two in the singular ("1 unidade-base", "0,5 unidade-base"),
    // zero in the plural ("0 unidades-base").
    const TNumeroDecimal absoluta = AQuantidade.EhNegativo() ? -AQuantidade : AQuantidade;
    return !absoluta.EhZero() && absoluta < TNumeroDecimal::DeInteiro(2) ? QStringLiteral("unidade-base")
                                                                         : QStringLiteral("unidades-base");
}

QString TextoQuantidadeNaApresentacao(const TNumeroDecimal &ABase, const TApresentacaoExibida &AApresentacao,
                                      const TFormatSettings &AFormato)
{
    // Recurses once, with a positive value. Without it QuantidadeNaApresentacao would answer 0 for
    // a negative and the text would show nothing held.
    if (ABase.EhNegativo())
        return u'-' + TextoQuantidadeNaApresentacao(-ABase, AApresentacao, AFormato);
    const auto comSigla = [](const QString &ANumero, const QString &ASigla) {
        return ASigla.isEmpty() ? ANumero : ANumero + u' ' + ASigla;
    };
    // All the rest's decimals (a base quantity has at most CasasQuantidadeBase), so it is never rounded.
    const auto textoBase = [&](const TNumeroDecimal &AResto) {
        return TextoExibicao(AResto, 0, AFormato) + u' ' +
               UnidadeBaseDaQuantidade(AResto, AApresentacao.SiglaBase);
    };
    const auto textoApresentacao = [&](const TNumeroDecimal &AQuantidade) {
        return comSigla(TextoExibicao(AQuantidade, AApresentacao.Casas, AFormato), AApresentacao.Sigla);
    };
    if (!AApresentacao.Fator.EhPositivo())
        return textoBase(ABase);
    const TQuantidadeNaApresentacao dividida =
        QuantidadeNaApresentacao(ABase, AApresentacao.Fator, AApresentacao.Casas);
    // Tested before the zero quantity below, so a base quantity of 0 is written in the
    // presentation's unit, not in base units.
    if (dividida.Exata())
        return textoApresentacao(dividida.Quantidade);
    // 7 in a presentation of 12 with no decimals divides down to 0 with a rest of 7; the rest
    // stands alone, without a leading zero part.
    if (dividida.Quantidade.EhZero())
        return textoBase(dividida.RestoBase);
    return textoApresentacao(dividida.Quantidade) + QStringLiteral(" e ") + textoBase(dividida.RestoBase);
}

bool TentarLerQuantidadeDigitada(const QString &ATexto, const TFormatSettings &AFormato,
                                 TNumeroDecimal &AValor)
{
    TOpcoesLeituraNumero opcoes;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor))
        return false;
    AValor = *valor;
    return true;
}

bool QuantidadeDeLinhaValida(const QString &ATexto, const TFormatSettings &AFormato, int ACasasApresentacao,
                             TQuantidadeAceita AAceita, TNumeroDecimal &AValor)
{
    TNumeroDecimal valor;
    // Both limits hold together, so a presentation with more than six decimals is still held to
    // six. With two decimals allowed, 2,125 is refused and 2,120 passes.
    if (!TentarLerQuantidadeDigitada(ATexto, AFormato, valor) || valor.Escala() > CasasQuantidadeBase ||
        (ACasasApresentacao >= 0 && valor.Escala() > ACasasApresentacao))
        return false;
    // The last branch takes whatever is not one of the first two values, so a new enumerator would
    // behave as qaDiferenteDeZero until it gets its own test.
    const bool aceita = AAceita == qaPositiva      ? valor > TNumeroDecimal::Zero()
                        : AAceita == qaNaoNegativa ? !valor.EhNegativo()
                                                   : !valor.EhZero();
    if (!aceita)
        return false;
    AValor = valor;
    return true;
}
