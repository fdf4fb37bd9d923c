// The date displays under the machine's regional settings: CTest runs this under pt_BR.UTF-8 and under
// C.UTF-8 (tests/framework/ui/CMakeLists.txt), and both read the same.
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "framework/ui/campo.h"
#include "framework/ui/modo_leitura.h"
#include "tests/support/programa_testes.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTest>
#include <QToolButton>

namespace tst_datas_regionais {

class TTesteDatasRegionais final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The run is under the settings CTest gave it: decimals as the machine writes them.
    void initTestCase()
    {
        const QByteArray ambiente = qgetenv("LC_ALL");
        if (ambiente.startsWith("pt_BR"))
            QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char(','));
        else if (ambiente.startsWith("C"))
            QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    }

    // A day reads dd/MM/yyyy in a date field, viewed or not, in a lot's date and in a page's texts, and its
    // month is named in Portuguese in the field's drop-down: under C.UTF-8 a field had read "8 Dec 2026"
    // and a lot "1 10 2026" beneath a "DD/MM/AAAA" hint. A lot's date reads back as shown.
    void diaNoMesmoFormato()
    {
        const QDate dia(2026, 12, 8);
        QWidget pagina;
        auto *campo = new TCampoData(&pagina);
        campo->setDate(dia);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        QCOMPARE(campo->text(), QStringLiteral("08/12/2026"));
        QCOMPARE(campo->calendarWidget()->locale().monthName(12), QStringLiteral("dezembro"));
        campo->calendarWidget()->setSelectedDate(dia);
        auto *mes =
            campo->calendarWidget()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("dezembro"));

        TModoLeitura leitura(&pagina, &pagina);
        leitura.Aplicar(true);
        QCOMPARE(leitura.Valores().size(), 1);
        QCOMPARE(leitura.Valores().at(0)->Texto(), QStringLiteral("08/12/2026"));
        leitura.Aplicar(false);

        QCOMPARE(FormatarDataDia(dia), QStringLiteral("08/12/2026"));
        for (const auto &[data, texto] :
             {std::pair{TRastreabilidadeDataParcial::DeDia(2026, 10, 1), QStringLiteral("01/10/2026")},
              std::pair{TRastreabilidadeDataParcial::DeMes(2026, 10), QStringLiteral("10/2026")}}) {
            QCOMPARE(data.ParaTextoFormatado(FormatSettings()), texto);
            TRastreabilidadeDataParcial lida;
            QVERIFY(TRastreabilidadeDataParcial::TentarDeTextoFormatado(texto, FormatSettings(), lida));
            QVERIFY(lida.MesmoValor(data));
        }
    }

    // Numbers follow the regional settings, as the program reads what is typed with them.
    void numerosNoFormatoRegional()
    {
        QCOMPARE(TextoExibicao(TNumeroDecimal::DeInteiro(35), 2, FormatSettings()),
                 QStringLiteral("35") + FormatSettings().DecimalSeparator + QStringLiteral("00"));
    }
};

QUELVORA_TESTE_MAIN(tst_datas_regionais, TTesteDatasRegionais)

} // namespace tst_datas_regionais

#include "tst_datas_regionais.moc"
