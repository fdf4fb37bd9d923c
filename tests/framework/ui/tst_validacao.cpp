#include "framework/base/excecoes.h"
#include "framework/ui/validacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

class TestValidacao : public QObject
{
    Q_OBJECT

private slots:
    void mensagensPorControle_data();
    void mensagensPorControle();
    void quandoSubstituiACondicao();
    void camposObrigatorios_data();
    void camposObrigatorios();
    void argumentosNulos();
    void posicaoDaMarca_data();
    void posicaoDaMarca();
    void marcaAcompanhaOControle();
    void marcaNaFrenteDosIrmaos();
    void controleSemPaiNaoGanhaJanela();
    void corrigirCampoTiraSoASuaMarca();
    void controleDestruidoLevaMarcaERegras();
    void marcaDestruidaPorOutroSaiDaLista();
    void limparErrosELimparRegras();
};

void TestValidacao::mensagensPorControle_data()
{
    // One rule per entry, all on one control, in registration order.
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QList<bool>>("resultados");
    QTest::addColumn<QList<int>>("condicoes"); // -1 none, 0 false, 1 true
    QTest::addColumn<QString>("dica");         // empty: valid, no mark

    const QString a = QStringLiteral("Informe o nome.");
    const QString b = QStringLiteral("O nome deve ter até 60 caracteres.");
    QTest::newRow("mesma mensagem aparece uma vez")
        << QStringList{a, a} << QList<bool>{false, false} << QList<int>{-1, -1} << a;
    QTest::newRow("mensagens diferentes, uma por linha, na ordem de registro")
        << QStringList{b, a} << QList<bool>{false, false} << QList<int>{-1, -1}
        << b + QStringLiteral("\r\n") + a;
    QTest::newRow("repetida entre outras") << QStringList{a, b, a} << QList<bool>{false, false, false}
                                           << QList<int>{-1, -1, -1} << a + QStringLiteral("\r\n") + b;
    QTest::newRow("regra válida não marca")
        << QStringList{a, b} << QList<bool>{true, false} << QList<int>{-1, -1} << b;
    QTest::newRow("condição falsa nunca falha")
        << QStringList{a} << QList<bool>{false} << QList<int>{0} << QString();
    QTest::newRow("condição verdadeira avalia") << QStringList{a} << QList<bool>{false} << QList<int>{1} << a;
}

void TestValidacao::mensagensPorControle()
{
    QFETCH(QStringList, mensagens);
    QFETCH(QList<bool>, resultados);
    QFETCH(QList<int>, condicoes);
    QFETCH(QString, dica);
    QWidget pai;
    auto *campo = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    int avaliadasSemCondicao = 0;
    for (int i = 0; i < mensagens.size(); ++i) {
        const bool resultado = resultados.at(i);
        TValidacaoRegra &regra = validacao.Regra(campo, mensagens.at(i), [&avaliadasSemCondicao, resultado] {
            ++avaliadasSemCondicao;
            return resultado;
        });
        if (condicoes.at(i) >= 0) {
            const bool aplicavel = condicoes.at(i) == 1;
            regra.Quando([aplicavel] { return aplicavel; });
        }
    }
    QCOMPARE(validacao.Validar(), dica.isEmpty());
    QCOMPARE(avaliadasSemCondicao, int(condicoes.count(-1) + condicoes.count(1)));
    if (dica.isEmpty()) {
        QVERIFY(validacao.Indicadores().isEmpty());
        return;
    }
    QCOMPARE(validacao.Indicadores().size(), 1);
    QCOMPARE(validacao.Indicadores().constFirst()->Controle(), campo);
    QCOMPARE(validacao.Indicadores().constFirst()->toolTip(), dica);
}

void TestValidacao::quandoSubstituiACondicao()
{
    QWidget pai;
    auto *campo = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    TValidacaoRegra &regra = validacao.Regra(campo, QStringLiteral("Falhou."), [] { return false; });
    QCOMPARE(&regra.Quando([] { return false; }), &regra);
    QVERIFY(validacao.Validar());
    regra.Quando([] { return true; });
    QVERIFY(!validacao.Validar());
}

void TestValidacao::camposObrigatorios_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("vazio") << QString() << false;
    QTest::newRow("só brancos e controles") << QStringLiteral(" \t\r\n\u0001 ") << false;
    QTest::newRow("texto entre brancos") << QStringLiteral("  a  ") << true;
}

void TestValidacao::camposObrigatorios()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QWidget pai;
    auto *linha = new QLineEdit(&pai);
    auto *longo = new QPlainTextEdit(&pai);
    linha->setText(texto);
    longo->setPlainText(texto);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(linha, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(longo, QStringLiteral("Informe a observação."));
    QCOMPARE(validacao.Validar(), valido);
    QCOMPARE(validacao.Indicadores().size(), valido ? 0 : 2);

    auto *lista = new QComboBox(&pai);
    TValidacao selecao(nullptr);
    selecao.SelecaoObrigatoria(lista, QStringLiteral("Selecione a unidade."));
    QVERIFY(!selecao.Validar());
    lista->addItem(QStringLiteral("Matriz"));
    lista->setCurrentIndex(0);
    QVERIFY(selecao.Validar());
    lista->setCurrentIndex(-1);
    QVERIFY(!selecao.Validar());
}

