/*
 * Implements exact signed decimal arithmetic: parsing, text and packed BCD output, sums, products,
 * comparison, and division and rounding under a chosen mode. Text and BCD enter through one
 * parser, and results are stored without trailing decimal zeros, so equal numbers share one
 * representation and equality can compare fields. Sums, products and comparisons try 128-bit
 * arithmetic first and start again from the untouched operands in TInteiroLongo when an overflow
 * is reported. A result that needs more than 38 digits raises; division and Arredondar are the
 * operations that round.
 */
#include "framework/domain/numero_decimal.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Representation: sign, an unsigned 128-bit magnitude below 10^38 and a scale, always normalised. The usual
// magnitudes of an ERP (prices, quantities, totals) are computed with native 128-bit arithmetic; only
// operations whose exact intermediate values do not fit (38-digit operands aligned to 38 decimals, products
// of two long values, quotients with many decimals) go through a small multi-limb integer.

using u128 = unsigned __int128;

namespace {

constexpr int GMaximo = TNumeroDecimal::PrecisaoMaxima;

// The table stops at 10^38, the largest power of ten an unsigned 128-bit integer holds. Indexes
// into it must therefore stay between 0 and 38.
constexpr std::array<u128, 39> GerarPotencias()
{
    std::array<u128, 39> p{};
    p[0] = 1;
    for (int i = 1; i < 39; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<u128, 39> GPotencia10 = GerarPotencias();

int ContarDigitos(u128 AValor)
{
    // Counting leading zero bits is undefined for 0, so zero is answered apart, as one digit.
    if (AValor == 0)
        return 1;
    // floor(bits * log10(2)) is the digit count or one less; one comparison tells which.
    const quint64 alto = quint64(AValor >> 64);
    const int bits = alto ? 128 - __builtin_clzll(alto) : 64 - __builtin_clzll(quint64(AValor));
    // 1233/4096 approximates log10(2). For 999 and 1000, both 10 bits long, the estimate is 12330
    // >> 12 = 3; comparing with 10^3 then gives 3 digits for 999 and 4 for 1000. At 128 bits the
    // estimate is 38, the table's last index.
    const int estimativa = (bits * 1233) >> 12;
    return AValor >= GPotencia10[estimativa] ? estimativa + 1 : estimativa;
}

// Digits of a magnitude, most significant first; "0" for zero.
QString DigitosDe(u128 AValor)
{
    char buffer[40];
    int pos = 40;
    if (AValor == 0)
        buffer[--pos] = '0';
    while (AValor > 0) {
        // Peel 19 digits at a time so the inner loop runs on 64-bit words.
        quint64 parte;
        const bool ultima = AValor < GPotencia10[19];
        if (ultima) {
            parte = quint64(AValor);
            AValor = 0;
        } else {
            parte = quint64(AValor % GPotencia10[19]);
            AValor /= GPotencia10[19];
        }
        int escritos = 0;
        // A lower block writes its 19 digits in full, zeros included, while the last block stops
        // at its leading digit. For 10^19 the first block is 0 and must give nineteen zeros before
        // the final 1.
        do {
            buffer[--pos] = char('0' + parte % 10);
            parte /= 10;
            ++escritos;
        } while (ultima ? parte > 0 : escritos < 19);
    }
    return QString::fromLatin1(buffer + pos, 40 - pos);
}

// Removes trailing decimal zeros while there are decimals.
void RemoverZerosFinais(u128 &AMagnitude, int &AEscala)
{
    // Zero has one form, with scale 0; otherwise 0 and 0.00 would compare unequal.
    if (AMagnitude == 0) {
        AEscala = 0;
        return;
    }
    // Works in 128 bits down to 10^19 and in 64 bits below it. Zeros left of the point stay: 12500
    // at scale 3 becomes 125 at scale 1, while 1500 at scale 0 is unchanged.
    while (AEscala > 0 && AMagnitude >= GPotencia10[19] && AMagnitude % 10 == 0) {
        AMagnitude /= 10;
        --AEscala;
    }
    if (AEscala > 0 && AMagnitude < GPotencia10[19]) {
        quint64 m = quint64(AMagnitude);
        while (AEscala > 0 && m % 10 == 0) {
            m /= 10;
            --AEscala;
        }
        AMagnitude = m;
    }
}

[[noreturn]] void LevantarEstouro()
{
    throw ENumeroDecimalEstouro(
        Formatar(QStringLiteral("O valor decimal excede a precisão máxima de %d dígitos."), GMaximo));
}

void ExigirCasasValidas(int ACasas)
{
    if (ACasas < 0 || ACasas > TNumeroDecimal::EscalaMaxima)
        throw EArgumentOutOfRangeException(Formatar(QStringLiteral("A escala deve estar entre 0 e %d casas."),
                                                    TNumeroDecimal::EscalaMaxima));
}

// An unsigned integer of up to 512 bits in 32-bit limbs, least significant first, for the few exact
// intermediate values that do not fit 128 bits.
class TInteiroLongo final
{
public:
    static constexpr int Capacidade = 16;

    TInteiroLongo() = default;
    explicit TInteiroLongo(u128 AValor)
    {
        // Zero stores no limbs, which is what EhZero tests.
        while (AValor > 0) {
            FLimbs[FTamanho++] = quint32(AValor);
            AValor >>= 32;
        }
    }

    bool EhZero() const { return FTamanho == 0; }

    bool TentarU128(u128 &AValor) const
    {
        // Four limbs fill 128 bits. A value that fits may still reach 10^38, so the digit limit is
        // checked afterwards by Normalizar or ResultadoArredondado.
        if (FTamanho > 4)
            return false;
        AValor = 0;
        for (int i = FTamanho - 1; i >= 0; --i)
            AValor = (AValor << 32) | FLimbs[i];
        return true;
    }

    void MultiplicarPequeno(quint32 AFator)
    {
        quint64 vaiUm = 0;
        for (int i = 0; i < FTamanho; ++i) {
            // A limb times the factor plus the carry is at most (2^32 - 1) * 2^32, so t cannot
            // wrap. The factor must not be 0, as nothing here trims zero limbs; the callers pass
            // powers of ten.
            const quint64 t = quint64(FLimbs[i]) * AFator + vaiUm;
            FLimbs[i] = quint32(t);
            vaiUm = t >> 32;
        }
        if (vaiUm)
            FLimbs[FTamanho++] = quint32(vaiUm);
    }

    void MultiplicarPotencia10(int AExpoente)
    {
        // 10^9 is the largest power of ten in 32 bits, so an exponent of 20 is applied as 9, 9 and
        // 2.
        while (AExpoente >= 9) {
            MultiplicarPequeno(1000000000u);
            AExpoente -= 9;
        }
        if (AExpoente > 0)
            MultiplicarPequeno(quint32(GPotencia10[AExpoente]));
    }

    // Divides by a small divisor and answers the remainder.
    quint32 DividirPequeno(quint32 ADivisor)
    {
        quint64 resto = 0;
        for (int i = FTamanho - 1; i >= 0; --i) {
            // Limbs go from the most significant down, as in division by hand. resto stays below
            // ADivisor, so each partial quotient fits one limb.
            const quint64 t = (resto << 32) | FLimbs[i];
            FLimbs[i] = quint32(t / ADivisor);
            resto = t % ADivisor;
        }
        Ajustar();
        return quint32(resto);
    }

    static TInteiroLongo Multiplicar(const TInteiroLongo &A, const TInteiroLongo &B)
    {
        TInteiroLongo r;
        if (A.EhZero() || B.EhZero())
            return r;
        for (int i = 0; i < A.FTamanho; ++i) {
            quint64 vaiUm = 0;
            for (int j = 0; j < B.FTamanho; ++j) {
                // Two full limbs multiplied, plus the limb already there and the carry, reach at
                // most 2^64 - 1, so 64 bits are enough.
                const quint64 t = quint64(A.FLimbs[i]) * B.FLimbs[j] + r.FLimbs[i + j] + vaiUm;
                r.FLimbs[i + j] = quint32(t);
                vaiUm = t >> 32;
            }
            r.FLimbs[i + B.FTamanho] = quint32(vaiUm);
        }
        r.FTamanho = A.FTamanho + B.FTamanho;
        r.Ajustar();
        return r;
    }

    static int Comparar(const TInteiroLongo &A, const TInteiroLongo &B)
    {
        // The length can decide first because the top limb in use is not zero.
        if (A.FTamanho != B.FTamanho)
            return A.FTamanho < B.FTamanho ? -1 : 1;
        for (int i = A.FTamanho - 1; i >= 0; --i) {
            if (A.FLimbs[i] != B.FLimbs[i])
                return A.FLimbs[i] < B.FLimbs[i] ? -1 : 1;
        }
        return 0;
    }

    static TInteiroLongo Somar(const TInteiroLongo &A, const TInteiroLongo &B)
    {
        TInteiroLongo r;
        const int n = std::max(A.FTamanho, B.FTamanho);
        quint64 vaiUm = 0;
        for (int i = 0; i < n; ++i) {
            const quint64 t = quint64(A.FLimbs[i]) + B.FLimbs[i] + vaiUm;
            r.FLimbs[i] = quint32(t);
            vaiUm = t >> 32;
        }
        r.FTamanho = n;
        if (vaiUm)
            r.FLimbs[r.FTamanho++] = quint32(vaiUm);
        return r;
    }

    // A - B with A >= B.
    static TInteiroLongo Subtrair(const TInteiroLongo &A, const TInteiroLongo &B)
    {
        TInteiroLongo r;
        qint64 emprestimo = 0;
        for (int i = 0; i < A.FTamanho; ++i) {
            // A limb smaller than what is taken from it makes t negative; 2^32 is then added and 1
            // borrowed from the next limb.
            qint64 t = qint64(A.FLimbs[i]) - qint64(B.FLimbs[i]) - emprestimo;
            emprestimo = t < 0 ? 1 : 0;
            if (t < 0)
                t += qint64(1) << 32;
            r.FLimbs[i] = quint32(t);
        }
        r.FTamanho = A.FTamanho;
        r.Ajustar();
        return r;
    }

    // Long division (Knuth's algorithm D on 32-bit digits): AQuociente = AN / AD, AResto = AN % AD; AD != 0.
    static void Dividir(const TInteiroLongo &AN, const TInteiroLongo &AD, TInteiroLongo &AQuociente,
                        TInteiroLongo &AResto)
    {
        AQuociente = TInteiroLongo();
        AResto = TInteiroLongo();
        if (Comparar(AN, AD) < 0) {
            AResto = AN;
            return;
        }
        const int m = AN.FTamanho;
        const int n = AD.FTamanho;
        // The general method below reads the divisor's second highest limb, so a one-limb divisor
        // takes the short division instead.
        if (n == 1) {
            AQuociente = AN;
            AResto = TInteiroLongo(AQuociente.DividirPequeno(AD.FLimbs[0]));
            return;
        }
        constexpr quint64 base = quint64(1) << 32;
        // Shifting both operands by s sets the divisor's top bit, which keeps an estimated
        // quotient digit at most two above the true one. The quotient is unaffected; the remainder
        // is shifted back at the end.
        const int s = __builtin_clz(AD.FLimbs[n - 1]);
        quint32 vn[Capacidade] = {};
        quint32 un[Capacidade + 1] = {};
        for (int i = n - 1; i > 0; --i)
            vn[i] = quint32((quint64(AD.FLimbs[i]) << s) | (quint64(AD.FLimbs[i - 1]) >> (32 - s)));
        vn[0] = quint32(quint64(AD.FLimbs[0]) << s);
        // The limb is widened to 64 bits before the shift, so s = 0 gives a defined shift by 32
        // and a result of 0.
        un[m] = quint32(quint64(AN.FLimbs[m - 1]) >> (32 - s));
        for (int i = m - 1; i > 0; --i)
            un[i] = quint32((quint64(AN.FLimbs[i]) << s) | (quint64(AN.FLimbs[i - 1]) >> (32 - s)));
        un[0] = quint32(quint64(AN.FLimbs[0]) << s);

        for (int j = m - n; j >= 0; --j) {
            const quint64 dividendo = quint64(un[j + n]) * base + un[j + n - 1];
            quint64 qhat = dividendo / vn[n - 1];
            quint64 rhat = dividendo - qhat * vn[n - 1];
            // The estimate used one divisor limb; the second one corrects it. Once rhat reaches
            // base the test can no longer hold, and base * rhat would not fit 64 bits, hence the
            // break.
            while (qhat >= base || qhat * vn[n - 2] > base * rhat + un[j + n - 2]) {
                --qhat;
                rhat += vn[n - 1];
                if (rhat >= base)
                    break;
            }
            qint64 emprestimo = 0;
            qint64 t = 0;
            for (int i = 0; i < n; ++i) {
                // Subtracts qhat times the divisor from the current window of un, which becomes
                // the running remainder. The borrow joins the product's high half with t >> 32,
                // which is negative when t is.
                const quint64 p = qhat * vn[i];
                t = qint64(un[i + j]) - emprestimo - qint64(p & 0xFFFFFFFFu);
                un[i + j] = quint32(t);
                emprestimo = qint64(p >> 32) - (t >> 32);
            }
            t = qint64(un[j + n]) - emprestimo;
            un[j + n] = quint32(t);
            AQuociente.FLimbs[j] = quint32(qhat);
            // A negative top means qhat was still one too high: the digit is lowered and the
            // divisor added back once. The carry out of that addition cancels the borrow, so
            // truncating it away is correct.
            if (t < 0) {
                AQuociente.FLimbs[j] -= 1;
                quint64 vaiUm = 0;
                for (int i = 0; i < n; ++i) {
                    const quint64 soma = quint64(un[i + j]) + vn[i] + vaiUm;
                    un[i + j] = quint32(soma);
                    vaiUm = soma >> 32;
                }
                un[j + n] = quint32(quint64(un[j + n]) + vaiUm);
            }
        }
        AQuociente.FTamanho = m - n + 1;
        AQuociente.Ajustar();
        for (int i = 0; i < n - 1; ++i)
            AResto.FLimbs[i] = quint32((quint64(un[i]) >> s) | (quint64(un[i + 1]) << (32 - s)));
        AResto.FLimbs[n - 1] = quint32(quint64(un[n - 1]) >> s);
        AResto.FTamanho = n;
        AResto.Ajustar();
    }

private:
    void Ajustar()
    {
        while (FTamanho > 0 && FLimbs[FTamanho - 1] == 0)
            --FTamanho;
    }

    // Limbs from FTamanho up must stay zero, because Somar and Subtrair read the shorter operand
    // up to the longer one's length. The top limb in use is not zero, which Comparar and
    // TentarU128 rely on.
    std::array<quint32, Capacidade + 1> FLimbs{};
    int FTamanho = 0;
};

// Whether the truncated quotient's magnitude moves one unit away from zero, given whether a remainder R is
// left, how 2R compares with the divisor D (-1, 0, 1), the parity of the quotient's last digit and the sign
// of the exact result.
bool DeveSomarUm(TModoArredondamento AModo, bool ARestoPositivo, int AComparacaoDobroResto, bool AUltimoImpar,
                 bool ANegativo)
{
    // An exact quotient is kept whatever the mode, so the directed modes below need no test of
    // their own.
    if (!ARestoPositivo)
        return false;
    switch (AModo) {
    case maMeioParaPar:
        // Rounding 2.5 to no decimals gives quotient 2, even, which stays; 3.5 gives 3, odd, which
        // moves to 4. maMeioParaLongeDeZero takes 2.5 to 3.
        return AComparacaoDobroResto > 0 || (AComparacaoDobroResto == 0 && AUltimoImpar);
    case maMeioParaLongeDeZero:
        return AComparacaoDobroResto >= 0;
    case maTruncar:
        return false;
    case maParaMenosInfinito:
        // The quotient is a magnitude, so for a negative result one unit more means further down:
        // -2.1 becomes -3 here and -2 under maParaMaisInfinito.
        return ANegativo;
    case maParaMaisInfinito:
        return !ANegativo;
    }
    return false;
}

// 2R compared with D, without overflow: R against D - R.
int CompararDobro(u128 AResto, u128 ADivisor)
{
    // AResto is a remainder of ADivisor, hence smaller, and the subtraction cannot wrap. For 5 and
    // 10 the complement is 5 and the answer 0, a tie.
    const u128 complemento = ADivisor - AResto;
    return AResto > complemento ? 1 : (AResto == complemento ? 0 : -1);
}

// Lets Analisar report a failure without throwing: Tentar turns it into false, and
// AnalisarOuLevantar picks the exception.
enum class TFalhaAnalise
{
    Nenhuma,
    Vazio,
    Invalido,
    EscalaExcedida,
    Estouro
};

} // namespace

// Access to the representation for the routines of this file.
struct TNumeroDecimalInterno
{
    // Stores the parts unchecked, except that zero loses its sign and scale. Callers must pass a
    // magnitude below 10^38 with its trailing decimal zeros gone, since operator== relies on that.
    static TNumeroDecimal Criar(bool ANegativo, u128 AMagnitude, int AEscala)
    {
        TNumeroDecimal d;
        d.FMagnitude = AMagnitude;
        d.FEscala = quint8(AMagnitude == 0 ? 0 : AEscala);
        d.FNegativo = ANegativo && AMagnitude != 0;
        return d;
    }

    // Normalises an exact result and enforces the 38 significant digits of the normalised text.
    static TNumeroDecimal Normalizar(bool ANegativo, u128 AMagnitude, int AEscala)
    {
        // Trimming comes before the limit test, because the 38 digits are those of the trimmed
        // value: 10^38 at scale 1 becomes 10^37 at scale 0 and fits. What still does not fit
        // raises instead of being rounded.
        RemoverZerosFinais(AMagnitude, AEscala);
        if (AMagnitude >= GPotencia10[GMaximo] || AEscala > TNumeroDecimal::EscalaMaxima)
            LevantarEstouro();
        return Criar(ANegativo, AMagnitude, AEscala);
    }

    static TNumeroDecimal NormalizarLongo(bool ANegativo, TInteiroLongo AMagnitude, int AEscala)
    {
        // Trims on the long integer, because an exact product may pass 128 bits and still be short
        // once its decimal zeros go. The division by 10 is tried on a copy, so a last digit other
        // than 0 leaves the value whole.
        while (AEscala > 0 && !AMagnitude.EhZero()) {
            TInteiroLongo copia = AMagnitude;
            if (copia.DividirPequeno(10) != 0)
                break;
            AMagnitude = copia;
            --AEscala;
        }
        u128 m = 0;
        if (!AMagnitude.TentarU128(m))
            LevantarEstouro();
        return Normalizar(ANegativo, m, AEscala);
    }

    // Accepts an optional "-", at least one ASCII digit and, optionally, ASeparador followed by at
    // least one more digit; ".5", "5.", "+5" and blanks are invalid. An ACasasMaximas of -1 means
    // no limit on decimals. ADecimal is written on success alone.
    static TFalhaAnalise Analisar(QStringView ATexto, QChar ASeparador, int ACasasMaximas,
                                  TNumeroDecimal &ADecimal)
    {
        const qsizetype n = ATexto.size();
        if (n == 0)
            return TFalhaAnalise::Vazio;
        const QChar *c = ATexto.data();
        qsizetype i = 0;
        bool negativo = false;
        if (c[0] == QLatin1Char('-')) {
            negativo = true;
            i = 1;
        }
        const qsizetype inicioInteiro = i;
        while (i < n && c[i].unicode() >= u'0' && c[i].unicode() <= u'9')
            ++i;
        const qsizetype fimInteiro = i;
        if (fimInteiro == inicioInteiro)
            return TFalhaAnalise::Invalido;
        qsizetype inicioFracao = i;
        qsizetype fimFracao = i;
        if (i < n) {
            if (c[i] != ASeparador)
                return TFalhaAnalise::Invalido;
            inicioFracao = ++i;
            while (i < n && c[i].unicode() >= u'0' && c[i].unicode() <= u'9')
                ++i;
            fimFracao = i;
            if (fimFracao == inicioFracao || i != n)
                return TFalhaAnalise::Invalido;
        }
        // Counts the decimals as written: "2.50" has two and fails a limit of 1.
        const qsizetype casas = fimFracao - inicioFracao;
        if (ACasasMaximas >= 0 && casas > ACasasMaximas)
            return TFalhaAnalise::EscalaExcedida;

        qsizetype primeiroSignificativo = inicioInteiro;
        while (primeiroSignificativo < fimInteiro && c[primeiroSignificativo] == QLatin1Char('0'))
            ++primeiroSignificativo;
        // Leading zeros cost nothing, but written decimals do, even when zero: "1." followed by 38
        // zeros counts 39 digits and overflows.
        const qsizetype digitosInteiros = fimInteiro - primeiroSignificativo;
        if (digitosInteiros + casas > GMaximo)
            return TFalhaAnalise::Estouro;

        // Trailing zeros of the fraction count for the limit above but are not stored.
        qsizetype ultimoFracao = fimFracao;
        while (ultimoFracao > inicioFracao && c[ultimoFracao - 1] == QLatin1Char('0'))
            --ultimoFracao;
        u128 magnitude = 0;
        quint64 parcial = 0;
        int digitosParcial = 0;
        const auto acumular = [&](qsizetype ADe, qsizetype AAte) {
            for (qsizetype k = ADe; k < AAte; ++k) {
                parcial = parcial * 10 + (c[k].unicode() - u'0');
                // Digits gather in a 64-bit word and move to the 128-bit magnitude 19 at a time;
                // 19 nines still fit the word. With 22 digits, one block is moved here and the
                // other three are joined after the loops by a factor of 10^3.
                if (++digitosParcial == 19) {
                    magnitude = magnitude * GPotencia10[19] + parcial;
                    parcial = 0;
                    digitosParcial = 0;
                }
            }
        };
        // The integer and fraction digits run together as one number, skipping the separator:
        // "12.50" gathers 12 and then 5, giving 125 at scale 1.
        acumular(primeiroSignificativo, fimInteiro);
        acumular(inicioFracao, ultimoFracao);
        magnitude = magnitude * GPotencia10[digitosParcial] + parcial;
        ADecimal = Criar(negativo, magnitude, int(ultimoFracao - inicioFracao));
        return TFalhaAnalise::Nenhuma;
    }

    static TNumeroDecimal AnalisarOuLevantar(const QString &ATexto, QChar ASeparador, int ACasasMaximas)
    {
        TNumeroDecimal d;
        switch (Analisar(ATexto, ASeparador, ACasasMaximas, d)) {
        case TFalhaAnalise::Nenhuma:
            return d;
        case TFalhaAnalise::Vazio:
            throw ENumeroDecimalInvalido(QStringLiteral("O valor decimal não pode ser vazio."));
        case TFalhaAnalise::Invalido:
            throw ENumeroDecimalInvalido(
                Formatar(QStringLiteral("O valor decimal \"%s\" é inválido."), ATexto));
        case TFalhaAnalise::EscalaExcedida:
            throw ENumeroDecimalEscalaExcedida(Formatar(
                QStringLiteral("O valor \"%s\" possui mais de %d casas decimais."), ATexto, ACasasMaximas));
        case TFalhaAnalise::Estouro:
            LevantarEstouro();
        }
        return d;
    }

    static bool Tentar(const QString &ATexto, QChar ASeparador, int ACasasMaximas, TNumeroDecimal &ADecimal)
    {
        if (Analisar(ATexto, ASeparador, ACasasMaximas, ADecimal) == TFalhaAnalise::Nenhuma)
            return true;
        // A failed read leaves zero in ADecimal, not the caller's earlier value.
        ADecimal = TNumeroDecimal();
        return false;
    }

    // Places the point ACasas digits from the right of the rounded quotient; the text so written, with all
    // ACasas decimals, must keep to 38 significant digits.
    static TNumeroDecimal ResultadoArredondado(bool ANegativo, u128 AQuociente, int ACasas)
    {
        // Tested before trimming, unlike in Normalizar: 10^36 divided by 1 with 2 decimals gives
        // the quotient 10^38 and raises, although the trimmed value would fit.
        if (AQuociente >= GPotencia10[GMaximo])
            LevantarEstouro();
        int escala = ACasas;
        RemoverZerosFinais(AQuociente, escala);
        return Criar(ANegativo, AQuociente, escala);
    }

    static TNumeroDecimal SomarComSinais(const TNumeroDecimal &A, bool ANegativoB, const TNumeroDecimal &B)
    {
        // Both magnitudes are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25 = 175 at
        // scale 2. The sign of B comes as an argument, so subtraction uses the same routine.
        const int escala = std::max(A.FEscala, B.FEscala);
        u128 a = A.FMagnitude;
        u128 b = B.FMagnitude;
        const bool cabeA = !__builtin_mul_overflow(a, GPotencia10[escala - A.FEscala], &a);
        const bool cabeB = !__builtin_mul_overflow(b, GPotencia10[escala - B.FEscala], &b);
        if (cabeA && cabeB) {
            if (A.FNegativo == ANegativoB) {
                u128 soma;
                if (!__builtin_add_overflow(a, b, &soma))
                    return Normalizar(A.FNegativo, soma, escala);
            } else {
                // With unlike signs the smaller magnitude is taken from the larger, whose sign the
                // result keeps; the order also prevents an unsigned wrap.
                return a >= b ? Normalizar(A.FNegativo, a - b, escala)
                              : Normalizar(ANegativoB, b - a, escala);
            }
        }
        // An overflowing multiplication leaves a wrapped value in a or b, so the long path starts
        // again from the stored magnitudes.
        TInteiroLongo la(A.FMagnitude);
        TInteiroLongo lb(B.FMagnitude);
        la.MultiplicarPotencia10(escala - A.FEscala);
        lb.MultiplicarPotencia10(escala - B.FEscala);
        if (A.FNegativo == ANegativoB)
            return NormalizarLongo(A.FNegativo, TInteiroLongo::Somar(la, lb), escala);
        return TInteiroLongo::Comparar(la, lb) >= 0
                   ? NormalizarLongo(A.FNegativo, TInteiroLongo::Subtrair(la, lb), escala)
                   : NormalizarLongo(ANegativoB, TInteiroLongo::Subtrair(lb, la), escala);
    }

    static int CompararMagnitudes(const TNumeroDecimal &A, const TNumeroDecimal &B)
    {
        const int escala = std::max(A.FEscala, B.FEscala);
        u128 a = A.FMagnitude;
        u128 b = B.FMagnitude;
        const bool cabeA = !__builtin_mul_overflow(a, GPotencia10[escala - A.FEscala], &a);
        const bool cabeB = !__builtin_mul_overflow(b, GPotencia10[escala - B.FEscala], &b);
        if (cabeA && cabeB)
            return a < b ? -1 : (a > b ? 1 : 0);
        // Alignment overflows only when the leading digits sit at different places; their places decide.
        if (A.FMagnitude != 0 && B.FMagnitude != 0) {
            // The digit count less the scale places the leading digit: 123.4 gives 4 - 1 = 3 and
            // 0.05 gives 1 - 2 = -1, so the first is larger without aligning them.
            const int ordemA = ContarDigitos(A.FMagnitude) - A.FEscala;
            const int ordemB = ContarDigitos(B.FMagnitude) - B.FEscala;
            if (ordemA != ordemB)
                return ordemA < ordemB ? -1 : 1;
        }
        TInteiroLongo la(A.FMagnitude);
        TInteiroLongo lb(B.FMagnitude);
        la.MultiplicarPotencia10(escala - A.FEscala);
        lb.MultiplicarPotencia10(escala - B.FEscala);
        return TInteiroLongo::Comparar(la, lb);
    }
};

using TI = TNumeroDecimalInterno;

TNumeroDecimal TNumeroDecimal::DeInteiro(qint64 AValor)
{
    const bool negativo = AValor < 0;
    // The magnitude of the smallest qint64 only fits once unsigned.
    const quint64 magnitude = negativo ? quint64(0) - quint64(AValor) : quint64(AValor);
    return TI::Criar(negativo, magnitude, 0);
}

TNumeroDecimal TNumeroDecimal::DeTextoInvariante(const QString &AValor)
{
    return TI::AnalisarOuLevantar(AValor, QLatin1Char('.'), -1);
}

TNumeroDecimal TNumeroDecimal::DeTextoInvariante(const QString &AValor, int ACasasMaximas)
{
    ExigirCasasValidas(ACasasMaximas);
    return TI::AnalisarOuLevantar(AValor, QLatin1Char('.'), ACasasMaximas);
}

bool TNumeroDecimal::TentarDeTextoInvariante(const QString &AValor, TNumeroDecimal &ADecimal)
{
    return TI::Tentar(AValor, QLatin1Char('.'), -1, ADecimal);
}

bool TNumeroDecimal::TentarDeTextoInvariante(const QString &AValor, int ACasasMaximas,
                                             TNumeroDecimal &ADecimal)
{
    // Text that cannot be read answers false, but a limit outside the valid range still raises.
    ExigirCasasValidas(ACasasMaximas);
    return TI::Tentar(AValor, QLatin1Char('.'), ACasasMaximas, ADecimal);
}

TNumeroDecimal TNumeroDecimal::DeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato)
{
    return TI::AnalisarOuLevantar(AValor, AFormato.DecimalSeparator, -1);
}

TNumeroDecimal TNumeroDecimal::DeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                                int ACasasMaximas)
{
    ExigirCasasValidas(ACasasMaximas);
    return TI::AnalisarOuLevantar(AValor, AFormato.DecimalSeparator, ACasasMaximas);
}

