#pragma once

#include "shell/menu_itens.h"

// The ERP's menu tree: keys, captions, permission codes and icon names of every entry of the side menu. The
// caller owns the list. "verificar-atualizacoes" has no page: the main window handles that key itself.
TMenuItensLista CriarMenuERP();
