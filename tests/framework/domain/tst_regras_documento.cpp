/*
 * Table-driven Qt tests for the payment rules of a document: splitting a total into instalments,
 * cutting a text of terms into parts, and reading one part as a number of days. The last two are
 * tested apart, because the splitter keeps invalid parts as typed and leaves the refusal to the
 * reader. Each data slot passes an index into a static case table, and the test looks its row up
 * again.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/regras_documento.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_regras_documento {

namespace {

QString Juntar(const QList<TNumeroDecimal> &AValores)
{
    // Two decimals are written even for whole values, so 30 appears as 30.00 in the expected
    // texts.
    QStringList textos;
    for (const TNumeroDecimal &valor : AValores)
        textos.append(valor.ParaTextoComEscala(2));
    return textos.join(u" | "_s);
}

struct TCasoParcelas
{
    const char *Nome;
    QString Total;
    int Quantidade;
    QString Esperado;
};

const QList<TCasoParcelas> &CasosParcelas()
{
    // Every instalment but the last is the total divided and rounded to cents, with halves going
    // to the even cent; the last takes what remains. So 0.05 in two gives 0.025, rounded to 0.02,
    // and leaves 0.03, while 0.07 gives 0.035, rounded to 0.04, and leaves 0.03. For 1000 in
    // seven, six times 142.86 is 857.16 and the last is 142.84, smaller than the others.
    static const QList<TCasoParcelas> casos = {
        {"sobra da divisão na última", u"100"_s, 3, u"33.33 | 33.33 | 33.34"_s},
        {"uma só leva o total", u"100.01"_s, 1, u"100.01"_s},
        {"meio centavo vai ao par de baixo", u"0.05"_s, 2, u"0.02 | 0.03"_s},
        {"meio centavo vai ao par de cima", u"0.07"_s, 2, u"0.04 | 0.03"_s},
        {"centavo só na última", u"0.01"_s, 3, u"0.00 | 0.00 | 0.01"_s},
        {"divisão exata", u"90"_s, 3, u"30.00 | 30.00 | 30.00"_s},
        {"sete parcelas", u"1000"_s, 7, u"142.86 | 142.86 | 142.86 | 142.86 | 142.86 | 142.86 | 142.84"_s},
    };
    return casos;
}

struct TCasoPrazos
{
    const char *Nome;
    QString Texto;
    QString Partes; // joined by "|"
};

const QList<TCasoPrazos> &CasosPrazos()
{
    // Slash, semicolon, comma and white space all separate, and runs of them yield no empty parts.
    // The dot does not, so "30.5" stays whole.
    static const QList<TCasoPrazos> casos = {
        {"barras", u"30/60/90"_s, u"30|60|90"_s},
        {"todos os separadores", u" 30 60;90,120 "_s, u"30|60|90|120"_s},
        {"partes vazias somem", u"30//60;;,/90"_s, u"30|60|90"_s},
        {"tabulação e quebra de linha", u"30\t60\n90"_s, u"30|60|90"_s},
        {"zero", u"0"_s, u"0"_s},
        {"parte inválida fica como digitada", u"30/x"_s, u"30|x"_s},
        {"ponto não separa", u"30.5/60"_s, u"30.5|60"_s},
        {"só separadores", u" / ; , "_s, QString()},
    };
    return casos;
}

struct TCasoPrazo
{
    const char *Nome;
    QString Parte;
    int Esperado; // -1: refused
};

const QList<TCasoPrazo> &CasosPrazo()
{
    // Only ASCII digits are accepted, with blanks around them allowed. Even a plus sign is
    // refused, and zero is a valid term.
    static const QList<TCasoPrazo> casos = {
        {"zero", u"0"_s, 0},
        {"trinta", u"30"_s, 30},
        {"brancos em volta", u" 45 "_s, 45},
        {"zeros à esquerda", u"007"_s, 7},
        {"letra", u"x"_s, -1},
        {"negativo", u"-3"_s, -1},
        {"com sinal", u"+3"_s, -1},
        {"decimal", u"1,5"_s, -1},
        {"dígito não ASCII", u"٣٠"_s, -1},
        {"longo demais para um prazo", u"123456"_s, -1},
        {"vazio", QString(), -1},
    };
    return casos;
}

} // namespace

class TTesteRegrasDocumento final : public QObject
{
    Q_OBJECT

private slots:
    void parcelas_data()
    {
        QTest::addColumn<int>("caso");
        // addRow takes a printf-style format, so the name goes in as an argument and a percent
        // sign in it would do no harm.
        for (int i = 0; i < CasosParcelas().size(); ++i)
            QTest::addRow("%s", CasosParcelas().at(i).Nome) << i;
    }

    // The instalments always add up to the total.
    void parcelas()
    {
        QFETCH(int, caso);
        const TCasoParcelas &linha = CasosParcelas().at(caso);
        const TNumeroDecimal total = TNumeroDecimal::DeTextoInvariante(linha.Total);
        const QList<TNumeroDecimal> parcelas = DividirEmParcelas(total, linha.Quantidade);
        QCOMPARE(Juntar(parcelas), linha.Esperado);
        TNumeroDecimal soma;
        for (const TNumeroDecimal &parcela : parcelas)
            soma = soma + parcela;
        // The sum is compared as a decimal with the total itself, not through the two-decimal
        // text.
        QCOMPARE(soma, total);
    }

    void parcelasSemQuantidade()
    {
        // A count of zero must raise the argument exception, not return an empty list.
        QVERIFY_THROWS_EXCEPTION(EArgumentException, DividirEmParcelas(TNumeroDecimal::DeInteiro(10), 0));
    }

    void prazos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosPrazos().size(); ++i)
            QTest::addRow("%s", CasosPrazos().at(i).Nome) << i;
    }

    void prazos()
    {
        QFETCH(int, caso);
        const TCasoPrazos &linha = CasosPrazos().at(caso);
        QCOMPARE(SepararPrazos(linha.Texto).join(u'|'), linha.Partes);
    }

    void prazoEmDias_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosPrazo().size(); ++i)
            QTest::addRow("%s", CasosPrazo().at(i).Nome) << i;
    }

    // A refused part leaves the days as they were.
    void prazoEmDias()
    {
        QFETCH(int, caso);
        const TCasoPrazo &linha = CasosPrazo().at(caso);
        // Starting at the value that marks a refusal lets one comparison serve both outcomes: the
        // days read, or the -1 left untouched.
        int dias = -1;
        QCOMPARE(TentarLerPrazoEmDias(linha.Parte, dias), linha.Esperado >= 0);
        QCOMPARE(dias, linha.Esperado);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_regras_documento, TTesteRegrasDocumento)

} // namespace tst_regras_documento

#include "tst_regras_documento.moc"
