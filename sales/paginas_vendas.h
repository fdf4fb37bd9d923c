#pragma once

// Makes the sales pages openable by their menu keys. Called once at start-up, after the stock area.
void RegistrarPaginasVendas();
