#pragma once

// Makes the stock adjustment and initial stock pages openable by their menu keys. Called once at start-up,
// after the people area.
void RegistrarPaginasEstoque();
