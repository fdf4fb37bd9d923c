/*
 * Decides what may leave the stock for one traced sale line, by lot or by serial number, and words
 * the messages that go with it. The functions keep no state: the caller passes in the item, the
 * grid or the list of serials, and only LerLote and LerSerie change what they receive. Grid
 * amounts stay as text, one row per entry of LotesDisponiveis in the same order, and are parsed
 * again by each check. Readings fill the grid or the list, ConferirLotes and ConferirSeries
 * describe progress, RecusaConfirmacaoRastreio decides whether to confirm, and LotesDaGrade and
 * SeriesSaida then build the result.
 */
#include "sales/venda_rastreio_regras.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_quantidade.h"

using namespace Qt::StringLiterals;

namespace {

// These go out in PaletaSituacao next to the Situacao text, so the two must be set together.
constexpr int PaletaConfere = 13;
constexpr int PaletaConfira = 15;

// The day-first format is fixed here, while quantities follow FormatSettings.
QString TextoData(const QDate &AData)
{
    return AData.toString(u"dd/MM/yyyy"_s);
}

// The index found is also the row in the grid, because both follow the order of LotesDisponiveis.
// Returns -1 when no code matches.
int IndiceLoteDisponivel(const TVendaRastreabilidadeItem &AItem, const QString &ACodigo)
{
    for (int i = 0; i < AItem.LotesDisponiveis.size(); ++i)
        if (MesmoTextoASCII(AItem.LotesDisponiveis.at(i).Codigo, ACodigo))
            return i;
    return -1;
}

// The pointer goes into AItem's own list, so it holds only while that list is alive and unchanged;
// LerSerie copies the entry when it accepts it.
const TVendaSerieDisponivel *SerieDisponivel(const TVendaRastreabilidadeItem &AItem, const QString &ANumero)
{
    for (const TVendaSerieDisponivel &serie : AItem.SeriesDisponiveis)
        if (MesmoTextoASCII(serie.Numero, ANumero))
            return &serie;
    return nullptr;
}

// Compares identifiers rather than the text read, so two readings that resolve to the same entry
// count as a duplicate.
bool SerieJaLida(const QList<TVendaSerieDisponivel> &ASeries, qint64 AId)
{
    for (const TVendaSerieDisponivel &serie : ASeries)
        if (serie.IdProdutoNumeroSerie == AId)
            return true;
    return false;
}

// Quantidades may have fewer rows than there are lots. A missing row counts as blank, which
// LerQuantidadeLote reads as zero.
QString QuantidadeDaLinha(const TGradeLotesRastreio &AGrade, int ALinha)
{
    return ALinha < AGrade.Quantidades.size() ? AGrade.Quantidades.at(ALinha) : QString();
}

} // namespace

// A product that controls both lot and serial goes by its serials, since each serial already
// brings its lot along.
bool ControlaSomenteLote(const TVendaRastreabilidadeItem &AItem)
{
    return AItem.ControlaLote && !AItem.ControlaNumeroSerie;
}

// For serials the count must equal the quantity exactly. For lots it is enough that some were
// given or suggested; amounts are not compared here, as that is the work of
// RecusaConfirmacaoRastreio.
bool SaidaCompleta(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida)
{
    if (AItem.ControlaNumeroSerie)
        return TNumeroDecimal::DeInteiro(ASaida.Series.size()) == AItem.QuantidadeBase;
    return !ASaida.Lotes.isEmpty() || !AItem.LotesSugeridos.isEmpty();
}

// Lots given by the user take precedence over the suggestion, which is shown only while none were
// given.
QString ResumoSaida(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida)
{
    if (AItem.ControlaNumeroSerie)
        return Formatar(u"%d de %s série(s) lida(s)"_s, ASaida.Series.size(),
                        TextoQuantidadeRastreio(AItem.QuantidadeBase));
    if (!ASaida.Lotes.isEmpty())
        return u"Informado: "_s + DescreverLotes(ASaida.Lotes);
    if (!AItem.LotesSugeridos.isEmpty())
        return u"Sugestão: "_s + DescreverLotes(AItem.LotesSugeridos);
    return u"Falta lote com saldo"_s;
}

QString DescreverLotes(const QList<TVendaLoteSaida> &ALotes)
{
    QStringList partes;
    for (const TVendaLoteSaida &lote : ALotes)
        partes.append(
            Formatar(u"%s (%s)"_s, lote.Lote.Codigo, TextoQuantidadeRastreio(lote.Lote.QuantidadeBase)));
    return partes.join(u", "_s);
}

// Must use the same FormatSettings as LerQuantidadeLote, because the text written here into the
// grid is parsed back from it.
QString TextoQuantidadeRastreio(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoFormatado(FormatSettings());
}

