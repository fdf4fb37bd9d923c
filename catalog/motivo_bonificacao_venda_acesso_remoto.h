#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Reasons given when a sale line is a bonus. The register has no class of its own: its page uses
// TCadastroSimplesAcessoRemoto with this configuration.
TCadastroSimplesConfiguracao ConfiguracaoMotivoBonificacaoVenda();
