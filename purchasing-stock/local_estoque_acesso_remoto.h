#pragma once

#include "framework/session/acesso_remoto_cadastro.h"
#include "purchasing-stock/local_estoque_tipos.h"

#include <QList>
#include <QString>

// The stock locations of the session's unit. The list is never paged and filters by situation: 0 all, 1
// active only, 2 inactive only.
class TLocalEstoqueAcessoRemoto final : public TAcessoRemotoRegistro<TLocalEstoque, TLocalEstoqueGravacao>
{
public:
    TLocalEstoqueAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    QList<TLocalEstoque> Listar(const QString &APesquisa, int ASituacao) const;
};

TLocalEstoque LerLocalEstoqueJSON(const TJSONValor &AObjeto);
TJSONValor EscreverLocalEstoqueJSON(const TLocalEstoqueGravacao &ADados);
