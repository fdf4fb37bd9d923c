/*
 * Tests a partial date, known to the year, the month or the day, or absent, together with the
 * functions that write and read short regional dates. Tables write partial dates as invariant text
 * such as 2024, 2024-02 or 2024-02-10; Data turns it into a value and ParaTextoInvariante turns
 * the value back, so results compare as readable text. Excecao does the same for calls that throw.
 * Readers that return false start from a filled variable, because what they leave in it differs: a
 * partial date becomes absent, while a short date keeps its earlier value.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "tests/support/programa_testes.h"

#include <QTest>

#include <array>
#include <bit>
#include <stdexcept>

namespace tst_data_parcial {

namespace {

// Begins with the class name that Excecao puts before the message, so one comparison checks both
// the type and the text of the exception.
const QString ErroCodificacao = QStringLiteral("EConvertError: Argumento inválido para codificação de data.");

// Starts from the pt-BR settings and replaces just the short pattern and the separator. A slash in
// the pattern stands for the separator and isn't printed as such: yyyy/mm/dd with a hyphen writes
// 2024-03-05.
TFormatSettings Formato(const QString &APadrao, QChar ASeparador)
{
    TFormatSettings formato = TFormatSettings::PtBR();
    formato.ShortDateFormat = APadrao;
    formato.DateSeparator = ASeparador;
    return formato;
}

// A partial date from its invariant text; the tables write dates that way.
TRastreabilidadeDataParcial Data(const QString &AInvariante)
{
    // An empty text gives the absent date and is not an error. Any other text that can't be read
    // throws, so a mistyped row fails instead of quietly testing an absent date. The exception is
    // not one that Excecao catches, so it can't pass for an expected error either.
    TRastreabilidadeDataParcial data;
    if (!TRastreabilidadeDataParcial::TentarDeTextoInvariante(AInvariante, data))
        throw std::invalid_argument(AInvariante.toStdString());
    return data;
}

// What a call raised, as "class: message", or empty when it returned normally.
template<typename F>
QString Excecao(F AChamada)
{
    // The class name comes from the handler that matched, so a derived class is reported under the
    // name written here. Exceptions of other types pass through and fail the test. An empty result
    // can't hide an exception without a message, because the prefix is always there.
    try {
        AChamada();
    } catch (const EArgumentOutOfRangeException &E) {
        return QStringLiteral("EArgumentOutOfRangeException: ") + E.Message();
    } catch (const EConvertError &E) {
        return QStringLiteral("EConvertError: ") + E.Message();
    }
    return QString();
}

// Filled with a value, so a test sees whether a failed reading really leaves the absent date behind.
TRastreabilidadeDataParcial DataPreenchida()
{
    // No row of the reading tests expects this day, so finding it afterwards means that the reader
    // didn't write its result.
    return TRastreabilidadeDataParcial::DeDia(1999, 9, 9);
}

} // namespace

class TTesteDataParcial final : public QObject
{
    Q_OBJECT

private slots:
    // Parts that a precision lacks are 0 in the row, and the test wants them back as 0: DeAno(1)
    // must answer 0 for both Mes and Dia.
    void construtores_data()
    {
        QTest::addColumn<int>("precisao");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("dia");
        QTest::addColumn<QString>("erro");

        // A bad year is reported in two ways. DeAno refuses it as an argument out of range, while
        // DeMes and DeDia fail when they encode the date: year 0 gives this text for a year alone,
        // but ErroCodificacao for a month or a day.
        const QString erroAno = QStringLiteral("EArgumentOutOfRangeException: AAno");
        QTest::newRow("ano 1") << int(pdpAno) << 1 << 0 << 0 << QString();
        QTest::newRow("ano 9999") << int(pdpAno) << 9999 << 0 << 0 << QString();
        QTest::newRow("ano 0") << int(pdpAno) << 0 << 0 << 0 << erroAno;
        QTest::newRow("ano 10000") << int(pdpAno) << 10000 << 0 << 0 << erroAno;
        QTest::newRow("ano negativo") << int(pdpAno) << -2024 << 0 << 0 << erroAno;
        QTest::newRow("mês 12") << int(pdpMes) << 2024 << 12 << 0 << QString();
        QTest::newRow("mês 13") << int(pdpMes) << 2024 << 13 << 0 << ErroCodificacao;
        QTest::newRow("mês 0") << int(pdpMes) << 2024 << 0 << 0 << ErroCodificacao;
        QTest::newRow("mês do ano 0") << int(pdpMes) << 0 << 1 << 0 << ErroCodificacao;
        QTest::newRow("mês do ano 10000") << int(pdpMes) << 10000 << 1 << 0 << ErroCodificacao;
        QTest::newRow("29 de fevereiro bissexto") << int(pdpDia) << 2024 << 2 << 29 << QString();
        QTest::newRow("29 de fevereiro comum") << int(pdpDia) << 2023 << 2 << 29 << ErroCodificacao;
        QTest::newRow("31 de abril") << int(pdpDia) << 2024 << 4 << 31 << ErroCodificacao;
        QTest::newRow("último dia") << int(pdpDia) << 9999 << 12 << 31 << QString();
        QTest::newRow("dia do ano 0") << int(pdpDia) << 0 << 1 << 1 << ErroCodificacao;
    }

    void construtores()
    {
        QFETCH(int, precisao);
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(int, dia);
        QFETCH(QString, erro);

        TRastreabilidadeDataParcial data;
        // The constructor is picked inside the lambda so that one Excecao call covers all three; a
        // precision that is neither year nor month is built as a day.
        const QString excecao = Excecao([&] {
            if (precisao == pdpAno)
                data = TRastreabilidadeDataParcial::DeAno(ano);
            else if (precisao == pdpMes)
                data = TRastreabilidadeDataParcial::DeMes(ano, mes);
            else
                data = TRastreabilidadeDataParcial::DeDia(ano, mes, dia);
        });
        QCOMPARE(excecao, erro);
        // When a constructor throws, the assignment never happens and data is still the default
        // value, so the checks below make sense only for the rows that built a date.
        if (!erro.isEmpty())
            return;
        QCOMPARE(int(data.Precisao()), precisao);
        QCOMPARE(data.Ano(), ano);
        QCOMPARE(data.Mes(), mes);
        QCOMPARE(data.Dia(), dia);
        QVERIFY(data.TemValor());
    }

    // The test passes the same day, 2024-02-10, with each code, so the rows show how much of it
    // the code keeps: A drops the month and the day, M drops the day, and D keeps everything.
    // Small letters count the same.
    void doBanco_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado"); // invariant text, or the error
        const QString invalida = QStringLiteral("EConvertError: Precisão de data parcial inválida.");

        QTest::newRow("A") << QStringLiteral("A") << QStringLiteral("2024");
        QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("2024");
        QTest::newRow("M") << QStringLiteral("M") << QStringLiteral("2024-02");
        QTest::newRow("m") << QStringLiteral("m") << QStringLiteral("2024-02");
        QTest::newRow("D") << QStringLiteral("D") << QStringLiteral("2024-02-10");
        QTest::newRow("d") << QStringLiteral("d") << QStringLiteral("2024-02-10");
        QTest::newRow("vazio") << QString() << invalida;
        QTest::newRow("outra letra") << QStringLiteral("X") << invalida;
        // The code is taken exactly as it comes: neither the blank before a valid letter nor a
        // repeated letter is forgiven.
        QTest::newRow("com branco") << QStringLiteral(" M") << invalida;
        QTest::newRow("repetido") << QStringLiteral("MM") << invalida;
        // U+FF21 looks like an A but is another character, so the match must not go through
        // Unicode compatibility forms.
        QTest::newRow("largura total") << QStringLiteral("\uFF21") << invalida;
    }

    void doBanco()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);

        QString obtido;
        // Both calls run inside the lambda, so obtido stays empty if either throws, and the
        // comparison below can take the text or the error from a single column.
        const QString excecao = Excecao([&] {
            obtido = TRastreabilidadeDataParcial::DoBanco(QDate(2024, 2, 10), codigo).ParaTextoInvariante();
        });
        QCOMPARE(excecao.isEmpty() ? obtido : excecao, esperado);
    }

    void deDataSemPrecisaoIgnoraAData()
    {
        // With the absent precision the date is not even looked at: an invalid one raises nothing
        // and a valid one is dropped. The same invalid date with a real precision is an error, as
        // the last check shows.
        QVERIFY(TRastreabilidadeDataParcial::DeData(QDate(), pdpAusente)
                    .MesmoValor(TRastreabilidadeDataParcial()));
        QVERIFY(!TRastreabilidadeDataParcial::DeData(QDate(2024, 2, 10), pdpAusente).TemValor());
        // A date the server failed to send must not become some day of year 0.
        QCOMPARE(Excecao([] { TRastreabilidadeDataParcial::DoBanco(QDate(), QStringLiteral("D")); }),
                 ErroCodificacao);
    }

    void registroZeradoEhAusente()
    {
        // bit_cast compiles only between trivially copyable types of the same size, so this line
        // also holds the type to 8 bytes; a field that makes it larger stops the build here. All
        // bits zero must mean the absent date.
        const auto zerado = std::bit_cast<TRastreabilidadeDataParcial>(std::array<quint8, 8>{});
        QVERIFY(zerado.MesmoValor(TRastreabilidadeDataParcial::Ausente()));
        QVERIFY(!zerado.TemValor());
        QCOMPARE(zerado.CodigoPrecisao(), QString());

        // A const object without an initialiser compiles only if its type sets up its own members,
        // so the zero and absent values checked below come from the type itself.
        const TRastreabilidadeLote lote;
        QCOMPARE(lote.Id, 0);
        QVERIFY(!lote.FabricadoEm.TemValor());
        QVERIFY(!lote.ValidoAte.TemValor());
        QVERIFY(lote.QuantidadeBase.EhZero());
    }

    void periodoETextos_data()
    {
        QTest::addColumn<QString>("invariante");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("formatado"); // in pt-BR

        QTest::newRow("ano") << QStringLiteral("2024") << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                             << QStringLiteral("A") << QStringLiteral("2024");
        // The year keeps four digits in both texts. Written as a bare 5 it couldn't be read back,
        // since the invariant form refuses years of any other length.
        QTest::newRow("ano com zeros") << QStringLiteral("0005") << QDate(5, 1, 1) << QDate(5, 12, 31)
                                       << QStringLiteral("A") << QStringLiteral("0005");
        QTest::newRow("fevereiro bissexto")
            << QStringLiteral("2024-02") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QStringLiteral("M")
            << QStringLiteral("02/2024");
        // 2100 is divisible by 100 but not by 400, so it is a common year and the period ends on
        // the 28th. A rule that looked only at division by four would give the 29th.
        QTest::newRow("fevereiro comum")
            << QStringLiteral("2100-02") << QDate(2100, 2, 1) << QDate(2100, 2, 28) << QStringLiteral("M")
            << QStringLiteral("02/2100");
        QTest::newRow("dezembro") << QStringLiteral("0999-12") << QDate(999, 12, 1) << QDate(999, 12, 31)
                                  << QStringLiteral("M") << QStringLiteral("12/0999");
        QTest::newRow("dia") << QStringLiteral("2024-03-05") << QDate(2024, 3, 5) << QDate(2024, 3, 5)
                             << QStringLiteral("D") << QStringLiteral("05/03/2024");
        // The absent date has no period: both ends are invalid dates, and the code and the texts
        // are empty.
        QTest::newRow("ausente") << QString() << QDate() << QDate() << QString() << QString();
    }

    // The return trip at the end uses the last day of the period, not the first: 2024-02-29 with M
    // must give 2024-02 again, so the day sent along with the code doesn't matter. The absent row
    // skips that step, because its code is empty and DoBanco refuses an empty code.
    void periodoETextos()
    {
        QFETCH(QString, invariante);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QString, codigo);
        QFETCH(QString, formatado);

        const TRastreabilidadeDataParcial data = Data(invariante);
        QCOMPARE(data.ParaTextoInvariante(), invariante);
        QCOMPARE(data.TemValor(), !invariante.isEmpty());
        QCOMPARE(data.InicioDoPeriodo(), inicio);
        QCOMPARE(data.FimDoPeriodo(), fim);
        QCOMPARE(data.CodigoPrecisao(), codigo);
        QCOMPARE(data.ParaTextoFormatado(TFormatSettings::PtBR()), formatado);
        // The API's form (a date plus the code) brings back the same value.
        if (data.TemValor())
            QVERIFY(TRastreabilidadeDataParcial::DoBanco(fim, codigo).MesmoValor(data));
    }

    // Equality looks at the precision as well as the date, so it is stricter than
    // PeriodoCompativelCom: a month and its own first day are different values here, although a
    // month and a day inside it are compatible.
    void mesmoValor()
    {
        QVERIFY(
            Data(QStringLiteral("2024-02-10")).MesmoValor(TRastreabilidadeDataParcial::DeDia(2024, 2, 10)));
        // Same first day, different precision.
        QVERIFY(!Data(QStringLiteral("2024")).MesmoValor(Data(QStringLiteral("2024-01"))));
        QVERIFY(!Data(QStringLiteral("2024-01")).MesmoValor(Data(QStringLiteral("2024-01-01"))));
        QVERIFY(!Data(QStringLiteral("2024-02-10")).MesmoValor(Data(QStringLiteral("2024-02-11"))));
        QVERIFY(TRastreabilidadeDataParcial().MesmoValor(TRastreabilidadeDataParcial::Ausente()));
    }

    void periodoCompativel_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("compativel");

        // Compatible means that the two periods overlap. February 2024 runs from the 1st to the
        // 29th and so contains the 10th.
        QTest::newRow("mês contém o dia")
            << QStringLiteral("2024-02") << QStringLiteral("2024-02-10") << true;
        QTest::newRow("anos diferentes") << QStringLiteral("2023") << QStringLiteral("2024-01") << false;
        // Both ends of a period belong to it, so the last day of December is still inside its
        // year.
        QTest::newRow("último dia do ano") << QStringLiteral("2024") << QStringLiteral("2024-12-31") << true;
        // Periods that only touch don't overlap: one ends on 31 January and the other starts on 1
        // February.
        QTest::newRow("véspera do mês") << QStringLiteral("2024-01-31") << QStringLiteral("2024-02") << false;
        QTest::newRow("29 de fevereiro") << QStringLiteral("2024-02") << QStringLiteral("2024-02-29") << true;
        QTest::newRow("mesmo dia") << QStringLiteral("2024-02-10") << QStringLiteral("2024-02-10") << true;
        QTest::newRow("dias vizinhos")
            << QStringLiteral("2024-02-10") << QStringLiteral("2024-02-11") << false;
        QTest::newRow("ausente e ano") << QString() << QStringLiteral("2024") << false;
        // An absent date is compatible with nothing, not even with another absent one, although
        // MesmoValor holds two absent dates equal.
        QTest::newRow("ambos ausentes") << QString() << QString() << false;
    }

    void periodoCompativel()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, compativel);

        // Checked in both directions, so the containing period may stand on either side.
        QCOMPARE(Data(a).PeriodoCompativelCom(Data(b)), compativel);
        QCOMPARE(Data(b).PeriodoCompativelCom(Data(a)), compativel);
    }

    void textoInvariante_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("lido"); // ParaTextoInvariante of the result

        // Blank text is accepted and means the absent date. Refused text leaves the absent date as
        // well, so the last column is empty in both cases and only the accepted flag tells them
        // apart.
        QTest::newRow("vazio") << QString() << true << QString();
        QTest::newRow("brancos") << QStringLiteral(" \t\r\n") << true << QString();
        QTest::newRow("ano") << QStringLiteral("2024") << true << QStringLiteral("2024");
        QTest::newRow("ano com brancos") << QStringLiteral("  2024\t") << true << QStringLiteral("2024");
        QTest::newRow("ano 1") << QStringLiteral("0001") << true << QStringLiteral("0001");
        QTest::newRow("ano 0") << QStringLiteral("0000") << false << QString();
        QTest::newRow("ano de 3 dígitos") << QStringLiteral("202") << false << QString();
        QTest::newRow("ano de 5 dígitos") << QStringLiteral("20245") << false << QString();
        // A general integer conversion would read these four characters as 202 and 2024.
        QTest::newRow("ano com sinal") << QStringLiteral("+202") << false << QString();
        QTest::newRow("ano hexadecimal") << QStringLiteral("$7E8") << false << QString();
        QTest::newRow("dígitos de largura total")
            << QStringLiteral("\uFF12\uFF10\uFF12\uFF14") << false << QString();
        QTest::newRow("mês") << QStringLiteral("2024-02") << true << QStringLiteral("2024-02");
        QTest::newRow("mês 13") << QStringLiteral("2024-13") << false << QString();
        QTest::newRow("mês 0") << QStringLiteral("2024-00") << false << QString();
        // This text has the seven characters of a valid month and the hyphen in the right place,
        // so length and separator alone would let it through; each remaining position must be a
        // digit.
        QTest::newRow("mês com sinal") << QStringLiteral("2024-+2") << false << QString();
        QTest::newRow("mês com barra") << QStringLiteral("2024/02") << false << QString();
        QTest::newRow("mês de um dígito") << QStringLiteral("2024-2") << false << QString();
        QTest::newRow("dia") << QStringLiteral("2024-02-29") << true << QStringLiteral("2024-02-29");
        // The shape is right but the day doesn't exist. It is refused, not moved on to 1 March.
        QTest::newRow("30 de fevereiro") << QStringLiteral("2024-02-30") << false << QString();
        QTest::newRow("29 de fevereiro comum") << QStringLiteral("2023-02-29") << false << QString();
        QTest::newRow("dia do ano 0") << QStringLiteral("0000-01-01") << false << QString();
        // Blanks around the text are dropped before its length is judged. This is also the last
        // day that the type accepts.
        QTest::newRow("último dia") << QStringLiteral(" 9999-12-31 ") << true << QStringLiteral("9999-12-31");
        QTest::newRow("dia de um dígito") << QStringLiteral("2024-02-1") << false << QString();
        QTest::newRow("separadores trocados") << QStringLiteral("2024.02.10") << false << QString();
        QTest::newRow("com hora") << QStringLiteral("2024-02-10T00") << false << QString();
        QTest::newRow("formato brasileiro") << QStringLiteral("10/02/2024") << false << QString();
    }

    void textoInvariante()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(QString, lido);

        // Starting from a filled date shows that a refusal clears the variable and doesn't just
        // leave it alone.
        TRastreabilidadeDataParcial data = DataPreenchida();
        QCOMPARE(TRastreabilidadeDataParcial::TentarDeTextoInvariante(texto, data), aceito);
        QCOMPARE(data.ParaTextoInvariante(), lido);
        QCOMPARE(data.TemValor(), !lido.isEmpty());
    }

    // Three kinds of text are accepted: the invariant forms, a month with its year, and a full
    // day. The first two read the same under the formats tried here; only the full day depends on
    // the pattern and separator columns.
    void textoFormatado_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QChar>("separador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("lido"); // ParaTextoInvariante of the result

        const QString br = QStringLiteral("dd/mm/yyyy");
        const QChar barra = QLatin1Char('/');
        QTest::newRow("vazio") << br << barra << QString() << true << QString();
        QTest::newRow("brancos") << br << barra << QStringLiteral("   ") << true << QString();
        QTest::newRow("ano") << br << barra << QStringLiteral("2024") << true << QStringLiteral("2024");
        QTest::newRow("mês invariante")
            << br << barra << QStringLiteral("2024-02") << true << QStringLiteral("2024-02");
        QTest::newRow("dia invariante")
            << br << barra << QStringLiteral("2024-02-10") << true << QStringLiteral("2024-02-10");
        // A two-digit year counts from 2000, so 24 is 2024. There is no sliding window: in the row
        // for 12.99 the year is 2099, not 1999.
        QTest::newRow("MM/AA") << br << barra << QStringLiteral("02/24") << true << QStringLiteral("2024-02");
        QTest::newRow("MM/AAAA") << br << barra << QStringLiteral(" 02/2024 ") << true
                                 << QStringLiteral("2024-02");
        QTest::newRow("M-AAAA") << br << barra << QStringLiteral("2-2024") << true
                                << QStringLiteral("2024-02");
        QTest::newRow("MM.AA") << br << barra << QStringLiteral("12.99") << true << QStringLiteral("2099-12");
        // Two zeros are the year 2000, whereas four zeros, in the next row, are the year 0 and are
        // refused.
        QTest::newRow("MM/00") << br << barra << QStringLiteral("01/00") << true << QStringLiteral("2000-01");
        QTest::newRow("ano 0 de 4 dígitos") << br << barra << QStringLiteral("02/0000") << false << QString();
        // 13 can't be a month, and as a date the text lacks a part, so no reading is left.
        QTest::newRow("mês 13 cai na data") << br << barra << QStringLiteral("13/2024") << false << QString();
        QTest::newRow("mês 0") << br << barra << QStringLiteral("00/2024") << false << QString();
        QTest::newRow("ano de 3 dígitos") << br << barra << QStringLiteral("02/024") << false << QString();
        QTest::newRow("mês com sinal") << br << barra << QStringLiteral("+2/2024") << false << QString();
        QTest::newRow("dia") << br << barra << QStringLiteral("15/03/2024") << true
                             << QStringLiteral("2024-03-15");
        QTest::newRow("dia sem zeros")
            << br << barra << QStringLiteral("1/3/2024") << true << QStringLiteral("2024-03-01");
        // The short year follows the same rule in a full day as in a month: 24 is 2024.
        QTest::newRow("dia com ano curto")
            << br << barra << QStringLiteral("15/03/24") << true << QStringLiteral("2024-03-15");
        // Without a year a general date reader would take the current one; a lot's date is never guessed.
        QTest::newRow("dia e mês sem ano") << br << barra << QStringLiteral("15/03") << false << QString();
        QTest::newRow("31 de fevereiro") << br << barra << QStringLiteral("31/02/2024") << false << QString();
        QTest::newRow("30 de fevereiro invariante")
            << br << barra << QStringLiteral("2024-02-30") << false << QString();
        // Hyphens are accepted between month and year, as in 2-2024, but a full day under this
        // format takes only the slash. The invariant form, which begins with the year, is the one
        // day written with hyphens that passes.
        QTest::newRow("dia com hífens") << br << barra << QStringLiteral("15-03-2024") << false << QString();
        QTest::newRow("texto") << br << barra << QStringLiteral("mar/2024") << false << QString();

        const QString us = QStringLiteral("m/d/yyyy");
        // Read day first, this text would have a month 15, which doesn't exist, so the regional
        // pattern decides and gives 15 March.
        QTest::newRow("americano: dia")
            << us << barra << QStringLiteral("3/15/2024") << true << QStringLiteral("2024-03-15");
        // The month comes before the year under every pattern in this table, so there is no order
        // to choose here.
        QTest::newRow("americano: mês")
            << us << barra << QStringLiteral("03/2024") << true << QStringLiteral("2024-03");
        // The program shows a day as DD/MM/AAAA whatever the regional format: a day that reads both ways is
        // read as shown.
        QTest::newRow("americano: o dia como o programa o mostra")
            << us << barra << QStringLiteral("05/03/2024") << true << QStringLiteral("2024-03-05");
        const QString de = QStringLiteral("dd/mm/yy");
        const QChar ponto = QLatin1Char('.');
        // The pattern is written with slashes but the format's separator is a dot, so the text
        // with dots is the one that follows the format.
        QTest::newRow("alemão: dia") << de << ponto << QStringLiteral("15.03.24") << true
                                     << QStringLiteral("2024-03-15");
        // The lots' hint writes DD/MM/AAAA: it reads whatever the regional separator.
        QTest::newRow("alemão: barras da dica")
            << de << ponto << QStringLiteral("15/03/24") << true << QStringLiteral("2024-03-15");
    }

    void textoFormatado()
    {
        QFETCH(QString, padrao);
        QFETCH(QChar, separador);
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(QString, lido);

        TRastreabilidadeDataParcial data = DataPreenchida();
        // The settings are built anew for each row, so a row can pair a pattern with a separator
        // freely without affecting the rows after it.
        QCOMPARE(TRastreabilidadeDataParcial::TentarDeTextoFormatado(texto, Formato(padrao, separador), data),
                 aceito);
        QCOMPARE(data.ParaTextoInvariante(), lido);
        QCOMPARE(data.TemValor(), !lido.isEmpty());
    }

    // What a screen shows must read back as the same date, so a user who leaves a cell alone changes nothing.
    void textoFormatadoVoltaAoMesmoValor_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QChar>("separador");

        QTest::newRow("brasileiro") << QStringLiteral("dd/mm/yyyy") << QChar(QLatin1Char('/'));
        QTest::newRow("americano") << QStringLiteral("m/d/yyyy") << QChar(QLatin1Char('/'));
        QTest::newRow("alemão") << QStringLiteral("dd/mm/yy") << QChar(QLatin1Char('.'));
        QTest::newRow("ISO") << QStringLiteral("yyyy/mm/dd") << QChar(QLatin1Char('-'));
        // A month shown as "02 2024" reads back too.
        QTest::newRow("espaço") << QStringLiteral("dd/mm/yyyy") << QChar(QLatin1Char(' '));
        QTest::newRow("dois-pontos") << QStringLiteral("dd/mm/yyyy") << QChar(QLatin1Char(':'));
    }

    void textoFormatadoVoltaAoMesmoValor()
    {
        QFETCH(QString, padrao);
        QFETCH(QChar, separador);
        const TFormatSettings formato = Formato(padrao, separador);

        // Years 0100 and 0100-01 need all four digits on screen: cut to 00 they would come back as
        // 2000. The days 2000-01-01 and 2099-12-31 are the ends of the century that a two-digit
        // year can express. The empty entry checks that an absent date shows as text that reads
        // back as absent.
        const QStringList datas = {QString(),
                                   QStringLiteral("2024"),
                                   QStringLiteral("0100"),
                                   QStringLiteral("2024-02"),
                                   QStringLiteral("0100-01"),
                                   QStringLiteral("2024-02-29"),
                                   QStringLiteral("2000-01-01"),
                                   QStringLiteral("2099-12-31")};
        // The dates run in a loop inside each format's row, so the row name doesn't say which one
        // failed; the text passed to QVERIFY2 does.
        for (const QString &invariante : datas) {
            const TRastreabilidadeDataParcial original = Data(invariante);
            const QString texto = original.ParaTextoFormatado(formato);
            TRastreabilidadeDataParcial lida;
            // Reading uses the very settings that wrote the text, and success is checked before
            // the value, so a refusal isn't reported as a wrong date.
            QVERIFY2(TRastreabilidadeDataParcial::TentarDeTextoFormatado(texto, formato, lida),
                     qPrintable(texto));
            QVERIFY2(lida.MesmoValor(original), qPrintable(texto));
        }
    }

    void formatarDataCurta_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QChar>("separador");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("texto");

        const QChar barra = QLatin1Char('/');
        QTest::newRow("brasileiro") << QStringLiteral("dd/mm/yyyy") << barra << QDate(2024, 3, 5)
                                    << QStringLiteral("05/03/2024");
        // A single d or m writes no leading zero, while the doubled letters pad to two digits.
        QTest::newRow("sem zeros") << QStringLiteral("d/m/yyyy") << barra << QDate(2024, 3, 5)
                                   << QStringLiteral("5/3/2024");
        // 2007 is written as 07 and must also read back as 2007, which works because two-digit
        // years count from 2000. A date from another century can't be used with a yy pattern in
        // this table.
        QTest::newRow("ano curto") << QStringLiteral("d/m/yy") << barra << QDate(2007, 11, 25)
                                   << QStringLiteral("25/11/07");
        QTest::newRow("americano") << QStringLiteral("m/d/yyyy") << barra << QDate(2024, 3, 5)
                                   << QStringLiteral("3/5/2024");
        // The slash in the pattern is replaced by the format's separator, here a hyphen.
        QTest::newRow("separador do formato") << QStringLiteral("yyyy/mm/dd") << QChar(QLatin1Char('-'))
                                              << QDate(2024, 3, 5) << QStringLiteral("2024-03-05");
        // The dot is a plain character and is written as it stands, although the separator of this
        // format is a slash. The pattern letters work in either case.
        QTest::newRow("letras maiúsculas e literal")
            << QStringLiteral("DD.MM.YYYY") << barra << QDate(2024, 3, 5) << QStringLiteral("05.03.2024");
        QTest::newRow("ano de 3 dígitos")
            << QStringLiteral("dd/mm/yyyy") << barra << QDate(999, 12, 31) << QStringLiteral("31/12/0999");
    }

    void formatarDataCurta()
    {
        QFETCH(QString, padrao);
        QFETCH(QChar, separador);
        QFETCH(QDate, data);
        QFETCH(QString, texto);
        const TFormatSettings formato = Formato(padrao, separador);

        QCOMPARE(FormatarDataCurta(data, formato), texto);
        QDate lida;
        // Each written text is read back with the same format, so a row needs a date that its
        // pattern can express in full.
        QVERIFY(TentarLerDataCurta(texto, formato, lida));
        QCOMPARE(lida, data);
        // An invalid date gives an empty text under every format tried, not an error.
        QCOMPARE(FormatarDataCurta(QDate(), formato), QString());
    }

    void lerDataCurta_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data"); // null: refused

        const QString br = QStringLiteral("dd/mm/yyyy");
        QTest::newRow("sem zeros") << br << QStringLiteral("5/3/2024") << QDate(2024, 3, 5);
        // Even 99 is taken from 2000 on, so this is 2099 and not 1999.
        QTest::newRow("ano de 2 dígitos") << br << QStringLiteral("05/03/99") << QDate(2099, 3, 5);
        // The number of digits typed decides, not the pattern: four digits are taken as the full
        // year, so 1999 stays 1999 even under yy.
        QTest::newRow("padrão com ano curto aceita 4 dígitos")
            << QStringLiteral("dd/mm/yy") << QStringLiteral("05/03/1999") << QDate(1999, 3, 5);
        // A year has two or four digits. With one, three or five the text is refused, where
        // guessing could turn a slip of the keyboard into a date in another century.
        QTest::newRow("ano de 1 dígito") << br << QStringLiteral("05/03/4") << QDate();
        QTest::newRow("ano de 3 dígitos") << br << QStringLiteral("05/03/202") << QDate();
        QTest::newRow("ano de 5 dígitos") << br << QStringLiteral("05/03/20240") << QDate();
        QTest::newRow("ano 0") << br << QStringLiteral("05/03/0000") << QDate();
        // Day and month take at most two digits, so a leading zero too many is refused even though
        // the number itself would be a valid day.
        QTest::newRow("dia de 3 dígitos") << br << QStringLiteral("005/03/2024") << QDate();
        QTest::newRow("sem ano") << br << QStringLiteral("05/03") << QDate();
        QTest::newRow("separador no fim") << br << QStringLiteral("05/03/2024/") << QDate();
        // This reader doesn't trim, unlike the partial date's reader, which accepts blanks around
        // its text. A caller with raw input has to trim it first.
        QTest::newRow("branco no início") << br << QStringLiteral(" 05/03/2024") << QDate();
        QTest::newRow("outro separador") << br << QStringLiteral("05-03-2024") << QDate();
        QTest::newRow("dia 32") << br << QStringLiteral("32/01/2024") << QDate();
        QTest::newRow("29 de fevereiro comum") << br << QStringLiteral("29/02/2023") << QDate();
        QTest::newRow("vazio") << br << QString() << QDate();
        // The text fits its pattern exactly and is still refused, because without a year there is
        // no whole date to return.
        QTest::newRow("padrão sem ano") << QStringLiteral("dd/mm") << QStringLiteral("05/03") << QDate();
    }

    void lerDataCurta()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, texto);
        QFETCH(QDate, data);

        // A refusal must leave the variable as it was, the opposite of the partial date, which
        // becomes absent. No row expects this day, so keeping it can't be mistaken for a
        // successful reading.
        const QDate anterior(1990, 1, 1);
        QDate lida = anterior;
        // The date column also says whether the reading should succeed: a valid date means
        // accepted, a null one means refused.
        QCOMPARE(TentarLerDataCurta(texto, Formato(padrao, QLatin1Char('/')), lida), data.isValid());
        QCOMPARE(lida, data.isValid() ? data : anterior);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_data_parcial, TTesteDataParcial)

} // namespace tst_data_parcial

#include "tst_data_parcial.moc"
