/*
 * Sets up the generic simple-register page for address types by handing it the connection, the
 * session context and the remote access class's own configuration. The title comes from the page
 * descriptor, so it is written once.
 */
#include "catalog/tipo_endereco_form.h"

#include "catalog/tipo_endereco_acesso_remoto.h"

TTipoEnderecoForm::TTipoEnderecoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), TTipoEnderecoAcessoRemoto::Configuracao(), Descritor().Titulo,
               QStringLiteral("Tipo de endereço"), QStringLiteral("Descrição do tipo de endereço"));
}

TDescritorPagina TTipoEnderecoForm::Descritor()
{
    return {QStringLiteral("tipo-endereco"), QStringLiteral("Tipos de Endereço"),
            QStringLiteral("TIPO_ENDERECO")};
}
