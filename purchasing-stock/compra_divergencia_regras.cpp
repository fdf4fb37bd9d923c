/*
 * Decides which settlements a divergence allows, words the sentences shown about it and turns a
 * typed settlement into data ready to send. Labels, help and the list of codes come from one
 * constant table, searched by code, while the rules on type and on origin entry compare codes
 * directly, so a new code has to be considered in both places. The texts and the final check read
 * the same pending balances, which are computed on demand from the divergence, so the amount a
 * person sees is the amount the check measures against.
 */
#include "purchasing-stock/compra_divergencia_regras.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/leitura_numero.h"
#include "purchasing-stock/compra_exibicao.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// These match the places to which the two pending balances are rounded, so a balance typed back in
// full still fits the limit.
constexpr int CCasasQuantidadeAcerto = 6;
constexpr int CCasasValorAcerto = 2;

// The match is exact, and an empty or unknown code gives nullptr. The pointer reaches into the
// static list of MotivosAcerto, which is const and lives until the program ends, so callers may
// hold it.
const TMotivoAcerto *MotivoPorCodigo(const QString &AMotivo)
{
    const QList<TMotivoAcerto> &motivos = MotivosAcerto();
    const auto encontrado =
        std::find_if(motivos.cbegin(), motivos.cend(),
                     [&AMotivo](const TMotivoAcerto &AItem) { return AItem.Codigo == AMotivo; });
    return encontrado == motivos.cend() ? nullptr : &*encontrado;
}

// A typed amount: trimmed, at most ACasas decimals, the sign left to the caller's rule.
std::optional<TNumeroDecimal> LerValorDigitado(const QString &ATexto, int ACasas)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasas;
    std::optional<TNumeroDecimal> valor;
    // Whatever the reader left in valor is passed on, so callers must test the optional even when
    // the text was accepted.
    if (!TentarLerNumeroDigitado(Trim(ATexto), FormatSettings(), opcoes, valor))
        return std::nullopt;
    return valor;
}

} // namespace

// What was settled beyond the base counts as nothing open: base 10 with 12 resolved gives 0, not
// -2. With a zero balance VerificarAcerto refuses any quantity, since it has to be positive and no
// greater than this.
TNumeroDecimal TCompraDivergencia::QuantidadePendente() const
{
    const TNumeroDecimal pendente =
        (QuantidadeBase - QuantidadeResolvida).Arredondar(6, TModoArredondamento::maMeioParaPar);
    return pendente.EhNegativo() ? TNumeroDecimal::Zero() : pendente;
}

TNumeroDecimal TCompraDivergencia::ValorPendente() const
{
    const TNumeroDecimal pendente =
        (ValorDivergente - ValorResolvido).Arredondar(2, TModoArredondamento::maMeioParaPar);
    return pendente.EhNegativo() ? TNumeroDecimal::Zero() : pendente;
}

const QList<TMotivoAcerto> &MotivosAcerto()
{
    // Built on the first call and shared afterwards. Each row is code, dialog label, history
    // label, help; both labels are plain strings, so swapping them would compile unnoticed. They
    // differ only for NOTA_COMPLEMENTAR.
    static const QList<TMotivoAcerto> motivos = {
        {u"COMPLEMENTO"_s, u"Complemento recebido"_s, u"Complemento recebido"_s,
         u"O fornecedor mandou o que faltava, com nota nova. Aponte a entrada em que a mercadoria chegou."_s},
        {u"ABATIMENTO"_s, u"Abatimento concedido"_s, u"Abatimento concedido"_s,
         u"As partes concordam que a compra foi do que chegou, e paga-se só isso. O abatimento no valor a "
         u"pagar "
         u"será aplicado quando o contas a pagar existir."_s},
        {u"CREDITO"_s, u"Crédito concedido"_s, u"Crédito concedido"_s,
         u"O fornecedor reconhece o valor como crédito para a próxima compra. O crédito será registrado "
         u"quando "
         u"o contas a pagar existir."_s},
        {u"REEMBOLSO"_s, u"Valor reembolsado"_s, u"Valor reembolsado"_s,
         u"A nota já tinha sido paga e o fornecedor devolveu a diferença."_s},
        {u"SUBSTITUICAO"_s, u"Produto substituído"_s, u"Produto substituído"_s,
         u"O fornecedor entregou outra mercadoria de valor equivalente. Aponte a entrada em que ela chegou."_s},
        {u"NOTA_COMPLEMENTAR"_s, u"Nota complementar recebida"_s, u"Nota complementar"_s,
         u"O fornecedor documentou o excedente que já estava aqui. Aponte a entrada da nota complementar."_s},
        {u"DEVOLUCAO"_s, u"Excedente devolvido"_s, u"Excedente devolvido"_s,
         u"O excedente voltou para o fornecedor."_s},
        {u"DESFAZIMENTO"_s, u"Operação desfeita"_s, u"Operação desfeita"_s,
         u"Os documentos foram refeitos corretamente, com ou sem retorno da mercadoria."_s},
    };
    return motivos;
}

