/*
 * Table-driven Qt tests for three steps on traced products: reading the lot grid, reading the
 * serial memo, and checking both against the quantity of a line. Case tables hold the inputs and
 * expected results; the data slots pass row indexes or short texts, and each test reads its row
 * back and compares. The check tests feed the output of LerLotes and LerSeries straight into
 * ConferirRastreabilidade, so their grids must be readable or the reading throws first. The
 * reading tests cover trimming, skipped lines, partial dates, refused quantities and the exact
 * messages.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/rastreabilidade_regras.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_rastreabilidade_regras {

namespace {

// Takes the dot as decimal separator whatever the locale. Only the factor goes through here; the
// quantities of the same table are parsed as pt-BR, which is why they may hold "2,5".
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// The flags are, in order, control by lot, by expiry date and by serial number. The expected
// results depend on this order, since the initialisers are positional.
const TRastreabilidadeConfiguracaoProduto GLote{true, false, false};
const TRastreabilidadeConfiguracaoProduto GLoteValidade{true, true, false};
const TRastreabilidadeConfiguracaoProduto GSerie{false, false, true};
const TRastreabilidadeConfiguracaoProduto GLoteSerie{true, false, true};

// The lot grid as a person fills it: one row a line, its cells "Lote|Fabricação|Validade|Quantidade-base".
QList<TLinhaLoteTexto> Grade(const QString &ATexto)
{
    // Empty lines are dropped, but a line such as "  |||1" stays, so that the reader under test is
    // the one to discard it. Empty cells are kept: "L1|||18" gives L1, two empty dates and 18. A
    // row with fewer cells is filled with empty texts, because QStringList::value returns one past
    // the end.
    QList<TLinhaLoteTexto> linhas;
    for (const QString &linha : ATexto.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList celulas = linha.split(u'|');
        linhas.append({celulas.value(0), celulas.value(1), celulas.value(2), celulas.value(3)});
    }
    return linhas;
}

// A line of a traced product: quantity and factor of the presentation, the lot grid and the serial memo,
// closed under the given options.
struct TCasoConferencia
{
    const char *Nome;
    TRastreabilidadeConfiguracaoProduto Produto;
    QString Quantidade;
    QString Fator;
    QString Lotes;
    QString Series;
    TOpcoesConferenciaRastreabilidade Opcoes;
    // The two failures are expected separately, since a line can fail on its lots and still pass
    // on its serials.
    TFalhaRastreabilidade FalhaLotes;
    TFalhaRastreabilidade FalhaSeries;
    // Zero-based position of the lot at fault, or -1 when the failure belongs to no single lot,
    // such as a wrong sum.
    qsizetype IndiceLote;
};

const QList<TCasoConferencia> &CasosConferencia()
{
    // The default options compare absolute values and check the date order. With them -3 times 12
    // is -36 and closes with 18 + 18 = 36, while under comSinal -36 differs from 36 and the line
    // fails.
    const TOpcoesConferenciaRastreabilidade absoluto;
    const TOpcoesConferenciaRastreabilidade comSinal{sqbComSinal, true};
    const TOpcoesConferenciaRastreabilidade semOrdem{sqbValorAbsoluto, false};
    const QString nada;
    // Sums match exactly: 18 + 17,999999 is 35,999999, not 36. Partial dates fail only when no
    // reading of them is in order: made in 2025 and valid until 05/2025 passes, since January
    // would fit, but made on 10/06/2025 fails because May ends before it. Serials are counted
    // against the quantity, so 2,5 matches neither two nor three of them. A row without a code is
    // skipped before its dates are read, so "lixo" raises nothing.
    static const QList<TCasoConferencia> casos = {
        {"dois lotes de 18 fecham -3 caixas de 12", GLote, u"-3"_s, u"12"_s, u"L1|||18\nL2|||18"_s, nada,
         absoluto, frNenhuma, frNenhuma, -1},
        {"18 e 17,999999 não fecham 36", GLote, u"-3"_s, u"12"_s, u"L1|||18\nL2|||17,999999"_s, nada,
         absoluto, frSomaLotesDiferente, frNenhuma, -1},
        {"com sinal, a saída não fecha com lotes positivos", GLote, u"-3"_s, u"12"_s, u"L1|||36"_s, nada,
         comSinal, frSomaLotesDiferente, frNenhuma, -1},
        {"entrada com sinal fecha", GLote, u"3"_s, u"12"_s, u"L1|||36"_s, nada, comSinal, frNenhuma,
         frNenhuma, -1},
        {"nenhum lote", GLote, u"1"_s, u"1"_s, nada, nada, absoluto, frSemLote, frNenhuma, -1},
        {"só linhas sem código é nenhum lote", GLote, u"1"_s, u"1"_s, u"  |||1"_s, nada, absoluto, frSemLote,
         frNenhuma, -1},
        {"linha sem código não entra na soma", GLote, u"2"_s, u"1"_s, u"L1|||2\n|lixo||5"_s, nada, absoluto,
         frNenhuma, frNenhuma, -1},
        {"validade 12/2026", GLoteValidade, u"1"_s, u"1"_s, u"L1||12/2026|1"_s, nada, absoluto, frNenhuma,
         frNenhuma, -1},
        {"validade só o ano", GLoteValidade, u"1"_s, u"1"_s, u"L1||2026|1"_s, nada, absoluto, frNenhuma,
         frNenhuma, -1},
        {"sem validade quando o produto a controla", GLoteValidade, u"2"_s, u"1"_s,
         u"L1||2026|1\nL2|2025||1"_s, nada, absoluto, frValidadeAusente, frNenhuma, 1},
        {"sem validade quando o produto não a controla", GLote, u"1"_s, u"1"_s, u"L1|||1"_s, nada, absoluto,
         frNenhuma, frNenhuma, -1},
        {"fabricado 01/01/2027, válido até 12/2026", GLoteValidade, u"1"_s, u"1"_s,
         u"L1|01/01/2027|12/2026|1"_s, nada, absoluto, frValidadeAntesFabricacao, frNenhuma, 0},
        {"a ordem das datas só onde é pedida", GLoteValidade, u"1"_s, u"1"_s, u"L1|01/01/2027|12/2026|1"_s,
         nada, semOrdem, frNenhuma, frNenhuma, -1},
        {"fabricado em 2025, válido até 05/2025", GLoteValidade, u"1"_s, u"1"_s, u"L1|2025|05/2025|1"_s, nada,
         absoluto, frNenhuma, frNenhuma, -1},
        {"fabricado 10/06/2025, válido até 05/2025", GLote, u"1"_s, u"1"_s, u"L1|10/06/2025|05/2025|1"_s,
         nada, absoluto, frValidadeAntesFabricacao, frNenhuma, 0},
        {"três séries para 3, linhas vazias não contam", GSerie, u"3"_s, u"1"_s, nada,
         u"A1\n\n  \r\nA2\r\nA3\n"_s, absoluto, frNenhuma, frNenhuma, -1},
        {"duas séries para 3", GSerie, u"3"_s, u"1"_s, nada, u"A1\nA2"_s, absoluto, frNenhuma,
         frSeriesDiferentes, -1},
        {"quatro séries para -3", GSerie, u"-3"_s, u"1"_s, nada, u"A1\nA2\nA3\nA4"_s, absoluto, frNenhuma,
         frSeriesDiferentes, -1},
        {"2,5 não fecha com duas séries", GSerie, u"2,5"_s, u"1"_s, nada, u"A1\nA2"_s, absoluto, frNenhuma,
         frSeriesDiferentes, -1},
        {"2,5 não fecha com três séries", GSerie, u"2,5"_s, u"1"_s, nada, u"A1\nA2\nA3"_s, absoluto,
         frNenhuma, frSeriesDiferentes, -1},
        {"lote e série respondem cada um", GLoteSerie, u"2"_s, u"1"_s, u"L1|||1"_s, u"SN-1;L1\nSN-2;L9"_s,
         absoluto, frSomaLotesDiferente, frNenhuma, -1},
        {"o que o produto não controla não é olhado", TRastreabilidadeConfiguracaoProduto{}, u"2,5"_s, u"1"_s,
         nada, nada, absoluto, frNenhuma, frNenhuma, -1},
    };
    // The list is built on the first call and lives until the program ends, so the references
    // taken by the tests stay valid.
    return casos;
}

// One row of the lot grid read after a good one; an empty Erro: it reads, as the lot's code, dates and
// quantity in their invariant texts.
struct TCasoLote
{
    const char *Nome;
    QString Linha;
    QString Erro;
    QString Esperado;
};

const QList<TCasoLote> &CasosLote()
{
    const QString lida;
    // Six decimal places are the limit, counted without trailing zeros: 18,0000000 reads as 18,
    // but 17,9999999 is refused instead of rounded to 18. A dot counts as a thousands mark only
    // where it could be one, so 1.5 reads as one and a half while 1.000 is refused rather than
    // taken as 1. Row LA is wrong in all three values and must report the manufacture date, which
    // fixes the order of the checks.
    static const QList<TCasoLote> casos = {
        {"datas parciais e código aparado", u" L1 |2025|03/26|1,5"_s, lida, u"L1|2025|2026-03|1.5"_s},
        {"dia e datas vazias", u"L2|15/03/2026||2"_s, lida, u"L2|2026-03-15||2"_s},
        {"seis casas", u"L3|||0,000001"_s, lida, u"L3|||0.000001"_s},
        {"zeros além da sexta casa não perdem nada", u"L4|||18,0000000"_s, lida, u"L4|||18"_s},
        {"sétima casa recusada", u"L5|||17,9999999"_s,
         u"Informe uma quantidade-base positiva para o lote L5."_s, QString()},
        {"zero", u"L6|||0"_s, u"Informe uma quantidade-base positiva para o lote L6."_s, QString()},
        {"negativa", u"L7|||-1"_s, u"Informe uma quantidade-base positiva para o lote L7."_s, QString()},
        {"vazia", u"L8|||"_s, u"Informe uma quantidade-base positiva para o lote L8."_s, QString()},
        {"ponto que não é milhar", u"L9|||1.5"_s, lida, u"L9|||1.5"_s},
        {"mil nunca é um", u"L0|||1.000"_s, u"Informe uma quantidade-base positiva para o lote L0."_s,
         QString()},
        {"fabricação inválida", u"LA|13/2026|xx|-1"_s, u"A fabricação do lote LA é inválida."_s, QString()},
        {"validade inválida", u"LB|2025|31/02/2026|1"_s, u"A validade do lote LB é inválida."_s, QString()},
    };
    return casos;
}

QString Textos(const TRastreabilidadeLote &ALote)
{
    // Partial dates keep their precision in the text, as in 2025, 2026-03 or 2026-03-15, so a
    // month silently turned into a day would show up. A missing date leaves its cell empty.
    return QStringList{ALote.Codigo, ALote.FabricadoEm.ParaTextoInvariante(),
                       ALote.ValidoAte.ParaTextoInvariante(), ALote.QuantidadeBase.ParaTextoInvariante()}
        .join(u'|');
}

} // namespace

// QtTest runs the private slots and pairs each test with the slot of the same name ending in
// _data. Q_OBJECT in a .cpp needs the .moc include at the end.
class TTesteRastreabilidadeRegras final : public QObject
{
    Q_OBJECT

private slots:
    void conferencia_data()
    {
        // Only the index travels through the test data, so the case struct needs no metatype
        // registration.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosConferencia().size(); ++i)
            QTest::newRow(CasosConferencia().at(i).Nome) << i;
    }

    void conferencia()
    {
        QFETCH(int, caso);
        const TCasoConferencia &linha = CasosConferencia().at(caso);
        const TFormatSettings formato = TFormatSettings::PtBR();
        // The quantity and the lots follow the pt-BR format, while the factor is invariant text.
        const TConferenciaRastreabilidade resultado = ConferirRastreabilidade(
            linha.Produto, TNumeroDecimal::DeTextoFormatado(linha.Quantidade, formato), D(linha.Fator),
            LerLotes(Grade(linha.Lotes), formato), LerSeries(linha.Series), linha.Opcoes);
        QCOMPARE(resultado.FalhaLotes, linha.FalhaLotes);
        QCOMPARE(resultado.FalhaSeries, linha.FalhaSeries);
        QCOMPARE(resultado.IndiceLote, linha.IndiceLote);
        // Approval needs both sides free of failure; one of them is enough to reject the line.
        QCOMPARE(resultado.Aprovada(), linha.FalhaLotes == frNenhuma && linha.FalhaSeries == frNenhuma);
    }

    void leituraLote_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLote().size(); ++i)
            QTest::newRow(CasosLote().at(i).Nome) << i;
    }

    // Each row after a good one, so a failure also shows that nothing read before it is kept.
    void leituraLote()
    {
        QFETCH(int, caso);
        const TCasoLote &linha = CasosLote().at(caso);
        const TFormatSettings formato = TFormatSettings::PtBR();
        const QList<TLinhaLoteTexto> linhas = Grade(u"L0|||1\n"_s + linha.Linha);
        // Both outputs start dirty on purpose. A reader that appended would return three lots
        // instead of two, and one that left the message alone would still show "antigo" after a
        // success.
        QList<TRastreabilidadeLote> lotes = {TRastreabilidadeLote()};
        QString erro = u"antigo"_s;
        const bool leu = TentarLerLotes(linhas, formato, lotes, erro);
        QCOMPARE(erro, linha.Erro);
        QCOMPARE(leu, linha.Erro.isEmpty());
        if (!leu) {
            QVERIFY(lotes.isEmpty());
            // The throwing variant must fail on the same rows with the same message as the one
            // that returns false.
            QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { LerLotes(linhas, formato); }), linha.Erro);
            return;
        }
        QCOMPARE(lotes.size(), 2);
        QCOMPARE(Textos(lotes.at(1)), linha.Esperado);
        // Reading text assigns no Id, so it stays at 0.
        QCOMPARE(lotes.at(1).Id, qint64(0));
        QCOMPARE(LerLotes(linhas, formato).size(), 2);
    }

    void leituraSeries_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado"); // "número|lote" per serial
        // Within a line the first semicolon parts number from lot, and anything after a second one
        // is dropped. Repeated numbers are kept, so they also count as separate serials.
        QTest::newRow("série e lote") << u"SN-1;L1"_s << QStringList{u"SN-1|L1"_s};
        QTest::newRow("brancos aparados, linhas vazias puladas")
            << u"  SN-1 ; L1 \r\n\n \t \nSN-2\n"_s << QStringList{u"SN-1|L1"_s, u"SN-2|"_s};
        QTest::newRow("lote vazio e terceira parte ignorada")
            << u"SN-3;\nSN-4;L2;resto"_s << QStringList{u"SN-3|"_s, u"SN-4|L2"_s};
        QTest::newRow("repetidas ficam") << u"SN-5\nSN-5"_s << QStringList{u"SN-5|"_s, u"SN-5|"_s};
        QTest::newRow("vazio") << QString() << QStringList();
    }

    void leituraSeries()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QStringList lidas;
        // The loop keeps the returned temporary list alive until it ends.
        for (const TRastreabilidadeSerie &serie : LerSeries(texto)) {
            QCOMPARE(serie.Id, qint64(0));
            QCOMPARE(serie.IdLote, qint64(0));
            lidas.append(serie.Numero + u'|' + serie.CodigoLote);
        }
        // Comparing whole lists also checks the order and the number of serials.
        QCOMPARE(lidas, esperado);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_rastreabilidade_regras, TTesteRastreabilidadeRegras)

} // namespace tst_rastreabilidade_regras

#include "tst_rastreabilidade_regras.moc"
