#pragma once

#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"

// A one-line field of the purchase dialogs, named and placed on their design grid at the standard height.
inline TCampoTexto *Campo(QWidget *APai, const char *ANome, int AX, int AY, int ALargura,
                          Qt::Alignment AAlinhamento = Qt::AlignLeft)
{
    TCampoTexto *campo = NomeadoEm(new TCampoTexto(APai), ANome, AX, AY, ALargura);
    campo->setAlignment(AAlinhamento | Qt::AlignVCenter);
    return campo;
}
