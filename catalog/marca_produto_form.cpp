/*
 * The product brands page: its constructor passes the brand configuration and texts to the base
 * form, which does the register's work.
 */
#include "catalog/marca_produto_form.h"

#include "catalog/marca_produto_acesso_remoto.h"

TMarcaProdutoForm::TMarcaProdutoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // The configuration comes from the remote access class, so the path and field names are not
    // repeated here.
    Configurar(AHTTP, std::move(AContexto), TMarcaProdutoAcessoRemoto::Configuracao(), Descritor().Titulo,
               QStringLiteral("Marca"), QStringLiteral("Descrição da marca"));
}

TDescritorPagina TMarcaProdutoForm::Descritor()
{
    return {QStringLiteral("marcas-produto"), QStringLiteral("Marcas"), QStringLiteral("MARCA_PRODUTO")};
}
