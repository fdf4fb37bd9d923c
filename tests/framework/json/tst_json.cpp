/*
 * Checks the JSON reader and writer by feeding them text and comparing what comes back: the
 * rewritten bytes, the exact refusal message, or the value of a single member. Table-driven tests
 * take their rows from the slot of the same name ending in _data, while the others build their
 * input in place. LerJSON reports a refusal by throwing EJSONParseException and TentarLerJSON by
 * returning false, and both are held to the same verdict. Later tests cover values that outlive,
 * copy or extend the document they were read from, and the last one reads truncated and randomly
 * altered documents.
 */
#include "framework/base/excecoes.h"
#include "framework/json/json.h"
#include "tests/support/programa_testes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

// Lets TOpcoesLeituraJSON travel through QVariant, which Qt Test needs for a data column and for
// QFETCH. The macro specialises a template of Qt's own, so it must stay at global scope, before
// the namespace opens.
Q_DECLARE_METATYPE(TOpcoesLeituraJSON)

namespace tst_json {

namespace {

// Rows that name no options read with these, so a changed default shows up in them, for instance
// the depth of 64 or the refusal of a BOM.
TOpcoesLeituraJSON OpcoesPadrao()
{
    return TOpcoesLeituraJSON{};
}

// Starts from the defaults and changes one field, as the helpers below also do, so a row differs
// from a plain one in that option alone. The limit is inclusive: with 4, four nested containers
// are read and a fifth is refused.
TOpcoesLeituraJSON ComProfundidade(int AProfundidade)
{
    TOpcoesLeituraJSON opcoes;
    opcoes.ProfundidadeMaxima = AProfundidade;
    return opcoes;
}

TOpcoesLeituraJSON ComLimite(qint64 ALimite)
{
    TOpcoesLeituraJSON opcoes;
    opcoes.LimiteBytes = ALimite;
    return opcoes;
}

// RecusarNoTopo looks only at the members of a top-level object, so {"a":{"c":1,"c":2}} passes;
// RecusarEmTodoNivel refuses that as well. The default accepts repeats.
TOpcoesLeituraJSON ComNomesRepetidos(TNomesRepetidosJSON APolitica)
{
    TOpcoesLeituraJSON opcoes;
    opcoes.NomesRepetidos = APolitica;
    return opcoes;
}

// Allows one byte order mark before the document. A second one is still a syntax error, at byte 4.
TOpcoesLeituraJSON ComBOM()
{
    TOpcoesLeituraJSON opcoes;
    opcoes.AceitarBOM = true;
    return opcoes;
}

// Positions count bytes from 1. Input that ends too early is reported one past its last byte:
// empty text gives 1 and two spaces give 3.
QString Posicao(int APosicao)
{
    return QStringLiteral("O JSON é inválido na posição %1.").arg(APosicao);
}

// Carries no position, so the expected text is the same wherever the bad byte lies.
const QString Utf8Invalido = QStringLiteral("O JSON não está em UTF-8 válido.");

// The cast matters where char is signed: there 0xC3 would compare as -61 and pass as ASCII.
bool EhAscii(const QByteArray &ABytes)
{
    for (const char c : ABytes) {
        if (uchar(c) > 0x7F)
            return false;
    }
    return true;
}

// {"m0":0,"m1":1,...} with AQuantidade members, then "m1" again when ARepetir.
QByteArray ObjetoComMembros(int AQuantidade, bool ARepetir)
{
    // AQuantidade must be at least 1, because chop below takes off the comma left by the last
    // member, and at least 2 for the added "m1" to repeat a name. With 3 and ARepetir the result
    // is {"m0":0,"m1":1,"m2":2,"m1":"de novo"}.
    QByteArray json = "{";
    for (int i = 0; i < AQuantidade; ++i)
        json += "\"m" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    // The repeat holds a text where the first "m1" holds a number, so a lookup that answers with
    // the wrong one is noticed.
    if (ARepetir)
        json += "\"m1\":\"de novo\",";
    json.chop(1);
    return json + '}';
}

} // namespace

// Qt Test runs a slot once per row of its _data partner, and pairs the two by name alone, so
// renaming one means renaming the other. The class has no fields, so no test depends on something
// an earlier one left in the object.
class TTesteJSON : public QObject
{
    Q_OBJECT

private slots:
    void idaEVolta_data();
    void idaEVolta();
    void recusas_data();
    void recusas();
    void textosLongos_data();
    void textosLongos();
    void membrosRepetidosPermitidos_data();
    void membrosRepetidosPermitidos();
    void escreverValorMontado();
    void copiaNaoAlteraOriginal();
    void valorLidoSobreviveAoDocumento();
    void valorLidoAlteradoPeloEscritor();
    void buscaDeNomesLidos_data();
    void buscaDeNomesLidos();
    void buscaEmQualquerOrdem();
    void memoriaDeDocumentoReaproveitada();
    void numeroBrutoInvalido_data();
    void numeroBrutoInvalido();
    void tentarInteiro_data();
    void tentarInteiro();
    void leitoresDeMembro_data();
    void leitoresDeMembro();
    void entradasCorrompidas();
};

// Accepted input -> the compact text the writer gives back (empty: the input itself).
void TTesteJSON::idaEVolta_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<TOpcoesLeituraJSON>("opcoes");
    QTest::addColumn<QByteArray>("esperado");

    // An empty AEsperado stands for the input itself, which suits text that is already compact and
    // escaped the writer's way. Rows that need options but no other text pass {} in its place.
    const auto linha = [](const char *ANome, const QByteArray &AEntrada, const QByteArray &AEsperado = {},
                          const TOpcoesLeituraJSON &AOpcoes = OpcoesPadrao()) {
        QTest::newRow(ANome) << AEntrada << AOpcoes << (AEsperado.isEmpty() ? AEntrada : AEsperado);
    };

