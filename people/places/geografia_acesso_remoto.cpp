/*
 * Supplies what is particular to countries, states and cities, and leaves paging, requests and the
 * common operations to TAcessoRemotoPaginado. Each constructor passes the base a definition
 * holding the path, the error texts, a reader that turns a JSON object into a record and a writer
 * that turns the data to save into a JSON object. Cities add operations of their own, because the
 * lookup list and the register's list differ in the filters they send. The city operations that
 * take an id check the session first and the id second, before any request.
 */
#include "people/places/geografia_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

// A code of 0 or less is "none" and travels as null.
TJSONValor CodigoOuNulo(int ACodigo)
{
    // Used for the optional IBGE codes, whose 0 in memory means "none": 0 is sent as null, 35 as
    // 35.
    return ACodigo > 0 ? TJSONValor::Inteiro(ACodigo) : TJSONValor::Nulo();
}

// A new record has no version; the API gives it one. So does a record whose version is still 0.
void AdicionarVersaoEAtivo(TJSONValor &AObjeto, bool AAtivo, qint64 AVersao)
{
    // Sent with every record, new or existing, so a caller that leaves Ativo at its default of
    // false saves an inactive record.
    AObjeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AAtivo));
    // The member is left out rather than sent as 0: with AVersao 0 the object has no "versao" at
    // all, with 3 it has "versao": 3.
    if (AVersao > 0)
        AObjeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AVersao));
}

} // namespace

TPais LerPaisJSON(const TJSONValor &AObjeto)
{
    TPais pais;
    pais.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_pais"));
    pais.Uuid = LerTextoOpcionalJSON(AObjeto, QStringLiteral("uuid_pais"));
    pais.CodigoBACEN = LerInteiroJSON(AObjeto, QStringLiteral("codigo_bacen"));
    pais.CodigoISO2 = LerTextoJSON(AObjeto, QStringLiteral("codigo_iso_2"));
    pais.CodigoISO3 = LerTextoJSON(AObjeto, QStringLiteral("codigo_iso_3"));
    pais.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome_pais"));
    pais.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    pais.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    pais.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return pais;
}

// The reader function is chosen per member: only codigo_ibge and sigla_estado go through the
// SeTipado variants here. Keep that choice when copying lines between the three readers, since the
// same member name can be read differently for another level.
TEstado LerEstadoJSON(const TJSONValor &AObjeto)
{
    TEstado estado;
    estado.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_estado"));
    estado.Uuid = LerTextoOpcionalJSON(AObjeto, QStringLiteral("uuid_estado"));
    estado.IdPais = LerInteiroJSON(AObjeto, QStringLiteral("id_pais"));
    estado.NomePais = LerTextoJSON(AObjeto, QStringLiteral("nome_pais"));
    estado.CodigoBACENPais = LerInteiroJSON(AObjeto, QStringLiteral("codigo_bacen_pais"));
    estado.CodigoISO2Pais = LerTextoJSON(AObjeto, QStringLiteral("codigo_iso_2_pais"));
    estado.CodigoIBGE = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("codigo_ibge"));
    estado.Sigla = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("sigla_estado"));
    estado.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome_estado"));
    estado.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    estado.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    estado.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return estado;
}

// The definition of cities carries this one reader, so it has to cope with the rows of the lookup
// list as well as with those of the register. More members go through the SeTipado variants than
// for countries and states, among them ativo, em_uso and versao.
TCidade LerCidadeJSON(const TJSONValor &AObjeto)
{
    TCidade cidade;
    cidade.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_cidade"));
    cidade.Uuid = LerTextoOpcionalJSON(AObjeto, QStringLiteral("uuid_cidade"));
    cidade.IdEstado = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("id_estado"));
    cidade.CodigoIBGE = LerInteiroSeTipadoJSON(AObjeto, QStringLiteral("codigo_ibge"));
    cidade.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome_cidade"));
    cidade.SiglaEstado = LerTextoJSON(AObjeto, QStringLiteral("sigla_estado"));
    cidade.NomeEstado = LerTextoJSON(AObjeto, QStringLiteral("nome_estado"));
    cidade.NomePais = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("nome_pais"));
    cidade.CodigoISO2Pais = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("codigo_iso_2_pais"));
    cidade.Ativo = LerBooleanoSeTipadoJSON(AObjeto, QStringLiteral("ativo"));
    cidade.EmUso = LerBooleanoSeTipadoJSON(AObjeto, QStringLiteral("em_uso"));
    cidade.Versao = LerInteiro64SeTipadoJSON(AObjeto, QStringLiteral("versao"));
    return cidade;
}

