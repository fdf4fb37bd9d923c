/*
 * The page for bonus reasons, which hands its configuration and texts to the generic register form
 * in the constructor.
 */
#include "catalog/motivo_bonificacao_venda_form.h"

#include "catalog/motivo_bonificacao_venda_acesso_remoto.h"

TMotivoBonificacaoVendaForm::TMotivoBonificacaoVendaForm(
    QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // A free function supplies the configuration here, as this register has no client class of its
    // own.
    Configurar(AHTTP, std::move(AContexto), ConfiguracaoMotivoBonificacaoVenda(), Descritor().Titulo,
               QStringLiteral("Motivo de bonificação"), QStringLiteral("Descrição do motivo de bonificação"));
}

TDescritorPagina TMotivoBonificacaoVendaForm::Descritor()
{
    return {QStringLiteral("motivos-bonificacao-venda"), QStringLiteral("Motivos de Bonificação"),
            QStringLiteral("MOTIVO_BONIFICACAO_VENDA")};
}