    linha("literais", "[null,true,false]");
    linha("escalar no topo", " 42 ", "42");
    linha("fração mantida", "1.0");
    linha("expoente mantido", "1e5");
    linha("expoente com sinal", "[1E+5,2.50e-3]");
    linha("negativo", "-12");
    linha("zero negativo", "[-0,0,-0.0,-0e1]");
    // Here -0 stands inside texts and names, beside escaped quotes and an escaped backslash, as
    // well as on its own. Losing track of where a text ends would mix up the two kinds.
    linha("zero negativo perto de textos", "[\"-0\\\"-0\\\\\",-0,{\"-0\":-0},1,-0]");
    linha("maior que 64 bits", "12345678901234567890123");
    linha("negativo maior que 64 bits", "-12345678901234567890123");
    // The largest and smallest signed 64-bit values and the largest unsigned one, where a
    // conversion to an integer would be at its edge.
    linha("limites de 64 bits", "[9223372036854775807,-9223372036854775808,18446744073709551615]");
    linha("menor que o menor double", "1e-400");
    // Numbers are kept as text, so one beyond a double's range is no different from any other.
    linha("além do double", "[1e400,-1.5E+309,0.2e310,0.0001e312,1e99999999999999999999,-0e400]");
    linha("inteiro além do double",
          "{\"n\":" + QByteArray(400, '9') + ",\"m\":-1" + QByteArray(309, '0') + "}");
    linha("além do double perto de textos", "[\"1e400\",1e400,{\"1e400\":-1e400}]");
    linha("espaços removidos", " \t\r\n{ \"a\" : [ 1 , 2 ] ,\"b\":{ } }\n", "{\"a\":[1,2],\"b\":{}}");
    linha("ordem dos membros mantida", "{\"z\":1,\"a\":{\"y\":[true,null,{}],\"b\":[]},\"m\":\"\"}");
    linha("aspas e barra invertida", "\"a\\\"b\\\\c\\/d\"", "\"a\\\"b\\\\c/d\"");
    linha("controles como \\u", "\"\\n\\t\\b\\f\\r\\u0001\\u0000\"",
          "\"\\u000A\\u0009\\u0008\\u000C\\u000D\\u0001\\u0000\"");
    linha("del escapado como todo caractere fora do ASCII imprimível", "\"\x7F\"", "\"\\u007F\"");
    linha("acento em UTF-8", "\"a\xC3\xA7\xC3\xA3o\"", "\"a\\u00E7\\u00E3o\"");
    linha("escape em minúsculas", "\"\\u00e7\\u20ac\"", "\"\\u00E7\\u20AC\"");
    linha("fora do plano básico em UTF-8", "\"\xF0\x9F\x98\x80\"", "\"\\uD83D\\uDE00\"");
    // The BOM bytes are special only at the very start of the input. Inside a name or a text they
    // are the character U+FEFF and are kept, even under the default options, which refuse a
    // leading BOM.
    linha("marca de ordem dentro de textos",
          "{\"\xEF\xBB\xBFn\":\"\xEF\xBB\xBF\xEF\xBB\xBF\",\"m\":\"\\ufeff\"}",
          "{\"\\uFEFFn\":\"\\uFEFF\\uFEFF\",\"m\":\"\\uFEFF\"}");
    linha("par substituto escapado", "\"\\ud83d\\ude00\"", "\"\\uD83D\\uDE00\"");
    linha("nome com escape", "{\"n\\u00e3o\":1}", "{\"n\\u00E3o\":1}");
    // Two lists, the object and the innermost list make four levels, so an empty container counts
    // as one too.
    linha("profundidade no limite", "[[{\"a\":[]}]]", {}, ComProfundidade(4));
    linha("tamanho no limite", "[1,2,3]", {}, ComLimite(7));
    linha("BOM aceito", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}", ComBOM());
    // The same bytes are refused in recusas_data under RecusarEmTodoNivel; the two rows together
    // pin down how the policies differ.
    linha("repetido fundo, recusa só no topo", "{\"a\":{\"b\":{\"c\":1,\"c\":2}}}", {},
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarNoTopo));
    linha("repetido em lista no topo, recusa só no topo", "[{\"a\":1,\"a\":2}]", {},
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarNoTopo));
    // A repeat is judged within one object. The inner "a" shares its name with its parent's member
    // and with one in a sibling object, and neither makes it a repeat.
    linha("mesmo nome em objetos diferentes", "{\"a\":{\"a\":1},\"b\":{\"a\":2}}", {},
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarEmTodoNivel));
    linha("repetido permitido", "{\"a\":1,\"a\":2}");
}

void TTesteJSON::idaEVolta()
{
    QFETCH(QByteArray, entrada);
    QFETCH(TOpcoesLeituraJSON, opcoes);
    QFETCH(QByteArray, esperado);

    // The row's options apply here and again when the output is read back, so the written text
    // must also stay within the row's limits.
    const QByteArray escrito = EscreverJSON(LerJSON(entrada, opcoes));
    QCOMPARE(escrito, esperado);
    QVERIFY(EhAscii(escrito));
    // What the writer gives must read back to the same value.
    QCOMPARE(EscreverJSON(LerJSON(escrito, opcoes)), esperado);
}

void TTesteJSON::recusas_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<TOpcoesLeituraJSON>("opcoes");
    QTest::addColumn<QString>("mensagem");

    const auto linha = [](const char *ANome, const QByteArray &AEntrada, const QString &AMensagem,
                          const TOpcoesLeituraJSON &AOpcoes = OpcoesPadrao()) {
        QTest::newRow(ANome) << AEntrada << AOpcoes << AMensagem;
    };
    const auto repetido = [](const char *ANome) {
        return QStringLiteral("O JSON possui o membro repetido \"%1\".").arg(QString::fromUtf8(ANome));
    };
    const auto profundidade = [](int ANiveis) {
        return QStringLiteral("O JSON excede a profundidade máxima de %1 níveis.").arg(ANiveis);
    };

    linha("vazio", "", Posicao(1));
    linha("só espaços", "  ", Posicao(3));
    linha("truncado", "{\"a\":[1,2", Posicao(10));
    linha("texto truncado", "\"abc", Posicao(5));
    // After a complete value, the position is that of the first byte that does not belong, with
    // the spaces before it skipped: the x here is byte 5.
    linha("lixo no fim", "[1] x", Posicao(5));
    linha("dois valores", "1 2", Posicao(3));
    linha("vírgula sobrando", "[1,]", Posicao(4));
    linha("zero à esquerda", "01", Posicao(2));
    linha("aspas simples", "['a']", Posicao(2));
    linha("controle cru em texto", "\"a\tb\"", Posicao(3));
    // The parser alone would take a NUL byte for the end of the input and accept what comes before it.
    linha("NUL depois do valor", QByteArray("{}\0x", 4), Posicao(3));
    // The length is passed because a QByteArray built from a plain C string ends at the first NUL,
    // and this row would then test the valid text [1].
    linha("NUL no fim", QByteArray("[1]\0", 4), Posicao(4));
    linha("NUL em texto", QByteArray("\"a\0\"", 4), Posicao(3));
    // The first number is well formed however large it is, so the error is the second one, at byte
    // 8. In the next row the leading zero is the error, and the expected position is the number's
    // last digit, byte 7.
    linha("número além do double seguido de outro", "[1e400 1]", Posicao(8));
    linha("número além do double mal formado", "[01e400]", Posicao(7));

    linha("BOM recusado por padrão", "\xEF\xBB\xBF{}",
          QStringLiteral("O JSON começa com uma marca de ordem de bytes (BOM), que não é aceita."));
    linha("BOM repetido", "\xEF\xBB\xBF\xEF\xBB\xBF{}", Posicao(4), ComBOM());
    // The accepted mark's three bytes count too: the closing bracket is byte 4 of the text but
    // byte 7 of the input.
    linha("posição conta o BOM aceito", "\xEF\xBB\xBF[1,]", Posicao(7), ComBOM());

    // The encoding message is expected even where the syntax is wrong as well: in the last row of
    // this group a backslash stands before the bad byte, and in the one above it the byte lies
    // outside any text.
    linha("continuação solta", "\"\x80\"", Utf8Invalido);
    linha("forma longa", "\"\xC0\xAF\"", Utf8Invalido);
    linha("forma longa de três bytes", "\"\xE0\x80\xAF\"", Utf8Invalido);
    linha("substituto em UTF-8", "\"\xED\xA0\x80\"", Utf8Invalido);
    linha("byte F5", "\"\xF5\x80\x80\x80\"", Utf8Invalido);
    linha("acima de U+10FFFF", "\"\xF4\x90\x80\x80\"", Utf8Invalido);
    linha("sequência cortada", "\"\xC3\"", Utf8Invalido);
    linha("UTF-8 inválido fora de texto", "[1,\xFF]", Utf8Invalido);
    linha("UTF-8 inválido depois de barra", "\"\\\xC3\"", Utf8Invalido);

    // A high surrogate could still be followed by its low half, so a lone one is reported at the
    // byte after its escape, here the closing quote. A lone low one is reported at its own last
    // hex digit, byte 7, and so is an escape that fails to complete a pair, at byte 13.
    linha("substituto alto sozinho", "\"\\ud800\"", Posicao(8));
    linha("substituto baixo sozinho", "\"\\udc00\"", Posicao(7));
    linha("substituto alto sem par", "\"\\ud800\\u0041\"", Posicao(13));

    linha("profundidade além do limite", "[[{\"a\":[[]]}]]", profundidade(4), ComProfundidade(4));
    // None of these brackets is ever closed, yet the depth message is expected and not a position,
    // so nesting is checked while reading and not after it.
    linha("profundidade padrão", QByteArray(100000, '['), profundidade(64));
    const auto tamanho = [](int ABytes) {
        return QStringLiteral("O JSON excede o tamanho máximo de %1 bytes.").arg(ABytes);
    };
    // The trailing space is the eighth byte: the limit applies to the input as given, not to the
    // value in it. In the next row the text is not JSON either, and the size message still comes
    // first.
    linha("tamanho além do limite", "[1,2,3] ", tamanho(7), ComLimite(7));
    linha("tamanho conferido antes de ler", "xxx", tamanho(2), ComLimite(2));

    const QByteArray repetidoFundo = "{\"a\":{\"b\":{\"c\":1,\"c\":2}}}";
    // Another member stands between the two "x", so comparing only neighbours would miss the
    // repeat.
    const QByteArray repetidoTopo = "{\"x\":1,\"y\":{},\"x\":2}";
    linha("repetido fundo, recusa em todo nível", repetidoFundo, repetido("c"),
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarEmTodoNivel));
    linha("repetido no topo, recusa no topo", repetidoTopo, repetido("x"),
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarNoTopo));
    linha("repetido no topo, recusa em todo nível", repetidoTopo, repetido("x"),
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarEmTodoNivel));
    // Refused as soon as the repeated name opens its value, not after reading it.
    linha("repetido com valor inválido", "{\"a\":1,\"a\":[1,}", repetido("a"),
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarNoTopo));
    // Here "m1" comes back as the 41st member, which checks the search for repeats on more names
    // than the other rows have.
    linha("repetido em objeto grande", ObjetoComMembros(40, true), repetido("m1"),
          ComNomesRepetidos(TNomesRepetidosJSON::RecusarNoTopo));
}

