#pragma once

#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

// The sales quotes, "/vendas-orcamentos", of the session's company and unit, kept in the store of the sales
// documents: a paged list ("pagina", "tamanho_pagina", "situacao" "R"/"A"/"G"/empty, "pesquisa" over the
// number, the client's or consumer's name, the seller's name and the note, "somente_vigentes=true" for a
// validity of today or later or none, "data_inicial"/"data_final" over the day of creation), read, create
// (201, "R"), change (only while the quote is not won), delete ("?versao=", 204, drafts only) and
// ".../emitir" ({"versao"}), which makes a draft "A". "Today" is the day in Brasília by the simulator's
// clock. Lines, totals and the discount limit come from the store's shared rules; a quote answers the sales
// linked to it under "vendas". Reads need "VENDA.CONSULTAR", writes "VENDA_ORCAMENTO.CRIAR", ".ALTERAR",
// ".EXCLUIR" and ".EMITIR". Also seeds the demo's quotes. Registered after the sales options, whose
// registers the quotes name.
void RegistrarRotasVendasOrcamentos(TRotasSimulador &ARotas);

// One row of a list of quotes, as "/vendas-orcamentos" answers it; the sale's picker of quotes lists the
// same rows.
TJSON OrcamentoListagemSimuladoJSON(const TOrcamentoSimulado &AOrcamento);
// Whether the quote is still in force on AHoje ("YYYY-MM-DD"): valid until that day or later, or with no
// validity date.
bool OrcamentoVigenteSimulado(const TOrcamentoSimulado &AOrcamento, const std::string &AHoje);
