#include "framework/ui/medida_texto.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t Desconhecido = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Inseguro = Desconhecido + 1;
constexpr std::int32_t Pendente = Desconhecido + 2;
constexpr int K = TMedidaTexto::QuantidadeCaracteres;
// Qt shapes a line in runs of at most this many characters, each run apart: the last glyph of a run keeps
// its own advance, unkerned by the character that starts the next.
constexpr qsizetype CTrechoFormador = 4096;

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

qint64 TMedidaTexto::Avanco(const QString &ATexto)
{
    qint64 avanco = 0;
    Somar(ATexto, true, avanco);
    return avanco;
}

bool TMedidaTexto::AvancoConhecido(const QString &ATexto, qint64 &AAvanco)
{
    return Somar(ATexto, false, AAvanco) != TSoma::Pendente;
}

TMedidaTexto::TSoma TMedidaTexto::Somar(const QString &ATexto, bool AFormar, qint64 &AAvanco)
{
    AAvanco = 0;
    if (ATexto.isEmpty())
        return TSoma::Somada;
    const auto Inteira = [this, &ATexto, &AAvanco] {
        AAvanco = AvancoFormado(ATexto);
        return TSoma::Inteira;
    };
    if (!FSomaValida)
        return Inteira();
    const TCaracteres &caracteres = Caracteres();
    QVarLengthArray<std::int16_t, 64> indices;
    indices.reserve(ATexto.size());
    bool latino = false;
    for (const QChar caractere : ATexto) {
        const int indice = IndiceCaractere(caractere.unicode());
        if (indice < 0)
            return Inteira();
        latino = latino || caracteres.Latino[std::size_t(indice)];
        indices.append(std::int16_t(indice));
    }
    const TContexto contexto = latino ? ContextoLatino : ContextoComum;
    TTabela &tabela = Tabela(contexto);
    // A value not known yet is shaped now, or noted (once) for the line FormarPendentes shapes.
    bool pendente = false;
    const auto Somado = [&](std::int32_t &AValor, std::int16_t APrimeiro, std::int16_t ASegundo) {
        if (AValor == Desconhecido || AValor == Pendente) {
            if (!AFormar) {
                if (AValor == Desconhecido)
                    tabela.Pendentes.emplace_back(APrimeiro, ASegundo);
                AValor = Pendente;
                pendente = true;
                return true;
            }
            if (ASegundo < 0)
                FormarFim(contexto, APrimeiro);
            else
                FormarPar(contexto, APrimeiro, ASegundo);
        }
        if (AValor == Inseguro)
            return false;
        AAvanco += AValor;
        return true;
    };
    qsizetype fimDeTrecho = CTrechoFormador - 1;
    for (qsizetype i = 0; i + 1 < indices.size(); ++i) {
        bool somado = false;
        if (i == fimDeTrecho) {
            somado = Somado(tabela.Fins[std::size_t(indices[i])], indices[i], -1);
            fimDeTrecho += CTrechoFormador;
        } else
            somado = Somado(Par(tabela, indices[i], indices[i + 1]), indices[i], indices[i + 1]);
        if (!somado)
            return Inteira();
    }
    if (!Somado(tabela.Fins[std::size_t(indices.back())], indices.back(), -1))
        return Inteira();
    if (pendente) {
        AAvanco = 0;
        return TSoma::Pendente;
    }
    return TSoma::Somada;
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
        tabela.Pares.resize(std::size_t(K));
    }
    return tabela;
}

std::int32_t &TMedidaTexto::Par(TTabela &ATabela, int APrimeiro, int ASegundo)
{
    std::vector<std::int32_t> &linha = ATabela.Pares[std::size_t(APrimeiro)];
    if (linha.empty())
        linha.assign(std::size_t(K), Desconhecido);
    return linha[std::size_t(ASegundo)];
}

