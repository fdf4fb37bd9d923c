#include "framework/base/formato_regional.h"
#include "framework/domain/regras_quantidade.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_regras_quantidade {

namespace {

TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

struct TCasoBase
{
    const char *Nome;
    QString Quantidade;
    QString Fator;
    TSinalQuantidadeBase Sinal;
    QString Esperado;
};

const QList<TCasoBase> &CasosBase()
{
    static const QList<TCasoBase> casos = {
        {"saída de caixas em unidades", u"-3"_s, u"12"_s, sqbValorAbsoluto, u"36"_s},
        {"com sinal fica negativa", u"-3"_s, u"12"_s, sqbComSinal, u"-36"_s},
        {"meio na sétima casa vai ao par de baixo", u"0.0000025"_s, u"1"_s, sqbComSinal, u"0.000002"_s},
        {"meio na sétima casa vai ao par de cima", u"0.0000035"_s, u"1"_s, sqbComSinal, u"0.000004"_s},
        {"acima do meio sobe", u"0.00000251"_s, u"1"_s, sqbComSinal, u"0.000003"_s},
        {"negativo arredonda antes do valor absoluto", u"-0.0000015"_s, u"1"_s, sqbValorAbsoluto,
         u"0.000002"_s},
        {"fator fracionário com meio exato", u"2.5"_s, u"0.333333"_s, sqbComSinal, u"0.833332"_s},
        {"pouco demais some", u"0.0000005"_s, u"1"_s, sqbValorAbsoluto, u"0"_s},
    };
    return casos;
}

struct TCasoLeitura
{
    const char *Nome;
    QChar Separador;
    QString Texto;
    QString Esperado; // empty: the text does not read
};

const QList<TCasoLeitura> &CasosLeitura()
{
    static const QList<TCasoLeitura> casos = {
        {"vírgula do usuário", u',', u"-2,5"_s, u"-2.5"_s},
        {"ponto pela segunda leitura", u',', u"-2.5"_s, u"-2.5"_s},
        {"vírgula pela segunda leitura", u'.', u"2,5"_s, u"2.5"_s},
        {"brancos em volta", u',', u"  3 "_s, u"3"_s},
        {"casas sem limite", u',', u"1,1234567891"_s, u"1.1234567891"_s},
        {"milhares não são lidos", u',', u"1.500,00"_s, QString()},
        {"dois separadores", u',', u"1.2.3"_s, QString()},
        {"palavra", u',', u"dois"_s, QString()},
        {"vazio", u',', u"  "_s, QString()},
    };
    return casos;
}

} // namespace

class TTesteRegrasQuantidade final : public QObject
{
    Q_OBJECT

private slots:
    void quantidadeBase_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosBase().size(); ++i)
            QTest::newRow(CasosBase().at(i).Nome) << i;
    }

    void quantidadeBase()
    {
        QFETCH(int, caso);
        const TCasoBase &linha = CasosBase().at(caso);
        const TNumeroDecimal base = QuantidadeBase(D(linha.Quantidade), D(linha.Fator), linha.Sinal);
        QCOMPARE(base.ParaTextoInvariante(), linha.Esperado);
    }

    void leituraDigitada_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLeitura().size(); ++i)
            QTest::newRow(CasosLeitura().at(i).Nome) << i;
    }

    // A text that does not read leaves the value as it was.
    void leituraDigitada()
    {
        QFETCH(int, caso);
        const TCasoLeitura &linha = CasosLeitura().at(caso);
        TFormatSettings formato = TFormatSettings::PtBR();
        formato.DecimalSeparator = linha.Separador;
        formato.ThousandSeparator = linha.Separador == u',' ? u'.' : u',';
        TNumeroDecimal valor = D(u"7"_s);
        const bool leu = TentarLerQuantidadeDigitada(linha.Texto, formato, valor);
        QCOMPARE(leu, !linha.Esperado.isEmpty());
        QCOMPARE(valor.ParaTextoInvariante(), leu ? linha.Esperado : u"7"_s);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_regras_quantidade, TTesteRegrasQuantidade)

} // namespace tst_regras_quantidade

#include "tst_regras_quantidade.moc"