void TTesteJSON::recusas()
{
    QFETCH(QByteArray, entrada);
    QFETCH(TOpcoesLeituraJSON, opcoes);
    QFETCH(QString, mensagem);

    try {
        // The result is dropped because this call has to throw; reaching the next line fails the
        // row. An exception of another type is not caught here and fails it too.
        LerJSON(entrada, opcoes);
        QFAIL("O JSON deveria ter sido recusado.");
    } catch (const EJSONParseException &e) {
        QCOMPARE(e.Message(), mensagem);
    }

    // The variable starts with a known text so that anything stored before the error was met, such
    // as the first items of a list, would show.
    TJSONValor valor = TJSONValor::Texto(QStringLiteral("intocado"));
    QVERIFY(!TentarLerJSON(entrada, valor, opcoes));
    QCOMPARE(valor.ValorTexto(), QStringLiteral("intocado"));
}

// What a text holds, at every place of a long text: the reader looks at a text's bytes many at a time, so an
// escape, a multi-byte character or a refused byte is met at each place within and across those runs.
struct TCasoTextoLongo
{
    const char *Nome;
    QByteArray Escrito; // as it stands in the JSON text
    QString Lido;       // what it reads as; empty when the text is refused
    int Deslocamento; // when refused for a byte: where that byte lies within Escrito (-1: for invalid UTF-8)
};

void TTesteJSON::textosLongos_data()
{
    QTest::addColumn<QByteArray>("escrito");
    QTest::addColumn<QString>("lido");
    QTest::addColumn<int>("deslocamento");

    const TCasoTextoLongo casos[] = {
        {"escape de aspas", "\\\"", QStringLiteral("\""), 0},
        {"escape de barra", "\\\\", QStringLiteral("\\"), 0},
        {"escape unicode", "\\u00e9", QStringLiteral("\u00E9"), 0},
        {"par substituto escapado", "\\ud83d\\ude00", QStringLiteral("\U0001F600"), 0},
        {"dois bytes", "\xC3\xA7", QStringLiteral("\u00E7"), 0},
        {"quatro bytes", "\xF0\x9F\x98\x80", QStringLiteral("\U0001F600"), 0},
        {"DEL cru", "\x7F", QStringLiteral("\u007F"), 0},
        {"controle cru", "\x01", {}, 0},
        {"escape desconhecido", "\\x", {}, 1},
        {"substituto baixo sozinho", "\\udc00", {}, 5},
        {"continuação solta", "\x80", {}, -1},
        {"sequência cortada", "\xE2\x82", {}, -1},
    };
    for (const TCasoTextoLongo &caso : casos)
        QTest::newRow(caso.Nome) << caso.Escrito << caso.Lido << caso.Deslocamento;
}

void TTesteJSON::textosLongos()
{
    QFETCH(QByteArray, escrito);
    QFETCH(QString, lido);
    QFETCH(int, deslocamento);

    // The filler before and after adds up to 40, so the case slides through 41 places, from right
    // behind the opening quote to right before the closing one, while the rest of the text keeps
    // its length.
    constexpr int Tamanho = 40;
    for (int antes = 0; antes <= Tamanho; ++antes) {
        const QByteArray json =
            '"' + QByteArray(antes, 'a') + escrito + QByteArray(Tamanho - antes, 'b') + '"';
        const QString esperado = QString(antes, u'a') + lido + QString(Tamanho - antes, u'b');
        TJSONValor valor;
        try {
            valor = LerJSON(json);
        } catch (const EJSONParseException &e) {
            // An empty lido marks a case that must be refused, so a refusal of any other case
            // stops here and shows the reader's message. For the position, take \x with nothing
            // before it: the quote is byte 1, the backslash 2 and the x 3, which is 0 + 1 + 2.
            QVERIFY2(lido.isEmpty(), qPrintable(e.Message()));
            // Counted from 1, after the opening quote and the text before.
            QCOMPARE(e.Message(), deslocamento < 0 ? Utf8Invalido : Posicao(antes + deslocamento + 2));
            continue;
        }
        // The reverse check: a case marked as refused must not get this far. The input is shown in
        // hex because it may hold bytes that do not print.
        QVERIFY2(!lido.isEmpty(), json.toHex().constData());
        QCOMPARE(valor.ValorTexto(), esperado);
    }
}

// Both sides of the size where lookups stop scanning and use an index.
void TTesteJSON::membrosRepetidosPermitidos_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::newRow("objeto pequeno") << 3;
    QTest::newRow("objeto grande") << 2000;
}

