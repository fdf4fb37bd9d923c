#include "catalog/tipo_endereco_form.h"

#include "catalog/tipo_endereco_acesso_remoto.h"

TTipoEnderecoForm::TTipoEnderecoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), TTipoEnderecoAcessoRemoto::Configuracao(),
               QStringLiteral("Tipos de Endereço"), QStringLiteral("Tipo de endereço"),
               QStringLiteral("Descrição do tipo de endereço"));
}