bool TNumeroDecimal::TentarDeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                            TNumeroDecimal &ADecimal)
{
    return TI::Tentar(AValor, AFormato.DecimalSeparator, -1, ADecimal);
}

bool TNumeroDecimal::TentarDeTextoFormatado(const QString &AValor, const TFormatSettings &AFormato,
                                            int ACasasMaximas, TNumeroDecimal &ADecimal)
{
    ExigirCasasValidas(ACasasMaximas);
    return TI::Tentar(AValor, AFormato.DecimalSeparator, ACasasMaximas, ADecimal);
}

TNumeroDecimal TNumeroDecimal::DeBcd(const TBcd &AValor)
{
    if (AValor.Precision == 0)
        return TNumeroDecimal();
    // The low six bits hold the number of decimals and the top bit the sign.
    const int casas = AValor.SignSpecialPlaces & 0x3F;
    const int precisao = std::min<int>(AValor.Precision, 64);
    QString digitos;
    digitos.reserve(precisao);
    for (int i = 0; i < precisao; ++i) {
        // Two digits share a byte, the first in the high half. A half above 9 becomes a letter
        // from A to F, which the parser then refuses and its message shows.
        const int nibble = (i % 2 == 0) ? AValor.Fraction[i / 2] >> 4 : AValor.Fraction[i / 2] & 0x0F;
        digitos += QLatin1Char("0123456789ABCDEF"[nibble]);
    }
    // Pads until one digit stands before the point, as the parser requires: "5" with 3 decimals
    // gains three zeros, "0005", and reads 0.005.
    if (casas >= digitos.size())
        digitos = QString(casas - digitos.size() + 1, QLatin1Char('0')) + digitos;
    QString texto =
        casas > 0 ? digitos.left(digitos.size() - casas) + QLatin1Char('.') + digitos.right(casas) : digitos;
    if (AValor.SignSpecialPlaces & 0x80)
        texto.prepend(QLatin1Char('-'));
    // Raised here, after the text is built, so that the message can show the first 64 digits.
    if (AValor.Precision > 64)
        throw ENumeroDecimalInvalido(Formatar(QStringLiteral("O valor decimal \"%s\" é inválido."), texto));
    return DeTextoInvariante(texto);
}

