/*
 * Turns lots, serial numbers and partial dates into JSON, and reads a partial date back. The
 * writer for a whole line walks both lists and passes each entry to the lot or serial writer.
 * Those put ids and dates through two small helpers, which choose between value, null and omission
 * according to the caller's TDesconhecidoJSON. Nothing is kept between calls.
 */
#include "framework/domain/rastreabilidade_json.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/domain/json_numero_decimal.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int CCasasQuantidade = 6;

void AdicionarId(TJSONValor &AObjeto, const QString &ANome, qint64 AId, TDesconhecidoJSON ADesconhecido)
{
    // Negative ids take the same path as 0, so one never reaches the body as a number.
    if (AId > 0)
        AObjeto.AdicionarMembro(ANome, TJSONValor::Inteiro(AId));
    else if (ADesconhecido == TDesconhecidoJSON::Nulo)
        AObjeto.AdicionarMembro(ANome, TJSONValor::Nulo());
}

// At the precision it is known: a year, a month or a day.
void AdicionarData(TJSONValor &AObjeto, const QString &ANome, const TRastreabilidadeDataParcial &AData,
                   TDesconhecidoJSON ADesconhecido)
{
    // TemValor has to be asked first: the absent date's invariant text is empty and would
    // otherwise go out as a text member.
    if (AData.TemValor())
        AObjeto.AdicionarMembro(ANome, TJSONValor::Texto(AData.ParaTextoInvariante()));
    else if (ADesconhecido == TDesconhecidoJSON::Nulo)
        AObjeto.AdicionarMembro(ANome, TJSONValor::Nulo());
}

} // namespace

TJSONValor EscreverLoteRastreabilidadeJSON(const TRastreabilidadeLote &ALote, TDesconhecidoJSON ADesconhecido)
{
    TJSONValor objeto = TJSONValor::Objeto();
    AdicionarId(objeto, u"id_produto_lote"_s, ALote.Id, ADesconhecido);
    objeto.AdicionarMembro(u"codigo_lote"_s, TJSONValor::Texto(ALote.Codigo));
    AdicionarData(objeto, u"fabricado_em"_s, ALote.FabricadoEm, ADesconhecido);
    AdicionarData(objeto, u"valido_ate"_s, ALote.ValidoAte, ADesconhecido);
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_base"_s, ALote.QuantidadeBase, CCasasQuantidade);
    return objeto;
}

TJSONValor EscreverSerieRastreabilidadeJSON(const TRastreabilidadeSerie &ASerie,
                                            TDesconhecidoJSON ADesconhecido)
{
    TJSONValor objeto = TJSONValor::Objeto();
    AdicionarId(objeto, u"id_produto_numero_serie"_s, ASerie.Id, ADesconhecido);
    objeto.AdicionarMembro(u"numero_serie"_s, TJSONValor::Texto(ASerie.Numero));
    // The lot's id and code are written independently: with IdLote 0 and Omitir the object still
    // carries "codigo_lote".
    AdicionarId(objeto, u"id_produto_lote"_s, ASerie.IdLote, ADesconhecido);
    objeto.AdicionarMembro(u"codigo_lote"_s, TJSONValor::Texto(ASerie.CodigoLote));
    return objeto;
}

void AdicionarRastreabilidadeJSON(TJSONValor &AObjeto, const QList<TRastreabilidadeLote> &ALotes,
                                  const QList<TRastreabilidadeSerie> &ASeries,
                                  TDesconhecidoJSON ADesconhecido)
{
    TJSONValor lotes = TJSONValor::Lista();
    for (const TRastreabilidadeLote &lote : ALotes)
        lotes.AdicionarItem(EscreverLoteRastreabilidadeJSON(lote, ADesconhecido));
    AObjeto.AdicionarMembro(u"lotes"_s, lotes);
    TJSONValor series = TJSONValor::Lista();
    for (const TRastreabilidadeSerie &serie : ASeries)
        series.AdicionarItem(EscreverSerieRastreabilidadeJSON(serie, ADesconhecido));
    AObjeto.AdicionarMembro(u"series"_s, series);
}

TRastreabilidadeDataParcial LerDataParcialJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    TRastreabilidadeDataParcial data;
    const TJSONValor *membro = AObjeto.Membro(ANome);
    // The pointer test comes first because a missing member leaves nothing to ask EhNulo of.
    if (!membro || membro->EhNulo())
        return data;
    // The type is tested before the text is taken. A blank text passes as the absent date, while
    // "2026-13" raises.
    if (!membro->EhTexto() ||
        !TRastreabilidadeDataParcial::TentarDeTextoInvariante(membro->ValorTexto(), data))
        throw EInvalidOpException(Formatar(u"A API retornou uma data parcial inválida em %s."_s, ANome));
    return data;
}

TJSONValor DataParcialOuNuloJSON(const TRastreabilidadeDataParcial &AData)
{
    // There is always a value to add here, unlike in AdicionarData, which may leave the member
    // out.
    return AData.TemValor() ? TJSONValor::Texto(AData.ParaTextoInvariante()) : TJSONValor::Nulo();
}
