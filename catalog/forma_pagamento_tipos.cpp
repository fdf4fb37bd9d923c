/*
 * Two constant tables, the types at the till and the invoice codes, and the lookups that read
 * them. A lookup by code goes through one shared search that turns the code into a row index; the
 * descriptions and the suggested type are then taken from that row. The tables are tied together
 * by TipoSugerido, which repeats a Codigo of the type table as plain text, so a type code changed
 * in one table must be changed in the other too.
 */
#include "catalog/forma_pagamento_tipos.h"

namespace {

// Serves both tables because it needs nothing of the row but a member named Codigo. For example,
// "d" finds row 0 of the types, while "X" runs off the end and gives -1.
template<class TLinha>
int IndiceDoCodigo(const QList<TLinha> &ATabela, const QString &ACodigo)
{
    for (int i = 0; i < ATabela.size(); ++i)
        if (ATabela.at(i).Codigo.compare(ACodigo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

const QList<TFormaPagamentoTipo> &TiposFormaPagamento()
{
    // Built on the first call and kept until the program ends, so the returned reference, and
    // references to its rows, stay valid for callers.
    static const QList<TFormaPagamentoTipo> tipos{
        {QStringLiteral("D"), QStringLiteral("Dinheiro")},
        {QStringLiteral("C"), QStringLiteral("Cartão")},
        {QStringLiteral("E"), QStringLiteral("Eletrônico")},
        {QStringLiteral("T"), QStringLiteral("Título")},
        {QStringLiteral("L"), QStringLiteral("Crédito do cliente")},
        {QStringLiteral("O"), QStringLiteral("Outro")},
    };
    return tipos;
}

const QList<TFormaPagamentoCodigoFiscal> &CodigosFiscaisFormaPagamento()
{
    // Codes are text and keep their leading zero: "01" is found, "1" is not. The third value of
    // each row must be a code of TiposFormaPagamento().
    static const QList<TFormaPagamentoCodigoFiscal> codigos{
        {QStringLiteral("01"), QStringLiteral("Dinheiro"), QStringLiteral("D")},
        {QStringLiteral("02"), QStringLiteral("Cheque"), QStringLiteral("T")},
        {QStringLiteral("03"), QStringLiteral("Cartão de crédito"), QStringLiteral("C")},
        {QStringLiteral("04"), QStringLiteral("Cartão de débito"), QStringLiteral("C")},
        {QStringLiteral("05"), QStringLiteral("Crédito da loja"), QStringLiteral("L")},
        {QStringLiteral("10"), QStringLiteral("Vale alimentação"), QStringLiteral("C")},
        {QStringLiteral("11"), QStringLiteral("Vale refeição"), QStringLiteral("C")},
        {QStringLiteral("12"), QStringLiteral("Vale presente"), QStringLiteral("C")},
        {QStringLiteral("13"), QStringLiteral("Vale combustível"), QStringLiteral("C")},
        {QStringLiteral("15"), QStringLiteral("Boleto bancário"), QStringLiteral("T")},
        {QStringLiteral("16"), QStringLiteral("Depósito bancário"), QStringLiteral("E")},
        {QStringLiteral("17"), QStringLiteral("PIX"), QStringLiteral("E")},
        {QStringLiteral("18"), QStringLiteral("Transferência bancária"), QStringLiteral("E")},
        {QStringLiteral("19"), QStringLiteral("Programa de fidelidade"), QStringLiteral("L")},
        {QStringLiteral("90"), QStringLiteral("Sem pagamento"), QStringLiteral("O")},
        {QStringLiteral("99"), QStringLiteral("Outros"), QStringLiteral("O")},
    };
    return codigos;
}

int IndiceTipoFormaPagamento(const QString &ACodigo)
{
    return IndiceDoCodigo(TiposFormaPagamento(), ACodigo);
}

int IndiceCodigoFiscalFormaPagamento(const QString &ACodigo)
{
    return IndiceDoCodigo(CodigosFiscaisFormaPagamento(), ACodigo);
}

QString DescricaoTipoFormaPagamento(const QString &ACodigo)
{
    const int indice = IndiceTipoFormaPagamento(ACodigo);
    // The index must be tested before at(), which does not accept -1. For an invoice code the same
    // pattern turns "17" into "PIX" and leaves "14", which has no row, as "14".
    return indice < 0 ? ACodigo : TiposFormaPagamento().at(indice).Descricao;
}

QString DescricaoCodigoFiscalFormaPagamento(const QString &ACodigo)
{
    const int indice = IndiceCodigoFiscalFormaPagamento(ACodigo);
    return indice < 0 ? ACodigo : CodigosFiscaisFormaPagamento().at(indice).Descricao;
}

QString TipoSugeridoCodigoFiscal(const QString &ACodigo)
{
    const int indice = IndiceCodigoFiscalFormaPagamento(ACodigo);
    // "17" suggests "E" and "02" suggests "T".
    return indice < 0 ? QString() : CodigosFiscaisFormaPagamento().at(indice).TipoSugerido;
}