TBcd TNumeroDecimal::ParaBcd() const
{
    TBcd bcd;
    QString digitos = DigitosDe(FMagnitude);
    // Precision must cover the decimals, so 0.005 is stored as the digits 005 with precision 3.
    // Unlike the text forms, no zero is added before the point.
    if (FEscala > 0 && digitos.size() < FEscala)
        digitos = QString(FEscala - digitos.size(), QLatin1Char('0')) + digitos;
    bcd.Precision = quint8(digitos.size());
    bcd.SignSpecialPlaces = quint8((FNegativo ? 0x80 : 0) | FEscala);
    for (int i = 0; i < digitos.size(); ++i) {
        const quint8 nibble = quint8(digitos.at(i).unicode() - u'0');
        // 1.25 fills the bytes 0x12 and 0x50, with two decimals noted in SignSpecialPlaces.
        bcd.Fraction[i / 2] |= (i % 2 == 0) ? quint8(nibble << 4) : nibble;
    }
    return bcd;
}

QString TNumeroDecimal::ParaTextoInvariante() const
{
    QString digitos = DigitosDe(FMagnitude);
    if (FEscala > 0) {
        // Magnitude 5 at scale 2 gains two zeros, "005", so the point goes in after the first
        // digit and gives "0.05".
        if (digitos.size() <= FEscala)
            digitos.prepend(QString(FEscala - digitos.size() + 1, QLatin1Char('0')));
        digitos.insert(digitos.size() - FEscala, QLatin1Char('.'));
    }
    if (FNegativo)
        digitos.prepend(QLatin1Char('-'));
    return digitos;
}