namespace {

// The codes are written as they stand, so a CodigoBACEN of 0 travels as 0 and not as null, unlike
// the IBGE codes of states and cities.
TJSONValor EscreverPais(const TPaisGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("nome_pais"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("codigo_bacen"), TJSONValor::Inteiro(ADados.CodigoBACEN));
    objeto.AdicionarMembro(QStringLiteral("codigo_iso_2"), TJSONValor::Texto(ADados.CodigoISO2));
    objeto.AdicionarMembro(QStringLiteral("codigo_iso_3"), TJSONValor::Texto(ADados.CodigoISO3));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return objeto;
}

TJSONValor EscreverEstado(const TEstadoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_pais"), TJSONValor::Inteiro(ADados.IdPais));
    objeto.AdicionarMembro(QStringLiteral("nome_estado"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("sigla_estado"), TJSONValor::Texto(ADados.Sigla));
    // The only member of a state that may travel as null; id_pais is written as a plain number
    // even when it is 0.
    objeto.AdicionarMembro(QStringLiteral("codigo_ibge"), CodigoOuNulo(ADados.CodigoIBGE));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return objeto;
}

// Only the parent state's id goes out; the state and country names that TCidade carries are read
// from answers and never written back.
TJSONValor EscreverCidade(const TCidadeGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_estado"), TJSONValor::Inteiro(ADados.IdEstado));
    objeto.AdicionarMembro(QStringLiteral("nome_cidade"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("codigo_ibge"), CodigoOuNulo(ADados.CodigoIBGE));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return objeto;
}

// The initialiser is positional and several neighbours are plain texts, so swapping two of them
// still compiles and would show only as a wrong error message. The inner braces hold, in order,
// the texts for an invalid list, a missing list and an invalid item.
TDefinicaoAcessoRemotoCadastro<TPais, TPaisGravacao> DefinicaoPaises()
{
    return {QStringLiteral("/paises"),
            QString(),
            QStringLiteral("A API retornou dados inválidos para o país."),
            {QStringLiteral("A API retornou uma lista de países inválida."),
             QStringLiteral("A API não retornou os países."),
             QStringLiteral("A API retornou um país inválido.")},
            LerPaisJSON,
            EscreverPais};
}

TDefinicaoAcessoRemotoCadastro<TEstado, TEstadoGravacao> DefinicaoEstados()
{
    return {QStringLiteral("/estados"),
            QString(),
            QStringLiteral("A API retornou dados inválidos para o estado."),
            {QStringLiteral("A API retornou uma lista de estados inválida."),
             QStringLiteral("A API não retornou os estados."),
             QStringLiteral("A API retornou um estado inválido.")},
            LerEstadoJSON,
            EscreverEstado};
}

TDefinicaoAcessoRemotoCadastro<TCidade, TCidadeGravacao> DefinicaoCidades()
{
    // One text serves both the single record and an item of a list, so it is built once and used
    // in both places.
    const QString cidadeInvalida = QStringLiteral("A API retornou uma cidade inválida.");
    return {QStringLiteral("/cidades"),
            QString(),
            cidadeInvalida,
            {QStringLiteral("A API retornou uma lista de cidades inválida."),
             QStringLiteral("A API não retornou as cidades."), cidadeInvalida},
            LerCidadeJSON,
            EscreverCidade};
}

// Ids start at 1, so 0 and negative ids raise here instead of becoming part of a request path.
void ExigirCidade(qint64 AIdCidade)
{
    if (AIdCidade < 1)
        throw EArgumentException(QStringLiteral("A cidade deve ser informada."));
}

} // namespace

// The level's own enumeration is first converted to the common list situation, and the text comes
// from there, so the three overloads cannot end up with different words for the same situation.
QString TextoFiltroSituacao(TPaisFiltroSituacao ASituacao)
{
    return TextoSituacaoLista(ComoSituacaoLista(ASituacao));
}

QString TextoFiltroSituacao(TEstadoFiltroSituacao ASituacao)
{
    return TextoSituacaoLista(ComoSituacaoLista(ASituacao));
}

QString TextoFiltroSituacao(TCidadeFiltroSituacao ASituacao)
{
    return TextoSituacaoLista(ComoSituacaoLista(ASituacao));
}

// Countries

TPaisAcessoRemoto::TPaisAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoPaginado(AHTTP, std::move(AContexto), DefinicaoPaises())
{}

// States

TEstadoAcessoRemoto::TEstadoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoPaginado(AHTTP, std::move(AContexto), DefinicaoEstados())
{}

// Cities

TCidadeAcessoRemoto::TCidadeAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoPaginado(AHTTP, std::move(AContexto), DefinicaoCidades())
{}

// Hides the base operation of the same name to add the id check. With no session and an id of 0,
// the session check is the one that speaks, because it runs first.
TCidade TCidadeAcessoRemoto::Obter(qint64 AIdCidade) const
{
    ExigirContexto();
    ExigirCidade(AIdCidade);
    // The base must be named: an unqualified call would find this same method and recurse without
    // end.
    return TAcessoRemotoPaginado::Obter(AIdCidade);
}

TCidade TCidadeAcessoRemoto::ObterCadastro(qint64 AIdCidade) const
{
    ExigirContexto();
    ExigirCidade(AIdCidade);
    // The query text asks for the city in any situation, which is what sets this apart from Obter.
    // It is appended straight to the record's path, so that path must not already carry a query.
    return LerRegistro(TVerboAPI::Get, CaminhoDoRegistro(AIdCidade) + QStringLiteral("?situacao=todos"), 200);
}

TCidadePagina TCidadeAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa) const
{
    // Only the search text goes into the filters. Adding a situation here would replace the
    // server's own choice of cities for the lookup fields.
    return ListarPagina(APagina, ATamanhoPagina, TFiltrosLista().Pesquisa(APesquisa));
}

TCidadePagina TCidadeAcessoRemoto::ListarCadastro(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                                  TCidadeFiltroSituacao ASituacao) const
{
    // The base must be named here too: the Listar above, with three parameters, hides the base's
    // version with four, so an unqualified call would not compile.
    return TAcessoRemotoPaginado::Listar(APagina, ATamanhoPagina, APesquisa, ASituacao);
}
