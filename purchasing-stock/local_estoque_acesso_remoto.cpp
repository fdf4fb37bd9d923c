/*
 * Maps stock locations between the API's JSON and the program's records. The constructor hands the
 * route, the error texts and both mapping functions to the base class, whose Obter, Criar,
 * Atualizar and Excluir serve the form. Listar is written here because of its situation filter,
 * and takes its route, texts and reader from the same definition.
 */
#include "purchasing-stock/local_estoque_acesso_remoto.h"

// Listar uses this same reader for its rows, so a member added here is read from list rows as well
// as from a single location.
TLocalEstoque LerLocalEstoqueJSON(const TJSONValor &AObjeto)
{
    TLocalEstoque local;
    local.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_local_estoque"));
    local.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_local_estoque"));
    local.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    local.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_local_estoque"));
    local.IdTipo = LerInteiroJSON(AObjeto, QStringLiteral("id_tipo_local_estoque"));
    local.DescricaoTipo = LerTextoJSON(AObjeto, QStringLiteral("descricao_tipo_local_estoque"));
    local.Principal = LerBooleanoJSON(AObjeto, QStringLiteral("principal"));
    local.PermiteVenda = LerBooleanoJSON(AObjeto, QStringLiteral("permite_venda"));
    local.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    local.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return local;
}

// The body carries no id, since an update passes it beside the record, and names the type by its
// id alone.
TJSONValor EscreverLocalEstoqueJSON(const TLocalEstoqueGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("codigo"), TJSONValor::Texto(ADados.Codigo));
    objeto.AdicionarMembro(QStringLiteral("descricao_local_estoque"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("id_tipo_local_estoque"), TJSONValor::Inteiro(ADados.IdTipo));
    objeto.AdicionarMembro(QStringLiteral("principal"), TJSONValor::Booleano(ADados.Principal));
    objeto.AdicionarMembro(QStringLiteral("permite_venda"), TJSONValor::Booleano(ADados.PermiteVenda));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Always sent, 0 for a new location: the API tells a creation from a stale copy by it.
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The braces fill the definition by position. The list texts must stay in the order malformed
// list, absent list, malformed item: swapping two would still compile and show the wrong message.
TLocalEstoqueAcessoRemoto::TLocalEstoqueAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoRegistro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/locais-estoque"),
                             QString(), // the list filters by situation, not by an "active only" flag
                             QStringLiteral("A API retornou dados inválidos para o local de estoque."),
                             {QStringLiteral("A API retornou uma lista inválida de locais de estoque."),
                              QStringLiteral("A API não retornou a lista de locais de estoque."),
                              QStringLiteral("A API retornou um local de estoque inválido.")},
                             LerLocalEstoqueJSON,
                             EscreverLocalEstoqueJSON})
{}

QList<TLocalEstoque> TLocalEstoqueAcessoRemoto::Listar(const QString &APesquisa, int ASituacao) const
{
    // The search text is encoded because a raw "&" in it would end the parameter early. Situation
    // 1 with the text "loja" gives "/locais-estoque?situacao=1&pesquisa=loja"; a blank search
    // still sends the parameter.
    const QString caminho = Formatar(QStringLiteral("%s?situacao=%d&pesquisa=%s"), Definicao().Rota,
                                     ASituacao, CodificarURL(APesquisa));
    return LerListaEnvelopeDaResposta<TLocalEstoque>(Requisitar(TVerboAPI::Get, caminho, 200),
                                                     Definicao().Lista, Definicao().Ler);
}
