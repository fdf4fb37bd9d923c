#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

enum TSeloTom
{
    stNeutro,
    stSucesso,
    stInformacao,
    stAlerta,
    stPerigo
};

// A small rounded badge with a colour tone. It paints its parent's colour around the pill, keeps its width
// fitted to its text and is 0 pixels wide without text.
class TSelo final : public QWidget
{
    Q_OBJECT

public:
    explicit TSelo(QWidget *AOwner = nullptr);

    QString Texto() const { return FTexto; }
    void DefinirTexto(const QString &ATexto);
    TSeloTom Tom() const { return FTom; }
    void DefinirTom(TSeloTom ATom);
    bool AzulDeAcao() const { return FAzulDeAcao; }

    // The action-blue look: palette colours and "Segoe UI Semibold" 11.
    void AplicarAzulDeAcao();
    // Width = text width + 2 x 10 pixels, at most LarguraMaxima, 0 without text; nothing while the badge has
    // no parent.
    void AjustarLargura();
    // The widest the badge grows (no limit unless set); a longer text ends in an ellipsis.
    int LarguraMaxima() const { return FLarguraMaxima; }
    void DefinirLarguraMaxima(int AValor);
    // The text as painted at the present width.
    QString TextoVisivel() const;

    // The pill's colours for the current tone and look.
    QColor CorFundoTom() const;
    QColor CorTextoTom() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *AEvento) override;
    void changeEvent(QEvent *AEvento) override;

private:
    int AlturaPilula() const;

    QString FTexto;
    TSeloTom FTom = stNeutro;
    bool FAzulDeAcao = false;
    int FLarguraMaxima = QWIDGETSIZE_MAX;
};

// The palette's text colour of a tone, as the action-blue badge writes it: success entry 13, information 11,
// warning 15, danger 17, neutral the secondary text (5).
QColor CorTextoDoTom(TSeloTom ATom);

// A message line in the tone of what it says, chosen by who says it: a request or a wait informs, a finished
// step is a success, a failure or a refusal is a danger. Text and colour are set together, so no message
// keeps the colour of the one before it.
void DefinirTextoComTom(QLabel *ARotulo, const QString &ATexto, TSeloTom ATom);
