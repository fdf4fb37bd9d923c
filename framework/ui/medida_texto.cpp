#include "framework/ui/medida_texto.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t Desconhecido = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Inseguro = Desconhecido + 1;
constexpr int K = TMedidaTexto::QuantidadeCaracteres;

// Beyond Latin-1, the punctuation a register's texts pick up from other programs: dashes, curly quotes, the
// bullet, the ellipsis and the euro sign.
constexpr std::array<char16_t, 9> CExtras = {u'\u2013', u'\u2014', u'\u2018', u'\u2019', u'\u201C',
                                             u'\u201D', u'\u2022', u'\u2026', u'\u20AC'};

struct TCaracteres
{
    std::array<char16_t, K> Caractere{};
    std::array<bool, K> Latino{};
};

const TCaracteres &Caracteres()
{
    static const TCaracteres caracteres = [] {
        TCaracteres c;
        for (int codigo = 0; codigo < 0x2100; ++codigo) {
            const int indice = TMedidaTexto::IndiceCaractere(char16_t(codigo));
            if (indice < 0)
                continue;
            c.Caractere[std::size_t(indice)] = char16_t(codigo);
            c.Latino[std::size_t(indice)] = QChar(char16_t(codigo)).script() == QChar::Script_Latin;
        }
        return c;
    }();
    return caracteres;
}

std::int32_t EmSessentaQuatroAvos(qreal AValor)
{
    return std::int32_t(std::lround(AValor * 64));
}

} // namespace

TMedidaTexto::TMedidaTexto(const QFont &AFonte)
    : FFonte(AFonte)
    , FMetricas(AFonte)
    , FFonteBruta(QRawFont::fromFont(AFonte))
{
    // Spacing is added between glyphs and capitalisation changes the characters: the pairs would no longer
    // add up to the shaped line.
    FSomaValida = FFonteBruta.isValid() && AFonte.capitalization() == QFont::MixedCase &&
                  AFonte.letterSpacing() == 0 && AFonte.wordSpacing() == 0;
}

int TMedidaTexto::IndiceCaractere(char16_t ACaractere)
{
    if (ACaractere >= 0x20 && ACaractere <= 0x7E)
        return ACaractere - 0x20;
    if (ACaractere >= 0xA0 && ACaractere <= 0xAC)
        return 95 + (ACaractere - 0xA0);
    // The soft hyphen (0xAD) is left to the shaper: it draws nothing unless a line breaks there.
    if (ACaractere >= 0xAE && ACaractere <= 0xFF)
        return 108 + (ACaractere - 0xAE);
    for (std::size_t i = 0; i < CExtras.size(); ++i)
        if (CExtras[i] == ACaractere)
            return K - int(CExtras.size()) + int(i);
    return -1;
}

int TMedidaTexto::Largura(const QString &ATexto)
{
    const qint64 avanco = Avanco(ATexto);
    return int(avanco >= 0 ? (avanco + 63) / 64 : -(-avanco / 64));
}

qint64 TMedidaTexto::Avanco(const QString &ATexto)
{
    if (ATexto.isEmpty())
        return 0;
    if (!FSomaValida)
        return AvancoFormado(ATexto);
    const TCaracteres &caracteres = Caracteres();
    QVarLengthArray<std::int16_t, 64> indices;
    indices.reserve(ATexto.size());
    bool latino = false;
    for (const QChar caractere : ATexto) {
        const int indice = IndiceCaractere(caractere.unicode());
        if (indice < 0)
            return AvancoFormado(ATexto);
        latino = latino || caracteres.Latino[std::size_t(indice)];
        indices.append(std::int16_t(indice));
    }
    const TContexto contexto = latino ? ContextoLatino : ContextoComum;
    TTabela &tabela = Tabela(contexto);
    qint64 soma = 0;
    for (qsizetype i = 0; i + 1 < indices.size(); ++i) {
        std::int32_t &par = tabela.Pares[std::size_t(indices[i]) * K + std::size_t(indices[i + 1])];
        if (par == Desconhecido && !FormarPar(contexto, indices[i], indices[i + 1]))
            return AvancoFormado(ATexto);
        if (par == Inseguro)
            return AvancoFormado(ATexto);
        soma += par;
    }
    std::int32_t &fim = tabela.Fins[std::size_t(indices.back())];
    if (fim == Desconhecido && !FormarFim(contexto, indices.back()))
        return AvancoFormado(ATexto);
    if (fim == Inseguro)
        return AvancoFormado(ATexto);
    return soma + fim;
}

