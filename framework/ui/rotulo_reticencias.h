#pragma once

#include <QLabel>

// A one-line label that ends in an ellipsis when its text does not fit (Qt's label only clips). text() keeps
// the whole text; only the painting is shortened, in the label's own alignment. Shortened and without a
// tooltip of its own, it shows the whole text as its tooltip, so the person can still read what was cut.
class TRotuloReticencias final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as painted at the present width.
    QString TextoVisivel() const;

    // The tooltip a person gets: the label's own, else the whole text while it is shortened.
    QString DicaMostrada() const;

protected:
    bool event(QEvent *AEvento) override;
    void paintEvent(QPaintEvent *AEvento) override;
};
