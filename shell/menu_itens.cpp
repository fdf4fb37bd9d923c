/*
 * Implements the menu tree's nodes and the filter that cuts the tree down to what a user may see.
 * FiltrarMenuPorPermissoes runs each top-level item through FiltrarItemMenu, which calls itself
 * for the children and builds new nodes, leaving the source tree untouched.
 */
#include "shell/menu_itens.h"

#include "framework/base/texto.h"

#include <algorithm>

TMenuItensItem::TMenuItensItem(const QString &ACodigoMenu, const QString &ADescricao,
                               const QString &ANomeIcone, TMenuItensItemTipo ATipo,
                               const QString &ACodigoPermissao)
    : FCodigoMenu(ACodigoMenu)
    , FDescricao(ADescricao)
    , FNomeIcone(ANomeIcone)
    , FTipo(ATipo)
    , FCodigoPermissao(ACodigoPermissao)
{}

TMenuItensItem &TMenuItensItem::AdicionarFilho(std::unique_ptr<TMenuItensItem> AItem)
{
    // Ignoring null lets FiltrarItemMenu pass on the result for a hidden child without testing it.
    if (AItem)
        FFilhos.push_back(std::move(AItem));
    return *this;
}

bool PossuiPermissaoMenu(const QString &ACodigoPermissao, const QStringList &APermissoes,
                         bool AAdministradorSistema)
{
    if (AAdministradorSistema || ACodigoPermissao.isEmpty())
        return true;
    return std::any_of(APermissoes.cbegin(), APermissoes.cend(), [&](const QString &APermissao) {
        return MesmoTextoASCII(APermissao, ACodigoPermissao);
    });
}

std::unique_ptr<TMenuItensItem> FiltrarItemMenu(const TMenuItensItem *AItem, const QStringList &APermissoes,
                                                bool AAdministradorSistema)
{
    // The item's own permission comes first, so the children of a refused item are never examined.
    if (!AItem || !PossuiPermissaoMenu(AItem->CodigoPermissao(), APermissoes, AAdministradorSistema))
        return nullptr;
    auto Copia = std::make_unique<TMenuItensItem>(AItem->CodigoMenu(), AItem->Descricao(), AItem->NomeIcone(),
                                                  AItem->Tipo(), AItem->CodigoPermissao());
    // Children are filtered before the group is judged below: with only PAIS.CONSULTAR held,
    // "enderecos" stays with "paises" alone, while "pessoas" ends up empty and goes.
    for (const auto &Filho : AItem->Filhos())
        Copia->AdicionarFilho(FiltrarItemMenu(Filho.get(), APermissoes, AAdministradorSistema));
    if (Copia->Tipo() == mitComposto && !Copia->PossuiFilhos())
        return nullptr;
    return Copia;
}

TMenuItensLista FiltrarMenuPorPermissoes(const TMenuItensLista *AItens, const QStringList &APermissoes,
                                         bool AAdministradorSistema)
{
    TMenuItensLista Resultado;
    if (!AItens)
        return Resultado;
    for (const auto &Item : *AItens) {
        if (auto Copia = FiltrarItemMenu(Item.get(), APermissoes, AAdministradorSistema))
            Resultado.push_back(std::move(Copia));
    }
    return Resultado;
}