void TTesteJSON::membrosRepetidosPermitidos()
{
    QFETCH(int, quantidade);

    const QByteArray semRepetir = ObjetoComMembros(quantidade, false);
    const TJSONValor unicos = LerJSON(semRepetir);
    QVERIFY(!unicos.PossuiNomesRepetidos());
    for (int i = 0; i < quantidade; ++i) {
        const TJSONValor *membro = unicos.Membro(QStringLiteral("m%1").arg(i));
        // Membro answers a missing name with a null pointer, so this has to come before the
        // pointer is used.
        QVERIFY(membro);
        QCOMPARE(membro->TextoNumero(), QString::number(i));
    }
    // A name that is only the beginning of the others must not match.
    QVERIFY(!unicos.Membro(u"m"));

    const QByteArray repetindo = ObjetoComMembros(quantidade, true);
    const TJSONValor objeto = LerJSON(repetindo);
    QVERIFY(objeto.PossuiNomesRepetidos());
    // Membros lists both occurrences of "m1", while Membro answers with the first.
    QCOMPARE(objeto.Membros().size(), quantidade + 1);
    QCOMPARE(objeto.Membro(u"m1")->TextoNumero(), QStringLiteral("1"));
    QCOMPARE(objeto.Membros().last().Valor.ValorTexto(), QStringLiteral("de novo"));
    // Nothing is merged or reordered on the way, so the repeat is written back where it stood.
    QCOMPARE(EscreverJSON(objeto), repetindo);

    // The flag belongs to the object itself, not to its parent or children.
    const TJSONValor pai = LerJSON("{\"filho\":" + repetindo + ",\"outro\":{}}");
    QVERIFY(!pai.PossuiNomesRepetidos());
    QVERIFY(pai.Membro(u"filho")->PossuiNomesRepetidos());
    QVERIFY(!pai.Membro(u"outro")->PossuiNomesRepetidos());
}

void TTesteJSON::escreverValorMontado()
{
    TJSONValor raiz = TJSONValor::Objeto();
    raiz.AdicionarMembro(QStringLiteral("texto"),
                         TJSONValor::Texto(QStringLiteral("l1\n\"a\"\\/\x7F\u00E7\U0001F600\u0001")));
    // The smallest qint64 is written as a subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal, and the minus sign is applied only after the literal is read.
    raiz.AdicionarMembro(QStringLiteral("inteiro"), TJSONValor::Inteiro(-9223372036854775807LL - 1));
    raiz.AdicionarMembro(QStringLiteral("decimal"), TJSONValor::NumeroBruto(QStringLiteral("10.50")));
    // The reference leads to the list stored inside raiz, so items added through it appear in
    // raiz's output. It is last used before the next member goes into raiz.
    TJSONValor &lista = raiz.AdicionarMembro(QStringLiteral("lista"), TJSONValor::Lista());
    lista.AdicionarItem(TJSONValor::Booleano(true));
    lista.AdicionarItem(TJSONValor::Nulo());
    // AdicionarItem also returns what it stored, which lets the new object be filled in the same
    // statement. A default TJSONValor is null, as the expected text shows.
    lista.AdicionarItem(TJSONValor::Objeto()).AdicionarMembro(QStringLiteral("\u00E9"), TJSONValor());
    raiz.AdicionarMembro(QStringLiteral("a"), TJSONValor::Booleano(false));

    const QByteArray esperado = "{\"texto\":\"l1\\u000A\\\"a\\\"\\\\/\\u007F\\u00E7\\uD83D\\uDE00\\u0001\","
                                "\"inteiro\":-9223372036854775808,\"decimal\":10.50,"
                                "\"lista\":[true,null,{\"\\u00E9\":null}],\"a\":false}";
    QCOMPARE(EscreverJSON(raiz), esperado);
    QCOMPARE(EscreverJSON(LerJSON(esperado)), esperado);
    // Compares the characters themselves, since the checks above only look at their escaped form.
    QCOMPARE(LerJSON(esperado).Membro(u"texto")->ValorTexto(), raiz.Membro(u"texto")->ValorTexto());
}

void TTesteJSON::copiaNaoAlteraOriginal()
{
    const TJSONValor original = LerJSON("{\"a\":[1],\"b\":{\"c\":true}}");
    TJSONValor copia = original;
    copia.AdicionarMembro(QStringLiteral("a"), TJSONValor::Nulo());
    // copia now has two members "a", and the lookup gives the first, [1], not the null just added.
    // Extending this copy gives [1,2], while copia and original go on showing [1].
    TJSONValor lista = *copia.Membro(u"a");
    lista.AdicionarItem(TJSONValor::Inteiro(2));

    QCOMPARE(EscreverJSON(original), QByteArray("{\"a\":[1],\"b\":{\"c\":true}}"));
    QVERIFY(!original.PossuiNomesRepetidos());
    QCOMPARE(EscreverJSON(copia), QByteArray("{\"a\":[1],\"b\":{\"c\":true},\"a\":null}"));
    // The flag must follow members added by hand as well as those that were read.
    QVERIFY(copia.PossuiNomesRepetidos());
    QCOMPARE(EscreverJSON(lista), QByteArray("[1,2]"));
}

// A read value shares its answer's document: a row kept after the answer and its list are gone still reads,
// nested lookups and every kind of scalar included.
void TTesteJSON::valorLidoSobreviveAoDocumento()
{
    const QByteArray linhaEsperada = "{\"id\":2,\"nome\":\"\\u00E7\\u00E9\",\"filhos\":[true,null,-0,1.50,"
                                     "18446744073709551615,-9223372036854775808,{\"x\":\"y\"}]}";
    // Declared outside the block so that it outlives raiz, which is destroyed at the closing
    // brace. What is read afterwards has to come through linha alone.
    TJSONValor linha;
    {
        const TJSONValor raiz =
            LerJSON("{\"itens\":[{\"id\":1},{\"id\":2,\"nome\":\"\xC3\xA7\\u00e9\",\"filhos\":"
                    "[true,null,-0,1.50,18446744073709551615,-9223372036854775808,"
                    "{\"x\":\"y\"}]}]}");
        linha = LerListaJSON(raiz, QStringLiteral("itens")).Itens().at(1);
    }
    QCOMPARE(LerInteiroJSON(linha, QStringLiteral("id")), 2);
    QCOMPARE(LerTextoJSON(linha, QStringLiteral("nome")), QStringLiteral("\u00E7\u00E9"));
    const TItensJSON filhos = LerListaJSON(linha, QStringLiteral("filhos")).Itens();
    QCOMPARE(filhos.size(), 7);
    QVERIFY(filhos.at(0).ValorBooleano());
    QVERIFY(filhos.at(1).EhNulo());
    QCOMPARE(filhos.at(2).TextoNumero(), QStringLiteral("-0"));
    QCOMPARE(filhos.at(3).TextoNumero(), QStringLiteral("1.50"));
    QCOMPARE(filhos.at(4).TextoNumero(), QStringLiteral("18446744073709551615"));
    // Item 4 is the largest unsigned 64-bit number: its digits can still be had as text, but it
    // does not fit a qint64 and the conversion must say so. Item 5 is the smallest qint64 and just
    // fits.
    qint64 inteiro = 7;
    QVERIFY(!filhos.at(4).TentarInteiro(inteiro));
    QVERIFY(filhos.at(5).TentarInteiro(inteiro));
    QCOMPARE(inteiro, std::numeric_limits<qint64>::min());
    QCOMPARE(LerTextoJSON(filhos.last(), QStringLiteral("x")), QStringLiteral("y"));
    // In the input one accented letter was given as UTF-8 bytes and the other as an escape; the
    // writer makes no difference between them.
    QCOMPARE(EscreverJSON(linha), linhaEsperada);
}

