/*
 * Reads lot rows and serial lines from text, compares what was read with what was shown, and
 * checks both lists against a line's quantity. Reading judges each row by itself; sums, counts and
 * date order are left to ConferirRastreabilidade, which takes the lists already read. No state is
 * kept between calls.
 */
#include "framework/domain/rastreabilidade_regras.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"

#include <QStringList>

#include <algorithm>

#include <optional>

namespace {

bool LerQuantidadeLote(const QString &ATexto, const TFormatSettings &AFormato, TNumeroDecimal &AValor)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasQuantidadeBase;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor) || *valor <= TNumeroDecimal::Zero())
        return false;
    // Assigned only after both tests, so a refused text leaves AValor as it was.
    AValor = *valor;
    return true;
}

} // namespace

bool TentarLerLotes(const QList<TLinhaLoteTexto> &ALinhas, const TFormatSettings &AFormato,
                    QList<TRastreabilidadeLote> &ALotes, QString &AErro)
{
    ALotes.clear();
    AErro.clear();
    // Rows gather here and reach ALotes only once all have read, so a failure in the third row
    // does not leave the first two behind.
    QList<TRastreabilidadeLote> lotes;
    for (const TLinhaLoteTexto &linha : ALinhas) {
        TRastreabilidadeLote lote;
        lote.Codigo = Trim(linha.Codigo);
        if (lote.Codigo.isEmpty())
            continue;
        // The first failing test decides the message: a row with a bad manufacture date and a bad
        // quantity is reported for the date. An empty expiry passes here, and
        // ConferirRastreabilidade decides whether the product needs one.
        if (!TRastreabilidadeDataParcial::TentarDeTextoFormatado(linha.Fabricacao, AFormato,
                                                                 lote.FabricadoEm))
            AErro = QStringLiteral("A fabricação do lote %s é inválida.");
        else if (!TRastreabilidadeDataParcial::TentarDeTextoFormatado(linha.Validade, AFormato,
                                                                      lote.ValidoAte))
            AErro = QStringLiteral("A validade do lote %s é inválida.");
        else if (!LerQuantidadeLote(linha.QuantidadeBase, AFormato, lote.QuantidadeBase))
            AErro = QStringLiteral("Informe uma quantidade-base positiva para o lote %s.");
        // AErro doubles as the failure flag of the chain above, so it must be empty when the loop
        // starts. Until this point it holds the message with its %s still unfilled.
        if (!AErro.isEmpty()) {
            AErro = Formatar(AErro, lote.Codigo);
            return false;
        }
        lotes.append(lote);
    }
    ALotes = lotes;
    return true;
}

QList<TRastreabilidadeLote> LerLotes(const QList<TLinhaLoteTexto> &ALinhas, const TFormatSettings &AFormato)
{
    QList<TRastreabilidadeLote> lotes;
    QString erro;
    if (!TentarLerLotes(ALinhas, AFormato, lotes, erro))
        throw EInvalidOperation(erro);
    return lotes;
}

QList<TRastreabilidadeSerie> LerSeries(const QString &ATexto)
{
    QList<TRastreabilidadeSerie> series;
    for (const QString &linha : ATexto.split(QLatin1Char('\n'))) {
        if (Trim(linha).isEmpty())
            continue;
        // A line without ";" still gives one part, so at(0) exists; at(1) does not, and CodigoLote
        // then stays empty.
        const QStringList partes = linha.split(QLatin1Char(';'));
        TRastreabilidadeSerie serie;
        serie.Numero = Trim(partes.at(0));
        if (partes.size() > 1)
            serie.CodigoLote = Trim(partes.at(1));
        series.append(serie);
    }
    return series;
}

