#pragma once

#include <QLabel>

// A one-line label that ends in an ellipsis when its text does not fit (Qt's label only clips). text() keeps
// the whole text; only the painting is shortened, in the label's own alignment.
class TRotuloReticencias final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as painted at the present width.
    QString TextoVisivel() const;

protected:
    void paintEvent(QPaintEvent *AEvento) override;
};
