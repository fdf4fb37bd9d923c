#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The width of a text in one font, to the 1/64 px the shaper works in: the same number
// QFontMetricsF::horizontalAdvance gives, without shaping every text. A shaped line is the sum of its glyphs'
// advances, and in the fonts a grid draws with a glyph's advance depends on itself and the glyph after it
// (the kerning pair): the advance of each pair of characters and of each character ending a text is shaped
// once, in the script the text is shaped in, and a text made of such characters is the sum of its pairs, but
// where the shaper starts a new run (every 4,096 characters), whose last character keeps its own advance.
// What does not hold to that is shaped whole, as before: a character outside the Latin ones a register holds
// (another script, a combining mark, a control), a pair the font draws as other glyphs (the "fi" ligature), a
// pair shaped in another font, and fonts with letter or word spacing or a forced capitalisation.
class TMedidaTexto final
{
public:
    explicit TMedidaTexto(const QFont &AFonte);

    // Whole pixels, rounded up (a text given exactly its rounded-down width is elided).
    int Largura(const QString &ATexto) { return EmPixels(Avanco(ATexto)); }
    static int EmPixels(qint64 AAvanco) { return int(AAvanco >= 0 ? (AAvanco + 63) / 64 : -(-AAvanco / 64)); }
    // In 1/64 px.
    qint64 Avanco(const QString &ATexto);
    // The advance when every pair of ATexto is known (or the text was shaped whole); otherwise false, its
    // pairs noted for FormarPendentes, which shapes all of them in one line: a list's texts then cost a line
    // for their new pairs instead of a shaping for each.
    bool AvancoConhecido(const QString &ATexto, qint64 &AAvanco);
    void FormarPendentes();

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
    using TItem = std::pair<std::int16_t, std::int16_t>; // a pair, or an ending (second -1)
    // The values in 1/64 px: each character's advance ending a text, and each pair's first advance, its rows
    // made when a character first starts a pair (a whole table at once would be fresh memory the system
    // hands over page by page on every first visit).
    struct TTabela
    {
        std::vector<std::int32_t> Fins;
        std::vector<std::vector<std::int32_t>> Pares;
        std::vector<TItem> Pendentes;
    };
    enum class TSoma
    {
        Somada,
        Pendente,
        Inteira
    };

    TSoma Somar(const QString &ATexto, bool AFormar, qint64 &AAvanco);
    qint64 AvancoFormado(const QString &ATexto);
    std::int32_t &Par(TTabela &ATabela, int APrimeiro, int ASegundo);
    void FormarPar(TContexto AContexto, int APrimeiro, int ASegundo);
    void FormarFim(TContexto AContexto, int AIndice);
    qsizetype FormarLote(TContexto AContexto, const std::vector<TItem> &APares, qsizetype ADesde,
                         qsizetype AFim, std::vector<qsizetype> &ASos);
    bool Formar(const QString &ATexto, QList<std::int32_t> &AAvancos);
    qreal FormarLinha(const QString &ATexto, QGlyphRun &ATrecho) const;
    TTabela &Tabela(TContexto AContexto);

    QFont FFonte;
    QFontMetricsF FMetricas;
    QRawFont FFonteBruta;
    bool FSomaValida = false;
    TTabela FTabelas[2];
    qint64 FFormacoes = 0;
};