// Changing a copy of a read container (with values of the same answer, or of itself) leaves the answer as
// read, and the copy keeps its repeated names and first-name lookups.
void TTesteJSON::valorLidoAlteradoPeloEscritor()
{
    const QByteArray texto = "{\"a\":[1,{\"b\":2}],\"c\":\"x\",\"c\":\"y\"}";
    const TJSONValor raiz = LerJSON(texto);

    TJSONValor objeto = raiz;
    // The value added belongs to the same document that objeto was copied from.
    objeto.AdicionarMembro(QStringLiteral("d"), raiz.Membro(u"a")->Itens().at(1));
    TJSONValor lista = *raiz.Membro(u"a");
    // The argument is an item of the very list being extended, so making room for the new item
    // must not spoil it first. The result is [1,{"b":2},1].
    lista.AdicionarItem(lista.Itens().at(0));
    // Copied out of a list that has already been changed. The member added next must show in
    // interno only, and lista keeps {"b":2}.
    TJSONValor interno = lista.Itens().at(1);
    interno.AdicionarMembro(QStringLiteral("e"), TJSONValor::Texto(QStringLiteral("novo")));

    QCOMPARE(EscreverJSON(raiz), texto);
    QCOMPARE(EscreverJSON(objeto),
             QByteArray("{\"a\":[1,{\"b\":2}],\"c\":\"x\",\"c\":\"y\",\"d\":{\"b\":2}}"));
    QVERIFY(objeto.PossuiNomesRepetidos());
    QCOMPARE(objeto.Membro(u"c")->ValorTexto(), QStringLiteral("x"));
    QCOMPARE(EscreverJSON(lista), QByteArray("[1,{\"b\":2},1]"));
    QCOMPARE(EscreverJSON(interno), QByteArray("{\"b\":2,\"e\":\"novo\"}"));
}

void TTesteJSON::buscaDeNomesLidos_data()
{
    QTest::addColumn<int>("outros");
    // Four fixed names come on top of these, so the objects have 6 and 44 members.
    QTest::newRow("objeto pequeno") << 2;
    QTest::newRow("objeto grande") << 40;
}

// Names are looked up in the answer's own UTF-8: names beyond ASCII are found, and a name holding a lone
// surrogate (which UTF-8 cannot hold) matches none, not even one its conversion would replace it by.
void TTesteJSON::buscaDeNomesLidos()
{
    QFETCH(int, outros);

    // The names "?" and U+FFFD are there as bait: they are the usual replacements for a character
    // that cannot be converted, so a lookup that simply converted the lone 0xD800 could find 2 or
    // 3 instead of nothing.
    QByteArray json = "{\"a\xC3\xA7\xC3\xA3o\":1,\"?\":2,\"\xEF\xBF\xBD\":3,\"\\ud83d\\ude00\":4";
    for (int i = 0; i < outros; ++i)
        json += ",\"m" + QByteArray::number(i) + "\":0";
    const TJSONValor objeto = LerJSON(json + '}');

    QCOMPARE(objeto.Membro(u"a\u00E7\u00E3o")->TextoNumero(), QStringLiteral("1"));
    QCOMPARE(objeto.Membro(u"?")->TextoNumero(), QStringLiteral("2"));
    QCOMPARE(objeto.Membro(u"\uFFFD")->TextoNumero(), QStringLiteral("3"));
    QCOMPARE(objeto.Membro(QStringLiteral("\U0001F600"))->TextoNumero(), QStringLiteral("4"));
    QVERIFY(!objeto.Membro(QString(QChar(0xD800))));
    // One character short of an existing name here, and one too many on the next line: only the
    // whole name may match.
    QVERIFY(!objeto.Membro(u"a\u00E7\u00E3"));
    QVERIFY(!objeto.Membro(u"a\u00E7\u00E3oo"));
    QCOMPARE(objeto.Membro(QStringLiteral("m%1").arg(outros - 1))->TextoNumero(), QStringLiteral("0"));
}

// Members are found whatever the order they are asked in: in the order written, backwards, skipping, a
// missing name between two, two objects in turn; among repeated names always the first, also right after the
// search found a later member.
void TTesteJSON::buscaEmQualquerOrdem()
{
    const TJSONValor raiz = LerJSON("[{\"a\":0,\"b\":1,\"c\":2,\"d\":3,\"e\":4},{\"e\":10,\"a\":11},"
                                    "{\"x\":20,\"y\":21,\"x\":22,\"z\":23}]");
    // References, not copies, so the same objects are asked again and again and anything a search
    // remembers is carried into the next one.
    const TJSONValor &primeiro = raiz.Itens().at(0);
    const TJSONValor &segundo = raiz.Itens().at(1);
    const TJSONValor &repetidos = raiz.Itens().at(2);
    const auto valor = [](const TJSONValor &AObjeto, const char16_t *ANome) {
        const TJSONValor *membro = AObjeto.Membro(ANome);
        return membro ? membro->TextoNumero() : QStringLiteral("ausente");
    };
    // Runs forwards, asks for "e" twice in a row, goes back with "c" skipped, then jumps about.
    // After "f" and after the empty name, which are both missing, the next request must still find
    // its member.
    const QList<std::pair<const char16_t *, const char *>> pedidos = {
        {u"a", "0"}, {u"b", "1"},       {u"c", "2"}, {u"d", "3"},      {u"e", "4"},
        {u"e", "4"}, {u"d", "3"},       {u"b", "1"}, {u"a", "0"},      {u"c", "2"},
        {u"e", "4"}, {u"f", "ausente"}, {u"b", "1"}, {u"", "ausente"}, {u"a", "0"}};
    for (const auto &[nome, esperado] : pedidos)
        QCOMPARE(valor(primeiro, nome), QString::fromLatin1(esperado));
    // The objects share names at different places: "e" is the last member of the first and the
    // first of the second. A place remembered for one and used for the other would give the wrong
    // number, and "d" exists only in the first.
    for (int vez = 0; vez < 3; ++vez) {
        QCOMPARE(valor(primeiro, u"d"), QStringLiteral("3"));
        QCOMPARE(valor(segundo, u"a"), QStringLiteral("11"));
        QCOMPARE(valor(primeiro, u"e"), QStringLiteral("4"));
        QCOMPARE(valor(segundo, u"e"), QStringLiteral("10"));
        QCOMPARE(valor(segundo, u"d"), QStringLiteral("ausente"));
    }
    // Once "y" is found, the member right after it is the second "x", with 22. A search that went
    // on from there would stop at it, but the answer has to be the first, 20.
    QCOMPARE(valor(repetidos, u"y"), QStringLiteral("21"));
    QCOMPARE(valor(repetidos, u"x"), QStringLiteral("20"));
    QCOMPARE(valor(repetidos, u"z"), QStringLiteral("23"));
    QCOMPARE(valor(repetidos, u"x"), QStringLiteral("20"));
}

