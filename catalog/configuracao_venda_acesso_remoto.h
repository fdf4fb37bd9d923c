#pragma once

#include "catalog/configuracao_venda_tipos.h"
#include "framework/session/acesso_remoto_base.h"

class TJSONValor;

// The sale settings of the session's company: read and changed whole.
class TConfiguracaoVendaAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TConfiguracaoVenda Obter() const;
    TConfiguracaoVenda Atualizar(const TConfiguracaoVendaGravacao &ADados) const;

private:
    TConfiguracaoVenda Ler(const TJSONValor &AObjeto) const;
};

// "forma_aplicacao_desconto": "ITEM" 1, "TOTAL_VENDA" 2, compared ignoring case (blanks are not trimmed);
// anything else EConvertError "A API retornou uma forma de desconto inválida.". The seller function and the
// default payment term read as id 0 and no description unless their id is a JSON number.
TConfiguracaoVenda LerConfiguracaoVendaJSON(const TJSONValor &AObjeto);
// Every member in order; the function and the term as null below 1; a discount form other than 1 or 2 raises
// EArgumentException "Forma de aplicação do desconto inválida." before anything is written.
TJSONValor EscreverConfiguracaoVendaJSON(const TConfiguracaoVendaGravacao &ADados);
