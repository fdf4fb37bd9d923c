#include "catalog/funcao_operacional_form.h"

#include "catalog/funcao_operacional_acesso_remoto.h"

TFuncaoOperacionalForm::TFuncaoOperacionalForm(QWidget *AOwner, THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), TFuncaoOperacionalAcessoRemoto::Configuracao(),
               QStringLiteral("Funções Operacionais"), QStringLiteral("Função operacional"),
               QStringLiteral("Descrição da função operacional"));
}
