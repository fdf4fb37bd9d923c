/*
 * Translates price tables between JSON and their structs, and plugs both translators into the
 * generic register client. That base receives the route, the filter name, the error messages and
 * the two functions, so the class adds no request code of its own.
 */
#include "catalog/tabela_preco_acesso_remoto.h"

TTabelaPreco LerTabelaPrecoJSON(const TJSONValor &AObjeto)
{
    TTabelaPreco tabela;
    tabela.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_tabela_preco"));
    tabela.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_tabela_preco"));
    tabela.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_tabela_preco"));
    tabela.TabelaPadrao = LerBooleanoJSON(AObjeto, QStringLiteral("tabela_padrao"));
    tabela.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    tabela.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return tabela;
}

// Writes neither id nor UUID: the struct for saving has no such fields, and the form passes the id
// separately when it updates.
TJSONValor EscreverTabelaPrecoJSON(const TTabelaPrecoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("descricao_tabela_preco"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("tabela_padrao"), TJSONValor::Booleano(ADados.TabelaPadrao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // Always sent, 0 for a new table: the API tells a creation from a stale copy by it.
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The braces fill the base's configuration by position: route, active-only filter, invalid-record
// message, three list messages, reader, writer. Swapping two texts would still compile.
TTabelaPrecoAcessoRemoto::TTabelaPrecoAcessoRemoto(THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/tabelas-preco"),
                             QStringLiteral("somente_ativas"),
                             QStringLiteral("A API retornou dados inválidos para a tabela de preço."),
                             {QStringLiteral("A API retornou uma lista inválida de tabelas de preço."),
                              QStringLiteral("A API não retornou a lista de tabelas de preço."),
                              QStringLiteral("A API retornou uma tabela de preço inválida.")},
                             LerTabelaPrecoJSON,
                             EscreverTabelaPrecoJSON})
{}
