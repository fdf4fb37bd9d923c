/*
 * Builds the demo state: two companies with their units, three users and the permission codes each
 * user holds. The administrator's codes are generated, by joining each word of one list with four
 * action suffixes and then adding the complete codes of a second list. CarregarDadosDemonstracao
 * takes logins and passwords from LoginsDemonstracao by position, so the credentials offered to a
 * person and those in the state have one source.
 */
#include "tools/api-simulator/dados_demonstracao.h"

#include <sstream>

namespace {

// The entities behind the ERP menu, in its order; each has "<ENTIDADE>.CONSULTAR" on its menu entry.
const char GEntidadesMenu[] =
    "CLIENTE FORNECEDOR COLABORADOR FUNCAO_OPERACIONAL TIPO_CONTATO PAIS ESTADO CIDADE TIPO_ENDERECO "
    "PRODUTO TABELA_PRECO MARCA_PRODUTO CATEGORIA_PRODUTO PRODUTO_ATRIBUTO UNIDADE_MEDIDA "
    "INSTITUICAO_FINANCEIRA FORMA_PAGAMENTO CONDICAO_PAGAMENTO MOTIVO_ESTORNO_FINANCEIRO "
    "ESTOQUE_INICIAL AJUSTE_ESTOQUE PRODUTO_LOTE LOCAL_ESTOQUE TIPO_LOCAL_ESTOQUE "
    "COMPRA_PEDIDO COMPRA_ENTRADA COMPRA_DIVERGENCIA "
    "VENDA VENDA_ORCAMENTO VENDA_PEDIDO VENDA_RETIRADA VENDA_ESTORNO CANAL_VENDA MOTIVO_ESTORNO_VENDA "
    "MOTIVO_ENCERRAMENTO_PEDIDO_VENDA MOTIVO_BONIFICACAO_VENDA "
    "CONFIGURACAO_COMPRA CONFIGURACAO_VENDA PERFIL_ACESSO USUARIO";

// Actions of the documents beyond the four of every register.
const char GAcoesDocumentos[] =
    "AJUSTE_ESTOQUE.FINALIZAR COMPRA_DIVERGENCIA.RESOLVER COMPRA_ENTRADA.CONFERIR COMPRA_ENTRADA.ESTORNAR "
    "COMPRA_ENTRADA.FINALIZAR COMPRA_ENTRADA.IMPORTAR_XML COMPRA_PEDIDO.ESTORNAR COMPRA_PEDIDO.FINALIZAR "
    "COMPRA_PEDIDO.LIBERAR ESTOQUE_INICIAL.FINALIZAR PRODUTO_LOTE.CORRIGIR VENDA.FINALIZAR "
    "VENDA_ESTORNO.FINALIZAR VENDA_ORCAMENTO.EMITIR VENDA_PEDIDO.DISTRIBUIR VENDA_PEDIDO.ESTORNAR "
    "VENDA_PEDIDO.FINALIZAR VENDA_PEDIDO.LIBERAR VENDA_RETIRADA.FINALIZAR";

// Splits on white space. Adjacent literals are joined with nothing between them, so each piece of
// the lists above but the last must end in a blank; without it "TIPO_ENDERECO" and "PRODUTO" would
// become one word.
std::vector<std::string> Palavras(const char *ATexto)
{
    std::vector<std::string> palavras;
    std::istringstream leitor(ATexto);
    for (std::string palavra; leitor >> palavra;)
        palavras.push_back(palavra);
    return palavras;
}

// The ids appear both in Empresas and in the users' IdsEmpresas and must agree, because
// UsuarioPodeUsar looks for the company in both.
constexpr int GIdMercadoBomPreco = 1;
constexpr int GIdSerraAzul = 2;

} // namespace

const std::vector<TLoginDemonstracao> &LoginsDemonstracao()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters, since CarregarDadosDemonstracao picks entries 0, 1 and 2.
    static const std::vector<TLoginDemonstracao> logins = {
        {"admin", "admin123", "administrador do sistema, todas as permissões, duas empresas"},
        {"operador", "operador123",
         "consultas e ajustes de estoque pendentes (sem finalizar), uma empresa com duas unidades"},
        {"novo", "novo1234", "primeiro acesso: troca a senha ao entrar"},
    };
    return logins;
}

std::vector<std::string> PermissoesAdministrador()
{
    std::vector<std::string> codigos;
    // CLIENTE, for example, gives CLIENTE.CONSULTAR, CLIENTE.CRIAR, CLIENTE.ALTERAR and
    // CLIENTE.EXCLUIR.
    for (const std::string &entidade : Palavras(GEntidadesMenu))
        for (const char *acao : {".CONSULTAR", ".CRIAR", ".ALTERAR", ".EXCLUIR"})
            codigos.push_back(entidade + acao);
    // The loop keeps the temporary list alive until it ends, so its strings can be moved out
    // instead of copied.
    for (std::string &acao : Palavras(GAcoesDocumentos))
        codigos.push_back(std::move(acao));
    return codigos;
}

void CarregarDadosDemonstracao(TEstadoSimulador &AEstado)
{
    // The assignments replace the companies and users already in the state but leave its sessions
    // alone. Pointers obtained earlier from UsuarioPorId or EmpresaPorId must not be used
    // afterwards.
    AEstado.Empresas = {
        {.Id = GIdMercadoBomPreco,
         .NomeLegal = "Mercado Bom Preço Comércio de Alimentos Ltda.",
         .NomeExibicao = "Mercado Bom Preço",
         .EmpresaPadrao = true,
         .Unidades = {{101, "001", "Matriz", "Loja"}, {102, "002", "Depósito Central", "Depósito"}}},
        {.Id = GIdSerraAzul,
         .NomeLegal = "Serra Azul Distribuidora de Bebidas Ltda.",
         .NomeExibicao = "Distribuidora Serra Azul",
         .EmpresaPadrao = false,
         .Unidades = {{201, "001", "Sede", "Loja"}}},
    };

    // at() throws if the list of logins ever becomes shorter than the three users below need.
    const std::vector<TLoginDemonstracao> &logins = LoginsDemonstracao();
    AEstado.Usuarios = {
        {.Id = 1,
         .Login = logins.at(0).Login,
         .Senha = logins.at(0).Senha,
         .NomeExibicao = "Administrador do Sistema",
         .AdministradorSistema = true,
         .IdsEmpresas = {GIdMercadoBomPreco, GIdSerraAzul},
         .Permissoes = PermissoesAdministrador()},
        {.Id = 2,
         .Login = logins.at(1).Login,
         .Senha = logins.at(1).Senha,
         .NomeExibicao = "Operador de Consulta",
         .IdsEmpresas = {GIdMercadoBomPreco},
         // Records and changes stock adjustments but may not delete or finish them, so the pages show those
         // actions disabled.
         .Permissoes = {"CLIENTE.CONSULTAR", "PRODUTO.CONSULTAR", "VENDA.CONSULTAR", "USUARIO.CONSULTAR",
                        "AJUSTE_ESTOQUE.CONSULTAR", "AJUSTE_ESTOQUE.CRIAR", "AJUSTE_ESTOQUE.ALTERAR",
                        "ESTOQUE_INICIAL.CONSULTAR"}},
        {.Id = 3,
         .Login = logins.at(2).Login,
         .Senha = logins.at(2).Senha,
         .NomeExibicao = "Novo Usuário",
         .PrimeiroAcesso = true,
         .IdsEmpresas = {GIdSerraAzul},
         .Permissoes = {"CLIENTE.CONSULTAR", "PRODUTO.CONSULTAR"}},
    };
}
