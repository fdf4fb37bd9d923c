/*
 * Converts products between the API's JSON and the program's structures, and runs the paged
 * product search. Small private readers for codes, prices and the variation model feed
 * LerProdutoApresentacaoJSON and LerProdutoJSON, and private writers do the reverse under
 * EscreverProdutoJSON. The constructor hands the two whole-product functions to the base class,
 * while Listar builds its own query and reads lighter rows. Both directions use the same scale
 * constants, so a decimal's scale changes for reading and writing together. Record versions are
 * read and, except for the model's, written again.
 */
#include "catalog/produto_acesso_remoto.h"

#include "catalog/id_json.h"
#include "framework/base/excecoes.h"
#include "framework/domain/json_numero_decimal.h"

namespace {

// Takes a plain int so that one table serves the three edit-state enumerations. Zero and any value
// outside 1 to 3 become "sem_alteracao", so a state added to an enumeration needs its own case
// here or it is sent as unchanged.
QString TextoEstado(int AEstado)
{
    // The three enumerations share the order: unchanged, new, changed, deleted.
    switch (AEstado) {
    case 1:
        return QStringLiteral("novo");
    case 2:
        return QStringLiteral("alterado");
    case 3:
        return QStringLiteral("excluido");
    default:
        return QStringLiteral("sem_alteracao");
    }
}

// A list member that may be missing or null (then nullptr); another type raises the reader's type error.
const TJSONValor *ListaOpcional(const TJSONValor &AObjeto, const QString &ANome)
{
    switch (ConsultarMembroJSON(AObjeto, ANome, TTipoJSON::Lista)) {
    case TMembroOpcionalJSON::Ausente:
    case TMembroOpcionalJSON::Nulo:
        return nullptr;
    case TMembroOpcionalJSON::Valor:
    // A wrong type is let through on purpose: the reader called after the switch is what raises
    // the error for it.
    case TMembroOpcionalJSON::OutroTipo:
        break;
    }
    // The caller gets a borrowed pointer to the list and must not delete it.
    return &LerListaJSON(AObjeto, ANome);
}

// Same rule as ListaOpcional, for an object: missing or null gives nullptr, and a member of
// another type reaches LerObjetoJSON, which reports it.
const TJSONValor *ObjetoOpcional(const TJSONValor &AObjeto, const QString &ANome)
{
    switch (ConsultarMembroJSON(AObjeto, ANome, TTipoJSON::Objeto)) {
    case TMembroOpcionalJSON::Ausente:
    case TMembroOpcionalJSON::Nulo:
        return nullptr;
    case TMembroOpcionalJSON::Valor:
    case TMembroOpcionalJSON::OutroTipo:
        break;
    }
    return &LerObjetoJSON(AObjeto, ANome);
}

// Looks only at presence and null, not at the type, so a value of the wrong type counts as present
// and is left to the reader that follows.
bool MembroNuloOuAusente(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    // The pointer test must come first, because a missing member has nothing on which to call
    // EhNulo().
    return !membro || membro->EhNulo();
}

// Every element of an optional list, each an object, else TExcecao AMensagem.
template<class TExcecao, class T, class FLeitor>
QList<T> LerElementos(const TJSONValor &AObjeto, const QString &ANome, const QString &AMensagem, FLeitor ALer)
{
    // A missing or null list gives an empty result, the same as a list with no elements. T appears
    // only in the return type, so callers have to name it, while FLeitor is deduced.
    QList<T> itens;
    if (const TJSONValor *lista = ListaOpcional(AObjeto, ANome)) {
        for (const TJSONValor &elemento : lista->Itens()) {
            // One bad element abandons the whole list: the exception leaves before anything is
            // returned, so callers do not see a partly read list.
            if (!elemento.EhObjeto())
                throw TExcecao(AMensagem);
            itens.append(ALer(elemento));
        }
    }
    return itens;
}

// Estado is not read from the reply and keeps the initial value that TProdutoCodigo gives it.
TProdutoCodigo LerCodigo(const TJSONValor &AObjeto)
{
    TProdutoCodigo codigo;
    codigo.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_codigo"));
    codigo.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_codigo"));
    codigo.TipoCodigo = LerInteiroJSON(AObjeto, QStringLiteral("tipo_codigo"));
    codigo.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    codigo.Principal = LerBooleanoJSON(AObjeto, QStringLiteral("principal"));
    codigo.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    codigo.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return codigo;
}

TProdutoPreco LerPreco(const TJSONValor &AObjeto)
{
    TProdutoPreco preco;
    preco.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_apresentacao_preco"));
    preco.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_apresentacao_preco"));
    preco.IdTabelaPreco = LerInteiroJSON(AObjeto, QStringLiteral("id_tabela_preco"));
    preco.DescricaoTabelaPreco = LerTextoJSON(AObjeto, QStringLiteral("descricao_tabela_preco"));
    preco.TabelaPadrao = LerBooleanoJSON(AObjeto, QStringLiteral("tabela_padrao"));
    // The selling price, formation percentage and maximum discount share the price scale; the
    // presentation cost below has the cost scale. EscreverPreco uses the same pairing.
    preco.PrecoVenda = LerNumeroDecimalJSON(AObjeto, QStringLiteral("preco_venda"), CasasPrecoProduto);
    preco.TipoFormacao = LerInteiroJSON(AObjeto, QStringLiteral("tipo_formacao"));
    preco.PercentualFormacao =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("percentual_formacao"), CasasPrecoProduto);
    preco.CustoApresentacaoFormacao =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("custo_apresentacao_formacao"), CasasCustoProduto);
    // The maximum discount is optional, so it is filled through an output argument instead of a
    // returned number that could not say "none".
    LerNumeroDecimalOpcionalJSON(AObjeto, QStringLiteral("desconto_maximo"), CasasPrecoProduto,
                                 preco.DescontoMaximo);
    preco.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return preco;
}

