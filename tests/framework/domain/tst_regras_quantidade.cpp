/*
 * Checks quantity arithmetic and typed-number reading: quantities turned into base units, split
 * into a presentation and a rest, moved with their price between presentations, shown as text, and
 * read from what a user types. Cases sit in static tables; a _data slot adds one row per entry
 * holding only its index, and the test slot of the same name fetches the entry by it. Numbers
 * enter through D and are compared as invariant text, so a stray decimal shows up. Where input may
 * be refused, several tests preload the output with a value no row expects and check that it
 * survives.
 */
#include "framework/base/formato_regional.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_quantidade.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace tst_regras_quantidade {

namespace {

// Builds a decimal from text written with a point, whatever format a test uses, so expected values
// do not depend on the pt-BR reading under test. Text also avoids double literals, which cannot
// hold a factor such as 0.333333 exactly.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// Quantity times factor gives base units, rounded to six decimals with ties going to the even
// digit; Sinal decides whether a minus survives.
struct TCasoBase
{
    const char *Nome;
    QString Quantidade;
    QString Fator;
    // With sqbValorAbsoluto, -3 boxes of 12 become 36; with sqbComSinal they stay -36.
    TSinalQuantidadeBase Sinal;
    QString Esperado;
};

// The list is a function-local static, built on the first call and kept until the program ends.
// The index a row carries therefore names the same entry when the test runs, and the references
// taken from it stay valid.
const QList<TCasoBase> &CasosBase()
{
    // 2.5 times 0.333333 is 0.8333325, exactly half way, and goes to 0.833332 because its last
    // digit is even; 0.0000035 goes up to 0.000004 by the same rule. 0.00000251 is past the half
    // and rises to 0.000003. 0.0000005 is a tie between 0 and 0.000001, so nothing is left of it.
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

// A base quantity in a presentation: the most of the presentation it holds and the base units left.
struct TCasoNaApresentacao
{
    const char *Nome;
    QString Base;
    QString Fator;
    // Decimals the presentation allows. The quantity is cut to them, not rounded, and what the cut
    // drops ends up in Resto.
    int Casas;
    QString Quantidade;
    QString Resto;
};

const QList<TCasoNaApresentacao> &CasosNaApresentacao()
{
    // 0.5 in boxes of 12 is 0.041666..., cut to 0.041; that stands for 0.492 base units and leaves
    // 0.008. Three times 0.333333 is 0.999999, so a base of 1 leaves 0.000001 while a base of
    // 0.999999 leaves nothing. A factor of 0 cannot divide: the presentation holds 0 and the whole
    // base stays as the rest. A negative base gives 0 for both.
    static const QList<TCasoNaApresentacao> casos = {
        {"duas caixas de 12", u"24"_s, u"12"_s, 0, u"2"_s, u"0"_s},
        {"onze unidades são menos de uma caixa", u"11"_s, u"12"_s, 0, u"0"_s, u"11"_s},
        {"caixa e sete unidades", u"19"_s, u"12"_s, 0, u"1"_s, u"7"_s},
        {"unidade-base com casas", u"1.5"_s, u"1"_s, 3, u"1.5"_s, u"0"_s},
        {"saco de 25 com sobra", u"60"_s, u"25"_s, 0, u"2"_s, u"10"_s},
        {"caixa com casas guarda a sobra menor que a casa", u"0.5"_s, u"12"_s, 3, u"0.041"_s, u"0.008"_s},
        {"fator cuja base arredonda", u"1"_s, u"0.333333"_s, 0, u"3"_s, u"0.000001"_s},
        {"fator cuja base fecha", u"0.999999"_s, u"0.333333"_s, 0, u"3"_s, u"0"_s},
        {"nada", u"0"_s, u"12"_s, 0, u"0"_s, u"0"_s},
        {"negativa é nada", u"-5"_s, u"12"_s, 0, u"0"_s, u"0"_s},
        {"fator 0 não guarda nada", u"7"_s, u"0"_s, 0, u"0"_s, u"7"_s},
    };
    return casos;
}

// A line's quantity and price typed in one presentation (factor De) and moved to another (factor Para, with
// Casas decimals; prices at 4): "quantity a price" when both go over, empty when the line stays as typed.
struct TCasoConversao
{
    const char *Nome;
    QString Quantidade;
    QString Preco; // empty: no price given
    // Factors are base units per unit of the presentation. The quantity is multiplied by De and
    // divided by Para, and the price goes the other way, multiplied by Para and divided by De,
    // which keeps their product.
    QString De;
    QString Para;
    int Casas;
    QString Esperado;
};

const QList<TCasoConversao> &CasosConversao()
{
    // 12 packs of 5 are 60 base units, or 5 boxes of 12. A price of 10 becomes 10 × 12 / 5 = 24
    // and fits, but 10.0001 becomes 24.00024, which needs a fifth decimal, so the whole line is
    // refused. A quantity can also be what fails: 25 units are not a whole number of boxes, and
    // 0.5 G is 0.0005 KG, too fine for three decimals.
    static const QList<TCasoConversao> casos = {
        {"24 UN a 2,00 são 2 CX a 24,00", u"24"_s, u"2"_s, u"1"_s, u"12"_s, 0, u"2 a 24"_s},
        {"preço de quatro casas vai inteiro à caixa", u"24"_s, u"2.0833"_s, u"1"_s, u"12"_s, 0,
         u"2 a 24.9996"_s},
        {"25 UN não são caixas", u"25"_s, u"2"_s, u"1"_s, u"12"_s, 0, QString()},
        {"500 G a 0,0123 são 0,500 KG a 12,30", u"500"_s, u"0.0123"_s, u"0.001"_s, u"1"_s, 3,
         u"0.5 a 12.3"_s},
        {"1 G a mais não cabe nas casas do quilo", u"0.5"_s, u"0.0123"_s, u"0.001"_s, u"1"_s, 3, QString()},
        {"0,5 KG a 12,3457 em gramas arredondaria o preço", u"0.5"_s, u"12.3457"_s, u"1"_s, u"0.001"_s, 0,
         QString()},
        {"0,5 KG a 12,30 são 500 G a 0,0123", u"0.5"_s, u"12.3"_s, u"1"_s, u"0.001"_s, 0, u"500 a 0.0123"_s},
        {"2 CX a 25,00 em unidades arredondaria o preço", u"2"_s, u"25"_s, u"12"_s, u"1"_s, 0, QString()},
        {"1 CX a 24,00 são 12 UN a 2,00", u"1"_s, u"24"_s, u"12"_s, u"1"_s, 0, u"12 a 2"_s},
        {"pacote de 5 a caixa de 12: preço inexato", u"12"_s, u"10.0001"_s, u"5"_s, u"12"_s, 0, QString()},
        {"pacote de 5 a caixa de 12: preço exato", u"12"_s, u"10"_s, u"5"_s, u"12"_s, 0, u"5 a 24"_s},
        {"sem preço, só a quantidade", u"24"_s, QString(), u"1"_s, u"12"_s, 0, u"2 a "_s},
        {"fator 0 não converte", u"24"_s, u"2"_s, u"1"_s, u"0"_s, 0, QString()},
    };
    return casos;
}

// A base quantity shown in a presentation: (base, factor, decimals, unit, base unit) and the text.
struct TCasoExibicao
{
    const char *Nome;
    QString Base;
    QString Fator;
    int Casas;
    QString Sigla;
    // When empty, the text falls back to the words "unidade-base" or "unidades-base".
    QString SiglaBase;
    QString Esperado;
};

const QList<TCasoExibicao> &CasosExibicao()
{
    // 0.3335 KG in grams is 333.5, so 333 G are shown and the rest is 0.0005 KG. The
    // presentation's part is padded to its decimals (0,500 KG), while the rest shows just the
    // digits it has. In the fallback words, 0.0005, 1 and 1.5 take the singular and 0, 5 and 7 the
    // plural. A negative base puts one minus in front of the whole text: -19 reads "-1 CX e 7 UN",
    // unlike the split above, which treats negatives as nothing.
    static const QList<TCasoExibicao> casos = {
        {"caixas exatas", u"24"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"2 CX"_s},
        {"caixa e resto", u"19"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"1 CX e 7 UN"_s},
        {"só resto", u"11"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"11 UN"_s},
        {"nada", u"0"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"0 CX"_s},
        {"caixa e resto sem a unidade-base", u"19"_s, u"12"_s, 0, u"CX"_s, QString(),
         u"1 CX e 7 unidades-base"_s},
        {"só resto sem a unidade-base", u"5"_s, u"12"_s, 0, u"CX"_s, QString(), u"5 unidades-base"_s},
        {"uma unidade-base", u"13"_s, u"12"_s, 0, u"CX"_s, QString(), u"1 CX e 1 unidade-base"_s},
        // A rest under one base unit is written exactly in base units, never as a share of a gram.
        {"resto fracionário da base", u"0.3335"_s, u"0.001"_s, 0, u"G"_s, u"KG"_s, u"333 G e 0,0005 KG"_s},
        {"resto fracionário sem a unidade-base", u"0.3335"_s, u"0.001"_s, 0, u"G"_s, QString(),
         u"333 G e 0,0005 unidade-base"_s},
        {"meia unidade-base", u"19.5"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"1 CX e 7,5 UN"_s},
        {"quilos com casas", u"0.5"_s, u"1"_s, 3, u"KG"_s, u"KG"_s, u"0,500 KG"_s},
        {"gramas em quilos", u"500"_s, u"1000"_s, 3, u"KG"_s, u"G"_s, u"0,500 KG"_s},
        {"resto menor que a casa", u"0.5"_s, u"12"_s, 3, u"CX"_s, u"UN"_s, u"0,041 CX e 0,008 UN"_s},
        {"fator 0: a base", u"7"_s, u"0"_s, 0, u"CX"_s, u"UN"_s, u"7 UN"_s},
        {"fator 0 sem unidade-base", u"7"_s, u"0"_s, 0, u"CX"_s, QString(), u"7 unidades-base"_s},
        {"fator 0, uma e meia sem unidade-base", u"1.5"_s, u"0"_s, 0, u"CX"_s, QString(),
         u"1,5 unidade-base"_s},
        // Zero counts in the plural.
        {"fator 0, nada sem unidade-base", u"0"_s, u"0"_s, 0, u"CX"_s, QString(), u"0 unidades-base"_s},
        {"negativa", u"-19"_s, u"12"_s, 0, u"CX"_s, u"UN"_s, u"-1 CX e 7 UN"_s},
    };
    return casos;
}

struct TCasoLeitura
{
    const char *Nome;
    // The decimal separator of the user's format; the test gives the thousands role to the other
    // one of comma and point.
    QChar Separador;
    QString Texto;
    QString Esperado; // empty: the text does not read
};

const QList<TCasoLeitura> &CasosLeitura()
{
    // The thousands separator is read as a decimal one when the digits cannot be a thousands
    // group, so "-2.5" reads under a comma format. "1.000" could be a thousand or one, so it is
    // refused rather than guessed. Once a decimal part settles the roles, as in "1.500,00", the
    // point is a thousands mark and the value is 1500.
    static const QList<TCasoLeitura> casos = {
        {"vírgula do usuário", u',', u"-2,5"_s, u"-2.5"_s},
        {"ponto que não é milhar", u',', u"-2.5"_s, u"-2.5"_s},
        {"vírgula que não é milhar", u'.', u"2,5"_s, u"2.5"_s},
        {"brancos em volta", u',', u"  3 "_s, u"3"_s},
        {"casas sem limite", u',', u"1,1234567891"_s, u"1.1234567891"_s},
        {"milhares com decimais", u',', u"1.500,00"_s, u"1500"_s},
        {"mil contados nunca são um", u',', u"1.000"_s, QString()},
        {"doze mil nunca são doze", u',', u"12.000"_s, QString()},
        {"mil com vírgula onde o ponto é decimal", u'.', u"1,000"_s, QString()},
        {"dois separadores", u',', u"1.2.3"_s, QString()},
        {"palavra", u',', u"dois"_s, QString()},
        {"vazio", u',', u"  "_s, QString()},
    };
    return casos;
}

// The same typed text through each reader a screen uses, under pt-BR: each reads it (the invariant text) or
// refuses it (empty) alike; a blank follows the field's own rule and is left out.
struct TCasoMesmaLeitura
{
    const char *Nome;
    QString Texto;
    QString Esperado;
};

const QList<TCasoMesmaLeitura> &CasosMesmaLeitura()
{
    // Some refusals are here because a looser parser would accept them: "1e3" is a number in
    // floating-point notation, and the Arabic-Indic three is a digit by its Unicode category.
    static const QList<TCasoMesmaLeitura> casos = {
        {"mil", u"1.000"_s, QString()},
        {"doze mil", u"12.000"_s, QString()},
        {"milhões sem decimais", u"1.234.567"_s, QString()},
        {"mil e meio", u"1.000,5"_s, u"1000.5"_s},
        {"mil e quinhentos com centavos", u"1.500,00"_s, u"1500"_s},
        {"ponto que não é milhar", u"2.5"_s, u"2.5"_s},
        {"negativo com ponto", u"-2.5"_s, u"-2.5"_s},
        {"meio", u"0,5"_s, u"0.5"_s},
        {"brancos em volta", u" 3 "_s, u"3"_s},
        {"expoente", u"1e3"_s, QString()},
        {"algarismo árabe", u"٣"_s, QString()},
    };
    return casos;
}

// A number past the digits a typed number holds, told apart from text that is no number, under pt-BR: zeros
// before the number and after its decimals say nothing and are not counted.
struct TCasoLongoDemais
{
    const char *Nome;
    QString Texto;
    bool Longo;
};

const QList<TCasoLongoDemais> &CasosLongoDemais()
{
    // The limit is 15 significant digits, counted over both sides of the separator:
    // "1.234.567.890.123,456" has 13 plus 3, so it is too long, while "12345678901234,50" has 14
    // plus 1 because the last zero is dropped. "1.234.567.890.123.456" also has 16 digits, but it
    // is ambiguous text and not a readable number, so the answer is false, as it is for a trailing
    // letter.
    static const QList<TCasoLongoDemais> casos = {
        {"quinze dígitos leem", u"123456789012345"_s, false},
        {"dezesseis dígitos", u"1234567890123456"_s, true},
        {"dezesseis negativos", u"-1234567890,123456"_s, true},
        {"dezesseis em milhares", u"1.234.567.890.123,456"_s, true},
        {"dezesseis com o ponto decimal", u"1234567890123.456"_s, true},
        {"zero à direita não conta", u"12345678901234,50"_s, false},
        {"zeros à esquerda não contam", u"000000000000000001"_s, false},
        {"dezesseis depois dos zeros", u"0,0000001234567890123456"_s, true},
        {"38 noves", QString(38, u'9'), true},
        {"cinquenta noves", QString(50, u'9'), true},
        {"letra no fim", u"1234567890123456x"_s, false},
        {"milhar ambíguo", u"1.234.567.890.123.456"_s, false},
        {"vazio", QString(), false},
    };
    return casos;
}

// A line's quantity under pt-BR: the presentation's decimals (-1: none chosen) and what the line accepts.
struct TCasoQuantidadeLinha
{
    const char *Nome;
    QString Texto;
    // With -1 the limit is six decimals: 0,000001 is accepted and 0,0000001 refused.
    int CasasApresentacao;
    // The rows show the three rules on zero and sign: qaPositiva refuses 0 and negatives,
    // qaNaoNegativa takes 0 but no negative, and qaDiferenteDeZero takes a negative but not 0.
    TQuantidadeAceita Aceita;
    QString Esperado; // empty: refused
};

const QList<TCasoQuantidadeLinha> &CasosQuantidadeLinha()
{
    // Decimals are counted on the value, not on the typed text: "2,500" is 2.5 and fits one
    // decimal, while "2,55" does not. The seventh-decimal row uses qaNaoNegativa so that its
    // refusal can come only from the decimals and not from the sign rule.
    static const QList<TCasoQuantidadeLinha> casos = {
        {"zeros digitados não são casas", u"2,500"_s, 1, qaPositiva, u"2.5"_s},
        {"casas demais para a apresentação", u"2,55"_s, 1, qaPositiva, QString()},
        {"inteira numa apresentação sem casas", u"1.500,00"_s, 0, qaPositiva, u"1500"_s},
        {"mil nunca é um", u"1.000"_s, 0, qaPositiva, QString()},
        {"sétima casa sem apresentação", u"0,0000001"_s, -1, qaNaoNegativa, QString()},
        {"seis casas sem apresentação", u"0,000001"_s, -1, qaPositiva, u"0.000001"_s},
        {"vazia", u" "_s, 2, qaNaoNegativa, QString()},
        {"zero positiva", u"0"_s, 2, qaPositiva, QString()},
        {"zero contado", u"0"_s, 2, qaNaoNegativa, u"0"_s},
        {"zero num ajuste", u"0,00"_s, 2, qaDiferenteDeZero, QString()},
        {"saída num ajuste", u"-2.5"_s, 1, qaDiferenteDeZero, u"-2.5"_s},
        {"negativa contada", u"-1"_s, 2, qaNaoNegativa, QString()},
        {"negativa positiva", u"-1"_s, 2, qaPositiva, QString()},
    };
    return casos;
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot with the _data suffix supplies the
// rows of the test it is named after. Q_OBJECT in a .cpp needs the generated .moc included below
// the class; without it the meta-object code is not built.
class TTesteRegrasQuantidade final : public QObject
{
    Q_OBJECT

private slots:
    void quantidadeBase_data()
    {
        // The column name must be the one QFETCH asks for, and the type must match too. Passing
        // the index keeps the case struct out of Qt's meta-type system.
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

    void naApresentacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosNaApresentacao().size(); ++i)
            QTest::newRow(CasosNaApresentacao().at(i).Nome) << i;
    }

    // What is left is exactly the base quantity the presentation's share does not stand for.
    void naApresentacao()
    {
        QFETCH(int, caso);
        const TCasoNaApresentacao &linha = CasosNaApresentacao().at(caso);
        const TQuantidadeNaApresentacao dividida =
            QuantidadeNaApresentacao(D(linha.Base), D(linha.Fator), linha.Casas);
        QCOMPARE(dividida.Quantidade.ParaTextoInvariante(), linha.Quantidade);
        QCOMPARE(dividida.RestoBase.ParaTextoInvariante(), linha.Resto);
        // Exactness means a rest of 0, not a non-zero quantity: the empty and the negative rows
        // are exact although they hold 0 boxes, and factor 0 with a base of 7 is not.
        QCOMPARE(dividida.Exata(), linha.Resto == u"0"_s);
    }

    void conversaoMantemValor_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosConversao().size(); ++i)
            QTest::newRow(CasosConversao().at(i).Nome) << i;
    }

