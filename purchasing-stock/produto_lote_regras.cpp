/*
 * Turns the text of the correction editors into a list of broken rules or into the record to send,
 * and formats lots and corrections for display. ConferirCorrecaoLote and LerCorrecaoLote read
 * dates through the same helper, so both accept the same forms. The check must come first, because
 * the reading step refuses nothing but unreadable dates. The functions keep no state; the regional
 * format arrives as a parameter.
 */
#include "purchasing-stock/produto_lote_regras.h"

#include "framework/base/excecoes.h"
#include "framework/domain/instante_utc.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A date as typed: empty is the absent date, which reads.
bool LerDataLoteDigitada(const QString &ATexto, const TFormatSettings &AFormato,
                         TRastreabilidadeDataParcial &AData)
{
    return TRastreabilidadeDataParcial::TentarDeTextoFormatado(ATexto, AFormato, AData);
}

} // namespace

QString MensagemRegraCorrecaoLote(TRegraCorrecaoLote ARegra)
{
    // There is no default case, so a compiler that warns about switches can point out a rule added
    // without a message. The empty text below is reached only by a value outside the enumeration.
    switch (ARegra) {
    case TRegraCorrecaoLote::Codigo:
        return u"Informe o código do lote."_s;
    case TRegraCorrecaoLote::Fabricacao:
        return u"Informe uma fabricação válida: AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."_s;
    case TRegraCorrecaoLote::Validade:
        return u"Informe uma validade válida: AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."_s;
    case TRegraCorrecaoLote::OrdemDatas:
        return u"A fabricação não pode ser posterior à validade."_s;
    case TRegraCorrecaoLote::Motivo:
        return u"Informe o motivo da correção."_s;
    }
    return QString();
}

QList<TRegraCorrecaoLote> ConferirCorrecaoLote(const TCorrecaoLoteTexto &ATexto, bool AControlaValidade,
                                               const TFormatSettings &AFormato)
{
    QList<TRegraCorrecaoLote> falhas;
    if (ATexto.Codigo.trimmed().isEmpty())
        falhas.append(TRegraCorrecaoLote::Codigo);
    TRastreabilidadeDataParcial fabricacao;
    const bool fabricacaoLida = LerDataLoteDigitada(ATexto.Fabricacao, AFormato, fabricacao);
    if (!fabricacaoLida)
        falhas.append(TRegraCorrecaoLote::Fabricacao);
    TRastreabilidadeDataParcial validade;
    const bool validadeLida = LerDataLoteDigitada(ATexto.Validade, AFormato, validade);
    // An empty expiry is readable, so it fails only when the product controls expiry; unreadable
    // text fails either way.
    if (!validadeLida || (AControlaValidade && !validade.TemValor()))
        falhas.append(TRegraCorrecaoLote::Validade);
    // The presence tests come before the period calls, so an absent date is never compared. Made
    // in 05/2024 with expiry 03/2024 breaks the rule, as 31/03/2024 is before 01/05/2024; made in
    // 05/2024 with expiry 2024 passes, as the period runs to 31/12/2024.
    if (fabricacaoLida && validadeLida && fabricacao.TemValor() && validade.TemValor() &&
        validade.FimDoPeriodo() < fabricacao.InicioDoPeriodo())
        falhas.append(TRegraCorrecaoLote::OrdemDatas);
    if (ATexto.Motivo.trimmed().isEmpty())
        falhas.append(TRegraCorrecaoLote::Motivo);
    return falhas;
}

TProdutoLoteGravacaoCorrecao LerCorrecaoLote(const TCorrecaoLoteTexto &ATexto, qint64 AVersao,
                                             const TFormatSettings &AFormato)
{
    TProdutoLoteGravacaoCorrecao dados;
    dados.Codigo = ATexto.Codigo.trimmed();
    // An empty text leaves the date absent and does not raise. Empty code or reason, a missing
    // required expiry and reversed dates also go through here; ConferirCorrecaoLote is what
    // reports them.
    if (!LerDataLoteDigitada(ATexto.Fabricacao, AFormato, dados.FabricadoEm) ||
        !LerDataLoteDigitada(ATexto.Validade, AFormato, dados.ValidoAte))
        throw EInvalidOpException(u"Existem datas inválidas no lote."_s);
    dados.Motivo = ATexto.Motivo.trimmed();
    dados.Versao = AVersao;
    return dados;
}

// "L1" and "L1" give "L1"; "L1" and "L2" give "L1 → L2".
QString TextoAlteracaoLote(const QString &AAnterior, const QString &ANovo)
{
    return AAnterior == ANovo ? ANovo : AAnterior + u" → "_s + ANovo;
}

QStringList LinhaHistoricoLote(const TProdutoLoteCorrecao &ACorrecao, const TFormatSettings &AFormato)
{
    // Compares the dates as formatted text, so the arrow appears only when the user would see a
    // difference.
    const auto data = [&AFormato](const TRastreabilidadeDataParcial &AAnterior,
                                  const TRastreabilidadeDataParcial &ANova) {
        return TextoAlteracaoLote(AAnterior.ParaTextoFormatado(AFormato), ANova.ParaTextoFormatado(AFormato));
    };
    // The cells follow the seven columns of ColunasHistoricoLote in the form, which matches them
    // by position.
    return {FormatarDataHoraLocal(ACorrecao.CorrigidoEmUtc),
            ACorrecao.NomeUsuario,
            TextoAlteracaoLote(ACorrecao.CodigoAnterior, ACorrecao.CodigoNovo),
            data(ACorrecao.FabricadoEmAnterior, ACorrecao.FabricadoEmNovo),
            data(ACorrecao.ValidoAteAnterior, ACorrecao.ValidoAteNovo),
            ACorrecao.Motivo,
            QString::number(ACorrecao.VersaoNova)};
}

QStringList LinhaResultadoLote(const TProdutoLote &ALote, const TFormatSettings &AFormato)
{
    return {ALote.CodigoInternoProduto, ALote.DescricaoProduto, ALote.Codigo,
            ALote.FabricadoEm.ParaTextoFormatado(AFormato), ALote.ValidoAte.ParaTextoFormatado(AFormato)};
}

QString TextoProdutoLote(const TProdutoLote &ALote)
{
    return ALote.CodigoInternoProduto.isEmpty()
               ? ALote.DescricaoProduto
               : ALote.CodigoInternoProduto + u" — "_s + ALote.DescricaoProduto;
}
