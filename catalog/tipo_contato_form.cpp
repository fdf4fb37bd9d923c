/*
 * Supplies the generic simple-register page with the contact type configuration, title and labels;
 * the base does the rest. The title comes from Descritor, so window and page descriptor share one
 * text.
 */
#include "catalog/tipo_contato_form.h"

#include "catalog/tipo_contato_acesso_remoto.h"

TTipoContatoForm::TTipoContatoForm(QWidget *AOwner, THTTP *AHTTP,
                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), TTipoContatoAcessoRemoto::Configuracao(), Descritor().Titulo,
               QStringLiteral("Tipo de contato"), QStringLiteral("Descrição do tipo de contato"));
}

TDescritorPagina TTipoContatoForm::Descritor()
{
    return {QStringLiteral("tipo-contato"), QStringLiteral("Tipos de Contato"),
            QStringLiteral("TIPO_CONTATO")};
}