    // Moved to another presentation, quantity and price go together or not at all: the value stays.
    void conversaoMantemValor()
    {
        QFETCH(int, caso);
        const TCasoConversao &c = CasosConversao().at(caso);
        // No price is a state of its own, not a price of 0: the conversion then moves the quantity
        // alone, and the result has no price either.
        const std::optional<TNumeroDecimal> preco =
            c.Preco.isEmpty() ? std::nullopt : std::optional<TNumeroDecimal>(D(c.Preco));
        // 99 is no row's expected quantity, so finding it after a refusal shows that the quantity
        // was not written.
        TQuantidadePrecoConvertidos convertidos{D(u"99"_s), D(u"99"_s)};
        const bool convertida =
            ConverterQuantidadeEPreco(D(c.Quantidade), preco, D(c.De), D(c.Para), c.Casas, 4, convertidos);
        QCOMPARE(convertida, !c.Esperado.isEmpty());
        if (!convertida) {
            QCOMPARE(convertidos.Quantidade, D(u"99"_s));
            return;
        }
        // With no price the right side of the text stays blank, as in "2 a ", so a price made up
        // by the conversion would fail here.
        QCOMPARE(convertidos.Quantidade.ParaTextoInvariante() + u" a "_s +
                     (convertidos.Preco ? convertidos.Preco->ParaTextoInvariante() : QString()),
                 c.Esperado);
        // QCOMPARE leaves the slot on a mismatch, so a price lost in the conversion has already
        // failed above and Preco holds a value here. Both products are exact decimals: 24 × 2.0833
        // and 2 × 24.9996 are both 49.9992.
        if (preco)
            QCOMPARE(convertidos.Quantidade * *convertidos.Preco, D(c.Quantidade) * *preco);
    }

