#include "framework/base/excecoes.h"
#include "framework/domain/numero_decimal.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <decimal/decimal>
#include <tuple>

// TNumeroDecimal against GCC's decimal128 (IEEE 754 decimal floating point, 34 digits, BID encoding in
// libgcc) on the same inputs. Each case runs over 8 inputs in turn, so nothing folds to a constant.
//
// "tipico": ERP magnitudes (prices with 2 to 4 decimals, quantities with 6, totals with 2).
// "38digitos": operands and results at the 38-digit limit. decimal128 keeps only 34 of those digits, so these
// runs compare speed, not results.
//
// glibc has no text conversion for decimal floats, so the decimal128 side parses and prints with the simplest
// honest code: a digit loop with multiply-add, and digit extraction in 17-digit chunks through long long. It
// validates nothing, which only favours it. Dividing and rounding is a division followed by a
// quantize-equivalent (below): libgcc exposes no quantize.

namespace {

using std::decimal::decimal128;

constexpr int QuantidadeEntradas = 8;

template<typename T>
using TEntradas = std::array<T, QuantidadeEntradas>;

struct TPotencias128
{
    std::array<decimal128, 39> Positivas; // 10^k
    std::array<decimal128, 39>
        Negativas; // 10^-k, exact in decimal: multiplying by it only moves the exponent
};

const TPotencias128 &Potencias128()
{
    static const TPotencias128 potencias = [] {
        TPotencias128 p{};
        p.Positivas[0] = decimal128(1);
        for (size_t i = 1; i < p.Positivas.size(); ++i)
            p.Positivas[i] = p.Positivas[i - 1] * decimal128(10);
        for (size_t i = 0; i < p.Negativas.size(); ++i)
            p.Negativas[i] = decimal128(1) / p.Positivas[i];
        return p;
    }();
    return potencias;
}

struct TDecimal128ComEscala
{
    decimal128 Valor;
    int Escala = 0; // kept beside the value, as a field of a known kind keeps it: needed to print
};

// Digits go through an unsigned 64-bit multiply-add, 18 at a time, and only then into decimal128: a
// digit-by-digit decimal128 multiply-add would be about ten times slower and no one would write it.
TDecimal128ComEscala AnalisarDecimal128(const QString &ATexto)
{
    const auto &p = Potencias128();
    decimal128 valor(0);
    unsigned long long parte = 0;
    int digitosParte = 0;
    bool temValor = false;
    int escala = -1;
    bool negativo = false;
    for (const QChar c : ATexto) {
        const char16_t u = c.unicode();
        if (u == u'-') {
            negativo = true;
        } else if (u == u'.') {
            escala = 0;
        } else {
            parte = parte * 10 + (u - u'0');
            if (escala >= 0)
                ++escala;
            if (++digitosParte == 18) {
                valor = temValor ? valor * p.Positivas[18] + decimal128(parte) : decimal128(parte);
                temValor = true;
                parte = 0;
                digitosParte = 0;
            }
        }
    }
    if (!temValor)
        valor = decimal128(parte);
    else if (digitosParte > 0)
        valor = valor * p.Positivas[digitosParte] + decimal128(parte);
    escala = std::max(escala, 0);
    valor = valor * p.Negativas[escala];
    return {negativo ? -valor : valor, escala};
}

QString FormatarDecimal128(const TDecimal128ComEscala &AValor)
{
    const auto &p = Potencias128();
    const bool negativo = AValor.Valor < decimal128(0);
    // The coefficient as an integer (exact: at most 34 digits), cut into chunks of 17 digits; the conversion
    // to long long truncates.
    const decimal128 m = (negativo ? -AValor.Valor : AValor.Valor) * p.Positivas[AValor.Escala];
    const long long alto = std::decimal::decimal128_to_long_long(m * p.Negativas[34]);
    const decimal128 resto = m - decimal128(alto) * p.Positivas[34];
    const long long meio = std::decimal::decimal128_to_long_long(resto * p.Negativas[17]);
    const long long baixo = std::decimal::decimal128_to_long_long(resto - decimal128(meio) * p.Positivas[17]);

    char digitos[64];
    int n = 0;
    for (long long parte : {baixo, meio, alto}) {
        for (int i = 0; i < 17; ++i) {
            digitos[n++] = char('0' + parte % 10);
            parte /= 10;
        }
    }
    // digitos holds 51 digits, least significant first.
    int primeiro = n - 1;
    while (primeiro > AValor.Escala && digitos[primeiro] == '0')
        --primeiro;
    int ultimo = 0;
    while (ultimo < AValor.Escala && digitos[ultimo] == '0')
        ++ultimo;
    char texto[64];
    int t = 0;
    if (negativo && m != decimal128(0))
        texto[t++] = '-';
    for (int i = primeiro; i >= AValor.Escala; --i)
        texto[t++] = digitos[i];
    if (ultimo < AValor.Escala) {
        texto[t++] = '.';
        for (int i = AValor.Escala - 1; i >= ultimo; --i)
            texto[t++] = digitos[i];
    }
    return QString::fromLatin1(texto, t);
}

// Rounding to ACasas decimals, half to even, as a quantize would: scale up, round to an integer by adding and
// subtracting 10^33 (the sum has 34 digits, so the current rounding, half to even, drops the fraction), scale
// back by an exact multiplication. A scaled value of 10^33 or more has no fraction digits left.
decimal128 ArredondarDecimal128(decimal128 AValor, int ACasas)
{
    const auto &p = Potencias128();
    const decimal128 limite = p.Positivas[33];
    decimal128 y = AValor * p.Positivas[ACasas];
    if (y < limite && y > -limite)
        y = y < decimal128(0) ? (y - limite) + limite : (y + limite) - limite;
    return y * p.Negativas[ACasas];
}

struct TConjunto
{
    TEntradas<QString> Textos; // parse and print
    TEntradas<QString> SomaA;  // a + b
    TEntradas<QString> SomaB;
    TEntradas<QString> ProdutoA; // a * b
    TEntradas<QString> ProdutoB;
    TEntradas<QString> Dividendos; // a / b, rounded to Casas decimals half to even
    TEntradas<QString> Divisores;
    TEntradas<int> Casas;
};

TConjunto Tipico()
{
    TConjunto c;
    c.Textos = {QStringLiteral("1234.56"),  QStringLiteral("3.500000"),  QStringLiteral("98765432.10"),
                QStringLiteral("19.9"),     QStringLiteral("0.250000"),  QStringLiteral("7.4990"),
                QStringLiteral("-1520.35"), QStringLiteral("1000000.01")};
    c.SomaA = {QStringLiteral("98765432.10"), QStringLiteral("1520.35"),   QStringLiteral("0.99"),
               QStringLiteral("450000"),      QStringLiteral("12.34"),     QStringLiteral("7800.5"),
               QStringLiteral("33333.33"),    QStringLiteral("1000000.01")};
    c.SomaB = {QStringLiteral("1234.56"), QStringLiteral("19.9"),  QStringLiteral("0.35"),
               QStringLiteral("7.499"),   QStringLiteral("149.9"), QStringLiteral("-2.05"),
               QStringLiteral("88.88"),   QStringLiteral("1050")};
    c.ProdutoA = {QStringLiteral("1234.56"), QStringLiteral("19.9"),  QStringLiteral("0.35"),
                  QStringLiteral("7.499"),   QStringLiteral("149.9"), QStringLiteral("2.05"),
                  QStringLiteral("88.88"),   QStringLiteral("1050")};
    c.ProdutoB = {QStringLiteral("3.5"),   QStringLiteral("12"),      QStringLiteral("0.25"),
                  QStringLiteral("1"),     QStringLiteral("250.125"), QStringLiteral("7.333333"),
                  QStringLiteral("0.001"), QStringLiteral("48")};
    // A total divided by a quantity: the unit price with 4 decimals, or money with 2.
    c.Dividendos = {QStringLiteral("98765432.1"), QStringLiteral("1520.35"),   QStringLiteral("0.99"),
                    QStringLiteral("450000"),     QStringLiteral("12.34"),     QStringLiteral("7800.5"),
                    QStringLiteral("33333.33"),   QStringLiteral("1000000.01")};
    c.Divisores = {QStringLiteral("3.5"),   QStringLiteral("12"),      QStringLiteral("0.25"),
                   QStringLiteral("3"),     QStringLiteral("250.125"), QStringLiteral("7.333333"),
                   QStringLiteral("0.001"), QStringLiteral("48")};
    c.Casas = {2, 4, 2, 4, 2, 4, 2, 6};
    return c;
}

// 38 significant digits cut from the digits of pi, with the point AEscala digits from the right.
QString Digitos38(int ADeslocamento, int AEscala, int AQuantidade = 38)
{
    static const QString Pi = QStringLiteral("31415926535897932384626433832795028841971693993751"
                                             "05820974944592307816406286208998628034825342117067"
                                             "98214808651328230664709384460955058223172535940812"
                                             "84811174502841027019385211055596446229489549303819");
    QString digitos = Pi.mid(ADeslocamento, AQuantidade);
    if (digitos.front() == u'0')
        digitos.front() = u'1';
    if (AEscala == 0)
        return digitos;
    if (AEscala >= digitos.size())
        return QStringLiteral("0.") + QString(AEscala - digitos.size(), u'0') + digitos;
    return digitos.left(digitos.size() - AEscala) + u'.' + digitos.right(AEscala);
}

TConjunto Limite()
{
    static const int Escalas[QuantidadeEntradas] = {0, 5, 10, 18, 20, 25, 30, 38};
    TConjunto c;
    for (int i = 0; i < QuantidadeEntradas; ++i) {
        c.Textos[i] = Digitos38(7 * i, Escalas[i]);
        // Same scale and a leading digit of at most 4: the sum still has 38 digits.
        QString a = Digitos38(7 * i, Escalas[i]);
        QString b = Digitos38(7 * i + 50, Escalas[i]);
        if (Escalas[i] < 38) {
            a.front() = QChar(u'1' + i % 4);
            b.front() = QChar(u'4' - i % 4);
        }
        c.SomaA[i] = a;
        c.SomaB[i] = (i % 2 == 0 ? QString() : QStringLiteral("-")) + b;
        // 19 digits times 19 digits: a product of 37 or 38 digits, the largest that fits.
        c.ProdutoA[i] = Digitos38(5 * i, Escalas[i] / 2, 19);
        c.ProdutoB[i] = Digitos38(5 * i + 60, 9 - i, 19);
        // 38 digits divided by 19: the scaled dividend runs past 128 bits.
        c.Dividendos[i] = Digitos38(3 * i, Escalas[i]);
        c.Divisores[i] = Digitos38(3 * i + 40, 9, 19);
        c.Casas[i] = 8;
    }
    return c;
}

template<typename T, typename F>
TEntradas<T> Converter(const TEntradas<QString> &ATextos, F AConverter)
{
    TEntradas<T> valores;
    for (int i = 0; i < QuantidadeEntradas; ++i)
        valores[i] = AConverter(ATextos[i]);
    return valores;
}

TEntradas<TNumeroDecimal> Nossos(const TEntradas<QString> &ATextos)
{
    return Converter<TNumeroDecimal>(ATextos,
                                     [](const QString &t) { return TNumeroDecimal::DeTextoInvariante(t); });
}

TEntradas<TDecimal128ComEscala> Deles(const TEntradas<QString> &ATextos)
{
    return Converter<TDecimal128ComEscala>(ATextos, AnalisarDecimal128);
}

// ---- parse ----

void BM_Analisar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    int i = 0;
    for (auto _ : AEstado) {
        TNumeroDecimal d = TNumeroDecimal::DeTextoInvariante(c.Textos[i]);
        benchmark::DoNotOptimize(d);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_Analisar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    int i = 0;
    for (auto _ : AEstado) {
        TDecimal128ComEscala d = AnalisarDecimal128(c.Textos[i]);
        benchmark::DoNotOptimize(d);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// ---- print ----

void BM_Formatar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const auto valores = Nossos(AConjunto().Textos);
    int i = 0;
    for (auto _ : AEstado) {
        QString texto = valores[i].ParaTextoInvariante();
        benchmark::DoNotOptimize(texto);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_Formatar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const auto valores = Deles(AConjunto().Textos);
    int i = 0;
    for (auto _ : AEstado) {
        QString texto = FormatarDecimal128(valores[i]);
        benchmark::DoNotOptimize(texto);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// ---- add ----

void BM_Somar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Nossos(c.SomaA);
    const auto b = Nossos(c.SomaB);
    int i = 0;
    for (auto _ : AEstado) {
        TNumeroDecimal r = a[i] + b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_Somar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Deles(c.SomaA);
    const auto b = Deles(c.SomaB);
    int i = 0;
    for (auto _ : AEstado) {
        decimal128 r = a[i].Valor + b[i].Valor;
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// ---- multiply ----

void BM_Multiplicar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Nossos(c.ProdutoA);
    const auto b = Nossos(c.ProdutoB);
    int i = 0;
    for (auto _ : AEstado) {
        TNumeroDecimal r = a[i] * b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_Multiplicar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Deles(c.ProdutoA);
    const auto b = Deles(c.ProdutoB);
    int i = 0;
    for (auto _ : AEstado) {
        decimal128 r = a[i].Valor * b[i].Valor;
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// ---- divide and round ----

void BM_DividirArredondar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Nossos(c.Dividendos);
    const auto b = Nossos(c.Divisores);
    int i = 0;
    for (auto _ : AEstado) {
        TNumeroDecimal r = a[i].Dividir(b[i], c.Casas[i], maMeioParaPar);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_DividirArredondar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Deles(c.Dividendos);
    const auto b = Deles(c.Divisores);
    int i = 0;
    for (auto _ : AEstado) {
        decimal128 r = ArredondarDecimal128(a[i].Valor / b[i].Valor, c.Casas[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// The division alone, without the rounding: a lower bound for decimal128 (its quotient is not yet the value
// the ERP keeps).
void BM_DividirSemArredondar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const TConjunto c = AConjunto();
    const auto a = Deles(c.Dividendos);
    const auto b = Deles(c.Divisores);
    int i = 0;
    for (auto _ : AEstado) {
        decimal128 r = a[i].Valor / b[i].Valor;
        benchmark::DoNotOptimize(r);
        i = (i + 1) % QuantidadeEntradas;
    }
}

// ---- compare (values of different scales: the alignment is part of the cost) ----

void BM_Comparar_NumeroDecimal(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const auto valores = Nossos(AConjunto().Textos);
    int i = 0;
    for (auto _ : AEstado) {
        const bool menor = valores[i] < valores[(i + 3) % QuantidadeEntradas];
        benchmark::DoNotOptimize(menor);
        i = (i + 1) % QuantidadeEntradas;
    }
}

void BM_Comparar_Decimal128(benchmark::State &AEstado, TConjunto (*AConjunto)())
{
    const auto valores = Deles(AConjunto().Textos);
    int i = 0;
    for (auto _ : AEstado) {
        const bool menor = valores[i].Valor < valores[(i + 3) % QuantidadeEntradas].Valor;
        benchmark::DoNotOptimize(menor);
        i = (i + 1) % QuantidadeEntradas;
    }
}

#define COMPARAR_COM_DECIMAL128(Operacao)                                                                    \
    BENCHMARK_CAPTURE(BM_##Operacao##_NumeroDecimal, tipico, Tipico);                                        \
    BENCHMARK_CAPTURE(BM_##Operacao##_Decimal128, tipico, Tipico);                                           \
    BENCHMARK_CAPTURE(BM_##Operacao##_NumeroDecimal, 38digitos, Limite);                                     \
    BENCHMARK_CAPTURE(BM_##Operacao##_Decimal128, 38digitos, Limite)

COMPARAR_COM_DECIMAL128(Analisar);
COMPARAR_COM_DECIMAL128(Formatar);
COMPARAR_COM_DECIMAL128(Somar);
COMPARAR_COM_DECIMAL128(Multiplicar);
COMPARAR_COM_DECIMAL128(DividirArredondar);
BENCHMARK_CAPTURE(BM_DividirSemArredondar_Decimal128, tipico, Tipico);
BENCHMARK_CAPTURE(BM_DividirSemArredondar_Decimal128, 38digitos, Limite);
COMPARAR_COM_DECIMAL128(Comparar);

// Before timing anything: every input is valid for TNumeroDecimal (none of the timed operations raises), and
// on the typical inputs the decimal128 helpers give the same texts, so both sides do the same work.
bool ConferirEntradas()
{
    bool ok = true;
    const auto conferir = [&ok](const char *AOnde, const QString &ANosso, const QString &ADeles) {
        if (ANosso != ADeles) {
            std::fprintf(stderr, "%s: TNumeroDecimal %s, decimal128 %s\n", AOnde, qPrintable(ANosso),
                         qPrintable(ADeles));
            ok = false;
        }
    };
    for (const auto &[valor, casas, esperado] :
         {std::tuple{"2.5", 0, "2"}, std::tuple{"3.5", 0, "4"}, std::tuple{"-2.5", 0, "-2"},
          std::tuple{"0.125", 2, "0.12"}, std::tuple{"-0.135", 2, "-0.14"}}) {
        const auto d = AnalisarDecimal128(QString::fromLatin1(valor));
        conferir("arredondamento decimal128", QString::fromLatin1(esperado),
                 FormatarDecimal128({ArredondarDecimal128(d.Valor, casas), casas}));
    }
    for (const auto conjunto : {Tipico, Limite}) {
        const TConjunto c = conjunto();
        const bool tipico = conjunto == Tipico;
        try {
            for (int i = 0; i < QuantidadeEntradas; ++i) {
                const auto nosso = [](const TNumeroDecimal &d) { return d.ParaTextoInvariante(); };
                const auto deles = [](decimal128 d, int e) { return FormatarDecimal128({d, e}); };
                const TNumeroDecimal t = TNumeroDecimal::DeTextoInvariante(c.Textos[i]);
                const TNumeroDecimal soma = TNumeroDecimal::DeTextoInvariante(c.SomaA[i]) +
                                            TNumeroDecimal::DeTextoInvariante(c.SomaB[i]);
                const TNumeroDecimal produto = TNumeroDecimal::DeTextoInvariante(c.ProdutoA[i]) *
                                               TNumeroDecimal::DeTextoInvariante(c.ProdutoB[i]);
                const TNumeroDecimal quociente =
                    TNumeroDecimal::DeTextoInvariante(c.Dividendos[i])
                        .Dividir(TNumeroDecimal::DeTextoInvariante(c.Divisores[i]), c.Casas[i],
                                 maMeioParaPar);
                if (!tipico)
                    continue;
                const auto dt = AnalisarDecimal128(c.Textos[i]);
                const auto sa = AnalisarDecimal128(c.SomaA[i]);
                const auto sb = AnalisarDecimal128(c.SomaB[i]);
                const auto pa = AnalisarDecimal128(c.ProdutoA[i]);
                const auto pb = AnalisarDecimal128(c.ProdutoB[i]);
                const auto da = AnalisarDecimal128(c.Dividendos[i]);
                const auto db = AnalisarDecimal128(c.Divisores[i]);
                conferir("texto", nosso(t), deles(dt.Valor, dt.Escala));
                conferir("soma", nosso(soma), deles(sa.Valor + sb.Valor, std::max(sa.Escala, sb.Escala)));
                conferir("produto", nosso(produto), deles(pa.Valor * pb.Valor, pa.Escala + pb.Escala));
                conferir("divisão", nosso(quociente),
                         deles(ArredondarDecimal128(da.Valor / db.Valor, c.Casas[i]), c.Casas[i]));
            }
        } catch (const Exception &e) {
            std::fprintf(stderr, "entrada recusada: %s\n", qPrintable(e.Message()));
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!ConferirEntradas())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
