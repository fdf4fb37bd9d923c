#include "people/places/geografia_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

const QString GRotaPaises = QStringLiteral("/paises");
const QString GRotaEstados = QStringLiteral("/estados");
const QString GRotaCidades = QStringLiteral("/cidades");

QString CaminhoDoRegistro(const QString &ARota, int AId)
{
    return ARota + QLatin1Char('/') + QString::number(AId);
}

// The register lists' query; a situation filter, when given, goes last.
QString CaminhoDaLista(const QString &ARota, int APagina, int ATamanhoPagina, const QString &APesquisa,
                       const QString &ASituacao = QString())
{
    const QString caminho = Formatar(QStringLiteral("%s?pagina=%d&tamanho_pagina=%d&pesquisa=%s"), ARota,
                                     APagina, ATamanhoPagina, CodificarURL(APesquisa));
    return ASituacao.isEmpty() ? caminho : caminho + QStringLiteral("&situacao=") + ASituacao;
}

QString TextoSituacao(int AIndice)
{
    switch (AIndice) {
    case 0:
        return QStringLiteral("ativos");
    case 1:
        return QStringLiteral("inativos");
    default:
        return QStringLiteral("todos");
    }
}

// A code of 0 or less is "none" and travels as null.
TJSONValor CodigoOuNulo(int ACodigo)
{
    return ACodigo > 0 ? TJSONValor::Inteiro(ACodigo) : TJSONValor::Nulo();
}

// A new record has no version; the API gives it one. So does a record whose version is still 0.
void AdicionarVersaoEAtivo(TJSONValor &AObjeto, bool AAtivo, qint64 AVersao)
{
    AObjeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(AAtivo));
    if (AVersao > 0)
        AObjeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AVersao));
}

// The writer's output is pure ASCII.
QString Escrever(const TJSONValor &AObjeto)
{
    return QString::fromLatin1(EscreverJSON(AObjeto));
}

QString TextoOpcional(const TJSONValor &AObjeto, const QString &ANome)
{
    QString valor;
    LerTextoOpcionalJSON(AObjeto, ANome, valor);
    return valor;
}

TPais LerPais(const TJSONValor &AObjeto)
{
    TPais pais;
    pais.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_pais"));
    pais.Uuid = TextoOpcional(AObjeto, QStringLiteral("uuid_pais"));
    pais.CodigoBACEN = LerInteiroJSON(AObjeto, QStringLiteral("codigo_bacen"));
    pais.CodigoISO2 = LerTextoJSON(AObjeto, QStringLiteral("codigo_iso_2"));
    pais.CodigoISO3 = LerTextoJSON(AObjeto, QStringLiteral("codigo_iso_3"));
    pais.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome_pais"));
    pais.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    pais.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    pais.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return pais;
}

