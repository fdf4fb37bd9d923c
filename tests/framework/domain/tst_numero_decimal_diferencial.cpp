/*
 * Builds a list of decimal operations from a seed, writes it to a text file for the Python script,
 * and checks the script's answers line by line against what TNumeroDecimal does with the same
 * input. GerarCasos draws the operands from TGeradorCasos, initTestCase fills FCasos and
 * FEsperados, and each later test slot calls Conferir with the operation codes it covers. Conferir
 * runs a case through Obter, which turns a result or an exception into one tab-separated line, and
 * compares that line as text. The two lists are paired by index alone, so they must keep the same
 * length and order. Minimum counts on expected outcomes guard against a generator that stops
 * reaching the hard cases.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/numero_decimal.h"
#include "tests/support/programa_testes.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <random>

// Differential test: thousands of generated cases are run through TNumeroDecimal and through
// referencia_numero_decimal.py (Python's decimal module, exact contexts, with an independent check of every
// division by fractions.Fraction), in one Python process per run. Both sides print each outcome as one line
// (value, scale and precision, or exception class and message) and the lines must be equal.
//
// The seed is fixed so a failure reproduces; QUELVORA_SEMENTE_DECIMAL runs another seed to explore.

namespace tst_numero_decimal_diferencial {

namespace {

constexpr quint64 SementePadrao = 0x5155454C564F5241ull;

// Indexed by TCaso::Modo and used only in failure messages. Obter casts the same number to
// TModoArredondamento, so the order here has to follow the enumeration's values or a message would
// name the wrong mode.
const char *const NomesModos[] = {"maMeioParaPar", "maMeioParaLongeDeZero", "maTruncar",
                                  "maParaMenosInfinito", "maParaMaisInfinito"};
// Upper bound of every loop over the modes. It must not exceed the number of entries in
// NomesModos, because Descrever indexes that array without a check.
constexpr int QuantidadeModos = 5;

// One request, and also one line of the script's input file. The fields are joined with tabs
// there, so no text in A or B may hold a tab or a line break.
struct TCaso
{
    // T parse, TL parse with a limit, I from a 64-bit integer, N unary minus, + - * / R(ound) C(ompare),
    // E(scale text).
    QString Operacao;
    QString A;
    // Empty for operations with one operand; Obter then leaves its second number
    // default-constructed.
    QString B;
    // Decimal places for /, R and E, and the scale limit for TL. Values of -1 and 39 appear on
    // purpose, to reach the range checks on both sides of 0 to 38.
    int Casas = 0;
    int Modo = 0;
};

// One line of the script's output, cut at its first tab.
struct TResultado
{
    QString Marca; // the reference's coverage tag: exato, empate, inexato or -
    // Must match the line from Obter character for character, exception message included.
    QString Linha;
};

// Every draw comes from one engine, so adding, removing or moving a single draw changes all the
// cases after it for the same seed. The methods return text rather than numbers because the way a
// value is written is part of what is tested.
class TGeradorCasos
{
public:
    explicit TGeradorCasos(quint64 ASemente)
        : FAleatorio(ASemente)
    {}

    // Plain modulo on the raw 64-bit engine: the sequence is the same with every standard library.
    int Entre(int AMinimo, int AMaximo)
    {
        // Both ends are included: Entre(-2, 2) takes the remainder by 5 and gives -2 to 2. AMinimo
        // must not be greater than AMaximo; one more than it would make the divisor zero.
        return AMinimo + int(FAleatorio() % quint64(AMaximo - AMinimo + 1));
    }
    bool Chance(int APorcento) { return Entre(1, 100) <= APorcento; }
    quint64 Bits() { return FAleatorio(); }

    // The first digit may be 0 and a count of 0 gives an empty text, so this suits fractions.
    // Inteiro is the one for integer parts.
    QString Digitos(int AQuantidade)
    {
        QString texto;
        for (int i = 0; i < AQuantidade; ++i)
            texto += QChar(u'0' + Entre(0, 9));
        return texto;
    }

    // The first digit is 1 to 9, so the result has exactly ADigitos significant digits. Zero
    // digits gives "0", which DigitosComoEscritos does not count, so "0." followed by 38 digits
    // still stands at 38.
    QString Inteiro(int ADigitos)
    {
        if (ADigitos == 0)
            return QStringLiteral("0");
        return QChar(u'0' + Entre(1, 9)) + Digitos(ADigitos - 1);
    }

    QString ComFracao(const QString &AInteiro, const QString &AFracao)
    {
        return AFracao.isEmpty() ? AInteiro : AInteiro + u'.' + AFracao;
    }

    // Prices with 2 to 4 decimals, quantities and factors with 6, money totals, percentages, whole numbers.
    QString ValorERP()
    {
        switch (Entre(0, 4)) {
        case 0:
            return ComFracao(Inteiro(Entre(0, 5)), Digitos(Entre(2, 4)));
        case 1: {
            // Quantities are typed with few decimals and sent with 6: 3.500000.
            const int casas = Entre(0, 6);
            // Pads to six places whatever was drawn: casas = 1 with the digit 5 gives the fraction
            // 500000, and casas = 0 gives six zeros.
            return ComFracao(Inteiro(Entre(0, 4)), Digitos(casas) + QString(6 - casas, u'0'));
        }
        case 2:
            return ComFracao(Inteiro(Entre(1, 12)), Digitos(2));
        case 3:
            return ComFracao(QString::number(Entre(0, 100)), Digitos(Entre(2, 4)));
        default:
            return Inteiro(Entre(1, 6));
        }
    }

    // 36 to 38 significant digits with any split between integer and fraction.
    QString PertoDoLimite()
    {
        const int total = Entre(1, 4) == 1 ? 36 : Entre(37, 38);
        const int escala = Entre(0, 38);
        // With total = 36 and escala = 38 there are no integer digits left, so the text becomes
        // "0." and 38 digits. The count as written is therefore the larger of total and escala,
        // and never passes 38.
        if (escala >= total)
            return ComFracao(QStringLiteral("0"), Digitos(escala));
        return ComFracao(Inteiro(total - escala), Digitos(escala));
    }

    // 0.000...0xyz with up to 38 decimals.
    QString FracaoMinima()
    {
        const int escala = Entre(20, 38);
        const int significativos = Entre(1, 3);
        // The zeros fill whatever the significant digits leave: escala = 20 and significativos = 3
        // gives 17 zeros and three digits, exactly 20 decimals.
        return QStringLiteral("0.") + QString(escala - significativos, u'0') + Inteiro(significativos);
    }

    QString Qualquer()
    {
        const int total = Entre(1, 38);
        const int escala = Entre(0, total);
        return ComFracao(Inteiro(total - escala), Digitos(escala));
    }

    // Values that end in 5 one place past a common rounding point, so rounding meets exact ties.
    QString Meio() { return ComFracao(Inteiro(Entre(0, 6)), Digitos(Entre(0, 4)) + u'5'); }

    QString Especial()
    {
        // The long entries have exactly 38 digits, so one more digit anywhere would pass the
        // limit. 0.5, 1.5 and 2.5 separate the half modes: at 0 decimals, half to even gives 0, 2,
        // 2 and half away from zero gives 1, 2, 3. The two large integers are 2^63 - 1 and 2^64,
        // the edges of 64-bit arithmetic.
        static const QStringList Lista = {
            QString(38, u'9'),
            QStringLiteral("1") + QString(37, u'0'),
            QStringLiteral("0.") + QString(38, u'9'),
            QStringLiteral("0.") + QString(37, u'0') + u'1',
            QStringLiteral("0.") + QString(37, u'0') + u'5',
            QString(19, u'9') + u'.' + QString(19, u'9'),
            QString(37, u'9') + QStringLiteral(".5"),
            QStringLiteral("0.5"),
            QStringLiteral("1.5"),
            QStringLiteral("2.5"),
            QStringLiteral("0.05"),
            QStringLiteral("0.005"),
            QStringLiteral("1"),
            QStringLiteral("10"),
            QStringLiteral("0.1"),
            QStringLiteral("3"),
            QStringLiteral("7"),
            QStringLiteral("9223372036854775807"),
            QStringLiteral("18446744073709551616"),
        };
        return Lista.at(Entre(0, int(Lista.size()) - 1));
    }

    QString Zero()
    {
        // The same value at different written scales, up to the full 38 decimals. Once ComSinal
        // has run, these also give texts such as "-0.0".
        static const QStringList Lista = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("000"),
                                          QStringLiteral("0.") + QString(38, u'0')};
        return Lista.at(Entre(0, int(Lista.size()) - 1));
    }

    // Leading zeros (never counted) and trailing zeros (counted as written, so only while 38 digits allow).
    QString Decorar(QString ATexto)
    {
        // The zeros go in after a minus sign; placed before it they would make the text malformed.
        if (Chance(15))
            ATexto.insert(ATexto.startsWith(u'-') ? 1 : 0, QString(Entre(1, 3), u'0'));
        // Taken after the leading zeros were inserted, which is harmless because
        // DigitosComoEscritos strips them. "12.50" counts 4 digits and leaves room for 34 more
        // zeros.
        const int sobra = 38 - DigitosComoEscritos(ATexto);
        if (sobra > 0 && Chance(15)) {
            // A whole number needs its point first. Without it "12" would grow into "12000" and
            // change value, and the comparison cases rely on Decorar keeping the value.
            if (!ATexto.contains(u'.'))
                ATexto += u'.';
            ATexto += QString(Entre(1, sobra), u'0');
        }
        return ATexto;
    }

    // Expects text without a sign, since it puts a minus in front without looking. Use Oposto to
    // flip a text that may already be negative.
    QString ComSinal(const QString &ATexto) { return Chance(30) ? u'-' + ATexto : ATexto; }
    static QString Oposto(const QString &ATexto)
    {
        return ATexto.startsWith(u'-') ? ATexto.mid(1) : u'-' + ATexto;
    }

    // Shares are 40% everyday values, 20% near the limit, 8% tiny fractions, 15% free splits, 5%
    // halves, 8% special values and 4% zeros. Every source stays within 38 digits as written and
    // Decorar keeps to that, so these texts do not pass the digit limit before the operation under
    // test runs.
    QString Operando()
    {
        const int sorteio = Entre(1, 100);
        QString texto;
        if (sorteio <= 40)
            texto = ValorERP();
        else if (sorteio <= 60)
            texto = PertoDoLimite();
        else if (sorteio <= 68)
            texto = FracaoMinima();
        else if (sorteio <= 83)
            texto = Qualquer();
        else if (sorteio <= 88)
            texto = Meio();
        else if (sorteio <= 96)
            texto = Especial();
        else
            texto = Zero();
        return ComSinal(Decorar(texto));
    }

    QString Divisor()
    {
        // Mixes divisors whose quotients end (2, 8, 0.125) with ones that repeat (3, 7, 11), and
        // "0.0" for division by zero. They are used for 40% of the draws; 45% are full operands
        // and 15% everyday values.
        static const QStringList Pequenos = {
            QStringLiteral("2"),   QStringLiteral("4"),    QStringLiteral("5"),     QStringLiteral("8"),
            QStringLiteral("16"),  QStringLiteral("0.5"),  QStringLiteral("0.25"),  QStringLiteral("0.2"),
            QStringLiteral("3"),   QStringLiteral("7"),    QStringLiteral("9"),     QStringLiteral("11"),
            QStringLiteral("1"),   QStringLiteral("10"),   QStringLiteral("0.1"),   QStringLiteral("1000"),
            QStringLiteral("12"),  QStringLiteral("0.3"),  QStringLiteral("6"),     QStringLiteral("0.125"),
            QStringLiteral("0.0"), QStringLiteral("3.14"), QStringLiteral("1.000"), QStringLiteral("0.0001"),
        };
        const int sorteio = Entre(1, 100);
        if (sorteio <= 45)
            return Operando();
        if (sorteio <= 85)
            return ComSinal(Pequenos.at(Entre(0, int(Pequenos.size()) - 1)));
        return ComSinal(ValorERP());
    }

    // Most roundings in the ERP go to 0 to 6 decimals; the rest sweep the whole range.
    int Casas() { return Chance(50) ? Entre(0, 6) : Entre(0, 38); }

    // Texts that are well formed but one or two digits past the limit, as written.
    QString AcimaDoLimite()
    {
        switch (Entre(0, 3)) {
        case 0:
            return Inteiro(Entre(39, 40));
        case 1:
            return QStringLiteral("0.") + Digitos(Entre(39, 40));
        // The integer part takes 39 - escala digits, at least one and never starting with 0, so
        // the total is 39 for every split.
        case 2: {
            const int escala = Entre(1, 38);
            return ComFracao(Inteiro(39 - escala), Digitos(escala));
        }
        // The value itself fits in 38 digits; only the written zero brings the count to 39.
        default:
            return QString(38, u'9') + QStringLiteral(".0");
        }
    }

    // A random text can turn out well formed, such as "12" or "-3.5". That does no harm, because
    // the expected outcome comes from the script and not from this method's name.
    QString MalFormado()
    {
        static const QString Alfabeto = QStringLiteral("0123456789.-+e ,");
        QString texto;
        const int tamanho = Entre(1, 6);
        for (int i = 0; i < tamanho; ++i)
            texto += Alfabeto.at(Entre(0, int(Alfabeto.size()) - 1));
        return texto;
    }

    // For "-007.50" the sign goes, the integer part shrinks to "7" and the fraction adds 2, giving
    // 3. "0.05" gives 2, and "000" gives 1 because the result is never below one digit.
    static int DigitosComoEscritos(const QString &ATexto)
    {
        QString corpo = ATexto;
        if (corpo.startsWith(u'-'))
            corpo.remove(0, 1);
        const qsizetype ponto = corpo.indexOf(u'.');
        QString inteiro = ponto < 0 ? corpo : corpo.left(ponto);
        const qsizetype fracao = ponto < 0 ? 0 : corpo.size() - ponto - 1;
        while (inteiro.startsWith(u'0'))
            inteiro.remove(0, 1);
        return qMax<qsizetype>(1, inteiro.size() + fracao);
    }

private:
    std::mt19937_64 FAleatorio;
};

// 38 nines with AEscala of them after the point.
QString NovesComEscala(int AEscala)
{
    // At scale 38 no nine is left for the integer part, so a "0" has to stand before the point. At
    // scale 2 the general path gives 36 nines, the point and two nines.
    if (AEscala == 38)
        return QStringLiteral("0.") + QString(38, u'9');
    const QString noves(38 - AEscala, u'9');
    return AEscala == 0 ? noves : noves + u'.' + QString(AEscala, u'9');
}

// 10^AExpoente as plain text, -38 <= AExpoente <= 37.
QString PotenciaDe10(int AExpoente)
{
    if (AExpoente >= 0)
        return u'1' + QString(AExpoente, u'0');
    // For -3 this is "0." plus two zeros plus "1", or 0.001. The lower bound of -38 uses all 38
    // decimals, as the upper bound of 37 uses all 38 integer digits.
    return QStringLiteral("0.") + QString(-AExpoente - 1, u'0') + u'1';
}

// ABase^AExpoente in decimal digits, by repeated multiplication of the digit string.
QString Potencia(int ABase, int AExpoente)
{
    QString digitos = QStringLiteral("1");
    for (int i = 0; i < AExpoente; ++i) {
        int vaiUm = 0;
        for (qsizetype j = digitos.size() - 1; j >= 0; --j) {
            // Works from the last digit with a carry, as on paper: "25" times 5 gives 25, so 5
            // stays and 2 is carried, then 12, so 2 stays and 1 is carried, making "125". ABase
            // may be at most 10, or the final carry would not fit in the single digit put in
            // front.
            const int produto = (digitos.at(j).unicode() - u'0') * ABase + vaiUm;
            digitos[j] = QChar(u'0' + produto % 10);
            vaiUm = produto / 10;
        }
        if (vaiUm > 0)
            digitos.prepend(QChar(u'0' + vaiUm));
    }
    return digitos;
}

// Builds the whole list up front, fixed edge cases mixed with random ones. The position of a case
// in the list is its identity: the script answers in the same order and Conferir pairs the two by
// index.
QList<TCaso> GerarCasos(quint64 ASemente)
{
    TGeradorCasos g(ASemente);
    QList<TCaso> casos;
    const auto adicionar = [&casos](const QString &AOperacao, const QString &AA,
                                    const QString &AB = QString(), int ACasas = 0, int AModo = 0) {
        casos.append(TCaso{AOperacao, AA, AB, ACasas, AModo});
    };

    // No expected outcome is stated here; the script decides for each text whether it is accepted
    // and which error it gives.
    static const QStringList TextosFixos = {
        QString(),
        QStringLiteral("-"),
        QStringLiteral(".5"),
        QStringLiteral("5."),
        QStringLiteral("+5"),
        QStringLiteral(" 5"),
        QStringLiteral("5 "),
        QStringLiteral("1,5"),
        QStringLiteral("1.2.3"),
        QStringLiteral("1e3"),
        QStringLiteral("--1"),
        QStringLiteral("-.5"),
        QStringLiteral("1.-5"),
        QStringLiteral("0x10"),
        QStringLiteral("NaN"),
        QStringLiteral("Infinity"),
        QStringLiteral("1_000"),
        QStringLiteral("\u0661\u0662"),                               // Arabic-Indic digits
        QStringLiteral("\uFF15"),                                     // full-width 5
        QStringLiteral("\u00A01"),                                    // after a no-break space
        QStringLiteral("1\u202F000"),                                 // narrow no-break space as grouping
        QStringLiteral("0.") + QString(39, u'0'),                     // 39 zeros count as written
        QString(38, u'0') + QStringLiteral("1.") + QString(37, u'0'), // leading zeros never count
        QStringLiteral("340282366920938463463374607431768211455"),    // 2^128 - 1: 39 digits
        QStringLiteral("-") + QString(38, u'9'),
    };
    for (const QString &texto : TextosFixos)
        adicionar(QStringLiteral("T"), texto);
    for (int i = 0; i < 1500; ++i)
        adicionar(QStringLiteral("T"), g.Operando());
    for (int i = 0; i < 200; ++i)
        adicionar(QStringLiteral("T"), g.ComSinal(g.AcimaDoLimite()));
    for (int i = 0; i < 200; ++i)
        adicionar(QStringLiteral("T"), g.MalFormado());

    for (int i = 0; i < 400; ++i) {
        const QString texto = g.Operando();
        const qsizetype ponto = texto.indexOf(u'.');
        const int escala = ponto < 0 ? 0 : int(texto.size() - ponto - 1);
        // The limit falls within 2 of the text's own scale, so texts on both sides of it appear:
        // "1.250" has scale 3 and gets a limit from 1 to 5. The bound keeps these limits valid,
        // leaving range errors to the explicit cases that follow.
        adicionar(QStringLiteral("TL"), texto, QString(), qBound(0, escala + g.Entre(-2, 2), 38));
    }
    // The limit is checked before the text, so even an empty or bad text reports the range.
    for (const QString &texto : {QStringLiteral("1.5"), QString(), QStringLiteral("abc")})
        for (const int limite : {-1, 39})
            adicionar(QStringLiteral("TL"), texto, QString(), limite);

    for (const qint64 valor : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                               qint64(0), qint64(-1), qint64(1), qint64(-10)})
        adicionar(QStringLiteral("I"), QString::number(valor));
    // The arithmetic right shift spreads the values over all magnitudes. A shift of 0 keeps the
    // full 64 bits, while 63 leaves only 0 or -1.
    for (int i = 0; i < 300; ++i)
        adicionar(QStringLiteral("I"), QString::number(qint64(g.Bits()) >> g.Entre(0, 63)));

    // Sums whose carry or borrow crosses the 38-digit limit at every scale.
    for (int escala = 0; escala <= 38; ++escala) {
        const QString noves = NovesComEscala(escala);
        // One unit in the last place of noves. Adding it carries through all 38 nines and gives
        // exactly 10^(38 - escala): the 39-digit 10^38 at scale 0, but 10^36 at scale 2.
        const QString ulp =
            escala == 0 ? QStringLiteral("1") : QStringLiteral("0.") + QString(escala - 1, u'0') + u'1';
        // The first three cases reach the same magnitude by different mixes of operator and sign.
        // The fourth moves away from the limit and only changes the last 9 into an 8.
        adicionar(QStringLiteral("+"), noves, ulp);
        adicionar(QStringLiteral("-"), noves, u'-' + ulp);
        adicionar(QStringLiteral("-"), u'-' + noves, ulp);
        adicionar(QStringLiteral("+"), noves, u'-' + ulp);
        adicionar(QStringLiteral("*"), noves, noves);
        // At scale 38 this product is 10^-39, one place below the smallest unit that 38 decimals
        // can hold.
        adicionar(QStringLiteral("*"), ulp, QStringLiteral("0.1"));
        adicionar(QStringLiteral("*"), ulp, QStringLiteral("10"));
    }
    for (const QString &operacao : {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*")}) {
        for (int i = 0; i < 1500; ++i) {
            const QString a = g.Operando();
            // x - x and x + (-x) must give 0, never a negative zero.
            const QString b =
                g.Chance(5) ? (operacao == QStringLiteral("+") ? g.Oposto(a) : a) : g.Operando();
            adicionar(operacao, a, b);
        }
    }
    // 2^m times 2^-n written exactly (5^n / 10^n): the product of the digits runs far past 128 bits while the
    // normalised result is a short power of two.
    for (int i = 0; i < 200; ++i) {
        const int n = g.Entre(1, 38);
        const QString potenciaDe5 = Potencia(5, n);
        // Pads 5^n with zeros to n places, so n = 4 turns 625 into 0.0625. The zero count cannot
        // go negative, since 5^n has at most n digits for n from 1 up.
        const QString metadeN =
            QStringLiteral("0.") + QString(n - int(potenciaDe5.size()), u'0') + potenciaDe5;
        // 126 is the largest exponent allowed here because 2^126 has 38 digits and 2^127 has 39,
        // which would be over the limit before any multiplication.
        const QString potenciaDe2 = Potencia(2, g.Entre(0, 126));
        adicionar(QStringLiteral("*"), g.ComSinal(potenciaDe2), g.ComSinal(metadeN));
        const int casas = g.Casas();
        // The signs are drawn again on each pass, so the five modes of one quotient may meet
        // different signs. In the loops that draw a and b beforehand, all modes see the same
        // operands.
        for (int modo = 0; modo < QuantidadeModos; ++modo)
            adicionar(QStringLiteral("/"), g.ComSinal(potenciaDe2), g.ComSinal(Potencia(2, n)), casas, modo);
    }
    for (int i = 0; i < 300; ++i)
        adicionar(QStringLiteral("N"), g.Operando());

    for (int i = 0; i < 3000; ++i) {
        const QString a = g.Operando();
        const QString b = g.Divisor();
        const int casas = g.Casas();
        for (int modo = 0; modo < QuantidadeModos; ++modo)
            adicionar(QStringLiteral("/"), a, b, casas, modo);
    }
    // Each of the 30 pairs is divided at all 39 scales in all five modes, 5850 cases, so every
    // number of places is reached with the same operands.
    for (int i = 0; i < 30; ++i) {
        const QString a = i % 2 == 0 ? g.ComSinal(g.ValorERP()) : g.Operando();
        const QString b = g.Divisor();
        for (int casas = 0; casas <= 38; ++casas)
            for (int modo = 0; modo < QuantidadeModos; ++modo)
                adicionar(QStringLiteral("/"), a, b, casas, modo);
    }
    // Exact ties by construction: a value whose last digit is odd, divided by 2 (or by 8), leaves exactly
    // half a unit at the place each divisor's shift puts it.
    const QList<QPair<QString, int>> metades = {{QStringLiteral("2"), 0},  {QStringLiteral("0.2"), -1},
                                                {QStringLiteral("20"), 1}, {QStringLiteral("0.02"), -2},
                                                {QStringLiteral("8"), 2},  {QStringLiteral("200"), 2}};
    for (int i = 0; i < 600; ++i) {
        QString a = g.Chance(60) ? g.ValorERP() : (g.Chance(50) ? g.Meio() : g.PertoDoLimite());
        // The last digit becomes 1, 3, 5, 7 or 9. An even digit divided by 2 would leave no half
        // and so no tie.
        a.back() = QChar(u'1' + 2 * g.Entre(0, 4));
        a = g.ComSinal(a);
        const auto &[divisor, deslocamento] = metades.at(g.Entre(0, int(metades.size()) - 1));
        const qsizetype ponto = a.indexOf(u'.');
        // Adds the divisor's shift to the scale of a. 1.25 / 2 = 0.625 is a tie at 2 places, 1.25
        // / 0.2 = 6.25 at 1 place and 1.25 / 8 = 0.15625 at 4 places. Where the sum falls outside
        // 0 to 38 the bound moves it, and the case may then be no tie: 3 / 0.02 = 150 at 0 places
        // is exact.
        const int casas = qBound(0, (ponto < 0 ? 0 : int(a.size() - ponto - 1)) + deslocamento, 38);
        for (int modo = 0; modo < QuantidadeModos; ++modo)
            adicionar(QStringLiteral("/"), a, g.ComSinal(divisor), casas, modo);
    }
    // Quotients at the edge of 38 digits, where rounding up alone can add the digit that overflows.
    const QStringList quaseUm = {QStringLiteral("0.") + QString(38, u'9'),
                                 QStringLiteral("0.") + QString(37, u'9') + u'8',
                                 QStringLiteral("0.") + QString(19, u'9'),
                                 QStringLiteral("1.") + QString(36, u'0') + u'1',
                                 QStringLiteral("3"),
                                 QStringLiteral("0.7")};
    // 38 nines divided by "0." and 38 nines is exactly 10^38, which needs 39 digits. Asking for
    // one place fewer, the same and one more than the dividend's scale puts the quotients on both
    // sides of the limit.
    for (int escala = 0; escala <= 38; ++escala) {
        const QString noves = NovesComEscala(escala);
        for (const QString &divisor : quaseUm)
            for (int casas = qMax(0, escala - 1); casas <= qMin(38, escala + 1); ++casas)
                for (int modo = 0; modo < QuantidadeModos; ++modo)
                    adicionar(QStringLiteral("/"), g.ComSinal(noves), g.ComSinal(divisor), casas, modo);
    }
    // Powers of ten: quotients and products land exactly on 10^37 (38 digits, fits) and 10^38 (39,
    // overflows).
    for (int i = 0; i < 300; ++i) {
        const int p = g.Entre(-38, 37);
        const int r = g.Entre(-38, 37);
        const QString a = g.ComSinal(PotenciaDe10(p));
        const QString b = g.ComSinal(PotenciaDe10(r));
        adicionar(QStringLiteral("*"), a, b);
        // The quotient is 10^(p - r). With p = 2 and r = 1 it is 10, which takes 38 digits when
        // written with 36 decimals and 39 with 37. Differences that would need places outside 0 to
        // 38 are skipped.
        for (const int casas : {37 - (p - r), 38 - (p - r)})
            if (casas >= 0 && casas <= 38)
                adicionar(QStringLiteral("/"), a, b, casas, g.Entre(0, QuantidadeModos - 1));
    }
    // The only divisions asked for with places outside 0 to 38, and divisao needs both to count as
    // FAIXA. The zero divisor makes two errors possible at once, so these cases also settle which
    // one is reported.
    for (const int casas : {-1, 39})
        adicionar(QStringLiteral("/"), QStringLiteral("1"), QStringLiteral("0"), casas);

    for (int i = 0; i < 1500; ++i) {
        const QString a = g.Chance(30) ? g.ComSinal(g.Meio()) : g.Operando();
        const int casas = g.Casas();
        for (int modo = 0; modo < QuantidadeModos; ++modo)
            adicionar(QStringLiteral("R"), a, QString(), casas, modo);
    }
    for (int i = 0; i < 30; ++i) {
        const QString a = i % 2 == 0 ? g.ComSinal(g.Meio()) : g.Operando();
        for (int casas = 0; casas <= 38; ++casas)
            for (int modo = 0; modo < QuantidadeModos; ++modo)
                adicionar(QStringLiteral("R"), a, QString(), casas, modo);
    }
    // Exact ties: the last digit is 5 and the rounding drops exactly that digit.
    for (int i = 0; i < 300; ++i) {
        QString a = g.Chance(60) ? g.Meio() : g.PertoDoLimite();
        // Only PertoDoLimite can give a text without a point. Below 38 digits there is room to add
        // ".5"; at 38 the point is set before the last digit instead, so the count stays at 38.
        if (!a.contains(u'.')) {
            if (TGeradorCasos::DigitosComoEscritos(a) < 38)
                a += QStringLiteral(".5");
            else
                a.insert(a.size() - 1, u'.');
        }
        a.back() = u'5';
        a = g.ComSinal(a);
        // One place fewer than the text has: "12.345" has 6 characters with the point at index 2,
        // giving 2 places and dropping just the 5. A sign shifts the size and the index alike, so
        // the result stays the same.
        const int casas = int(a.size() - a.indexOf(u'.') - 2);
        for (int modo = 0; modo < QuantidadeModos; ++modo)
            adicionar(QStringLiteral("R"), a, QString(), casas, modo);
    }
    for (const int casas : {-1, 39})
        adicionar(QStringLiteral("R"), QStringLiteral("1.5"), QString(), casas);

    for (int i = 0; i < 1500; ++i) {
        const QString a = g.Operando();
        QString b;
        // Two independent operands are rarely equal or close, so three of the four choices derive
        // b from a to reach equality, near misses and opposite signs.
        switch (g.Entre(0, 3)) {
        case 0: // the same value written otherwise (or the same text)
            b = g.Decorar(a);
            break;
        case 1: { // a neighbour: the last digit changed
            b = a;
            const QChar ultimo = b.back();
            // Turns "1.24" into "1.25" and "1.29" into "1.28". Stepping down from 9 avoids a
            // carry, so the text keeps its length and all its other digits.
            b.back() = ultimo == u'9' ? u'8' : QChar(ultimo.unicode() + 1);
            break;
        }
        case 2: // the opposite
            b = g.Oposto(a);
            break;
        default:
            b = g.Operando();
        }
        adicionar(QStringLiteral("C"), a, b);
    }

    // About 2% of the 1500 cases, some 30, ask for 39 places and go past the range; the others
    // stay within 0 to 38.
    for (int i = 0; i < 1500; ++i)
        adicionar(QStringLiteral("E"), g.Operando(), QString(), g.Chance(2) ? 39 : g.Entre(0, 38));
    return casos;
}

// Scale and precision are printed beside the text, so a number that prints correctly but reports
// the wrong scale or precision still counts as a divergence. The field order is part of the format
// shared with the script.
QString LinhaValor(const TNumeroDecimal &AValor)
{
    return QStringLiteral("OK\t%1\t%2\t%3")
        .arg(AValor.ParaTextoInvariante(), QString::number(AValor.Escala()),
             QString::number(AValor.Precisao()));
}

// The outcome as the reference prints it; an unexpected exception class shows up as its own tag.
QString Executar(const std::function<QString()> &AOperacao)
{
    // C++ takes the first handler that matches, so the exact classes come before Exception and
    // std::exception. A general handler placed earlier would catch the specific errors and lose
    // their tag.
    try {
        return AOperacao();
    } catch (const ENumeroDecimalEstouro &e) {
        return QStringLiteral("ESTOURO\t") + e.Message();
    } catch (const ENumeroDecimalDivisaoPorZero &e) {
        return QStringLiteral("DIVZERO\t") + e.Message();
    } catch (const ENumeroDecimalEscalaExcedida &e) {
        return QStringLiteral("ESCALA\t") + e.Message();
    } catch (const ENumeroDecimalInvalido &e) {
        return QStringLiteral("INVALIDO\t") + e.Message();
    } catch (const EArgumentOutOfRangeException &e) {
        return QStringLiteral("FAIXA\t") + e.Message();
    } catch (const Exception &e) {
        return QStringLiteral("OUTRA EXCECAO\t") + e.Message();
    } catch (const std::exception &e) {
        return QStringLiteral("EXCECAO C++\t") + QString::fromLocal8Bit(e.what());
    }
}

// Parsing, plus what every parsed value must satisfy: the canonical text and the packed BCD read back to the
// same value, and the Tentar form agrees (false and zero where the raising form raises).
QString Analisar(const TCaso &ACaso)
{
    const bool comLimite = ACaso.Operacao == QStringLiteral("TL");
    // Each failed round trip appends another field to the line. The script knows nothing of these
    // fields, so the line no longer matches and the case is reported with the reason in it.
    QString linha = Executar([&] {
        const TNumeroDecimal valor = comLimite ? TNumeroDecimal::DeTextoInvariante(ACaso.A, ACaso.Casas)
                                               : TNumeroDecimal::DeTextoInvariante(ACaso.A);
        QString texto = LinhaValor(valor);
        const TNumeroDecimal relido = TNumeroDecimal::DeTextoInvariante(valor.ParaTextoInvariante());
        if (!(relido == valor) || relido.ParaTextoInvariante() != valor.ParaTextoInvariante())
            texto += QStringLiteral("\trelido do texto canônico: ") + relido.ParaTextoInvariante();
        const TNumeroDecimal doBcd = TNumeroDecimal::DeBcd(valor.ParaBcd());
        if (!(doBcd == valor))
            texto += QStringLiteral("\trelido do BCD: ") + doBcd.ParaTextoInvariante();
        return texto;
    });
    const QString tentativa = Executar([&] {
        // Starts at 7 so that a failed attempt that leaves the value untouched can be told from
        // one that resets it to zero.
        TNumeroDecimal valor = TNumeroDecimal::DeInteiro(7);
        const bool aceito = comLimite ? TNumeroDecimal::TentarDeTextoInvariante(ACaso.A, ACaso.Casas, valor)
                                      : TNumeroDecimal::TentarDeTextoInvariante(ACaso.A, valor);
        if (aceito)
            return LinhaValor(valor);
        return valor.EhZero() ? QStringLiteral("falso") : QStringLiteral("falso sem zerar o valor");
    });
    // The Tentar form must give the same value on success and raise the same error for a limit out
    // of range. For other failures it must return false. Only the first four fields are compared,
    // which leaves out any mismatch text already appended to linha.
    const bool deveRepetir =
        linha.startsWith(QStringLiteral("OK\t")) || linha.startsWith(QStringLiteral("FAIXA\t"));
    if (tentativa != (deveRepetir ? linha.section(u'\t', 0, 3) : QStringLiteral("falso")))
        linha += QStringLiteral("\tTentarDeTextoInvariante: ") + tentativa;
    return linha;
}

QString Comparar(const TNumeroDecimal &AA, const TNumeroDecimal &AB)
{
    // A std::strong_ordering can only be compared with a literal 0, so it becomes -1, 0 or 1 to be
    // printed and negated.
    const auto paraInteiro = [](std::strong_ordering AOrdem) {
        return AOrdem < 0 ? -1 : (AOrdem > 0 ? 1 : 0);
    };
    const int ordem = paraInteiro(AA <=> AB);
    const bool igual = AA == AB;
    QString linha = QStringLiteral("OK\t%1\t%2").arg(ordem).arg(igual ? 1 : 0);
    // The line to be compared holds only <=> and ==. The reversed operands and the operators !=, <
    // and >= are checked here against those two results, and any contradiction adds a field that
    // makes the line diverge.
    if (paraInteiro(AB <=> AA) != -ordem || (AB == AA) != igual || (AA != AB) == igual ||
        (AA < AB) != (ordem < 0) || (AA >= AB) != (ordem >= 0))
        linha += QStringLiteral("\toperadores incoerentes entre si");
    return linha;
}

QString Obter(const TCaso &ACaso)
{
    // Parsing cases leave before the operands are read below, because for them a rejected text may
    // be the right answer.
    if (ACaso.Operacao == QStringLiteral("T") || ACaso.Operacao == QStringLiteral("TL"))
        return Analisar(ACaso);
    if (ACaso.Operacao == QStringLiteral("I"))
        return Executar([&] { return LinhaValor(TNumeroDecimal::DeInteiro(ACaso.A.toLongLong())); });

    TNumeroDecimal a;
    TNumeroDecimal b;
    // Operands are parsed in their own Executar call, so an error while reading them carries a
    // prefix and cannot pass for an error of the operation itself.
    const QString operandos = Executar([&] {
        a = TNumeroDecimal::DeTextoInvariante(ACaso.A);
        if (!ACaso.B.isEmpty())
            b = TNumeroDecimal::DeTextoInvariante(ACaso.B);
        return QStringLiteral("OK");
    });
    if (operandos != QStringLiteral("OK"))
        return QStringLiteral("operando recusado: ") + operandos;

    const auto modo = TModoArredondamento(ACaso.Modo);
    const QString &op = ACaso.Operacao;
    return Executar([&] {
        if (op == QStringLiteral("N"))
            return LinhaValor(-a);
        if (op == QStringLiteral("+"))
            return LinhaValor(a + b);
        if (op == QStringLiteral("-"))
            return LinhaValor(a - b);
        if (op == QStringLiteral("*"))
            return LinhaValor(a * b);
        if (op == QStringLiteral("/"))
            return LinhaValor(a.Dividir(b, ACaso.Casas, modo));
        if (op == QStringLiteral("R"))
            return LinhaValor(a.Arredondar(ACaso.Casas, modo));
        if (op == QStringLiteral("E"))
            return QStringLiteral("OK\t") + a.ParaTextoComEscala(ACaso.Casas);
        if (op == QStringLiteral("C"))
            return Comparar(a, b);
        return QStringLiteral("operação desconhecida");
    });
}

// Writes the case as a call that can be read in a failure message. It has no part in the
// comparison; sums, differences and products fall through to the last line.
QString Descrever(const TCaso &ACaso)
{
    const auto aspas = [](const QString &ATexto) { return u'"' + ATexto + u'"'; };
    const QString &op = ACaso.Operacao;
    if (op == QStringLiteral("T"))
        return QStringLiteral("DeTextoInvariante(%1)").arg(aspas(ACaso.A));
    if (op == QStringLiteral("TL"))
        return QStringLiteral("DeTextoInvariante(%1, %2)").arg(aspas(ACaso.A)).arg(ACaso.Casas);
    if (op == QStringLiteral("I"))
        return QStringLiteral("DeInteiro(%1)").arg(ACaso.A);
    if (op == QStringLiteral("N"))
        return QStringLiteral("-%1").arg(aspas(ACaso.A));
    if (op == QStringLiteral("/"))
        return QStringLiteral("%1.Dividir(%2, %3, %4)")
            .arg(aspas(ACaso.A), aspas(ACaso.B), QString::number(ACaso.Casas),
                 QString::fromLatin1(NomesModos[ACaso.Modo]));
    if (op == QStringLiteral("R"))
        return QStringLiteral("%1.Arredondar(%2, %3)")
            .arg(aspas(ACaso.A), QString::number(ACaso.Casas), QString::fromLatin1(NomesModos[ACaso.Modo]));
    if (op == QStringLiteral("E"))
        return QStringLiteral("%1.ParaTextoComEscala(%2)").arg(aspas(ACaso.A)).arg(ACaso.Casas);
    if (op == QStringLiteral("C"))
        return QStringLiteral("%1 <=> %2").arg(aspas(ACaso.A), aspas(ACaso.B));
    return QStringLiteral("%1 %2 %3").arg(aspas(ACaso.A), op, aspas(ACaso.B));
}

QString Legivel(QString ALinha)
{
    return ALinha.replace(u'\t', QStringLiteral(" | "));
}

// Both maps count what the script expected, not what TNumeroDecimal returned, so the coverage
// minimums in the test slots measure the generator alone.
struct TResumo
{
    int Casos = 0;
    int Divergencias = 0;
    QMap<QString, int> Desfechos; // first field of the expected line: OK, ESTOURO, ...
    QMap<QString, int> Marcas;    // exato, empate, inexato
};

} // namespace

// Qt Test runs initTestCase before the other slots and skips them if it fails, so they can count
// on both lists being filled. The other slots only read the lists and do not depend on one
// another.
class TTesteNumeroDecimalDiferencial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void analiseDeTexto();
    void deInteiro();
    void somaSubtracaoProdutoNegacao();
    void divisao();
    void arredondamento();
    void comparacao();
    void textoComEscala();

private:
    // Compares every case whose operation is in the list and returns the counts. It does not fail
    // the test itself; the calling slot does that.
    TResumo Conferir(const QStringList &AOperacoes);

    // Also printed in the failure message, in hexadecimal, so that a failing run can be repeated.
    quint64 FSemente = SementePadrao;
    QList<TCaso> FCasos;
    QList<TResultado> FEsperados;
};

void TTesteNumeroDecimalDiferencial::initTestCase()
{
    bool valida = false;
    // Base 0 reads the prefix, so both decimal and 0x forms work, as does the form shown in the
    // failure message. An unset or unreadable value leaves the default seed in place.
    const quint64 semente = qEnvironmentVariable("QUELVORA_SEMENTE_DECIMAL").toULongLong(&valida, 0);
    if (valida)
        FSemente = semente;
    FCasos = GerarCasos(FSemente);
    qInfo("semente 0x%llx, %lld casos", static_cast<unsigned long long>(FSemente),
          static_cast<long long>(FCasos.size()));

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is needed to compute the reference outcomes");
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString entrada = pasta.filePath(QStringLiteral("casos.txt"));
    const QString saida = pasta.filePath(QStringLiteral("esperados.txt"));
    {
        // The block closes the file before the process starts. The QFile destructor flushes what
        // is still buffered; without that the script could read a cut-off list.
        QByteArray conteudo;
        for (const TCaso &caso : FCasos) {
            conteudo += QStringList{caso.Operacao, caso.A, caso.B, QString::number(caso.Casas),
                                    QString::number(caso.Modo)}
                            .join(u'\t')
                            .toUtf8();
            conteudo += '\n';
        }
        QFile arquivo(entrada);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        QCOMPARE(arquivo.write(conteudo), conteudo.size());
    }

    QProcess processo;
    processo.start(python, {QString::fromUtf8(QUELVORA_REFERENCIA_NUMERO_DECIMAL), entrada, saida});
    // Waits up to 300000 ms, or five minutes. A process that cannot start also ends up here, with
    // the cause in errorString.
    QVERIFY2(processo.waitForFinished(300000), qPrintable(processo.errorString()));
    // Finishing is not enough: a crash or a non-zero exit code also fails here, with the script's
    // error output as the message.
    QVERIFY2(processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0,
             processo.readAllStandardError().constData());

    QFile arquivo(saida);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    for (const QByteArray &linha : linhas) {
        // The line break at the end of the file leaves an empty last element after the split.
        if (linha.isEmpty())
            continue;
        const QString texto = QString::fromUtf8(linha);
        const qsizetype tab = texto.indexOf(u'\t');
        // Only the first tab separates the tag, because the rest has tabs of its own: "exato",
        // tab, "OK", tab, "1.5" and so on keeps everything from "OK" onwards in Linha.
        FEsperados.append(TResultado{texto.left(tab), texto.mid(tab + 1)});
    }
    // With one line missing or extra, each later case would be compared with another case's
    // answer.
    QCOMPARE(FEsperados.size(), FCasos.size());
}

TResumo TTesteNumeroDecimalDiferencial::Conferir(const QStringList &AOperacoes)
{
    constexpr int DivergenciasMostradas = 30;
    TResumo resumo;
    for (qsizetype i = 0; i < FCasos.size(); ++i) {
        const TCaso &caso = FCasos.at(i);
        if (!AOperacoes.contains(caso.Operacao))
            continue;
        const TResultado &esperado = FEsperados.at(i);
        ++resumo.Casos;
        ++resumo.Desfechos[esperado.Linha.section(u'\t', 0, 0)];
        ++resumo.Marcas[esperado.Marca];
        const QString obtido = Obter(caso);
        if (obtido == esperado.Linha)
            continue;
        // The counter goes on past the limit and only the printing stops, so one systematic error
        // does not flood the log and the total stays right.
        if (++resumo.Divergencias <= DivergenciasMostradas)
            qWarning("%s\n    obtido:   %s\n    esperado: %s", qUtf8Printable(Descrever(caso)),
                     qUtf8Printable(Legivel(obtido)), qUtf8Printable(Legivel(esperado.Linha)));
    }
    QStringList contagens;
    for (auto it = resumo.Desfechos.cbegin(); it != resumo.Desfechos.cend(); ++it)
        contagens << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    for (auto it = resumo.Marcas.cbegin(); it != resumo.Marcas.cend(); ++it)
        if (it.key() != QStringLiteral("-"))
            contagens << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo().noquote() << resumo.Casos << "casos:" << contagens.join(QStringLiteral(", "));
    if (resumo.Divergencias > DivergenciasMostradas)
        qWarning("... e mais %d divergências", resumo.Divergencias - DivergenciasMostradas);
    return resumo;
}

// A comparison over no case proves nothing: every operation must have been generated.
#define CONFERIR_SEM_DIVERGENCIAS(resumo)                                                                    \
    QVERIFY2((resumo).Casos > 0, "o gerador não produziu casos desta operação");                             \
    QVERIFY2((resumo).Divergencias == 0,                                                                     \
             qPrintable(QStringLiteral("%1 de %2 casos divergem da referência (semente 0x%3)")               \
                            .arg((resumo).Divergencias)                                                      \
                            .arg((resumo).Casos)                                                             \
                            .arg(FSemente, 0, 16)))

void TTesteNumeroDecimalDiferencial::analiseDeTexto()
{
    // The FAIXA minimum of 5 asked for below rests on the six TL cases with limits -1 and 39,
    // three texts with two limits each. Dropping one of those texts would break this test.
    const TResumo resumo = Conferir({QStringLiteral("T"), QStringLiteral("TL")});
    // QVERIFY2 leaves only the function it is written in, which is why this is a macro: it has to
    // end the test slot itself.
    CONFERIR_SEM_DIVERGENCIAS(resumo);
    // The generator must keep reaching every outcome, or the comparison proves little.
    for (const char *desfecho : {"OK", "ESTOURO", "INVALIDO", "ESCALA", "FAIXA"})
        QVERIFY2(resumo.Desfechos.value(QString::fromLatin1(desfecho)) >= 5, desfecho);
}

void TTesteNumeroDecimalDiferencial::deInteiro()
{
    const TResumo resumo = Conferir({QStringLiteral("I")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
}

void TTesteNumeroDecimalDiferencial::somaSubtracaoProdutoNegacao()
{
    const TResumo resumo =
        Conferir({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("N")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
    // At least 5% must overflow and at least half must succeed, so a generator that drifts towards
    // only easy or only failing operands is noticed.
    QVERIFY(resumo.Desfechos.value(QStringLiteral("ESTOURO")) >= resumo.Casos / 20);
    QVERIFY(resumo.Desfechos.value(QStringLiteral("OK")) >= resumo.Casos / 2);
}

void TTesteNumeroDecimalDiferencial::divisao()
{
    const TResumo resumo = Conferir({QStringLiteral("/")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
    QVERIFY(resumo.Desfechos.value(QStringLiteral("ESTOURO")) >= resumo.Casos / 50);
    QVERIFY(resumo.Desfechos.value(QStringLiteral("DIVZERO")) >= 10);
    // Exactly the two quotients by zero with -1 and 39 places provide these, so neither can be
    // removed.
    QVERIFY(resumo.Desfechos.value(QStringLiteral("FAIXA")) >= 2);
    // Exact ties are where the five modes part ways.
    QVERIFY(resumo.Marcas.value(QStringLiteral("empate")) >= resumo.Casos / 50);
    QVERIFY(resumo.Marcas.value(QStringLiteral("inexato")) >= resumo.Casos / 4);
}

void TTesteNumeroDecimalDiferencial::arredondamento()
{
    const TResumo resumo = Conferir({QStringLiteral("R")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
    QVERIFY(resumo.Marcas.value(QStringLiteral("empate")) >= resumo.Casos / 50);
    QVERIFY(resumo.Marcas.value(QStringLiteral("inexato")) >= resumo.Casos / 10);
}

void TTesteNumeroDecimalDiferencial::comparacao()
{
    // Each comparison line begins with OK and carries the order in later fields, so the outcome
    // counts say nothing about coverage and no minimum is set here.
    const TResumo resumo = Conferir({QStringLiteral("C")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
}

void TTesteNumeroDecimalDiferencial::textoComEscala()
{
    const TResumo resumo = Conferir({QStringLiteral("E")});
    CONFERIR_SEM_DIVERGENCIAS(resumo);
    for (const char *desfecho : {"OK", "ESTOURO", "ESCALA"})
        QVERIFY2(resumo.Desfechos.value(QString::fromLatin1(desfecho)) >= 20, desfecho);
}

QUELVORA_TESTE_GUILESS_MAIN(tst_numero_decimal_diferencial, TTesteNumeroDecimalDiferencial)

} // namespace tst_numero_decimal_diferencial

#include "tst_numero_decimal_diferencial.moc"
