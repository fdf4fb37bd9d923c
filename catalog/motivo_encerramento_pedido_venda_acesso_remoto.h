#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Reasons given when a sales order is closed before it is fulfilled. The register has no class of its own:
// its page uses TCadastroSimplesAcessoRemoto with this configuration.
TCadastroSimplesConfiguracao ConfiguracaoMotivoEncerramentoPedidoVenda();
