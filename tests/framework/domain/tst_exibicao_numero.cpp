/*
 * Checks TextoExibicao(), which turns a decimal number into pt-BR display text. A static table
 * pairs each invariant text with a minimum number of decimal places, a thousands choice and the
 * expected text. Qt Test calls exibicao_data() first to make one row per case, then runs
 * exibicao() once per row, which parses the value and compares the formatted result.
 */
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_exibicao_numero {

namespace {

struct TCasoExibicao
{
    const char *Nome;
    QString Valor; // invariant text
    // A floor, not a limit: 12.5 with 3 gives 12,500, while 0.083333 with 0 keeps its six places.
    // With -1 nothing is padded, so -2.50 shows as -2,5.
    int CasasMinimas;
    TMilharesExibicao Milhares;
    QString Esperado; // pt-BR
};

const QList<TCasoExibicao> &CasosExibicao()
{
    static const QList<TCasoExibicao> casos = {
        {"mais casas que a célula", u"0.083333"_s, 0, meSemMilhares, u"0,083333"_s},
        {"quantidade fracionária de unidade inteira", u"12.5"_s, 0, meSemMilhares, u"12,5"_s},
        {"completa até as casas mínimas", u"12.5"_s, 3, meSemMilhares, u"12,500"_s},
        {"inteiro sem casas", u"7"_s, 0, meSemMilhares, u"7"_s},
        {"menos um é o número como é", u"-2.50"_s, -1, meSemMilhares, u"-2,5"_s},
        {"zero com casas de dinheiro", u"0"_s, 2, meSemMilhares, u"0,00"_s},
        {"milhares com casas a mais", u"-1234567.125"_s, 2, meComMilhares, u"-1.234.567,125"_s},
        // The padding zeros count towards the 38 digits: they stop there rather than fail.
        {"36 dígitos inteiros pedindo 4 casas", u"123456789012345678901234567890123456"_s, 4, meSemMilhares,
         u"123456789012345678901234567890123456,00"_s},
        {"38 casas próprias", u"0.00000000000000000000000000000000000001"_s, 2, meSemMilhares,
         u"0,00000000000000000000000000000000000001"_s},
    };
    return casos;
}

} // namespace

class TTesteExibicaoNumero final : public QObject
{
    Q_OBJECT

private slots:
    void exibicao_data()
    {
        QTest::addColumn<int>("caso");
        // The row carries only the index; exibicao() looks the case up again in the same static
        // list.
        for (int i = 0; i < CasosExibicao().size(); ++i)
            QTest::newRow(CasosExibicao().at(i).Nome) << i;
    }

    void exibicao()
    {
        QFETCH(int, caso);
        const TCasoExibicao &linha = CasosExibicao().at(caso);
        const TNumeroDecimal valor = TNumeroDecimal::DeTextoInvariante(linha.Valor);
        QCOMPARE(TextoExibicao(valor, linha.CasasMinimas, TFormatSettings::PtBR(), linha.Milhares),
                 linha.Esperado);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_exibicao_numero, TTesteExibicaoNumero)

} // namespace tst_exibicao_numero

#include "tst_exibicao_numero.moc"
