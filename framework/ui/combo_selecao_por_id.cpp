/*
 * Fills combo boxes and check lists with items that carry an id, and reads the selection back as
 * ids. Filling and selecting are separate steps: the fill leaves the first item selected, and the
 * id selection that follows replaces that. References missing from the active items are appended
 * with a mark before the fill, so the selection can find them.
 */
#include "framework/ui/combo_selecao_por_id.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"

#include <QListWidgetItem>

QString LerTextoSelecionadoCombo(const TCampoLista *ACombo)
{
    return LerItemSelecionadoCombo(ACombo).Descricao;
}

qint64 LerIdSelecionadoCombo(const TCampoLista *ACombo)
{
    return LerItemSelecionadoCombo(ACombo).Id;
}

TComboSelecaoPorIdItem LerItemSelecionadoCombo(const TCampoLista *ACombo)
{
    TComboSelecaoPorIdItem Item;
    if (!ACombo || ACombo->currentIndex() < 0)
        return Item;
    // Data that does not convert to a number reads as id 0, the same as no selection.
    Item.Id = ACombo->itemData(ACombo->currentIndex()).toLongLong();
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
            // Puts back the earlier setting rather than plain true, so a caller that had already
            // switched updates off keeps them off.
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

void SelecionarComboPorId(TCampoLista *ACombo, qint64 AId)
{
    if (!ACombo)
        return;
    // Clearing first is what leaves nothing selected when AId is absent. With ids 3 and 7, asking
    // for 7 selects index 1, asking for 9 ends at -1, and asking for 0 selects index 0.
    ACombo->setCurrentIndex(-1);
    if (AId <= 0) {
        if (ACombo->count() > 0)
            ACombo->setCurrentIndex(0);
        return;
    }
    for (int I = 0; I < ACombo->count(); ++I) {
        if (ACombo->itemData(I).toLongLong() == AId) {
            ACombo->setCurrentIndex(I);
            return;
        }
    }
}

namespace {

QString DescricaoGuardada(qint64 AId, const QString &ADescricao, const QString &ASemDescricao)
{
    // A description of blanks only counts as none: id 12 with "Marca %d" gives "Marca 12". Any
    // other description is returned untrimmed.
    return ADescricao.trimmed().isEmpty() ? Formatar(ASemDescricao, AId) : ADescricao;
}

} // namespace

void PreencherComboComGuardado(TCampoLista *ACombo, QList<TComboSelecaoPorIdItem> AItens, qint64 AId,
                               const QString &ADescricao, const QString &ASemDescricao, const QString &AMarca)
{
    // Capturing by reference is enough because the other overload calls the function, if at all,
    // before it returns.
    PreencherComboComGuardado(
        ACombo, std::move(AItens), AId, [&ADescricao] { return ADescricao; }, ASemDescricao, AMarca);
}

void PreencherComboComGuardado(TCampoLista *ACombo, QList<TComboSelecaoPorIdItem> AItens, qint64 AId,
                               const std::function<QString()> &ADescricao, const QString &ASemDescricao,
                               const QString &AMarca)
{
    // An id of zero or below means there is no reference, so it counts as listed: nothing is
    // appended and ADescricao is not called.
    bool listado = AId <= 0;
    for (const TComboSelecaoPorIdItem &item : std::as_const(AItens))
        listado = listado || item.Id == AId;
    // ADescricao must hold a callable here. With items 1 and 2, AId 7, a blank description and
    // "Marca %d", the default mark gives a third item, "Marca 7 (inativa)".
    if (!listado)
        AItens.append({AId, DescricaoGuardada(AId, ADescricao(), ASemDescricao) + AMarca});
    PreencherComboPorId(ACombo, AItens);
    SelecionarComboPorId(ACombo, AId);
}

void PreencherListaMarcacaoPorId(TCampoListaMarcacao *ALista, const QList<TComboSelecaoPorIdItem> &AAtivos,
                                 const QList<TComboSelecaoPorIdItem> &AGuardados,
                                 const QString &ASemDescricao)
{
    ALista->clear();
    QList<qint64> listados;
    QList<qint64> marcados;
    // Gathered before any item is created, because adicionar reads this list to set each check
    // state.
    for (const TComboSelecaoPorIdItem &guardado : AGuardados)
        marcados.append(guardado.Id);
    const auto adicionar = [&](qint64 AId, const QString &ATexto) {
        // Constructing the item with the list as parent inserts it at the end and gives the list
        // its ownership.
        auto *item = new QListWidgetItem(ATexto, ALista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, AId);
        item->setCheckState(marcados.contains(AId) ? Qt::Checked : Qt::Unchecked);
        // Lets the second loop skip what is already shown, including an id repeated in AGuardados.
        // Active 1, 2 and stored 2, 5 give 1 unchecked, 2 checked and 5 checked with the mark.
        listados.append(AId);
    };
    for (const TComboSelecaoPorIdItem &ativo : AAtivos)
        adicionar(ativo.Id, ativo.Descricao);
    for (const TComboSelecaoPorIdItem &guardado : AGuardados)
        if (!listados.contains(guardado.Id))
            adicionar(guardado.Id, DescricaoGuardada(guardado.Id, guardado.Descricao, ASemDescricao) +
                                       QStringLiteral(" (inativa)"));
}

QList<int> IdsMarcadosLista(const TCampoListaMarcacao *ALista)
{
    QList<int> ids;
    for (int i = 0; i < ALista->count(); ++i)
        if (ALista->item(i)->checkState() == Qt::Checked)
            ids.append(ALista->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

TComboSelecaoPorIdItem ItemApresentacaoPorId(qint64 AId, const QString &ADescricao, const QString &ASigla)
{
    // "Caixa" with " CX " becomes "Caixa (CX)".
    const QString sigla = Trim(ASigla);
    return {AId, sigla.isEmpty() ? ADescricao : Formatar(QStringLiteral("%s (%s)"), ADescricao, sigla)};
}