// A large document's memory serves the next large one once it is freed, never while a value still holds it.
void TTesteJSON::memoriaDeDocumentoReaproveitada()
{
    QByteArray lista = "[";
    for (int i = 0; i < 20000; ++i)
        lista += (i > 0 ? ",\"texto " : "\"texto ") + QByteArray::number(i) + '"';
    lista += ']';
    const QString ultimo = QStringLiteral("texto 19999");

    TJSONValor primeira = LerJSON(lista);
    // The address of the first item, kept only to be compared. It must not be followed once
    // primeira has let go of its document.
    const TJSONValor *lugar = primeira.Itens().begin();
    const TJSONValor segunda = LerJSON(lista);
    // primeira still holds the first document, so the second one has to be placed elsewhere.
    QVERIFY(segunda.Itens().begin() != lugar);
    QCOMPARE(primeira.Itens().last().ValorTexto(), ultimo);

    // Drops the only holder of the first document. This must come before the third read, or the
    // place would still be taken and the address check below would fail.
    primeira = TJSONValor();
    const TJSONValor terceira = LerJSON(lista);
    QCOMPARE(terceira.Itens().begin(), lugar);
    // The place taken over must show the text just read, and segunda, read earlier, must be
    // unharmed by it.
    QCOMPARE(terceira.Itens().last().ValorTexto(), ultimo);
    QCOMPARE(segunda.Itens().last().ValorTexto(), ultimo);
    QCOMPARE(EscreverJSON(terceira), lista);
}

void TTesteJSON::numeroBrutoInvalido_data()
{
    QTest::addColumn<QString>("texto");
    // The texts double as row names. They fail on the JSON number grammar, for a leading zero, a
    // missing digit, a plus sign, a trailing space or a decimal comma, although other number
    // parsers may take some of them.
    for (const char *texto : {"", "01", "1.", ".5", "+1", "1e", "1e+", "-", "0x10", "NaN", "1 ", "1,5"})
        QTest::newRow(texto) << QString::fromLatin1(texto);
}

void TTesteJSON::numeroBrutoInvalido()
{
    QFETCH(QString, texto);
    // A malformed number given by the caller raises EArgumentException, not the
    // EJSONParseException used for input that is read.
    QVERIFY_THROWS_EXCEPTION(EArgumentException, TJSONValor::NumeroBruto(texto));
}

void TTesteJSON::tentarInteiro_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("inteiro");
    QTest::addColumn<qint64>("valor");

    QTest::newRow("zero negativo") << QByteArray("-0") << true << qint64(0);
    QTest::newRow("máximo") << QByteArray("9223372036854775807") << true
                            << std::numeric_limits<qint64>::max();
    QTest::newRow("mínimo") << QByteArray("-9223372036854775808") << true
                            << std::numeric_limits<qint64>::min();
    // One past the largest qint64, and the next row one past the smallest: the conversion must
    // fail and not wrap around.
    QTest::newRow("além do máximo") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::newRow("além do mínimo") << QByteArray("-9223372036854775809") << false << qint64(0);
    // The spelling decides, not the value: 1.0 and 1e2 are whole numbers, but a fraction or an
    // exponent is enough to refuse them.
    QTest::newRow("fração zero") << QByteArray("1.0") << false << qint64(0);
    QTest::newRow("expoente") << QByteArray("1e2") << false << qint64(0);
    QTest::newRow("expoente maiúsculo") << QByteArray("1E2") << false << qint64(0);
    QTest::newRow("texto") << QByteArray("\"1\"") << false << qint64(0);
}

void TTesteJSON::tentarInteiro()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, inteiro);
    QFETCH(qint64, valor);

    // No row has 77 as its value, so finding it afterwards proves that a failed conversion left
    // the variable alone. The column "valor" is not used in that case.
    qint64 lido = 77;
    QCOMPARE(LerJSON(json).TentarInteiro(lido), inteiro);
    QCOMPARE(lido, inteiro ? valor : qint64(77));
}

