/*
 * Translates payment terms between the API's JSON and their structs, and passes both converters to
 * the generic remote access base. A term is nested: it holds accepted payment forms, early-payment
 * discounts and ranges, and each range holds its own instalments. The reader has one helper per
 * nested type, while the writer builds the whole tree in a single function. Both directions take
 * the number of decimal places from the same constants, which must stay in step. Reading is
 * lenient about a list that is missing but strict about the elements inside one.
 */
#include "catalog/condicao_pagamento_acesso_remoto.h"

#include "framework/domain/json_numero_decimal.h"

#include <limits>

namespace {

// A list member that is absent, null or of another type reads as none.
TItensJSON ItensOpcionais(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    return membro && membro->EhLista() ? membro->Itens() : TItensJSON();
}

// Stops the reading of the whole term instead of skipping the element. For "formas_aceitas", null
// gives an empty list, but [1, "a"] throws with that member's name in the message.
void ExigirTipoElemento(bool AValido, const QString &ANome)
{
    if (!AValido)
        throw EJSONParseException(
            QStringLiteral("Um elemento do membro \"%1\" do JSON não é do tipo esperado.").arg(ANome));
}

TCondicaoPagamentoParcela LerParcela(const TJSONValor &AObjeto)
{
    TCondicaoPagamentoParcela parcela;
    parcela.Numero = LerInteiroJSON(AObjeto, QStringLiteral("numero_parcela"));
    parcela.DiasVencimento = LerInteiroJSON(AObjeto, QStringLiteral("dias_vencimento"));
    parcela.Percentual =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("percentual_parcela"), CasasPercentualCondicao);
    // Absent, null or not a whole number of 32 bits: no fixed day.
    const TJSONValor *dia = AObjeto.Membro(QStringLiteral("dia_fixo_vencimento"));
    // Read as 64 bits so that the range can be tested before the cast: 10 is stored, while
    // 3000000000 fails the test and leaves the field at its default. The && order matters, since
    // valor is only meaningful after TentarInteiro succeeds.
    qint64 valor = 0;
    if (dia && dia->EhNumero() && dia->TentarInteiro(valor) && valor >= std::numeric_limits<qint32>::min() &&
        valor <= std::numeric_limits<qint32>::max())
        parcela.DiaFixoVencimento = static_cast<int>(valor);
    return parcela;
}

// A range without a "parcelas" list is accepted and has no instalments; an element that is not an
// object throws.
TCondicaoPagamentoFaixa LerFaixa(const TJSONValor &AObjeto)
{
    TCondicaoPagamentoFaixa faixa;
    faixa.DiaLimite = LerInteiroJSON(AObjeto, QStringLiteral("dia_limite"));
    const QString parcelas = QStringLiteral("parcelas");
    for (const TJSONValor &elemento : ItensOpcionais(AObjeto, parcelas)) {
        ExigirTipoElemento(elemento.EhObjeto(), parcelas);
        faixa.Parcelas.append(LerParcela(elemento));
    }
    return faixa;
}

// The sequence is taken from the JSON and not from the position in the list, and the list order is
// kept as received.
TCondicaoPagamentoDescontoAntecipacao LerAntecipacao(const TJSONValor &AObjeto)
{
    TCondicaoPagamentoDescontoAntecipacao antecipacao;
    antecipacao.Sequencia = LerInteiroJSON(AObjeto, QStringLiteral("sequencia"));
    antecipacao.DiasAntecipacao = LerInteiroJSON(AObjeto, QStringLiteral("dias_antecipacao"));
    antecipacao.PercentualDesconto =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("percentual_desconto"), CasasPercentualCondicao);
    return antecipacao;
}

} // namespace

// Fills the plain members first, then the three lists in the order received. An exception anywhere
// leaves the caller with no term at all, not a partial one.
TCondicaoPagamento LerCondicaoPagamentoJSON(const TJSONValor &AObjeto)
{
    TCondicaoPagamento condicao;
    condicao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_condicao_pagamento"));
    condicao.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_condicao_pagamento"));
    condicao.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_condicao_pagamento"));
    condicao.ValorMinimoVenda =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("valor_minimo_venda"), CasasValorMinimoCondicao);
    condicao.DiasTolerancia = LerInteiroJSON(AObjeto, QStringLiteral("dias_tolerancia"));
    condicao.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    condicao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    const QString formas = QStringLiteral("formas_aceitas");
    for (const TJSONValor &elemento : ItensOpcionais(AObjeto, formas)) {
        qint64 id = 0;
        // Stricter than the fixed day of an instalment: an id that is not a whole number of 32
        // bits throws instead of being ignored. TentarInteiro has to come before the range tests
        // because it sets id.
        ExigirTipoElemento(elemento.EhNumero() && elemento.TentarInteiro(id) &&
                               id >= std::numeric_limits<qint32>::min() &&
                               id <= std::numeric_limits<qint32>::max(),
                           formas);
        condicao.FormasAceitas.append(static_cast<int>(id));
    }
    const QString antecipacoes = QStringLiteral("antecipacoes");
    for (const TJSONValor &elemento : ItensOpcionais(AObjeto, antecipacoes)) {
        ExigirTipoElemento(elemento.EhObjeto(), antecipacoes);
        condicao.Antecipacoes.append(LerAntecipacao(elemento));
    }
    const QString faixas = QStringLiteral("faixas");
    for (const TJSONValor &elemento : ItensOpcionais(AObjeto, faixas)) {
        ExigirTipoElemento(elemento.EhObjeto(), faixas);
        condicao.Faixas.append(LerFaixa(elemento));
    }
    return condicao;
}

