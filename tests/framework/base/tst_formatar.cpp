/*
 * Tests Formatar, a printf-like formatter that returns a QString, against two tables: calls with
 * the text they must give, and calls that must throw EConvertError. Each case keeps its call in a
 * lambda, because the calls differ in the number and types of their arguments. The data slots turn
 * a table into rows that carry only an index, and the test slot uses that index to find the case
 * and run it. Both slots read the same static list, so an index stays valid between them.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QTest>

#include <functional>
#include <limits>

namespace tst_formatar {

namespace {

// The call is stored, not its result, so that it runs inside the test slot and a wrong text is
// reported under the name of its own row.
struct TCasoFormatar
{
    const char *Nome;
    std::function<QString()> Formatar;
    QString Esperado;
};

const QList<TCasoFormatar> &CasosFormatar()
{
    // The negative hexadecimal case guards against sign extension: 0x800B0109 as a qint32 is
    // negative, and printed as 64 bits it would begin with FFFFFFFF. Precision counts digits
    // without the sign, so -5 with %.4d takes five characters. Width and precision are accepted up
    // to 1024; the first refused width, 1025, is in the error table.
    static const QList<TCasoFormatar> Casos = {
        {"inteiro", [] { return Formatar(QStringLiteral("%d"), 42); }, QStringLiteral("42")},
        {"inteiro negativo", [] { return Formatar(QStringLiteral("%d"), -7); }, QStringLiteral("-7")},
        {"menor qint64", [] { return Formatar(QStringLiteral("%d"), std::numeric_limits<qint64>::min()); },
         QStringLiteral("-9223372036854775808")},
        {"sem sinal", [] { return Formatar(QStringLiteral("%u"), quint32(4000000000u)); },
         QStringLiteral("4000000000")},
        {"texto", [] { return Formatar(QStringLiteral("[%s]"), QStringLiteral("São Paulo")); },
         QStringLiteral("[São Paulo]")},
        {"texto com precisão corta",
         [] { return Formatar(QStringLiteral("%.2s"), QStringLiteral("abcdef")); }, QStringLiteral("ab")},
        {"hexadecimal de inteiro negativo de 32 bits",
         [] { return Formatar(QStringLiteral("%.8x"), qint32(0x800B0109u)); }, QStringLiteral("800B0109")},
        {"hexadecimal completa zeros", [] { return Formatar(QStringLiteral("%.8x"), 255); },
         QStringLiteral("000000FF")},
        {"hexadecimal em maiúsculas", [] { return Formatar(QStringLiteral("%x"), 0xabc); },
         QStringLiteral("ABC")},
        {"data com precisão", [] { return Formatar(QStringLiteral("%.4d-%.2d-%.2d"), 2026, 1, 5); },
         QStringLiteral("2026-01-05")},
        {"porcentagem literal", [] { return Formatar(QStringLiteral("100%% de %d"), 3); },
         QStringLiteral("100% de 3")},
        {"largura alinha à direita", [] { return Formatar(QStringLiteral("%5d"), 42); },
         QStringLiteral("   42")},
        {"largura menor que o texto", [] { return Formatar(QStringLiteral("%2d"), 12345); },
         QStringLiteral("12345")},
        {"largura à esquerda", [] { return Formatar(QStringLiteral("%-5s|"), QStringLiteral("ab")); },
         QStringLiteral("ab   |")},
        {"negativo com precisão", [] { return Formatar(QStringLiteral("%.4d"), -5); },
         QStringLiteral("-0005")},
        {"largura e precisão no limite",
         [] { return QString::number(Formatar(QStringLiteral("%1024.1024x"), 255).size()); },
         QString::number(1024)},
        {"mensagem com vários argumentos",
         [] {
             return Formatar(QStringLiteral("Erro %s ao ler %d bytes de \"%s\"."), QStringLiteral("EIO"), 512,
                             QStringLiteral("a.ini"));
         },
         QStringLiteral("Erro EIO ao ler 512 bytes de \"a.ini\".")},
    };
    return Casos;
}

// The lambdas return nothing, since only the exception counts; a text that comes back by mistake
// is dropped and the row fails for want of a throw.
struct TCasoErro
{
    const char *Nome;
    std::function<void()> Formatar;
};

const QList<TCasoErro> &CasosErro()
{
    // The type cases show that nothing is converted: the text 12 is refused by %d although it
    // holds a number. The width 4294967297 is 2^32 + 1, which wrapped to 32 bits would become a
    // harmless-looking 1.
    static const QList<TCasoErro> Casos = {
        {"argumento ausente", [] { Formatar(QStringLiteral("%d e %d"), 1); }},
        {"nenhum argumento", [] { Formatar(QStringLiteral("%s")); }},
        {"%d com texto", [] { Formatar(QStringLiteral("%d"), QStringLiteral("12")); }},
        {"%x com texto", [] { Formatar(QStringLiteral("%x"), QStringLiteral("ff")); }},
        {"%s com número", [] { Formatar(QStringLiteral("%s"), 12); }},
        {"% no fim", [] { Formatar(QStringLiteral("100%"), 1); }},
        {"conversão desconhecida", [] { Formatar(QStringLiteral("%q"), 1); }},
        // Read unchecked, these widths overflow an int (and once asked for gigabytes of blanks).
        {"largura acima do limite", [] { Formatar(QStringLiteral("%1025d"), 1); }},
        {"largura que estoura um int", [] { Formatar(QStringLiteral("%4294967297s"), QStringLiteral("a")); }},
        {"precisão que estoura um int", [] { Formatar(QStringLiteral("%.99999999999d"), 1); }},
    };
    return Casos;
}

} // namespace

class TTesteFormatar : public QObject
{
    Q_OBJECT

private slots:
    void formatos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFormatar().size(); ++i)
            QTest::newRow(CasosFormatar().at(i).Nome) << i;
    }

    void formatos()
    {
        QFETCH(int, caso);
        QCOMPARE(CasosFormatar().at(caso).Formatar(), CasosFormatar().at(caso).Esperado);
    }

    void errosLevantamEConvertError_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosErro().size(); ++i)
            QTest::newRow(CasosErro().at(i).Nome) << i;
    }

    void errosLevantamEConvertError()
    {
        QFETCH(int, caso);
        // Passes only for EConvertError or a class derived from it; a normal return or another
        // exception fails the row.
        QVERIFY_THROWS_EXCEPTION(EConvertError, CasosErro().at(caso).Formatar());
    }
};

} // namespace tst_formatar

// Returns the number of failed tests that qExec reports, so 0 means success.
int ExecutarTestesFormatar(int argc, char **argv)
{
    using namespace tst_formatar;
    TTesteFormatar teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_formatar.moc"
