#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;
class TForma;
class TPainelSuperficie;

// A collapsible section of an edit card, built over panels and labels the form already has. The page that
// uses it creates and frees it. Clicks on the header, the title, the summary and the arrow toggle it; those
// clicks are seen by an event filter on each of them, which Qt drops by itself when a control dies first.
// The same filter on the container follows its outer margins (its contentsMargins, which its height
// includes): when they change, both its heights, collapsed and expanded, change by as much.
//
// Heights are remembered with the pixels per inch they were measured at. Qt's logical pixels already follow
// the screen, so PixelsPorPolegada answers the logical value and the rescale is usually 1; it is virtual so
// the rule can be exercised without a second monitor (the constructor itself measures with this class's).
class TSecaoRecolhivel : public QObject
{
    Q_OBJECT

public:
    // Title, line, arrow, summary and button panel may be null.
    TSecaoRecolhivel(QWidget *AContainer, QWidget *ACabecalho, QWidget *AConteudo, QLabel *ATitulo,
                     TForma *ALinhaCabecalho, QLabel *ARotuloSeta, QLabel *ARotuloResumo,
                     QWidget *APainelBotoes, bool AIniciarRecolhida);
    ~TSecaoRecolhivel() override;

    bool Recolhida() const { return FRecolhida; }
    void DefinirRecolhida(bool AValor);
    void Expandir();
    void Recolher();
    void Alternar();
    void AtualizarResumo(const QString &ATexto);

protected:
    virtual int PixelsPorPolegada() const;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    void AtualizarCabecalho(bool APainelBotoesReapareceu);
    QList<QWidget *> ControlesDeClique() const;
    void AcompanharMargens();

    QPointer<QWidget> FContainer;
    QPointer<QWidget> FCabecalho;
    QPointer<QWidget> FConteudo;
    QPointer<QLabel> FTitulo;
    QPointer<TForma> FLinhaCabecalho;
    QPointer<QLabel> FRotuloSeta;
    QPointer<QLabel> FRotuloResumo;
    QPointer<QWidget> FPainelBotoes;
    int FAlturaExpandida = 0;
    int FPPIAlturaExpandida = 96;
    bool FRecolhida = false;
    // The container's outer margins as last seen: a page styles its cards after making them collapsible.
    QMargins FMargensContainer;
};

// An edit area's section panels: the area on #F5F7F7, each section a card; a section with laid-out children
// gets padding 8 on every side and grows 16 pixels, its plain inner panels borderless and white.
void AplicarVisualSecoes(QScrollArea *AArea, const QList<TPainelSuperficie *> &ASecoes);
