#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Reasons given when a financial entry is reversed. The register has no class of its own: its page uses
// TCadastroSimplesAcessoRemoto with this configuration.
// The API names the description of both reversal-reason registers "descricao_motivo_estorno".
TCadastroSimplesConfiguracao ConfiguracaoMotivoEstornoFinanceiro();
