/*
 * Checks the cleaning, validation and display of Brazilian and foreign documents, e-mail
 * normalisation and validation, and the input rules of a registration form. Data slots pair typed
 * text with its expected cleaned form or verdict, and the slot of the same name calls the
 * functions on it. Many rows sit on either side of a limit, such as 250 and 251 characters, or use
 * non-ASCII characters that a Unicode-wide digit or case rule would let through. The registration
 * rules share one test, which finds the function to call by a rule name held in the row.
 */
#include "framework/domain/documento.h"
#include "framework/domain/email.h"
#include "framework/domain/validacao_entrada.h"
#include "tests/support/programa_testes.h"

#include <QTest>

namespace tst_validadores {

namespace {

QString Repetir(char16_t AChar, qsizetype AVezes)
{
    return QString(AVezes, QChar(AChar));
}

// An address of exactly ATamanho characters with a valid shape: a 64-character local part and labels of
// at most 63 characters.
QString EmailComTamanho(qsizetype ATamanho)
{
    // For 250 characters: the local part and the @ make 65, two rounds of the loop add 64 each to
    // reach 193, and the last label takes the remaining 57.
    QString email = Repetir(u'a', 64) + QLatin1Char('@');
    while (ATamanho - email.size() > 64)
        email += Repetir(u'b', 63) + QLatin1Char('.');
    return email + Repetir(u'c', ATamanho - email.size());
}

} // namespace

class TTesteValidadores final : public QObject
{
    Q_OBJECT

private slots:
    void limparDocumento_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpo");

        QTest::newRow("CPF pontuado") << QStringLiteral("529.982.247-25") << QStringLiteral("52998224725");
        QTest::newRow("CNPJ em minúsculas")
            << QStringLiteral(" 12.abc.345/01de-35 ") << QStringLiteral("12ABC34501DE35");
        // A no-break space, an em space, a tab and an ideographic space: blanks are recognised
        // beyond ASCII, since text pasted from other programs may carry them.
        QTest::newRow("espaços Unicode")
            << QStringLiteral("\u00a0123\u2003456\t\u3000") << QStringLiteral("123456");
        // Cleaning does not validate. Characters other than blanks, dots, slashes and hyphens stay
        // in, so that the validators can still see and refuse them.
        QTest::newRow("outros caracteres ficam") << QStringLiteral("1_2,3") << QStringLiteral("1_2,3");
        // Only a-z change case: a letter outside ASCII is kept, so a CNPJ typed with it fails.
        QTest::newRow("acentos e i sem ponto") << QStringLiteral("çé\u0131") << QStringLiteral("çé\u0131");
        QTest::newRow("só pontuação") << QStringLiteral(" -./ ") << QString();
    }

    void limparDocumento()
    {
        QFETCH(QString, texto);
        QFETCH(QString, limpo);
        QCOMPARE(LimparDocumento(texto), limpo);
    }

    void cpfECnpj_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cpf");
        QTest::addColumn<bool>("cnpj");
        // The expected class: 0 for blank text, 1 for a CPF, 2 for a CNPJ, and 3 for text that is
        // neither, including one of the right length with wrong check digits.
        QTest::addColumn<int>("classe");