// Each reader's result is compared as text: the number, the text, "true"/"false", or the written JSON.
void TTesteJSON::leitoresDeMembro_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("erro");

    const QString tipo = QStringLiteral("O membro \"n\" do JSON não é do tipo esperado.");
    // A row gives either a result or an error. An empty AErro means that the reader must succeed.
    const auto linha = [](const char *ANome, const QByteArray &AJson, const char *ALeitor,
                          const QString &AResultado, const QString &AErro = {}) {
        QTest::newRow(ANome) << AJson << QString::fromLatin1(ALeitor) << AResultado << AErro;
    };

    linha("inteiro mínimo", "{\"n\":-2147483648}", "Inteiro", QStringLiteral("-2147483648"));
    // One more than the largest 32-bit integer. The value is refused and not cut down, while the
    // 64-bit readers take it.
    linha("inteiro além de 32 bits", "{\"n\":2147483648}", "Inteiro", {}, tipo);
    linha("inteiro com fração", "{\"n\":1.0}", "Inteiro", {}, tipo);
    linha("inteiro com expoente", "{\"n\":1e2}", "Inteiro", {}, tipo);
    linha("inteiro em texto", "{\"n\":\"1\"}", "Inteiro", {}, tipo);
    linha("inteiro nulo", "{\"n\":null}", "Inteiro", {}, tipo);
    linha("inteiro repetido lê o primeiro", "{\"n\":1,\"n\":2}", "Inteiro", QStringLiteral("1"));
    linha("inteiro 64 máximo", "{\"n\":9223372036854775807}", "Inteiro64",
          QStringLiteral("9223372036854775807"));
    linha("inteiro 64 além", "{\"n\":9223372036854775808}", "Inteiro64", {}, tipo);
    // Names are case-sensitive: "N" does not answer for "n".
    linha("ausente", "{\"N\":1}", "Inteiro", {},
          QStringLiteral("O membro \"n\" não foi encontrado no JSON."));
    linha("texto", "{\"n\":\"a\\u00e7\"}", "Texto", QStringLiteral("a\u00E7"));
    // The plain text reader takes null as empty text, whereas the integer, boolean and list
    // readers refuse it.
    linha("texto nulo", "{\"n\":null}", "Texto", QString());
    linha("texto de número", "{\"n\":1}", "Texto", {}, tipo);
    linha("booleano", "{\"n\":false}", "Booleano", QStringLiteral("false"));
    linha("booleano nulo", "{\"n\":null}", "Booleano", {}, tipo);
    linha("objeto", "{\"n\":{\"a\":[]}}", "Objeto", QStringLiteral("{\"a\":[]}"));
    linha("objeto de lista", "{\"n\":[]}", "Objeto", {}, tipo);
    linha("lista", "{\"n\":[1,\"x\"]}", "Lista", QStringLiteral("[1,\"x\"]"));
    linha("lista nula", "{\"n\":null}", "Lista", {}, tipo);
    linha("fora de objeto", "[{\"n\":1}]", "Texto", {},
          QStringLiteral("O membro \"n\" não pode ser lido porque o JSON não é um objeto."));

    // Optional members: absent and null read as none (the value is left as it was), another type is refused.
    const QString nenhum = QStringLiteral("(nenhum)");
    linha("opcional inteiro", "{\"n\":-5}", "InteiroOpcional", QStringLiteral("-5"));
    linha("opcional inteiro ausente", "{\"N\":1}", "InteiroOpcional", nenhum);
    linha("opcional inteiro nulo", "{\"n\":null}", "InteiroOpcional", nenhum);
    linha("opcional inteiro em texto", "{\"n\":\"1\"}", "InteiroOpcional", {}, tipo);
    linha("opcional inteiro além de 32 bits", "{\"n\":2147483648}", "InteiroOpcional", {}, tipo);
    linha("opcional inteiro 64", "{\"n\":2147483648}", "Inteiro64Opcional", QStringLiteral("2147483648"));
    linha("opcional inteiro 64 com fração", "{\"n\":1.5}", "Inteiro64Opcional", {}, tipo);
    // An empty text is a value, not an absence, so the result is empty and not "(nenhum)".
    linha("opcional texto", "{\"n\":\"\"}", "TextoOpcional", QString());
    linha("opcional texto nulo", "{\"n\":null}", "TextoOpcional", nenhum);
    linha("opcional texto de número", "{\"n\":1}", "TextoOpcional", {}, tipo);
    linha("opcional booleano", "{\"n\":true}", "BooleanoOpcional", QStringLiteral("true"));
    linha("opcional booleano ausente", "{}", "BooleanoOpcional", nenhum);
    linha("opcional booleano em texto", "{\"n\":\"true\"}", "BooleanoOpcional", {}, tipo);
    linha("opcional fora de objeto", "[]", "TextoOpcional", {},
          QStringLiteral("O membro \"n\" não pode ser lido porque o JSON não é um objeto."));
    // The four states a lenient reader tells apart, for a text member.
    linha("consulta ausente", "{}", "ConsultaTexto", QStringLiteral("Ausente"));
    linha("consulta nulo", "{\"n\":null}", "ConsultaTexto", QStringLiteral("Nulo"));
    linha("consulta valor", "{\"n\":\"x\"}", "ConsultaTexto", QStringLiteral("Valor"));
    linha("consulta outro tipo", "{\"n\":false}", "ConsultaTexto", QStringLiteral("OutroTipo"));
    // Typed if present: absent, null and another type give the empty value; a number out of range still
    // fails.
    linha("se tipado inteiro", "{\"n\":-7}", "InteiroSeTipado", QStringLiteral("-7"));
    linha("se tipado inteiro ausente", "{}", "InteiroSeTipado", QStringLiteral("0"));
    linha("se tipado inteiro nulo", "{\"n\":null}", "InteiroSeTipado", QStringLiteral("0"));
    linha("se tipado inteiro em texto", "{\"n\":\"12\"}", "InteiroSeTipado", QStringLiteral("0"));
    // 4294967308 is 2^32 + 12, so keeping only the low 32 bits would quietly give 12.
    linha("se tipado inteiro além de 32 bits", "{\"n\":4294967308}", "InteiroSeTipado", {}, tipo);
    linha("se tipado inteiro com fração", "{\"n\":1.5}", "InteiroSeTipado", {}, tipo);
    linha("se tipado inteiro 64", "{\"n\":4294967308}", "Inteiro64SeTipado", QStringLiteral("4294967308"));
    linha("se tipado inteiro 64 booleano", "{\"n\":true}", "Inteiro64SeTipado", QStringLiteral("0"));
    linha("se tipado texto", "{\"n\":\"x\"}", "TextoSeTipado", QStringLiteral("x"));
    linha("se tipado texto de número", "{\"n\":3}", "TextoSeTipado", QString());
    linha("se tipado booleano", "{\"n\":true}", "BooleanoSeTipado", QStringLiteral("true"));
    linha("se tipado booleano em texto", "{\"n\":\"true\"}", "BooleanoSeTipado", QStringLiteral("false"));
    // Lenient text: whatever the member holds, as text; missing and null are empty.
    linha("leniente texto", "{\"n\":\"a\"}", "TextoLeniente", QStringLiteral("a"));
    // The number's own spelling is kept, with its final zero.
    linha("leniente número", "{\"n\":4521.50}", "TextoLeniente", QStringLiteral("4521.50"));
    linha("leniente booleano", "{\"n\":false}", "TextoLeniente", QStringLiteral("false"));
    linha("leniente nulo", "{\"n\":null}", "TextoLeniente", QString());
    linha("leniente ausente", "{}", "TextoLeniente", QString());
    linha("leniente lista", "{\"n\":[1]}", "TextoLeniente", QStringLiteral("[1]"));
    // A required member of any type: only a missing one fails.
    linha("exigido nulo", "{\"n\":null}", "Exigido", QStringLiteral("null"));
    linha("exigido ausente", "{\"N\":1}", "Exigido", {},
          QStringLiteral("O membro \"n\" não foi encontrado no JSON."));
}

void TTesteJSON::leitoresDeMembro()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, leitor);
    QFETCH(QString, resultado);
    QFETCH(QString, erro);

    const QString n = QStringLiteral("n");
    // Maps the name in a row's "leitor" column to a call that turns the reader's result into text,
    // so that readers of different types share one table. The lambdas hold n by reference, which
    // works because n lives as long as the map.
    const QHash<QString, std::function<QString(const TJSONValor &)>> leitores = {
        {QStringLiteral("Inteiro"),
         [&n](const TJSONValor &o) { return QString::number(LerInteiroJSON(o, n)); }},
        {QStringLiteral("Inteiro64"),
         [&n](const TJSONValor &o) { return QString::number(LerInteiro64JSON(o, n)); }},
        {QStringLiteral("Texto"), [&n](const TJSONValor &o) { return LerTextoJSON(o, n); }},
        {QStringLiteral("Booleano"),
         [&n](const TJSONValor &o) {
             return LerBooleanoJSON(o, n) ? QStringLiteral("true") : QStringLiteral("false");
         }},
        {QStringLiteral("Objeto"),
         [&n](const TJSONValor &o) { return QString::fromLatin1(EscreverJSON(LerObjetoJSON(o, n))); }},
        {QStringLiteral("Lista"),
         [&n](const TJSONValor &o) { return QString::fromLatin1(EscreverJSON(LerListaJSON(o, n))); }},
        {QStringLiteral("InteiroOpcional"),
         [&n](const TJSONValor &o) {
             qint32 valor = 0;
             return LerInteiroOpcionalJSON(o, n, valor) ? QString::number(valor) : QStringLiteral("(nenhum)");
         }},
        {QStringLiteral("Inteiro64Opcional"),
         [&n](const TJSONValor &o) {
             qint64 valor = 0;
             return LerInteiro64OpcionalJSON(o, n, valor) ? QString::number(valor)
                                                          : QStringLiteral("(nenhum)");
         }},
        {QStringLiteral("TextoOpcional"),
         [&n](const TJSONValor &o) {
             // Ignores the reader's return value and shows the variable itself, so the "(nenhum)"
             // rows prove that it was left as it was.
             QString valor = QStringLiteral("(nenhum)");
             LerTextoOpcionalJSON(o, n, valor);
             return valor;
         }},
        {QStringLiteral("BooleanoOpcional"),
         [&n](const TJSONValor &o) {
             bool valor = false;
             if (!LerBooleanoOpcionalJSON(o, n, valor))
                 return QStringLiteral("(nenhum)");
             return valor ? QStringLiteral("true") : QStringLiteral("false");
         }},
        {QStringLiteral("InteiroSeTipado"),
         [&n](const TJSONValor &o) { return QString::number(LerInteiroSeTipadoJSON(o, n)); }},
        {QStringLiteral("Inteiro64SeTipado"),
         [&n](const TJSONValor &o) { return QString::number(LerInteiro64SeTipadoJSON(o, n)); }},
        {QStringLiteral("TextoSeTipado"), [&n](const TJSONValor &o) { return LerTextoSeTipadoJSON(o, n); }},
        {QStringLiteral("TextoLeniente"), [&n](const TJSONValor &o) { return LerTextoLenienteJSON(o, n); }},
        {QStringLiteral("Exigido"),
         [&n](const TJSONValor &o) { return QString::fromLatin1(EscreverJSON(LerMembroExigidoJSON(o, n))); }},
        {QStringLiteral("BooleanoSeTipado"),
         [&n](const TJSONValor &o) {
             return LerBooleanoSeTipadoJSON(o, n) ? QStringLiteral("true") : QStringLiteral("false");
         }},
        {QStringLiteral("ConsultaTexto"),
         [&n](const TJSONValor &o) {
             switch (ConsultarMembroJSON(o, n, TTipoJSON::Texto)) {
             case TMembroOpcionalJSON::Ausente:
                 return QStringLiteral("Ausente");
             case TMembroOpcionalJSON::Nulo:
                 return QStringLiteral("Nulo");
             case TMembroOpcionalJSON::Valor:
                 return QStringLiteral("Valor");
             // Leaves the switch for the return below it, which also gives the function a result
             // on the path after the switch.
             case TMembroOpcionalJSON::OutroTipo:
                 break;
             }
             return QStringLiteral("OutroTipo");
         }},
    };

    // Read outside the try block, so a row whose JSON is itself refused is not mistaken for an
    // error of the member reader.
    const TJSONValor objeto = LerJSON(json);
    try {
        // A name missing from the map gives an empty std::function, and calling that throws
        // std::bad_function_call. The catch below does not take it, so a mistyped row fails.
        const QString lido = leitores.value(leitor)(objeto);
        QVERIFY2(erro.isEmpty(), qPrintable(lido));
        QCOMPARE(lido, resultado);
    } catch (const EJSONParseException &e) {
        // A row that expects success has an empty erro, so an unexpected refusal fails here and
        // shows its message.
        QCOMPARE(e.Message(), erro);
    }
}

