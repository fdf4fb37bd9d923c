/*
 * Names the side menu's icons and keeps one shared list of them, built on first request.
 * ObterListaIconesMenu reads the resource of each name into a collection, makes the list from it
 * and arranges for LiberarIconesMenu to run when the application object is destroyed. A request
 * after that release builds everything again.
 */
#include "shell/icones_erp.h"

#include "framework/ui/icones.h"

#include <QCoreApplication>

#include <iterator>
#include <memory>

namespace {

constexpr int TamanhoIconesMenu = 24;

// The list is built from the collection, so it is declared second: members are destroyed in
// reverse order and the list goes first.
struct TIconesMenu
{
    std::unique_ptr<TColecaoIcones> Colecao;
    std::unique_ptr<TListaIcones> Lista;
};

TIconesMenu &IconesMenu()
{
    static TIconesMenu Icones;
    return Icones;
}

} // namespace

QStringList NomesIconesMenu()
{
    // clang-format off
    static const char16_t *const Sufixos[] = {
        u"DASHBOARD", u"PESSOAS", u"CLIENTES", u"FORNECEDORES", u"COMPRAS", u"PEDIDO_COMPRA",
        u"COLABORADORES", u"TIPO_ENDERECO", u"ENDERECOS", u"CIDADE", u"ESTADO", u"PAIS", u"TIPO_CONTATO",
        u"FUNCAO_OPERACIONAL", u"CATALOGO", u"UNIDADE_MEDIDA", u"MARCA", u"CATEGORIA_PRODUTO",
        u"PRODUTO_ATRIBUTO", u"PRODUTO", u"TABELA_PRECO", u"FINANCEIRO", u"FORMA_PAGAMENTO",
        u"CONDICAO_PAGAMENTO", u"VENDAS", u"VENDA", u"CANAL_VENDA", u"MOTIVO_ESTORNO_VENDA",
        u"VENDA_RETIRADA", u"VENDA_ORCAMENTO", u"VENDA_PEDIDO", u"CARTEIRA_PEDIDOS", u"ESTOQUE",
        u"ESTOQUE_INICIAL", u"AJUSTE_ESTOQUE", u"LOCAL_ESTOQUE", u"TIPO_LOCAL_ESTOQUE", u"CONFIGURACOES",
        u"CONFIGURACAO_VENDA", u"SEGURANCA", u"PERFIL_ACESSO", u"USUARIO",
    };
    // clang-format on
    QStringList Nomes;
    Nomes.reserve(static_cast<qsizetype>(std::size(Sufixos)));
    // Each resource name is the common prefix plus a suffix, as in "ERP_ICONE_MENU_DASHBOARD".
    for (const char16_t *Sufixo : Sufixos)
        Nomes.append(QStringLiteral("ERP_ICONE_MENU_") + QString::fromUtf16(Sufixo));
    return Nomes;
}

const TListaIcones *ObterListaIconesMenu()
{
    TIconesMenu &Icones = IconesMenu();
    if (!Icones.Lista) {
        // Built into locals and published only whole: a failure leaves the cache empty for the next call.
        auto Colecao = std::make_unique<TColecaoIcones>(QColor(0x10, 0x28, 0x2E));
        for (const QString &Nome : NomesIconesMenu())
            Colecao->Adicionar(Nome, LerRecursoIcone(Nome));
        auto Lista = std::make_unique<TListaIcones>(*Colecao, TamanhoIconesMenu);
        // Moving the pointers does not move the objects, so the collection the list was built from
        // keeps its address.
        Icones.Colecao = std::move(Colecao);
        Icones.Lista = std::move(Lista);
        // Freed with the application object, while its platform can still free the drawn pixmaps.
        qRemovePostRoutine(LiberarIconesMenu);
        // Removed before being added, so the routine stays registered once even when the list is
        // released and built again.
        qAddPostRoutine(LiberarIconesMenu);
    }
    return Icones.Lista.get();
}

void LiberarIconesMenu()
{
    TIconesMenu &Icones = IconesMenu();
    // The list goes before the collection it was built from. Pointers returned earlier by
    // ObterListaIconesMenu are invalid from here on; with nothing built, both resets do nothing.
    Icones.Lista.reset();
    Icones.Colecao.reset();
}