TProdutoModeloOpcao LerModeloOpcao(const TJSONValor &AObjeto)
{
    // The values are matched to the fields by position. Code and description are both texts, so
    // reordering the fields of TProdutoModeloOpcao would swap them without a compile error.
    return {LerInteiroJSON(AObjeto, QStringLiteral("id_produto_atributo_opcao")),
            LerTextoJSON(AObjeto, QStringLiteral("codigo")),
            LerTextoJSON(AObjeto, QStringLiteral("descricao_opcao"))};
}

// A model element that is no object raises the reader's type error: the model's lists have no message of
// their own.
template<class T, class FLeitor>
QList<T> LerObjetosModelo(const TJSONValor &AObjeto, const QString &ANome, FLeitor ALer)
{
    // The member name is put into the message, so a bad element in "opcoes" is reported as: O
    // membro "opcoes" do JSON não é do tipo esperado.
    return LerElementos<EJSONParseException, T>(
        AObjeto, ANome, QStringLiteral("O membro \"%1\" do JSON não é do tipo esperado.").arg(ANome), ALer);
}

TProdutoModeloAtributo LerModeloAtributo(const TJSONValor &AObjeto)
{
    TProdutoModeloAtributo atributo;
    atributo.IdAtributo = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_atributo"));
    atributo.Codigo = LerTextoJSON(AObjeto, QStringLiteral("codigo"));
    atributo.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_atributo"));
    atributo.Ordem = LerInteiroJSON(AObjeto, QStringLiteral("ordem"));
    // Options are read inside their attribute, so a malformed option makes the reading of the
    // attribute, and of the model around it, fail.
    atributo.Opcoes =
        LerObjetosModelo<TProdutoModeloOpcao>(AObjeto, QStringLiteral("opcoes"), LerModeloOpcao);
    return atributo;
}

