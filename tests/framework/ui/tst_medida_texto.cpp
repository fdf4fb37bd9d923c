#include "framework/ui/medida_texto.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace tst_medida_texto {

namespace {

struct TFonteCaso
{
    const char *Nome;
    QStringList Familias; // empty: the program's own list
    int Tamanho;
    QFont::Weight Peso;
    qreal EspacoLetras = 0;
    QFont::Capitalization Maiusculas = QFont::MixedCase;
};

QFont FonteDoCaso(const TFonteCaso &ACaso)
{
    QFont fonte = FontePadrao();
    if (!ACaso.Familias.isEmpty())
        fonte.setFamilies(ACaso.Familias);
    fonte.setPointSize(ACaso.Tamanho);
    fonte.setWeight(ACaso.Peso);
    if (ACaso.EspacoLetras != 0)
        fonte.setLetterSpacing(QFont::AbsoluteSpacing, ACaso.EspacoLetras);
    fonte.setCapitalization(ACaso.Maiusculas);
    return fonte;
}

// The grids' fonts: the program's list at the sizes and weights the looks draw with, and DejaVu Sans alone,
// whose "ff" ligature kerns apart from the two f's it stands for.
const QList<TFonteCaso> &FontesDasGrades()
{
    static const QList<TFonteCaso> fontes = {
        {"programa 14", {}, TamanhoFontePadrao, QFont::Normal},
        {"programa 14 seminegrito", {}, TamanhoFontePadrao, QFont::DemiBold},
        {"programa 11 seminegrito", {}, 11, QFont::DemiBold},
        {"programa 9 negrito", {}, 9, QFont::Bold},
        {"DejaVu Sans 12", {QStringLiteral("DejaVu Sans")}, 12, QFont::Normal},
    };
    return fontes;
}

qint64 AvancoDoFormador(const QFont &AFonte, const QString &ATexto)
{
    return std::llround(QFontMetricsF(AFonte).horizontalAdvance(ATexto) * 64);
}

QString TodosOsCaracteres()
{
    QString caracteres;
    for (int codigo = 0; codigo < 0x10000; ++codigo)
        if (TMedidaTexto::IndiceCaractere(char16_t(codigo)) >= 0)
            caracteres += QChar(char16_t(codigo));
    return caracteres;
}

// The characters the fonts kern or ligate most, and a register's accents and punctuation.
const QString &CaracteresFortes()
{
    static const QString fortes =
        QStringLiteral("AFLPTVWYafijlortvwy.,-/ 0147ÁÇÃçãéô:()%ºª\u201C\u201D\u2013\u2026");
    return fortes;
}

} // namespace

class TTesteMedidaTexto final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void IgualAoFormador_data();
    void IgualAoFormador();
    void FormaCadaParUmaVez();
    void FormaInteiroOQueNaoSoma_data();
    void FormaInteiroOQueNaoSoma();
    void IgualAoFormadorEmTextosAoAcaso_data();
    void IgualAoFormadorEmTextosAoAcaso();
};

void TTesteMedidaTexto::initTestCase()
{
    QCOMPARE(TodosOsCaracteres().size(), TMedidaTexto::QuantidadeCaracteres);
}

void TTesteMedidaTexto::IgualAoFormador_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<bool>("emLote");
    for (int i = 0; i < FontesDasGrades().size(); ++i)
        for (const bool emLote : {false, true})
            QTest::addRow("%s, %s", FontesDasGrades().at(i).Nome, emLote ? "em lote" : "um a um")
                << i << emLote;
}