void TestValidacao::argumentosNulos()
{
    QWidget campo;
    TValidacao validacao(nullptr);
    const auto mensagemDe = [](const std::function<void()> &AChamada) {
        try {
            AChamada();
        } catch (const EArgumentNilException &e) {
            return e.Message();
        }
        return QString();
    };
    QCOMPARE(mensagemDe([&] { validacao.Regra(nullptr, QString(), {}); }), QStringLiteral("AControle"));
    QCOMPARE(mensagemDe([&] { validacao.Regra(&campo, QString(), {}); }), QStringLiteral("AFuncao"));
    QCOMPARE(mensagemDe([&] { validacao.CampoObrigatorio(static_cast<QLineEdit *>(nullptr), QString()); }),
             QStringLiteral("AControle"));
    QCOMPARE(validacao.QuantidadeRegras(), 0);
}

void TestValidacao::posicaoDaMarca_data()
{
    QTest::addColumn<QRect>("controle");
    QTest::addColumn<QRect>("marca");
    QTest::newRow("altura par") << QRect(10, 20, 100, 30) << QRect(114, 27, 16, 16);
    QTest::newRow("metade truncada") << QRect(10, 20, 100, 25) << QRect(114, 24, 16, 16);
    QTest::newRow("controle mais baixo que a marca trunca para zero")
        << QRect(0, 50, 40, 9) << QRect(44, 47, 16, 16);
}

void TestValidacao::posicaoDaMarca()
{
    QFETCH(QRect, controle);
    QFETCH(QRect, marca);
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(controle);
    pai.show();
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    QCOMPARE(indicador->parentWidget(), &pai);
    QCOMPARE(indicador->geometry(), marca);
    QVERIFY(indicador->isVisible());
}

void TestValidacao::marcaAcompanhaOControle()
{
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(10, 20, 100, 30);
    pai.show();
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    campo->setGeometry(50, 60, 150, 20);
    QCOMPARE(indicador->geometry(), QRect(204, 62, 16, 16));
    // A control moved to another parent takes its mark along at the next validation.
    QWidget outroPai;
    campo->setParent(&outroPai);
    QVERIFY(!validacao.Validar());
    QCOMPARE(indicador->parentWidget(), &outroPai);
}

void TestValidacao::marcaNaFrenteDosIrmaos()
{
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(10, 20, 100, 30);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    // A sibling created later covers the mark until the next validation brings it to the front.
    auto *vizinho = new QWidget(&pai);
    vizinho->setGeometry(100, 0, 100, 100);
    vizinho->show();
    QVERIFY(!validacao.Validar());
    QCOMPARE(pai.childAt(120, 35), validacao.Indicadores().constFirst());
}

void TestValidacao::controleSemPaiNaoGanhaJanela()
{
    QLineEdit campo;
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(&campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    QCOMPARE(indicador->parentWidget(), nullptr);
    QVERIFY(!indicador->isVisible());
    QCOMPARE(indicador->toolTip(), QStringLiteral("Informe o nome."));
}

void TestValidacao::corrigirCampoTiraSoASuaMarca()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    auto *email = new QLineEdit(&pai);
    auto *cidade = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    validacao.CampoObrigatorio(cidade, QStringLiteral("Informe a cidade."));
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 3);
    const QPointer<TValidacaoIndicadorErro> marcaNome = validacao.Indicadores().at(0);
    const QPointer<TValidacaoIndicadorErro> marcaEmail = validacao.Indicadores().at(1);
    const QPointer<TValidacaoIndicadorErro> marcaCidade = validacao.Indicadores().at(2);

    email->setText(QStringLiteral("ana@exemplo.com.br"));
    QVERIFY(!validacao.Validar());
    QVERIFY(!marcaEmail);
    QCOMPARE(validacao.Indicadores(), (QList<TValidacaoIndicadorErro *>{marcaNome, marcaCidade}));

    email->clear();
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 3);
    QCOMPARE(validacao.Indicadores().at(2)->Controle(), email);
}

void TestValidacao::controleDestruidoLevaMarcaERegras()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    auto *email = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    validacao.Regra(email, QStringLiteral("E-mail inválido."),
                    [email] { return email->text().contains(u'@'); });
    QVERIFY(!validacao.Validar());
    const QPointer<TValidacaoIndicadorErro> marcaEmail = validacao.Indicadores().at(1);

    delete email;

    QVERIFY(!marcaEmail);
    QCOMPARE(validacao.QuantidadeRegras(), 1);
    QCOMPARE(validacao.Indicadores().size(), 1);
    nome->setText(QStringLiteral("Ana"));
    QVERIFY(validacao.Validar());
}

void TestValidacao::marcaDestruidaPorOutroSaiDaLista()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    delete validacao.Indicadores().constFirst();
    QVERIFY(validacao.Indicadores().isEmpty());
    QCOMPARE(validacao.QuantidadeRegras(), 1);
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 1);
}

void TestValidacao::limparErrosELimparRegras()
{
    auto pai = std::make_unique<QWidget>();
    auto *nome = new QLineEdit(pai.get());
    auto *email = new QLineEdit(pai.get());
    auto validacao = std::make_unique<TValidacao>(nullptr);
    validacao->CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao->CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    QVERIFY(!validacao->Validar());
    validacao->LimparErros();
    QVERIFY(validacao->Indicadores().isEmpty());
    QCOMPARE(pai->findChildren<TValidacaoIndicadorErro *>().size(), 0);
    QCOMPARE(validacao->QuantidadeRegras(), 2);
    validacao->LimparRegras();
    QCOMPARE(validacao->QuantidadeRegras(), 0);
    QVERIFY(validacao->Validar());
    // Marks that outlive their parent: the parent's death takes them, the validation only forgets them.
    validacao->CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao->Validar());
    pai.reset();
    QVERIFY(validacao->Indicadores().isEmpty());
    QCOMPARE(validacao->QuantidadeRegras(), 0);
    validacao.reset();
}

int ExecutarTestesValidacao(int argc, char **argv)
{
    TestValidacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_validacao.moc"
