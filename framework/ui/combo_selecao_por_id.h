#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class TCampoLista;
class TCampoListaMarcacao;

// Combo boxes whose items carry a (64-bit) id: the item text is Descricao, the item's data holds Id.

struct TComboSelecaoPorIdItem
{
    qint64 Id = 0;
    QString Descricao;
};

// The selected item's text (not an editable combo's typed text); empty when none is selected.
QString LerTextoSelecionadoCombo(const TCampoLista *ACombo);
// The selected item's id; 0 when none is selected.
qint64 LerIdSelecionadoCombo(const TCampoLista *ACombo);
TComboSelecaoPorIdItem LerItemSelecionadoCombo(const TCampoLista *ACombo);

// A product presentation as the line dialogs list it: "Descrição (SIGLA)", or the description alone when the
// trimmed unit symbol is empty.
TComboSelecaoPorIdItem ItemApresentacaoPorId(qint64 AId, const QString &ADescricao, const QString &ASigla);
// ACombo listing AApresentacoes (records with Id, Descricao and SiglaUnidadeMedida) as above, AId selected as
// SelecionarComboPorId selects it.
template<typename T>
void PreencherComboApresentacoes(TCampoLista *ACombo, const QList<T> &AApresentacoes, qint64 AId);
// Replaces the items without repainting in between, then selects the first one when there is one.
void PreencherComboPorId(TCampoLista *ACombo, const QList<TComboSelecaoPorIdItem> &AItens);
// AId <= 0 selects the first item (when any); otherwise the first item carrying AId, none when it is absent
// (an id beyond the range of the register's ids selects none, never another item).
void SelecionarComboPorId(TCampoLista *ACombo, qint64 AId);

// AInicio, then an item per record (its Id and Descricao), in the records' order.
template<typename T>
QList<TComboSelecaoPorIdItem> ItensPorId(const QList<T> &ARegistros,
                                         QList<TComboSelecaoPorIdItem> AInicio = {})
{
    for (const T &registro : ARegistros)
        AInicio.append({registro.Id, registro.Descricao});
    return AInicio;
}

template<typename T>
void PreencherComboApresentacoes(TCampoLista *ACombo, const QList<T> &AApresentacoes, qint64 AId)
{
    QList<TComboSelecaoPorIdItem> itens;
    itens.reserve(AApresentacoes.size());
    for (const T &apresentacao : AApresentacoes)
        itens.append(
            ItemApresentacaoPorId(apresentacao.Id, apresentacao.Descricao, apresentacao.SiglaUnidadeMedida));
    PreencherComboPorId(ACombo, itens);
    SelecionarComboPorId(ACombo, AId);
}

// A record's reference that is no longer among the active items (it became inactive) stays listed after them,
// marked " (inativa)": dropping it would change what the record holds when it is saved for another reason.
// It is named by the description the record read, or by ASemDescricao (a format with the id, "Marca %d") when
// it read none. AMarca is the mark in the register's gender (" (inativo)" for a location).

// AItens, then the record's reference AId, marked, when no item carries it; AId selected.
void PreencherComboComGuardado(TCampoLista *ACombo, QList<TComboSelecaoPorIdItem> AItens, qint64 AId,
                               const QString &ADescricao, const QString &ASemDescricao,
                               const QString &AMarca = QStringLiteral(" (inativa)"));
// The same for a record that holds only the reference's id: ADescricao is asked (a request, as a rule) only
// when no item carries AId.
void PreencherComboComGuardado(TCampoLista *ACombo, QList<TComboSelecaoPorIdItem> AItens, qint64 AId,
                               const std::function<QString()> &ADescricao, const QString &ASemDescricao,
                               const QString &AMarca = QStringLiteral(" (inativa)"));

// A check list of ids: the active items, then each of AGuardados (the record's references with the
// descriptions it read) that none of them carries, named as above and marked " (inativa)"; the ids of
// AGuardados checked. Each item keeps its id.
void PreencherListaMarcacaoPorId(TCampoListaMarcacao *ALista, const QList<TComboSelecaoPorIdItem> &AAtivos,
                                 const QList<TComboSelecaoPorIdItem> &AGuardados,
                                 const QString &ASemDescricao);
// The ids of the checked items, in list order. Check lists list 32-bit registers (payment forms and
// conditions, functions), so their ids come back as int.
QList<int> IdsMarcadosLista(const TCampoListaMarcacao *ALista);
