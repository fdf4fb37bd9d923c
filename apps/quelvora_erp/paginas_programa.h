#pragma once

// Registers every page the client program offers, in the program's order, on an empty registry. The program
// calls it at start-up; the tests and benchmarks that stand for the program call it too, so a test that walks
// all pages also walks the next area's without being told. Its library (qv_programa_cliente) links every
// area's pages: whatever links it links what the program links.
void RegistrarPaginasDoPrograma();
