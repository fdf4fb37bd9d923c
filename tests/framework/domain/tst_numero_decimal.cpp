/*
 * Checks TNumeroDecimal, an exact decimal of at most 38 digits, from parsing and formatting
 * through arithmetic, rounding and comparison to its BCD and JSON forms. In the table-driven tests
 * a _data() function fills the rows and the function of the same name runs once per row. Where a
 * refusal is an expected result, Capturar() turns the exception into a TFalha and its message, so
 * the same body can check values and failures. Results are mostly compared by their canonical
 * text, which has no trailing zeros and no negative zero.
 */
#include "framework/base/formato_regional.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/domain/numero_decimal.h"
#include "tests/support/programa_testes.h"

#include <QTest>

namespace tst_numero_decimal {

namespace {

// Shorthand for literals in invariant format. A malformed literal raises here, so inside
// Capturar() a bad operand would be reported as if the operation under test had failed.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// The largest value that fits in 38 digits. One more digit, or adding 10 to it, must overflow.
const QString GTrintaEOitoNoves = QString(38, QLatin1Char('9'));

// The tables store these as int, so they are cast on both sides of each comparison and need no
// metatype of their own.
enum TFalha
{
    Nenhuma,
    Invalido,
    Estouro,
    Escala,
    Faixa,
    DivisaoPorZero
};

// Runs AChamada and answers which failure it raised, with its message.
template<typename F>
TFalha Capturar(F &&AChamada, QString &AMensagem)
{
    // AMensagem is written only when something is raised. That lets paraTextoComEscala() and
    // aritmetica() pass one string both as the result and as the message. An exception of a type
    // not listed here passes through and fails the test.
    try {
        AChamada();
        return Nenhuma;
    } catch (const ENumeroDecimalInvalido &e) {
        AMensagem = e.Message();
        return Invalido;
    } catch (const ENumeroDecimalEstouro &e) {
        AMensagem = e.Message();
        return Estouro;
    } catch (const ENumeroDecimalEscalaExcedida &e) {
        AMensagem = e.Message();
        return Escala;
    } catch (const ENumeroDecimalDivisaoPorZero &e) {
        AMensagem = e.Message();
        return DivisaoPorZero;
    } catch (const EArgumentOutOfRangeException &e) {
        AMensagem = e.Message();
        return Faixa;
    }
}

} // namespace

} // namespace tst_numero_decimal

// The macro specializes a Qt template, so it has to stand at global scope; that is why the
// namespace is closed above and opened again below. The division and rounding tables keep this
// type in a column.
Q_DECLARE_METATYPE(TModoArredondamento)

