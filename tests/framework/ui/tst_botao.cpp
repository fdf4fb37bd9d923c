/*
 * Checks a Qt button, TBotao, at three levels: the colours CoresBotao works out for a given state,
 * the pixels DesenharBotao or a widget grab produces, and the behaviour of a shown button under
 * layouts, caption changes and mouse input. Qt Test pairs a slot with the slot of the same name
 * ending in _data and runs it once per row, fetching columns by name. The tests build their own
 * widgets, so they share little beyond the process-wide count of drawn faces, which is read as a
 * baseline before use. Expected colours are literal values, while text widths are measured at run
 * time so that they hold for whatever font is installed.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_desenho.h"
#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/imagem_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

namespace tst_botao {

namespace {

// QColor::fromRgb ignores the alpha byte and yields an opaque colour, so a literal such as
// 0x10282E works without a leading 0xFF.
QColor Rgb(QRgb AValor)
{
    return QColor::fromRgb(AValor);
}

// Gives a parent a known background, which the button's outside colour, corners and focus choice
// are then compared with. The colour goes into whatever palette role the widget uses for its
// background, and auto-fill makes Qt really paint it.
void DefinirFundo(QWidget *AWidget, const QColor &ACor)
{
    QPalette paleta = AWidget->palette();
    paleta.setColor(AWidget->backgroundRole(), ACor);
    AWidget->setPalette(paleta);
    AWidget->setAutoFillBackground(true);
}

// Counts the paints a widget receives.
class TContadorPinturas final : public QObject
{
public:
    // Declare the counter after the widget it watches: it is then destroyed first, and Qt drops a
    // destroyed filter object by itself.
    explicit TContadorPinturas(QWidget *AWidget) { AWidget->installEventFilter(this); }
    int Quantidade = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not suppress the
    // painting.
    bool eventFilter(QObject *, QEvent *AEvento) override
    {
        if (AEvento->type() == QEvent::Paint)
            ++Quantidade;
        return false;
    }
};

// 16 x 16: with alpha, a red square inside a 2-pixel transparent border; without, red all over.
QIcon IconeQuadrado(QImage::Format AFormato)
{
    QImage imagem(16, 16, AFormato);
    imagem.fill(AFormato == QImage::Format_RGB32 ? Qt::red : Qt::transparent);
    // Covers pixels 2 to 13 in both directions, a 12-pixel square. On the opaque format it
    // repaints red over red and changes nothing.
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x)
            imagem.setPixel(x, y, qRgb(255, 0, 0));
    }
    return QIcon(QPixmap::fromImage(imagem));
}

// How a test places a button: in a layout (by its size hint, or at a fixed width) or by hand.
enum TColocacao
{
    cLeiaute,
    cLeiauteLarguraFixa,
    cMao,
    cMaoEscondido
};

// The rows of repintaSoQuandoMuda carry these as int and cast them back, which spares registering
// the enum with Qt's meta-type system.
enum TPropriedade
{
    pCorFundo,
    pCorTexto,
    pAlinhamento,
    pEstilo,
    pRaio,
    pArredondado,
    pPlano,
    pMonocromatico
};

// Sets the property to its default (AMudar false) or to another value.
void Definir(TBotao &ABotao, TPropriedade APropriedade, bool AMudar)
{
    // The value for AMudar false must stay equal to what a new TBotao holds, as checked by
    // padroes; otherwise the "no repaint" half of repintaSoQuandoMuda would be setting a real
    // change. For the three boolean properties the default is true, hence the negation.
    switch (APropriedade) {
    case pCorFundo:
        ABotao.DefinirCorFundo(AMudar ? QColor(Qt::red) : clNone());
        break;
    case pCorTexto:
        ABotao.DefinirCorTexto(AMudar ? QColor(Qt::red) : clNone());
        break;
    case pAlinhamento:
        ABotao.DefinirAlinhamento(AMudar ? Qt::AlignLeft : Qt::AlignHCenter);
        break;
    case pEstilo:
        ABotao.DefinirEstiloVisual(AMudar ? bsPrincipal : bsSecundario);
        break;
    case pRaio:
        ABotao.DefinirRaio(AMudar ? 3 : 8);
        break;
    case pArredondado:
        ABotao.DefinirArredondado(!AMudar);
        break;
    case pPlano:
        ABotao.DefinirPlano(!AMudar);
        break;
    case pMonocromatico:
        ABotao.DefinirIconeMonocromatico(!AMudar);
        break;
    }
}

} // namespace

class TTesteBotao final : public QObject
{
    Q_OBJECT

private slots:
    void padroes()
    {
        TBotao botao;
        QCOMPARE(botao.size(), QSize(150, 40));
        QVERIFY(!CorDefinida(botao.CorFundo()));
        QVERIFY(!CorDefinida(botao.CorTexto()));
        QCOMPARE(botao.Alinhamento(), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(botao.EstiloVisual(), bsSecundario);
        QCOMPARE(botao.Raio(), 8);
        QVERIFY(botao.Arredondado());
        QVERIFY(botao.Plano());
        QVERIFY(botao.IconeMonocromatico());
        // The 8 on the right is the gap between icon and caption that larguraIdeal later finds in
        // the width.
        QCOMPARE(botao.MargensImagem(), QMargins(0, 0, 8, 0));
        QCOMPARE(botao.font().families().value(0), QStringLiteral("Segoe UI"));
        QCOMPARE(botao.font().pointSize(), 14);
    }

    void coresDoEstilo_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<QColor>("texto");
        QTest::newRow("bsPrincipal") << int(bsPrincipal) << Rgb(0x10282E) << Rgb(0xFFFFFF);
        QTest::newRow("bsSecundario") << int(bsSecundario) << Rgb(0xE9E9E9) << Rgb(0x10282E);
        QTest::newRow("bsPerigo") << int(bsPerigo) << Rgb(0xE9E9E9) << Rgb(0xC83232);
        QTest::newRow("bsSucesso") << int(bsSucesso) << Rgb(0x159B64) << Rgb(0xFFFFFF);
        QTest::newRow("bsInformacao") << int(bsInformacao) << Rgb(0x22A6BB) << Rgb(0xFFFFFF);
        QTest::newRow("bsAviso") << int(bsAviso) << Rgb(0xFFC312) << Rgb(0x000000);
        QTest::newRow("bsApoio") << int(bsApoio) << Rgb(0xE6F7EF) << Rgb(0x10282E);
        // This style has no fill of its own: the expected fill is the parent's background, the
        // same 0xABCDEF that the test gives the parent.
        QTest::newRow("bsDiscreto") << int(bsDiscreto) << Rgb(0xABCDEF) << Rgb(0x2B2F33);
    }

    void coresDoEstilo()
    {
        QFETCH(int, estilo);
        QFETCH(QColor, fundo);
        QFETCH(QColor, texto);
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xABCDEF));
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(TBotaoEstilo(estilo));
        // An empty state means not pressed, not hot and not focused, so the style's plain colours
        // come back.
        const TBotaoCores cores = CoresBotao(botao, {});
        QCOMPARE(cores.Fundo.rgb(), fundo.rgb());
        QCOMPARE(cores.Texto.rgb(), texto.rgb());
        // The outside colour follows the parent in all the rows, whatever the style.
        QCOMPARE(cores.Externa.rgb(), Rgb(0xABCDEF).rgb());

        // Explicit colours win over the style, so the same two values are expected in each row.
        botao.DefinirCorFundo(Rgb(0x123456));
        botao.DefinirCorTexto(Rgb(0x654321));
        const TBotaoCores definidas = CoresBotao(botao, {});
        QCOMPARE(definidas.Fundo.rgb(), Rgb(0x123456).rgb());
        QCOMPARE(definidas.Texto.rgb(), Rgb(0x654321).rgb());
    }

    // Without a parent there is no background to take over: the style that normally borrows the
    // parent's fill falls back to white, and the outside colour to the form colour.
    void semPai()
    {
        TBotao botao;
        botao.DefinirEstiloVisual(bsDiscreto);
        const TBotaoCores cores = CoresBotao(botao, {});
        QCOMPARE(cores.Fundo.rgb(), Rgb(0xFFFFFF).rgb());
        QCOMPARE(cores.Externa.rgb(), CorFormulario().rgb());
    }

    void desabilitado_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<QColor>("corFundo");
        QTest::addColumn<QColor>("fundo");
        QTest::newRow("bsPrincipal") << int(bsPrincipal) << clNone() << Rgb(0xD0D0D0);
        // Disabling overrides even an explicit fill: 0x225DBA turns into the grey 0xD0D0D0.
        QTest::newRow("bsAviso com CorFundo") << int(bsAviso) << Rgb(0x225DBA) << Rgb(0xD0D0D0);
        QTest::newRow("bsDiscreto fica com o pai") << int(bsDiscreto) << clNone() << Rgb(0xABCDEF);
        // The exception to the grey: bsDiscreto keeps its fill when disabled, be it the parent's
        // colour or an explicit one.
        QTest::newRow("bsDiscreto com CorFundo") << int(bsDiscreto) << Rgb(0x225DBA) << Rgb(0x225DBA);
    }

    void desabilitado()
    {
        QFETCH(int, estilo);
        QFETCH(QColor, corFundo);
        QFETCH(QColor, fundo);
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xABCDEF));
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(TBotaoEstilo(estilo));
        botao.DefinirCorFundo(corFundo);
        // A loud text colour, set to prove that the disabled grey 0x666666 replaces it.
        botao.DefinirCorTexto(Rgb(0xFF0000));
        botao.setEnabled(false);
        // Pressed, hot and focused count only on an enabled button.
        const TBotaoCores cores = CoresBotao(botao, {true, true, true});
        QCOMPARE(cores.Fundo.rgb(), fundo.rgb());
        QCOMPARE(cores.Texto.rgb(), Rgb(0x666666).rgb());
        // The border equals the fill although the state says focused, so a disabled button gets no
        // ring.
        QCOMPARE(cores.Borda.rgb(), cores.Fundo.rgb());
    }

    void escurecerCor_data()
    {
        // The units convert to Qt's lightness as 12 * 255 / 240 = 12.75, rounded to 13; 24 gives
        // 25.5, rounded to 26; 35 gives 37.19, rounded to 37. For 0xE9E9E9, lightness 233, 12
        // units should therefore leave about 220.
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<int>("unidades");
        QTest::newRow("cinza 12") << Rgb(0xE9E9E9) << 12;
        QTest::newRow("cinza 35") << Rgb(0xE9E9E9) << 35;
        QTest::newRow("verde 24") << Rgb(0x159B64) << 24;
        QTest::newRow("amarelo 35") << Rgb(0xFFC312) << 35;
        QTest::newRow("azul 24") << Rgb(0x225DBA) << 24;
    }

    // Luminance drops by the units on the 0-240 scale (255/240 on Qt's scale); hue and saturation stay.
    void escurecerCor()
    {
        QFETCH(QColor, cor);
        QFETCH(int, unidades);
        const QColor escura = EscurecerCor(cor, unidades).toHsl();
        const QColor original = cor.toHsl();
        // The tolerance of one level absorbs the rounding of the trip through 8-bit RGB and back
        // to HSL.
        QVERIFY(qAbs(original.lightness() - escura.lightness() - qRound(unidades * 255.0 / 240.0)) <= 1);
        // A grey has no hue to compare: Qt reports -1 for it, and its saturation is zero.
        if (original.hslSaturation() > 0) {
            QVERIFY(qAbs(original.hslHue() - escura.hslHue()) <= 1);
            QVERIFY(qAbs(original.hslSaturation() - escura.hslSaturation()) <= 2);
        }
    }

    // 0x101010 has lightness 16 and 35 units ask for about 37 less, so the result has to stop at
    // zero instead of wrapping round.
    void escurecerNaoPassaDoPreto() { QCOMPARE(EscurecerCor(Rgb(0x101010), 35).rgb(), Rgb(0x000000).rgb()); }

    void pressionadoEQuente()
    {
        QWidget pai;
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(bsSucesso);
        const QColor normal = CoresBotao(botao, {}).Fundo;
        const QColor quente = CoresBotao(botao, {false, true, false}).Fundo;
        // Pressed and hot together darken by 24, not by 12 + 24: the pressed state replaces the
        // hot one. Both are measured from the normal fill.
        const QColor pressionado = CoresBotao(botao, {true, true, false}).Fundo;
        QCOMPARE(quente.rgb(), EscurecerCor(normal, 12).rgb());
        QCOMPARE(pressionado.rgb(), EscurecerCor(normal, 24).rgb());
    }

    // The rows spell out an order of choice for the ring, with a white parent. A flat button takes
    // its explicit fill if that differs from the parent; otherwise the explicit text colour if
    // that differs from the parent; otherwise the default focus colour. A button that is not flat
    // skips the first step. A colour equal to the parent's is passed over because the ring would
    // not show against it.
    void anelDeFoco_data()
    {
        QTest::addColumn<bool>("plano");
        QTest::addColumn<QColor>("corFundo");
        QTest::addColumn<QColor>("corTexto");
        QTest::addColumn<QColor>("foco");
        const QColor branco = Rgb(0xFFFFFF);
        const QColor azul = CorPaleta(11);
        const QColor texto = Rgb(0x8800AA);
        QTest::newRow("plano com CorFundo") << true << azul << clNone() << azul;
        QTest::newRow("plano com CorFundo e CorTexto") << true << azul << texto << azul;
        QTest::newRow("CorFundo igual ao pai vai para CorTexto") << true << branco << texto << texto;
        QTest::newRow("CorFundo igual ao pai sem CorTexto") << true << branco << clNone() << CorFocoPadrao();
        QTest::newRow("nada definido") << true << clNone() << clNone() << CorFocoPadrao();
        QTest::newRow("não plano ignora CorFundo") << false << azul << clNone() << CorFocoPadrao();
        QTest::newRow("não plano usa CorTexto") << false << azul << texto << texto;
        QTest::newRow("CorTexto igual ao pai") << false << clNone() << branco << CorFocoPadrao();
    }

    void anelDeFoco()
    {
        QFETCH(bool, plano);
        QFETCH(QColor, corFundo);
        QFETCH(QColor, corTexto);
        QFETCH(QColor, foco);
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xFFFFFF));
        TBotao botao(&pai);
        botao.DefinirPlano(plano);
        botao.DefinirCorFundo(corFundo);
        botao.DefinirCorTexto(corTexto);
        const TBotaoCores focado = CoresBotao(botao, {false, false, true});
        QCOMPARE(focado.Foco.rgb(), foco.rgb());
        QCOMPARE(focado.Borda.rgb(), foco.rgb());
        const TBotaoCores semFoco = CoresBotao(botao, {});
        // Without focus a flat button's border merges into its fill, while a non-flat one gets an
        // edge 35 units darker than the fill.
        QCOMPARE(semFoco.Borda.rgb(), plano ? semFoco.Fundo.rgb() : EscurecerCor(semFoco.Fundo, 35).rgb());
    }

    // The ring, the gap and the face as painted: 2 pixels of focus colour, 2 of the outside colour, the face.
    void anelDeFocoPintado_data()
    {
        QTest::addColumn<bool>("focado");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("anel");
        QTest::newRow("focado") << true << true << true;
        QTest::newRow("sem foco") << false << true << false;
        QTest::newRow("focado mas desabilitado") << true << false << false;
    }

    void anelDeFocoPintado()
    {
        QFETCH(bool, focado);
        QFETCH(bool, habilitado);
        QFETCH(bool, anel);
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xFFFFFF));
        TBotao botao(&pai);
        botao.DefinirCorFundo(Rgb(0x8800AA));
        botao.setEnabled(habilitado);
        // The disabled face is grey despite the explicit purple fill, so the third row looks for
        // grey where the ring and gap would have been.
        const QRgb face = (habilitado ? Rgb(0x8800AA) : Rgb(0xD0D0D0)).rgb();

        QImage imagem(botao.size(), QImage::Format_RGB32);
        // Black appears nowhere in the expected result, so a pixel the drawing leaves untouched
        // fails. The corner at (0, 0) must come out white, meaning the button paints the area
        // outside its rounded face too.
        imagem.fill(Qt::black);
        QPainter pintor(&imagem);
        // The state is passed in by hand, so focus can be drawn without a shown, active window.
        DesenharBotao(botao, pintor, {false, false, focado});
        pintor.end();

        // Samples lie inside each band, away from its blended edges: offset 1 is in the ring (0 to
        // 1), 3 in the gap (2 to 3) and 5 in the face. On the right, width - 4 is the gap's inner
        // pixel, 146 on a 150-pixel button.
        const int meio = imagem.width() / 2;
        QVERIFY(Parecidas(imagem.pixel(0, 0), qRgb(255, 255, 255)));
        QVERIFY(Parecidas(imagem.pixel(meio, 1), anel ? Rgb(0x8800AA).rgb() : face));
        QVERIFY(Parecidas(imagem.pixel(1, imagem.height() / 2), anel ? Rgb(0x8800AA).rgb() : face));
        QVERIFY(Parecidas(imagem.pixel(meio, 3), anel ? qRgb(255, 255, 255) : face));
        QVERIFY(Parecidas(imagem.pixel(imagem.width() - 4, imagem.height() / 2),
                          anel ? qRgb(255, 255, 255) : face));
        QVERIFY(Parecidas(imagem.pixel(meio, 5), face));
    }

    void bordaNaoPlanaPintada()
    {
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xFFFFFF));
        TBotao botao(&pai);
        botao.DefinirPlano(false);
        QImage imagem(botao.size(), QImage::Format_RGB32);
        QPainter pintor(&imagem);
        DesenharBotao(botao, pintor, {});
        pintor.end();
        const QColor face = Rgb(0xE9E9E9);
        // The edge should be near 0xC4, 37 levels below the face's 0xE9. A tolerance of 30 allows
        // for blending along the edge and still tells it from the face.
        QVERIFY(Parecidas(imagem.pixel(75, 0), EscurecerCor(face, 35).rgb(), 30));
        QVERIFY(Parecidas(imagem.pixel(75, 2), face.rgb()));
    }

    void facePintada_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<QColor>("face");
        QTest::newRow("bsPrincipal") << int(bsPrincipal) << true << Rgb(0x10282E);
        QTest::newRow("bsPrincipal desabilitado") << int(bsPrincipal) << false << Rgb(0xD0D0D0);
        QTest::newRow("bsDiscreto desabilitado") << int(bsDiscreto) << false << Rgb(0xABCDEF);
    }

    void facePintada()
    {
        QFETCH(int, estilo);
        QFETCH(bool, habilitado);
        QFETCH(QColor, face);
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xABCDEF));
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(TBotaoEstilo(estilo));
        botao.setEnabled(habilitado);
        // Grabbing goes through the widget's own painting, unlike the tests that call
        // DesenharBotao directly, so this also checks that the widget passes its enabled state and
        // style on to the drawing.
        const QImage imagem = botao.grab().toImage();
        QVERIFY(Parecidas(imagem.pixel(imagem.width() / 2, 3), face.rgb()));
        QVERIFY(Parecidas(imagem.pixel(0, 0), Rgb(0xABCDEF).rgb()));
    }

    // Buttons of one look share one supersampled face: the second draws the same pixels without drawing a
    // face, a wider one stretches the same one; anything else in the look draws a face of its own.
    void faceDesenhadaUmaVezPorAparencia()
    {
        QWidget pai;
        DefinirFundo(&pai, Rgb(0xFFFFFF));
        // The buttons belong to pai, which deletes them at the end of the test. They stay alive
        // until then, so a new one is a separate object and a shared face cannot be explained by a
        // reused button.
        const auto botao = [&pai](int ALargura) {
            auto *novo = new TBotao(&pai);
            novo->DefinirCorFundo(Rgb(0x2468AC));
            novo->resize(ALargura, 40);
            return novo;
        };
        const auto desenhar = [](const TBotao *ABotao, bool AFocado = false) {
            QImage imagem(ABotao->size(), QImage::Format_RGB32);
            imagem.fill(Qt::black);
            QPainter pintor(&imagem);
            DesenharBotao(*ABotao, pintor, {false, false, AFocado});
            return imagem;
        };
        TBotao *primeiro = botao(150);
        // The count runs for the whole process and earlier tests may have raised it, so the checks
        // compare against this starting value. The fill 0x2468AC is used by no other test here; a
        // face already drawn in that look would make the first expected increase fail.
        qint64 faces = QuantidadeFacesBotaoDesenhadas();
        const QImage imagem = desenhar(primeiro);
        // The pre-increment moves the expected total along with each new face, so the later checks
        // stay exact rather than merely "at least".
        QCOMPARE(QuantidadeFacesBotaoDesenhadas(), ++faces);
        QCOMPARE(desenhar(botao(150)), imagem);
        const QImage largo = desenhar(botao(260));
        QCOMPARE(QuantidadeFacesBotaoDesenhadas(), faces);
        // The rounded ends must survive stretching unchanged. The left 40 columns are compared
        // directly; the right 40 start at 260 - 40 = 220 in the wide image and at 150 - 40 = 110
        // in the first.
        QCOMPARE(largo.copy(0, 0, 40, 40), imagem.copy(0, 0, 40, 40));
        QCOMPARE(largo.copy(220, 0, 40, 40), imagem.copy(110, 0, 40, 40));

        // Each entry changes one thing on a fresh 150 x 40 button, down to a single step of blue
        // or a single row of height. A property left out of the face's lookup key would show here
        // as an unchanged count and, in most cases, a wrong image.
        const QList<std::function<void(TBotao *)>> diferencas = {
            [](TBotao *B) { B->DefinirCorFundo(Rgb(0x2468AD)); },
            [](TBotao *B) { B->resize(150, 41); },
            [](TBotao *B) { B->DefinirArredondado(false); },
            [](TBotao *B) { B->DefinirRaio(B->Raio() + 3); },
            [](TBotao *B) { B->DefinirPlano(!B->Plano()); },
            [](TBotao *B) { B->DefinirDividido(true); },
        };
        for (const auto &diferenca : diferencas) {
            TBotao *outro = botao(150);
            diferenca(outro);
            QVERIFY(desenhar(outro) != imagem);
            QCOMPARE(QuantidadeFacesBotaoDesenhadas(), ++faces);
        }
        QVERIFY(desenhar(botao(150), true) != imagem);
        QCOMPARE(QuantidadeFacesBotaoDesenhadas(), ++faces);
        // A split strip stands at its button's right end: a wider split button has a face of its own.
        TBotao *dividido = botao(200);
        // The loop above has already drawn a split face 150 pixels wide, so at 200 pixels a new
        // face can come only from the width. The unsplit button stretched to 260 needed none.
        dividido->DefinirDividido(true);
        desenhar(dividido);
        QCOMPARE(QuantidadeFacesBotaoDesenhadas(), ++faces);
    }

    void altoContrasteDeixaOQtDesenhar()
    {
        QWidget pai;
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(bsPrincipal);
        // This grab has to come before the variable is set. The same button is then grabbed again,
        // so the setting must take effect at the next paint, without building a new button.
        const QRgb proprio = botao.grab().toImage().pixel(botao.width() / 2, 3);
        const TVariavelAmbiente altoContraste("QUELVORA_ALTO_CONTRASTE", "1");
        const QRgb sistema = botao.grab().toImage().pixel(botao.width() / 2, 3);
        QVERIFY(Parecidas(proprio, Rgb(0x10282E).rgb()));
        // The wider tolerance makes this check stricter: the system's colour must be clearly
        // unlike the style's fill, not just slightly off.
        QVERIFY(!Parecidas(sistema, Rgb(0x10282E).rgb(), 40));
    }

    void iconeMonocromatico_data()
    {
        QTest::addColumn<bool>("monocromatico");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QColor>("centro");
        QTest::newRow("tingido com o texto") << true << int(QImage::Format_ARGB32) << Rgb(0xFFFFFF);
        QTest::newRow("cores próprias") << false << int(QImage::Format_ARGB32) << Rgb(0xFF0000);
        // With no alpha channel there is no shape to tint; colouring it would give a solid block,
        // so the icon keeps its own red.
        QTest::newRow("sem alfa fica como é") << true << int(QImage::Format_RGB32) << Rgb(0xFF0000);
    }

    // An icon-only button centres its icon; a monochrome one shows it in the text colour.
    void iconeMonocromatico()
    {
        QFETCH(bool, monocromatico);
        QFETCH(int, formato);
        QFETCH(QColor, centro);
        QWidget pai;
        TBotao botao(&pai);
        botao.DefinirEstiloVisual(bsPrincipal);
        botao.DefinirIconeMonocromatico(monocromatico);
        botao.setIconSize(QSize(16, 16));
        botao.setIcon(IconeQuadrado(QImage::Format(formato)));
        botao.resize(40, 40);
        // Content area (4, 5)-(36, 35): the 16-pixel icon goes to (12, 12)-(28, 28).
        const QImage imagem = botao.grab().toImage();
        // The icon's origin is 4 + (32 - 16) / 2 = 12 across and 5 + (30 - 16) / 2 = 12 down. With
        // its 2-pixel border the red square covers 14 to 25, so these are its first and last
        // corners; 11 and 28 lie just outside the icon and must show the face.
        QVERIFY(Parecidas(imagem.pixel(14, 14), centro.rgb()));
        QVERIFY(Parecidas(imagem.pixel(25, 25), centro.rgb()));
        QVERIFY(Parecidas(imagem.pixel(11, 20), Rgb(0x10282E).rgb()));
        QVERIFY(Parecidas(imagem.pixel(28, 20), Rgb(0x10282E).rgb()));
        // Pixel (12, 12) is the icon's own corner: transparent with alpha, so the face shows
        // through, and red without it.
        if (formato == QImage::Format_ARGB32)
            QVERIFY(Parecidas(imagem.pixel(12, 12), Rgb(0x10282E).rgb()));
        else
            QVERIFY(Parecidas(imagem.pixel(12, 12), centro.rgb()));
    }

    void larguraIdeal()
    {
        TBotao botao;
        botao.setIconSize(QSize(16, 16));
        botao.setText(QString());
        QCOMPARE(botao.LarguraIdeal(), 24);
        botao.setIcon(IconeQuadrado(QImage::Format_ARGB32));
        // An icon without a caption adds nothing: the width stays at the 24 pixels of padding.
        QCOMPARE(botao.LarguraIdeal(), 24);

        botao.setIcon(QIcon());
        botao.setText(QStringLiteral("Salvar"));
        const int soTexto = botao.LarguraIdeal();
        // The caption's width in fractions of a pixel, rounded up, whatever font the machine gives.
        QCOMPARE(soTexto,
                 int(std::ceil(QFontMetricsF(botao.font()).horizontalAdvance(QStringLiteral("Salvar")))) +
                     24);
        // The shortcut marker is not drawn as a character, so it must not add to the width.
        botao.setText(QStringLiteral("&Salvar"));
        QCOMPARE(botao.LarguraIdeal(), soTexto);

        botao.setIcon(IconeQuadrado(QImage::Format_ARGB32));
        QCOMPARE(botao.LarguraIdeal(), soTexto + 8 + 16);
        // The gap beside the icon is the sum of the left and right image margins but at least 8: 0
        // + 8 gives 8, 6 + 7 gives 13, and 2 + 3 = 5 is raised to 8. The 16 is the icon's width.
        botao.DefinirMargensImagem(QMargins(6, 0, 7, 0));
        QCOMPARE(botao.LarguraIdeal(), soTexto + 13 + 16);
        botao.DefinirMargensImagem(QMargins(2, 0, 3, 0));
        QCOMPARE(botao.LarguraIdeal(), soTexto + 8 + 16);
    }

    // A caption's width is kept once measured: asked again, in whatever order, for each font that differs in
    // family, size, weight, style or spacing, it is what a fresh measure of that caption in that font gives.
    void larguraLegendaPorFonte()
    {
        QFont base = QApplication::font();
        base.setPointSize(9);
        QList<QFont> fontes{base};
        QFont grande = base;
        grande.setPointSize(14);
        QFont negrito = base;
        negrito.setBold(true);
        QFont italico = base;
        italico.setItalic(true);
        QFont espacada = base;
        espacada.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QFont outraFamilia = base;
        // If this family is not installed Qt substitutes another, and the comparison still holds
        // because both sides measure with the same font.
        outraFamilia.setFamily(QStringLiteral("DejaVu Serif"));
        fontes << grande << negrito << italico << espacada << outraFamilia;
        const QStringList legendas{QStringLiteral("Novo"), QStringLiteral("&Salvar"),
                                   QStringLiteral("Salvar"), QStringLiteral("Condições de Pagamento"),
                                   QString()};
        // Measures afresh on each call and keeps nothing, which makes it the reference for the
        // kept widths. The empty caption gives 0 + 24.
        const auto medida = [](const QString &ALegenda, const QFont &AFonte) {
            return int(std::ceil(QFontMetricsF(AFonte).horizontalAdvance(RemoverMarcadorAtalho(ALegenda)))) +
                   24;
        };
        // The first round measures and the second asks for widths already kept. Changing the font
        // in the innermost loop puts different fonts for one caption right after each other, where
        // a key missing a font attribute would return the previous font's width.
        for (int volta = 0; volta < 2; ++volta)
            for (const QString &legenda : legendas)
                for (const QFont &fonte : fontes)
                    QVERIFY2(TBotao::LarguraLegenda(legenda, fonte) == medida(legenda, fonte),
                             qPrintable(legenda + QStringLiteral(" em ") + fonte.toString()));
        // Makes sure the fonts really give different widths; if they did not, mixing them up in
        // the loop above would go unnoticed. Letter spacing alone adds about 6 * 2 = 12 pixels to
        // "Salvar".
        QVERIFY(TBotao::LarguraLegenda(QStringLiteral("Salvar"), grande) >
                TBotao::LarguraLegenda(QStringLiteral("Salvar"), base));
        QVERIFY(TBotao::LarguraLegenda(QStringLiteral("Salvar"), espacada) >
                TBotao::LarguraLegenda(QStringLiteral("Salvar"), base));
    }

    // The room is given by the width of a piece of the caption, so the breaks hold in any font.
    void legendaEmLinhas_data()
    {
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<int>("linhasMaximas");
        QTest::addColumn<QStringList>("esperadas");
        const QString motivos = QStringLiteral("Motivos de Encerramento do Pedido");
        // A lone ellipsis is a marker in the expected lists, not the literal line. How many
        // letters survive the shortening depends on the font, so legendaEmLinhas checks such a
        // line by its start and end.
        const QString elidida = QStringLiteral("\u2026");
        QTest::newRow("cabe numa linha") << motivos << motivos << 2 << QStringList{motivos};
        QTest::newRow("quebra entre palavras")
            << motivos << QStringLiteral("Motivos de Encerramento") << 2
            << QStringList{QStringLiteral("Motivos de Encerramento"), QStringLiteral("do Pedido")};
        QTest::newRow("uma linha só: reticências")
            << motivos << QStringLiteral("Motivos de Encerramento") << 1 << QStringList{elidida};
        QTest::newRow("o resto além da segunda linha: reticências")
            << motivos << QStringLiteral("Motivos de") << 2
            << QStringList{QStringLiteral("Motivos de"), elidida};
        // A word is never broken with a hyphen: one wider than the line keeps a line of its own, shortened.
        QTest::newRow("palavra mais longa que a linha: inteira, encurtada")
            << QStringLiteral("Configurações") << QStringLiteral("Configura-") << 2 << QStringList{elidida};
        QTest::newRow("palavra mais longa que a linha depois de outras")
            << QStringLiteral("Contas e Pagamentos") << QStringLiteral("Contas e") << 3
            << QStringList{QStringLiteral("Contas e"), elidida};
        QTest::newRow("palavra mais longa que a única linha")
            << QStringLiteral("Configurações") << QStringLiteral("Configura-") << 1 << QStringList{elidida};
        QTest::newRow("três linhas") << motivos << QStringLiteral("Encerramento") << 3
                                     << QStringList{QStringLiteral("Motivos de"),
                                                    QStringLiteral("Encerramento"),
                                                    QStringLiteral("do Pedido")};
    }

    void legendaEmLinhas()
    {
        QFETCH(QString, legenda);
        QFETCH(QString, medida);
        QFETCH(int, linhasMaximas);
        QFETCH(QStringList, esperadas);
        TBotao botao;
        // Passing the button makes the metrics use its resolution, so they agree with the ones the
        // button lays out with.
        const QFontMetrics metricas(botao.font(), &botao);
        const int sala = metricas.horizontalAdvance(medida);
        const QStringList linhas = DisporLegenda(legenda, metricas, sala, linhasMaximas);
        // A failed comparison leaves the test here, which keeps esperadas.at(i) below within
        // range.
        QCOMPARE(linhas.size(), esperadas.size());
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            // A shortened line ends in the ellipsis and begins with what it shortens.
            if (esperadas.at(i) == QStringLiteral("\u2026")) {
                QVERIFY2(linhas.at(i).endsWith(u'\u2026'), qPrintable(linhas.at(i)));
                // On a later line the expected text begins after the first line and the space that
                // followed it: "Motivos de" has 10 characters, so the rest starts at 11 with
                // "Encerramento". This works for an ellipsis on the first or second line, which is
                // all the rows use. chopped(1) drops the ellipsis before comparing.
                const QString encurtada = i == 0 ? legenda : legenda.mid(linhas.first().size() + 1);
                QVERIFY2(encurtada.startsWith(linhas.at(i).chopped(1)), qPrintable(linhas.at(i)));
            } else {
                QCOMPARE(linhas.at(i), esperadas.at(i));
            }
        }

        // The button lays its caption out the same way and is as tall as its lines; here a layout gives it
        // its width (a button placed by hand would widen to its caption).
        QWidget pai;
        auto *leiaute = new QHBoxLayout(&pai);
        auto *colocado = new TBotao(&pai);
        colocado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        leiaute->addWidget(colocado);
        colocado->setText(legenda);
        colocado->DefinirLinhasMaximas(linhasMaximas);
        // The 24 pixels of padding are added back so that the caption is left exactly the room
        // used above. The height is one line spacing per line plus 10.
        const int largura = sala + 24;
        QCOMPARE(colocado->AlturaLegenda(largura), int(linhas.size()) * metricas.lineSpacing() + 10);
        colocado->resize(largura, colocado->AlturaLegenda(largura));
        QCOMPARE(colocado->LinhasLegenda(), linhas);
    }

    // A one-line caption is never cut, however the button is placed: it widens to the caption when the
    // caption or the font changes or it is shown, and returns to its design width when a short caption comes
    // back.
    void legendaNuncaCortada_data()
    {
        QTest::addColumn<int>("colocacao");
        QTest::addColumn<int>("larguraDesenho");
        QTest::addColumn<bool>("dividido");
        // 150 is the width of a new button, which the layout row leaves alone; the other rows set
        // 160 themselves.
        QTest::newRow("num leiaute") << int(cLeiaute) << 150 << false;
        QTest::newRow("num leiaute, largura fixa") << int(cLeiauteLarguraFixa) << 160 << false;
        QTest::newRow("posto à mão") << int(cMao) << 160 << false;
        QTest::newRow("posto à mão, dividido") << int(cMao) << 160 << true;
        QTest::newRow("posto à mão, escondido até a legenda mudar") << int(cMaoEscondido) << 160 << false;
    }

    void legendaNuncaCortada()
    {
        QFETCH(int, colocacao);
        QFETCH(int, larguraDesenho);
        QFETCH(bool, dividido);
        const QString longa = QStringLiteral("Confirmar e incluir a próxima parcela do pedido");
        QWidget janela;
        janela.resize(900, 120);
        auto *botao = new TBotao(&janela);
        botao->setText(QStringLiteral("OK"));
        botao->DefinirDividido(dividido);
        if (colocacao == cLeiaute || colocacao == cLeiauteLarguraFixa) {
            auto *leiaute = new QHBoxLayout(&janela);
            leiaute->addWidget(botao);
            // The stretch takes up the spare room in the 900-pixel window, so any growth of the
            // button comes from its caption and not from the layout.
            leiaute->addStretch();
            if (colocacao == cLeiauteLarguraFixa)
                botao->setFixedWidth(larguraDesenho);
        } else {
            botao->setGeometry(24, 20, larguraDesenho, 32);
        }
        // Hiding before the window is shown keeps the button hidden along with it, so the caption
        // changes while it is invisible and the widening has to happen on show.
        if (colocacao == cMaoEscondido)
            botao->hide();
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(botao->width(), larguraDesenho);

        // Pending events run first because a layout reacts to a new size hint later, through a
        // posted event. Both conditions matter: enough width for the caption, and one line holding
        // the full text with no break or ellipsis.
        const auto inteira = [botao](const QString &ALegenda) {
            QCoreApplication::processEvents();
            return botao->width() >= botao->LarguraIdeal() && botao->LinhasLegenda() == QStringList{ALegenda};
        };
        botao->setText(longa);
        if (colocacao == cMaoEscondido)
            botao->show();
        QVERIFY2(inteira(longa), qPrintable(botao->LinhasLegenda().join(u'|')));
        // Confirms that the long caption really exceeds the design width; without this the test
        // could pass with nothing to widen.
        QVERIFY(botao->width() > larguraDesenho);
        // Placed by hand, it widens to the right.
        if (colocacao == cMao || colocacao == cMaoEscondido)
            QCOMPARE(botao->x(), 24);
        // A larger font raises the ideal width while the caption stays the same, so the button
        // must react to the font change by itself.
        QFont maior = botao->font();
        maior.setPointSize(maior.pointSize() + 4);
        botao->setFont(maior);
        QVERIFY2(inteira(longa), qPrintable(botao->LinhasLegenda().join(u'|')));

        // The page placing it narrower again is overruled; a short caption gives the room back.
        if (colocacao == cMao)
            botao->setGeometry(24, 20, larguraDesenho, 32);
        QVERIFY2(inteira(longa), qPrintable(botao->LinhasLegenda().join(u'|')));
        botao->setText(QStringLiteral("OK"));
        QVERIFY(inteira(QStringLiteral("OK")));
        // The design width comes back even though the font is still the larger one, and even where
        // it was fixed with setFixedWidth.
        QCOMPARE(botao->width(), larguraDesenho);
    }

    void raioNegativoRecusado()
    {
        TBotao botao;
        botao.DefinirRaio(5);
        try {
            botao.DefinirRaio(-1);
            // Reached only when no exception was thrown, so a silently accepted value fails the
            // test.
            QFAIL("raio negativo aceito");
        } catch (const EArgumentOutOfRangeException &e) {
            QCOMPARE(e.Message(), QStringLiteral("O raio deve ser maior ou igual a zero."));
        }
        // The refused call must leave the earlier radius in place, so the check has to come before
        // the assignment. Zero is the lowest value accepted.
        QCOMPARE(botao.Raio(), 5);
        botao.DefinirRaio(0);
        QCOMPARE(botao.Raio(), 0);
    }

    void repintaSoQuandoMuda_data()
    {
        QTest::addColumn<int>("propriedade");
        QTest::newRow("CorFundo") << int(pCorFundo);
        QTest::newRow("CorTexto") << int(pCorTexto);
        QTest::newRow("Alinhamento") << int(pAlinhamento);
        QTest::newRow("EstiloVisual") << int(pEstilo);
        QTest::newRow("Raio") << int(pRaio);
        QTest::newRow("Arredondado") << int(pArredondado);
        QTest::newRow("Plano") << int(pPlano);
        QTest::newRow("IconeMonocromatico") << int(pMonocromatico);
    }

    void repintaSoQuandoMuda()
    {
        QFETCH(int, propriedade);
        QWidget janela;
        auto *botao = new TBotao(&janela);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        TContadorPinturas contador(botao);
        // Showing the window causes paints of its own; they are drained and the counter reset so
        // that they are not blamed on the property.
        QCoreApplication::processEvents();
        contador.Quantidade = 0;

        Definir(*botao, TPropriedade(propriedade), false);
        // Two passes, so that a repaint posted while the first one runs would still be counted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(contador.Quantidade, 0);

        Definir(*botao, TPropriedade(propriedade), true);
        // Waits and asks for at least one paint, since Qt may merge or repeat them and their
        // timing depends on the window system.
        QTRY_VERIFY(contador.Quantidade > 0);
    }

    void partesDoBotaoDividido_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("suspenso");
        // The button is 150 wide with a 30-pixel strip, so the strip begins at 120. The rows 120
        // and 119 pin that boundary to the pixel.
        QTest::newRow("na faixa") << 140 << true;
        QTest::newRow("no início da faixa") << 120 << true;
        QTest::newRow("na legenda") << 119 << false;
    }

    void partesDoBotaoDividido()
    {
        QFETCH(int, x);
        QFETCH(bool, suspenso);
        QWidget janela;
        auto *botao = new TBotao(&janela);
        botao->setText(QStringLiteral("Imprimir"));
        botao->DefinirDividido(true);
        QCOMPARE(botao->LarguraDivisao(), 30);
        QCOMPARE(botao->AreaLegenda(), QRect(0, 0, 120, 40));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy cliques(botao, &QAbstractButton::clicked);
        QSignalSpy suspensos(botao, &TBotao::CliqueSuspenso);

        // Press and release are sent apart so that the pressed state can be read in between; it
        // must hold for both parts of the button.
        QTest::mousePress(botao, Qt::LeftButton, {}, QPoint(x, 20));
        QCOMPARE(botao->EstadoInteracao().Pressionado, true);
        QTest::mouseRelease(botao, Qt::LeftButton, {}, QPoint(x, 20));
        QCOMPARE(botao->EstadoInteracao().Pressionado, false);
        // The two signals exclude each other: a click on the strip must not also run the button's
        // main action.
        QCOMPARE(suspensos.count(), suspenso ? 1 : 0);
        QCOMPARE(cliques.count(), suspenso ? 0 : 1);
    }

    void menuSuspensoAbreOndeCabe_data()
    {
        QTest::addColumn<bool>("noPe");
        QTest::addColumn<bool>("acima");
        QTest::newRow("com espaço abaixo") << false << false;
        QTest::newRow("no pé da tela") << true << true;
    }

    // A split button's drop-down opens under the button; at the screen's bottom edge (a page's footer) it
    // opens above it, whole, instead of being pushed by the edge over the button or losing its lower border.
    void menuSuspensoAbreOndeCabe()
    {
        QFETCH(bool, noPe);
        QFETCH(bool, acima);
        QWidget janela;
        janela.resize(300, 100);
        auto *botao = new TBotao(&janela);
        botao->setText(QStringLiteral("Novo"));
        botao->setGeometry(10, 50, 160, 40);
        botao->DefinirDividido(true);
        auto *menu = new QMenu(botao);
        for (const QString &entrada :
             {QStringLiteral("Nova venda"), QStringLiteral("A partir de um orçamento"),
              QStringLiteral("A partir de um pedido")})
            menu->addAction(entrada);
        botao->DefinirMenuSuspenso(menu);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QRect area = janela.screen()->availableGeometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With an area of
        // rows 0 to 1079 and a frame 100 high, the top goes to 980 and the frame ends exactly on
        // row 1079. The frame geometry is known only once the window is shown.
        janela.move(area.left(), noPe ? area.bottom() - janela.frameGeometry().height() + 1 : area.top());
        QCoreApplication::processEvents();

        // Aims at the strip from the right edge, using the current width, because the button may
        // have widened to its caption.
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(botao->width() - 4, 20));
        QTRY_VERIFY(menu->isVisible());
        // The menu is a window of its own with screen coordinates, so the button's rectangle has
        // to be mapped to the screen before they are compared.
        const QRect noBotao(botao->mapToGlobal(QPoint(0, 0)), botao->size());
        QVERIFY2(area.contains(menu->geometry()),
                 qPrintable(
                     Formatar(QStringLiteral("%d a %d"), menu->geometry().top(), menu->geometry().bottom())));
        QVERIFY(!menu->geometry().intersects(noBotao));
        // One comparison serves both rows: the menu ends above the button's top exactly when the
        // row expects it above. Together with the check for no overlap, the other row then means
        // it opened clear of the button elsewhere.
        QCOMPARE(menu->geometry().bottom() < noBotao.top(), acima);
        // Closes the popup while the button and window that own it still exist.
        menu->hide();
    }

    void naoDivididoNaoTemFaixa()
    {
        TBotao botao;
        QCOMPARE(botao.LarguraDivisao(), 0);
        QCOMPARE(botao.AreaLegenda(), botao.rect());
        QSignalSpy cliques(&botao, &QAbstractButton::clicked);
        botao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&botao));
        // On a split button of this width x = 145 would fall in the strip; here it has to count as
        // an ordinary click.
        QTest::mouseClick(&botao, Qt::LeftButton, {}, QPoint(145, 20));
        QCOMPARE(cliques.count(), 1);
    }
};

// Qt Test finds the private slots through the class's meta-object. As the class is declared in a
// .cpp, that code comes from the .moc included at the end, which must stay after the class
// definition.
QUELVORA_TESTE_MAIN(tst_botao, TTesteBotao)

} // namespace tst_botao

#include "tst_botao.moc"