// IdProduto and CodigoInterno are only read: EscreverModelo sends a combination back with its
// description, key and option ids.
TProdutoModeloCombinacao LerModeloCombinacao(const TJSONValor &AObjeto)
{
    TProdutoModeloCombinacao combinacao;
    combinacao.IdProduto = LerInteiroJSON(AObjeto, QStringLiteral("id_produto"));
    combinacao.DescricaoProduto = LerTextoJSON(AObjeto, QStringLiteral("descricao_produto"));
    combinacao.CodigoInterno = LerTextoJSON(AObjeto, QStringLiteral("codigo_interno"));
    combinacao.Chave = LerTextoJSON(AObjeto, QStringLiteral("chave_variacao"));
    // The elements here are plain numbers, so LerElementos, which insists on objects, cannot read
    // them.
    if (const TJSONValor *ids = ListaOpcional(AObjeto, QStringLiteral("ids_opcoes"))) {
        for (const TJSONValor &id : ids->Itens()) {
            qint64 valor = 0;
            // The number is read as 64 bits and checked before the cast below. An id of 2147483648
            // is one above the 32-bit maximum and raises here instead of being narrowed to a
            // different id. The order of the tests matters too, since valor has a meaning only
            // after TentarInteiro succeeds.
            if (!id.EhNumero() || !id.TentarInteiro(valor) || valor < std::numeric_limits<qint32>::min() ||
                valor > std::numeric_limits<qint32>::max())
                throw EJSONParseException(
                    QStringLiteral("O membro \"ids_opcoes\" do JSON não é do tipo esperado."));
            combinacao.IdsOpcoes.append(int(valor));
        }
    }
    return combinacao;
}

// Attributes and combinations may be absent and then stay empty. Id, UUID, Descricao, Versao and
// TemHistorico have no counterpart in what EscreverModelo sends.
TProdutoModelo LerModelo(const TJSONValor &AObjeto)
{
    TProdutoModelo modelo;
    modelo.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_modelo"));
    modelo.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_modelo"));
    modelo.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_modelo"));
    modelo.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    modelo.TrabalhaVariacoes = LerBooleanoJSON(AObjeto, QStringLiteral("trabalha_variacoes"));
    modelo.TemHistorico = LerBooleanoJSON(AObjeto, QStringLiteral("tem_historico"));
    modelo.Atributos =
        LerObjetosModelo<TProdutoModeloAtributo>(AObjeto, QStringLiteral("atributos"), LerModeloAtributo);
    modelo.Combinacoes = LerObjetosModelo<TProdutoModeloCombinacao>(AObjeto, QStringLiteral("combinacoes"),
                                                                    LerModeloCombinacao);
    return modelo;
}

void AdicionarVersao(TJSONValor &AObjeto, qint64 AVersao)
{
    // Zero or a negative version leaves the member out altogether: version 7 is written as
    // "versao": 7, while version 0 writes nothing rather than a zero.
    if (AVersao > 0)
        AObjeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AVersao));
}

TJSONValor EscreverCodigo(const TProdutoCodigo &ACodigo)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // The record's own id goes through IdOuNulo because a new code has none yet; the UUID that
    // LerCodigo reads is not sent.
    objeto.AdicionarMembro(QStringLiteral("id_produto_codigo"), IdOuNulo(ACodigo.Id));
    objeto.AdicionarMembro(QStringLiteral("tipo_codigo"), TJSONValor::Inteiro(ACodigo.TipoCodigo));
    objeto.AdicionarMembro(QStringLiteral("codigo"), TJSONValor::Texto(ACodigo.Codigo));
    objeto.AdicionarMembro(QStringLiteral("principal"), TJSONValor::Booleano(ACodigo.Principal));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ACodigo.Ativo));
    AdicionarVersao(objeto, ACodigo.Versao);
    // The state travels with the code, so the API is told what to do with this record instead of
    // having to compare lists.
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TextoEstadoEdicaoCodigo(ACodigo.Estado)));
    return objeto;
}