TEstado LerEstado(const TJSONValor &AObjeto)
{
    TEstado estado;
    estado.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_estado"));
    estado.Uuid = TextoOpcional(AObjeto, QStringLiteral("uuid_estado"));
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

TCidade LerCidade(const TJSONValor &AObjeto)
{
    TCidade cidade;
    cidade.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_cidade"));
    cidade.Uuid = TextoOpcional(AObjeto, QStringLiteral("uuid_cidade"));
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

const QString &MensagemPaisInvalido()
{
    static const QString mensagem = QStringLiteral("A API retornou dados inválidos para o país.");
    return mensagem;
}

const QString &MensagemEstadoInvalido()
{
    static const QString mensagem = QStringLiteral("A API retornou dados inválidos para o estado.");
    return mensagem;
}

const QString &MensagemCidadeInvalida()
{
    static const QString mensagem = QStringLiteral("A API retornou uma cidade inválida.");
    return mensagem;
}

TMensagensListaAPI MensagensPaises()
{
    return {QStringLiteral("A API retornou uma lista de países inválida."),
            QStringLiteral("A API não retornou os países."),
            QStringLiteral("A API retornou um país inválido.")};
}

TMensagensListaAPI MensagensEstados()
{
    return {QStringLiteral("A API retornou uma lista de estados inválida."),
            QStringLiteral("A API não retornou os estados."),
            QStringLiteral("A API retornou um estado inválido.")};
}

TMensagensListaAPI MensagensCidades()
{
    return {QStringLiteral("A API retornou uma lista de cidades inválida."),
            QStringLiteral("A API não retornou as cidades."), MensagemCidadeInvalida()};
}

void ExigirCidade(int AIdCidade)
{
    if (AIdCidade < 1)
        throw EArgumentException(QStringLiteral("A cidade deve ser informada."));
}

} // namespace

QString TextoFiltroSituacao(TPaisFiltroSituacao ASituacao)
{
    return TextoSituacao(int(ASituacao));
}

QString TextoFiltroSituacao(TEstadoFiltroSituacao ASituacao)
{
    return TextoSituacao(int(ASituacao));
}

QString TextoFiltroSituacao(TCidadeFiltroSituacao ASituacao)
{
    return TextoSituacao(int(ASituacao));
}

// Countries

QString TPaisAcessoRemoto::DadosJSON(const TPaisGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("nome_pais"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("codigo_bacen"), TJSONValor::Inteiro(ADados.CodigoBACEN));
    objeto.AdicionarMembro(QStringLiteral("codigo_iso_2"), TJSONValor::Texto(ADados.CodigoISO2));
    objeto.AdicionarMembro(QStringLiteral("codigo_iso_3"), TJSONValor::Texto(ADados.CodigoISO3));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return Escrever(objeto);
}

TPais TPaisAcessoRemoto::Criar(const TPaisGravacao &ADados)
{
    return LerPais(
        RequisitarObjeto(TVerboAPI::Post, GRotaPaises, 201, MensagemPaisInvalido(), DadosJSON(ADados)));
}

TPais TPaisAcessoRemoto::Atualizar(int AId, const TPaisGravacao &ADados)
{
    return LerPais(RequisitarObjeto(TVerboAPI::Put, CaminhoDoRegistro(GRotaPaises, AId), 200,
                                    MensagemPaisInvalido(), DadosJSON(ADados)));
}

void TPaisAcessoRemoto::Excluir(int AId)
{
    Requisitar(TVerboAPI::Delete, CaminhoDoRegistro(GRotaPaises, AId), 204);
}

TPais TPaisAcessoRemoto::Obter(int AId)
{
    return LerPais(
        RequisitarObjeto(TVerboAPI::Get, CaminhoDoRegistro(GRotaPaises, AId), 200, MensagemPaisInvalido()));
}

TPaisPagina TPaisAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                      TPaisFiltroSituacao ASituacao)
{
    const TPaginaAPI<TPais> lida = RequisitarPagina<TPais>(
        CaminhoDaLista(GRotaPaises, APagina, ATamanhoPagina, APesquisa, TextoFiltroSituacao(ASituacao)),
        APagina, ATamanhoPagina, MensagensPaises(), LerPais);
    return {lida.Dados, lida.TemProximaPagina};
}

// States

QString TEstadoAcessoRemoto::DadosJSON(const TEstadoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_pais"), TJSONValor::Inteiro(ADados.IdPais));
    objeto.AdicionarMembro(QStringLiteral("nome_estado"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("sigla_estado"), TJSONValor::Texto(ADados.Sigla));
    objeto.AdicionarMembro(QStringLiteral("codigo_ibge"), CodigoOuNulo(ADados.CodigoIBGE));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return Escrever(objeto);
}

TEstado TEstadoAcessoRemoto::Criar(const TEstadoGravacao &ADados)
{
    return LerEstado(
        RequisitarObjeto(TVerboAPI::Post, GRotaEstados, 201, MensagemEstadoInvalido(), DadosJSON(ADados)));
}

TEstado TEstadoAcessoRemoto::Atualizar(int AId, const TEstadoGravacao &ADados)
{
    return LerEstado(RequisitarObjeto(TVerboAPI::Put, CaminhoDoRegistro(GRotaEstados, AId), 200,
                                      MensagemEstadoInvalido(), DadosJSON(ADados)));
}

void TEstadoAcessoRemoto::Excluir(int AId)
{
    Requisitar(TVerboAPI::Delete, CaminhoDoRegistro(GRotaEstados, AId), 204);
}

TEstado TEstadoAcessoRemoto::Obter(int AId)
{
    return LerEstado(RequisitarObjeto(TVerboAPI::Get, CaminhoDoRegistro(GRotaEstados, AId), 200,
                                      MensagemEstadoInvalido()));
}

TEstadoPagina TEstadoAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                          TEstadoFiltroSituacao ASituacao)
{
    const TPaginaAPI<TEstado> lida = RequisitarPagina<TEstado>(
        CaminhoDaLista(GRotaEstados, APagina, ATamanhoPagina, APesquisa, TextoFiltroSituacao(ASituacao)),
        APagina, ATamanhoPagina, MensagensEstados(), LerEstado);
    return {lida.Dados, lida.TemProximaPagina};
}

