/*
 * Holds the program's visual standard to exact values: its colours, the rounded rectangle filler,
 * shortcut marker removal, the styling of widget trees and menus, and the high contrast switch.
 * The painting tests draw on a small image of known colour, with blue as the background and red as
 * the fill, then read pixels back to see which of them landed where. The widget test builds a tree
 * mixing inherited, system and deliberate colours, applies the standard once and checks which were
 * replaced. Styling one menu reaches other menus too, so the order of steps in that test matters.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace tst_padrao_visual {

namespace {

// Format_RGB32 has no alpha, so a colour given as 0xRRGGBB reads back opaque and compares equal to
// a qRgb value.
QImage ImagemPreenchida(int ALargura, int AAltura, QRgb ACor)
{
    QImage imagem(ALargura, AAltura, QImage::Format_RGB32);
    imagem.fill(ACor);
    return imagem;
}

// Setting a role marks it as the widget's own in all colour groups, even when the value equals the
// one it would inherit. The styling test relies on that difference.
void DefinirCor(QWidget *AWidget, QPalette::ColorRole APapel, const QColor &ACor)
{
    QPalette paleta = AWidget->palette();
    paleta.setColor(APapel, ACor);
    AWidget->setPalette(paleta);
}

} // namespace

class TTestePadraoVisual final : public QObject
{
    Q_OBJECT

private slots:
    void paleta_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QRgb>("cor");
        // The position in this array is the palette entry number, and the alpha is added below:
        // entry 11, 0x225DBA, is expected as 0xFF225DBA.
        const QRgb esperadas[] = {0xF2F5F7, 0xFFFFFF, 0xF5F8FA, 0xE4EAF1, 0x26383E, 0x586C76, 0xDCE5E9,
                                  0x7F909A, 0xA3B1B9, 0x10282E, 0xF4FAF9, 0x225DBA, 0xEDF4FF, 0x0D746D,
                                  0xEAF6F3, 0x875B10, 0xFFF4DC, 0xAE3445, 0xFFF0F1};
        // A palette that grows or shrinks stops the build here until the expected colours follow.
        static_assert(std::size(esperadas) == QuantidadeCoresPaleta);
        for (int i = 0; i < QuantidadeCoresPaleta; ++i)
            QTest::addRow("entrada %d", i) << i << (0xFF000000u | esperadas[i]);
    }

    void paleta()
    {
        QFETCH(int, entrada);
        QFETCH(QRgb, cor);
        QCOMPARE(CorPaleta(entrada).rgba(), cor);
    }

    void paletaForaDaFaixa_data()
    {
        // With 19 entries the valid range is 0 to 18, so these are the nearest values outside it
        // on each side.
        QTest::addColumn<int>("entrada");
        QTest::newRow("-1") << -1;
        QTest::newRow("19") << 19;
    }

    void paletaForaDaFaixa()
    {
        QFETCH(int, entrada);
        QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException, CorPaleta(entrada));
    }

    void coresFixas()
    {
        QCOMPARE(CorFormulario().rgb(), qRgb(0xF5, 0xF7, 0xF7));
        QCOMPARE(CorTextoPadrao().rgb(), qRgb(0x2B, 0x2F, 0x33));
        QCOMPARE(CorTextoCinza().rgb(), qRgb(0x65, 0x6B, 0x72));
        QCOMPARE(CorTextoEnfase().rgb(), qRgb(0xB3, 0x48, 0x3B));
        QCOMPARE(CorFocoPadrao().rgb(), qRgb(0x15, 0x9B, 0x64));
        QVERIFY(!CorDefinida(clNone()));
    }

    // The result is opaque whatever the colour's own alpha, so (1, 2, 3, 4) gives 0xFF010203. A
    // missing colour gives 0, which stays distinct from opaque black, 0xFF000000.
    void corParaARGB_data()
    {
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("opaca") << QColor(0x22, 0x5D, 0xBA) << 0xFF225DBAu;
        QTest::newRow("alfa descartado") << QColor(1, 2, 3, 4) << 0xFF010203u;
        QTest::newRow("outro espaço de cor") << QColor::fromHsv(0, 255, 255) << 0xFFFF0000u;
        QTest::newRow("sem cor") << clNone() << 0u;
    }

    void corParaARGB()
    {
        QFETCH(QColor, cor);
        QFETCH(quint32, argb);
        QCOMPARE(CorParaARGB(cor), argb);
    }

    void retanguloVazioNaoDesenha()
    {
        QImage imagem = ImagemPreenchida(20, 20, 0xFF00FF);
        // The copy shares its pixels with imagem until painting detaches the latter, so it keeps
        // the image as it was.
        const QImage antes = imagem;
        QPainter pintor(&imagem);
        // Zero width and then zero height: either one alone must stop the drawing, corner
        // background included.
        PreencherRetanguloArredondado(pintor, QRect(5, 5, 0, 10), 4, Qt::blue, Qt::red, true);
        PreencherRetanguloArredondado(pintor, QRect(5, 5, 10, 0), 4, Qt::blue, Qt::red, true);
        pintor.end();
        QCOMPARE(imagem, antes);
    }

    void raioZeroPreencheORetanguloInteiro()
    {
        QImage imagem = ImagemPreenchida(20, 20, 0xFFFFFF);
        QPainter pintor(&imagem);
        PreencherRetanguloArredondado(pintor, QRect(2, 3, 10, 6), 0, Qt::blue, Qt::red, true);
        pintor.end();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The right and bottom edges are exclusive: QRect(2, 3, 10, 6) covers x from 2 to
                // 11 and y from 3 to 8. With no radius there is no smoothing, so each pixel is
                // exactly red or untouched white.
                const bool dentro = x >= 2 && x < 12 && y >= 3 && y < 9;
                QCOMPARE(imagem.pixel(x, y), dentro ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }

    // A radius beyond half the height is a pill: ends round, no hole where the arcs meet, and both sides
    // covered alike (the right corner boxes end one pixel before the exclusive right edge).
    void raioGrandeDaPilula_data()
    {
        QTest::addColumn<int>("altura");
        QTest::newRow("altura par") << 12;
        QTest::newRow("altura ímpar") << 13;
    }

    void raioGrandeDaPilula()
    {
        QFETCH(int, altura);
        const int largura = 40;
        QImage imagem = ImagemPreenchida(largura, altura, 0xFFFFFF);
        QPainter pintor(&imagem);
        // A radius of 100 is far more than half of either height, so it has to be cut down to fit.
        // The odd height has no whole-pixel half, which is where a gap or a lopsided end would
        // appear.
        PreencherRetanguloArredondado(pintor, imagem.rect(), 100, Qt::blue, Qt::red, true);
        pintor.end();

        QCOMPARE(imagem.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(imagem.pixel(largura - 1, altura - 1), qRgb(0, 0, 255));
        // The margins leave out the smoothed ends. For a height of 12 this checks rows 2 to 9 and
        // columns 3 to 36, which must be solid red.
        for (int y = 2; y < altura - 2; ++y) {
            for (int x = 3; x < largura - 3; ++x)
                QCOMPARE(imagem.pixel(x, y), qRgb(255, 0, 0));
        }
        for (int y = 0; y < altura; ++y) {
            const QRgb esquerda = imagem.pixel(0, y);
            const QRgb direita = imagem.pixel(largura - 1, y);
            // Compares the two ends row by row, allowing 2 levels out of 255 for rounding in the
            // smoothing. Red and blue are enough, as fill and background differ only in those
            // channels.
            QVERIFY(qAbs(qRed(esquerda) - qRed(direita)) <= 2 && qAbs(qBlue(esquerda) - qBlue(direita)) <= 2);
        }
    }

    void semFundoPreservaOsCantos()
    {
        QImage imagem = ImagemPreenchida(30, 20, 0x00FF00);
        QPainter pintor(&imagem);
        // With the last argument false the blue is not painted, so the corner outside the arc
        // keeps the green that was there.
        PreencherRetanguloArredondado(pintor, imagem.rect(), 8, Qt::blue, Qt::red, false);
        pintor.end();
        QCOMPARE(imagem.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(imagem.pixel(15, 10), qRgb(255, 0, 0));
    }

    void semCorNaoPinta()
    {
        QImage imagem = ImagemPreenchida(30, 20, 0x00FF00);
        QPainter pintor(&imagem);
        // Missing colours paint nothing, even though the corner background is asked for.
        PreencherRetanguloArredondado(pintor, imagem.rect(), 8, clNone(), clNone(), true);
        pintor.end();
        QCOMPARE(imagem.pixel(15, 10), qRgb(0, 255, 0));
    }

    void removerMarcadorAtalho_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("visivel");
        // A single & disappears, also at the end of the text, while a doubled one leaves one
        // literal &.
        QTest::newRow("marcador") << QStringLiteral("&Salvar") << QStringLiteral("Salvar");
        QTest::newRow("e comercial duplo") << QStringLiteral("P&&D") << QStringLiteral("P&D");
        QTest::newRow("marcador no fim") << QStringLiteral("Sair&") << QStringLiteral("Sair");
        QTest::newRow("sem marcador") << QStringLiteral("Ok") << QStringLiteral("Ok");
    }

    void removerMarcadorAtalho()
    {
        QFETCH(QString, texto);
        QFETCH(QString, visivel);
        QCOMPARE(RemoverMarcadorAtalho(texto), visivel);
    }

    void aplicarPadraoVisual_data()
    {
        QTest::addColumn<bool>("ajustarTamanho");
        QTest::newRow("com tamanho") << true;
        QTest::newRow("sem tamanho") << false;
    }

    void aplicarPadraoVisual()
    {
        QFETCH(bool, ajustarTamanho);
        // Taken before the standard is applied, as the reference for which widget colours count as
        // the system's own.
        const QPalette sistema = QApplication::palette();

        QWidget form;
        auto *painel = new QFrame(&form);
        // The system's button colour set on a panel counts as a default, so it gives way to the
        // form's colour. The red frame below is a deliberate choice and stays.
        DefinirCor(painel, QPalette::Window, sistema.color(QPalette::Button));
        auto *interno = new QFrame(painel);
        auto *vermelho = new QFrame(interno);
        DefinirCor(vermelho, QPalette::Window, Qt::red);
        auto *herdeiro = new QLabel(QStringLiteral("herda"), interno);
        auto *padrao = new QLabel(QStringLiteral("texto"), interno);
        // Set explicitly, yet equal to the system's text colour, so it is replaced like a default.
        // herdeiro sets nothing and reaches the same colour by inheritance.
        DefinirCor(padrao, QPalette::WindowText, sistema.color(QPalette::WindowText));
        auto *cinza = new QLabel(QStringLiteral("cinza"), interno);
        // The next labels cover the remaining cases: the system's disabled grey becomes
        // CorTextoCinza, dark red 0x800000 becomes CorTextoEnfase, and blue, which matches
        // neither, is kept.
        DefinirCor(cinza, QPalette::WindowText, sistema.color(QPalette::Disabled, QPalette::WindowText));
        auto *marrom = new QLabel(QStringLiteral("ênfase"), interno);
        DefinirCor(marrom, QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        auto *azul = new QLabel(QStringLiteral("azul"), interno);
        DefinirCor(azul, QPalette::WindowText, Qt::blue);
        auto *titulo = new QLabel(QStringLiteral("título"), interno);
        QFont fonteTitulo = titulo->font();
        fonteTitulo.setPointSize(20);
        fonteTitulo.setBold(true);
        titulo->setFont(fonteTitulo);
        auto *edicao = new QLineEdit(painel);
        // A child of the form by ownership but a window of its own, so the styling must pass it by
        // and leave its font as it was.
        auto *dialogo = new QDialog(&form);
        const QFont fonteDialogo = dialogo->font();

        AplicarPadraoVisual(&form, ajustarTamanho);

        QCOMPARE(form.palette().color(QPalette::Window), CorFormulario());
        QCOMPARE(form.palette().color(QPalette::WindowText), CorTextoPadrao());
        QCOMPARE(painel->palette().color(QPalette::Window), CorFormulario());
        QCOMPARE(vermelho->palette().color(QPalette::Window), QColor(Qt::red));
        // Reading the colour would not tell an inherited brush from an own one. isBrushSet shows
        // that the styling gave this frame no background of its own, so it still follows its
        // parent.
        QVERIFY(!interno->palette().isBrushSet(QPalette::Active, QPalette::Window));
        QCOMPARE(herdeiro->palette().color(QPalette::WindowText), CorTextoPadrao());
        QCOMPARE(padrao->palette().color(QPalette::WindowText), CorTextoPadrao());
        QCOMPARE(cinza->palette().color(QPalette::WindowText), CorTextoCinza());
        QCOMPARE(marrom->palette().color(QPalette::WindowText), CorTextoEnfase());
        QCOMPARE(azul->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(edicao->palette().color(QPalette::Text), CorTextoPadrao());
        // The disabled look stays the system's grey.
        QCOMPARE(herdeiro->palette().color(QPalette::Disabled, QPalette::WindowText),
                 sistema.color(QPalette::Disabled, QPalette::WindowText));

        for (QWidget *controle : {&form, static_cast<QWidget *>(painel), static_cast<QWidget *>(interno),
                                  static_cast<QWidget *>(herdeiro), static_cast<QWidget *>(edicao)}) {
            QCOMPARE(controle->font().families().value(0), QStringLiteral("Segoe UI"));
            // Without the size adjustment the size must differ from the standard, so this row
            // needs a system default font of another size.
            QCOMPARE(controle->font().pointSize() == TamanhoFontePadrao, ajustarTamanho);
        }
        QCOMPARE(titulo->font().families().value(0), QStringLiteral("Segoe UI"));
        // The title's own 20 points give way only when sizes are adjusted; its bold survives in
        // both cases.
        QCOMPARE(titulo->font().pointSize(), ajustarTamanho ? TamanhoFontePadrao : 20);
        QVERIFY(titulo->font().bold());
        QCOMPARE(dialogo->font(), fonteDialogo);
    }

    void aplicarPadraoVisualSemForm()
    {
        QVERIFY_THROWS_EXCEPTION(EArgumentNilException, AplicarPadraoVisual(nullptr, true));
    }

    void menus()
    {
        QMenu existente;
        // The null call has to come first: it must change nothing, and the call on menu further
        // down restyles existente as well.
        AplicarPadraoVisualMenu(nullptr);
        existente.ensurePolished();
        QVERIFY(existente.font().families().value(0) != QStringLiteral("Segoe UI"));

        QMenu menu;
        AplicarPadraoVisualMenu(&menu);
        QMenu posterior;
        // One menu was passed in, but the one created before the call and the one created after it
        // must take the same font.
        for (QMenu *m : {&existente, &menu, &posterior}) {
            m->ensurePolished();
            QCOMPARE(m->font().families(), FamiliasFontePadrao());
            QCOMPARE(m->font().pointSize(), TamanhoFontePadrao);
        }
    }

    void altoContraste_data()
    {
        QTest::addColumn<bool>("definida");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<bool>("ativo");
        // Only the exact value "1" turns the mode on. Absent, empty, "0" and "true" all leave it
        // off.
        QTest::newRow("ausente") << false << QByteArray() << false;
        QTest::newRow("1") << true << QByteArray("1") << true;
        QTest::newRow("0") << true << QByteArray("0") << false;
        QTest::newRow("true") << true << QByteArray("true") << false;
        QTest::newRow("vazia") << true << QByteArray() << false;
    }

    void altoContraste()
    {
        QFETCH(bool, definida);
        QFETCH(QByteArray, valor);
        QFETCH(bool, ativo);
        const TVariavelAmbiente guarda("QUELVORA_ALTO_CONTRASTE");
        // Each row sets or removes the variable itself, so the environment the tests started in
        // has no say. The rows share one process, so AltoContrasteAtivo has to read the variable
        // on each call and not keep its first answer.
        if (definida)
            qputenv("QUELVORA_ALTO_CONTRASTE", valor);
        else
            qunsetenv("QUELVORA_ALTO_CONTRASTE");
        QCOMPARE(AltoContrasteAtivo(), ativo);
    }
};

QUELVORA_TESTE_MAIN(tst_padrao_visual, TTestePadraoVisual)

} // namespace tst_padrao_visual

#include "tst_padrao_visual.moc"
