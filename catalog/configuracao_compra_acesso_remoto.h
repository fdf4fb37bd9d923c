#pragma once

#include "catalog/configuracao_compra_tipos.h"
#include "framework/session/acesso_remoto_base.h"

class TJSONValor;

// The purchase settings of the session's unit: read and changed whole.
class TConfiguracaoCompraAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TConfiguracaoCompra Obter() const;
    TConfiguracaoCompra Atualizar(const TConfiguracaoCompraGravacao &ADados) const;

private:
    TConfiguracaoCompra Ler(const TJSONValor &AObjeto) const;
};

TJSONValor EscreverConfiguracaoCompraJSON(const TConfiguracaoCompraGravacao &ADados);
