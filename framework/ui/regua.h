#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// One control placed by the ruler: its first column (1 to 12), its span, and whether its width follows it.
struct TReguaItem
{
    QWidget *Controle = nullptr;
    int Coluna = 1;
    int Colunas = 1;
    bool Redimensiona = false;
    // The design width of a control the ruler does not size.
    int Largura = 0;
};

// The ruler's arithmetic with no widget. Gutter 24; halves round to even.
constexpr int CalhaRegua = 24;
double LarguraColunaRegua(int ALarguraCliente);
// Column and span of a control at ALeft with AWidth, for column width AColuna (> 0).
TReguaItem ColunasDaPosicaoRegua(int ALeft, int AWidth, double ALarguraColuna);
// The control's new left and width (the width used only when the item resizes).
QRect PosicaoDaColunaRegua(const TReguaItem &AItem, double ALarguraColuna);

// A 12-column layout ruler over a container's children: each control placed by hand at the design width keeps
// its columns as the container's width changes. A control the ruler does not size keeps its design width
// while it has the room, and at a narrower width stops where the next control of its row starts instead of
// reaching over it. An event filter on the container places them again when its width changes; the ruler is
// the container's child, so container and filter go together. A control destroyed earlier drops out of the
// list.
class TRegua final : public QObject
{
    Q_OBJECT

public:
    TRegua(QWidget *AContainer, const QList<QWidget *> &AIgnorar);
    ~TRegua() override;

    void Posicionar();
    const QList<TReguaItem> &Itens() const { return FItens; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    void ControleDestruido(QObject *AControle);
    // The width AItem may take before the nearest control to its right on its row.
    int EspacoAteOProximo(const TReguaItem &AItem) const;

    QPointer<QWidget> FContainer;
    QList<TReguaItem> FItens;
    bool FPosicionando = false;
    int FUltimaLargura = -1;
};

TRegua *CriarRegua(QWidget *AContainer);
TRegua *CriarReguaIgnorando(QWidget *AContainer, const QList<QWidget *> &AIgnorar);
