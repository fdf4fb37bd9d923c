#pragma once

// Registers the pages of places, users and access profiles with the main window.
void RegistrarPaginasPessoasLugares();
