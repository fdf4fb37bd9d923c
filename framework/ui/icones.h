#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QSvgRenderer;

// A resource the program should carry is missing: "Recurso %s não encontrado.".
QUELVORA_DECLARAR_EXCECAO(EResNotFound, Exception);

// The names of the shared icons, in the order the collection registers them.
QStringList NomesIconesDesktop();

// An SVG icon collection: every item is drawn in one fixed colour (the item's own, else the collection's),
// whatever colours its SVG uses, so one drawing serves any tint the screens need.
class TColecaoIcones final
{
public:
    explicit TColecaoIcones(const QColor &ACorFixa);
    ~TColecaoIcones();

    // Raises EArgumentException when the SVG does not parse, so a broken resource fails at load, not on
    // screen.
    void Adicionar(const QString &ANome, const QByteArray &ASvg, const QColor &ACorFixa = QColor());

    int Quantidade() const { return static_cast<int>(FItens.size()); }
    int IndicePorNome(const QString &ANome) const; // -1 for a name the collection does not hold
    QString Nome(int AIndice) const;
    QColor CorFixa() const { return FCorFixa; }
    QColor CorDoItem(int AIndice) const;

    // The item drawn into a transparent image of ATamanho logical pixels at the pixel density AEscala.
    QImage Desenhar(int AIndice, const QSize &ATamanho, qreal AEscala) const;
    // A scalable icon of the item; it stays valid after the collection is freed.
    QIcon Icone(int AIndice) const;

    struct TItem; // opaque; shared with the icons handed out

private:
    const TItem &Item(int AIndice) const;

    QColor FCorFixa;
    QList<std::shared_ptr<TItem>> FItens;
    // One icon per item, handed out as copies, so every control shares its drawings.
    QList<QIcon> FIcones;
};

// An image list over a collection: always holds every icon of the collection, at one size given at 96 dpi;
// the icons it hands out draw themselves at the pixel density of the widget that paints them.
class TListaIcones final
{
public:
    TListaIcones(const TColecaoIcones &AColecao, int ATamanho);

    const TColecaoIcones &Colecao() const { return FColecao; }
    int Tamanho() const { return FTamanho; }
    int Quantidade() const { return FColecao.Quantidade(); }
    int IndicePorNome(const QString &ANome) const { return FColecao.IndicePorNome(ANome); }
    // A null icon for a name the collection does not hold (a control then shows no image).
    QIcon Icone(const QString &ANome) const;

private:
    const TColecaoIcones &FColecao;
    int FTamanho = 0;
};

// Loads the SVG resource ANome (a logo) into AFigura; raises EResNotFound when it is missing or unreadable.
void CarregarLogomarca(QSvgRenderer &AFigura, const QString &ANome);
// The access logo ("QUELVORA_LOGOMARCA_ACESSO").
void CarregarLogomarcaAcesso(QSvgRenderer &AFigura);

// The shared 20-pixel and 16-pixel lists. The first call creates the collection and both lists; when that
// fails nothing is kept and the exception goes on, so a later call tries again.
const TListaIcones *ObterListaIcones();
const TListaIcones *ObterListaIconesPequena();

// Frees both lists and the collection; runs by itself when the application object is destroyed. Icons
// already handed out stay valid.
void LiberarIcones();

// Where the collection reads its SVG resources; an empty function restores the program's own resources.
// Only tests replace it, to exercise a failing load.
using TLeitorRecursoIcone = std::function<QByteArray(const QString &ANome)>;
void DefinirLeitorRecursosIcones(TLeitorRecursoIcone ALeitor);
// The SVG of the resource ANome through that reader, for other icon lists of the program; the program's own
// reader raises EResNotFound for a missing resource.
QByteArray LerRecursoIcone(const QString &ANome);

// Gives ABotao the icon AImagem of ALista at the list's size, and remembers the name (NomeImagemBotao).
// A nil list or an empty name leaves the button without image. A nil button is ignored.
void DefinirIconeBotao(QAbstractButton *ABotao, const TListaIcones *ALista, const QString &AImagem);
QString NomeImagemBotao(const QAbstractButton *ABotao);

// An icon-only button: the 20-pixel icon, no caption, the image centred, ADica as its hint. A nil button is
// ignored.
void ConfigurarBotaoSomenteIcone(QAbstractButton *ABotao, const QString &AImagem, const QString &ADica);
