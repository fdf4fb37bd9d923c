#pragma once

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/regras_quantidade.h"
#include "sales/regras_venda.h"

#include <QString>
#include <QStringList>

#include <functional>

// How the sales screens write money and unit prices in the regional format, so a value reads the same on
// the sale's page and in its dialogs.

inline QString TextoValorVenda(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, CasasValorVenda, FormatSettings(), meComMilhares);
}

inline QString TextoPrecoVenda(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, CasasPrecoVenda, FormatSettings());
}

// A quantity of a document line (any line type with CasasDecimaisQuantidade) in its presentation, with the
// presentation's decimals, more when it has them; a base quantity goes through TextoBaseNaApresentacaoVenda.
template<class TLinha>
QString TextoQuantidadeLinhaVenda(const TNumeroDecimal &AQuantidade, const TLinha &ALinha)
{
    return TextoExibicao(AQuantidade, ALinha.CasasDecimaisQuantidade, FormatSettings());
}

// A base quantity of a line (any line type with FatorConversao, CasasDecimaisQuantidade, SiglaUnidadeMedida
// and SiglaUnidadeBase) as every sales screen shows one in the line's presentation: "2 CX", "1 CX e 7 UN",
// "7 UN" (TextoQuantidadeNaApresentacao), never a rounded fraction of the presentation.
template<class TLinha>
QString TextoBaseNaApresentacaoVenda(const TNumeroDecimal &ABase, const TLinha &ALinha)
{
    return TextoQuantidadeNaApresentacao(ABase,
                                         {ALinha.FatorConversao, ALinha.CasasDecimaisQuantidade,
                                          ALinha.SiglaUnidadeMedida, ALinha.SiglaUnidadeBase},
                                         FormatSettings());
}

// The client of a sale as the screens name it: a consumer without a name is "Consumidor não identificado".
inline QString NomeClienteVenda(const QString &ANome)
{
    return ANome.isEmpty() ? QStringLiteral("Consumidor não identificado") : ANome;
}

// A history line for something done by AUsuario at AInstante ("Emitido por %s em %s."), when it was done.
inline void AnexarEventoHistorico(QStringList &ALinhas, const QString &AFormato, const QString &AUsuario,
                                  const QDateTime &AInstante)
{
    if (AInstante.isValid())
        ALinhas.append(Formatar(AFormato, AUsuario, FormatarDataHoraLocal(AInstante)));
}

// The history of a sales document (any record with Id, NomeUsuarioCriacao, CriadoEmUtc and Versao), a line
// each: ANaoGravado alone for one not yet stored; else who created it and when (ACriacao, "Criado por %s em
// %s."), the lines AMeio adds, and the version.
template<class TRegistro>
QString TextoHistoricoVenda(const TRegistro &ARegistro, const QString &ANaoGravado, const QString &ACriacao,
                            const std::function<void(QStringList &)> &AMeio)
{
    if (ARegistro.Id <= 0)
        return ANaoGravado;
    QStringList linhas;
    linhas.append(
        Formatar(ACriacao, ARegistro.NomeUsuarioCriacao, FormatarDataHoraLocal(ARegistro.CriadoEmUtc)));
    AMeio(linhas);
    linhas.append(Formatar(QStringLiteral("Versão %d."), ARegistro.Versao));
    return linhas.join(QStringLiteral("\n"));
}
