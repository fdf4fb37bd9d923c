/*
 * Qt Test suite for the UI framework's shared icons, logos, surface panels, badges, wheel
 * scrolling, field look and action buttons. Tests follow one pattern: build widgets, apply one
 * framework call, then read back properties or sample painted pixels. A slot ending in _data fills
 * a table, and the slot of the same name runs once per row, reading the columns with QFETCH. The
 * icon collection and its resource reader are shared by the whole process, so both are reset after
 * each run. The wheel tests share one small window with a scroll area. The last slot mostly saves
 * pictures for viewing by eye.
 */
#include "framework/ui/botao_acoes.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/rolagem.h"
#include "framework/ui/selo.h"
#include "tests/support/programa_testes.h"
#include "tests/support/telas_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace tst_icones_paineis {

namespace {

// QColor equality also compares alpha, so the sampled pixel is made opaque here; otherwise a match
// in red, green and blue could still fail against an expected opaque colour.
QColor Rgb(const QImage &AImagem, int AX, int AY)
{
    return QColor(AImagem.pixelColor(AX, AY).rgb());
}

// Anti-aliased edges round the colour channels a little.
bool PixelNaCor(QRgb APixel, const QColor &ACor)
{
    // Alpha is read but not compared, so callers must skip faint pixels themselves. With an
    // expected red of 0xB3 (179), values from 177 to 181 pass.
    const QColor Cor = QColor::fromRgba(APixel);
    return qAbs(Cor.red() - ACor.red()) <= 2 && qAbs(Cor.green() - ACor.green()) <= 2 &&
           qAbs(Cor.blue() - ACor.blue()) <= 2;
}

// A window with an edit area taller than its viewport, a combo box and a label inside it, and a button
// outside it.
struct TTelaRolagem
{
    // Root of the widget tree, held by value. Area and Fora are its children and the content hangs
    // below Area, so destroying the struct deletes every widget the pointers refer to.
    QWidget Janela;
    QScrollArea *Area = nullptr;
    QWidget *Conteudo = nullptr;
    QComboBox *Combo = nullptr;
    QLabel *Rotulo = nullptr;
    QPushButton *Fora = nullptr;

    TTelaRolagem()
    {
        Janela.resize(400, 360);
        Area = new QScrollArea(&Janela);
        // The viewport is at most 300 pixels high against 2000 pixels of content, which gives the
        // vertical bar a long range. The area ends at y 300, so the button at y 310 lies clearly
        // outside it.
        Area->setGeometry(0, 0, 400, 300);
        Conteudo = new QWidget;
        Conteudo->setFixedSize(360, 2000);
        Combo = new QComboBox(Conteudo);
        Combo->addItems({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")});
        // Starting on the second of three items makes a wheel step visible: index 2 means the
        // combo took a downward step, index 1 means the step was kept away from it.
        Combo->setCurrentIndex(1);
        Combo->setGeometry(10, 10, 150, 28);
        Rotulo = new QLabel(QStringLiteral("Rótulo"), Conteudo);
        Rotulo->setGeometry(10, 60, 150, 20);
        // The content was created without a parent; this call hands it to the area, which then
        // owns it together with the combo box and the label.
        Area->setWidget(Conteudo);
        Fora = new QPushButton(QStringLiteral("Fora"), &Janela);
        Fora->setGeometry(10, 310, 100, 40);
        Janela.show();
    }

    QScrollBar *Barra() const { return Area->verticalScrollBar(); }
};

} // namespace

// Qt Test runs the private slots in declaration order and treats the ones ending in _data as
// tables rather than tests. A new test must be declared here as a slot to be run at all.
class TTesteIconesPaineis : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and after every data row, also when a check
    // failed. Without it, a reader that throws or returns bad SVG would stay installed and break
    // the next test that asks for an icon.
    void cleanup()
    {
        // An empty function brings back the normal reading of the built-in resources.
        DefinirLeitorRecursosIcones({});
        LiberarIcones();
    }

    void iconesDoTexto_data();
    void iconesDoTexto();
    void listasCompartilhadas();
    void iconeDesconhecido();
    void falhaAoCriarColecaoNaoDeixaNada();
    void svgInvalidoRecusado();
    void iconeSobreviveAColecao();
    void botaoSomenteIcone();
    void logomarcas_data();
    void logomarcas();

    void painelPadroesECartao();
    void painelPintaSuperficie();
    void tituloELinhaDeSecao();

    void seloCores_data();
    void seloCores();
    void seloLargura();
    void seloSemTextoPintaSoFundo();
    void seloPintaPilula();

    void rolar_data();
    void rolar();
    void rolarComCondicaoFalsa();
    void rodaSobreComboRolaAArea();
    void rodaComCondicaoFalsaVaiAoCombo();
    void controlesCriadosDepoisNaoSaoDesviados();
    void destruirDevolveARoda();
    void controleDestruidoAntes();
    void rodaDoFormulario();

    void visualCampos_data();
    void visualCampos();
    void areaEdicao();

    void catalogoCrud_data();
    void catalogoCrud();
    void crudMantendoLegenda();
    void crudAcaoInvalida();
    void botaoSomenteIconeCentralizado();
    void visualBotao_data();
    void visualBotao();
    void barraAcoes();

    void galeria();
};

// Builds one row per icon, with its name, its position and its colour. The position is the loop
// index, so adding a name in the middle shifts the expected index of every later row.
void TTesteIconesPaineis::iconesDoTexto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QColor>("cor");
    // The same colour that listasCompartilhadas expects as the collection's fixed colour.
    const QColor Escuro(0x10, 0x28, 0x2E);
    // Written out on purpose: the expected names and order, checked against the collection's own list.
    const QStringList Nomes = {
        QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_SUBIR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_DESCER"),
        QStringLiteral("DESKTOP_ICONE_ACAO_CANCELAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_CONFIRMAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_ATUALIZAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR"),
        QStringLiteral("DESKTOP_ICONE_ACAO_VOLTAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_ANTERIOR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_PROXIMO"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_EXPANDIR_SIDEBAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_RECOLHER_SIDEBAR"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO"),
        QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_FECHADO"),
    };
    for (int Indice = 0; Indice < Nomes.size(); ++Indice) {
        const QString &Nome = Nomes.at(Indice);
        // The delete icon is the single exception to the dark colour; it is expected in red.
        const bool Exclusao = Nome == QLatin1String("DESKTOP_ICONE_ACAO_EXCLUIR");
        QTest::newRow(qPrintable(Nome)) << Nome << Indice << (Exclusao ? QColor(0xB3, 0x48, 0x3B) : Escuro);
    }
}

// Every listed icon is a resource that renders, sits at its place in the collection's order, and is drawn
// only in its fixed colour.
void TTesteIconesPaineis::iconesDoTexto()
{
    QFETCH(QString, nome);
    QFETCH(int, indice);
    QFETCH(QColor, cor);

    // Only the path is stored here. The resource is looked up by open(), which therefore has to
    // come after the call that registers the resources.
    QFile Recurso(QStringLiteral(":/recursos/") + nome);
    ObterListaIcones(); // registers the resources
    QVERIFY2(Recurso.open(QIODevice::ReadOnly), qPrintable(nome));
    QVERIFY(QSvgRenderer(Recurso.readAll()).isValid());

    const TColecaoIcones &Colecao = ObterListaIcones()->Colecao();
    // The order is checked both ways: from name to position in the collection, and from position
    // to name in the public list.
    QCOMPARE(Colecao.IndicePorNome(nome), indice);
    QCOMPARE(NomesIconesDesktop().at(indice), nome);
    QCOMPARE(Colecao.CorDoItem(Colecao.IndicePorNome(nome)), cor);

    // In ARGB32 the colour is not multiplied by alpha, so a half-transparent edge pixel still
    // holds the icon's own colour and can be compared directly.
    const QImage Imagem = ObterListaIcones()
                              ->Icone(nome)
                              .pixmap(QSize(20, 20))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    // QIcon may return a pixmap smaller than the size asked for, so the size is checked before the
    // pixels are.
    QCOMPARE(Imagem.size(), QSize(20, 20));
    int Desenhados = 0;
    for (int Y = 0; Y < Imagem.height(); ++Y)
        for (int X = 0; X < Imagem.width(); ++X) {
            const QRgb Pixel = Imagem.pixel(X, Y);
            // Faint pixels are skipped because colour stored multiplied by alpha loses precision.
            // A channel of 46 at alpha 10 is stored as 2 and comes back as 51, far beyond the
            // tolerance of 2.
            if (qAlpha(Pixel) < 128)
                continue;
            ++Desenhados;
            QVERIFY2(PixelNaCor(Pixel, cor), qPrintable(QStringLiteral("(%1, %2)").arg(X).arg(Y)));
        }
    // The loop alone would pass on a fully transparent image, since it would compare nothing. At
    // least 10 of the 400 pixels must be drawn.
    QVERIFY2(Desenhados >= 10, "the icon draws nothing");
}