// Every pair of the characters summed, every triple of those a font kerns or ligates most and a register's
// texts: to the 1/64 px, the shaper's own number for the whole text, whether each pair was shaped when a
// text first needed it or all of them in one line.
void TTesteMedidaTexto::IgualAoFormador()
{
    QFETCH(int, caso);
    QFETCH(bool, emLote);
    const QFont fonte = FonteDoCaso(FontesDasGrades().at(caso));
    TMedidaTexto medida(fonte);
    QStringList textos;
    const QString todos = TodosOsCaracteres();
    for (const QChar primeiro : todos) {
        textos.append(QString(primeiro));
        for (const QChar segundo : todos)
            textos.append(QString(primeiro) + segundo);
    }
    const QString &fortes = CaracteresFortes();
    for (const QChar a : fortes)
        for (const QChar b : fortes)
            for (const QChar c : fortes)
                textos.append(QString(a) + b + c);
    textos += {
        QStringLiteral("Registro gerado 01234"),
        QStringLiteral("R$ 1.234.567,89"),
        QStringLiteral("Café filé affine — “Ótimo” …"),
        QStringLiteral("Águas de Março Ltda. - Filial 02"),
        QStringLiteral("  espaços antes e depois  "),
        QStringLiteral("12/05/2026 14:30"),
        QStringLiteral("officina fluffy"),
        QStringLiteral("Ωmega e\u0301 日本 \t\u00AD fim"),
        QStringLiteral("SKU000001"),
    };
    if (emLote) {
        qint64 avanco = 0;
        for (const QString &texto : textos)
            medida.AvancoConhecido(texto, avanco);
        medida.FormarPendentes();
        for (const QString &texto : textos)
            QVERIFY(medida.AvancoConhecido(texto, avanco));
    }
    const QFontMetricsF metricas(fonte);
    for (const QString &texto : textos) {
        const qreal formador = metricas.horizontalAdvance(texto);
        const qint64 avanco = medida.Avanco(texto);
        if (avanco != std::llround(formador * 64))
            QFAIL(qPrintable(QStringLiteral("'%1': %2/64 px, o formador dá %3/64")
                                 .arg(texto)
                                 .arg(avanco)
                                 .arg(formador * 64)));
        QCOMPARE(medida.Largura(texto), int(std::ceil(formador)));
    }
}

// A list of 2,000 codes and descriptions shapes each pair and ending once, not each text, and all of them
// in one line for each script when the list is read before it is measured: the first visit's speed.
void TTesteMedidaTexto::FormaCadaParUmaVez()
{
    QStringList textos;
    QSet<QString> pares;
    for (int numero = 1; numero <= 2000; ++numero) {
        const QString codigo = QString::number(numero);
        const QString descricao = QStringLiteral("Registro gerado %1").arg(numero, 5, 10, QLatin1Char('0'));
        textos += {codigo, descricao};
        for (const QString &texto : {codigo, descricao})
            for (qsizetype i = 0; i + 1 < texto.size(); ++i)
                pares.insert(texto.mid(i, 2) + (texto == codigo ? u'c' : u'l'));
    }
    // The carried font's three ligatures, each in the middle of the line: the pair is shaped alone and the
    // line read on after it.
    const QStringList comLigaduras = {QStringLiteral("Filial fiscal"), QStringLiteral("Café affogato"),
                                      QStringLiteral("Reflexo")};
    textos.insert(700, comLigaduras.at(0));
    textos.insert(1400, comLigaduras.at(1));
    textos.insert(2100, comLigaduras.at(2));
    for (const QString &texto : comLigaduras)
        for (qsizetype i = 0; i + 1 < texto.size(); ++i)
            pares.insert(texto.mid(i, 2) + u'l');
    const QString novo = QStringLiteral("Registro gerado 01987");

    TMedidaTexto umAUm(FontePadrao());
    for (const QString &texto : textos)
        QCOMPARE(umAUm.Avanco(texto), AvancoDoFormador(FontePadrao(), texto));
    // One shaping per pair in its script, and per character ending a text without a pair before.
    QVERIFY2(umAUm.QuantidadeFormacoes() <= pares.size() + 10,
             qPrintable(QString::number(umAUm.QuantidadeFormacoes())));
    qint64 antes = umAUm.QuantidadeFormacoes();
    QCOMPARE(umAUm.Avanco(novo), AvancoDoFormador(FontePadrao(), novo));
    QCOMPARE(umAUm.QuantidadeFormacoes(), antes);

    // Read first, then measured: one line for each script's new pairs, one shaping for each ligature and each
    // character ending a text; after, a text with a ligature is shaped whole, the others not at all.
    TMedidaTexto emLote(FontePadrao());
    QSet<QString> fins;
    qint64 avanco = 0;
    for (const QString &texto : textos) {
        emLote.AvancoConhecido(texto, avanco);
        fins.insert(texto.right(1) + (texto.front().isDigit() ? u'c' : u'l'));
    }
    QCOMPARE(emLote.QuantidadeFormacoes(), 0);
    emLote.FormarPendentes();
    QCOMPARE(emLote.QuantidadeFormacoes(), 2 + 3 + fins.size());
    antes = emLote.QuantidadeFormacoes();
    for (const QString &texto : textos) {
        QVERIFY(emLote.AvancoConhecido(texto, avanco));
        QCOMPARE(avanco, AvancoDoFormador(FontePadrao(), texto));
    }
    QVERIFY(emLote.AvancoConhecido(novo, avanco));
    QCOMPARE(emLote.QuantidadeFormacoes(), antes + comLigaduras.size());
}

