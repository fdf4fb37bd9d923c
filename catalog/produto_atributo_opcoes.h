#pragma once

#include "catalog/produto_atributo_tipos.h"

#include <QList>
#include <QString>

// The rules of the working option list of an attribute being edited (deleted options included, in display
// order).

// A code as stored: trimmed of blanks and control characters, the letters a to z in upper case (other
// characters as typed).
QString NormalizarCodigoOpcao(const QString &ACodigo);

// The message for AOpcao at index AIndice of AOpcoes (-1 for an option not in the list yet) when another
// option has its code or its description, or empty. The earliest matching option decides, its code compared
// before its description; codes and descriptions are compared trimmed and with a to z in either case;
// deleted options do not count, inactive ones do.
QString MensagemOpcaoDuplicada(const QList<TProdutoAtributoOpcao> &AOpcoes,
                               const TProdutoAtributoOpcao &AOpcao, int AIndice);

// Numbers the options that are not deleted 1, 2, 3...; a stored option whose number changes becomes
// "alterado". Deleted options keep their number.
void RenumerarOpcoes(QList<TProdutoAtributoOpcao> &AOpcoes);