// Returns nullopt for text that cannot be read under these options. Blank is not an error but
// zero, and callers that dereference the result for a blank row depend on that.
std::optional<TNumeroDecimal> LerQuantidadeLote(const QString &ATexto)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasQuantidadeBase;
    opcoes.PermiteNegativo = false;
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, FormatSettings(), opcoes, valor))
        return std::nullopt;
    return valor;
}

// One unreadable amount voids the whole sum. A sum that succeeds therefore also proves that each
// text in the list can be read, which lets callers dereference LerQuantidadeLote afterwards.
std::optional<TNumeroDecimal> SomarQuantidadesLotes(const QStringList &AQuantidades)
{
    TNumeroDecimal soma;
    for (const QString &texto : AQuantidades) {
        const std::optional<TNumeroDecimal> quantidade = LerQuantidadeLote(texto);
        if (!quantidade)
            return std::nullopt;
        soma = soma + *quantidade;
    }
    return soma;
}

// Gives one text per available lot, blank where ALotes has nothing for it, so the rows stay
// aligned with the grid. A lot in ALotes that is no longer available gets no row.
QStringList QuantidadesDosLotes(const TVendaRastreabilidadeItem &AItem, const QList<TVendaLoteSaida> &ALotes)
{
    QStringList quantidades;
    for (const TVendaLoteDisponivel &disponivel : AItem.LotesDisponiveis) {
        QString texto;
        for (const TVendaLoteSaida &lote : ALotes)
            if (lote.Lote.Id == disponivel.IdProdutoLote)
                texto = TextoQuantidadeRastreio(lote.Lote.QuantidadeBase);
        quantidades.append(texto);
    }
    return quantidades;
}

TConferenciaLotes ConferirLotes(const TVendaRastreabilidadeItem &AItem, const TGradeLotesRastreio &AGrade)
{
    TConferenciaLotes conferencia;
    if (AGrade.Informado)
        conferencia.Origem = u"Informado por você. Para voltar ao que o sistema sugeriu, use a sugestão."_s;
    else if (AItem.LotesSugeridos.isEmpty() && AItem.LotesDisponiveis.isEmpty())
        conferencia.Origem = u"Nenhum lote deste local está dentro da validade e com saldo."_s;
    else if (AItem.LotesSugeridos.isEmpty())
        conferencia.Origem = u"Os lotes deste local, dentro da validade, não somam a quantidade do item."_s;
    else
        conferencia.Origem =
            u"Sugestão do sistema: sai primeiro o lote que vence antes. Leia ou mude um lote "
            u"para escolher outro."_s;
    // Going back is offered only when the user has replaced the suggestion and there is one to
    // return to.
    conferencia.UsarSugestao = AGrade.Informado && !AItem.LotesSugeridos.isEmpty();

    // Starts as not matching, so the early return for an invalid amount already carries the right
    // status.
    conferencia.Situacao = u"Confira as quantidades"_s;
    conferencia.PaletaSituacao = PaletaConfira;
    const std::optional<TNumeroDecimal> soma = SomarQuantidadesLotes(AGrade.Quantidades);
    if (!soma) {
        conferencia.Soma = u"Há uma quantidade inválida na grade."_s;
        return conferencia;
    }
    conferencia.Soma = Formatar(u"Saem %s de %s"_s, TextoQuantidadeRastreio(*soma),
                                TextoQuantidadeRastreio(AItem.QuantidadeBase));
    // A matching total is not enough. With 10 to leave, 7 and 3 add up, but if the first lot has a
    // balance of 6 the status stays at "Confira as quantidades".
    bool confere = *soma == AItem.QuantidadeBase;
    for (int i = 0; confere && i < AItem.LotesDisponiveis.size(); ++i)
        confere = *LerQuantidadeLote(QuantidadeDaLinha(AGrade, i)) <= AItem.LotesDisponiveis.at(i).SaldoBase;
    if (confere) {
        conferencia.Situacao = u"Quantidades conferem"_s;
        conferencia.PaletaSituacao = PaletaConfere;
    }
    return conferencia;
}

