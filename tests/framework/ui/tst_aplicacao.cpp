#include "framework/base/excecoes.h"
#include "framework/http/biblioteca_curl.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_aplicacao.h"
#include "framework/ui/padrao_visual.h"
#include "platform/biblioteca_criptografica.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <stdexcept>

namespace tst_aplicacao {

namespace {

enum class TExcecaoLancada
{
    elException,
    elDerivada,
    elPadrao,
    elAbort,
    elOutra
};

[[noreturn]] void Lancar(TExcecaoLancada ATipo)
{
    switch (ATipo) {
    case TExcecaoLancada::elException:
        throw Exception(QStringLiteral("Não foi possível salvar o cadastro."));
    case TExcecaoLancada::elDerivada:
        throw EArgumentNilException(QStringLiteral("AControle"));
    case TExcecaoLancada::elPadrao:
        throw std::runtime_error("falha de E/S: ção");
    case TExcecaoLancada::elAbort:
        throw EAbort();
    case TExcecaoLancada::elOutra:
        throw 42;
    }
    throw 0;
}

} // namespace

} // namespace tst_aplicacao

Q_DECLARE_METATYPE(tst_aplicacao::TExcecaoLancada)

namespace tst_aplicacao {

class TestAplicacao : public QObject
{
    Q_OBJECT

private slots:
    void excecaoNoCliqueChegaACaixaDeErro_data();
    void excecaoNoCliqueChegaACaixaDeErro();
    void excecaoEmChamadaEnfileiradaChegaACaixaDeErro();
    void titulosSemNomeDeExibicao();
    void textosDoQtEmPortugues();
    void fontePadraoEmbutida();
    void barrasDeRolagemNumaPaletaComum();
    void bibliotecaCriptograficaSemTextosDeErro();
};

void TestAplicacao::excecaoNoCliqueChegaACaixaDeErro_data()
{
    QTest::addColumn<TExcecaoLancada>("lancada");
    QTest::addColumn<QStringList>("mensagens"); // texts of the error boxes shown
    QTest::newRow("Exception") << TExcecaoLancada::elException
                               << QStringList{QStringLiteral("Não foi possível salvar o cadastro.")};
    QTest::newRow("derivada") << TExcecaoLancada::elDerivada << QStringList{QStringLiteral("AControle")};
    QTest::newRow("std::exception") << TExcecaoLancada::elPadrao
                                    << QStringList{QStringLiteral("falha de E/S: ção")};
    QTest::newRow("EAbort é silenciosa") << TExcecaoLancada::elAbort << QStringList{};
    QTest::newRow("qualquer outra") << TExcecaoLancada::elOutra
                                    << QStringList{QStringLiteral("Ocorreu um erro inesperado.")};
}

void TestAplicacao::excecaoNoCliqueChegaACaixaDeErro()
{
    QFETCH(TExcecaoLancada, lancada);
    QFETCH(QStringList, mensagens);
    TDialogosRoteirizadosInstalados dialogos;
    QWidget form;
    auto *campo = new QLineEdit(QStringLiteral("digitado"), &form);
    auto *botao = new QPushButton(QStringLiteral("Salvar"), &form);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(campo);
    layout->addWidget(botao);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, &form, [&] {
        ++cliques;
        campo->setText(QStringLiteral("meio do passo"));
        Lancar(lancada);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(botao, Qt::LeftButton);

    QCOMPARE(cliques, 1);
    QStringList mostradas;
    for (const TChamadaDialogo &chamada : dialogos->Chamadas()) {
        QCOMPARE(chamada.Tipo, TTipoChamadaDialogo::tcErro);
        QCOMPARE(chamada.Titulo, QStringLiteral("Quelvora ERP"));
        mostradas.append(chamada.Texto);
    }
    QCOMPARE(mostradas, mensagens);
    // The screen stays open and keeps the state the handler left; the program goes on answering.
    QVERIFY(form.isVisible());
    QCOMPARE(campo->text(), QStringLiteral("meio do passo"));
    QTest::mouseClick(botao, Qt::LeftButton);
    QCOMPARE(cliques, 2);
}

void TestAplicacao::excecaoEmChamadaEnfileiradaChegaACaixaDeErro()
{
    TDialogosRoteirizadosInstalados dialogos;
    QObject contexto;
    QMetaObject::invokeMethod(
        &contexto, [] { throw Exception(QStringLiteral("Falha entregue depois.")); }, Qt::QueuedConnection);
    QTRY_COMPARE(dialogos->Chamadas().size(), 1);
    QCOMPARE(dialogos->Chamadas().constFirst().Texto, QStringLiteral("Falha entregue depois."));
}

// The program sets only its application name: with a display name Qt's window system integration would append
// " — <name>" to every title. Without one, the display name follows the application name.
void TestAplicacao::titulosSemNomeDeExibicao()
{
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quelvora ERP"));
    QCoreApplication::setApplicationName(QStringLiteral("Outro programa"));
    const QString exibicao = QGuiApplication::applicationDisplayName();
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    QCOMPARE(exibicao, QStringLiteral("Outro programa"));

    for (const QString &titulo :
         {QStringLiteral("Entrar na Quelvora"), QStringLiteral("Quelvora"),
          QStringLiteral("Alterar senha - Quelvora"), QStringLiteral("Primeiro acesso - Quelvora")}) {
        QDialog janela;
        janela.setWindowTitle(titulo);
        janela.show();
        QCOMPARE(janela.windowHandle()->title(), titulo);
    }
}

// The application object loads Qt's own Brazilian Portuguese texts (the editors' context menus); the date
// drop-down names months and days in Portuguese.
void TestAplicacao::textosDoQtEmPortugues()
{
    QLineEdit campo(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (const QAction *acao : menu->actions())
        textos.append(acao->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    QVERIFY2(textos.contains(QStringLiteral("Desfazer")) && textos.contains(QStringLiteral("Colar")),
             qPrintable(textos.join(u'|')));
    QVERIFY(!textos.contains(QStringLiteral("Undo")));

    TCampoData data;
    QCOMPARE(data.calendarWidget()->locale().monthName(3), QStringLiteral("março"));
}

// The standard's Linux font travels in the program and is registered before any window: the screens draw in
// it on any machine that lacks the first family of the list.
void TestAplicacao::fontePadraoEmbutida()
{
    for (const char *arquivo : {":/fontes/NotoSans-Regular.ttf", ":/fontes/NotoSans-Bold.ttf"})
        QVERIFY2(QFile::exists(QString::fromLatin1(arquivo)), arquivo);
    QVERIFY(RegistrarFontePadrao());
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Noto Sans")));
    QCOMPARE(QApplication::font().families(), FamiliasFontePadrao());
    if (QFontDatabase::families().contains(FamiliaFontePadrao()))
        QSKIP("this machine has the first family of the list");
    QCOMPARE(QFontInfo(FontePadrao()).family(), QStringLiteral("Noto Sans"));
    QVERIFY(QFontInfo(FonteTituloPadrao()).weight() > QFont::Normal);
}

// Scroll bars made apart, in the same colours, are drawn with one palette: the style keeps their drawn parts
// under the palette's identity, so each page opened would otherwise add its own. Other colours get a palette
// of their own, the colours as given; a brush that is not a colour is drawn as it is.
void TestAplicacao::barrasDeRolagemNumaPaletaComum()
{
    auto *estilo = qobject_cast<TEstiloAplicacao *>(QApplication::style());
    QVERIFY(estilo);
    // Each in a panel of its own colour, as a page's card sets it.
    const auto BarraNumPainel = [](QWidget &APainel) {
        DefinirCorDeFundo(&APainel, QColor(0xF4, 0xF6, 0xF8));
        return new QScrollBar(&APainel);
    };
    QWidget painel1;
    QWidget painel2;
    const QScrollBar &primeira = *BarraNumPainel(painel1);
    const QScrollBar &segunda = *BarraNumPainel(painel2);
    QVERIFY(primeira.palette().cacheKey() != segunda.palette().cacheKey());
    const QPalette comum = estilo->PaletaComum(primeira.palette());
    QCOMPARE(estilo->PaletaComum(segunda.palette()).cacheKey(), comum.cacheKey());
    QCOMPARE(comum, primeira.palette());

    QPalette outra = segunda.palette();
    outra.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    const QPalette daOutra = estilo->PaletaComum(outra);
    QVERIFY(daOutra.cacheKey() != comum.cacheKey());
    QCOMPARE(daOutra.color(QPalette::Button), QColor(0x12, 0x34, 0x56));

    QPalette textura = segunda.palette();
    textura.setBrush(QPalette::Window, QBrush(Qt::red, Qt::Dense4Pattern));
    QCOMPARE(estilo->PaletaComum(textura).cacheKey(), textura.cacheKey());
}

// The application object (built first by this program's main, as by the client's) leaves OpenSSL alone; the
// first request's start of libcurl loads the crypto table first, so the library starts without its error
// reason texts, and libcurl's own start and a later TLS start do not bring them back. Nothing in this binary
// uses OpenSSL before this test.
void TestAplicacao::bibliotecaCriptograficaSemTextosDeErro()
{
    BibliotecaCurl();
    QCOMPARE(OPENSSL_init_ssl(OPENSSL_INIT_LOAD_CONFIG, nullptr), 1);
    QCOMPARE(ERR_reason_error_string(ERR_PACK(ERR_LIB_EVP, 0, EVP_R_BAD_DECRYPT)), nullptr);
    QVERIFY(BibliotecaCriptograficaSemTextosDeErro());
}

} // namespace tst_aplicacao

int ExecutarTestesAplicacao(int argc, char **argv)
{
    using namespace tst_aplicacao;
    TestAplicacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_aplicacao.moc"
