#pragma once

#include "framework/session/acesso_remoto_cadastro.h"

#include <QString>

// A payment condition of the company as the person pages offer it to a client: the pages use its id and
// description only, so the record here holds no more than the list needs (the instalment plans and the
// early-payment discounts stay with the condition's own register).
struct TCondicaoPagamento
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    bool Ativo = false;
    qint64 Versao = 0;
};

// The company's payment conditions ("/condicoes-pagamento"), listed whole with the "somente_ativas" filter.
class TCondicaoPagamentoAcessoRemoto final
    : private TAcessoRemotoCadastro<TCondicaoPagamento, TCondicaoPagamento>
{
public:
    TCondicaoPagamentoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    using TAcessoRemotoCadastro::Listar;
};