TJSONValor EscreverPreco(const TProdutoPreco &APreco)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_produto_apresentacao_preco"), IdOuNulo(APreco.Id));
    // The price table is a reference to an existing record, so its id is written as a plain
    // integer, unlike the price's own id above. The table's description and default flag are read
    // by LerPreco but not sent.
    objeto.AdicionarMembro(QStringLiteral("id_tabela_preco"), TJSONValor::Inteiro(APreco.IdTabelaPreco));
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("preco_venda"), APreco.PrecoVenda, CasasPrecoProduto);
    objeto.AdicionarMembro(QStringLiteral("tipo_formacao"), TJSONValor::Inteiro(APreco.TipoFormacao));
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("percentual_formacao"), APreco.PercentualFormacao,
                               CasasPrecoProduto);
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("custo_apresentacao_formacao"),
                               APreco.CustoApresentacaoFormacao, CasasCustoProduto);
    // Counterpart of the optional read in LerPreco; the same scale is used, so a discount that was
    // read can be written again.
    AdicionarNumeroDecimalOpcionalJSON(objeto, QStringLiteral("desconto_maximo"), APreco.DescontoMaximo,
                                       CasasPrecoProduto);
    AdicionarVersao(objeto, APreco.Versao);
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TextoEstadoEdicaoPreco(APreco.Estado)));
    return objeto;
}

// Unit description, unit abbreviation, internal code and UUID are read with a presentation but not
// written; the unit is sent by its id alone.
TJSONValor EscreverApresentacao(const TProdutoApresentacao &AApresentacao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_produto_apresentacao"), IdOuNulo(AApresentacao.Id));
    objeto.AdicionarMembro(QStringLiteral("id_unidade_medida"),
                           TJSONValor::Inteiro(AApresentacao.IdUnidadeMedida));
    objeto.AdicionarMembro(QStringLiteral("descricao_apresentacao"),
                           TJSONValor::Texto(AApresentacao.Descricao));
    AdicionarNumeroDecimalJSON(objeto, QStringLiteral("quantidade_unidade_base"),
                               AApresentacao.QuantidadeUnidadeBase, CasasQuantidadeProduto);
    objeto.AdicionarMembro(QStringLiteral("apresentacao_base"),
                           TJSONValor::Booleano(AApresentacao.ApresentacaoBase));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AApresentacao.Ativo));
    AdicionarVersao(objeto, AApresentacao.Versao);
    objeto.AdicionarMembro(QStringLiteral("estado"),
                           TJSONValor::Texto(TextoEstadoEdicaoApresentacao(AApresentacao.Estado)));
    TJSONValor codigos = TJSONValor::Lista();
    // No code or price is filtered by state. A deleted one has to stay in the list until saving,
    // because its "excluido" entry is the only sign of the deletion in this body.
    for (const TProdutoCodigo &codigo : AApresentacao.Codigos)
        codigos.AdicionarItem(EscreverCodigo(codigo));
    // The list is written even when it is empty, so the member is present in each presentation.
    objeto.AdicionarMembro(QStringLiteral("codigos"), codigos);
    TJSONValor precos = TJSONValor::Lista();
    for (const TProdutoPreco &preco : AApresentacao.Precos)
        precos.AdicionarItem(EscreverPreco(preco));
    objeto.AdicionarMembro(QStringLiteral("precos"), precos);
    return objeto;
}

