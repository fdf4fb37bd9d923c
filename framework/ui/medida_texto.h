#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <vector>

// The width of a text in one font, to the 1/64 px the shaper works in: the same number
// QFontMetricsF::horizontalAdvance gives, without shaping every text. A shaped line is the sum of its glyphs'
// advances, and in the fonts a grid draws with a glyph's advance depends on itself and the glyph after it
// (the kerning pair): the advance of each pair of characters and of each character ending a text is shaped
// once, in the script the text is shaped in, and a text made of such characters is the sum of its pairs. What
// does not hold to that is shaped whole, as before: a character outside the Latin ones a register holds
// (another script, a combining mark, a control), a pair the font draws as other glyphs (the "fi" ligature), a
// pair shaped in another font, and fonts with letter or word spacing or a forced capitalisation.
class TMedidaTexto final
{
public:
    explicit TMedidaTexto(const QFont &AFonte);

    // Whole pixels, rounded up (a text given exactly its rounded-down width is elided).
    int Largura(const QString &ATexto);
    // In 1/64 px.
    qint64 Avanco(const QString &ATexto);

    // How many times a text, a pair or a character was handed to the shaper: what a test of speed counts.
    qint64 QuantidadeFormacoes() const { return FFormacoes; }

    // The characters whose pairs are summed; the others send their text to the shaper.
    static int IndiceCaractere(char16_t ACaractere);
    static constexpr int QuantidadeCaracteres = 199;

private:
    // The script a text is shaped in (the fonts may kern a pair apart in each): Latin when any of its
    // characters is a Latin letter, common (digits, spaces, punctuation alone) otherwise.
    enum TContexto
    {
        ContextoComum = 0,
        ContextoLatino = 1
    };
    struct TTabela
    {
        std::vector<std::int32_t> Fins;
        std::vector<std::int32_t> Pares;
    };

    qint64 AvancoFormado(const QString &ATexto);
    bool FormarPar(TContexto AContexto, int APrimeiro, int ASegundo);
    bool FormarFim(TContexto AContexto, int AIndice);
    bool Formar(const QString &ATexto, QList<std::int32_t> &AAvancos);
    TTabela &Tabela(TContexto AContexto);

    QFont FFonte;
    QFontMetricsF FMetricas;
    QRawFont FFonteBruta;
    bool FSomaValida = false;
    TTabela FTabelas[2];
    qint64 FFormacoes = 0;
};
