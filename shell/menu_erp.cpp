/*
 * Holds the side menu as a flat constant table and turns it into the tree that the rest of the
 * menu code works on. CriarMenuERP walks the rows once, top to bottom: a level 0 row starts a new
 * top-level item, and the rows of another level that follow it become its children. Row order
 * therefore decides both the display order and which group an entry belongs to. No permission is
 * checked here; each item only carries its code, so that FiltrarMenuPorPermissoes can later copy
 * the part a given user may see.
 */
#include "shell/menu_erp.h"

namespace {

// One line of the tree: top-level items at level 0, the children of the last group at level 1.
struct TLinhaMenuERP
{
    // Only zero is told apart from the rest: a 2 would still hang the row directly under the last
    // top-level item, not under the previous child.
    int Nivel;
    // Independent of Nivel, and nothing compares the two. A mitComposto row needs child rows right
    // after it, because FiltrarItemMenu drops a group without children, even for the
    // administrator.
    TMenuItensItemTipo Tipo;
    // The text fields are pointers to literals, which lets the whole table be constexpr; the
    // literals live as long as the program, so the pointers stay valid. Selection looks entries up
    // by this key ignoring case, so two entries must not differ only by case. Title rows leave it
    // empty.
    const char16_t *CodigoMenu;
    // Shown to the user and never used for lookup, so captions may repeat: "Vendas" is a group,
    // one of its own children and an entry under "configuracoes".
    const char16_t *Descricao;
    // Empty on the level 0 rows, which leaves a group's visibility to its children: it goes when
    // none of them survives the filter. Two entries may share a code, as "vendas-pedidos" and
    // "vendas-pedidos-carteira" do, and then appear or vanish together.
    const char16_t *CodigoPermissao;
    // Empty for titles. Several entries may use the same icon name, since it is no key.
    const char16_t *NomeIcone;
};

// clang-format off
constexpr TLinhaMenuERP LinhasMenuERP[] = {
    {0, mitSimples,  u"dashboard", u"Dashboard", u"", u"ERP_ICONE_MENU_DASHBOARD"},
    {0, mitTitulo,   u"", u"Cadastros", u"", u""},
    {0, mitComposto, u"pessoas", u"Pessoas", u"", u"ERP_ICONE_MENU_PESSOAS"},
    {1, mitSimples,  u"clientes", u"Clientes", u"CLIENTE.CONSULTAR", u"ERP_ICONE_MENU_CLIENTES"},
    {1, mitSimples,  u"fornecedores", u"Fornecedores", u"FORNECEDOR.CONSULTAR",
                     u"ERP_ICONE_MENU_FORNECEDORES"},
    {1, mitSimples,  u"colaboradores", u"Colaboradores", u"COLABORADOR.CONSULTAR",
                     u"ERP_ICONE_MENU_COLABORADORES"},
    {1, mitSimples,  u"funcao-operacional", u"Funções Operacionais", u"FUNCAO_OPERACIONAL.CONSULTAR",
                     u"ERP_ICONE_MENU_FUNCAO_OPERACIONAL"},
    {1, mitSimples,  u"tipo-contato", u"Tipos de Contato", u"TIPO_CONTATO.CONSULTAR",
                     u"ERP_ICONE_MENU_TIPO_CONTATO"},
    {0, mitComposto, u"enderecos", u"Endereços", u"", u"ERP_ICONE_MENU_ENDERECOS"},
    {1, mitSimples,  u"paises", u"Países", u"PAIS.CONSULTAR", u"ERP_ICONE_MENU_PAIS"},
    {1, mitSimples,  u"estados", u"Estados", u"ESTADO.CONSULTAR", u"ERP_ICONE_MENU_ESTADO"},
    {1, mitSimples,  u"cidades", u"Cidades", u"CIDADE.CONSULTAR", u"ERP_ICONE_MENU_CIDADE"},
    {1, mitSimples,  u"tipo-endereco", u"Tipos de Endereço", u"TIPO_ENDERECO.CONSULTAR",
                     u"ERP_ICONE_MENU_TIPO_ENDERECO"},
    {0, mitComposto, u"mercadorias", u"Mercadorias", u"", u"ERP_ICONE_MENU_CATALOGO"},
    {1, mitSimples,  u"produtos", u"Produtos", u"PRODUTO.CONSULTAR", u"ERP_ICONE_MENU_PRODUTO"},
    {1, mitSimples,  u"tabelas-preco", u"Tabelas de Preço", u"TABELA_PRECO.CONSULTAR",
                     u"ERP_ICONE_MENU_TABELA_PRECO"},
    {1, mitSimples,  u"marcas-produto", u"Marcas", u"MARCA_PRODUTO.CONSULTAR", u"ERP_ICONE_MENU_MARCA"},
    {1, mitSimples,  u"categorias-produto", u"Categorias de Produto", u"CATEGORIA_PRODUTO.CONSULTAR",
                     u"ERP_ICONE_MENU_CATEGORIA_PRODUTO"},
    {1, mitSimples,  u"atributos-produto", u"Atributos de Produto", u"PRODUTO_ATRIBUTO.CONSULTAR",
                     u"ERP_ICONE_MENU_PRODUTO_ATRIBUTO"},
    {1, mitSimples,  u"unidades-medida", u"Unidades de Medida", u"UNIDADE_MEDIDA.CONSULTAR",
                     u"ERP_ICONE_MENU_UNIDADE_MEDIDA"},
    {0, mitComposto, u"contas-pagamentos", u"Contas e Pagamentos", u"", u"ERP_ICONE_MENU_FINANCEIRO"},
    {1, mitSimples,  u"bancos", u"Bancos", u"INSTITUICAO_FINANCEIRA.CONSULTAR", u"ERP_ICONE_MENU_FINANCEIRO"},
    {1, mitSimples,  u"formas-pagamento", u"Formas de Pagamento", u"FORMA_PAGAMENTO.CONSULTAR",
                     u"ERP_ICONE_MENU_FORMA_PAGAMENTO"},
    {1, mitSimples,  u"condicoes-pagamento", u"Condições de Pagamento", u"CONDICAO_PAGAMENTO.CONSULTAR",
                     u"ERP_ICONE_MENU_CONDICAO_PAGAMENTO"},
    {1, mitSimples,  u"motivos-estorno-financeiro", u"Motivos de Estorno Financeiro",
                     u"MOTIVO_ESTORNO_FINANCEIRO.CONSULTAR", u"ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"},
    {0, mitTitulo,   u"", u"Operação", u"", u""},
    {0, mitComposto, u"estoque", u"Estoque", u"", u"ERP_ICONE_MENU_ESTOQUE"},
    {1, mitSimples,  u"estoques-iniciais", u"Estoque Inicial", u"ESTOQUE_INICIAL.CONSULTAR",
                     u"ERP_ICONE_MENU_ESTOQUE_INICIAL"},
    {1, mitSimples,  u"ajustes-estoque", u"Ajustes de Estoque", u"AJUSTE_ESTOQUE.CONSULTAR",
                     u"ERP_ICONE_MENU_AJUSTE_ESTOQUE"},
    {1, mitSimples,  u"lotes-produto", u"Lotes de Produtos", u"PRODUTO_LOTE.CONSULTAR",
                     u"ERP_ICONE_MENU_ESTOQUE"},
    {1, mitSimples,  u"locais-estoque", u"Locais de Estoque", u"LOCAL_ESTOQUE.CONSULTAR",
                     u"ERP_ICONE_MENU_LOCAL_ESTOQUE"},
    {1, mitSimples,  u"tipos-local-estoque", u"Tipos de Local de Estoque", u"TIPO_LOCAL_ESTOQUE.CONSULTAR",
                     u"ERP_ICONE_MENU_TIPO_LOCAL_ESTOQUE"},
    {0, mitComposto, u"compras", u"Compras", u"", u"ERP_ICONE_MENU_COMPRAS"},
    {1, mitSimples,  u"compras-pedidos", u"Pedidos de Compra", u"COMPRA_PEDIDO.CONSULTAR",
                     u"ERP_ICONE_MENU_PEDIDO_COMPRA"},
    {1, mitSimples,  u"compras-entradas", u"Entradas de Compra", u"COMPRA_ENTRADA.CONSULTAR",
                     u"ERP_ICONE_MENU_PEDIDO_COMPRA"},
    {1, mitSimples,  u"compras-divergencias", u"Divergências com Fornecedor", u"COMPRA_DIVERGENCIA.CONSULTAR",
                     u"ERP_ICONE_MENU_COMPRAS"},
    {0, mitComposto, u"vendas", u"Vendas", u"", u"ERP_ICONE_MENU_VENDAS"},
    {1, mitSimples,  u"vendas-venda", u"Vendas", u"VENDA.CONSULTAR", u"ERP_ICONE_MENU_VENDA"},
    {1, mitSimples,  u"vendas-orcamentos", u"Orçamentos de Venda", u"VENDA_ORCAMENTO.CONSULTAR",
                     u"ERP_ICONE_MENU_VENDA_ORCAMENTO"},
    {1, mitSimples,  u"vendas-pedidos", u"Pedidos de Venda", u"VENDA_PEDIDO.CONSULTAR",
                     u"ERP_ICONE_MENU_VENDA_PEDIDO"},
    {1, mitSimples,  u"vendas-pedidos-carteira", u"Carteira de Pedidos", u"VENDA_PEDIDO.CONSULTAR",
                     u"ERP_ICONE_MENU_CARTEIRA_PEDIDOS"},
    {1, mitSimples,  u"vendas-retiradas", u"Retiradas de Venda", u"VENDA_RETIRADA.CONSULTAR",
                     u"ERP_ICONE_MENU_VENDA_RETIRADA"},
    {1, mitSimples,  u"vendas-estornos", u"Estornos de Venda", u"VENDA_ESTORNO.CONSULTAR",
                     u"ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"},
    {1, mitSimples,  u"canais-venda", u"Canais de Venda", u"CANAL_VENDA.CONSULTAR",
                     u"ERP_ICONE_MENU_CANAL_VENDA"},
    {1, mitSimples,  u"motivos-estorno-venda", u"Motivos de Estorno de Venda",
                     u"MOTIVO_ESTORNO_VENDA.CONSULTAR", u"ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"},
    {1, mitSimples,  u"motivos-encerramento-pedido-venda", u"Motivos de Encerramento do Pedido",
                     u"MOTIVO_ENCERRAMENTO_PEDIDO_VENDA.CONSULTAR", u"ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"},
    {1, mitSimples,  u"motivos-bonificacao-venda", u"Motivos de Bonificação",
                     u"MOTIVO_BONIFICACAO_VENDA.CONSULTAR", u"ERP_ICONE_MENU_MOTIVO_ESTORNO_VENDA"},
    {0, mitTitulo,   u"", u"Sistema", u"", u""},
    {0, mitComposto, u"configuracoes", u"Configurações", u"", u"ERP_ICONE_MENU_CONFIGURACOES"},
    {1, mitSimples,  u"configuracao-compra", u"Compras", u"CONFIGURACAO_COMPRA.CONSULTAR",
                     u"ERP_ICONE_MENU_COMPRAS"},
    {1, mitSimples,  u"configuracao-venda", u"Vendas", u"CONFIGURACAO_VENDA.CONSULTAR",
                     u"ERP_ICONE_MENU_CONFIGURACAO_VENDA"},
    {0, mitSimples,  u"verificar-atualizacoes", u"Verificar atualizações", u"",
                     u"ERP_ICONE_MENU_CONFIGURACOES"},
    {0, mitComposto, u"seguranca", u"Segurança", u"", u"ERP_ICONE_MENU_SEGURANCA"},
    {1, mitSimples,  u"perfis-acesso", u"Perfis de Acesso", u"PERFIL_ACESSO.CONSULTAR",
                     u"ERP_ICONE_MENU_PERFIL_ACESSO"},
    {1, mitSimples,  u"usuarios", u"Usuários", u"USUARIO.CONSULTAR", u"ERP_ICONE_MENU_USUARIO"},
};
// clang-format on

} // namespace