bool AcertoPermitidoParaTipo(const QString &AMotivo, const QString &ATipoDivergencia)
{
    // This has to come first: an unknown code is not one of the surplus codes, so the comparison
    // at the end would accept it for a shortage.
    if (!MotivoPorCodigo(AMotivo))
        return false;
    if (AMotivo == u"DESFAZIMENTO"_s)
        return true;
    const bool soDeSobra = AMotivo == u"NOTA_COMPLEMENTAR"_s || AMotivo == u"DEVOLUCAO"_s;
    // True when both sides agree. DEVOLUCAO with "S" is true == true and fits; ABATIMENTO with "S"
    // is false == true and does not. Any type other than "S", even an empty one, is treated as a
    // shortage.
    return soDeSobra == (ATipoDivergencia == u"S"_s);
}

QStringList MotivosPermitidosParaTipo(const QString &ATipoDivergencia)
{
    QStringList codigos;
    // "S" yields NOTA_COMPLEMENTAR, DEVOLUCAO and DESFAZIMENTO. The table's order is kept, and the
    // dialog relies on it to map a combo position back to its code.
    for (const TMotivoAcerto &motivo : MotivosAcerto())
        if (AcertoPermitidoParaTipo(motivo.Codigo, ATipoDivergencia))
            codigos.append(motivo.Codigo);
    return codigos;
}

bool AcertoExigeEntradaOuObservacao(const QString &AMotivo)
{
    // An empty or unknown code answers false, so AjudaEntradaAcerto describes the entry as
    // optional until a motive is chosen.
    return AMotivo == u"COMPLEMENTO"_s || AMotivo == u"SUBSTITUICAO"_s || AMotivo == u"DESFAZIMENTO"_s ||
           AMotivo == u"NOTA_COMPLEMENTAR"_s;
}

QString RotuloHistoricoAcerto(const QString &AMotivo)
{
    const TMotivoAcerto *motivo = MotivoPorCodigo(AMotivo);
    // A code outside the table is shown as it is, so its history row still says something.
    return motivo ? motivo->RotuloHistorico : AMotivo;
}

QString RotuloDialogoAcerto(const QString &AMotivo)
{
    const TMotivoAcerto *motivo = MotivoPorCodigo(AMotivo);
    return motivo ? motivo->RotuloDialogo : AMotivo;
}

QString AjudaMotivoAcerto(const QString &AMotivo)
{
    const TMotivoAcerto *motivo = MotivoPorCodigo(AMotivo);
    return motivo ? motivo->Ajuda : QString();
}

QString AjudaEntradaAcerto(const QString &AMotivo)
{
    return AcertoExigeEntradaOuObservacao(AMotivo)
               ? u"Aponte a entrada que resolveu. Se não souber qual foi, deixe em branco e escreva o que "
                 u"aconteceu na observação."_s
               : u"Este motivo não pressupõe mercadoria nova. A entrada é opcional."_s;
}

QString TextoQuantidadeDivergencia(const TNumeroDecimal &AQuantidade, int ACasasDecimais)
{
    return TextoExibicao(AQuantidade, ACasasDecimais, FormatSettings());
}

QString TextoDetalheDivergencia(const TCompraDivergencia &ADivergencia)
{
    // The opening sentence uses the original amounts and the closing one the pending amounts: base
    // 10 with 4 resolved reads as 10 charged or received and 6 still open.
    const int casas = ADivergencia.CasasDecimaisQuantidade;
    const QString quantidade = TextoQuantidadeDivergencia(ADivergencia.QuantidadeBase, casas);
    const QString valor = TextoValorCompra(ADivergencia.ValorDivergente);
    const QString reconhecimento =
        Formatar(u"Reconhecida por %s em %s. Em aberto: %s %s, %s."_s, ADivergencia.NomeUsuarioReconhecimento,
                 FormatarDataHoraLocal(ADivergencia.ReconhecidoEmUtc),
                 TextoQuantidadeDivergencia(ADivergencia.QuantidadePendente(), casas),
                 ADivergencia.SiglaUnidadeMedida, TextoValorCompra(ADivergencia.ValorPendente()));
    if (ADivergencia.EhFalta())
        return Formatar(u"A nota %s cobrou %s %s a mais do que chegou, no valor de %s. "_s,
                        ADivergencia.NumeroDocumento, quantidade, ADivergencia.SiglaUnidadeMedida, valor) +
               reconhecimento;
    return Formatar(u"Chegaram %s %s que a nota do fornecedor não cobriu, no valor de %s. "_s, quantidade,
                    ADivergencia.SiglaUnidadeMedida, valor) +
           reconhecimento;
}