namespace tst_numero_decimal {

class TTesteNumeroDecimal final : public QObject
{
    Q_OBJECT

private slots:
    void analisar_data()
    {
        QTest::addColumn<QString>("texto");
        // The value -2 is special as well: analisar() turns it into an explicit limit of -1,
        // because -1 in this column already means that no limit is passed.
        QTest::addColumn<int>("casasMaximas"); // -1: none
        QTest::addColumn<QString>("canonico"); // the value's text, or the failure message
        QTest::addColumn<int>("falha");
        QTest::addColumn<int>("escala");
        // Counts the digits from the first significant one, but is not smaller than the scale:
        // 1234.05 has 6, and 0.05 has 2 although only the 5 is significant. Zero has 1.
        QTest::addColumn<int>("precisao");

        const auto ok = [](const char *nome, const QString &texto, const QString &canonico, int escala,
                           int precisao, int casas = -1) {
            QTest::newRow(nome) << texto << casas << canonico << int(Nenhuma) << escala << precisao;
        };
        const auto falha = [](const char *nome, const QString &texto, TFalha tipo, const QString &mensagem,
                              int casas = -1) {
            QTest::newRow(nome) << texto << casas << mensagem << int(tipo) << 0 << 0;
        };
        // The message quotes the text exactly as it was given, so the expected one can be built
        // from the input. Empty text has a message of its own and goes through falha() instead.
        const auto invalido = [&](const char *nome, const QString &texto) {
            falha(nome, texto, Invalido, QStringLiteral("O valor decimal \"%1\" é inválido.").arg(texto));
        };
        const QString estouro = QStringLiteral("O valor decimal excede a precisão máxima de 38 dígitos.");

        ok("zero", QStringLiteral("0"), QStringLiteral("0"), 0, 1);
        ok("menos zero", QStringLiteral("-0"), QStringLiteral("0"), 0, 1);
        // The sign and the decimal places of a zero are both dropped, so every spelling of zero
        // ends with scale 0 and precision 1.
        ok("menos zero com casas", QStringLiteral("-0.000"), QStringLiteral("0"), 0, 1);
        ok("zeros a esquerda", QStringLiteral("000"), QStringLiteral("0"), 0, 1);
        ok("007.50", QStringLiteral("007.50"), QStringLiteral("7.5"), 1, 2);
        ok("negativo", QStringLiteral("-1234.05"), QStringLiteral("-1234.05"), 2, 6);
        ok("fracao pequena", QStringLiteral("0.05"), QStringLiteral("0.05"), 2, 2);
        ok("38 noves", GTrintaEOitoNoves, GTrintaEOitoNoves, 0, 38);
        // The zero before the point does not count towards the 38 digits; otherwise this text
        // would have 39 and overflow.
        ok("38 casas", QStringLiteral("0.") + GTrintaEOitoNoves, QStringLiteral("0.") + GTrintaEOitoNoves, 38,
           38);
        ok("38 casas quase todas zero",
           QStringLiteral("0.") + QString(37, QLatin1Char('0')) + QLatin1Char('1'),
           QStringLiteral("0.") + QString(37, QLatin1Char('0')) + QLatin1Char('1'), 38, 38);
        ok("inteiro de 19 digitos", QStringLiteral("1234567890123456789"),
           QStringLiteral("1234567890123456789"), 0, 19);
        ok("dentro do limite de casas", QStringLiteral("1.50"), QStringLiteral("1.5"), 1, 2, 2);

        falha("vazio", QString(), Invalido, QStringLiteral("O valor decimal não pode ser vazio."));
        invalido("ponto inicial", QStringLiteral(".5"));
        invalido("ponto final", QStringLiteral("5."));
        invalido("mais", QStringLiteral("+5"));
        invalido("branco antes", QStringLiteral(" 5"));
        invalido("branco depois", QStringLiteral("5 "));
        invalido("virgula", QStringLiteral("1,5"));
        invalido("dois pontos", QStringLiteral("1.2.3"));
        invalido("expoente", QStringLiteral("1e3"));
        invalido("so menos", QStringLiteral("-"));
        invalido("menos duplo", QStringLiteral("--1"));
        // U+0663 is a digit to Unicode, and QChar::isDigit() accepts it. The parser has to test
        // for 0 to 9 only.
        invalido("digito arabe", QStringLiteral("1\u0663"));
        invalido("milhares", QStringLiteral("1.234,5"));
        falha("39 noves", QString(39, QLatin1Char('9')), Estouro, estouro);
        falha("39 casas", QStringLiteral("0.") + QString(39, QLatin1Char('1')), Estouro, estouro);
        // The digit limit applies to the text as written, before trailing zeros are dropped. The
        // value here is plain zero, yet its 39 places still overflow.
        falha("39 casas de zeros", QStringLiteral("0.") + QString(39, QLatin1Char('0')), Estouro, estouro);
        // The scale limit also looks at the written places: 1.500 has three and is refused with a
        // limit of 2, even though the value would be kept as 1.5. Compare 1.50 above, which passes
        // with the same limit and ends with scale 1.
        falha("zeros finais contam no limite", QStringLiteral("1.500"), Escala,
              QStringLiteral("O valor \"1.500\" possui mais de 2 casas decimais."), 2);
        falha("limite fora da faixa", QStringLiteral("1"), Faixa,
              QStringLiteral("A escala deve estar entre 0 e 38 casas."), 39);
        falha("limite negativo", QStringLiteral("1"), Faixa,
              QStringLiteral("A escala deve estar entre 0 e 38 casas."), -2);
    }