void TMedidaTexto::FormarPendentes()
{
    for (const TContexto contexto : {ContextoComum, ContextoLatino}) {
        TTabela &tabela = FTabelas[contexto];
        if (tabela.Pendentes.empty())
            continue;
        std::vector<TItem> pares;
        std::vector<std::int16_t> fins;
        for (const auto &[primeiro, segundo] : tabela.Pendentes) {
            if (segundo < 0)
                fins.push_back(primeiro);
            else
                pares.emplace_back(primeiro, segundo);
        }
        tabela.Pendentes.clear();
        // Lines of one run of the shaper each. A pair the line did not draw as its two glyphs is shaped
        // alone (which tells a ligature from a false alarm). A line that lost its way is made again from
        // where it did; past a few such, each pair alone.
        const qsizetype porLinha = (CTrechoFormador - 2) / 3;
        qsizetype desde = 0;
        int perdidas = 0;
        while (desde < qsizetype(pares.size())) {
            const qsizetype fim = std::min(qsizetype(pares.size()), desde + porLinha);
            std::vector<qsizetype> sos;
            const qsizetype ate = perdidas < 8 ? FormarLote(contexto, pares, desde, fim, sos) : desde;
            if (ate < fim)
                ++perdidas;
            if (ate == desde)
                sos.push_back(desde);
            for (const qsizetype item : sos)
                FormarPar(contexto, pares[std::size_t(item)].first, pares[std::size_t(item)].second);
            desde = std::max(ate, desde + 1);
        }
        for (const std::int16_t fim : fins)
            if (tabela.Fins[std::size_t(fim)] == Pendente)
                FormarFim(contexto, fim);
    }
}

// The text a pair or ending is shaped in, alone: in the Latin script a common character's pair takes a Latin
// letter and a space before it (a pair adjusts only its first glyph's advance).
static QString NoContexto(bool ALatinoPedido, bool ALatinoProprio, const QString &ATexto, int &AInicio)
{
    AInicio = ALatinoPedido && !ALatinoProprio ? 2 : 0;
    return AInicio ? QStringLiteral("a ") + ATexto : ATexto;
}

void TMedidaTexto::FormarPar(TContexto AContexto, int APrimeiro, int ASegundo)
{
    const TCaracteres &caracteres = Caracteres();
    TTabela &tabela = FTabelas[AContexto];
    std::int32_t &par = Par(tabela, APrimeiro, ASegundo);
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
        return;
    }
    par = avancos.at(inicio);
    std::int32_t &fim = tabela.Fins[std::size_t(ASegundo)];
    if (fim == Desconhecido || fim == Pendente)
        fim = avancos.at(inicio + 1);
}

void TMedidaTexto::FormarFim(TContexto AContexto, int AIndice)
{
    const TCaracteres &caracteres = Caracteres();
    std::int32_t &fim = FTabelas[AContexto].Fins[std::size_t(AIndice)];
    int inicio = 0;
    const QString texto = NoContexto(AContexto == ContextoLatino, caracteres.Latino[std::size_t(AIndice)],
                                     QString(QChar(caracteres.Caractere[std::size_t(AIndice)])), inicio);
    QList<std::int32_t> avancos;
    fim = Formar(texto, avancos) ? avancos.at(inicio) : Inseguro;
}

// ATexto shaped in one line of this font: its glyphs and the line's advance, or -1 when some glyph came from
// another font (in a run of its own, out of the line's order).
qreal TMedidaTexto::FormarLinha(const QString &ATexto, QGlyphRun &ATrecho) const
{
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
        return -1;
    ATrecho = trechos.front();
    return linha.horizontalAdvance();
}

