#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

// The program's style: the platform's, its scroll bars drawn from one palette per set of colours. The
// platform's style keeps a scroll bar's drawn parts in Qt's pixmap cache under the identity of the palette it
// was drawn with, and every widget made gets a palette of a new identity even in the same colours: each page
// opened would add its scroll bars' parts again, about 3 kB a page, until the cache's 10 MB were full.
class TEstiloAplicacao final : public QProxyStyle
{
    Q_OBJECT

public:
    explicit TEstiloAplicacao(QStyle *ABase = nullptr);

    void drawComplexControl(ComplexControl AControle, const QStyleOptionComplex *AOpcao, QPainter *APintor,
                            const QWidget *AWidget = nullptr) const override;

    // The one palette kept for APaleta's colours (the same identity for every palette of those colours);
    // APaleta itself when a brush is not a plain colour.
    QPalette PaletaComum(const QPalette &APaleta) const;

private:
    mutable QHash<QByteArray, QPalette> FPaletas;
};

// Makes the application's style a TEstiloAplicacao over the style it has (once).
void InstalarEstiloAplicacao();
