#include "framework/ui/combo_selecao_por_id.h"

#include "framework/ui/campo.h"

QString LerTextoSelecionadoCombo(const TCampoLista *ACombo)
{
    return LerItemSelecionadoCombo(ACombo).Descricao;
}

int LerIdSelecionadoCombo(const TCampoLista *ACombo)
{
    return LerItemSelecionadoCombo(ACombo).Id;
}

TComboSelecaoPorIdItem LerItemSelecionadoCombo(const TCampoLista *ACombo)
{
    TComboSelecaoPorIdItem Item;
    if (!ACombo || ACombo->currentIndex() < 0)
        return Item;
    Item.Id = ACombo->itemData(ACombo->currentIndex()).toInt();
    Item.Descricao = ACombo->itemText(ACombo->currentIndex());
    return Item;
}

void PreencherComboPorId(TCampoLista *ACombo, const QList<TComboSelecaoPorIdItem> &AItens)
{
    if (!ACombo)
        return;
    {
        // Restores painting even when adding an item throws (out of memory), so the combo never stays frozen.
        struct TRestaurarPintura
        {
            TCampoLista *Combo;
            bool Habilitada;
            ~TRestaurarPintura() { Combo->setUpdatesEnabled(Habilitada); }
        } Restaurar{ACombo, ACombo->updatesEnabled()};
        ACombo->setUpdatesEnabled(false);
        ACombo->clear();
        for (const TComboSelecaoPorIdItem &Item : AItens)
            ACombo->addItem(Item.Descricao, Item.Id);
    }
    if (ACombo->count() > 0)
        ACombo->setCurrentIndex(0);
}

void SelecionarComboPorId(TCampoLista *ACombo, int AId)
{
    if (!ACombo)
        return;
    ACombo->setCurrentIndex(-1);
    if (AId <= 0) {
        if (ACombo->count() > 0)
            ACombo->setCurrentIndex(0);
        return;
    }
    for (int I = 0; I < ACombo->count(); ++I) {
        if (ACombo->itemData(I).toInt() == AId) {
            ACombo->setCurrentIndex(I);
            return;
        }
    }
}