// Called only when the Configurar flag is set. Neither the model's id nor its version is among the
// members written.
TJSONValor EscreverModelo(const TProdutoModeloGravacao &AModelo)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("trabalha_variacoes"),
                           TJSONValor::Booleano(AModelo.TrabalhaVariacoes));
    TJSONValor atributos = TJSONValor::Lista();
    // An attribute is sent by id and order only; its code and description are for display and stay
    // behind.
    for (const TProdutoModeloAtributo &atributo : AModelo.Atributos) {
        TJSONValor item = TJSONValor::Objeto();
        item.AdicionarMembro(QStringLiteral("id_produto_atributo"), TJSONValor::Inteiro(atributo.IdAtributo));
        item.AdicionarMembro(QStringLiteral("ordem"), TJSONValor::Inteiro(atributo.Ordem));
        TJSONValor opcoes = TJSONValor::Lista();
        for (const TProdutoModeloOpcao &opcao : atributo.Opcoes) {
            TJSONValor valor = TJSONValor::Objeto();
            // An option is reduced to its id. The sequence of the list is kept, but no order
            // number is written for options as it is for attributes.
            valor.AdicionarMembro(QStringLiteral("id_produto_atributo_opcao"), TJSONValor::Inteiro(opcao.Id));
            opcoes.AdicionarItem(valor);
        }
        item.AdicionarMembro(QStringLiteral("opcoes"), opcoes);
        atributos.AdicionarItem(item);
    }
    objeto.AdicionarMembro(QStringLiteral("atributos"), atributos);
    TJSONValor combinacoes = TJSONValor::Lista();
    // The ids and the variation key are written just as they were given. Nothing here checks that
    // they agree or that the ids belong to the attributes above, so the caller must supply a
    // consistent set.
    for (const TProdutoModeloCombinacao &combinacao : AModelo.Combinacoes) {
        TJSONValor item = TJSONValor::Objeto();
        item.AdicionarMembro(QStringLiteral("descricao_produto"),
                             TJSONValor::Texto(combinacao.DescricaoProduto));
        item.AdicionarMembro(QStringLiteral("chave_variacao"), TJSONValor::Texto(combinacao.Chave));
        TJSONValor ids = TJSONValor::Lista();
        for (int id : combinacao.IdsOpcoes)
            ids.AdicionarItem(TJSONValor::Inteiro(id));
        item.AdicionarMembro(QStringLiteral("ids_opcoes"), ids);
        combinacoes.AdicionarItem(item);
    }
    objeto.AdicionarMembro(QStringLiteral("combinacoes"), combinacoes);
    return objeto;
}

} // namespace

// This and the two functions below differ only in their parameter type: an enumeration of one
// record kind does not convert to that of another, so mixing them up fails to compile. The
// conversion to int relies on the numbering that TextoEstado expects.
QString TextoEstadoEdicaoApresentacao(TProdutoEstadoEdicaoApresentacao AEstado)
{
    return TextoEstado(AEstado);
}

QString TextoEstadoEdicaoCodigo(TProdutoEstadoEdicaoCodigo AEstado)
{
    return TextoEstado(AEstado);
}

QString TextoEstadoEdicaoPreco(TProdutoEstadoEdicaoPreco AEstado)
{
    return TextoEstado(AEstado);
}

// Gives the label shown for a code type. LerCodigo stores whatever integer the API sends, so an
// unknown type gets a neutral label here instead of an error.
QString TextoTipoCodigo(int ATipoCodigo)
{
    switch (ATipoCodigo) {
    case TipoCodigoInterno:
        return QStringLiteral("Interno");
    case TipoCodigoGTIN:
        return QStringLiteral("GTIN / EAN");
    case TipoCodigoAlternativo:
        return QStringLiteral("Alternativo");
    case TipoCodigoBalanca:
        return QStringLiteral("Balança");
    default:
        return QStringLiteral("Desconhecido");
    }
}

// Serves both as the element reader for a product's presentation list and, directly, for a lone
// base presentation. Estado is not read, and the state the structure starts with is kept.
TProdutoApresentacao LerProdutoApresentacaoJSON(const TJSONValor &AObjeto)
{
    TProdutoApresentacao apresentacao;
    apresentacao.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_apresentacao"));
    apresentacao.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto_apresentacao"));
    apresentacao.IdUnidadeMedida = LerInteiroJSON(AObjeto, QStringLiteral("id_unidade_medida"));
    apresentacao.DescricaoUnidadeMedida = LerTextoJSON(AObjeto, QStringLiteral("descricao_unidade_medida"));
    apresentacao.SiglaUnidadeMedida = LerTextoJSON(AObjeto, QStringLiteral("sigla_unidade_medida"));
    apresentacao.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_apresentacao"));
    apresentacao.QuantidadeUnidadeBase =
        LerNumeroDecimalJSON(AObjeto, QStringLiteral("quantidade_unidade_base"), CasasQuantidadeProduto);
    apresentacao.ApresentacaoBase = LerBooleanoJSON(AObjeto, QStringLiteral("apresentacao_base"));
    apresentacao.CodigoInterno = LerTextoJSON(AObjeto, QStringLiteral("codigo_interno"));
    apresentacao.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    apresentacao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // A reply without codes or prices is accepted and gives empty lists; only an element that is
    // not an object stops the reading.
    apresentacao.Codigos = LerElementos<EInvalidOpException, TProdutoCodigo>(
        AObjeto, QStringLiteral("codigos"), QStringLiteral("A API retornou um código de produto inválido."),
        LerCodigo);
    apresentacao.Precos = LerElementos<EInvalidOpException, TProdutoPreco>(
        AObjeto, QStringLiteral("precos"), QStringLiteral("A API retornou um preço de produto inválido."),
        LerPreco);
    return apresentacao;
}