QString TNumeroDecimal::ParaTextoComEscala(int ACasas) const
{
    ExigirCasasValidas(ACasas);
    if (FEscala > ACasas) {
        throw ENumeroDecimalEscalaExcedida(Formatar(
            QStringLiteral("O valor possui %d casas decimais e não cabe na escala %d sem arredondamento."),
            int(FEscala), ACasas));
    }
    // A magnitude below 10^FEscala is less than one and has no integer digits to count, so 0.05
    // leaves all 38 digits for decimals.
    const int digitosInteiros = FMagnitude >= GPotencia10[FEscala] ? ContarDigitos(FMagnitude) - FEscala : 0;
    // Padding zeros count too, as they do in the parser, so the text written can be read back: 37
    // integer digits with 2 decimals would make 39 and raise.
    if (digitosInteiros + ACasas > GMaximo)
        LevantarEstouro();
    QString texto = ParaTextoInvariante();
    if (ACasas > 0) {
        // A whole number has no point yet: 12 with 2 decimals becomes "12." and then "12.00",
        // while "12.5" just gains one zero.
        if (FEscala == 0)
            texto += QLatin1Char('.');
        texto += QString(ACasas - FEscala, QLatin1Char('0'));
    }
    return texto;
}

QString TNumeroDecimal::ParaTextoFormatado(int ACasas, const TFormatSettings &AFormato) const
{
    return ParaTextoComEscala(ACasas).replace(QLatin1Char('.'), AFormato.DecimalSeparator);
}