// Each reading takes as much as it can from the lot. For an item of 10 with lots A (balance 6) and
// B (balance 8), reading A writes 6 and reading B writes the missing 4; reading A again changes
// nothing and only warns.
TLeituraLote LerLote(const TVendaRastreabilidadeItem &AItem, TGradeLotesRastreio &AGrade,
                     const QString &ATexto)
{
    TLeituraLote leitura;
    const QString codigo = Trim(ATexto);
    if (codigo.isEmpty())
        return leitura;
    const int linha = IndiceLoteDisponivel(AItem, codigo);
    if (linha < 0) {
        leitura.Desfecho = TDesfechoLeitura::dlRecusada;
        leitura.Aviso = Formatar(
            u"O lote %s não pode sair deste local: ele não está aqui, venceu ou não tem saldo."_s, codigo);
        return leitura;
    }
    // The row is written by index further down, so the list must first be as long as the list of
    // lots.
    while (AGrade.Quantidades.size() < AItem.LotesDisponiveis.size())
        AGrade.Quantidades.append(QString());
    // The first accepted code drops the suggested amounts. If they stayed, the total would usually
    // be complete already and the lot read would have nothing left to take.
    if (!AGrade.Informado) {
        for (QString &quantidade : AGrade.Quantidades)
            quantidade.clear();
        AGrade.Informado = true;
    }
    const std::optional<TNumeroDecimal> soma = SomarQuantidadesLotes(AGrade.Quantidades);
    if (!soma) {
        leitura.Desfecho = TDesfechoLeitura::dlRecusada;
        leitura.Aviso = u"Corrija a quantidade inválida na grade antes de ler."_s;
        return leitura;
    }
    const TNumeroDecimal atual = *LerQuantidadeLote(AGrade.Quantidades.at(linha));
    const TNumeroDecimal falta = AItem.QuantidadeBase - *soma;
    // What this lot can still give beyond its row. It is zero or negative when the typed amount
    // has reached or passed the balance.
    const TNumeroDecimal resta = AItem.LotesDisponiveis.at(linha).SaldoBase - atual;
    if (falta <= TNumeroDecimal::Zero())
        leitura.Aviso =
            u"Os lotes já somam a quantidade do item. Para trocar, apague a quantidade de um lote na grade."_s;
    else if (resta <= TNumeroDecimal::Zero())
        leitura.Aviso = Formatar(u"Todo o saldo do lote %s já está saindo."_s, codigo);
    else
        AGrade.Quantidades[linha] = TextoQuantidadeRastreio(atual + (resta < falta ? resta : falta));
    // The lot was recognised, so this counts as read even when the amount did not change and a
    // warning is set; Linha lets the caller find the row.
    leitura.Desfecho = TDesfechoLeitura::dlLida;
    leitura.Linha = linha;
    return leitura;
}

TLeituraSerie LerSerie(const TVendaRastreabilidadeItem &AItem, QList<TVendaSerieDisponivel> &ASeries,
                       const QString &ATexto, const QDate &AHoje)
{
    TLeituraSerie leitura;
    const QString numero = Trim(ATexto);
    if (numero.isEmpty())
        return leitura;
    // Refused unless the last branch accepts it. The duplicate test comes before the full-count
    // test, so a repeated serial is reported as such even when the list is complete. A lot whose
    // validity ends today still passes, and one without a valid date skips that test.
    leitura.Desfecho = TDesfechoLeitura::dlRecusada;
    const TVendaSerieDisponivel *serie = SerieDisponivel(AItem, numero);
    if (!serie)
        leitura.Aviso = Formatar(u"A série %s não está neste local."_s, numero);
    else if (SerieJaLida(ASeries, serie->IdProdutoNumeroSerie))
        leitura.Aviso = Formatar(u"A série %s já foi lida."_s, numero);
    else if (serie->LoteValidoAte.isValid() && serie->LoteValidoAte < AHoje)
        leitura.Aviso = Formatar(u"A série %s é do lote %s, que venceu em %s."_s, numero, serie->CodigoLote,
                                 TextoData(serie->LoteValidoAte));
    else if (TNumeroDecimal::DeInteiro(ASeries.size()) >= AItem.QuantidadeBase)
        leitura.Aviso = u"Todas as séries deste item já foram lidas."_s;
    else {
        ASeries.append(*serie);
        leitura.Desfecho = TDesfechoLeitura::dlLida;
    }
    return leitura;
}

// Rebuilds the list in the order of the earlier reading. A serial no longer available is left out,
// so the count may drop and need new readings.
QList<TVendaSerieDisponivel> SeriesDaSaida(const TVendaRastreabilidadeItem &AItem,
                                           const TVendaSaidaItem &ASaida)
{
    QList<TVendaSerieDisponivel> series;
    for (const TVendaSerieSaida &saida : ASaida.Series)
        for (const TVendaSerieDisponivel &disponivel : AItem.SeriesDisponiveis)
            if (disponivel.IdProdutoNumeroSerie == saida.Id) {
                series.append(disponivel);
                break;
            }
    return series;
}

QString TextoSerieLida(const TVendaRastreabilidadeItem &AItem, const TVendaSerieDisponivel &ASerie)
{
    if (!AItem.ControlaLote)
        return ASerie.Numero;
    return Formatar(u"%s    lote %s"_s, ASerie.Numero, ASerie.CodigoLote);
}