// Reads the parts in sequence and returns only when they have all been read, so an exception in
// any of them leaves the caller without a half-filled product.
TProduto LerProdutoJSON(const TJSONValor &AObjeto)
{
    TProduto produto;
    produto.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto"));
    produto.UUID = LerTextoJSON(AObjeto, QStringLiteral("uuid_produto"));
    produto.IdModelo = LerInteiroJSON(AObjeto, QStringLiteral("id_produto_modelo"));
    // The id decides for the pair: when it is null or missing the description is not looked at
    // either, and both fields keep their initial values. The brand below follows the same rule.
    if (!MembroNuloOuAusente(AObjeto, QStringLiteral("id_categoria_produto"))) {
        produto.IdCategoria = LerInteiroJSON(AObjeto, QStringLiteral("id_categoria_produto"));
        produto.DescricaoCategoria = LerTextoJSON(AObjeto, QStringLiteral("descricao_categoria_produto"));
    }
    if (!MembroNuloOuAusente(AObjeto, QStringLiteral("id_marca_produto"))) {
        produto.IdMarca = LerInteiroJSON(AObjeto, QStringLiteral("id_marca_produto"));
        produto.DescricaoMarca = LerTextoJSON(AObjeto, QStringLiteral("descricao_marca_produto"));
    }
    produto.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_produto"));
    produto.DescricaoReduzida = LerTextoJSON(AObjeto, QStringLiteral("descricao_reduzida"));
    produto.DescricaoAplicacao = LerTextoJSON(AObjeto, QStringLiteral("descricao_aplicacao"));
    produto.Observacao = LerTextoJSON(AObjeto, QStringLiteral("observacao"));
    produto.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // A product without a model object keeps the default Modelo; that is not an error.
    if (const TJSONValor *modelo = ObjetoOpcional(AObjeto, QStringLiteral("modelo")))
        produto.Modelo = LerModelo(*modelo);

    // The company settings and the cost are read directly, not through ObjetoOpcional, so null
    // gets no lenient treatment here as it does for the model. Each has its own version, separate
    // from the product's.
    const TJSONValor &empresa = LerObjetoJSON(AObjeto, QStringLiteral("empresa"));
    produto.Empresa.Ativo = LerBooleanoJSON(empresa, QStringLiteral("ativo"));
    produto.Empresa.PermiteCompra = LerBooleanoJSON(empresa, QStringLiteral("permite_compra"));
    produto.Empresa.PermiteVenda = LerBooleanoJSON(empresa, QStringLiteral("permite_venda"));
    produto.Empresa.ControlaEstoque = LerBooleanoJSON(empresa, QStringLiteral("controla_estoque"));
    produto.Empresa.Rastreabilidade.ControlaLote = LerBooleanoJSON(empresa, QStringLiteral("controla_lote"));
    produto.Empresa.Rastreabilidade.ControlaValidade =
        LerBooleanoJSON(empresa, QStringLiteral("controla_validade"));
    produto.Empresa.Rastreabilidade.ControlaNumeroSerie =
        LerBooleanoJSON(empresa, QStringLiteral("controla_numero_serie"));
    produto.Empresa.Versao = LerInteiro64JSON(empresa, QStringLiteral("versao"));

    const TJSONValor &custo = LerObjetoJSON(AObjeto, QStringLiteral("custo"));
    produto.Custo.CustoReferenciaBase =
        LerNumeroDecimalJSON(custo, QStringLiteral("custo_referencia_base"), CasasCustoProduto);
    produto.Custo.Versao = LerInteiro64JSON(custo, QStringLiteral("versao"));

    // Only the presence of the list matters for this choice. An empty list also takes this branch,
    // which leaves Apresentacoes empty and ApresentacaoBase at its defaults; the single base
    // object is consulted only when the list is missing or null.
    if (ListaOpcional(AObjeto, QStringLiteral("apresentacoes"))) {
        produto.Apresentacoes = LerElementos<EInvalidOpException, TProdutoApresentacao>(
            AObjeto, QStringLiteral("apresentacoes"),
            QStringLiteral("A API retornou uma apresentação inválida."), LerProdutoApresentacaoJSON);
        // The base presentation is a copy, so later changes to the list element do not reach it.
        // With flags false, true, true the third element is kept; with no flag set the default
        // stays. The as_const stops the loop from detaching the shared QList data.
        for (const TProdutoApresentacao &apresentacao : std::as_const(produto.Apresentacoes))
            if (apresentacao.ApresentacaoBase)
                produto.ApresentacaoBase = apresentacao; // the last one wins
    } else {
        produto.ApresentacaoBase =
            LerProdutoApresentacaoJSON(LerObjetoJSON(AObjeto, QStringLiteral("apresentacao_base")));
        // The lone base presentation is also put in the list, so code that walks Apresentacoes
        // works the same for both reply shapes.
        produto.Apresentacoes.append(produto.ApresentacaoBase);
    }
    return produto;
}

