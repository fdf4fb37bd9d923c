/*
 * A page for operational functions that supplies only names and texts; the base page gets them,
 * with the connection and session, through one Configurar call in the constructor.
 */
#include "catalog/funcao_operacional_form.h"

#include "catalog/funcao_operacional_acesso_remoto.h"

TFuncaoOperacionalForm::TFuncaoOperacionalForm(QWidget *AOwner, THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // Taking the title from Descritor() keeps it written in one place.
    Configurar(AHTTP, std::move(AContexto), TFuncaoOperacionalAcessoRemoto::Configuracao(),
               Descritor().Titulo, QStringLiteral("Função operacional"),
               QStringLiteral("Descrição da função operacional"));
}

TDescritorPagina TFuncaoOperacionalForm::Descritor()
{
    return {QStringLiteral("funcao-operacional"), QStringLiteral("Funções Operacionais"),
            QStringLiteral("FUNCAO_OPERACIONAL")};
}