// The normal and the small list differ in icon size only; both must serve the same collection
// object.
void TTesteIconesPaineis::listasCompartilhadas()
{
    const TListaIcones *Lista = ObterListaIcones();
    const TListaIcones *Pequena = ObterListaIconesPequena();
    QCOMPARE(Lista->Tamanho(), 20);
    QCOMPARE(Pequena->Tamanho(), 16);
    // Addresses are compared, so two separate collections with equal contents would fail here.
    QCOMPARE(&Lista->Colecao(), &Pequena->Colecao());
    QCOMPARE(Lista->Quantidade(), 17);
    QCOMPARE(Pequena->Quantidade(), 17);
    QCOMPARE(Lista->Colecao().CorFixa(), QColor(0x10, 0x28, 0x2E));
    QCOMPARE(ObterListaIcones(), Lista); // created once

    // Drawn for the pixel density that asks, not scaled up from 96 dpi.
    const QPixmap Denso =
        Lista->Icone(QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR")).pixmap(QSize(20, 20), 2.0);
    // 20 logical pixels at ratio 2.0 give 40 device pixels on each side.
    QCOMPARE(Denso.size(), QSize(40, 40));
    QCOMPARE(Denso.devicePixelRatio(), 2.0);
}

// An unknown name is an ordinary result, not an error: the lookup gives -1, the icon is null and
// no exception is raised.
void TTesteIconesPaineis::iconeDesconhecido()
{
    const TListaIcones *Lista = ObterListaIcones();
    QCOMPARE(Lista->IndicePorNome(QStringLiteral("DESKTOP_ICONE_INEXISTENTE")), -1);
    QVERIFY(Lista->Icone(QStringLiteral("DESKTOP_ICONE_INEXISTENTE")).isNull());
    // Names are exact: another case is another name.
    QVERIFY(Lista->Icone(QStringLiteral("desktop_icone_acao_salvar")).isNull());

    // The button keeps the list and the name, and shows no image.
    QPushButton Botao;
    // The button starts with a real icon, so the null icon checked below proves that the call
    // removed it.
    Botao.setIcon(Lista->Icone(QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR")));
    DefinirIconeBotao(&Botao, Lista, QStringLiteral("DESKTOP_ICONE_INEXISTENTE"));
    QVERIFY(Botao.icon().isNull());
    QCOMPARE(NomeImagemBotao(&Botao), QStringLiteral("DESKTOP_ICONE_INEXISTENTE"));
    // The icon size comes from the list even though the name was not found in it.
    QCOMPARE(Botao.iconSize(), QSize(20, 20));

    // A null button is accepted and ignored.
    DefinirIconeBotao(nullptr, Lista, QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR"));
    // Switching to the small list must change both the image and the size, from 20 to 16 pixels.
    DefinirIconeBotao(&Botao, ObterListaIconesPequena(), QStringLiteral("DESKTOP_ICONE_ACAO_SALVAR"));
    QVERIFY(!Botao.icon().isNull());
    QCOMPARE(Botao.iconSize(), QSize(16, 16));
}

// A failure half-way through leaves nothing behind, and the next call builds the whole collection anew.
void TTesteIconesPaineis::falhaAoCriarColecaoNaoDeixaNada()
{
    // The reader is used while a collection is being built, so an existing one has to go first;
    // otherwise the failing reader below would not be called.
    LiberarIcones();
    QStringList Lidos;
    // The reader keeps a reference to the local list. It must be replaced before anything asks for
    // icons after this test ends; the reset further down does that, and cleanup() does it if a
    // check fails earlier.
    DefinirLeitorRecursosIcones([&Lidos](const QString &ANome) -> QByteArray {
        Lidos.append(ANome);
        if (ANome == QLatin1String("DESKTOP_ICONE_ACAO_EDITAR"))
            throw EResNotFound(QStringLiteral("Recurso DESKTOP_ICONE_ACAO_EDITAR não encontrado."));
        QFile Recurso(QStringLiteral(":/recursos/") + ANome);
        // An unreadable resource becomes empty bytes, so the one chosen icon is the sole source of
        // EResNotFound in this reader.
        if (!Recurso.open(QIODevice::ReadOnly))
            return QByteArray();
        return Recurso.readAll();
    });
    QVERIFY_THROWS_EXCEPTION(EResNotFound, ObterListaIcones());
    // The failing icon is sixth in the collection's order, so five icons were read before it and
    // nothing was read after it.
    QCOMPARE(Lidos.size(), 6);
    Lidos.clear();
    QVERIFY_THROWS_EXCEPTION(EResNotFound, ObterListaIconesPequena());
    // The second attempt starts again at the first icon. Had the first failure left a partial
    // collection behind, reading would resume later or not happen at all.
    QCOMPARE(Lidos.first(), QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"));

    // With the normal reader back, both lists must be complete. The small list is asked for first
    // here, so either list can be the one that triggers the build.
    DefinirLeitorRecursosIcones({});
    QCOMPARE(ObterListaIconesPequena()->Quantidade(), 17);
    QCOMPARE(ObterListaIcones()->Quantidade(), 17);
}

// Checks the refusal twice: once on a collection of its own, and once through the shared lists
// with a reader that returns bytes that are not SVG.
void TTesteIconesPaineis::svgInvalidoRecusado()
{
    TColecaoIcones Colecao(Qt::black);
    QVERIFY_THROWS_EXCEPTION(EArgumentException,
                             Colecao.Adicionar(QStringLiteral("X"), QByteArrayLiteral("<svg><path")));
    // The refused icon must not leave an entry behind.
    QCOMPARE(Colecao.Quantidade(), 0);

    LiberarIcones();
    // This reader is still installed when the test ends; cleanup() takes it out.
    DefinirLeitorRecursosIcones([](const QString &) { return QByteArrayLiteral("não é svg"); });
    QVERIFY_THROWS_EXCEPTION(EArgumentException, ObterListaIcones());
}

// Icons already on buttons outlive the collection (the program's end frees it while windows may still paint).
void TTesteIconesPaineis::iconeSobreviveAColecao()
{
    // The icon is copied out before the collection is freed, and nothing has been rendered from it
    // yet.
    const QIcon Icone = ObterListaIcones()->Icone(QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"));
    LiberarIcones();
    // The first rendering happens only now, at a size neither list uses, so the icon must hold
    // what it needs to draw and cannot depend on the freed collection.
    const QImage Imagem = Icone.pixmap(QSize(24, 24)).toImage();
    // One clearly opaque pixel is enough, and both loops stop at the first one found.
    bool Desenhou = false;
    for (int Y = 0; Y < Imagem.height() && !Desenhou; ++Y)
        for (int X = 0; X < Imagem.width() && !Desenhou; ++X)
            Desenhou = qAlpha(Imagem.pixel(X, Y)) > 128;
    QVERIFY(Desenhou);
}

// An icon-only button loses its caption and explains itself through the tooltip instead. This case
// uses a plain QPushButton; botaoSomenteIconeCentralizado covers TBotao.
void TTesteIconesPaineis::botaoSomenteIcone()
{
    QPushButton Botao(QStringLiteral("Legenda"));
    ConfigurarBotaoSomenteIcone(&Botao, QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"),
                                QStringLiteral("Pesquisar"));
    QVERIFY(Botao.text().isEmpty());
    QCOMPARE(Botao.toolTip(), QStringLiteral("Pesquisar"));
    QCOMPARE(Botao.iconSize(), QSize(20, 20));
    QVERIFY(!Botao.icon().isNull());
    QCOMPARE(NomeImagemBotao(&Botao), QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"));
    // A null button must be ignored here as well.
    ConfigurarBotaoSomenteIcone(nullptr, QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"), QString());
}

void TTesteIconesPaineis::logomarcas_data()
{
    QTest::addColumn<QString>("Nome");
    QTest::addColumn<QSize>("Tamanho");
    QTest::addColumn<QRect>("AreaNome"); // where the word "Quelvora" is drawn
    QTest::newRow("acesso") << QStringLiteral("QUELVORA_LOGOMARCA_ACESSO") << QSize(200, 56)
                            << QRect(64, 12, 90, 20);
    QTest::newRow("erp") << QStringLiteral("QUELVORA_LOGOMARCA_ERP") << QSize(180, 40)
                         << QRect(44, 10, 90, 20);
}

// The words are outlines, not text, so drawing the logo needs no font face; a broken outline would leave the
// word's area empty while the figure still loads.
void TTesteIconesPaineis::logomarcas()
{
    QFETCH(QString, Nome);
    QFETCH(QSize, Tamanho);
    QFETCH(QRect, AreaNome);
    QSvgRenderer Figura;
    // The access logo has a loader of its own, while the other one is loaded by name; both paths
    // must give a valid figure.
    if (Nome == QLatin1String("QUELVORA_LOGOMARCA_ACESSO"))
        CarregarLogomarcaAcesso(Figura);
    else
        CarregarLogomarca(Figura, Nome);
    QVERIFY(Figura.isValid());
    QCOMPARE(Figura.defaultSize(), Tamanho);

    QFile Arquivo(QStringLiteral(":/recursos/") + Nome);
    QVERIFY(Arquivo.open(QIODevice::ReadOnly));
    // The raw file is searched because a text element would depend on the fonts installed, and the
    // renderer would not report that.
    QVERIFY(!Arquivo.readAll().contains("<text"));

    // The image has exactly the figure's default size, so one figure unit is one pixel and
    // AreaNome can be used unscaled. The black background lets the light letters stand out.
    QImage Imagem(Tamanho, QImage::Format_RGB32);
    Imagem.fill(Qt::black);
    QPainter Pintor(&Imagem);
    Figura.render(&Pintor);
    Pintor.end();
    int Claros = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive loops: top 12 with height 20 covers rows 12 to 31.
    for (int y = AreaNome.top(); y <= AreaNome.bottom(); ++y)
        for (int x = AreaNome.left(); x <= AreaNome.right(); ++x)
            Claros += qGray(Imagem.pixel(x, y)) > 200 ? 1 : 0;
    // More than a fifth of the area must be light: for 90 by 20 pixels, more than 360 of 1800. The
    // count is printed on failure.
    QVERIFY2(Claros > AreaNome.width() * AreaNome.height() / 5, qPrintable(QString::number(Claros)));
}

// Reads a new panel's defaults first, then the card look, so the test shows which values the card
// changes: background colour, radius and no longer using the parent's background.
void TTesteIconesPaineis::painelPadroesECartao()
{
    TPainelSuperficie Painel;
    QCOMPARE(Painel.CorFundo(), QColor(Qt::white));
    QCOMPARE(Painel.Raio(), 0);
    QVERIFY(Painel.FundoDoPai());

    AplicarVisualCartao(&Painel);
    QCOMPARE(Painel.Cor(), QColor(Qt::white));
    QCOMPARE(Painel.CorFundo(), QColor(0xF5, 0xF7, 0xF7));
    QCOMPARE(Painel.Raio(), 8);
    QVERIFY(!Painel.FundoDoPai());
    AplicarVisualCartao(nullptr);
}

// Rounded: corners in CorFundo, surface in the panel's colour, margins left to the parent. Plain: the
// parent's background, or the panel's colour once it has its own.
void TTesteIconesPaineis::painelPintaSuperficie()
{
    // A colour used nowhere else in this test, so a pixel showing it can come only from the
    // parent.
    const QColor CorPai(0x33, 0x66, 0x99);
    QWidget Pai;
    Pai.resize(200, 120);
    QPalette Paleta = Pai.palette();
    Paleta.setColor(QPalette::Window, CorPai);
    Pai.setPalette(Paleta);
    Pai.setAutoFillBackground(true);
    auto *Painel = new TPainelSuperficie(&Pai);
    Painel->setGeometry(0, 0, 200, 120);
    Painel->setContentsMargins(10, 10, 10, 10);
    Painel->DefinirCor(Qt::white);
    Painel->DefinirCorFundo(QColor(0xF2, 0xF5, 0xF7));
    Painel->DefinirRaio(12);

    // With margins of 10, the surface covers x 10 to 189 and y 10 to 109. Point (2, 2) is in the
    // margin. Point (11, 11) is inside the surface's rectangle but outside the corner arc of
    // radius 12, so it shows CorFundo. The centre and the middle of the top edge show the panel's
    // colour.
    QImage Imagem = Pai.grab().toImage();
    QCOMPARE(Rgb(Imagem, 2, 2), CorPai);
    QCOMPARE(Rgb(Imagem, 11, 11), QColor(0xF2, 0xF5, 0xF7));
    QCOMPARE(Rgb(Imagem, 100, 60), QColor(Qt::white));
    QCOMPARE(Rgb(Imagem, 100, 11), QColor(Qt::white));

    // Without rounding, a panel that follows its parent's background no longer shows its own
    // white, although that colour is still set.
    Painel->DefinirRaio(0);
    Imagem = Pai.grab().toImage();
    QCOMPARE(Rgb(Imagem, 100, 60), CorPai);
    // Now the panel paints its own colour. The corner is square, so (11, 11) turns white, while
    // (2, 2) stays in the margin and keeps the parent's colour.
    Painel->DefinirFundoDoPai(false);
    Imagem = Pai.grab().toImage();
    QCOMPARE(Rgb(Imagem, 11, 11), QColor(Qt::white));
    QCOMPARE(Rgb(Imagem, 2, 2), CorPai);
}

void TTesteIconesPaineis::tituloELinhaDeSecao()
{
    QLabel Titulo(QStringLiteral("Dados gerais"));
    QFont Inclinada = Titulo.font();
    // Italic and underline are switched on first, so the checks below prove that the title look
    // clears them rather than leaving them as they were.
    Inclinada.setItalic(true);
    Inclinada.setUnderline(true);
    Titulo.setFont(Inclinada);
    TForma Linha;
    AplicarVisualTituloSecao(&Titulo, &Linha);
    QCOMPARE(Titulo.font().pointSize(), 15);
    QCOMPARE(Titulo.font().weight(), QFont::DemiBold);
    QVERIFY(!Titulo.font().italic());
    QVERIFY(!Titulo.font().underline());
    QCOMPARE(Titulo.palette().color(QPalette::WindowText), QColor(0x10, 0x28, 0x2E));
    // Pen and brush share one colour, so the outline and the inside of the separator look the
    // same.
    QCOMPARE(Linha.CorCaneta(), QColor(0xEB, 0xEE, 0xF1));
    QCOMPARE(Linha.CorPincel(), QColor(0xEB, 0xEE, 0xF1));
    // Title and line may both be null.
    AplicarVisualTituloSecao(nullptr, nullptr);
}

// The first five rows describe the normal look with written-out colours; the last five describe
// the same tones after AplicarAzulDeAcao, as palette indexes. Tones travel as int and are cast
// back in the test.
void TTesteIconesPaineis::seloCores_data()
{
    QTest::addColumn<int>("tom");
    QTest::addColumn<bool>("azul");
    QTest::addColumn<QColor>("fundo");
    QTest::addColumn<QColor>("texto");
    QTest::newRow("neutro") << int(stNeutro) << false << QColor(0xEE, 0xF0, 0xF3) << QColor(0x4A, 0x55, 0x63);
    QTest::newRow("sucesso") << int(stSucesso) << false << QColor(0xE9, 0xF1, 0xE6)
                             << QColor(0x15, 0x9B, 0x64);
    QTest::newRow("informacao") << int(stInformacao) << false << QColor(0xE9, 0xEF, 0xFA)
                                << QColor(0x20, 0x4A, 0x80);
    QTest::newRow("alerta") << int(stAlerta) << false << QColor(0xFF, 0xF3, 0xD6) << QColor(0x8A, 0x5A, 0x00);
    QTest::newRow("perigo") << int(stPerigo) << false << QColor(0xFA, 0xEB, 0xE9) << QColor(0xB3, 0x48, 0x3B);
    QTest::newRow("azul neutro") << int(stNeutro) << true << CorPaleta(2) << CorPaleta(5);
    QTest::newRow("azul sucesso") << int(stSucesso) << true << CorPaleta(14) << CorPaleta(13);
    QTest::newRow("azul informacao") << int(stInformacao) << true << CorPaleta(12) << CorPaleta(11);
    QTest::newRow("azul alerta") << int(stAlerta) << true << CorPaleta(16) << CorPaleta(15);
    QTest::newRow("azul perigo") << int(stPerigo) << true << CorPaleta(18) << CorPaleta(17);
}

void TTesteIconesPaineis::seloCores()
{
    QFETCH(int, tom);
    QFETCH(bool, azul);
    QFETCH(QColor, fundo);
    QFETCH(QColor, texto);
    TSelo Selo;
    // A new badge is neutral. The neutral rows alone could not prove that DefinirTom works; the
    // other tones do.
    QCOMPARE(Selo.Tom(), stNeutro);
    // The tone is set before the blue look and must survive it. The gallery makes the two calls in
    // the opposite order.
    Selo.DefinirTom(TSeloTom(tom));
    if (azul)
        Selo.AplicarAzulDeAcao();
    QCOMPARE(Selo.AzulDeAcao(), azul);
    QCOMPARE(Selo.CorFundoTom(), fundo);
    QCOMPARE(Selo.CorTextoTom(), texto);
}

// The width follows the text and the font, never while the badge has no parent.
void TTesteIconesPaineis::seloLargura()
{
    QWidget Pai;
    // Created without a parent on purpose, to observe the width of 0. setParent() below hands it
    // to Pai, which then deletes it.
    auto *Selo = new TSelo;
    QCOMPARE(Selo->width(), 0);
    QCOMPARE(Selo->font().pointSize(), 10);
    QVERIFY(Selo->font().bold());
    Selo->DefinirTexto(QStringLiteral("Ativo"));
    QCOMPARE(Selo->width(), 0);

    // Gaining a parent is enough to set the width; the text is not assigned again. The result is
    // the text's advance plus 20 pixels.
    Selo->setParent(&Pai);
    QCOMPARE(Selo->width(), Selo->fontMetrics().horizontalAdvance(QStringLiteral("Ativo")) + 20);

    Selo->DefinirTexto(QStringLiteral("Aguardando aprovação"));
    QCOMPARE(Selo->width(),
             Selo->fontMetrics().horizontalAdvance(QStringLiteral("Aguardando aprovação")) + 20);

    // The blue look changes the font from 10 points bold to 11 points semi-bold, so the width has
    // to be computed again from the new metrics with the same 20 extra pixels.
    const int Antes = Selo->width();
    Selo->AplicarAzulDeAcao();
    QCOMPARE(Selo->font().pointSize(), 11);
    QCOMPARE(Selo->font().weight(), QFont::DemiBold);
    QVERIFY(Selo->width() != Antes);
    QCOMPARE(Selo->width(),
             Selo->fontMetrics().horizontalAdvance(QStringLiteral("Aguardando aprovação")) + 20);

    // An empty text gives width 0, not the 20 pixels that the formula alone would leave.
    Selo->DefinirTexto(QString());
    QCOMPARE(Selo->width(), 0);
}

void TTesteIconesPaineis::seloSemTextoPintaSoFundo()
{
    const QColor CorPai(0x12, 0x34, 0x56);
    QWidget Pai;
    QPalette Paleta = Pai.palette();
    Paleta.setColor(QPalette::Window, CorPai);
    Pai.setPalette(Paleta);
    auto *Selo = new TSelo(&Pai);
    // A tone with a background unlike the parent's colour, so a pill painted by mistake would show
    // in the pixel check.
    Selo->DefinirTom(stPerigo);
    QCOMPARE(Selo->width(), 0);
    // Given room anyway, it still paints only its parent's colour.
    Selo->setMinimumWidth(0);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit. Any width limit left on the badge would
    // otherwise clamp the resize below and there would be few or no pixels to check.
    Selo->setMaximumWidth(QWIDGETSIZE_MAX);
    Selo->resize(60, 30);
    const QImage Imagem = Selo->grab().toImage();
    for (int Y = 0; Y < Imagem.height(); ++Y)
        for (int X = 0; X < Imagem.width(); ++X)
            QCOMPARE(Rgb(Imagem, X, Y), CorPai);
}

void TTesteIconesPaineis::seloPintaPilula()
{
    const QColor CorPai(Qt::white);
    QWidget Pai;
    QPalette Paleta = Pai.palette();
    Paleta.setColor(QPalette::Window, CorPai);
    Pai.setPalette(Paleta);
    auto *Selo = new TSelo(&Pai);
    Selo->DefinirTexto(QStringLiteral("Ativo"));
    Selo->DefinirTom(stSucesso);
    // Keeps the width that came from the text and changes only the height, to make the badge
    // taller than its pill.
    Selo->resize(Selo->width(), 60);
    const QImage Imagem = Selo->grab().toImage();
    const int Meio = Imagem.height() / 2;
    // Taller than the pill: the pill is centred and the rest is the parent's colour.
    QCOMPARE(Rgb(Imagem, Imagem.width() / 2, 1), CorPai);
    QCOMPARE(Rgb(Imagem, Imagem.width() / 2, Imagem.height() - 2), CorPai);
    // Sampled at mid-height because the pill's ends are round, and 4 pixels in from either end,
    // within the extra width beyond the text, so that no letter is hit.
    QCOMPARE(Rgb(Imagem, 4, Meio), QColor(0xE9, 0xF1, 0xE6));
    QCOMPARE(Rgb(Imagem, Imagem.width() - 5, Meio), QColor(0xE9, 0xF1, 0xE6));
}

// The rows pin one rule: each full 120 units of delta move the bar 60 pixels, and a smaller
// non-zero delta counts as one whole step. So -360 from 200 gives 380, 239 counts as one step and
// gives 140, and -1 gives 260. A negative delta scrolls down.
void TTesteIconesPaineis::rolar_data()
{
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("rolou");
    QTest::addColumn<int>("fim");
    QTest::newRow("meio entalhe para baixo") << 200 << -60 << true << 260;
    QTest::newRow("meio entalhe para cima") << 200 << 60 << true << 140;
    QTest::newRow("tres entalhes") << 200 << -360 << true << 380;
    QTest::newRow("um entalhe e pouco") << 200 << 239 << true << 140;
    QTest::newRow("delta minimo") << 200 << -1 << true << 260;
    // At the top the bar cannot move, yet the call still reports true: the result tells that the
    // wheel was handled, not that the position changed.
    QTest::newRow("topo") << 0 << 360 << true << 0;
    QTest::newRow("quase topo") << 30 << 120 << true << 0;
    // In the start and end columns, -1 stands for the bar's maximum, which is known only once the
    // window exists.
    QTest::newRow("fim da barra") << -1 << -120 << true << -1;
    // Zero is the one delta reported as not handled.
    QTest::newRow("delta zero") << 200 << 0 << false << 200;
}

void TTesteIconesPaineis::rolar()
{
    QFETCH(int, inicio);
    QFETCH(int, delta);
    QFETCH(bool, rolou);
    QFETCH(int, fim);
    TTelaRolagem Tela;
    // Makes sure the range is long enough for the rows that start at 200, whose furthest end is
    // 380; otherwise clamping at the end would hide a wrong step.
    QVERIFY(Tela.Barra()->maximum() > 1000);
    if (inicio < 0)
        inicio = Tela.Barra()->maximum();
    if (fim < 0)
        fim = Tela.Barra()->maximum();
    Tela.Barra()->setValue(inicio);
    // A null condition means that scrolling is always allowed. Rolar() is called directly here,
    // without any wheel event.
    TRolagemPelaRoda Rolagem(Tela.Area, nullptr);
    QCOMPARE(Rolagem.Rolar(delta), rolou);
    QCOMPARE(Tela.Barra()->value(), fim);
}

void TTesteIconesPaineis::rolarComCondicaoFalsa()
{
    TTelaRolagem Tela;
    bool Ativa = false;
    // The condition is captured by reference and must be asked again on each call: the same object
    // refuses while Ativa is false and scrolls by 60 once it turns true.
    TRolagemPelaRoda Rolagem(Tela.Area, [&Ativa] { return Ativa; });
    QVERIFY(!Rolagem.Rolar(-120));
    QCOMPARE(Tela.Barra()->value(), 0);
    Ativa = true;
    QVERIFY(Rolagem.Rolar(-120));
    QCOMPARE(Tela.Barra()->value(), 60);
}

// Checks that the wheel over the area's controls reaches the area. Positions build on each other:
// 60 after one step down, 180 after two more, 120 after one step up.
void TTesteIconesPaineis::rodaSobreComboRolaAArea()
{
    TTelaRolagem Tela;
    TRolagemPelaRoda Rolagem(Tela.Area, [] { return true; });
    QVERIFY(GirarRoda(Tela.Combo, -120));
    QCOMPARE(Tela.Barra()->value(), 60);
    // The combo box must keep its item, since the step went to the area.
    QCOMPARE(Tela.Combo->currentIndex(), 1);
    // Over a label too, and over the area's own scroll bar.
    QVERIFY(GirarRoda(Tela.Rotulo, -240));
    QCOMPARE(Tela.Barra()->value(), 180);
    QVERIFY(GirarRoda(Tela.Barra(), 120));
    QCOMPARE(Tela.Barra()->value(), 120);
}

// When the condition is false, the control gets its wheel back: the combo moves from index 1 to 2
// and the area stays at the top.
void TTesteIconesPaineis::rodaComCondicaoFalsaVaiAoCombo()
{
    TTelaRolagem Tela;
    TRolagemPelaRoda Rolagem(Tela.Area, [] { return false; });
    GirarRoda(Tela.Combo, -120);
    QCOMPARE(Tela.Combo->currentIndex(), 2);
    QCOMPARE(Tela.Barra()->value(), 0);
}

// Fixes a limit of TRolagemPelaRoda: it diverts the wheel of controls that exist when it is
// created. A screen that adds controls later must create it after them, or those controls keep the
// wheel.
void TTesteIconesPaineis::controlesCriadosDepoisNaoSaoDesviados()
{
    TTelaRolagem Tela;
    TRolagemPelaRoda Rolagem(Tela.Area, nullptr);
    auto *Novo = new QComboBox(Tela.Conteudo);
    Novo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    Novo->setGeometry(10, 100, 150, 28);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    Novo->show();
    GirarRoda(Novo, -120);
    QCOMPARE(Novo->currentIndex(), 1);
    QCOMPARE(Tela.Barra()->value(), 0);
}

void TTesteIconesPaineis::destruirDevolveARoda()
{
    TTelaRolagem Tela;
    // Held by pointer so that it can be destroyed in the middle of the test while the window lives
    // on. Afterwards the combo must react to the wheel again.
    auto Rolagem = std::make_unique<TRolagemPelaRoda>(Tela.Area, nullptr);
    Rolagem.reset();
    GirarRoda(Tela.Combo, -120);
    QCOMPARE(Tela.Combo->currentIndex(), 2);
}

// A hooked control, or the whole area, may go before the hooks.
void TTesteIconesPaineis::controleDestruidoAntes()
{
    // The window is on the heap so that it can go first; as plain locals, Rolagem would be
    // destroyed before it.
    auto Tela = std::make_unique<TTelaRolagem>();
    TRolagemPelaRoda Rolagem(Tela->Area, nullptr);
    // Deleting a child detaches it from its parent, so the window will not delete it again. The
    // pointer in Tela is dangling from here on and must not be used.
    delete Tela->Combo;
    QVERIFY(GirarRoda(Tela->Rotulo, -120));
    // The whole area goes while Rolagem still exists. Rolar() must then answer false without
    // touching it, and the destructor at the end of the test also runs with every hooked control
    // gone.
    Tela.reset();
    QVERIFY(!Rolagem.Rolar(-120));
}

void TTesteIconesPaineis::rodaDoFormulario()
{
    TTelaRolagem Tela;
    // The events below carry global positions, so the window has to be on screen before its
    // coordinates are mapped.
    QVERIFY(QTest::qWaitForWindowExposed(&Tela.Janela));
    TRolagemPelaRoda Rolagem(Tela.Area, nullptr);
    // Builds a vertical wheel event at the centre of a widget, with matching local and global
    // positions. The event is created in the return statement, so it is never copied.
    const auto Roda = [](QWidget *ASobre, int ADelta) {
        const QPointF Local(ASobre->width() / 2.0, ASobre->height() / 2.0);
        return QWheelEvent(Local, ASobre->mapToGlobal(Local), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
    };

    QWheelEvent SobreRotulo = Roda(Tela.Rotulo, -120);
    // A new event starts out accepted. Ignoring it first makes the later check prove that the call
    // accepted it.
    SobreRotulo.ignore();
    QVERIFY(Rolagem.TratarRodaDoFormulario(SobreRotulo));
    QVERIFY(SobreRotulo.isAccepted());
    QCOMPARE(Tela.Barra()->value(), 60);

    // The button lies below the area, so the event must be left unhandled and not accepted, and
    // the bar must stay at 60.
    QWheelEvent SobreFora = Roda(Tela.Fora, -120);
    SobreFora.ignore();
    QVERIFY(!Rolagem.TratarRodaDoFormulario(SobreFora));
    QVERIFY(!SobreFora.isAccepted());
    QCOMPARE(Tela.Barra()->value(), 60);

    // A second object on the same area with a false condition: the position over the label,
    // handled above, is now refused and the event stays ignored.
    TRolagemPelaRoda Inativa(Tela.Area, [] { return false; });
    QWheelEvent Desligada = Roda(Tela.Rotulo, -120);
    Desligada.ignore();
    QVERIFY(!Inativa.TratarRodaDoFormulario(Desligada));
    QVERIFY(!Desligada.isAccepted());
}

// The entrada column is the palette index expected for the field's background: 1 when it can be
// edited, 2 when it is read-only or disabled, directly or through its panel. Combo boxes have no
// read-only row because the test sets that property on the text fields only.
void TTesteIconesPaineis::visualCampos_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("somenteLeitura");
    QTest::addColumn<bool>("desabilitado");
    QTest::addColumn<bool>("paiDesabilitado");
    QTest::addColumn<int>("entrada");
    QTest::newRow("edicao") << QStringLiteral("edicao") << false << false << false << 1;
    QTest::newRow("edicao somente leitura") << QStringLiteral("edicao") << true << false << false << 2;
    QTest::newRow("edicao desabilitada") << QStringLiteral("edicao") << false << true << false << 2;
    QTest::newRow("edicao em painel desabilitado") << QStringLiteral("edicao") << false << false << true << 2;
    QTest::newRow("memo") << QStringLiteral("memo") << false << false << false << 1;
    QTest::newRow("memo somente leitura") << QStringLiteral("memo") << true << false << false << 2;
    QTest::newRow("memo em painel desabilitado") << QStringLiteral("memo") << false << false << true << 2;
    QTest::newRow("combo") << QStringLiteral("combo") << false << false << false << 1;
    QTest::newRow("combo desabilitado") << QStringLiteral("combo") << false << true << false << 2;
    QTest::newRow("combo em painel desabilitado") << QStringLiteral("combo") << false << false << true << 2;
}

void TTesteIconesPaineis::visualCampos()
{
    QFETCH(QString, tipo);
    QFETCH(bool, somenteLeitura);
    QFETCH(bool, desabilitado);
    QFETCH(bool, paiDesabilitado);
    QFETCH(int, entrada);

    QWidget Container;
    // The field sits two levels below the panel's container, so the update has to search the whole
    // tree and not just direct children.
    auto *Painel = new TPainelSuperficie(&Container);
    auto *Interno = new QWidget(Painel);
    QWidget *Campo = nullptr;
    if (tipo == QLatin1String("edicao")) {
        auto *Edicao = new QLineEdit(Interno);
        Edicao->setReadOnly(somenteLeitura);
        Campo = Edicao;
    } else if (tipo == QLatin1String("memo")) {
        auto *Memo = new QPlainTextEdit(Interno);
        Memo->setReadOnly(somenteLeitura);
        Campo = Memo;
    } else {
        Campo = new QComboBox(Interno);
    }
    Campo->setEnabled(!desabilitado);
    // Disabling the panel also disables the field in effect, although setEnabled(true) was called
    // on the field itself.
    Painel->setEnabled(!paiDesabilitado);

    // Start from the other state, so the call is seen to change it.
    QPalette Paleta = Campo->palette();
    // A row that expects index 1 starts at index 2, and the other way round.
    Paleta.setColor(QPalette::Base, CorPaleta(entrada == 1 ? 2 : 1));
    Campo->setPalette(Paleta);

    AtualizarVisualCampos(&Container);
    QCOMPARE(Campo->palette().color(QPalette::Base), CorPaleta(entrada));
    // The Active group is named explicitly, because on a disabled field the plain lookup would
    // read the Disabled group. The text colour is the same in every row.
    QCOMPARE(Campo->palette().color(QPalette::Active, QPalette::Text), CorPaleta(4));

    AtualizarVisualCampos(nullptr);
}

void TTesteIconesPaineis::areaEdicao()
{
    QWidget Pagina;
    auto *Area = new QScrollArea(&Pagina);
    auto *Conteudo = new QWidget;
    auto *Leiaute = new QVBoxLayout(Conteudo);
    auto *Primeiro = new TPainelSuperficie;
    auto *Segundo = new TPainelSuperficie;
    // The layout belongs to Conteudo, so adding the cards gives them that parent and with it their
    // owner.
    Leiaute->addWidget(Primeiro);
    Leiaute->addWidget(Segundo);
    auto *Titulo = new QLabel(QStringLiteral("Identificação"), Primeiro);
    auto *Linha = new TForma(Primeiro);
    // The label is placed inside a plain widget, so the look must reach labels nested deeper than
    // the card itself.
    auto *Rotulo = new QLabel(QStringLiteral("Nome"), new QWidget(Segundo));
    auto *Nome = new QLineEdit(Segundo);
    Nome->setReadOnly(true);
    Area->setWidget(Conteudo);
    auto *Fora = new QLabel(QStringLiteral("fora"), &Pagina);
    // Saved before the call, to show that a label outside the area is not touched.
    const QFont FonteFora = Fora->font();

    AplicarVisualAreaEdicao(Area, {Primeiro, Segundo}, {Titulo}, {Linha});

    QCOMPARE(Area->palette().color(QPalette::Window), CorPaleta(0));
    QCOMPARE(Primeiro->CorFundo(), CorPaleta(0));
    QCOMPARE(Segundo->CorFundo(), CorPaleta(0));
    // The first card gets 16 pixels above it and later ones 6, so the facing margins of two cards
    // add up to 12.
    QCOMPARE(Primeiro->contentsMargins(), QMargins(16, 16, 16, 6));
    QCOMPARE(Segundo->contentsMargins(), QMargins(16, 6, 16, 6));
    QCOMPARE(Rotulo->font().pointSize(), 12);
    QCOMPARE(Rotulo->palette().color(QPalette::WindowText), CorPaleta(5));
    // The title is also a label inside a card, but being listed as a title it must end with 15
    // points and not the 12 of ordinary labels.
    QCOMPARE(Titulo->font().pointSize(), 15);
    QCOMPARE(Titulo->font().weight(), QFont::DemiBold);
    QCOMPARE(Titulo->palette().color(QPalette::WindowText), CorPaleta(4));
    QCOMPARE(Linha->CorCaneta(), CorPaleta(6));
    QCOMPARE(Linha->CorPincel(), CorPaleta(6));
    // The field is read-only, so the call must also bring the fields up to date, with the same
    // index as in visualCampos.
    QCOMPARE(Nome->palette().color(QPalette::Base), CorPaleta(2));
    QCOMPARE(Fora->font(), FonteFora);

    // The area's background is the page colour where no card covers it.
    Pagina.resize(400, 600);
    // With the widget resizable, the content fills the area. The sampled x of 2 also lies within
    // the cards' left margin of 16.
    Area->setGeometry(0, 0, 400, 600);
    Area->setWidgetResizable(true);
    const QImage Imagem = Area->viewport()->grab().toImage();
    QCOMPARE(Rgb(Imagem, 2, Imagem.height() - 3), CorPaleta(0));

    AplicarVisualAreaEdicao(nullptr, {}, {}, {});
}

// Lists the expected caption, hint and icon for each action number from 0 to 14. An empty icon
// name means that the action has none, and some actions share an icon, such as 3 and 9 or 4 and
// 13.
void TTesteIconesPaineis::catalogoCrud_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("dica");
    QTest::addColumn<QString>("icone");
    // Names each row after its action number and turns the UTF-16 literals into QString, so that
    // the table below stays one line per action.
    const auto Linha = [](int AAcao, const char16_t *ALegenda, const char16_t *ADica,
                          const char16_t *AIcone) {
        QTest::addRow("%d", AAcao) << AAcao << QString::fromUtf16(ALegenda) << QString::fromUtf16(ADica)
                                   << QString::fromUtf16(AIcone);
    };
    Linha(0, u"Novo", u"Criar novo registro", u"DESKTOP_ICONE_ACAO_ADICIONAR");
    Linha(1, u"Editar", u"Editar registro selecionado", u"DESKTOP_ICONE_ACAO_EDITAR");
    Linha(2, u"Salvar", u"Salvar alterações", u"DESKTOP_ICONE_ACAO_SALVAR");
    Linha(3, u"Cancelar", u"Cancelar alterações", u"DESKTOP_ICONE_ACAO_CANCELAR");
    Linha(4, u"Excluir", u"Excluir registro selecionado", u"DESKTOP_ICONE_ACAO_EXCLUIR");
    Linha(5, u"Pesquisar", u"Executar pesquisa", u"DESKTOP_ICONE_ACAO_PESQUISAR");
    Linha(6, u"Atualizar", u"Recarregar as informações da tela", u"DESKTOP_ICONE_ACAO_ATUALIZAR");
    Linha(7, u"Imprimir", u"Imprimir informações", u"");
    Linha(8, u"Opções", u"Ações adicionais", u"");
    Linha(9, u"Fechar", u"Fechar esta tela", u"DESKTOP_ICONE_ACAO_CANCELAR");
    Linha(10, u"Confirmar", u"Confirmar operação", u"DESKTOP_ICONE_ACAO_CONFIRMAR");
    Linha(11, u"Voltar", u"Voltar para a tela anterior", u"DESKTOP_ICONE_ACAO_VOLTAR");
    Linha(12, u"Adicionar", u"Adicionar item", u"DESKTOP_ICONE_ACAO_ADICIONAR");
    Linha(13, u"Remover", u"Remover item selecionado", u"DESKTOP_ICONE_ACAO_EXCLUIR");
    Linha(14, u"Gerar", u"Gerar Dados", u"");
}

void TTesteIconesPaineis::catalogoCrud()
{
    QFETCH(int, acao);
    QFETCH(QString, legenda);
    QFETCH(QString, dica);
    QFETCH(QString, icone);

    // The lookup functions are checked on their own first, so a wrong table entry is told apart
    // from a fault in applying it to a button.
    QCOMPARE(AparenciaBotaoCrud(acao).Legenda, legenda);
    QCOMPARE(AparenciaBotaoCrud(acao).Dica, dica);
    QCOMPARE(IconeBotaoCrud(acao), icone);

    // A button that already shows an icon, so an action without one is seen to remove it.
    TBotao Botao;
    Botao.setText(QStringLiteral("Antes"));
    DefinirIconeBotao(&Botao, ObterListaIconesPequena(), QStringLiteral("DESKTOP_ICONE_ACAO_SUBIR"));
    // Uses the danger style because a new button already has the secondary one, and a style that
    // was not applied would go unnoticed.
    ConfigurarBotaoCrud(&Botao, acao, bsPerigo, false);
    QCOMPARE(Botao.text(), legenda);
    QCOMPARE(Botao.toolTip(), dica);
    QCOMPARE(Botao.EstiloVisual(), bsPerigo);
    QCOMPARE(NomeImagemBotao(&Botao), icone);
    QCOMPARE(Botao.icon().isNull(), icone.isEmpty());
    if (!icone.isEmpty()) {
        QCOMPARE(Botao.iconSize(), QSize(20, 20));
        // Compares the pixels with the normal list's icon, so a leftover from the small list set
        // above would be caught.
        QCOMPARE(Botao.icon().pixmap(QSize(20, 20)).toImage(),
                 ObterListaIcones()->Icone(icone).pixmap(QSize(20, 20)).toImage());
    }
}

// The last argument keeps the button's caption; the hint, the icon and the style are applied
// either way. The second call, with false, replaces the caption on the same button.
void TTesteIconesPaineis::crudMantendoLegenda()
{
    TBotao Botao;
    Botao.setText(QStringLiteral("Sair"));
    ConfigurarBotaoCrud(&Botao, 9, bsSecundario, true);
    QCOMPARE(Botao.text(), QStringLiteral("Sair"));
    QCOMPARE(Botao.toolTip(), QStringLiteral("Fechar esta tela"));
    QCOMPARE(NomeImagemBotao(&Botao), QStringLiteral("DESKTOP_ICONE_ACAO_CANCELAR"));

    ConfigurarBotaoCrud(&Botao, 9, bsPrincipal, false);
    QCOMPARE(Botao.text(), QStringLiteral("Fechar"));
    QCOMPARE(Botao.EstiloVisual(), bsPrincipal);
}

// Checks the numbers just outside the valid range of 0 to 14 on both sides.
void TTesteIconesPaineis::crudAcaoInvalida()
{
    TBotao Botao;
    Botao.setText(QStringLiteral("Intocado"));
    QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException,
                             ConfigurarBotaoCrud(&Botao, -1, bsPrincipal, false));
    QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException,
                             ConfigurarBotaoCrud(&Botao, 15, bsPrincipal, false));
    // Caption and style are unchanged, so the action number must be checked before anything is
    // written to the button.
    QCOMPARE(Botao.text(), QStringLiteral("Intocado"));
    QCOMPARE(Botao.EstiloVisual(), bsSecundario);
    // A null button with an invalid action raises nothing, which fixes the order of the two
    // checks: the button comes first.
    ConfigurarBotaoCrud(nullptr, 15, bsPrincipal, false);
}

void TTesteIconesPaineis::botaoSomenteIconeCentralizado()
{
    TBotao Botao;
    Botao.setText(QStringLiteral("Pesquisar"));
    ConfigurarBotaoSomenteIcone(&Botao, QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"),
                                QStringLiteral("Pesquisar"));
    // With the caption gone, the image has to sit in the middle of the button and not at the side.
    QCOMPARE(Botao.AlinhamentoImagem(), Qt::Alignment(Qt::AlignCenter));
    QVERIFY(Botao.text().isEmpty());
    QCOMPARE(Botao.toolTip(), QStringLiteral("Pesquisar"));
}

// The fundo and texto columns are palette indexes. Danger changes only the text colour, to 17;
// principal sets background 11 with text 1, is flat, and wins when both flags are given.
void TTesteIconesPaineis::visualBotao_data()
{
    QTest::addColumn<bool>("principal");
    QTest::addColumn<bool>("perigo");
    QTest::addColumn<bool>("plano");
    QTest::addColumn<int>("fundo");
    QTest::addColumn<int>("texto");
    QTest::newRow("comum") << false << false << false << 1 << 4;
    QTest::newRow("perigo") << false << true << false << 1 << 17;
    QTest::newRow("principal") << true << false << true << 11 << 1;
    QTest::newRow("principal vence perigo") << true << true << true << 11 << 1;
}

void TTesteIconesPaineis::visualBotao()
{
    QFETCH(bool, principal);
    QFETCH(bool, perigo);
    QFETCH(bool, plano);
    QFETCH(int, fundo);
    QFETCH(int, texto);
    TBotao Botao;
    // Starts from the opposite value, so the check proves that the call sets it in both
    // directions.
    Botao.DefinirPlano(!plano);
    AplicarVisualBotao(&Botao, principal, perigo);
    QCOMPARE(Botao.Raio(), 6);
    QCOMPARE(Botao.Plano(), plano);
    QCOMPARE(Botao.CorFundo(), CorPaleta(fundo));
    QCOMPARE(Botao.CorTexto(), CorPaleta(texto));
    AplicarVisualBotao(nullptr, principal, perigo);
}

void TTesteIconesPaineis::barraAcoes()
{
    TPainelSuperficie Barra;
    auto *Leiaute = new QHBoxLayout(&Barra);
    // The layout's margins are separate from the panel's own. Only the left one is expected to
    // change, from 0 to 12, and the other three must stay as set here.
    Leiaute->setContentsMargins(0, 4, 0, 4);
    auto *Novo = new TBotao(&Barra);
    auto *Editar = new TBotao(&Barra);
    auto *Excluir = new TBotao(&Barra);
    auto *Grupo = new QWidget(&Barra);
    // Sits in a plain widget inside the bar, so it is not a direct child and must keep its own
    // look.
    auto *Interno = new TBotao(Grupo);
    for (QWidget *Controle : {static_cast<QWidget *>(Novo), static_cast<QWidget *>(Editar),
                              static_cast<QWidget *>(Excluir), Grupo})
        Leiaute->addWidget(Controle);
    TBotao Fora;
    // A new panel has radius 0, so another value is set first to make the reset visible.
    Barra.DefinirRaio(8);

    // Novo is the principal button and the list names the danger ones. Editar is in neither and
    // gets the common look for being directly in the bar.
    AplicarVisualBarraAcoes(&Barra, Novo, {Excluir, &Fora});

    QCOMPARE(Barra.Cor(), CorPaleta(0));
    QCOMPARE(Barra.CorFundo(), CorPaleta(0));
    QCOMPARE(Barra.Raio(), 0);
    QCOMPARE(Barra.contentsMargins(), QMargins(16, 8, 16, 8));
    QCOMPARE(Leiaute->contentsMargins(), QMargins(12, 4, 0, 4));
    QCOMPARE(Leiaute->spacing(), 8);

    QCOMPARE(Novo->CorFundo(), CorPaleta(11));
    QCOMPARE(Novo->CorTexto(), CorPaleta(1));
    QVERIFY(Novo->Plano());
    QCOMPARE(Editar->CorFundo(), CorPaleta(1));
    QCOMPARE(Editar->CorTexto(), CorPaleta(4));
    QVERIFY(!Editar->Plano());
    QCOMPARE(Editar->Raio(), 6);
    QCOMPARE(Excluir->CorFundo(), CorPaleta(1));
    QCOMPARE(Excluir->CorTexto(), CorPaleta(17));
    // A listed danger button gets its look wherever it is; a button not directly in the bar is left alone.
    QCOMPARE(Fora.CorTexto(), CorPaleta(17));
    QCOMPARE(Fora.Raio(), 6);
    // Radius 8 and an undefined background show that the bar's look, which would set radius 6, did
    // not reach this button.
    QCOMPARE(Interno->Raio(), 8);
    QVERIFY(!CorDefinida(Interno->CorFundo()));

    AplicarVisualBarraAcoes(nullptr, nullptr, {});
}

// Pictures for a person to look at; nothing is asserted on their pixels.
void TTesteIconesPaineis::galeria()
{
    // File names are appended directly, so the folder must end with a separator.
    const QString Pasta = PastaGaleria();

    // The icon sheet: every icon at 48, 20 (the list) and 16 (the small list) pixels, and at double density.
    {
        const QStringList Nomes = NomesIconesDesktop();
        const int Colunas = 3;
        const QSize Celula(250, 84);
        // The row count is rounded up: 17 icons in 3 columns give (17 + 2) / 3 = 6 rows, a sheet
        // of 750 by 504 pixels.
        QImage Folha(Celula.width() * Colunas, Celula.height() * ((Nomes.size() + Colunas - 1) / Colunas),
                     QImage::Format_ARGB32);
        Folha.fill(Qt::white);
        QPainter Pintor(&Folha);
        Pintor.setFont(FontePadrao());
        QFont Pequena = FontePadrao();
        Pequena.setPointSize(7);
        Pintor.setFont(Pequena);
        for (int Indice = 0; Indice < Nomes.size(); ++Indice) {
            // Fills the sheet row by row: index 4 falls in column 1, row 1, at (250, 84).
            const QPoint Origem((Indice % Colunas) * Celula.width(), (Indice / Colunas) * Celula.height());
            const QString &Nome = Nomes.at(Indice);
            Pintor.setPen(QColor(0xDC, 0xE5, 0xE9));
            // drawRect() draws its right and bottom lines one pixel beyond the rectangle, so it is
            // shrunk by one to stay inside the cell.
            Pintor.drawRect(QRect(Origem, Celula).adjusted(0, 0, -1, -1));
            ObterListaIcones()->Icone(Nome).paint(&Pintor, QRect(Origem + QPoint(10, 8), QSize(48, 48)));
            ObterListaIcones()->Icone(Nome).paint(&Pintor, QRect(Origem + QPoint(70, 22), QSize(20, 20)));
            ObterListaIconesPequena()->Icone(Nome).paint(&Pintor,
                                                         QRect(Origem + QPoint(100, 24), QSize(16, 16)));
            // The pixmap has 40 by 40 device pixels at ratio 2 and so covers 20 by 20 pixels on
            // the sheet.
            Pintor.drawPixmap(Origem + QPoint(126, 12),
                              ObterListaIcones()->Icone(Nome).pixmap(QSize(20, 20), 2.0));
            Pintor.setPen(QColor(0x58, 0x6C, 0x76));
            Pintor.drawText(QRect(Origem + QPoint(6, 62), QSize(Celula.width() - 12, 18)), Qt::AlignLeft,
                            QString(Nome).remove(QStringLiteral("DESKTOP_ICONE_")));
        }
        Pintor.end();
        QVERIFY(Folha.save(Pasta + QStringLiteral("icones.png")));
    }

    // The access logo on the dark header it is made for.
    {
        QSvgRenderer Figura;
        CarregarLogomarcaAcesso(Figura);
        QImage Imagem(QSize(480, 160), QImage::Format_ARGB32);
        Imagem.fill(CorPaleta(9));
        QPainter Pintor(&Imagem);
        // Twice the logo's default size of 200 by 56, so the proportions hold, and centred in the
        // image with 40 pixels at the sides and 24 above and below.
        Figura.render(&Pintor, QRectF(40, 24, 400, 112));
        Pintor.end();
        QVERIFY(Imagem.save(Pasta + QStringLiteral("logomarca.png")));
    }

    // Every tone in both looks, on a white card.
    {
        QWidget Quadro;
        Quadro.resize(560, 130);
        QPalette Paleta = Quadro.palette();
        Paleta.setColor(QPalette::Window, Qt::white);
        Quadro.setPalette(Paleta);
        Quadro.setAutoFillBackground(true);
        const QList<QPair<TSeloTom, QString>> Tons = {
            {stNeutro, QStringLiteral("Rascunho")},       {stSucesso, QStringLiteral("Ativo")},
            {stInformacao, QStringLiteral("Em análise")}, {stAlerta, QStringLiteral("Pendente")},
            {stPerigo, QStringLiteral("Inativo")},
        };
        for (int Linha = 0; Linha < 2; ++Linha) {
            int X = 16;
            for (const auto &[Tom, Texto] : Tons) {
                auto *Selo = new TSelo(&Quadro);
                if (Linha == 1)
                    Selo->AplicarAzulDeAcao();
                Selo->DefinirTom(Tom);
                Selo->DefinirTexto(Texto);
                Selo->move(X, 20 + Linha * 50);
                Selo->resize(Selo->width(), 32);
                // The next badge starts after this one's width plus 12, so the look and the text
                // must be set before this line; both affect the width.
                X += Selo->width() + 12;
            }
        }
        QVERIFY(Quadro.grab().save(Pasta + QStringLiteral("selos.png")));
    }

    // A card on the form background.
    {
        QWidget Fundo;
        Fundo.resize(360, 200);
        QPalette Paleta = Fundo.palette();
        Paleta.setColor(QPalette::Window, CorFormulario());
        Fundo.setPalette(Paleta);
        Fundo.setAutoFillBackground(true);
        auto *Cartao = new TPainelSuperficie(&Fundo);
        Cartao->setGeometry(0, 0, 360, 200);
        // The 16-pixel margins leave a border in which the form's background stays visible around
        // the card.
        Cartao->setContentsMargins(16, 16, 16, 16);
        AplicarVisualCartao(Cartao);
        auto *Leiaute = new QVBoxLayout(Cartao);
        Leiaute->setContentsMargins(16, 12, 16, 12);
        auto *Titulo = new QLabel(QStringLiteral("Dados gerais"));
        auto *Linha = new TForma;
        Linha->setFixedHeight(1);
        AplicarVisualTituloSecao(Titulo, Linha);
        Leiaute->addWidget(Titulo);
        Leiaute->addWidget(Linha);
        auto *Selo = new TSelo;
        // The layout gives the badge its parent, without which its width would stay 0 whatever its
        // text.
        Leiaute->addWidget(Selo);
        Selo->DefinirTom(stSucesso);
        Selo->DefinirTexto(QStringLiteral("Ativo"));
        Leiaute->addStretch();
        QVERIFY(Fundo.grab().save(Pasta + QStringLiteral("painel.png")));
    }

    // Every CRUD button in the secondary style.
    {
        QWidget Quadro;
        // Five columns of 170 and three rows of 52 hold the 15 actions, with 10 pixels to spare.
        Quadro.resize(5 * 170 + 10, 3 * 52 + 10);
        QPalette Paleta = Quadro.palette();
        Paleta.setColor(QPalette::Window, Qt::white);
        Quadro.setPalette(Paleta);
        Quadro.setAutoFillBackground(true);
        for (int Acao = 0; Acao < QuantidadeAcoesCrud; ++Acao) {
            auto *Botao = new TBotao(&Quadro);
            // Actions 4 and 13, Excluir and Remover, are the two shown in the danger style.
            ConfigurarBotaoCrud(Botao, Acao, Acao == 4 || Acao == 13 ? bsPerigo : bsSecundario, false);
            // Action 13 falls in column 3, row 2, at (520, 114).
            Botao->move(10 + (Acao % 5) * 170, 10 + (Acao / 5) * 52);
        }
        QVERIFY(Quadro.grab().save(Pasta + QStringLiteral("botoes_crud.png")));
    }

    // An edit screen: the area with two cards, its editors, badges and the action bar below.
    {
        QWidget Pagina;
        Pagina.resize(720, 600);
        auto *Vertical = new QVBoxLayout(&Pagina);
        Vertical->setContentsMargins(0, 0, 0, 0);
        Vertical->setSpacing(0);
        auto *Area = new QScrollArea;
        Area->setFrameShape(QFrame::NoFrame);
        Area->setWidgetResizable(true);
        auto *Conteudo = new QWidget;
        auto *Cartoes = new QVBoxLayout(Conteudo);
        Cartoes->setContentsMargins(0, 0, 0, 0);
        Cartoes->setSpacing(0);
        QList<TPainelSuperficie *> Paineis;
        QList<QLabel *> Titulos;
        QList<TForma *> Linhas;
        // Adds a card to the page and records its panel, title and line in the three lists that
        // AplicarVisualAreaEdicao receives later. It returns the card's layout so the caller can
        // add fields below the line.
        const auto NovoCartao = [&](const QString &ATitulo) {
            auto *Cartao = new TPainelSuperficie;
            AplicarVisualCartao(Cartao);
            auto *Leiaute = new QVBoxLayout(Cartao);
            Leiaute->setContentsMargins(20, 14, 20, 18);
            auto *Titulo = new QLabel(ATitulo);
            auto *Linha = new TForma;
            Linha->setFixedHeight(1);
            Leiaute->addWidget(Titulo);
            Leiaute->addWidget(Linha);
            Paineis.append(Cartao);
            Titulos.append(Titulo);
            Linhas.append(Linha);
            Cartoes->addWidget(Cartao);
            return Leiaute;
        };
        // Puts the label above its editor. The layout gives both their parent, so neither needs
        // one when created.
        const auto Campo = [](QVBoxLayout *ALeiaute, const QString &ARotulo, QWidget *AEditor) {
            ALeiaute->addWidget(new QLabel(ARotulo));
            ALeiaute->addWidget(AEditor);
        };
        QVBoxLayout *Identificacao = NovoCartao(QStringLiteral("Identificação"));
        auto *Nome = new QLineEdit(QStringLiteral("Ferragens Boa Vista Ltda."));
        Campo(Identificacao, QStringLiteral("Razão social"), Nome);
        auto *Codigo = new QLineEdit(QStringLiteral("000123"));
        Codigo->setReadOnly(true);
        Campo(Identificacao, QStringLiteral("Código (somente leitura)"), Codigo);
        auto *Tipo = new QComboBox;
        Tipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornecedor")});
        Campo(Identificacao, QStringLiteral("Papel"), Tipo);
        QVBoxLayout *Situacao = NovoCartao(QStringLiteral("Situação"));
        auto *Selos = new QHBoxLayout;
        for (const auto &[Tom, Texto] :
             QList<QPair<TSeloTom, QString>>{{stSucesso, QStringLiteral("Ativo")},
                                             {stInformacao, QStringLiteral("Cliente")},
                                             {stAlerta, QStringLiteral("Cadastro incompleto")}}) {
            auto *Selo = new TSelo;
            Selos->addWidget(Selo);
            Selo->DefinirTom(Tom);
            Selo->DefinirTexto(Texto);
        }
        Selos->addStretch();
        Situacao->addLayout(Selos);
        auto *Observacao = new QPlainTextEdit(QStringLiteral("Entregas somente pela manhã."));
        Observacao->setFixedHeight(64);
        Observacao->setEnabled(false);
        Campo(Situacao, QStringLiteral("Observação (desabilitada)"), Observacao);
        Cartoes->addStretch();
        Area->setWidget(Conteudo);
        Vertical->addWidget(Area);

        auto *Barra = new TPainelSuperficie;
        auto *Botoes = new QHBoxLayout(Barra);
        Botoes->setContentsMargins(0, 0, 0, 0);
        QList<TBotao *> Perigo;
        TBotao *Principal = nullptr;
        // The numbers are CRUD actions in the order shown on the bar, and -1 stands for the
        // stretch that pushes Cancelar and Salvar to the right end.
        for (int Acao : {0, 1, 4, -1, 3, 2}) {
            if (Acao < 0) {
                Botoes->addStretch();
                continue;
            }
            auto *Botao = new TBotao(Barra);
            ConfigurarBotaoCrud(Botao, Acao, bsSecundario, false);
            // The ideal width is asked for only once the caption and the icon are in place.
            Botao->setFixedWidth(Botao->LarguraIdeal());
            Botoes->addWidget(Botao);
            // Excluir goes to the danger list and Salvar becomes the principal button; the other
            // buttons keep the bar's common look.
            if (Acao == 4)
                Perigo.append(Botao);
            if (Acao == 2)
                Principal = Botao;
        }
        Vertical->addWidget(Barra);

        // The general look goes on first and the area's and bar's own looks after it, so that
        // their fonts, colours and margins are the ones that remain.
        AplicarPadraoVisual(&Pagina, true);
        AplicarVisualAreaEdicao(Area, Paineis, Titulos, Linhas);
        AplicarVisualBarraAcoes(Barra, Principal, Perigo);
        Pagina.show();
        // The picture is taken only after the window is on screen, when the layouts have their
        // final sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&Pagina));
        QVERIFY(Pagina.grab().save(Pasta + QStringLiteral("tela_edicao.png")));
    }
}

// The test class is defined in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end, after the class definition.
QUELVORA_TESTE_MAIN(tst_icones_paineis, TTesteIconesPaineis)

} // namespace tst_icones_paineis

#include "tst_icones_paineis.moc"