    void exibicaoNaApresentacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosExibicao().size(); ++i)
            QTest::newRow(CasosExibicao().at(i).Nome) << i;
    }

    void exibicaoNaApresentacao()
    {
        QFETCH(int, caso);
        const TCasoExibicao &c = CasosExibicao().at(caso);
        const QString texto = TextoQuantidadeNaApresentacao(
            D(c.Base), {D(c.Fator), c.Casas, c.Sigla, c.SiglaBase}, TFormatSettings::PtBR());
        QCOMPARE(texto, c.Esperado);
        // Reached only when the text matched, so it guards the table itself: no expected text may
        // write a rest as a fraction with a slash.
        QVERIFY2(!texto.contains(u'/'), qPrintable(texto));
    }

    void leituraDigitada_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLeitura().size(); ++i)
            QTest::newRow(CasosLeitura().at(i).Nome) << i;
    }

    void longoDemais_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLongoDemais().size(); ++i)
            QTest::newRow(CasosLongoDemais().at(i).Nome) << i;
    }

    // A number too long never reads, and only a number too long is told so.
    void longoDemais()
    {
        QFETCH(int, caso);
        const TCasoLongoDemais &c = CasosLongoDemais().at(caso);
        const TFormatSettings formato = TFormatSettings::PtBR();
        QCOMPARE(NumeroDigitadoLongoDemais(c.Texto, formato), c.Longo);
        std::optional<TNumeroDecimal> valor;
        // Rows marked false are not checked for reading, because some of them, such as the
        // trailing letter, are no numbers at all.
        if (c.Longo)
            QVERIFY(!TentarLerNumeroDigitado(c.Texto, formato, TOpcoesLeituraNumero(), valor));
        QCOMPARE(MensagemNumeroLongoDemais(),
                 u"Informe no máximo 15 dígitos. Um número mais longo não é lido."_s);
    }

    void mesmaLeituraEmCadaLeitor_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosMesmaLeitura().size(); ++i)
            QTest::newRow(CasosMesmaLeitura().at(i).Nome) << i;
    }

    void mesmaLeituraEmCadaLeitor()
    {
        QFETCH(int, caso);
        const TCasoMesmaLeitura &linha = CasosMesmaLeitura().at(caso);
        const TFormatSettings formato = TFormatSettings::PtBR();
        // AValor must be a reference. The calls below pass the reader's result and the variable it
        // fills as arguments of one call, whose evaluation order is not fixed; a copy could be
        // taken before the reader writes. When nothing was read, the value is ignored, so what an
        // earlier reader left in it does no harm.
        const auto texto = [](bool ALeu, const TNumeroDecimal &AValor) {
            return ALeu ? AValor.ParaTextoInvariante() : QString();
        };
        std::optional<TNumeroDecimal> opcional;
        const bool leuCampo = TentarLerNumeroDigitado(linha.Texto, formato, TOpcoesLeituraNumero(), opcional);
        QCOMPARE(texto(leuCampo, opcional.value_or(TNumeroDecimal::Zero())), linha.Esperado);
        TNumeroDecimal valor;
        QCOMPARE(texto(TentarLerDecimalDeLinha(linha.Texto, formato, 6, valor), valor), linha.Esperado);
        QCOMPARE(texto(TentarLerQuantidadeDigitada(linha.Texto, formato, valor), valor), linha.Esperado);
        // Under a format whose decimal separator is the point, the two separators trade places.
        TFormatSettings ponto = formato;
        // Both separators have to change together, or the format would have the same character in
        // both roles.
        ponto.DecimalSeparator = u'.';
        ponto.ThousandSeparator = u',';
        QString trocado = linha.Texto;
        // The swap is done in one pass, so "1.000,5" becomes "1,000.5". Two replacements in a row
        // would turn both marks into the same character. The loop changes a detached copy, and the
        // table keeps its text.
        for (QChar &c : trocado)
            c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        QCOMPARE(texto(TentarLerDecimalDeLinha(trocado, ponto, 6, valor), valor), linha.Esperado);
    }

    void quantidadeDeLinha_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosQuantidadeLinha().size(); ++i)
            QTest::newRow(CasosQuantidadeLinha().at(i).Nome) << i;
    }

    // Refused, the value stays as it was.
    void quantidadeDeLinha()
    {
        QFETCH(int, caso);
        const TCasoQuantidadeLinha &linha = CasosQuantidadeLinha().at(caso);
        // No row expects 7, so a refused text that still changed the value would be noticed.
        TNumeroDecimal valor = D(u"7"_s);
        const bool valida = QuantidadeDeLinhaValida(linha.Texto, TFormatSettings::PtBR(),
                                                    linha.CasasApresentacao, linha.Aceita, valor);
        QCOMPARE(valida, !linha.Esperado.isEmpty());
        QCOMPARE(valor.ParaTextoInvariante(), valida ? linha.Esperado : u"7"_s);
    }

    // A text that does not read leaves the value as it was.
    void leituraDigitada()
    {
        QFETCH(int, caso);
        const TCasoLeitura &linha = CasosLeitura().at(caso);
        TFormatSettings formato = TFormatSettings::PtBR();
        // The rows choose the decimal separator, and the thousands separator follows as its
        // opposite, so the two never coincide.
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