// Truncated and randomly damaged documents: reading must end in a value or EJSONParseException, never in a
// crash, a hang or another exception (the sanitizers watch the rest). What is accepted must write back to
// text that reads to the same value.
void TTesteJSON::entradasCorrompidas()
{
    const QList<QByteArray> documentos = {
        "{\"id\":12,\"nome\":\"Jos\xC3\xA9 \\\"Z\\\" \\ud83d\\ude00\",\"itens\":[1.5,-0,2e-3,null,true,false,"
        "{\"a\":{\"b\":[[],{}]}}],\"total\":12345678901234567890123}",
        "[\"\\u0000\\n\\t\\\\\",\"\xE2\x82\xAC\xF0\x9F\x98\x80\",{\"x\":1,\"x\":2},[[[[-1]]]]]",
        "\xEF\xBB\xBF  {\"a\" : [ 1 , 2 ] , \"b\" : \"\xED\x9F\xBF\" }  ",
    };
    const QList<TOpcoesLeituraJSON> opcoes = {
        OpcoesPadrao(),
        ComBOM(),
        ComProfundidade(3),
        ComNomesRepetidos(TNomesRepetidosJSON::RecusarEmTodoNivel),
    };
    static const char interessantes[] = "\"\\{}[]:,-0e.u\x00\x7F\x80\xBF\xC3\xED\xEF\xF0\xF4\xFF";
    // sizeof counts the literal's closing NUL, so one is taken off. Passing the length keeps the
    // NUL in the middle, where the array would otherwise end.
    const QByteArray bytesInteressantes(interessantes, sizeof interessantes - 1);

    // Counts the inputs that passed the whole write-back check, from both loops. Few of the
    // truncated ones can be valid, since a cut object or list is never closed, so the minimum
    // asked for at the end rests on the mutated ones.
    int aceitos = 0;
    // The check macros return only from this lambda when they fail, which is why both loops ask
    // currentTestFailed after calling it.
    const auto verificar = [&](const QByteArray &AEntrada, const TOpcoesLeituraJSON &AOpcoes) {
        TJSONValor valor;
        // The two ways of reading are run on the same input and must agree: true here goes with a
        // value below, and false with an exception.
        const bool lido = TentarLerJSON(AEntrada, valor, AOpcoes);
        try {
            const TJSONValor outro = LerJSON(AEntrada, AOpcoes);
            QVERIFY2(lido, AEntrada.toHex().constData());
            const QByteArray escrito = EscreverJSON(outro);
            QVERIFY(EhAscii(escrito));
            QCOMPARE(EscreverJSON(valor), escrito);
            // Reads back with the default options and not with AOpcoes: the output should need no
            // special setting to be accepted.
            QCOMPARE(EscreverJSON(LerJSON(escrito)), escrito);
            ++aceitos;
        } catch (const EJSONParseException &) {
            QVERIFY2(!lido, AEntrada.toHex().constData());
        }
    };

    for (const QByteArray &documento : documentos) {
        // Goes from the empty input up to and including the complete document.
        for (qsizetype tamanho = 0; tamanho <= documento.size(); ++tamanho) {
            for (const TOpcoesLeituraJSON &opcao : opcoes) {
                verificar(documento.left(tamanho), opcao);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    QRandomGenerator aleatorio(20240611);
    for (int iteracao = 0; iteracao < 4000; ++iteracao) {
        QByteArray entrada = documentos.at(aleatorio.bounded(documentos.size()));
        const int mutacoes = 1 + aleatorio.bounded(4);
        // Between one and four changes, made one upon the other. Removals can empty the input, and
        // the loop then stops because no position is left to choose.
        for (int m = 0; m < mutacoes && !entrada.isEmpty(); ++m) {
            const qsizetype posicao = aleatorio.bounded(entrada.size());
            // About half of the bytes come from the list of telling ones, such as quotes, brackets
            // and UTF-8 lead bytes, because purely random bytes would seldom touch the structure.
            const char byte = aleatorio.bounded(2)
                                  ? bytesInteressantes.at(aleatorio.bounded(bytesInteressantes.size()))
                                  : char(aleatorio.bounded(256));
            switch (aleatorio.bounded(3)) {
            case 0:
                // Flips a single bit, which keeps the length: with bit 6, a quote (0x22) becomes
                // the letter b (0x62).
                entrada[posicao] = char(entrada.at(posicao) ^ (1 << aleatorio.bounded(8)));
                break;
            case 1:
                // Inserts before an existing byte, so the input grows by one but nothing is
                // appended at its very end.
                entrada.insert(posicao, byte);
                break;
            default:
                entrada.remove(posicao, 1);
                break;
            }
        }
        verificar(entrada, opcoes.at(aleatorio.bounded(opcoes.size())));
        if (QTest::currentTestFailed())
            return;
    }
    // The mutations must leave some documents valid, or the write-back property above was never exercised.
    QVERIFY(aceitos > 100);
}

QUELVORA_TESTE_APPLESS_MAIN(tst_json, TTesteJSON)

} // namespace tst_json

#include "tst_json.moc"
