/*
 * Turns the manifest enumerations into the texts kept in JSON and ini files, and back. Each
 * enumeration has one table, read in both directions by the same pair of templates, so writing and
 * reading cannot disagree about a text. A value with no row, such as a number cast into the
 * enumeration, yields an empty text, and the channel check rests on that. Nothing here changes
 * after start-up, so calls may come in any order.
 */
#include "update-client/manifesto_tipos.h"

#include <array>
#include <utility>

namespace {

// A channel without a row here is refused by EhCanalValido. These texts are also folder names in
// the paths of the acceptance record and of the packages, so changing one makes existing files be
// looked for elsewhere.
constexpr std::array<std::pair<TAtualizacaoCanal, QLatin1StringView>, 3> CTextosCanais{{
    {TAtualizacaoCanal::caDesenvolvimento, QLatin1StringView("desenvolvimento")},
    {TAtualizacaoCanal::caPiloto, QLatin1StringView("piloto")},
    {TAtualizacaoCanal::caEstavel, QLatin1StringView("estavel")},
}};
constexpr std::array<std::pair<TAtualizacaoArquitetura, QLatin1StringView>, 2> CArquiteturas{{
    {TAtualizacaoArquitetura::aaWin32, QLatin1StringView("win32")},
    {TAtualizacaoArquitetura::aaWin64, QLatin1StringView("win64")},
}};
constexpr std::array<std::pair<TAtualizacaoManifestoSituacao, QLatin1StringView>, 2> CSituacoes{{
    {TAtualizacaoManifestoSituacao::smAtivo, QLatin1StringView("ativo")},
    {TAtualizacaoManifestoSituacao::smSuspenso, QLatin1StringView("suspenso")},
}};

template<typename TEnum, std::size_t N>
QString Texto(const std::array<std::pair<TEnum, QLatin1StringView>, N> &ATabela, TEnum AValor)
{
    for (const auto &[valor, texto] : ATabela) {
        if (valor == AValor)
            return texto;
    }
    return {};
}

template<typename TEnum, std::size_t N>
bool TentarLer(const std::array<std::pair<TEnum, QLatin1StringView>, N> &ATabela, const QString &ATexto,
               TEnum &AValor)
{
    for (const auto &[valor, texto] : ATabela) {
        if (ATexto == texto) {
            AValor = valor;
            return true;
        }
    }
    return false;
}

} // namespace

QString TextoCanal(TAtualizacaoCanal ACanal)
{
    return Texto(CTextosCanais, ACanal);
}

QString TextoArquitetura(TAtualizacaoArquitetura AArquitetura)
{
    return Texto(CArquiteturas, AArquitetura);
}

QString TextoSituacao(TAtualizacaoManifestoSituacao ASituacao)
{
    return Texto(CSituacoes, ASituacao);
}

bool TentarLerCanal(const QString &ATexto, TAtualizacaoCanal &AValor)
{
    return TentarLer(CTextosCanais, ATexto, AValor);
}

bool TentarLerArquitetura(const QString &ATexto, TAtualizacaoArquitetura &AValor)
{
    return TentarLer(CArquiteturas, ATexto, AValor);
}

bool TentarLerSituacao(const QString &ATexto, TAtualizacaoManifestoSituacao &AValor)
{
    return TentarLer(CSituacoes, ATexto, AValor);
}

bool EhCanalValido(TAtualizacaoCanal ACanal)
{
    return !TextoCanal(ACanal).isEmpty();
}

bool EhHexadecimalMinusculo(const QString &ATexto)
{
    // The length is not judged here: a caller that needs a SHA-256 also tests for 64 characters,
    // as NomeArquivoPacote does.
    for (const QChar c : ATexto) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

TAtualizacaoAlvo TAtualizacaoAlvo::Create(const QString &AProduto, TAtualizacaoCanal ACanal,
                                          TAtualizacaoArquitetura AArquitetura, const QString &AVersaoPublica,
                                          int ABuild)
{
    return {AProduto, ACanal, AArquitetura, AVersaoPublica, ABuild};
}
