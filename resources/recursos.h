#pragma once

// Registers the program's resources (icons, logos, the screens' font files under :/fontes) with Qt's resource
// system. Idempotent; every unit that reads a resource calls it first, so no program has to remember to.
void InicializarRecursos();
