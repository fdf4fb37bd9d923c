#pragma once

#include <QList>
#include <QString>

class TCampoLista;

// Combo boxes whose items carry an integer id: the item text is Descricao, the item's data holds Id.

struct TComboSelecaoPorIdItem
{
    int Id = 0;
    QString Descricao;
};

// The selected item's text (not an editable combo's typed text); empty when none is selected.
QString LerTextoSelecionadoCombo(const TCampoLista *ACombo);
// The selected item's id; 0 when none is selected.
int LerIdSelecionadoCombo(const TCampoLista *ACombo);
TComboSelecaoPorIdItem LerItemSelecionadoCombo(const TCampoLista *ACombo);

// Replaces the items without repainting in between, then selects the first one when there is one.
void PreencherComboPorId(TCampoLista *ACombo, const QList<TComboSelecaoPorIdItem> &AItens);
// AId <= 0 selects the first item (when any); otherwise the first item carrying AId, none when it is absent.
void SelecionarComboPorId(TCampoLista *ACombo, int AId);