// Cities

QString TCidadeAcessoRemoto::DadosJSON(const TCidadeGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("id_estado"), TJSONValor::Inteiro(ADados.IdEstado));
    objeto.AdicionarMembro(QStringLiteral("nome_cidade"), TJSONValor::Texto(ADados.Nome));
    objeto.AdicionarMembro(QStringLiteral("codigo_ibge"), CodigoOuNulo(ADados.CodigoIBGE));
    AdicionarVersaoEAtivo(objeto, ADados.Ativo, ADados.Versao);
    return Escrever(objeto);
}

TCidade TCidadeAcessoRemoto::Criar(const TCidadeGravacao &ADados)
{
    return LerCidade(
        RequisitarObjeto(TVerboAPI::Post, GRotaCidades, 201, MensagemCidadeInvalida(), DadosJSON(ADados)));
}

TCidade TCidadeAcessoRemoto::Atualizar(int AId, const TCidadeGravacao &ADados)
{
    return LerCidade(RequisitarObjeto(TVerboAPI::Put, CaminhoDoRegistro(GRotaCidades, AId), 200,
                                      MensagemCidadeInvalida(), DadosJSON(ADados)));
}

void TCidadeAcessoRemoto::Excluir(int AId)
{
    Requisitar(TVerboAPI::Delete, CaminhoDoRegistro(GRotaCidades, AId), 204);
}

TCidade TCidadeAcessoRemoto::Obter(int AIdCidade)
{
    ExigirContexto();
    ExigirCidade(AIdCidade);
    return LerCidade(RequisitarObjeto(TVerboAPI::Get, CaminhoDoRegistro(GRotaCidades, AIdCidade), 200,
                                      MensagemCidadeInvalida()));
}

TCidade TCidadeAcessoRemoto::ObterCadastro(int AIdCidade)
{
    ExigirContexto();
    ExigirCidade(AIdCidade);
    return LerCidade(RequisitarObjeto(
        TVerboAPI::Get, CaminhoDoRegistro(GRotaCidades, AIdCidade) + QStringLiteral("?situacao=todos"), 200,
        MensagemCidadeInvalida()));
}

TCidadePagina TCidadeAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa)
{
    const TPaginaAPI<TCidade> lida =
        RequisitarPagina<TCidade>(CaminhoDaLista(GRotaCidades, APagina, ATamanhoPagina, APesquisa), APagina,
                                  ATamanhoPagina, MensagensCidades(), LerCidade);
    return {lida.Dados, lida.TemProximaPagina};
}

TCidadePagina TCidadeAcessoRemoto::ListarCadastro(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                                  TCidadeFiltroSituacao ASituacao)
{
    const TPaginaAPI<TCidade> lida = RequisitarPagina<TCidade>(
        CaminhoDaLista(GRotaCidades, APagina, ATamanhoPagina, APesquisa, TextoFiltroSituacao(ASituacao)),
        APagina, ATamanhoPagina, MensagensCidades(), LerCidade);
    return {lida.Dados, lida.TemProximaPagina};
}
