#include "framework/ui/dica.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// What a tooltip adds to its text's width (its frame, margin and indent, about 8 pixels in the styles in
// use) and the room left so the tip, placed beside the mouse and pushed back inside, never touches the edge.
constexpr int CFolgaDica = 40;

// The longest line a tooltip may hold on the screen at APosicaoGlobal.
int LarguraLinhaDica(const QPoint &APosicaoGlobal)
{
    const QScreen *tela = QGuiApplication::screenAt(APosicaoGlobal);
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? std::max(100, tela->availableGeometry().width() - CFolgaDica) : 0;
}

} // namespace

QString DicaQueCabeNaTela(const QString &ATexto, const QPoint &APosicaoGlobal)
{
    const int largura = LarguraLinhaDica(APosicaoGlobal);
    const QFont fonte = QToolTip::font();
    const QFontMetricsF medidas(fonte);
    if (largura <= 0)
        return ATexto;
    QStringList linhas;
    bool quebrada = false;
    for (const QString &paragrafo : ATexto.split(QLatin1Char('\n'))) {
        if (medidas.horizontalAdvance(paragrafo) <= largura) {
            linhas.append(paragrafo);
            continue;
        }
        quebrada = true;
        QTextLayout disposicao(paragrafo, fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        disposicao.setTextOption(opcao);
        disposicao.beginLayout();
        for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
            linha.setLineWidth(largura);
            // The blank a line is broken at ends it; it is not drawn.
            QString texto = paragrafo.mid(linha.textStart(), linha.textLength());
            while (!texto.isEmpty() && texto.back().isSpace())
                texto.chop(1);
            linhas.append(texto);
        }
        disposicao.endLayout();
    }
    return quebrada ? linhas.join(QLatin1Char('\n')) : ATexto;
}

void MostrarDicaNaTela(const QHelpEvent &AEvento, const QString &ATexto, QWidget *AWidget,
                       const QRect &ARetangulo)
{
    QToolTip::showText(AEvento.globalPos(), DicaQueCabeNaTela(ATexto, AEvento.globalPos()), AWidget,
                       ARetangulo);
}