qint64 TMedidaTexto::AvancoFormado(const QString &ATexto)
{
    ++FFormacoes;
    return std::llround(FMetricas.horizontalAdvance(ATexto) * 64);
}

TMedidaTexto::TTabela &TMedidaTexto::Tabela(TContexto AContexto)
{
    TTabela &tabela = FTabelas[AContexto];
    if (tabela.Fins.empty()) {
        tabela.Fins.assign(std::size_t(K), Desconhecido);
        tabela.Pares.assign(std::size_t(K) * K, Desconhecido);
    }
    return tabela;
}

// A common character's pair shaped in the Latin script: a Latin letter and a space before it set the script,
// and a pair adjusts only the first glyph's advance.
static QString NoContexto(bool ALatinoPedido, bool ALatinoProprio, const QString &ATexto, int &AInicio)
{
    AInicio = ALatinoPedido && !ALatinoProprio ? 2 : 0;
    return AInicio ? QStringLiteral("a ") + ATexto : ATexto;
}

bool TMedidaTexto::FormarPar(TContexto AContexto, int APrimeiro, int ASegundo)
{
    const TCaracteres &caracteres = Caracteres();
    TTabela &tabela = FTabelas[AContexto];
    std::int32_t &par = tabela.Pares[std::size_t(APrimeiro) * K + std::size_t(ASegundo)];
    int inicio = 0;
    const QString texto =
        NoContexto(AContexto == ContextoLatino,
                   caracteres.Latino[std::size_t(APrimeiro)] || caracteres.Latino[std::size_t(ASegundo)],
                   QString(QChar(caracteres.Caractere[std::size_t(APrimeiro)])) +
                       QChar(caracteres.Caractere[std::size_t(ASegundo)]),
                   inicio);
    QList<std::int32_t> avancos;
    if (!Formar(texto, avancos)) {
        par = Inseguro;
        return false;
    }
    par = avancos.at(inicio);
    std::int32_t &fim = tabela.Fins[std::size_t(ASegundo)];
    if (fim == Desconhecido)
        fim = avancos.at(inicio + 1);
    return true;
}

bool TMedidaTexto::FormarFim(TContexto AContexto, int AIndice)
{
    const TCaracteres &caracteres = Caracteres();
    std::int32_t &fim = FTabelas[AContexto].Fins[std::size_t(AIndice)];
    int inicio = 0;
    const QString texto = NoContexto(AContexto == ContextoLatino, caracteres.Latino[std::size_t(AIndice)],
                                     QString(QChar(caracteres.Caractere[std::size_t(AIndice)])), inicio);
    QList<std::int32_t> avancos;
    if (!Formar(texto, avancos)) {
        fim = Inseguro;
        return false;
    }
    fim = avancos.at(inicio);
    return true;
}

// Each character's glyph advance in the shaped line, false when the line is not one glyph a character of
// this font (a ligature, a substituted glyph, a character drawn from another font).
bool TMedidaTexto::Formar(const QString &ATexto, QList<std::int32_t> &AAvancos)
{
    ++FFormacoes;
    QTextLayout layout(ATexto, FFonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opcao);
    layout.beginLayout();
    QTextLine linha = layout.createLine();
    linha.setNumColumns(int(ATexto.size()));
    layout.endLayout();
    const QList<QGlyphRun> trechos = layout.glyphRuns();
    if (trechos.size() != 1 || trechos.front().rawFont() != FFonteBruta)
        return false;
    const QList<quint32> glifos = trechos.front().glyphIndexes();
    const QList<QPointF> posicoes = trechos.front().positions();
    if (glifos != FFonteBruta.glyphIndexesForString(ATexto) || posicoes.size() != ATexto.size())
        return false;
    AAvancos.clear();
    for (qsizetype i = 0; i < posicoes.size(); ++i) {
        const qreal seguinte = i + 1 < posicoes.size() ? posicoes.at(i + 1).x() : linha.horizontalAdvance();
        AAvancos.append(EmSessentaQuatroAvos(seguinte - posicoes.at(i).x()));
    }
    return true;
}
