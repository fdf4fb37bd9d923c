/*
 * Hands the contact type client to the generic options holder, with the message for none
 * available.
 */
#include "catalog/tipo_contato_opcoes_ativas.h"

TTipoContatoOpcoesAtivas::TTipoContatoOpcoesAtivas(std::unique_ptr<TTipoContatoAcessoRemoto> AAPI)
    : TCadastroSimplesOpcoesAtivas(std::move(AAPI),
                                   QStringLiteral("Não há tipos de contato ativos disponíveis."))
{}