// A row holds what the search grid shows plus the id. It has no version, brand id or category id,
// so it cannot stand in for a product that is to be saved; that needs the full read.
TProdutoItemListagem LerProdutoItemListagemJSON(const TJSONValor &AObjeto)
{
    TProdutoItemListagem item;
    item.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_produto"));
    item.CodigoInterno = LerTextoJSON(AObjeto, QStringLiteral("codigo_interno"));
    item.Descricao = LerTextoJSON(AObjeto, QStringLiteral("descricao_produto"));
    item.DescricaoAplicacao = LerTextoJSON(AObjeto, QStringLiteral("descricao_aplicacao"));
    item.DescricaoMarca = LerTextoJSON(AObjeto, QStringLiteral("descricao_marca_produto"));
    item.DescricaoCategoria = LerTextoJSON(AObjeto, QStringLiteral("descricao_categoria_produto"));
    item.SiglaUnidadeBase = LerTextoJSON(AObjeto, QStringLiteral("sigla_unidade_base"));
    item.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    return item;
}

// The body does not contain the product's id. Product, company settings and cost carry separate
// versions, as do the presentations, codes and prices inside them.
TJSONValor EscreverProdutoJSON(const TProdutoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // Category and brand are optional references, so they go through IdOuNulo, matching the null
    // check in LerProdutoJSON.
    objeto.AdicionarMembro(QStringLiteral("id_categoria_produto"), IdOuNulo(ADados.IdCategoria));
    objeto.AdicionarMembro(QStringLiteral("id_marca_produto"), IdOuNulo(ADados.IdMarca));
    objeto.AdicionarMembro(QStringLiteral("descricao_produto"), TJSONValor::Texto(ADados.Descricao));
    objeto.AdicionarMembro(QStringLiteral("descricao_reduzida"), TJSONValor::Texto(ADados.DescricaoReduzida));
    objeto.AdicionarMembro(QStringLiteral("descricao_aplicacao"),
                           TJSONValor::Texto(ADados.DescricaoAplicacao));
    objeto.AdicionarMembro(QStringLiteral("observacao"), TJSONValor::Texto(ADados.Observacao));
    AdicionarVersao(objeto, ADados.Versao);
    // Without the flag the member is left out entirely, which differs from sending a model with
    // empty lists.
    if (ADados.Modelo.Configurar)
        objeto.AdicionarMembro(QStringLiteral("modelo"), EscreverModelo(ADados.Modelo));

    TJSONValor empresa = TJSONValor::Objeto();
    empresa.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Empresa.Ativo));
    empresa.AdicionarMembro(QStringLiteral("permite_compra"),
                            TJSONValor::Booleano(ADados.Empresa.PermiteCompra));
    empresa.AdicionarMembro(QStringLiteral("permite_venda"),
                            TJSONValor::Booleano(ADados.Empresa.PermiteVenda));
    empresa.AdicionarMembro(QStringLiteral("controla_estoque"),
                            TJSONValor::Booleano(ADados.Empresa.ControlaEstoque));
    const TRastreabilidadeConfiguracaoProduto &rastreio = ADados.Empresa.Rastreabilidade;
    empresa.AdicionarMembro(QStringLiteral("controla_lote"), TJSONValor::Booleano(rastreio.ControlaLote));
    empresa.AdicionarMembro(QStringLiteral("controla_validade"),
                            TJSONValor::Booleano(rastreio.ControlaValidade));
    empresa.AdicionarMembro(QStringLiteral("controla_numero_serie"),
                            TJSONValor::Booleano(rastreio.ControlaNumeroSerie));
    // This is the version of the company settings, not the product's; mixing the two would send
    // the wrong number for both records.
    AdicionarVersao(empresa, ADados.Empresa.Versao);
    objeto.AdicionarMembro(QStringLiteral("empresa"), empresa);

    TJSONValor custo = TJSONValor::Objeto();
    AdicionarNumeroDecimalJSON(custo, QStringLiteral("custo_referencia_base"),
                               ADados.Custo.CustoReferenciaBase, CasasCustoProduto);
    AdicionarVersao(custo, ADados.Custo.Versao);
    objeto.AdicionarMembro(QStringLiteral("custo"), custo);

    TJSONValor apresentacoes = TJSONValor::Lista();
    // Presentations marked as deleted are written too, with their state, for the same reason as
    // their codes and prices.
    for (const TProdutoApresentacao &apresentacao : ADados.Apresentacoes)
        apresentacoes.AdicionarItem(EscreverApresentacao(apresentacao));
    objeto.AdicionarMembro(QStringLiteral("apresentacoes"), apresentacoes);
    return objeto;
}