QString SubtituloAcertoDivergencia(const TCompraDivergencia &ADivergencia)
{
    // Both templates take the product and then the entry number, so a change to the placeholders
    // of one must be made in the other.
    return Formatar(ADivergencia.EhFalta() ? u"Falta de %s na entrada %d."_s
                                           : u"Sobra de %s na entrada %d."_s,
                    ADivergencia.DescricaoProduto, ADivergencia.NumeroEntrada);
}

QString TextoPendenteAcerto(const TCompraDivergencia &ADivergencia)
{
    return Formatar(
        u"Em aberto: %s %s, no valor de %s."_s,
        TextoQuantidadeDivergencia(ADivergencia.QuantidadePendente(), ADivergencia.CasasDecimaisQuantidade),
        ADivergencia.SiglaUnidadeMedida, TextoValorCompra(ADivergencia.ValorPendente()));
}

std::optional<TRecusaAcerto> VerificarAcerto(const TCompraDivergencia &ADivergencia,
                                             const TAcertoDigitado &ADigitado,
                                             TCompraDivergenciaGravacaoAcerto &ADados)
{
    // Cleared before any check and filled only after the last, so a refusal leaves default data
    // and never half a settlement.
    ADados = TCompraDivergenciaGravacaoAcerto();
    // Only a missing motive is refused here. That it suits the divergence's type is a
    // precondition, met by choosing from MotivosPermitidosParaTipo.
    if (ADigitado.Motivo.isEmpty())
        return TRecusaAcerto{TCampoAcerto::Motivo, u"Informe o que aconteceu com o fornecedor."_s};

    // A number past the digits a typed number holds is told so, not as a missing amount.
    if (NumeroDigitadoLongoDemais(ADigitado.Quantidade, FormatSettings()))
        return TRecusaAcerto{TCampoAcerto::Quantidade, MensagemNumeroLongoDemais()};
    const std::optional<TNumeroDecimal> quantidade =
        LerValorDigitado(ADigitado.Quantidade, CCasasQuantidadeAcerto);
    if (!quantidade || !quantidade->EhPositivo())
        return TRecusaAcerto{TCampoAcerto::Quantidade, u"Informe quanto está sendo acertado."_s};
    // Settling exactly the balance is allowed: with 6 open, 6 passes and 6.000001 is refused.
    if (*quantidade > ADivergencia.QuantidadePendente())
        return TRecusaAcerto{TCampoAcerto::Quantidade,
                             u"O acerto é maior do que o saldo em aberto da divergência."_s};

    if (NumeroDigitadoLongoDemais(ADigitado.Valor, FormatSettings()))
        return TRecusaAcerto{TCampoAcerto::Valor, MensagemNumeroLongoDemais()};
    const std::optional<TNumeroDecimal> valor = LerValorDigitado(ADigitado.Valor, CCasasValorAcerto);
    // Zero is accepted here, unlike for the quantity, so goods can be settled without any money
    // involved.
    if (!valor || valor->EhNegativo())
        return TRecusaAcerto{TCampoAcerto::Valor, u"Informe o valor acertado."_s};
    if (*valor > ADivergencia.ValorPendente())
        return TRecusaAcerto{TCampoAcerto::Valor, u"O valor acertado é maior do que o valor em aberto."_s};

    // Trimmed before the test below, so an observation made only of spaces does not stand in for
    // the origin entry.
    const QString observacao = Trim(ADigitado.Observacao);
    if (AcertoExigeEntradaOuObservacao(ADigitado.Motivo) && ADigitado.IdCompraEntradaOrigem <= 0 &&
        observacao.isEmpty())
        return TRecusaAcerto{
            TCampoAcerto::Observacao,
            u"Esse motivo pressupõe mercadoria ou nota nova. Aponte a entrada que resolveu, ou "
            u"escreva o que aconteceu."_s};

    ADados.Motivo = ADigitado.Motivo;
    ADados.QuantidadeBase = *quantidade;
    ADados.ValorResolvido = *valor;
    // Zero means no entry; a negative id is brought down to that same value.
    ADados.IdCompraEntradaOrigem = std::max<qint64>(ADigitado.IdCompraEntradaOrigem, 0);
    ADados.Observacao = observacao;
    return std::nullopt;
}
