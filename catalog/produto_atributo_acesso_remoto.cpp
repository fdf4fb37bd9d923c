/*
 * Converts product attributes and their options between JSON and the program's types, and connects
 * both directions to the generic remote access class. Reading builds the attribute and then passes
 * each element of its list to LerOpcao. Writing runs through EscreverOpcao, which adds the editing
 * state of each option so that the receiver can tell new, changed, deleted and untouched ones
 * apart. The constructor only hands configuration to the base class: strings and the two
 * converters.
 */
#include "catalog/produto_atributo_acesso_remoto.h"

#include "framework/base/excecoes.h"

// Gives the word sent in the "estado" member of an option. The unchanged case leaves the switch
// for the final return, which also answers for a value outside the enumeration.
QString TextoEstadoEdicaoOpcao(TProdutoAtributoEstadoEdicaoOpcao AEstado)
{
    switch (AEstado) {
    case eopNova:
        return QStringLiteral("novo");
    case eopAlterada:
        return QStringLiteral("alterado");
    case eopExcluida:
        return QStringLiteral("excluido");
    case eopSemAlteracao:
        break;
    }
    return QStringLiteral("sem_alteracao");
}

namespace {

TProdutoAtributoOpcao LerOpcao(const TJSONValor &AObjeto)
{
    TProdutoAtributoOpcao opcao;
    opcao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_atributo_opcao"));
    opcao.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_atributo_opcao"));
    opcao.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    opcao.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_opcao"));
    opcao.Ordem = LerInteiroJSON(AObjeto, QStringLiteral("ordem"));
    opcao.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    opcao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    opcao.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    // The state is not read from the JSON: an option that has just arrived carries no local edits.
    opcao.Estado = eopSemAlteracao;
    return opcao;
}

// Writes less than LerOpcao reads: the UUID and the in-use flag are not sent back.
TJSONValor EscreverOpcao(const TProdutoAtributoOpcao &AOpcao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // An option with Id 57 sends 57; one without a positive Id sends an explicit null, so the
    // member is present either way.
    objeto.AdicionarMembro(QStringLiteral("id_produto_atributo_opcao"),
                           AOpcao.Id > 0 ? TJSONValor::Inteiro(AOpcao.Id) : TJSONValor::Nulo());
    objeto.AdicionarMembro(QStringLiteral("codigo"), TJSONValor::Texto(AOpcao.Codigo));
    objeto.AdicionarMembro(QStringLiteral("descricao_opcao"), TJSONValor::Texto(AOpcao.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ordem"), TJSONValor::Inteiro(AOpcao.Ordem));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AOpcao.Ativo));
    // Unlike the Id, a version that is not positive is left out altogether instead of being sent
    // as null.
    if (AOpcao.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AOpcao.Versao));
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TextoEstadoEdicaoOpcao(AOpcao.Estado)));
    return objeto;
}

} // namespace

TProdutoAtributo LerProdutoAtributoJSON(const TJSONValor &AObjeto)
{
    TProdutoAtributo atributo;
    atributo.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_atributo"));
    atributo.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_atributo"));
    atributo.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    atributo.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_atributo"));
    atributo.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    atributo.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    atributo.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    const TJSONValor *opcoes = AObjeto.Membro(u"opcoes");
    // The type is checked before the elements are walked. An empty list is accepted and gives an
    // attribute without options.
    if (!opcoes || !opcoes->EhLista())
        throw EInvalidOpException(QStringLiteral("A API não retornou as opções do atributo de produto."));
    for (const TJSONValor &opcao : opcoes->Itens()) {
        // One bad element rejects the whole attribute instead of being skipped, so a shortened
        // list is not passed on as if it were complete.
        if (!opcao.EhObjeto())
            throw EInvalidOpException(
                QStringLiteral("A API retornou uma opção de atributo de produto inválida."));
        atributo.Opcoes.append(LerOpcao(opcao));
    }
    return atributo;
}

// The attribute's Id is not part of the body; the form passes it separately when updating.
TJSONValor EscreverProdutoAtributoJSON(const TProdutoAtributoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("codigo"), TJSONValor::Texto(ADados.Codigo));
    objeto.AdicionarMembro(QStringLiteral("descricao_atributo"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // The form sets version 0 for a new attribute, so a creation carries no "versao".
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    TJSONValor opcoes = TJSONValor::Lista();
    // List order is kept, and options marked eopExcluida are written too, with the state
    // "excluido"; filtering them here would hide the deletion from the receiver.
    for (const TProdutoAtributoOpcao &opcao : ADados.Opcoes)
        opcoes.AdicionarItem(EscreverOpcao(opcao));
    objeto.AdicionarMembro(QStringLiteral("opcoes"), opcoes);
    return objeto;
}

TProdutoAtributoAcessoRemoto::TProdutoAtributoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/atributos-produto"),
                             QStringLiteral("somente_ativos"),
                             QStringLiteral("A API retornou dados inválidos para o atributo de produto."),
                             {QStringLiteral("A API retornou uma lista inválida de atributos de produto."),
                              QStringLiteral("A API não retornou a lista de atributos de produto."),
                              QStringLiteral("A API retornou um atributo de produto inválido.")},
                             LerProdutoAtributoJSON,
                             EscreverProdutoAtributoJSON})
{}
