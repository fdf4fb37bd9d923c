#include "catalog/paginas_catalogo.h"

#include "catalog/funcao_operacional_form.h"
#include "catalog/marca_produto_form.h"
#include "catalog/motivo_bonificacao_venda_form.h"
#include "catalog/motivo_encerramento_pedido_venda_form.h"
#include "catalog/motivo_estorno_financeiro_form.h"
#include "catalog/motivo_estorno_venda_form.h"
#include "catalog/tipo_contato_form.h"
#include "catalog/tipo_endereco_form.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

namespace {

// One registration: the page is built in both phases with the context's owner, client and session, then
// given the user's rights over the register's permission entity.
template<class TPagina>
void RegistrarCadastroSimples(const QString &ACodigoMenu, const QString &ATitulo, const QString &AEntidade)
{
    TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
        ACodigoMenu, ATitulo, true,
        [AEntidade](const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
            std::unique_ptr<TPagina> pagina(
                CriarFormulario<TPagina>(AContexto.Owner, AContexto.HTTP, AContexto.ContextoAutenticado));
            pagina->ConfigurarPermissoesOperacao(
                AContexto.Permissoes, AContexto.AdministradorSistema, AEntidade + QStringLiteral(".CRIAR"),
                AEntidade + QStringLiteral(".ALTERAR"), AEntidade + QStringLiteral(".EXCLUIR"));
            return pagina.release();
        });
}

} // namespace

void RegistrarPaginasCadastrosSimples()
{
    RegistrarCadastroSimples<TTipoEnderecoForm>(QStringLiteral("tipo-endereco"),
                                                QStringLiteral("Tipos de Endereço"),
                                                QStringLiteral("TIPO_ENDERECO"));
    RegistrarCadastroSimples<TTipoContatoForm>(
        QStringLiteral("tipo-contato"), QStringLiteral("Tipos de Contato"), QStringLiteral("TIPO_CONTATO"));
    RegistrarCadastroSimples<TMotivoBonificacaoVendaForm>(QStringLiteral("motivos-bonificacao-venda"),
                                                          QStringLiteral("Motivos de Bonificação"),
                                                          QStringLiteral("MOTIVO_BONIFICACAO_VENDA"));
    RegistrarCadastroSimples<TMotivoEncerramentoPedidoVendaForm>(
        QStringLiteral("motivos-encerramento-pedido-venda"),
        QStringLiteral("Motivos de Encerramento do Pedido"),
        QStringLiteral("MOTIVO_ENCERRAMENTO_PEDIDO_VENDA"));
    RegistrarCadastroSimples<TFuncaoOperacionalForm>(QStringLiteral("funcao-operacional"),
                                                     QStringLiteral("Funções Operacionais"),
                                                     QStringLiteral("FUNCAO_OPERACIONAL"));
    RegistrarCadastroSimples<TMarcaProdutoForm>(QStringLiteral("marcas-produto"), QStringLiteral("Marcas"),
                                                QStringLiteral("MARCA_PRODUTO"));
    RegistrarCadastroSimples<TMotivoEstornoVendaForm>(QStringLiteral("motivos-estorno-venda"),
                                                      QStringLiteral("Motivos de Estorno de Venda"),
                                                      QStringLiteral("MOTIVO_ESTORNO_VENDA"));
    RegistrarCadastroSimples<TMotivoEstornoFinanceiroForm>(QStringLiteral("motivos-estorno-financeiro"),
                                                           QStringLiteral("Motivos de Estorno Financeiro"),
                                                           QStringLiteral("MOTIVO_ESTORNO_FINANCEIRO"));
}
