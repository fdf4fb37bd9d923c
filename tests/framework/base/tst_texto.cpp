/*
 * Tests the text helpers with QtTest tables: the singular of record names, trimming, ASCII-only
 * letter case, URL encoding and strict reading of integers. Each data slot declares the columns
 * and fills the rows, and the slot of the same name without the suffix runs once for each row,
 * fetching the columns by name and type. Many rows sit on a boundary: a character beside a range,
 * a number beside a limit, or a text that Unicode-aware functions would treat differently. The
 * test slots share no state, so their order doesn't matter.
 */
#include "framework/base/texto.h"

#include <QTest>

namespace tst_texto {

class TTesteTexto : public QObject
{
    Q_OBJECT

private slots:
    // The records every list's count names, one of each, and the words in the singular already.
    void singularDoNome_data()
    {
        QTest::addColumn<QString>("plural");
        QTest::addColumn<QString>("singular");
        // Only the leading noun and its adjective change; what follows the preposition stays, as
        // in "motivos de estorno de venda". The endings pull against each other: "clientes" loses
        // just the s, "fornecedores" loses es, "países" must keep its inner s, and "perfis" and
        // "canais" get an l back. A change made for one ending should be checked against the whole
        // list.
        const QList<std::pair<const char *, const char *>> nomes = {
            {"vendas", "venda"},
            {"retiradas", "retirada"},
            {"orçamentos", "orçamento"},
            {"pedidos", "pedido"},
            {"ajustes", "ajuste"},
            {"clientes", "cliente"},
            {"fornecedores", "fornecedor"},
            {"colaboradores", "colaborador"},
            {"usuários", "usuário"},
            {"perfis", "perfil"},
            {"países", "país"},
            {"condições de pagamento", "condição de pagamento"},
            {"funções operacionais", "função operacional"},
            {"canais de venda", "canal de venda"},
            {"locais de estoque", "local de estoque"},
            {"tipos de local de estoque", "tipo de local de estoque"},
            {"motivos de encerramento do pedido", "motivo de encerramento do pedido"},
            {"motivos de estorno de venda", "motivo de estorno de venda"},
            {"unidades de medida", "unidade de medida"},
            {"tabelas de preço", "tabela de preço"},
            {"itens", "item"},
            {"venda", "venda"},
            {"", ""},
        };
        // newRow takes a const char *, which is why the pairs hold plain literals; the columns
        // need fromUtf8 so that accented names arrive as the right characters.
        for (const auto &[plural, singular] : nomes)
            QTest::newRow(plural) << QString::fromUtf8(plural) << QString::fromUtf8(singular);
    }

    void singularDoNome()
    {
        QFETCH(QString, plural);
        QFETCH(QString, singular);
        QCOMPARE(SingularDoNome(plural), singular);
    }

    void aparar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ambos");
        QTest::addColumn<QString>("esquerda");
        QTest::addColumn<QString>("direita");
        QTest::addColumn<bool>("branco");

        // An empty text counts as blank. A null QString compares equal to an empty one, so these
        // columns don't say which of the two a function returns.
        QTest::newRow("vazio") << QString() << QString() << QString() << QString() << true;
        QTest::newRow("espaços") << QStringLiteral("  a b  ") << QStringLiteral("a b")
                                 << QStringLiteral("a b  ") << QStringLiteral("  a b") << false;
        // Trim removes every character up to U+0020, not only what QString::trimmed calls space.
        QTest::newRow("controles") << QStringLiteral("\t\r\n\x01x\x1f\x20") << QStringLiteral("x")
                                   << QStringLiteral("x\x1f\x20") << QStringLiteral("\t\r\n\x01x") << false;
        // QStringLiteral takes its length from the size of the literal, so the final NUL is a real
        // fourth character that has to be trimmed, not a terminator.
        QTest::newRow("só controles")
            << QStringLiteral("\x01 \x1f\x00") << QString() << QString() << QString() << true;
        // U+00A0 and U+2003 are blanks to Unicode, but above U+0020 they are text.
        QTest::newRow("espaço rígido fica")
            << QStringLiteral("\u00a0x\u2003") << QStringLiteral("\u00a0x\u2003")
            << QStringLiteral("\u00a0x\u2003") << QStringLiteral("\u00a0x\u2003") << false;
        // U+0021 is the first character above the trimming limit, so an off-by-one in the
        // comparison would empty this text.
        QTest::newRow("U+0021 é texto") << QStringLiteral(" ! ") << QStringLiteral("!")
                                        << QStringLiteral("! ") << QStringLiteral(" !") << false;
    }