QString TNumeroDecimal::ParaTextoFormatado(const TFormatSettings &AFormato) const
{
    return ParaTextoInvariante().replace(QLatin1Char('.'), AFormato.DecimalSeparator);
}

QString TNumeroDecimal::ParaTextoFormatadoComMilhares(int ACasas, const TFormatSettings &AFormato) const
{
    const QString texto = ParaTextoFormatado(ACasas, AFormato);
    if (AFormato.ThousandSeparator.isNull())
        return texto;
    const qsizetype ponto = texto.indexOf(AFormato.DecimalSeparator);
    const QString parteDecimal = ponto >= 0 ? texto.mid(ponto) : QString();
    QString inteiros = ponto >= 0 ? texto.left(ponto) : texto;
    const bool negativo = inteiros.startsWith(QLatin1Char('-'));
    // The sign is set aside so it is not taken for a digit: "-123456" would otherwise become
    // "-.123.456".
    if (negativo)
        inteiros.remove(0, 1);
    // Goes from right to left, so an insertion does not move the positions still to come: 1234567
    // is split at 4 and then at 1, giving 1.234.567.
    for (qsizetype posicao = inteiros.size() - 3; posicao > 0; posicao -= 3)
        inteiros.insert(posicao, AFormato.ThousandSeparator);
    return (negativo ? QStringLiteral("-") : QString()) + inteiros + parteDecimal;
}

