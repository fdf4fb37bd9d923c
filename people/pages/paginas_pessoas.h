#pragma once

// Registers the pages of places, users and access profiles with the main window.
void RegistrarPaginasPessoasLugares();
// Registers the client, supplier and employee pages with the main window.
void RegistrarPaginasPessoasPapeis();