bool MesmosLotesVistos(const QList<TRastreabilidadeLote> &ALidos,
                       const QList<TRastreabilidadeLote> &AMostrados)
{
    // Passing both ends of both lists makes lists of different lengths unequal instead of reading
    // past the shorter one.
    return std::equal(ALidos.cbegin(), ALidos.cend(), AMostrados.cbegin(), AMostrados.cend(),
                      [](const TRastreabilidadeLote &ALido, const TRastreabilidadeLote &AMostrado) {
                          // Only the shown code is trimmed, because TentarLerLotes already trimmed
                          // the read one: "L1" matches a shown " L1 ".
                          return ALido.Codigo == Trim(AMostrado.Codigo) &&
                                 ALido.FabricadoEm.MesmoValor(AMostrado.FabricadoEm) &&
                                 ALido.ValidoAte.MesmoValor(AMostrado.ValidoAte) &&
                                 ALido.QuantidadeBase == AMostrado.QuantidadeBase;
                      });
}

bool MesmasSeriesVistas(const QList<TRastreabilidadeSerie> &ALidas,
                        const QList<TRastreabilidadeSerie> &AMostradas)
{
    return std::equal(ALidas.cbegin(), ALidas.cend(), AMostradas.cbegin(), AMostradas.cend(),
                      [](const TRastreabilidadeSerie &ALida, const TRastreabilidadeSerie &AMostrada) {
                          return ALida.Numero == Trim(AMostrada.Numero) &&
                                 ALida.CodigoLote == Trim(AMostrada.CodigoLote);
                      });
}

TConferenciaRastreabilidade ConferirRastreabilidade(const TRastreabilidadeConfiguracaoProduto &AProduto,
                                                    const TNumeroDecimal &AQuantidade,
                                                    const TNumeroDecimal &AFator,
                                                    const QList<TRastreabilidadeLote> &ALotes,
                                                    const QList<TRastreabilidadeSerie> &ASeries,
                                                    const TOpcoesConferenciaRastreabilidade &AOpcoes)
{
    TConferenciaRastreabilidade conferencia;
    // Lots and serials are both measured against this one number, which is returned even when the
    // product controls neither.
    conferencia.QuantidadeBase = QuantidadeBase(AQuantidade, AFator, AOpcoes.Sinal);

    if (AProduto.ControlaLote) {
        TNumeroDecimal soma;
        // The loop ends at the first lot that fails, so IndiceLote names that one. The sum is then
        // incomplete, but it is not compared once a failure is set.
        for (qsizetype i = 0; i < ALotes.size() && conferencia.FalhaLotes == frNenhuma; ++i) {
            const TRastreabilidadeLote &lote = ALotes.at(i);
            // The order test gives partial dates the benefit of the doubt: made 2026-03-15 and
            // valid until 2026-03 passes, since March ends on the 31st, while valid until 2026-02
            // fails, since it ends on the 28th.
            if (AProduto.ControlaValidade && !lote.ValidoAte.TemValor())
                conferencia.FalhaLotes = frValidadeAusente;
            else if (AOpcoes.ConfereOrdemDatas && lote.FabricadoEm.TemValor() && lote.ValidoAte.TemValor() &&
                     lote.ValidoAte.FimDoPeriodo() < lote.FabricadoEm.InicioDoPeriodo())
                conferencia.FalhaLotes = frValidadeAntesFabricacao;
            if (conferencia.FalhaLotes != frNenhuma)
                conferencia.IndiceLote = i;
            soma = soma + lote.QuantidadeBase;
        }
        // Tested ahead of the sum so that an empty list is reported as frSemLote, even for a base
        // quantity of zero. Neither failure set here belongs to one lot, so IndiceLote stays -1.
        if (ALotes.isEmpty())
            conferencia.FalhaLotes = frSemLote;
        else if (conferencia.FalhaLotes == frNenhuma && soma != conferencia.QuantidadeBase)
            conferencia.FalhaLotes = frSomaLotesDiferente;
    }

    // Runs whatever the lots gave, so one call can report a failure of each kind. Three serials
    // close a base quantity of 3; two or four do not. The serials' lot codes are not matched
    // against ALotes.
    if (AProduto.ControlaNumeroSerie &&
        TNumeroDecimal::DeInteiro(ASeries.size()) != conferencia.QuantidadeBase)
        conferencia.FalhaSeries = frSeriesDiferentes;
    return conferencia;
}