// Builds a new tree on every call, so each caller can own, filter or discard its list without
// touching another's. The table itself is only read.
TMenuItensLista CriarMenuERP()
{
    TMenuItensLista Menu;
    // Depends on the order of the rows: moving a level 1 row past the next level 0 row silently
    // changes its group.
    for (const TLinhaMenuERP &Linha : LinhasMenuERP) {
        // QString::fromUtf16 reads up to the terminating zero and copies the text, so the items
        // keep no pointer into the table.
        auto Item = std::make_unique<TMenuItensItem>(
            QString::fromUtf16(Linha.CodigoMenu), QString::fromUtf16(Linha.Descricao),
            QString::fromUtf16(Linha.NomeIcone), Linha.Tipo, QString::fromUtf16(Linha.CodigoPermissao));
        // back() needs a list that is not empty, so the first row of the table must be level 0.
        // For example, "pessoas" (level 0) is pushed and becomes back(); "clientes" and the other
        // level 1 rows then join its children, until "enderecos" is pushed and takes over as
        // back(). A level 1 row placed after a title or a simple entry would become a child of
        // that one, as the type is not looked at.
        if (Linha.Nivel == 0)
            Menu.push_back(std::move(Item));
        else
            Menu.back()->AdicionarFilho(std::move(Item));
    }
    // The list holds unique_ptr and cannot be copied; returning the local hands the whole tree
    // over to the caller.
    return Menu;
}