// The definition is filled by position, so its entries must follow the field order of the base
// class's structure. Passing the reader and the writer as functions lets the base class handle
// whole products without knowing their fields.
TProdutoAcessoRemoto::TProdutoAcessoRemoto(THTTP *AHTTP,
                                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoCadastro(AHTTP, std::move(AContexto),
                            {QStringLiteral("/produtos"),
                             QString(),
                             QStringLiteral("A API retornou dados inválidos para o produto."),
                             {QStringLiteral("A API retornou uma lista inválida de produtos."),
                              QStringLiteral("A API não retornou a lista de produtos."),
                              QStringLiteral("A API retornou um produto inválido.")},
                             LerProdutoJSON,
                             EscreverProdutoJSON})
{}

TProdutoPagina TProdutoAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                            int AIdMarca, int AIdCategoria, int ASituacao) const
{
    // The arguments must follow the placeholders in order and type. The search text is the only
    // free text and is encoded, or a character such as & would start a new parameter. Page 2 of
    // size 50 searching "a&b", with no brand or category and situation 1, gives
    // /produtos?pagina=2&tamanho_pagina=50&pesquisa=a%26b&id_marca=0&id_categoria=0&situacao=1.
    const QString caminho = Formatar(
        QStringLiteral("%s?pagina=%d&tamanho_pagina=%d&pesquisa=%s&id_marca=%d&id_categoria=%d&situacao=%d"),
        Definicao().Rota, APagina, ATamanhoPagina, CodificarURL(APesquisa), AIdMarca, AIdCategoria,
        ASituacao);
    // The list messages given in the constructor are reused here, with the row reader in place of
    // LerProdutoJSON, since the search returns flat rows rather than whole products.
    const TPaginaAPI<TProdutoItemListagem> pagina = LerPaginaDaResposta<TProdutoItemListagem>(
        Requisitar(TVerboAPI::Get, caminho, 200), Definicao().Lista, LerProdutoItemListagemJSON);
    // Only a flag for a further page is passed on, not a total, so a caller finds the end by
    // asking page after page until it is false.
    return {pagina.Dados, pagina.TemProximaPagina};
}