int TNumeroDecimal::Precisao() const
{
    // The scale counts when it is larger, so 0.05 has precision 2 and Precisao() - Escala() gives
    // 0 integer digits, as CasasExibicao needs.
    return std::max({ContarDigitos(FMagnitude), int(FEscala), 1});
}

void TNumeroDecimal::ExigirEscalaMaxima(int ACasasMaximas) const
{
    ExigirCasasValidas(ACasasMaximas);
    // The stored scale has no trailing zeros, so a value read from "2.50" passes a limit of 1.
    if (FEscala > ACasasMaximas)
        throw ENumeroDecimalEscalaExcedida(
            Formatar(QStringLiteral("O valor possui mais de %d casas decimais."), ACasasMaximas));
}

TNumeroDecimal TNumeroDecimal::Arredondar(int ACasas, TModoArredondamento AModo) const
{
    ExigirCasasValidas(ACasas);
    if (FEscala <= ACasas)
        return *this;
    // The dropped digits become the remainder: 2.345 to 2 decimals is 2345 / 10 = 234 with
    // remainder 5, a tie. It stays 2.34 under maMeioParaPar, since 234 is even, and becomes 2.35
    // under maMeioParaLongeDeZero.
    const u128 divisor = GPotencia10[FEscala - ACasas];
    u128 quociente = FMagnitude / divisor;
    const u128 resto = FMagnitude - quociente * divisor;
    if (DeveSomarUm(AModo, resto > 0, CompararDobro(resto, divisor), quociente % 2 == 1, FNegativo))
        ++quociente;
    return TI::ResultadoArredondado(FNegativo, quociente, ACasas);
}

