#include "resources/recursos.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not be used inside a namespace, and its name must be the .qrc file's base name.
static void RegistrarArquivosRecursos()
{
    Q_INIT_RESOURCE(icones);
    Q_INIT_RESOURCE(logos);
    Q_INIT_RESOURCE(icones_menu);
    Q_INIT_RESOURCE(fontes);
}

void InicializarRecursos()
{
    static const bool Registrados = (RegistrarArquivosRecursos(), true);
    Q_UNUSED(Registrados);
}