// APares from ADesde to AFim (not included) in one line, each pair followed by a space: a pair's first
// advance is its own kerning, whatever follows the pair. The line is one run of the shaper (no pair is split
// between two runs, where it would not be kerned). The line's script is the context's: its common characters
// take the Latin script of any Latin letter in it, which a letter before them gives when no pair has one. A
// pair not drawn as its two glyphs of this font goes to ASos, the line read on from the next pair's glyphs (a
// ligature draws fewer); the index of the first pair the line could not be read to, AFim when it was read to
// its end.
qsizetype TMedidaTexto::FormarLote(TContexto AContexto, const std::vector<TItem> &APares, qsizetype ADesde,
                                   qsizetype AFim, std::vector<qsizetype> &ASos)
{
    ++FFormacoes;
    const TCaracteres &caracteres = Caracteres();
    const auto inicio = APares.begin() + ADesde;
    const auto fim = APares.begin() + AFim;
    bool latino = false;
    for (auto par = inicio; par != fim && !latino; ++par)
        latino = caracteres.Latino[std::size_t(par->first)] || caracteres.Latino[std::size_t(par->second)];
    QString texto;
    texto.reserve(3 * (AFim - ADesde) + 2);
    if (AContexto == ContextoLatino && !latino)
        texto += QStringLiteral("a ");
    const qsizetype prefixo = texto.size();
    for (auto par = inicio; par != fim; ++par) {
        texto += QChar(caracteres.Caractere[std::size_t(par->first)]);
        texto += QChar(caracteres.Caractere[std::size_t(par->second)]);
        texto += QLatin1Char(' ');
    }
    QGlyphRun trecho;
    if (FormarLinha(texto, trecho) < 0)
        return ADesde;
    const QList<quint32> glifos = trecho.glyphIndexes();
    const QList<QPointF> posicoes = trecho.positions();
    const QList<quint32> doMapa = FFonteBruta.glyphIndexesForString(texto);
    // Whether the glyphs from AGlifo are the map's glyphs of the characters from ACaractere, ATantos of them.
    const auto Iguais = [&](qsizetype AGlifo, qsizetype ACaractere, qsizetype ATantos) {
        if (AGlifo + ATantos > glifos.size() || AGlifo + ATantos > posicoes.size() ||
            ACaractere + ATantos > doMapa.size())
            return false;
        for (qsizetype i = 0; i < ATantos; ++i)
            if (glifos.at(AGlifo + i) != doMapa.at(ACaractere + i))
                return false;
        return true;
    };
    if (!Iguais(0, 0, prefixo))
        return ADesde;
    TTabela &tabela = FTabelas[AContexto];
    qsizetype glifo = prefixo;
    for (qsizetype item = ADesde; item < AFim; ++item) {
        const qsizetype caractere = prefixo + 3 * (item - ADesde);
        if (Iguais(glifo, caractere, 3)) {
            const auto [primeiro, segundo] = APares[std::size_t(item)];
            Par(tabela, primeiro, segundo) =
                EmSessentaQuatroAvos(posicoes.at(glifo + 1).x() - posicoes.at(glifo).x());
            glifo += 3;
            continue;
        }
        ASos.push_back(item);
        if (item + 1 == AFim)
            break;
        // The next pair's glyphs within a few of where this pair's should have ended.
        qsizetype proximo = -1;
        for (qsizetype tentativa = glifo; tentativa <= glifo + 6 && proximo < 0; ++tentativa)
            if (Iguais(tentativa, caractere + 3, 3))
                proximo = tentativa;
        if (proximo < 0)
            return item + 1;
        glifo = proximo;
    }
    return AFim;
}

// Each character's glyph advance in the shaped line, false when the line is not one glyph a character of
// this font (a ligature, a substituted glyph, a character drawn from another font).
bool TMedidaTexto::Formar(const QString &ATexto, QList<std::int32_t> &AAvancos)
{
    ++FFormacoes;
    QGlyphRun trecho;
    const qreal avanco = FormarLinha(ATexto, trecho);
    if (avanco < 0)
        return false;
    const QList<quint32> glifos = trecho.glyphIndexes();
    const QList<QPointF> posicoes = trecho.positions();
    if (glifos != FFonteBruta.glyphIndexesForString(ATexto) || posicoes.size() != ATexto.size())
        return false;
    AAvancos.clear();
    for (qsizetype i = 0; i < posicoes.size(); ++i) {
        const qreal seguinte = i + 1 < posicoes.size() ? posicoes.at(i + 1).x() : avanco;
        AAvancos.append(EmSessentaQuatroAvos(seguinte - posicoes.at(i).x()));
    }
    return true;
}