TNumeroDecimal TNumeroDecimal::Dividir(const TNumeroDecimal &ADivisor, int ACasas,
                                       TModoArredondamento AModo) const
{
    ExigirCasasValidas(ACasas);
    // Tested before the shortcut for a zero dividend, so 0 / 0 raises too.
    if (ADivisor.EhZero())
        throw ENumeroDecimalDivisaoPorZero(QStringLiteral("Não é possível dividir por zero."));
    const bool negativo = FNegativo != ADivisor.FNegativo;
    if (EhZero())
        return TNumeroDecimal();

    // quotient * 10^ACasas = (A / 10^ea) / (C / 10^ec) * 10^ACasas = A * 10^(ACasas + ec - ea) / C; common
    // powers of ten cancel, which changes neither the quotient nor the remainder's ratio to the divisor.
    const int expoente = ACasas + ADivisor.FEscala - FEscala;
    u128 numerador = FMagnitude;
    u128 denominador = ADivisor.FMagnitude;
    // A negative exponent scales the divisor up instead of cutting digits off the dividend, which
    // would lose part of the remainder that rounding needs. The bound on the exponent also keeps
    // the table index in range.
    const bool cabe =
        expoente >= 0
            ? expoente <= GMaximo && !__builtin_mul_overflow(numerador, GPotencia10[expoente], &numerador)
            : -expoente <= GMaximo &&
                  !__builtin_mul_overflow(denominador, GPotencia10[-expoente], &denominador);
    if (cabe) {
        u128 quociente = numerador / denominador;
        const u128 resto = numerador - quociente * denominador;
        if (DeveSomarUm(AModo, resto > 0, CompararDobro(resto, denominador), quociente % 2 == 1, negativo))
            ++quociente;
        return TI::ResultadoArredondado(negativo, quociente, ACasas);
    }

    TInteiroLongo n(FMagnitude);
    TInteiroLongo d(ADivisor.FMagnitude);
    if (expoente >= 0)
        n.MultiplicarPotencia10(expoente);
    else
        d.MultiplicarPotencia10(-expoente);
    // Comparing n with d * 10^38 finds an oversized quotient before dividing.
    TInteiroLongo limite = d;
    limite.MultiplicarPotencia10(GMaximo);
    if (TInteiroLongo::Comparar(n, limite) >= 0)
        LevantarEstouro(); // the quotient alone already has more than 38 digits
    TInteiroLongo q;
    TInteiroLongo r;
    TInteiroLongo::Dividir(n, d, q, r);
    u128 quociente = 0;
    // The result needs no check: the test above keeps the quotient below 10^38, which fits 128
    // bits.
    q.TentarU128(quociente);
    const TInteiroLongo dobroResto = TInteiroLongo::Somar(r, r);
    if (DeveSomarUm(AModo, !r.EhZero(), TInteiroLongo::Comparar(dobroResto, d), quociente % 2 == 1, negativo))
        ++quociente;
    return TI::ResultadoArredondado(negativo, quociente, ACasas);
}

