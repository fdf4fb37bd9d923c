/*
 * Feeds person searches and lookups from one route, in two layers. The remote class adds the
 * session's credentials and the stored route to each list request and reads a single person
 * itself, field by field. The source class on top turns those persons into generic search items
 * and applies the active-only choice, which the server filters for lists but the source checks
 * itself for single lookups. Both lookups by code and by id end in the same read, so they accept
 * and refuse the same persons.
 */
#include "people/person/pessoa_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/http/resposta_api.h"

namespace {

// Shared by the page search and the single lookup, so a person looks the same whether picked from
// the list or found by id.
TItemPesquisa ItemDaPessoa(const TPessoaItemListagem &APessoa)
{
    TItemPesquisa item;
    item.Id = APessoa.Id;
    item.Codigo = QString::number(APessoa.Id);
    item.Descricao = Trim(APessoa.NomeExibicao);
    // A display name of blanks only is empty after the trim, and the legal name then takes its
    // place, untrimmed.
    if (item.Descricao.isEmpty())
        item.Descricao = APessoa.NomeLegal;
    item.Complemento = FormatarDocumento(APessoa.CPFouCNPJ, APessoa.DocumentoEstrangeiro);
    // These two keys are the ones CriarConfiguracaoPesquisaPessoa gives its city and state
    // columns; rename them in both places together.
    item.AdicionarCampo(QStringLiteral("cidade"), APessoa.Cidade);
    item.AdicionarCampo(QStringLiteral("uf"), APessoa.UF);
    return item;
}

} // namespace

TPessoaFontePesquisaAcessoRemoto::TPessoaFontePesquisaAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto, const QString &ARotaBase)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
{
    if (TextoVazioOuBranco(ARotaBase))
        throw EArgumentException(QStringLiteral("ARotaBase"));
    FPessoaAPI = std::make_unique<TPessoaAcessoRemoto>(AHTTP);
    // Trimmed first, because a blank after the last "/" would hide that "/" from the removal.
    // Obter relies on the result: "/clientes/ " is stored as "/clientes", and id 7 gives
    // "/clientes/7".
    FRotaBase = RotaSemBarrasFinais(Trim(ARotaBase));
}

TPessoaPagina TPessoaFontePesquisaAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                       const QString &APesquisa, bool ASomenteAtivos)
{
    ExigirContexto();
    return FPessoaAPI->Listar(FRotaBase, LerCredenciais(), APagina, ATamanhoPagina, APesquisa,
                              ASomenteAtivos);
}

bool TPessoaFontePesquisaAcessoRemoto::Obter(qint64 AIdPessoa, TPessoaItemListagem &APessoa)
{
    // Cleared before any check, so a false result leaves an empty person and not the caller's
    // earlier one.
    APessoa = TPessoaItemListagem();
    if (!IdDeRegistro32(AIdPessoa))
        return false;
    TJSONValor corpo;
    // The body is assigned inside the lambda and read only after the found check below; on a
    // not-found answer it is still the empty value.
    const bool encontrada = LerSeEncontrado([&] {
        corpo = RequisitarObjeto(TVerboAPI::Get, FRotaBase + QLatin1Char('/') + QString::number(AIdPessoa),
                                 200, QStringLiteral("A API retornou uma pessoa inválida."));
    });
    if (!encontrada)
        return false;
    APessoa.Id = LerInteiroJSON(corpo, QStringLiteral("id"));
    APessoa.NomeLegal = LerTextoJSON(corpo, QStringLiteral("nome_legal"));
    APessoa.NomeExibicao = LerTextoJSON(corpo, QStringLiteral("nome_exibicao"));
    APessoa.CPFouCNPJ = LerTextoJSON(corpo, QStringLiteral("cpf_cnpj"));
    APessoa.DocumentoEstrangeiro = LerTextoLenienteJSON(corpo, u"documento_estrangeiro");
    APessoa.Cidade = LerTextoLenienteJSON(corpo, u"cidade");
    APessoa.UF = LerTextoLenienteJSON(corpo, u"uf");
    APessoa.Ativo = LerBooleanoJSON(corpo, QStringLiteral("ativo"));
    return true;
}

TPessoaFontePesquisa::TPessoaFontePesquisa(THTTP *AHTTP,
                                           std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                           const QString &ARotaBase, bool ASomenteAtivas)
    : FAPI(std::make_unique<TPessoaFontePesquisaAcessoRemoto>(AHTTP, std::move(AContexto), ARotaBase))
    , FSomenteAtivas(ASomenteAtivas)
{}

// The code is read as a decimal number: " 42 " looks up id 42, while "abc" returns false without a
// request.
bool TPessoaFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    int id = 0;
    if (!TentarLerInteiroDecimal(Trim(ACodigo), id))
        return false;
    return ObterPorId(id, AItem);
}

bool TPessoaFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    TPessoaItemListagem pessoa;
    // The order matters: Ativo is read only once Obter has filled the person. An inactive one is
    // refused before AItem is set, so the caller gets an empty item, just as for a person not
    // found.
    if (!FAPI->Obter(AId, pessoa) || (FSomenteAtivas && !pessoa.Ativo))
        return false;
    AItem = ItemDaPessoa(pessoa);
    return true;
}

TPaginaPesquisa TPessoaFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    // The text is trimmed here because the layers below pass it on as given.
    const TPessoaPagina pagina = FAPI->Listar(APagina, ATamanhoPagina, Trim(APesquisa), FSomenteAtivas);
    TPaginaPesquisa resultado;
    resultado.Itens.reserve(pagina.Pessoas.size());
    for (const TPessoaItemListagem &pessoa : pagina.Pessoas)
        resultado.Itens.append(ItemDaPessoa(pessoa));
    // Taken from the answer rather than worked out from the number of items.
    resultado.TemProximaPagina = pagina.TemProximaPagina;
    return resultado;
}

TConfiguracaoPesquisa CriarConfiguracaoPesquisaPessoa(const QString &ATitulo, const QString &ARotuloDescricao,
                                                      int ALarguraJanela, int AAlturaJanela,
                                                      int ATamanhoPagina)
{
    // The first three column keys stand for the code, description and complement that ItemDaPessoa
    // fills; the last two name its added fields.
    return TConfiguracaoPesquisa::CriarComColunas(
        ATitulo, QStringLiteral("nome, nome de exibição ou documento"),
        {TColunaPesquisa::Criar(QStringLiteral("codigo"), QStringLiteral("ID"), 80),
         TColunaPesquisa::Criar(QStringLiteral("descricao"), ARotuloDescricao, 390),
         TColunaPesquisa::Criar(QStringLiteral("complemento"), QStringLiteral("Documento"), 210).ComoValor(),
         TColunaPesquisa::Criar(QStringLiteral("cidade"), QStringLiteral("Cidade"), 230),
         TColunaPesquisa::Criar(QStringLiteral("uf"), QStringLiteral("UF"), 60).ComoValor()},
        true, ATamanhoPagina, ALarguraJanela, AAlturaJanela);
}