// Mirrors the reader member by member, so a name changed here must change there too. The three
// lists are sent even when they are empty, as empty lists.
TJSONValor EscreverCondicaoPagamentoJSON(const TCondicaoPagamentoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("descricao_condicao_pagamento"),
                           TJSONValor::Texto(ADados.Descricao));
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("valor_minimo_venda"), ADados.ValorMinimoVenda,
                               CasasValorMinimoCondicao);
    objeto.AdicionarMembro(QStringLiteral("dias_tolerancia"), TJSONValor::Inteiro(ADados.DiasTolerancia));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Always sent, 0 for a new term.
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    // Each list is filled before it is added to its parent, here and below, so the result does not
    // depend on whether items added later would still reach it.
    TJSONValor formas = TJSONValor::Lista();
    for (const int id : ADados.FormasAceitas)
        formas.AdicionarItem(TJSONValor::Inteiro(id));
    objeto.AdicionarMembro(QStringLiteral("formas_aceitas"), formas);
    TJSONValor antecipacoes = TJSONValor::Lista();
    for (const TCondicaoPagamentoDescontoAntecipacao &antecipacao : ADados.Antecipacoes) {
        TJSONValor item = TJSONValor::Objeto();
        // The stored sequence is sent as it is; nothing is renumbered from the position in the
        // list.
        item.AdicionarMembro(QStringLiteral("sequencia"), TJSONValor::Inteiro(antecipacao.Sequencia));
        item.AdicionarMembro(QStringLiteral("dias_antecipacao"),
                             TJSONValor::Inteiro(antecipacao.DiasAntecipacao));
        AdicionarNumeroDecimalJSON(item, QStringLiteral("percentual_desconto"),
                                   antecipacao.PercentualDesconto, CasasPercentualCondicao);
        antecipacoes.AdicionarItem(item);
    }
    objeto.AdicionarMembro(QStringLiteral("antecipacoes"), antecipacoes);
    TJSONValor faixas = TJSONValor::Lista();
    // Builds from the inside out: instalment into "parcelas", "parcelas" into the range, range
    // into "faixas". A range with limit day 15 and two instalments becomes one object with
    // "dia_limite" 15 and a "parcelas" list of two objects.
    for (const TCondicaoPagamentoFaixa &faixa : ADados.Faixas) {
        TJSONValor item = TJSONValor::Objeto();
        item.AdicionarMembro(QStringLiteral("dia_limite"), TJSONValor::Inteiro(faixa.DiaLimite));
        TJSONValor parcelas = TJSONValor::Lista();
        for (const TCondicaoPagamentoParcela &parcela : faixa.Parcelas) {
            TJSONValor p = TJSONValor::Objeto();
            p.AdicionarMembro(QStringLiteral("numero_parcela"), TJSONValor::Inteiro(parcela.Numero));
            p.AdicionarMembro(QStringLiteral("dias_vencimento"), TJSONValor::Inteiro(parcela.DiasVencimento));
            AdicionarNumeroDecimalJSON(p, QStringLiteral("percentual_parcela"), parcela.Percentual,
                                       CasasPercentualCondicao);
            // The member is present in both cases: day 10 is sent as 10, and 0 or less is sent as
            // null, which the reader takes as no fixed day.
            p.AdicionarMembro(QStringLiteral("dia_fixo_vencimento"),
                              parcela.DiaFixoVencimento > 0 ? TJSONValor::Inteiro(parcela.DiaFixoVencimento)
                                                            : TJSONValor::Nulo());
            parcelas.AdicionarItem(p);
        }
        item.AdicionarMembro(QStringLiteral("parcelas"), parcelas);
        faixas.AdicionarItem(item);
    }
    objeto.AdicionarMembro(QStringLiteral("faixas"), faixas);
    return objeto;
}

// The settings are positional, as the base expects them: route, name of the active-only filter,
// message for a bad record, three list messages, reader, writer. The filter name here is
// "somente_ativas", while the product categories use "somente_ativos", so it cannot be shared
// between the two.
TCondicaoPagamentoAcessoRemoto::TCondicaoPagamentoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/condicoes-pagamento"),
                             QStringLiteral("somente_ativas"),
                             QStringLiteral("A API retornou dados inválidos para a condição de pagamento."),
                             {QStringLiteral("A API retornou uma lista inválida de condições de pagamento."),
                              QStringLiteral("A API não retornou a lista de condições de pagamento."),
                              QStringLiteral("A API retornou uma condição de pagamento inválida.")},
                             LerCondicaoPagamentoJSON,
                             EscreverCondicaoPagamentoJSON})
{}
