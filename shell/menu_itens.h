#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TMenuItensItemTipo
{
    mitSimples,  // a leaf the user selects
    mitComposto, // a group with a submenu
    mitTitulo    // a section heading
};

class TMenuItensItem;

// A menu tree: top-level items in display order. The list owns its items and, through them, all children.
using TMenuItensLista = std::vector<std::unique_ptr<TMenuItensItem>>;

// One node of a menu tree. The menu key is what the page registry maps to a page; the menu itself only
// reports which key was chosen.
class TMenuItensItem final
{
public:
    TMenuItensItem(const QString &ACodigoMenu, const QString &ADescricao, const QString &ANomeIcone,
                   TMenuItensItemTipo ATipo, const QString &ACodigoPermissao);
    TMenuItensItem(const TMenuItensItem &) = delete;
    TMenuItensItem &operator=(const TMenuItensItem &) = delete;

    QString CodigoMenu() const { return FCodigoMenu; } // empty for titles
    QString Descricao() const { return FDescricao; }   // caption
    QString NomeIcone() const { return FNomeIcone; }   // empty: no icon
    TMenuItensItemTipo Tipo() const { return FTipo; }
    QString CodigoPermissao() const { return FCodigoPermissao; } // empty: everyone sees it
    const TMenuItensLista &Filhos() const { return FFilhos; }

    // Appends the item to the children and answers the receiver, so calls chain; a null item is ignored.
    TMenuItensItem &AdicionarFilho(std::unique_ptr<TMenuItensItem> AItem);
    bool PossuiFilhos() const { return !FFilhos.empty(); }

private:
    QString FCodigoMenu;
    QString FDescricao;
    QString FNomeIcone;
    TMenuItensItemTipo FTipo = mitSimples;
    QString FCodigoPermissao;
    TMenuItensLista FFilhos;
};

// True for the administrator, for an item that asks no permission, and when the user holds the code (codes
// compare ignoring the case of A-Z only).
bool PossuiPermissaoMenu(const QString &ACodigoPermissao, const QStringList &APermissoes,
                         bool AAdministradorSistema);

// A copy of the item with only what the user may see, or null: an item the user may not see goes with all its
// children, and a group left without children goes too. Titles and simple items stay with or without
// children. A null item gives null.
std::unique_ptr<TMenuItensItem> FiltrarItemMenu(const TMenuItensItem *AItem, const QStringList &APermissoes,
                                                bool AAdministradorSistema);

// The filtered copies of the top-level items, in order; the source is not changed. A null source gives an
// empty list.
TMenuItensLista FiltrarMenuPorPermissoes(const TMenuItensLista *AItens, const QStringList &APermissoes,
                                         bool AAdministradorSistema);