        QTest::newRow("CPF") << QStringLiteral("52998224725") << true << false << 1;
        QTest::newRow("CPF pontuado") << QStringLiteral(" 529.982.247-25 ") << true << false << 1;
        QTest::newRow("CPF, 1º dígito errado") << QStringLiteral("52998224735") << false << false << 3;
        QTest::newRow("CPF, 2º dígito errado") << QStringLiteral("52998224726") << false << false << 3;
        // The check digits of these fit; a run of one digit is still no CPF.
        QTest::newRow("CPF de zeros") << QStringLiteral("000.000.000-00") << false << false << 3;
        QTest::newRow("CPF de uns") << QStringLiteral("11111111111") << false << false << 3;
        QTest::newRow("CPF com letra") << QStringLiteral("52998224A25") << false << false << 3;
        // The Arabic-Indic four stands where the valid CPF above has its 4, so a check going by
        // Unicode digit values would accept it.
        QTest::newRow("CPF com dígito arábico") << QStringLiteral("5299822\u0664725") << false << false << 3;
        QTest::newRow("CPF curto") << QStringLiteral("5299822472") << false << false << 3;
        QTest::newRow("CNPJ numérico") << QStringLiteral("11.222.333/0001-81") << false << true << 2;
        // Letters count by character code minus that of "0", so A is 17. For 12ABC34501DE the
        // first weighted sum is 459, which leaves 8 when divided by 11, and 11 - 8 gives the check
        // digit 3.
        QTest::newRow("CNPJ alfanumérico") << QStringLiteral("12.ABC.345/01DE-35") << false << true << 2;
        QTest::newRow("CNPJ alfanumérico em minúsculas")
            << QStringLiteral("12.abc.345/01de-35") << false << true << 2;
        QTest::newRow("CNPJ começando por letras") << QStringLiteral("AB1234567890-82") << false << true << 2;
        QTest::newRow("CNPJ, 2º dígito errado") << QStringLiteral("12ABC34501DE36") << false << false << 3;
        // Letters are allowed in the first twelve positions only; the two check digits must be
        // digits.
        QTest::newRow("CNPJ com letra no dígito") << QStringLiteral("12ABC34501DE3A") << false << false << 3;
        // Characters between "9" and "A" have a value by the character-code rule, and the check digits here
        // are computed with it: only A-Z count as letters.
        QTest::newRow("CNPJ com arroba") << QStringLiteral("12@BC345000106") << false << false << 3;
        QTest::newRow("CNPJ com dois-pontos") << QStringLiteral("12:BC345000175") << false << false << 3;
        QTest::newRow("CNPJ com letra acentuada") << QStringLiteral("12ÁBC34501DE35") << false << false << 3;
        QTest::newRow("CNPJ de zeros") << QStringLiteral("00.000.000/0000-00") << false << false << 3;
        QTest::newRow("vazio") << QString() << false << false << 0;
        QTest::newRow("brancos") << QStringLiteral(" \t\u00a0") << false << false << 0;
        QTest::newRow("curto") << QStringLiteral("123") << false << false << 3;
    }

    void cpfECnpj()
    {
        QFETCH(QString, texto);
        QFETCH(bool, cpf);
        QFETCH(bool, cnpj);
        QFETCH(int, classe);

        // The three calls get the text as typed, with its punctuation, blanks and lower case, so
        // the functions must do their own cleaning.
        QCOMPARE(EhCPFValido(texto), cpf);
        QCOMPARE(EhCNPJValido(texto), cnpj);
        QCOMPARE(ClassificarDocumento(texto), classe);
    }

    void documentoEstrangeiro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("normalizado");
        QTest::addColumn<bool>("valido");

        QTest::newRow("passaporte") << QStringLiteral(" ab 123 45 ") << QStringLiteral("AB12345") << true;
        // The length counts after the blanks are removed: five characters were typed but four
        // remain, one below the minimum of five.
        QTest::newRow("4 caracteres") << QStringLiteral("ab 12") << QStringLiteral("AB12") << false;
        QTest::newRow("5 caracteres") << QStringLiteral("ab123") << QStringLiteral("AB123") << true;
        QTest::newRow("20 caracteres") << Repetir(u'x', 20) << Repetir(u'X', 20) << true;
        QTest::newRow("21 caracteres") << Repetir(u'x', 21) << Repetir(u'X', 21) << false;
        // Punctuation is kept here, unlike in the cleaning of a CPF or CNPJ, where the slash, the
        // dot and the hyphen are dropped.
        QTest::newRow("pontuação permitida")
            << QStringLiteral("(+55):1/2.3-4") << QStringLiteral("(+55):1/2.3-4") << true;
        // The sharp s is outside a-z and is left as it is, which makes the text invalid. Full
        // Unicode upper-casing would turn it into "SS" and let it pass.
        QTest::newRow("minúscula que resta")
            << QStringLiteral("\u00df1234") << QStringLiteral("\u00df1234") << false;
        QTest::newRow("sublinhado") << QStringLiteral("AB_123") << QStringLiteral("AB_123") << false;
        QTest::newRow("espaço rígido some")
            << QStringLiteral("AB\u00a0123") << QStringLiteral("AB123") << true;
    }

    void documentoEstrangeiro()
    {
        QFETCH(QString, texto);
        QFETCH(QString, normalizado);
        QFETCH(bool, valido);

        QCOMPARE(NormalizarDocumentoEstrangeiro(texto), normalizado);
        QCOMPARE(EhDocumentoEstrangeiroValido(texto), valido);
    }

    void formatarDocumento_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("estrangeiro");
        QTest::addColumn<QString>("texto");

        QTest::newRow("CPF") << QStringLiteral("52998224725") << QString()
                             << QStringLiteral("CPF 529.982.247-25");
        // The number of characters picks the label and the grouping; the check digits are not
        // tested, so a wrong CPF is still shown in the CPF layout.
        QTest::newRow("CPF com dígito errado")
            << QStringLiteral("529.982.247-00") << QString() << QStringLiteral("CPF 529.982.247-00");
        QTest::newRow("CNPJ") << QStringLiteral("12abc34501de35") << QString()
                              << QStringLiteral("CNPJ 12.ABC.345/01DE-35");
        QTest::newRow("CPF vence o estrangeiro") << QStringLiteral("52998224725") << QStringLiteral("P123")
                                                 << QStringLiteral("CPF 529.982.247-25");
        // A document that is neither 11 nor 14 characters long comes back cleaned and without a
        // label. It still wins over the foreign one, which is used only when the first is blank.
        QTest::newRow("outro tamanho")
            << QStringLiteral("12.345") << QStringLiteral("P123") << QStringLiteral("12345");
        // The foreign document is trimmed at the ends only: its inner blank stays, although
        // normalising it for validation would remove it.
        QTest::newRow("estrangeiro") << QStringLiteral(" ") << QStringLiteral("  P 123\t")
                                     << QStringLiteral("Estrangeiro P 123");
        QTest::newRow("estrangeiro em branco") << QString() << QStringLiteral(" \t ") << QString();
        QTest::newRow("nada") << QString() << QString() << QString();
        // Eleven UTF-16 units, one character outside the BMP: cutting it into groups would split it.
        QTest::newRow("caractere fora do BMP")
            << QStringLiteral("123456789\U0001F600") << QString() << QStringLiteral("123456789\U0001F600");
    }

    void formatarDocumento()
    {
        QFETCH(QString, documento);
        QFETCH(QString, estrangeiro);
        QFETCH(QString, texto);
        QCOMPARE(FormatarDocumento(documento, estrangeiro), texto);
    }

    void normalizarEmail()
    {
        QCOMPARE(NormalizarEmail(QStringLiteral(" \tFulano.Silva@Exemplo.COM.br\r\n")),
                 QStringLiteral("fulano.silva@exemplo.com.br"));
        // Only A-Z change case: the Kelvin sign and the accented capital stay, while X.COM becomes
        // x.com.
        QCOMPARE(NormalizarEmail(QStringLiteral("\u212A\u00C9@X.COM")), QStringLiteral("\u212A\u00C9@x.com"));
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");

        QTest::newRow("simples") << QStringLiteral("fulano@exemplo.com") << true;
        // Case and outer blanks do not count against an address, so validation works on the
        // normalised form.
        QTest::newRow("maiúsculas e brancos") << QStringLiteral("  FULANO@Exemplo.Com.BR\n") << true;
        QTest::newRow("caracteres especiais") << QStringLiteral("o'neil+a!#$%&*/=?^_`{|}~-@x.com") << true;
        QTest::newRow("pontos no local") << QStringLiteral("a.b.c@x.com") << true;
        QTest::newRow("hífen no meio do rótulo") << QStringLiteral("a@ex-emplo.com") << true;
        // The two lengths differ only in the last label, 57 against 58 characters and both within
        // the limit of 63, so the total length alone decides.
        QTest::newRow("250 caracteres") << EmailComTamanho(250) << true;
        QTest::newRow("251 caracteres") << EmailComTamanho(251) << false;
        QTest::newRow("local de 64") << Repetir(u'a', 64) + QStringLiteral("@x.com") << true;
        QTest::newRow("local de 65") << Repetir(u'a', 65) + QStringLiteral("@x.com") << false;
        QTest::newRow("rótulo de 63")
            << QStringLiteral("a@") + Repetir(u'b', 63) + QStringLiteral(".com") << true;
        QTest::newRow("rótulo de 64")
            << QStringLiteral("a@") + Repetir(u'b', 64) + QStringLiteral(".com") << false;
        QTest::newRow("domínio sem ponto") << QStringLiteral("fulano@localhost") << false;
        QTest::newRow("rótulo começa com hífen") << QStringLiteral("a@-exemplo.com") << false;
        QTest::newRow("rótulo termina com hífen") << QStringLiteral("a@exemplo-.com") << false;
        QTest::newRow("rótulo vazio") << QStringLiteral("a@exemplo..com") << false;
        QTest::newRow("ponto final no domínio") << QStringLiteral("a@exemplo.com.") << false;
        QTest::newRow("sublinhado no domínio") << QStringLiteral("a@ex_emplo.com") << false;
        QTest::newRow("duas arrobas") << QStringLiteral("a@b@exemplo.com") << false;
        QTest::newRow("sem arroba") << QStringLiteral("exemplo.com") << false;
        QTest::newRow("local vazio") << QStringLiteral("@exemplo.com") << false;
        QTest::newRow("pontos seguidos no local") << QStringLiteral("a..b@x.com") << false;
        QTest::newRow("ponto no início do local") << QStringLiteral(".a@x.com") << false;
        QTest::newRow("ponto no fim do local") << QStringLiteral("a.@x.com") << false;
        QTest::newRow("espaço no local") << QStringLiteral("ful ano@x.com") << false;
        // "$" would let these through.
        QTest::newRow("quebra de linha no fim do local") << QStringLiteral("fulano\n@x.com") << false;
        QTest::newRow("quebra de linha no fim do rótulo") << QStringLiteral("fulano@x\n.com") << false;
        QTest::newRow("letra acentuada") << QStringLiteral("a@exémplo.com") << false;
        // Unicode lower-casing would make a "k" of it.
        QTest::newRow("sinal de kelvin") << QStringLiteral("\u212Aelvin@x.com") << false;
    }

    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);

        // Both validators must give the same answer on each row; a rule changed in only one of
        // them fails here.
        QCOMPARE(EhEmailValido(email), valido);
        QCOMPARE(EhEmailCadastroValido(email), valido);
    }

    void entradasDoCadastro_data()
    {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");

        const QString nome = QStringLiteral("nome");
        QTest::newRow("nome") << nome << QStringLiteral("  Açaí & Cia. Ltda.  ") << true;
        // A name needs at least one character after trimming, so a blank one fails like an empty
        // one.
        QTest::newRow("nome vazio") << nome << QString() << false;
        QTest::newRow("nome em branco") << nome << QStringLiteral(" \t ") << false;
        // The 160 characters count after trimming: this text is 163 long as typed and still
        // passes.
        QTest::newRow("nome de 160") << nome
                                     << QStringLiteral("  ") + Repetir(u'n', 160) + QStringLiteral(" ")
                                     << true;
        QTest::newRow("nome de 161") << nome << Repetir(u'n', 161) << false;
        // The tab is inside the name, where trimming does not reach it. Control characters are
        // refused there, and so is DEL in the next row.
        QTest::newRow("nome com tabulação") << nome << QStringLiteral("Empresa\tX") << false;
        // A \x escape takes as many hex digits as follow it; it ends here because X is not one.
        QTest::newRow("nome com DEL") << nome << QStringLiteral("Empresa\x7fX") << false;

        const QString codigo = QStringLiteral("código");
        QTest::newRow("código") << codigo << QStringLiteral("012345") << true;
        QTest::newRow("código de 5") << codigo << QStringLiteral("12345") << false;
        QTest::newRow("código de 7") << codigo << QStringLiteral("1234567") << false;
        // The code is not trimmed: six ASCII digits and nothing else, so a pasted blank or line
        // break makes it invalid.
        QTest::newRow("código com branco") << codigo << QStringLiteral(" 123456") << false;
        QTest::newRow("código com quebra de linha") << codigo << QStringLiteral("123456\n") << false;
        QTest::newRow("código com letra") << codigo << QStringLiteral("12a456") << false;
        QTest::newRow("código arábico")
            << codigo << QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666") << false;

        const QString cnpj = QStringLiteral("cnpj");
        // Optional means that blank text is valid. Anything else must be a valid CNPJ, and a
        // correct CPF does not do.
        QTest::newRow("CNPJ opcional vazio") << cnpj << QString() << true;
        QTest::newRow("CNPJ opcional em branco") << cnpj << QStringLiteral("  \t") << true;
        QTest::newRow("CNPJ opcional") << cnpj << QStringLiteral("12.ABC.345/01DE-35") << true;
        QTest::newRow("CNPJ opcional inválido") << cnpj << QStringLiteral("11.222.333/0001-82") << false;
        QTest::newRow("CNPJ opcional com CPF") << cnpj << QStringLiteral("529.982.247-25") << false;

        const QString login = QStringLiteral("login");
        QTest::newRow("login") << login << QStringLiteral(" admin ") << true;
        QTest::newRow("login em branco") << login << QStringLiteral("   ") << false;
        // 52 characters as typed, but the limit of 50 applies after trimming.
        QTest::newRow("login de 50 entre brancos")
            << login << QStringLiteral(" ") + Repetir(u'l', 50) + QStringLiteral("\t") << true;
        QTest::newRow("login de 51") << login << QStringLiteral(" ") + Repetir(u'l', 51) << false;

        const QString senha = QStringLiteral("senha");
        QTest::newRow("senha de 11") << senha << Repetir(u's', 11) << false;
        // Passwords are not trimmed: blanks count, so twelve of them reach the minimum, and one
        // blank brings eleven letters up to it. The range is 12 to 128 characters.
        QTest::newRow("senha de 12 brancos") << senha << Repetir(u' ', 12) << true;
        QTest::newRow("senha de 11 entre brancos")
            << senha << QStringLiteral(" ") + Repetir(u's', 11) << true;
        QTest::newRow("senha de 128") << senha << Repetir(u's', 128) << true;
        QTest::newRow("senha de 129") << senha << Repetir(u's', 129) << false;
    }

    void entradasDoCadastro()
    {
        QFETCH(QString, regra);
        QFETCH(QString, texto);
        QFETCH(bool, valido);

        // Maps the rule name of a row to its validator. The functions share one signature, which
        // lets a single slot run them all; a new rule needs an entry here as well as its rows.
        const QHash<QString, bool (*)(const QString &)> regras = {
            {QStringLiteral("nome"), EhNomeCadastroValido},
            {QStringLiteral("código"), EhCodigoConfirmacaoValido},
            {QStringLiteral("cnpj"), EhCNPJOpcionalValido},
            {QStringLiteral("login"), EhLoginAdministradorValido},
            {QStringLiteral("senha"), EhSenhaAdministradorValida},
        };
        // QHash::value gives a null function pointer for an unknown key, and calling that would
        // crash the run. A misspelt rule name fails here instead.
        QVERIFY(regras.contains(regra));
        QCOMPARE(regras.value(regra)(texto), valido);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_validadores, TTesteValidadores)

} // namespace tst_validadores

#include "tst_validadores.moc"