void TTesteMedidaTexto::FormaInteiroOQueNaoSoma_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qreal>("espacoLetras");
    QTest::addColumn<int>("maiusculas");
    QTest::addColumn<bool>("inteiro");
    const int normal = QFont::MixedCase;
    QTest::newRow("summed") << QStringLiteral("Fornecedor 12") << 0.0 << normal << false;
    QTest::newRow("ligature fi") << QStringLiteral("Filé fino") << 0.0 << normal << true;
    QTest::newRow("greek") << QStringLiteral("Ωmega") << 0.0 << normal << true;
    QTest::newRow("combining mark") << QStringLiteral("Jose\u0301") << 0.0 << normal << true;
    QTest::newRow("tab") << QStringLiteral("a\tb") << 0.0 << normal << true;
    QTest::newRow("soft hyphen") << QStringLiteral("ca\u00ADsa") << 0.0 << normal << true;
    QTest::newRow("letter spacing") << QStringLiteral("Fornecedor 12") << 1.5 << normal << true;
    QTest::newRow("all uppercase") << QStringLiteral("Fornecedor 12") << 0.0 << int(QFont::AllUppercase)
                                   << true;
}

// What does not add up pair by pair is shaped whole, with the shaper's width all the same.
void TTesteMedidaTexto::FormaInteiroOQueNaoSoma()
{
    QFETCH(QString, texto);
    QFETCH(qreal, espacoLetras);
    QFETCH(int, maiusculas);
    QFETCH(bool, inteiro);
    const QFont fonte = FonteDoCaso(
        {"", {}, TamanhoFontePadrao, QFont::Normal, espacoLetras, QFont::Capitalization(maiusculas)});
    TMedidaTexto medida(fonte);
    // Every pair and ending known first, so only a whole shaping is left to count.
    medida.Avanco(texto);
    const qint64 antes = medida.QuantidadeFormacoes();
    QCOMPARE(medida.Avanco(texto), AvancoDoFormador(fonte, texto));
    QCOMPARE(medida.QuantidadeFormacoes() - antes, inteiro ? 1 : 0);
}

void TTesteMedidaTexto::IgualAoFormadorEmTextosAoAcaso_data()
{
    IgualAoFormador_data();
}

// Texts drawn at random (a fixed seed, so a failure repeats) from the characters summed, a register's short
// ones and some past 4,096 characters, where the shaper starts a new run and no pair is kerned across it: to
// the 1/64 px, the shaper's own number, whether each text was measured alone or the whole list read first
// and its new pairs shaped together (lines of thousands of pairs).
void TTesteMedidaTexto::IgualAoFormadorEmTextosAoAcaso()
{
    QFETCH(int, caso);
    QFETCH(bool, emLote);
    const QFont fonte = FonteDoCaso(FontesDasGrades().at(caso));
    // Without "f", which starts the fonts' ligatures: a text holding one is shaped whole (tested above), and
    // nearly every long text would hold one.
    const QString todos = TodosOsCaracteres().remove(u'f');
    const QString fortes = QString(CaracteresFortes()).remove(u'f');
    QRandomGenerator sorteio(20260807u + quint32(caso));
    // Half of the characters from those the fonts kern most, so kerned pairs fall often where a run ends.
    const auto texto = [&](int AComprimento) {
        QString sorteado;
        sorteado.reserve(AComprimento);
        for (int i = 0; i < AComprimento; ++i) {
            const QString &de = sorteio.bounded(2) ? todos : fortes;
            sorteado += de.at(sorteio.bounded(int(de.size())));
        }
        return sorteado;
    };
    QStringList textos;
    for (int i = 0; i < 400; ++i)
        textos.append(texto(1 + sorteio.bounded(40)));
    for (int i = 0; i < 6; ++i)
        textos.append(texto(4090 + sorteio.bounded(8200)));
    TMedidaTexto medida(fonte);
    if (emLote) {
        qint64 avanco = 0;
        for (const QString &sorteado : std::as_const(textos))
            medida.AvancoConhecido(sorteado, avanco);
        medida.FormarPendentes();
    }
    const QFontMetricsF metricas(fonte);
    for (const QString &sorteado : std::as_const(textos)) {
        const qint64 formador = std::llround(metricas.horizontalAdvance(sorteado) * 64);
        const qint64 avanco = medida.Avanco(sorteado);
        if (avanco != formador)
            QFAIL(qPrintable(QStringLiteral("%1 caracteres (\"%2\"): %3/64 px, o formador dá %4/64")
                                 .arg(sorteado.size())
                                 .arg(sorteado.left(40))
                                 .arg(avanco)
                                 .arg(formador)));
    }
}

QUELVORA_TESTE_MAIN(tst_medida_texto, TTesteMedidaTexto)

} // namespace tst_medida_texto

#include "tst_medida_texto.moc"
