/*
 * Translates product categories between the API's JSON and the two category structs. A record read
 * from the API goes through LerCategoriaProdutoJSON, and a record to be saved goes through
 * EscreverCategoriaProdutoJSON. The constructor passes both functions to the generic base,
 * together with the route and the error texts, so the class has no request code of its own.
 */
#include "catalog/categoria_produto_acesso_remoto.h"

TCategoriaProduto LerCategoriaProdutoJSON(const TJSONValor &AObjeto)
{
    TCategoriaProduto categoria;
    categoria.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_categoria_produto"));
    categoria.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_categoria_produto"));
    // A root category may leave its parent out or send null; like every optional member, the parent is used
    // only when it has its own type.
    if (ConsultarMembroJSON(AObjeto, u"id_categoria_pai", TTipoJSON::Numero) == TMembroOpcionalJSON::Valor)
        categoria.IdCategoriaPai = LerInteiroJSON(AObjeto, QStringLiteral("id_categoria_pai"));
    // Tested apart from the id, so one can be present without the other. With id 7 and no
    // description, IdCategoriaPai is 7 and the text stays empty.
    if (ConsultarMembroJSON(AObjeto, u"descricao_categoria_pai", TTipoJSON::Texto) ==
        TMembroOpcionalJSON::Valor)
        categoria.DescricaoCategoriaPai = LerTextoJSON(AObjeto, QStringLiteral("descricao_categoria_pai"));
    categoria.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_categoria_produto"));
    categoria.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    categoria.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    categoria.PossuiFilhas = LerBooleanoJSON(AObjeto, QStringLiteral("possui_filhas"));
    categoria.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    return categoria;
}

TJSONValor EscreverCategoriaProdutoJSON(const TCategoriaProdutoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // The member is written in both cases: parent 12 goes out as 12, and 0 goes out as null, which
    // the reader turns back into 0.
    objeto.AdicionarMembro(QStringLiteral("id_categoria_pai"),
                           ADados.IdCategoriaPai > 0 ? TJSONValor::Inteiro(ADados.IdCategoriaPai)
                                                     : TJSONValor::Nulo());
    objeto.AdicionarMembro(QStringLiteral("descricao_categoria_produto"),
                           TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // A new category has no version yet.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The base takes its settings as one positional list, so the order of the texts matters: route,
// name of the active-only filter, message for a bad record, then the three list messages.
TCategoriaProdutoAcessoRemoto::TCategoriaProdutoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/categorias-produto"),
                             QStringLiteral("somente_ativos"),
                             QStringLiteral("A API retornou dados inválidos para a categoria de produto."),
                             {QStringLiteral("A API retornou uma lista inválida de categorias de produto."),
                              QStringLiteral("A API não retornou a lista de categorias de produto."),
                              QStringLiteral("A API retornou uma categoria de produto inválida.")},
                             LerCategoriaProdutoJSON,
                             EscreverCategoriaProdutoJSON})
{}
