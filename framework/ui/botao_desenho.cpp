/*
 * Paints a button as a supersampled face, an icon and a caption, and answers the measuring
 * questions that go with it. DesenharBotao asks CoresBotao for the colours of the current state,
 * lets DesenharFundo put down the face, then divides the content area between icon and caption
 * lines. Faces pass through a hash shared by all buttons and keyed by what their pixels depend on;
 * it has no lock, so painting must stay on one thread. Measuring and painting use the same helpers
 * for gap, text width and line breaking, so a height computed beforehand matches what is drawn.
 */
#include "framework/ui/botao_desenho.h"

#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"

#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Per axis: each device pixel of the finished face averages a block of 4 by 4 samples.
constexpr int Superamostragem = 4;
// This and the lengths below are logical pixels, multiplied by the device's density where the face
// is drawn.
constexpr int LarguraAnelFoco = 2;
constexpr int FolgaAnelFoco = 2;
constexpr int LarguraBordaNaoPlana = 1;
// The three darkening steps are units of EscurecerCor's 0 to 240 luminance scale, so 24 takes away
// a tenth of the full range.
constexpr int EscurecimentoPressionado = 24;
constexpr int EscurecimentoQuente = 12;
constexpr int EscurecimentoBorda = 35;
constexpr int MargemSeparador = 10;
constexpr int MargemConteudoHorizontal = 12;
constexpr int MargemConteudoSomenteIcone = 4;
constexpr int MargemConteudoVertical = 5;
constexpr int EspacoMinimoIcone = 8;
// Out of 255: the separator is the text colour at about 27% opacity over the face.
constexpr int AlfaSeparador = 70;

// The literals passed here, such as 0x10282E, have a zero alpha byte. fromRgb ignores it and gives
// an opaque colour, where fromRgba would give a fully transparent one.
QColor Rgb(QRgb AValor)
{
    return QColor::fromRgb(AValor);
}

QColor Opaca(const QColor &ACor)
{
    return QColor::fromRgba(CorParaARGB(ACor));
}

