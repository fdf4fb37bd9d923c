#pragma once

// Makes the eight simple-register pages openable by their menu keys. Called once at start-up, after the
// shell's own pages.
void RegistrarPaginasCadastrosSimples();

// Makes the price-table, product-category, unit-of-measure and product-attribute pages openable by their menu
// keys. Called once at start-up, after the simple registers.
void RegistrarPaginasCatalogoProdutos();

// Makes the payment-method, sales-channel and bank pages openable by their menu keys. Called once at
// start-up, after the product catalogue.
void RegistrarPaginasCadastrosComerciais();

// Makes the product page openable by its menu key. Called once at start-up, after the product catalogue.
void RegistrarPaginaProdutos();

// Makes the payment-term page and the purchase and sale settings pages openable by their menu keys. Called
// once at start-up, after the commercial registers.
void RegistrarPaginasCondicoesConfiguracoes();
