/*
 * Adapts the generic simple-register form to stock location types, taking the configuration from
 * the remote access class and the title from its own Descritor.
 */
#include "purchasing-stock/tipo_local_estoque_form.h"

#include "framework/ui/campo.h"
#include "purchasing-stock/tipo_local_estoque_acesso_remoto.h"

TTipoLocalEstoqueForm::TTipoLocalEstoqueForm(QWidget *AOwner, THTTP *AHTTP,
                                             std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), TTipoLocalEstoqueAcessoRemoto::Configuracao(), Descritor().Titulo,
               QStringLiteral("Tipo de local de estoque"),
               QStringLiteral("Descrição do tipo de local de estoque"));
}

TDescritorPagina TTipoLocalEstoqueForm::Descritor()
{
    return {QStringLiteral("tipos-local-estoque"), QStringLiteral("Tipos de Local de Estoque"),
            QStringLiteral("TIPO_LOCAL_ESTOQUE")};
}

void TTipoLocalEstoqueForm::CriarControles()
{
    TfrmBaseCadastroSimples::CriarControles();
    // The editor belongs to the base class, so the base's CriarControles has to run before its
    // limit is set to 50.
    edtDescricao->DefinirLimiteDigitacao(50);
}