    void analisar()
    {
        QFETCH(QString, texto);
        QFETCH(int, casasMaximas);
        QFETCH(QString, canonico);
        QFETCH(int, falha);
        QFETCH(int, escala);
        QFETCH(int, precisao);

        TNumeroDecimal valor;
        QString mensagem;
        // Maps the table's -2 to a real limit of -1, which must be refused as out of range. The
        // later test on casasMaximas keeps this case apart from the rows that pass no limit and
        // take the overload without one.
        const int limite = casasMaximas == -2 ? -1 : casasMaximas;
        const TFalha obtida = Capturar(
            [&] {
                valor = limite == -1 && casasMaximas != -2 ? TNumeroDecimal::DeTextoInvariante(texto)
                                                           : TNumeroDecimal::DeTextoInvariante(texto, limite);
            },
            mensagem);
        QCOMPARE(int(obtida), falha);
        if (falha == Nenhuma) {
            QCOMPARE(valor.ParaTextoInvariante(), canonico);
            QCOMPARE(valor.ToString(), canonico);
            QCOMPARE(valor.Escala(), escala);
            QCOMPARE(valor.Precisao(), precisao);
            // The canonical text must parse back to the same value, so writing and reading again
            // loses nothing.
            QCOMPARE(TNumeroDecimal::DeTextoInvariante(canonico), valor);
        } else {
            QCOMPARE(mensagem, canonico);
        }

        // The Tentar forms answer false where parsing fails, but a limit out of range still raises.
        TNumeroDecimal tentado = D("7");
        if (falha == Faixa) {
            QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException,
                                     TNumeroDecimal::TentarDeTextoInvariante(texto, limite, tentado));
        } else {
            const bool aceito = casasMaximas == -1
                                    ? TNumeroDecimal::TentarDeTextoInvariante(texto, tentado)
                                    : TNumeroDecimal::TentarDeTextoInvariante(texto, limite, tentado);
            QCOMPARE(aceito, falha == Nenhuma);
            QCOMPARE(tentado, falha == Nenhuma ? valor : TNumeroDecimal::Zero());
        }
    }