TNumeroDecimal operator+(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita)
{
    return TI::SomarComSinais(AEsquerda, ADireita.FNegativo, ADireita);
}

TNumeroDecimal operator-(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita)
{
    // Subtraction is addition with the right operand's sign turned, so 5 - (-3) adds the
    // magnitudes.
    return TI::SomarComSinais(AEsquerda, !ADireita.FNegativo && !ADireita.EhZero(), ADireita);
}

TNumeroDecimal operator*(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita)
{
    const bool negativo = AEsquerda.FNegativo != ADireita.FNegativo;
    // Scales add up in a product: 1.25 * 0.4 is 125 * 4 = 500 at scale 3, which Normalizar trims
    // to 5 at scale 1, or 0.5.
    const int escala = AEsquerda.FEscala + ADireita.FEscala;
    u128 produto;
    if (!__builtin_mul_overflow(AEsquerda.FMagnitude, ADireita.FMagnitude, &produto))
        return TI::Normalizar(negativo, produto, escala);
    return TI::NormalizarLongo(
        negativo,
        TInteiroLongo::Multiplicar(TInteiroLongo(AEsquerda.FMagnitude), TInteiroLongo(ADireita.FMagnitude)),
        escala);
}

TNumeroDecimal operator-(const TNumeroDecimal &AValor)
{
    // Criar drops the sign of a zero, so negating 0 gives the same 0.
    return TI::Criar(!AValor.FNegativo, AValor.FMagnitude, AValor.FEscala);
}

bool operator==(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita)
{
    // Normalised values have one representation each.
    return AEsquerda.FMagnitude == ADireita.FMagnitude && AEsquerda.FEscala == ADireita.FEscala &&
           AEsquerda.FNegativo == ADireita.FNegativo;
}

std::strong_ordering operator<=>(const TNumeroDecimal &AEsquerda, const TNumeroDecimal &ADireita)
{
    // Zero is stored without a sign, so unlike signs settle the order by themselves.
    if (AEsquerda.FNegativo != ADireita.FNegativo)
        return AEsquerda.FNegativo ? std::strong_ordering::less : std::strong_ordering::greater;
    int comparacao = TI::CompararMagnitudes(AEsquerda, ADireita);
    // Among negatives the larger magnitude is the smaller number: -2 comes before -1.
    if (AEsquerda.FNegativo)
        comparacao = -comparacao;
    return comparacao < 0 ? std::strong_ordering::less
                          : (comparacao > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

TNumeroDecimalOpcional TNumeroDecimalOpcional::DeValor(const TNumeroDecimal &AValor)
{
    TNumeroDecimalOpcional opcional;
    opcional.FTemValor = true;
    opcional.FValor = AValor;
    return opcional;
}

const TNumeroDecimal &TNumeroDecimalOpcional::Valor() const
{
    // Absence is not read as zero: callers test TemValor first, or the exception reaches them.
    if (!FTemValor)
        throw ENumeroDecimalAusente(QStringLiteral("O valor decimal opcional está ausente."));
    return FValor;
}
