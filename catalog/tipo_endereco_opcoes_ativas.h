#pragma once

#include "catalog/cadastro_simples_opcoes_ativas.h"
#include "catalog/tipo_endereco_acesso_remoto.h"

// The active address types the person pages offer, fetched once.
class TTipoEnderecoOpcoesAtivas final : public TCadastroSimplesOpcoesAtivas
{
public:
    explicit TTipoEnderecoOpcoesAtivas(std::unique_ptr<TTipoEnderecoAcessoRemoto> AAPI);
};