    void textoFormatado()
    {
        const TFormatSettings br = TFormatSettings::PtBR();
        QCOMPARE(TNumeroDecimal::DeTextoFormatado(QStringLiteral("-1234,5"), br), D("-1234.5"));
        // Reading formatted text accepts the locale's decimal separator but not its thousands
        // separator, so text written by ParaTextoFormatadoComMilhares() cannot be read back once
        // it has groups.
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimalInvalido,
                                 TNumeroDecimal::DeTextoFormatado(QStringLiteral("1.234,5"), br));
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimalEscalaExcedida,
                                 TNumeroDecimal::DeTextoFormatado(QStringLiteral("1,234"), br, 2));
        TNumeroDecimal valor;
        // In pt-BR the point is not the decimal separator. Refusing 1.5 keeps it from being read
        // as 15.
        QVERIFY(!TNumeroDecimal::TentarDeTextoFormatado(QStringLiteral("1.5"), br, valor));
        QVERIFY(TNumeroDecimal::TentarDeTextoFormatado(QStringLiteral("0,10"), br, 2, valor));
        QCOMPARE(valor, D("0.1"));

        // Groups are counted from the decimal separator leftwards, and the sign is not a digit:
        // 123 gets no separator, 1234 gets one, and -1234567.5 must not gain one right after the
        // minus.
        QCOMPARE(D("-1234567.5").ParaTextoFormatadoComMilhares(2, br), QStringLiteral("-1.234.567,50"));
        QCOMPARE(D("123").ParaTextoFormatadoComMilhares(0, br), QStringLiteral("123"));
        QCOMPARE(D("1234").ParaTextoFormatadoComMilhares(0, br), QStringLiteral("1.234"));
        QCOMPARE(D("123456").ParaTextoFormatadoComMilhares(1, br), QStringLiteral("123.456,0"));
        QCOMPARE(D("-0.5").ParaTextoFormatadoComMilhares(2, br), QStringLiteral("-0,50"));
        TFormatSettings semMilhares = br;
        // A null QChar means there is no thousands separator, so the digits are written without
        // groups and no null character gets into the text.
        semMilhares.ThousandSeparator = QChar();
        QCOMPARE(D("1234567").ParaTextoFormatadoComMilhares(2, semMilhares), QStringLiteral("1234567,00"));
        QCOMPARE(D("1234.5").ParaTextoFormatado(br), QStringLiteral("1234,5"));
        QCOMPARE(D("1234.5").ParaTextoFormatado(3, br), QStringLiteral("1234,500"));
    }

    void paraTextoComEscala_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado"); // or the message
        QTest::addColumn<int>("falha");

        QTest::newRow("1.5 com 2") << QStringLiteral("1.5") << 2 << QStringLiteral("1.50") << int(Nenhuma);
        QTest::newRow("zero com 0") << QStringLiteral("0") << 0 << QStringLiteral("0") << int(Nenhuma);
        QTest::newRow("inteiro com 4")
            << QStringLiteral("-7") << 4 << QStringLiteral("-7.0000") << int(Nenhuma);
        // Writing with a fixed scale pads but does not round: 1.505 does not fit in 2 places and
        // is refused, and the caller has to round first.
        QTest::newRow("1.505 com 2") << QStringLiteral("1.505") << 2
                                     << QStringLiteral(
                                            "O valor possui 3 casas decimais e não cabe na escala 2 sem "
                                            "arredondamento.")
                                     << int(Escala);
        // Padding zeros count as digits here: 36 digits plus 2 places make exactly 38 and fit,
        // while 37 plus 2 make 39 and overflow.
        QTest::newRow("36 digitos com 2")
            << QString(36, QLatin1Char('9')) << 2 << QString(36, QLatin1Char('9')) + QStringLiteral(".00")
            << int(Nenhuma);
        QTest::newRow("37 digitos com 2")
            << QString(37, QLatin1Char('9')) << 2
            << QStringLiteral("O valor decimal excede a precisão máxima de 38 dígitos.") << int(Estouro);
        QTest::newRow("casas fora da faixa")
            << QStringLiteral("1") << 39 << QStringLiteral("A escala deve estar entre 0 e 38 casas.")
            << int(Faixa);
    }

    void paraTextoComEscala()
    {
        QFETCH(QString, valor);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QFETCH(int, falha);
        QString texto;
        const TFalha obtida = Capturar(
            [&] { texto = TNumeroDecimal::DeTextoInvariante(valor).ParaTextoComEscala(casas); }, texto);
        QCOMPARE(int(obtida), falha);
        QCOMPARE(texto, esperado);
    }

    void dividir_data()
    {
        QTest::addColumn<QString>("dividendo");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<TModoArredondamento>("modo");
        QTest::addColumn<QString>("esperado");

        // The names below are matched to the modes by position, and so is the index 4 tested in
        // the loop. It is the only mode that lifts 0.33333... to 0.3334; keep the order when
        // adding a mode.
        const QList<TModoArredondamento> modos = {maMeioParaPar, maMeioParaLongeDeZero, maTruncar,
                                                  maParaMenosInfinito, maParaMaisInfinito};
        const char *nomes[] = {"par", "longe", "truncar", "menos inf", "mais inf"};
        for (int m = 0; m < 5; ++m) {
            QTest::addRow("1/3 %s", nomes[m])
                << QStringLiteral("1") << QStringLiteral("3") << 4 << modos[m]
                << (m == 4 ? QStringLiteral("0.3334") : QStringLiteral("0.3333"));
        }
        const auto linha = [](const char *nome, const char *a, const char *b, int casas,
                              TModoArredondamento modo, const char *esperado) {
            QTest::newRow(nome) << QString::fromLatin1(a) << QString::fromLatin1(b) << casas << modo
                                << QString::fromLatin1(esperado);
        };
        linha("-1/3 menos inf", "-1", "3", 4, maParaMenosInfinito, "-0.3334");
        linha("-1/3 mais inf", "-1", "3", 4, maParaMaisInfinito, "-0.3333");
        // Exact ties separate the two half modes: 2.5 goes to the even 2 or away from zero to 3,
        // while 3.5 gives 4 in both because 4 is already the even neighbour.
        linha("2.5 par", "2.5", "1", 0, maMeioParaPar, "2");
        linha("2.5 longe", "2.5", "1", 0, maMeioParaLongeDeZero, "3");
        linha("3.5 par", "3.5", "1", 0, maMeioParaPar, "4");
        linha("3.5 longe", "3.5", "1", 0, maMeioParaLongeDeZero, "4");
        linha("-2.5 longe", "-2.5", "1", 0, maMeioParaLongeDeZero, "-3");
        linha("-2.5 par", "-2.5", "1", 0, maMeioParaPar, "-2");
        linha("-0.001 menos inf", "-0.001", "1", 2, maParaMenosInfinito, "-0.01");
        // Truncating leaves -0.00, which must come out as 0 without the sign. The row above shows
        // the same operands rounding down to -0.01 instead.
        linha("-0.001 truncar sem zero negativo", "-0.001", "1", 2, maTruncar, "0");
        linha("0/5", "0", "5", 2, maMeioParaPar, "0");
        linha("divisor negativo", "10", "-4", 1, maMeioParaPar, "-2.5");
        linha("dois negativos", "-10", "-4", 0, maMeioParaPar, "2");
        linha("casas do divisor", "1.00", "0.03", 2, maMeioParaLongeDeZero, "33.33");
        linha("preco unitario", "1234.56", "3.5", 4, maMeioParaLongeDeZero, "352.7314");
        linha("38 casas", "1", "7", 38, maMeioParaPar, "0.14285714285714285714285714285714285714");
        linha("quociente longo exato", "99999999999999999999999999999999999999", "3", 0, maTruncar,
              "33333333333333333333333333333333333333");
        // The dividend already uses 38 digits, and 128 bits hold only about 3.4 x 10^38. Removing
        // the decimal place of 1.5 multiplies it by 10, which no longer fits, so the division
        // needs a wider intermediate.
        linha("numerador alem de 128 bits", "99999999999999999999.999999999999999999", "1.5", 18,
              maMeioParaPar, "66666666666666666666.666666666666666666");
        linha("divisor alem de 128 bits", "1", "0.0000000000000000000000000000000000001", 0, maTruncar,
              "10000000000000000000000000000000000000");
        // The true quotient is far below the last of the 38 places, but it is not zero. Rounding
        // up must notice the remainder and give one unit in the last place, not 0.
        linha("divisor enorme", "0.00000000000000000000000000000000000001",
              "99999999999999999999999999999999999999", 38, maParaMaisInfinito,
              "0.00000000000000000000000000000000000001");
        // Rounding 9.999 to 2 places carries through every digit to 10.00, and the new trailing
        // zeros are then dropped.
        linha("arredondamento vira potencia", "9.999", "1", 2, maMeioParaPar, "10");
    }

    void dividir()
    {
        QFETCH(QString, dividendo);
        QFETCH(QString, divisor);
        QFETCH(int, casas);
        QFETCH(TModoArredondamento, modo);
        QFETCH(QString, esperado);
        const TNumeroDecimal resultado = TNumeroDecimal::DeTextoInvariante(dividendo).Dividir(
            TNumeroDecimal::DeTextoInvariante(divisor), casas, modo);
        QCOMPARE(resultado.ParaTextoInvariante(), esperado);
    }

    void falhasDaDivisao()
    {
        QString mensagem;
        for (const char *zero : {"0", "0.000", "-0"}) {
            QCOMPARE(int(Capturar([&] { D("5").Dividir(D(zero), 2, maMeioParaPar); }, mensagem)),
                     int(DivisaoPorZero));
            QCOMPARE(mensagem, QStringLiteral("Não é possível dividir por zero."));
        }
        // The text of the quotient, with all its decimals, keeps to 38 digits.
        QCOMPARE(
            int(Capturar([&] { D("10000000000000000000000000000000000000").Dividir(D("1"), 2, maTruncar); },
                         mensagem)),
            int(Estouro));
        QCOMPARE(
            int(Capturar([&] { D("1").Dividir(D("0.00000000000000000000000000000000000001"), 2, maTruncar); },
                         mensagem)),
            int(Estouro));
        // The limit is reached but not passed: with 0 places the 38 nines come back whole, where
        // any decimal place asked for would need a 39th digit.
        QCOMPARE(
            int(Capturar([&] { D(GTrintaEOitoNoves.toLatin1().constData()).Dividir(D("1"), 0, maTruncar); },
                         mensagem)),
            int(Nenhuma));
        QCOMPARE(int(Capturar([&] { D("1").Dividir(D("3"), 39, maTruncar); }, mensagem)), int(Faixa));
        QCOMPARE(mensagem, QStringLiteral("A escala deve estar entre 0 e 38 casas."));
    }

    void arredondar_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<TModoArredondamento>("modo");
        QTest::addColumn<QString>("esperado");
        // A tie at the third place goes to the even second digit: 1.005 becomes 1.00 and is
        // written as 1, while 1.015 becomes 1.02 because the 1 is odd.
        QTest::newRow("1.005 par") << QStringLiteral("1.005") << 2 << maMeioParaPar << QStringLiteral("1");
        QTest::newRow("1.015 par") << QStringLiteral("1.015") << 2 << maMeioParaPar << QStringLiteral("1.02");
        QTest::newRow("1.5 fica") << QStringLiteral("1.5") << 2 << maMeioParaPar << QStringLiteral("1.5");
        QTest::newRow("1.005 longe") << QStringLiteral("1.005") << 2 << maMeioParaLongeDeZero
                                     << QStringLiteral("1.01");
        QTest::newRow("-1.001 menos inf")
            << QStringLiteral("-1.001") << 2 << maParaMenosInfinito << QStringLiteral("-1.01");
        QTest::newRow("-1.009 mais inf")
            << QStringLiteral("-1.009") << 2 << maParaMaisInfinito << QStringLiteral("-1");
        QTest::newRow("-0.004 longe")
            << QStringLiteral("-0.004") << 2 << maMeioParaLongeDeZero << QStringLiteral("0");
        QTest::newRow("0.995 longe") << QStringLiteral("0.995") << 2 << maMeioParaLongeDeZero
                                     << QStringLiteral("1");
        // The final 1 in the 38th place puts the value just above one half, so it rounds to 1. If
        // that digit were lost, the tie would go to the even 0.
        QTest::newRow("38 casas para 0")
            << QStringLiteral("0.5") + QString(36, QLatin1Char('0')) + QLatin1Char('1') << 0 << maMeioParaPar
            << QStringLiteral("1");
    }

    void arredondar()
    {
        QFETCH(QString, valor);
        QFETCH(int, casas);
        QFETCH(TModoArredondamento, modo);
        QFETCH(QString, esperado);
        QCOMPARE(TNumeroDecimal::DeTextoInvariante(valor).Arredondar(casas, modo).ParaTextoInvariante(),
                 esperado);
    }

    void aritmetica_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("soma");
        QTest::addColumn<QString>("diferenca");
        // The mark means the same in the soma and diferenca columns.
        QTest::addColumn<QString>("produto"); // "!" = overflow

        QTest::newRow("precos") << QStringLiteral("1234.56") << QStringLiteral("3.5")
                                << QStringLiteral("1238.06") << QStringLiteral("1231.06")
                                << QStringLiteral("4320.96");
        QTest::newRow("sinais") << QStringLiteral("-2.25") << QStringLiteral("2.25") << QStringLiteral("0")
                                << QStringLiteral("-4.5") << QStringLiteral("-5.0625");
        QTest::newRow("fracoes") << QStringLiteral("0.1") << QStringLiteral("0.2") << QStringLiteral("0.3")
                                 << QStringLiteral("-0.1") << QStringLiteral("0.02");
        // Aligned to 37 places, 18 takes 39 digits, although the sum needs only 38. The limit must
        // be applied to the result and not to the aligned operands. The difference, just under 28,
        // really does need 39 digits and overflows.
        QTest::newRow("alinhamento alem de 128 bits")
            << QStringLiteral("18") << QStringLiteral("-9.9999999999999999999999999999999999999")
            << QStringLiteral("8.0000000000000000000000000000000000001") << QStringLiteral("!")
            << QStringLiteral("!");
        QTest::newRow("produto com zeros finais")
            << QStringLiteral("0.25") << QStringLiteral("4") << QStringLiteral("4.25")
            << QStringLiteral("-3.75") << QStringLiteral("1");
        // The raw product has 45 digits, but most are trailing zeros. They have to be dropped
        // before the digit limit is checked, which leaves 98765431209876543120.9876 with 24
        // digits.
        QTest::newRow("produto alem de 128 bits")
            << QStringLiteral("800000000000000000000") << QStringLiteral("0.1234567890123456789012345")
            << QStringLiteral("!") << QStringLiteral("!") << QStringLiteral("98765431209876543120.9876");
        // The product needs more than 38 decimal places. It is reported as an overflow and not
        // rounded silently to zero.
        QTest::newRow("produto com escala demais")
            << QStringLiteral("0.00000000000000000001") << QStringLiteral("0.0000000000000000001")
            << QStringLiteral("0.00000000000000000011") << QStringLiteral("-0.00000000000000000009")
            << QStringLiteral("!");
        QTest::newRow("produto grande demais")
            << GTrintaEOitoNoves << QStringLiteral("10") << QStringLiteral("!")
            << GTrintaEOitoNoves.left(36) + QStringLiteral("89") << QStringLiteral("!");
    }

    void aritmetica()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, soma);
        QFETCH(QString, diferenca);
        QFETCH(QString, produto);
        const TNumeroDecimal x = TNumeroDecimal::DeTextoInvariante(a);
        const TNumeroDecimal y = TNumeroDecimal::DeTextoInvariante(b);
        // A QCOMPARE that fails in here returns from the lambda only, so the failure is recorded
        // and the remaining operations of the row are still checked.
        const auto conferir = [](auto AOperacao, const QString &AEsperado) {
            QString texto;
            const TFalha falha = Capturar([&] { texto = AOperacao().ParaTextoInvariante(); }, texto);
            if (AEsperado == QLatin1String("!")) {
                QCOMPARE(int(falha), int(Estouro));
                QCOMPARE(texto, QStringLiteral("O valor decimal excede a precisão máxima de 38 dígitos."));
            } else {
                QCOMPARE(int(falha), int(Nenhuma));
                QCOMPARE(texto, AEsperado);
            }
        };
        conferir([&] { return x + y; }, soma);
        conferir([&] { return x - y; }, diferenca);
        conferir([&] { return x * y; }, produto);
        conferir([&] { return y * x; }, produto);
        QCOMPARE((-(-x)), x);
        QCOMPARE((-TNumeroDecimal::Zero()).ParaTextoInvariante(), QStringLiteral("0"));
    }

    void comparacao()
    {
        QVERIFY(D("1.5") == D("1.50"));
        QVERIFY(D("-0") == TNumeroDecimal());
        QVERIFY(D("-1") < D("0"));
        QVERIFY(D("-2") < D("-1.5"));
        QVERIFY(D("0.1") > D("0.099999999999999999999999999999999999"));
        // Giving both numbers one decimal place makes the larger one 39 digits long, so comparing
        // must work beyond the limit that applies to stored values.
        QVERIFY(D("99999999999999999999999999999999999999") > D("9999999999999999999999999999999999999.9"));
        QVERIFY(D("1") != D("1.0000000000000000000000000000000000001"));
        QVERIFY(D("12345678901234567890") >= D("0.00000000000000000001"));
        QVERIFY(D("-12345678901234567890") <= D("-0.00000000000000000001"));
        // The lowest qint64 has no positive counterpart in that type, so its magnitude cannot be
        // obtained by negating it as a qint64.
        QVERIFY(TNumeroDecimal::DeInteiro(std::numeric_limits<qint64>::min()) <
                TNumeroDecimal::DeInteiro(-1));
        QCOMPARE(TNumeroDecimal::DeInteiro(std::numeric_limits<qint64>::min()).ParaTextoInvariante(),
                 QStringLiteral("-9223372036854775808"));
    }

    void padraoEOpcional()
    {
        const TNumeroDecimal padrao;
        QVERIFY(padrao == TNumeroDecimal::Zero());
        QVERIFY(padrao.EhZero());
        QCOMPARE(padrao.ParaTextoInvariante(), QStringLiteral("0"));
        QCOMPARE(padrao.Precisao(), 1);

        const TNumeroDecimalOpcional ausente = TNumeroDecimalOpcional::Ausente();
        QVERIFY(!ausente.TemValor());
        // Capturar() does not handle ENumeroDecimalAusente, so this check has its own try. QFAIL
        // is reached only if reading the absent value raises nothing.
        try {
            ausente.Valor();
            QFAIL("ENumeroDecimalAusente esperada");
        } catch (const ENumeroDecimalAusente &e) {
            QCOMPARE(e.Message(), QStringLiteral("O valor decimal opcional está ausente."));
        }
        QCOMPARE(TNumeroDecimalOpcional::DeValor(D("2.5")).Valor(), D("2.5"));

        QString mensagem;
        QCOMPARE(int(Capturar([&] { D("1.234").ExigirEscalaMaxima(2); }, mensagem)), int(Escala));
        QCOMPARE(mensagem, QStringLiteral("O valor possui mais de 2 casas decimais."));
        D("1.23").ExigirEscalaMaxima(2);
    }

    void bcd()
    {
        for (const char *texto : {"0", "-1234.05", "0.05", "99999999999999999999999999999999999999",
                                  "-0.00000000000000000000000000000000000001"}) {
            const TNumeroDecimal valor = D(texto);
            QCOMPARE(TNumeroDecimal::DeBcd(valor.ParaBcd()), valor);
        }
        // With every field at zero the precision is 0, meaning there are no digits at all; that
        // reads as zero and not as an error.
        const TBcd zerado{};
        QCOMPARE(TNumeroDecimal::DeBcd(zerado), TNumeroDecimal::Zero());
        TBcd bcd{};
        // Each Fraction byte holds two digits, the high half first, so 0x12 0x50 gives 1, 2, 5 and
        // the fourth half is ignored because Precision is 3. The 0x80 bit is the sign and the 2 is
        // the number of places: -1.25.
        bcd.Precision = 3;
        bcd.SignSpecialPlaces = 0x80 | 2;
        bcd.Fraction[0] = 0x12;
        bcd.Fraction[1] = 0x50;
        QCOMPARE(TNumeroDecimal::DeBcd(bcd), D("-1.25"));
        bcd.Fraction[1] = 0xA0; // not a decimal digit
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimalInvalido, TNumeroDecimal::DeBcd(bcd));
    }

    void json()
    {
        TJSONValor objeto = TJSONValor::Objeto();
        // Decimals travel as JSON strings padded to the given scale, so 1.5 with scale 4 is
        // written as "1.5000". An absent optional is still written, as null.
        AdicionarNumeroDecimalJSON(objeto, QStringLiteral("preco"), D("1.5"), 4);
        AdicionarNumeroDecimalOpcionalJSON(objeto, QStringLiteral("desconto"),
                                           TNumeroDecimalOpcional::Ausente(), 2);
        AdicionarNumeroDecimalOpcionalJSON(objeto, QStringLiteral("total"),
                                           TNumeroDecimalOpcional::DeValor(D("-3")), 2);
        QCOMPARE(EscreverJSON(objeto),
                 QByteArray("{\"preco\":\"1.5000\",\"desconto\":null,\"total\":\"-3.00\"}"));
        QVERIFY_THROWS_EXCEPTION(ENumeroDecimalEscalaExcedida,
                                 AdicionarNumeroDecimalJSON(objeto, QStringLiteral("x"), D("1.505"), 2));

        const TJSONValor lido =
            LerJSON("{\"a\":\"1.2345\",\"b\":\"1.23456\",\"c\":1.5,\"d\":null,\"e\":\"x\"}");
        TNumeroDecimal valor;
        LerNumeroDecimalJSON(lido, QStringLiteral("a"), 4, valor);
        QCOMPARE(valor, D("1.2345"));
        // Each name fails for a different reason: five places where 4 are allowed, a JSON number
        // instead of a string, null, text that is no number, and a missing member. All of them
        // must give the same message, naming the field.
        for (const char *nome : {"b", "c", "d", "e", "ausente"}) {
            try {
                LerNumeroDecimalJSON(lido, QString::fromLatin1(nome), 4, valor);
                QFAIL(nome);
            } catch (const EJSONParseException &e) {
                QCOMPARE(e.Message(), QStringLiteral("Campo inválido: %1.").arg(QString::fromLatin1(nome)));
            }
        }
        // Starts with a value so that the check after reading null proves the variable was cleared
        // and not just left alone.
        TNumeroDecimalOpcional opcional = TNumeroDecimalOpcional::DeValor(D("9"));
        LerNumeroDecimalOpcionalJSON(lido, QStringLiteral("d"), 4, opcional);
        QVERIFY(!opcional.TemValor());
        LerNumeroDecimalOpcionalJSON(lido, QStringLiteral("ausente"), 4, opcional);
        QVERIFY(!opcional.TemValor());
        LerNumeroDecimalOpcionalJSON(lido, QStringLiteral("a"), 4, opcional);
        QCOMPARE(opcional.Valor(), D("1.2345"));
        // Optional covers only null and missing members; a JSON number is refused here just as it
        // is for a required one.
        QVERIFY_THROWS_EXCEPTION(EJSONParseException,
                                 LerNumeroDecimalOpcionalJSON(lido, QStringLiteral("c"), 4, opcional));
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_numero_decimal, TTesteNumeroDecimal)

} // namespace tst_numero_decimal

#include "tst_numero_decimal.moc"
