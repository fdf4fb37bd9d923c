/*
 * Hands the address type client to the base, with the message for no active types.
 */
#include "catalog/tipo_endereco_opcoes_ativas.h"

TTipoEnderecoOpcoesAtivas::TTipoEnderecoOpcoesAtivas(std::unique_ptr<TTipoEnderecoAcessoRemoto> AAPI)
    : TCadastroSimplesOpcoesAtivas(std::move(AAPI),
                                   QStringLiteral("Não há tipos de endereço ativos disponíveis."))
{}