TConferenciaSeries ConferirSeries(const TVendaRastreabilidadeItem &AItem, int ALidas)
{
    TConferenciaSeries conferencia;
    conferencia.Contagem =
        Formatar(u"Lidas %d de %s"_s, ALidas, TextoQuantidadeRastreio(AItem.QuantidadeBase));
    if (TNumeroDecimal::DeInteiro(ALidas) == AItem.QuantidadeBase) {
        conferencia.Situacao = u"Séries conferidas"_s;
        conferencia.PaletaSituacao = PaletaConfere;
    } else {
        conferencia.Situacao = u"Falta conferir séries"_s;
        conferencia.PaletaSituacao = PaletaConfira;
    }
    return conferencia;
}

// An empty Mensagem means nothing prevents confirming. NaGrade may be true without a message, so
// it only says where to correct when there is one.
TRecusaConfirmacao RecusaConfirmacaoRastreio(const TVendaRastreabilidadeItem &AItem,
                                             const TGradeLotesRastreio &AGrade, int ASeriesLidas)
{
    TRecusaConfirmacao recusa;
    if (AItem.ControlaNumeroSerie) {
        if (TNumeroDecimal::DeInteiro(ASeriesLidas) != AItem.QuantidadeBase)
            recusa.Mensagem =
                Formatar(u"Leia uma série por unidade: são %s unidade(s) e %d série(s) lida(s)."_s,
                         TextoQuantidadeRastreio(AItem.QuantidadeBase), ASeriesLidas);
        return recusa;
    }
    if (!ControlaSomenteLote(AItem))
        return recusa;
    // An untouched suggestion is accepted without checking the grid's amounts.
    if (!AGrade.Informado) {
        if (AItem.LotesSugeridos.isEmpty())
            recusa.Mensagem = u"Os lotes deste local, dentro da validade, não somam a quantidade do item."_s;
        return recusa;
    }
    recusa.NaGrade = true;
    const std::optional<TNumeroDecimal> soma = SomarQuantidadesLotes(AGrade.Quantidades);
    if (!soma) {
        recusa.Mensagem = u"Há uma quantidade inválida na grade de lotes."_s;
        return recusa;
    }
    // Balances are checked before the total, so the message names the lot at fault even when the
    // sum is right.
    for (int i = 0; i < AItem.LotesDisponiveis.size(); ++i) {
        const TVendaLoteDisponivel &lote = AItem.LotesDisponiveis.at(i);
        const TNumeroDecimal quantidade = *LerQuantidadeLote(QuantidadeDaLinha(AGrade, i));
        if (quantidade > lote.SaldoBase) {
            recusa.Mensagem =
                Formatar(u"O lote %s tem %s de saldo, e não dá para tirar %s dele."_s, lote.Codigo,
                         TextoQuantidadeRastreio(lote.SaldoBase), TextoQuantidadeRastreio(quantidade));
            return recusa;
        }
    }
    if (*soma != AItem.QuantidadeBase)
        recusa.Mensagem = Formatar(u"Os lotes somam %s, e o item tem %s."_s, TextoQuantidadeRastreio(*soma),
                                   TextoQuantidadeRastreio(AItem.QuantidadeBase));
    return recusa;
}

// Returns an empty list while the suggestion stands, so the caller can tell it from lots chosen by
// the user. Unreadable amounts are skipped without notice here, so RecusaConfirmacaoRastreio has
// to run first.
QList<TVendaLoteSaida> LotesDaGrade(const TVendaRastreabilidadeItem &AItem, const TGradeLotesRastreio &AGrade)
{
    QList<TVendaLoteSaida> lotes;
    if (!AGrade.Informado)
        return lotes;
    for (int i = 0; i < AItem.LotesDisponiveis.size(); ++i) {
        const std::optional<TNumeroDecimal> quantidade = LerQuantidadeLote(QuantidadeDaLinha(AGrade, i));
        if (!quantidade || quantidade->EhZero())
            continue;
        TVendaLoteSaida lote;
        lote.Lote.Id = AItem.LotesDisponiveis.at(i).IdProdutoLote;
        lote.Lote.Codigo = AItem.LotesDisponiveis.at(i).Codigo;
        lote.Lote.QuantidadeBase = *quantidade;
        lote.OrigemIdentificacao = u"I"_s;
        lotes.append(lote);
    }
    return lotes;
}

// Keeps the reading order and carries each serial's lot with it.
QList<TVendaSerieSaida> SeriesSaida(const QList<TVendaSerieDisponivel> &ASeries)
{
    QList<TVendaSerieSaida> series;
    for (const TVendaSerieDisponivel &disponivel : ASeries) {
        TVendaSerieSaida serie;
        serie.Id = disponivel.IdProdutoNumeroSerie;
        serie.Numero = disponivel.Numero;
        serie.IdLote = disponivel.IdProdutoLote;
        serie.CodigoLote = disponivel.CodigoLote;
        series.append(serie);
    }
    return series;
}