// The face, ring and split strip drawn four times larger and scaled down: concentric anti-aliased shapes
// drawn directly bleed into each other at their shared edges, the supersampled ones do not. The image is
// ATamanho device pixels; the shapes fill it whole, and the split strip stands where it stands in a button
// ADeslocamento device pixels wider (see DesenharFundo).
QImage FaceSuperamostrada(const TBotao &ABotao, const TBotaoCores &ACores, bool AFocoAtivo, qreal ADensidade,
                          const QSize &ATamanho, int ADeslocamento)
{
    // Converts logical pixels to samples: at density 1.5 one logical pixel is 6 samples.
    const qreal fator = ADensidade * Superamostragem;
    QImage imagem(ATamanho * Superamostragem, QImage::Format_RGB32);
    {
        // The painter lives in an inner block so that it has finished with the image before the
        // image is scaled down.
        QPainter pintor(&imagem);
        QRect forma = imagem.rect();
        int raio = ABotao.Arredondado() ? qRound(ABotao.Raio() * fator) : 0;
        PreencherRetanguloArredondado(pintor, forma, raio, ACores.Externa, ACores.Borda, true);

        // Insets the shape and lowers its radius by the same step, which keeps the arcs
        // concentric. At density 1 a radius of 8 starts as 32 samples; the 2-pixel ring leaves 24
        // and the 2-pixel gap 16. The radius stops at 0, a square corner.
        const auto encolher = [&](int APixels, const QColor &ACor) {
            const int passo = qRound(APixels * fator);
            forma.adjust(passo, passo, -passo, -passo);
            raio = std::max(0, raio - passo);
            PreencherRetanguloArredondado(pintor, forma, raio, ACores.Externa, ACor, false);
        };
        // The first shape was filled with Borda, which CoresBotao sets to the focus colour for a
        // focused button. Filling the inset with Externa leaves that ring visible, and the next
        // inset puts the face inside the gap. A flat button without focus needs no inset, as its
        // Borda equals its Fundo.
        if (AFocoAtivo) {
            encolher(LarguraAnelFoco, ACores.Externa);
            encolher(FolgaAnelFoco, ACores.Fundo);
        } else if (!ABotao.Plano()) {
            encolher(LarguraBordaNaoPlana, ACores.Fundo);
        }

        if (ABotao.Dividido()) {
            const QRect retangulo = ABotao.rect();
            // The strip is computed in the whole button's coordinates and moved left into the
            // narrow image. With a 200-pixel button, a 30-pixel strip and a displacement of 156,
            // the strip starting at 170 lands at column 14.
            pintor.translate(-ADeslocamento * Superamostragem, 0);
            const qreal inicioFaixa = retangulo.width() - ABotao.LarguraDivisao();
            pintor.setRenderHint(QPainter::Antialiasing, true);
            QColor corSeparador = Opaca(ACores.Texto);
            corSeparador.setAlpha(AlfaSeparador);
            pintor.setPen(QPen(corSeparador, fator, Qt::SolidLine, Qt::FlatCap));
            // The pen is one logical pixel wide and centred on its line, so the half pixel makes
            // it cover exactly the strip's first column.
            const qreal xSeparador = (inicioFaixa + 0.5) * fator;
            pintor.drawLine(QPointF(xSeparador, MargemSeparador * fator),
                            QPointF(xSeparador, (retangulo.height() - MargemSeparador) * fator));

            const QPointF centro((inicioFaixa + ABotao.LarguraDivisao() / 2.0) * fator,
                                 retangulo.height() / 2.0 * fator);
            // A chevron 8 logical pixels wide and 4 high, centred in the strip.
            const QPointF seta[] = {centro + QPointF(-4, -2) * fator, centro + QPointF(0, 2) * fator,
                                    centro + QPointF(4, -2) * fator};
            pintor.setPen(QPen(Opaca(ACores.Texto), 1.8 * fator, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pintor.drawPolyline(seta, 3);
        }
    }
    return imagem.scaled(ATamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Everything a supersampled face is drawn from: buttons alike in all of it have the same face, so a page of
// buttons of a few looks supersamples a few faces once, not every button at every paint.
struct TChaveFace
{
    // In device pixels, and of the image drawn: for a wide button that is the narrow face, so
    // buttons of different widths can share one entry.
    QSize Tamanho;
    // Set for split buttons only. Filled in for the others, it would differ with every button
    // width and defeat the sharing.
    int Deslocamento = 0;
    qreal Densidade = 1;
    bool Foco = false;
    bool Plano = false;
    int Raio = 0; // 0 for square corners
    // A split button's strip: where it stands and its chevron's colour.
    bool Dividido = false;
    int LarguraDivisao = 0;
    // The whole button's logical size, which places the separator and the chevron; left empty
    // without a strip.
    QSize Botao;
    // QRgba64 leaves its value unset: a colour left out of the key must still compare and hash alike.
    QRgba64 Texto{};
    QRgba64 Externa{};
    QRgba64 Borda{};
    QRgba64 Fundo{};

    // Compares every field. Anything new that changes the face's pixels must become a field here
    // and be filled in by FaceEmCache, or one button would get another's face.
    bool operator==(const TChaveFace &) const = default;
};

// QHash finds this overload through the key's namespace. A field missing here would only cause
// more collisions, while one missing from the comparison would return a wrong face.
size_t qHash(const TChaveFace &AChave, size_t ASemente = 0)
{
    return qHashMulti(ASemente, AChave.Tamanho.width(), AChave.Tamanho.height(), AChave.Deslocamento,
                      AChave.Densidade, AChave.Foco, AChave.Plano, AChave.Raio, AChave.Dividido,
                      AChave.LarguraDivisao, AChave.Botao.width(), AChave.Botao.height(),
                      quint64(AChave.Texto), quint64(AChave.Externa), quint64(AChave.Borda),
                      quint64(AChave.Fundo));
}

// Counts cache misses, and is not reset when the cache is emptied.
qint64 GFacesDesenhadas = 0;

// Returns the stored face for this look, or draws and stores it. The key is built from the same
// arguments FaceSuperamostrada receives, so both must be changed together.
QImage FaceEmCache(const TBotao &ABotao, const TBotaoCores &ACores, bool AFocoAtivo, qreal ADensidade,
                   const QSize &ATamanho, int ADeslocamento)
{
    // A page shows a few dozen looks at most; past this many the faces are drawn again as needed.
    constexpr qsizetype MaximoFaces = 128;
    static QHash<TChaveFace, QImage> faces;
    TChaveFace chave;
    chave.Tamanho = ATamanho;
    chave.Densidade = ADensidade;
    chave.Foco = AFocoAtivo;
    chave.Plano = ABotao.Plano();
    // A square button's unused Raio is left out, so that it does not split equal faces into
    // separate entries.
    chave.Raio = ABotao.Arredondado() ? ABotao.Raio() : 0;
    chave.Externa = ACores.Externa.rgba64();
    chave.Borda = ACores.Borda.rgba64();
    chave.Fundo = ACores.Fundo.rgba64();
    // The text colour reaches the face only through the separator and chevron. Buttons without a
    // strip therefore share a face whatever their caption colour.
    if (ABotao.Dividido()) {
        chave.Dividido = true;
        chave.Deslocamento = ADeslocamento;
        chave.LarguraDivisao = ABotao.LarguraDivisao();
        chave.Botao = ABotao.size();
        chave.Texto = ACores.Texto.rgba64();
    }
    const auto achada = faces.constFind(chave);
    if (achada != faces.cend())
        return *achada;
    ++GFacesDesenhadas;
    // The whole hash is emptied, not just its oldest entry. Images already handed out stay valid,
    // because QImage shares its pixels by reference count.
    if (faces.size() >= MaximoFaces)
        faces.clear();
    const QImage face = FaceSuperamostrada(ABotao, ACores, AFocoAtivo, ADensidade, ATamanho, ADeslocamento);
    faces.insert(chave, face);
    return face;
}

// Between its left corners and its right end (the corners, or the split strip) every column of the face is
// the same cut through straight edges, so only a narrow face is supersampled and its middle column is
// repeated across the width: the same pixels as the whole face supersampled, for a small part of the work
// and of the memory (a wide button's whole face took a fresh megabyte at four times its size).
void DesenharFundo(const TBotao &ABotao, QPainter &APintor, const TBotaoCores &ACores, bool AFocoAtivo)
{
    const QRect retangulo = ABotao.rect();
    // A painter without a device is treated as density 1.
    const qreal densidade = APintor.device() ? APintor.device()->devicePixelRatioF() : 1.0;
    const QSize tamanho(qRound(retangulo.width() * densidade), qRound(retangulo.height() * densidade));

    // The columns the corners' arcs, the rings' sides and their anti-aliasing reach, and one more.
    const int aneis =
        AFocoAtivo ? LarguraAnelFoco + FolgaAnelFoco : (ABotao.Plano() ? 0 : LarguraBordaNaoPlana);
    // Radius and rings overlap, so the larger of the two counts. A radius of 8 at density 1.25
    // gives 10 device pixels, plus 2, so 12 columns.
    const int canto =
        int(std::ceil(std::max(ABotao.Arredondado() ? ABotao.Raio() : 0, aneis) * densidade)) + 2;
    // The right end must also hold the whole split strip, separator included: a 30-pixel strip at
    // density 1 needs 31 + 2 = 33 columns.
    int direita = canto;
    if (ABotao.Dividido())
        direita = std::max(canto, int(std::ceil((ABotao.LarguraDivisao() + 1) * densidade)) + 2);
    // Left end, one column to repeat, right end: 10 + 1 + 33 = 44 for a radius of 8 and a 30-pixel
    // strip at density 1.
    const int largura = canto + 1 + direita;

    QImage face;
    // With no more columns than the narrow face has, there is nothing to repeat: the face is drawn
    // at its real size, without displacement.
    if (tamanho.width() <= largura) {
        face = FaceEmCache(ABotao, ACores, AFocoAtivo, densidade, tamanho, 0);
    } else {
        const QImage estreita = FaceEmCache(ABotao, ACores, AFocoAtivo, densidade,
                                            QSize(largura, tamanho.height()), tamanho.width() - largura);
        face = QImage(tamanho, estreita.format());
        // At least 2 here, given the test above. In a 200-pixel button with ends of 10 and 33 the
        // middle is 157 columns, and the three parts add up to the full width.
        const int meio = tamanho.width() - canto - direita;
        for (int y = 0; y < tamanho.height(); ++y) {
            // Reading the rows as QRgb relies on the 32-bit format FaceSuperamostrada creates. The
            // new image starts uninitialised, so the three steps below must cover each row
            // completely.
            const QRgb *origem = reinterpret_cast<const QRgb *>(estreita.constScanLine(y));
            QRgb *destino = reinterpret_cast<QRgb *>(face.scanLine(y));
            std::copy(origem, origem + canto, destino);
            std::fill(destino + canto, destino + canto + meio, origem[canto]);
            // Skips the repeated column, at index canto, and copies the remaining direita columns.
            std::copy(origem + canto + 1, origem + largura, destino + canto + meio);
        }
    }
    // Makes drawImage map one image pixel to one device pixel; at density 2 the face would
    // otherwise appear twice as large. The call detaches before changing the ratio, so the cached
    // image keeps its own.
    face.setDevicePixelRatio(densidade);
    APintor.drawImage(retangulo.topLeft(), face);
}

QIcon::Mode ModoIcone(const TBotao &ABotao, const TBotaoEstadoInteracao &AEstado)
{
    // Qt has four icon modes for the button's five images. Pressed shares the hot image because Qt tints
    // its Selected mode with the highlight colour; focused shows the normal one.
    if (!ABotao.isEnabled())
        return QIcon::Disabled;
    if (AEstado.Pressionado || AEstado.Quente)
        return QIcon::Active;
    return QIcon::Normal;
}

void DesenharIcone(const TBotao &ABotao, QPainter &APintor, const QRect &ADestino, const QColor &ACorTexto,
                   const TBotaoEstadoInteracao &AEstado)
{
    const qreal densidade = APintor.device() ? APintor.device()->devicePixelRatioF() : 1.0;
    // QIcon may return a pixmap smaller than asked for; the final drawImage stretches it to fill
    // ADestino.
    QImage imagem = ABotao.icon()
                        .pixmap(ADestino.size(), densidade, ModoIcone(ABotao, AEstado),
                                ABotao.isChecked() ? QIcon::On : QIcon::Off)
                        .toImage();
    if (imagem.isNull())
        return;
    if (ABotao.IconeMonocromatico() && imagem.hasAlphaChannel()) {
        // Gives the scan below 32-bit pixels to read, and the tint a format QPainter can compose
        // on.
        imagem = imagem.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        bool temAlfa = false;
        for (int y = 0; y < imagem.height() && !temAlfa; ++y) {
            const QRgb *linha = reinterpret_cast<const QRgb *>(imagem.constScanLine(y));
            temAlfa =
                std::any_of(linha, linha + imagem.width(), [](QRgb APixel) { return qAlpha(APixel) != 0; });
        }
        // An icon without any alpha carries its own colours and is shown as it is.
        if (temAlfa) {
            QPainter tinta(&imagem);
            // SourceIn keeps the icon's alpha and replaces its colour: a half-transparent edge
            // pixel becomes half-transparent text colour.
            tinta.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tinta.fillRect(imagem.rect(), Opaca(ACorTexto));
        }
    }
    APintor.drawImage(ADestino, imagem);
}

// Used both for measuring and for painting, so room is reserved for an icon exactly when one is
// drawn.
bool IconeVisivel(const TBotao &ABotao)
{
    return !ABotao.icon().isNull() && !ABotao.iconSize().isEmpty();
}

// The width a non-empty caption has beside the icon in a button ALarguraBotao wide.
int LarguraTextoBotao(const TBotao &ABotao, int ALarguraBotao)
{
    // A 200-pixel button with a 30-pixel strip leaves 200 - 30 - 24 = 146. A 20-pixel icon at the
    // left with the minimum gap of 8 brings that to 118. Icons above or below take no width.
    int largura = ALarguraBotao - ABotao.LarguraDivisao() - 2 * MargemConteudoHorizontal;
    const Qt::Alignment alinhamentoImagem = ABotao.AlinhamentoImagem();
    if (IconeVisivel(ABotao) && (alinhamentoImagem == Qt::AlignLeft || alinhamentoImagem == Qt::AlignRight))
        largura -= ABotao.iconSize().width() + EspacoIconeLegenda(ABotao);
    return std::max(0, largura);
}

void DesenharLegenda(QPainter &APintor, const QRect &ARetangulo, const QString &ALegenda,
                     const QStringList &ALinhas, Qt::Alignment AAlinhamento, bool AMostrarAtalho)
{
    if (ALinhas.isEmpty() || ARetangulo.width() <= 0 || ARetangulo.height() <= 0)
        return;
    const int flags = static_cast<int>(AAlinhamento) | Qt::AlignVCenter | Qt::TextSingleLine;
    // The caption is whole on one line, so the original text with its marker can be drawn and Qt
    // can underline the shortcut.
    if (ALinhas.size() == 1 && ALinhas.constFirst() == RemoverMarcadorAtalho(ALegenda)) {
        APintor.drawText(ARetangulo, flags | (AMostrarAtalho ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                         ALegenda);
        return;
    }
    // Broken or shortened lines are drawn without mnemonics: neither Qt's elision nor the breaking knows
    // them. The block of lines is centred vertically.
    const int entreLinhas = APintor.fontMetrics().lineSpacing();
    // Two lines of 15 in a height of 40 start 5 pixels down. A block taller than the rectangle
    // starts above it, and the clip set by DesenharBotao cuts both ends.
    int topo = ARetangulo.top() + (ARetangulo.height() - entreLinhas * int(ALinhas.size())) / 2;
    for (const QString &linha : ALinhas) {
        APintor.drawText(QRect(ARetangulo.left(), topo, ARetangulo.width(), entreLinhas), flags, linha);
        topo += entreLinhas;
    }
}

} // namespace

// LarguraTextoBotao and DesenharBotao must both take the gap from here, or lines would be broken
// for a width other than the one they are drawn in.
int EspacoIconeLegenda(const TBotao &ABotao)
{
    const QMargins margens = ABotao.MargensImagem();
    return std::max(EspacoMinimoIcone, margens.left() + margens.right());
}

// Grey 0xE9E9E9 has a luminance of about 219 units; lowering it by 24 leaves about 195. The result
// is opaque, whatever alpha ACor had.
QColor EscurecerCor(const QColor &ACor, int AUnidades)
{
    const QColor hsl = ACor.toHsl();
    float matiz = 0;
    float saturacao = 0;
    float luminancia = 0;
    hsl.getHslF(&matiz, &saturacao, &luminancia);
    const float nova = std::max(0.0f, luminancia * 240.0f - static_cast<float>(AUnidades)) / 240.0f;
    // Qt reports hue -1 for greys. Their saturation is 0, so using hue 0 instead does not change
    // the colour.
    return QColor::fromHslF(matiz < 0 ? 0.0f : matiz, saturacao, std::min(nova, 1.0f)).toRgb();
}

QColor CorFundoEstiloBotao(TBotaoEstilo AEstilo, const QColor &ACorPai)
{
    switch (AEstilo) {
    case bsPrincipal:
        return Rgb(0x10282E);
    // bsPerigo has the same grey face as bsSecundario; its text colour alone sets it apart.
    case bsSecundario:
    case bsPerigo:
        return Rgb(0xE9E9E9);
    case bsSucesso:
        return Rgb(0x159B64);
    case bsInformacao:
        return Rgb(0x22A6BB);
    case bsAviso:
        return Rgb(0xFFC312);
    case bsApoio:
        return Rgb(0xE6F7EF);
    case bsDiscreto:
        return CorDefinida(ACorPai) ? ACorPai : Rgb(0xFFFFFF);
    }
    // Reached only with a value that is none of the styles above.
    return Rgb(0xE9E9E9);
}

QColor CorTextoEstiloBotao(TBotaoEstilo AEstilo)
{
    switch (AEstilo) {
    case bsPrincipal:
    case bsSucesso:
    case bsInformacao:
        return Rgb(0xFFFFFF);
    case bsSecundario:
    case bsApoio:
        return Rgb(0x10282E);
    case bsPerigo:
        return Rgb(0xC83232);
    case bsAviso:
        return Rgb(0x000000);
    case bsDiscreto:
        return Rgb(0x2B2F33);
    }
    return Rgb(0x10282E);
}

// Reads the parent's palette, not its pixels: a parent that paints itself in another colour is not
// noticed.
QColor CorPaiBotao(const TBotao &ABotao)
{
    const QWidget *pai = ABotao.parentWidget();
    if (!pai)
        return QColor();
    return pai->palette().color(pai->backgroundRole());
}

QStringList DisporLegenda(const QString &AVisivel, const QFontMetrics &AMetricas, int ALargura,
                          int ALinhasMaximas)
{
    if (AVisivel.isEmpty())
        return {};
    if (AMetricas.horizontalAdvance(AVisivel) <= ALargura)
        return {AVisivel};
    if (ALinhasMaximas <= 1)
        return {AMetricas.elidedText(AVisivel, Qt::ElideRight, ALargura)};
    // Runs of spaces collapse to one in a broken caption. A caption of spaces alone that is too
    // wide has no words and yields no lines.
    const QStringList palavras = AVisivel.split(u' ', Qt::SkipEmptyParts);
    QStringList linhas;
    QString atual;
    qsizetype indice = 0;
    // Greedy filling: a word joins the current line while it fits. With two lines and room for
    // "Salvar e", the caption "Salvar e fechar tudo" closes the first line there, stops at "tudo",
    // and leaves "fechar tudo" for the last line.
    while (indice < palavras.size()) {
        const QString &palavra = palavras.at(indice);
        const QString candidata = atual.isEmpty() ? palavra : atual + u' ' + palavra;
        if (AMetricas.horizontalAdvance(candidata) <= ALargura) {
            atual = candidata;
            ++indice;
            continue;
        }
        // The last line takes the rest as it is.
        if (linhas.size() == ALinhasMaximas - 1)
            break;
        if (!atual.isEmpty()) {
            // Closes the line without advancing, so the same word is tried again on an empty line.
            linhas.append(std::exchange(atual, QString()));
            continue;
        }
        // A word is never broken: one wider than a whole line takes a line of its own and is shortened below.
        linhas.append(palavra);
        ++indice;
    }
    // Collects the unfinished line and the words not yet placed. The loop closes at most
    // ALinhasMaximas - 1 lines, so this one never exceeds the maximum.
    QStringList resto = palavras.mid(indice);
    if (!atual.isEmpty())
        resto.prepend(atual);
    if (!resto.isEmpty())
        linhas.append(resto.join(u' '));
    for (QString &linha : linhas) {
        if (AMetricas.horizontalAdvance(linha) > ALargura)
            linha = AMetricas.elidedText(linha, Qt::ElideRight, ALargura);
    }
    return linhas;
}

// The shortcut marker is removed before measuring, since it takes no room when drawn.
QStringList LinhasLegendaBotao(const TBotao &ABotao, const QFontMetrics &AMetricas, int ALarguraBotao)
{
    return DisporLegenda(RemoverMarcadorAtalho(ABotao.text()), AMetricas,
                         LarguraTextoBotao(ABotao, ALarguraBotao), ABotao.LinhasMaximas());
}

// Two lines with a spacing of 15 need 2 * 15 + 2 * 5 = 40 pixels. An icon's height is not
// included.
int AlturaLegendaBotao(const TBotao &ABotao, const QFontMetrics &AMetricas, int ALarguraBotao)
{
    const auto linhas = LinhasLegendaBotao(ABotao, AMetricas, ALarguraBotao).size();
    return int(linhas) * AMetricas.lineSpacing() + 2 * MargemConteudoVertical;
}

TBotaoCores CoresBotao(const TBotao &ABotao, const TBotaoEstadoInteracao &AEstado)
{
    const QColor pai = CorPaiBotao(ABotao);
    TBotaoCores cores;
    cores.Fundo =
        CorDefinida(ABotao.CorFundo()) ? ABotao.CorFundo() : CorFundoEstiloBotao(ABotao.EstiloVisual(), pai);
    cores.Texto =
        CorDefinida(ABotao.CorTexto()) ? ABotao.CorTexto() : CorTextoEstiloBotao(ABotao.EstiloVisual());
    const bool habilitado = ABotao.isEnabled();
    // Disabled outranks pressed and hot, and overrides even the button's own colours. bsDiscreto
    // alone keeps its face, so it does not turn into a grey block.
    if (!habilitado) {
        if (ABotao.EstiloVisual() != bsDiscreto)
            cores.Fundo = Rgb(0xD0D0D0);
        cores.Texto = Rgb(0x666666);
    } else if (AEstado.Pressionado) {
        cores.Fundo = EscurecerCor(cores.Fundo, EscurecimentoPressionado);
    } else if (AEstado.Quente) {
        cores.Fundo = EscurecerCor(cores.Fundo, EscurecimentoQuente);
    }

    cores.Externa = CorDefinida(pai) ? pai : CorFormulario();
    const QRgb externa = CorParaARGB(cores.Externa);
    cores.Foco = CorFocoPadrao();
    // The button's own face colour, if flat, or else its own text colour replaces the standard
    // focus colour, unless it equals the surroundings, where the ring would be invisible.
    if (ABotao.Plano() && CorDefinida(ABotao.CorFundo()) && CorParaARGB(ABotao.CorFundo()) != externa)
        cores.Foco = ABotao.CorFundo();
    else if (CorDefinida(ABotao.CorTexto()) && CorParaARGB(ABotao.CorTexto()) != externa)
        cores.Foco = ABotao.CorTexto();

    // Runs after the state darkening, so the border follows the face: on a hot button it lies 12 +
    // 35 = 47 units below the original colour. The focus condition must match the one
    // DesenharBotao passes to DesenharFundo.
    if (AEstado.Focado && habilitado)
        cores.Borda = cores.Foco;
    else if (!ABotao.Plano())
        cores.Borda = EscurecerCor(cores.Fundo, EscurecimentoBorda);
    else
        cores.Borda = cores.Fundo;
    return cores;
}

qint64 QuantidadeFacesBotaoDesenhadas()
{
    return GFacesDesenhadas;
}

void DesenharBotao(const TBotao &ABotao, QPainter &APintor, const TBotaoEstadoInteracao &AEstado)
{
    if (ABotao.rect().isEmpty())
        return;
    const TBotaoCores cores = CoresBotao(ABotao, AEstado);

    APintor.save();
    // Must come before the metrics are taken below, or the caption would be measured in another
    // font.
    APintor.setFont(ABotao.font());
    DesenharFundo(ABotao, APintor, cores, AEstado.Focado && ABotao.isEnabled());

    const QString legenda = ABotao.text();
    const QSize tamanhoIcone = ABotao.iconSize();
    const bool temIcone = IconeVisivel(ABotao);
    const int margem = temIcone && legenda.isEmpty() ? MargemConteudoSomenteIcone : MargemConteudoHorizontal;
    const QRect conteudo =
        ABotao.AreaLegenda().adjusted(margem, MargemConteudoVertical, -margem, -MargemConteudoVertical);
    // Set only after the face is drawn, which needs the whole button; icon and caption are both
    // kept inside it.
    APintor.setClipRect(conteudo);
    APintor.setPen(Opaca(cores.Texto));
    APintor.setBackgroundMode(Qt::TransparentMode);

    const QFontMetrics metricas = APintor.fontMetrics();
    const QStringList linhas = LinhasLegendaBotao(ABotao, metricas, ABotao.width());
    // Swaps left and right for a right-to-left layout, unless the alignment is absolute.
    const Qt::Alignment alinhamento =
        QStyle::visualAlignment(ABotao.layoutDirection(), ABotao.Alinhamento()) & Qt::AlignHorizontal_Mask;
    QRect retanguloTexto = conteudo;
    if (temIcone) {
        const QMargins margens = ABotao.MargensImagem();
        const int espaco = legenda.isEmpty() ? 0 : EspacoIconeLegenda(ABotao);
        // Starts centred on both axes; the cases below move only the axis their alignment
        // concerns.
        QPoint posicaoIcone(conteudo.left() + (conteudo.width() - tamanhoIcone.width()) / 2,
                            conteudo.top() + (conteudo.height() - tamanhoIcone.height()) / 2);
        const Qt::Alignment alinhamentoImagem = ABotao.AlinhamentoImagem();
        if (alinhamentoImagem == Qt::AlignLeft || alinhamentoImagem == Qt::AlignRight) {
            int larguraMedida = 0;
            for (const QString &linha : linhas)
                larguraMedida = std::max(larguraMedida, metricas.horizontalAdvance(linha));
            const int larguraTexto =
                std::max(0, std::min(larguraMedida, conteudo.width() - tamanhoIcone.width() - espaco));
            // Icon, gap and widest line are aligned as one block. In a content width of 176, a
            // 20-pixel icon, a gap of 8 and 60 of text make 88, so a centred block starts 44
            // pixels in.
            const int larguraBloco = larguraTexto + espaco + tamanhoIcone.width();
            int xBloco = conteudo.left() + (conteudo.width() - larguraBloco) / 2;
            if (alinhamento & Qt::AlignLeft)
                xBloco = conteudo.left();
            else if (alinhamento & Qt::AlignRight)
                xBloco = conteudo.left() + conteudo.width() - larguraBloco;
            if (alinhamentoImagem == Qt::AlignLeft) {
                posicaoIcone.setX(xBloco);
                retanguloTexto = QRect(xBloco + tamanhoIcone.width() + espaco, conteudo.top(), larguraTexto,
                                       conteudo.height());
            } else {
                retanguloTexto = QRect(xBloco, conteudo.top(), larguraTexto, conteudo.height());
                posicaoIcone.setX(xBloco + larguraTexto + espaco);
            }
        } else if (alinhamentoImagem == Qt::AlignTop) {
            posicaoIcone.setY(conteudo.top());
            retanguloTexto.setTop(conteudo.top() + tamanhoIcone.height() + espaco);
        } else if (alinhamentoImagem == Qt::AlignBottom) {
            posicaoIcone.setY(conteudo.top() + conteudo.height() - tamanhoIcone.height());
            // QRect's bottom is inclusive, hence the -1: with the icon at 30 and a gap of 8 the
            // text ends at row 21, leaving rows 22 to 29 free.
            retanguloTexto.setBottom(posicaoIcone.y() - espaco - 1);
        }
        // Applied after the text rectangle is fixed, so uneven top and bottom margins shift the
        // icon alone.
        posicaoIcone.ry() += margens.top() - margens.bottom();
        DesenharIcone(ABotao, APintor, QRect(posicaoIcone, tamanhoIcone), cores.Texto, AEstado);
    }

    const bool mostrarAtalho = ABotao.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &ABotao) != 0;
    DesenharLegenda(APintor, retanguloTexto, legenda, linhas, alinhamento, mostrarAtalho);
    APintor.restore();
}