    void aparar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, ambos);
        QFETCH(QString, esquerda);
        QFETCH(QString, direita);
        QFETCH(bool, branco);

        QCOMPARE(Trim(texto), ambos);
        QCOMPARE(TrimLeft(texto), esquerda);
        QCOMPARE(TrimRight(texto), direita);
        QCOMPARE(TextoVazioOuBranco(texto), branco);
    }

    void caixaASCII_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("minusculas");
        QTest::addColumn<QString>("maiusculas");

        QTest::newRow("ASCII") << QStringLiteral("AbC-09z") << QStringLiteral("abc-09z")
                               << QStringLiteral("ABC-09Z");
        // Only the plain A and O change. Ñ stays a capital in the lower-case result, and ç, ã and
        // é stay small in the upper-case one.
        QTest::newRow("acentos ficam")
            << QStringLiteral("AçãO Ñ é") << QStringLiteral("ação Ñ é") << QStringLiteral("AçãO Ñ é");
        // The dotted and dotless I of Turkish are not ASCII, and ASCII I/i never become them.
        QTest::newRow("i turco") << QStringLiteral("I\u0130i\u0131") << QStringLiteral("i\u0130i\u0131")
                                 << QStringLiteral("I\u0130I\u0131");
        // These four characters stand right before A, after Z, before a and after z, so a range
        // that is one too wide on either side changes one of them.
        QTest::newRow("vizinhos de A-Z")
            << QStringLiteral("@[`{") << QStringLiteral("@[`{") << QStringLiteral("@[`{");
    }

    void caixaASCII()
    {
        QFETCH(QString, texto);
        QFETCH(QString, minusculas);
        QFETCH(QString, maiusculas);

        QCOMPARE(MinusculasASCII(texto), minusculas);
        QCOMPARE(MaiusculasASCII(texto), maiusculas);
    }

    void mesmoTextoASCII_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("igual");

        QTest::newRow("caixa diferente") << QStringLiteral("Cod-01") << QStringLiteral("cOD-01") << true;
        QTest::newRow("vazios") << QString() << QString() << true;
        QTest::newRow("tamanhos diferentes") << QStringLiteral("ab") << QStringLiteral("abc") << false;
        // The ASCII letters match without regard to case, but ç and Ç are different characters
        // here, so the whole comparison fails. The next row has equal accents and differs only in
        // the O.
        QTest::newRow("acento em caixa diferente")
            << QStringLiteral("Ação") << QStringLiteral("AÇÃO") << false;
        QTest::newRow("acento em caixa igual") << QStringLiteral("ação") << QStringLiteral("AçãO") << true;
        // These pairs differ only in bit 0x20, like a case pair, but are not letters.
        QTest::newRow("[ e {") << QStringLiteral("[") << QStringLiteral("{") << false;
        QTest::newRow("@ e `") << QStringLiteral("@") << QStringLiteral("`") << false;
    }

    void mesmoTextoASCII()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, igual);

        QCOMPARE(MesmoTextoASCII(a, b), igual);
        // The comparison is repeated with the arguments swapped, because the result must not
        // depend on their order.
        QCOMPARE(MesmoTextoASCII(b, a), igual);
    }

    void codificarURL_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codificado");

        QTest::newRow("vazio") << QString() << QString();
        QTest::newRow("não reservados") << QStringLiteral("AZaz09-._~") << QStringLiteral("AZaz09-._~");
        // A space becomes %20 and not the plus sign of form encoding, and a real plus is escaped,
        // so a decoder that reads plus as a space can't confuse the two.
        QTest::newRow("espaço e mais") << QStringLiteral("a b+c") << QStringLiteral("a%20b%2Bc");
        QTest::newRow("delimitadores")
            << QStringLiteral("a&b=c/d?e#f%*") << QStringLiteral("a%26b%3Dc%2Fd%3Fe%23f%25%2A");
        // The text is encoded to UTF-8 first and then escaped byte by byte: ç is the two bytes C3
        // A7, which give %C3%A7. The hexadecimal digits are capitals.
        QTest::newRow("acentos em UTF-8") << QStringLiteral("ção") << QStringLiteral("%C3%A7%C3%A3o");
        // QString holds this character as two surrogates. They must be joined into one code point
        // of four UTF-8 bytes; encoding each half alone would give six bytes of invalid UTF-8.
        QTest::newRow("fora do plano básico")
            << QStringLiteral("\U0001F600") << QStringLiteral("%F0%9F%98%80");
        QTest::newRow("controle") << QStringLiteral("\x01\x7f") << QStringLiteral("%01%7F");
    }

    void codificarURL()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codificado);

        QCOMPARE(CodificarURL(texto), codificado);
    }

    void lerInteiroDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("lido");
        QTest::addColumn<int>("valor");

        // Leading zeros are accepted and don't switch the reading to octal.
        QTest::newRow("dígitos") << QStringLiteral("01058") << true << 1058;
        QTest::newRow("sinal de menos") << QStringLiteral("-12") << true << -12;
        QTest::newRow("sinal de mais") << QStringLiteral("+12") << true << 12;
        QTest::newRow("máximo") << QStringLiteral("2147483647") << true << 2147483647;
        // Written as a subtraction because 2147483648 doesn't fit an int, so the minimum can't be
        // spelled as a minus sign before a plain int literal.
        QTest::newRow("mínimo") << QStringLiteral("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("além do máximo") << QStringLiteral("2147483648") << false << 7;
        // 4294967308 is 2^32 + 12, so a reader that kept only the low 32 bits would accept it as
        // 12.
        QTest::newRow("além de 32 bits, não dá a volta") << QStringLiteral("4294967308") << false << 7;
        QTest::newRow("muitos dígitos") << QStringLiteral("99999999999999999999999") << false << 7;
        QTest::newRow("vazio") << QString() << false << 7;
        QTest::newRow("só o sinal") << QStringLiteral("-") << false << 7;
        QTest::newRow("brancos") << QStringLiteral(" 12") << false << 7;
        QTest::newRow("hexadecimal") << QStringLiteral("0x1F") << false << 7;
        // These are the Arabic-Indic digits one and two, which QChar::isDigit accepts; only 0 to 9
        // may count here.
        QTest::newRow("dígitos de outra escrita") << QStringLiteral("\u0661\u0662") << false << 7;
    }

    // Codes typed in a lookup field: digits and a sign only, 32 bits, never wrapped; a refusal keeps the
    // value.
    void lerInteiroDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(bool, lido);
        QFETCH(int, valor);
        // The refused rows expect this same 7 in their value column, so a reader that writes a
        // partial result or a zero before failing is caught. Change both together.
        int obtido = 7;
        QCOMPARE(TentarLerInteiroDecimal(texto, obtido), lido);
        QCOMPARE(obtido, valor);
    }
};

} // namespace tst_texto

// Returns qExec's count of failed tests, 0 when they all pass.
int ExecutarTestesTexto(int argc, char **argv)
{
    using namespace tst_texto;
    TTesteTexto teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_texto.moc"
