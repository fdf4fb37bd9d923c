#include "catalog/condicao_pagamento_acesso_remoto.h"

namespace {

TCondicaoPagamento LerCondicaoPagamentoJSON(const TJSONValor &AObjeto)
{
    TCondicaoPagamento condicao;
    condicao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_condicao_pagamento"));
    condicao.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_condicao_pagamento"));
    condicao.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_condicao_pagamento"));
    condicao.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    condicao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return condicao;
}

} // namespace

TCondicaoPagamentoAcessoRemoto::TCondicaoPagamentoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/condicoes-pagamento"),
                             QStringLiteral("somente_ativas"),
                             QStringLiteral("A API retornou dados inválidos para a condição de pagamento."),
                             {QStringLiteral("A API retornou uma lista inválida de condições de pagamento."),
                              QStringLiteral("A API não retornou a lista de condições de pagamento."),
                              QStringLiteral("A API retornou uma condição de pagamento inválida.")},
                             LerCondicaoPagamentoJSON,
                             {}})
{}
