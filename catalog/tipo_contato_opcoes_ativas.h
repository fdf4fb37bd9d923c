#pragma once

#include "catalog/cadastro_simples_opcoes_ativas.h"
#include "catalog/tipo_contato_acesso_remoto.h"

// The active contact types the person pages offer, fetched once.
class TTipoContatoOpcoesAtivas final : public TCadastroSimplesOpcoesAtivas
{
public:
    explicit TTipoContatoOpcoesAtivas(std::unique_ptr<TTipoContatoAcessoRemoto> AAPI);
};
