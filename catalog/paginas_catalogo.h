#pragma once

// Makes the eight simple-register pages openable by their menu keys. Called once at start-up, after the
// shell's own pages.
void RegistrarPaginasCadastrosSimples();
