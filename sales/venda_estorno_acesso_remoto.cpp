#include "sales/venda_estorno_acesso_remoto.h"

#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/session/acesso_remoto_paginado.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CRotaEstorno = u"/vendas-estornos"_s;

// The answers' words: "A API retornou " + what + " inválido.", the ending fixed whatever the noun.
const QString CEstornoInvalido = u"A API retornou um estorno de venda inválido."_s;
const QString CListaEstornosInvalida = u"A API retornou uma lista de estornos inválido."_s;
const QString CMotivosEstornoInvalidos = u"A API retornou uma lista de motivos inválido."_s;
const QString CVendasEstornoInvalidas = u"A API retornou uma lista de vendas inválido."_s;
const QString CVendaEstornoInvalida = u"A API retornou uma venda inválido."_s;

QString CaminhoDoEstorno(qint64 AId)
{
    return CRotaEstorno + u'/' + QString::number(AId);
}

} // namespace

TVendaEstornoVenda LerVendaEstornoVendaJSON(const TJSONValor &AObjeto)
{
    TVendaEstornoVenda venda;
    venda.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    venda.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    venda.SituacaoVenda = LerTextoSeTipadoJSON(AObjeto, u"situacao_venda"_s);
    venda.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, venda.TotalVenda);
    venda.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    venda.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    LerNumeroDecimalJSON(AObjeto, u"valor_liquidado"_s, CasasValorVenda, venda.ValorLiquidado);
    venda.QuantidadeRetiradas = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_retiradas"_s);
    venda.IdVendaEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    venda.NumeroEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    venda.Impedimento = LerTextoSeTipadoJSON(AObjeto, u"impedimento"_s);
    return venda;
}

namespace {

TVendaEstorno LerEstorno(const TJSONValor &AObjeto)
{
    TVendaEstorno estorno;
    estorno.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    estorno.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda_estorno"_s);
    estorno.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    estorno.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    // A sale of another JSON type is no sale, not a malformed answer.
    if (const TJSONValor *venda = AObjeto.Membro(u"venda"); venda && venda->EhObjeto())
        estorno.Venda = LerVendaEstornoVendaJSON(*venda);
    estorno.IdMotivo = LerInteiroSeTipadoJSON(AObjeto, u"id_motivo_estorno_venda"_s);
    estorno.DescricaoMotivo = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s);
    estorno.TextoComplementar = LerTextoSeTipadoJSON(AObjeto, u"texto_complementar"_s);
    estorno.IdUsuarioCriacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_criacao"_s);
    estorno.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    estorno.IdUsuarioFinalizacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_finalizacao"_s);
    estorno.NomeUsuarioFinalizacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    estorno.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    estorno.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    estorno.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    estorno.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return estorno;
}

} // namespace

TVendaEstornoItemListagem LerVendaEstornoItemListagemJSON(const TJSONValor &AObjeto)
{
    TVendaEstornoItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    linha.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, linha.TotalVenda);
    linha.DescricaoMotivo = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s);
    linha.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

TVendaEstorno LerVendaEstornoDaResposta(const THTTPResposta &AResposta)
{
    return LerEstorno(LerObjetoDaResposta(AResposta, CEstornoInvalido));
}

TVendaEstornoAcessoRemoto::TVendaEstornoAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
{}

QString TVendaEstornoAcessoRemoto::DadosJSON(const TVendaEstornoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_venda"_s, TJSONValor::Inteiro(ADados.IdVenda));
    objeto.AdicionarMembro(u"id_motivo_estorno_venda"_s, TJSONValor::Inteiro(ADados.IdMotivo));
    // Blanks alone are no text: the server keeps none rather than spaces.
    objeto.AdicionarMembro(u"texto_complementar"_s, Trim(ADados.TextoComplementar).isEmpty()
                                                        ? TJSONValor::Nulo()
                                                        : TJSONValor::Texto(ADados.TextoComplementar));
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    return TextoCorpoJSON(objeto);
}

TVendaEstornoPagina TVendaEstornoAcessoRemoto::Listar(const TVendaEstornoFiltro &AFiltro, int APagina,
                                                      int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Membro(u"situacao"_s, AFiltro.Situacao).Pesquisa(AFiltro.Pesquisa);
    if (AFiltro.IdMotivo > 0)
        filtros.Membro(u"id_motivo_estorno_venda"_s, QString::number(AFiltro.IdMotivo));
    if (AFiltro.DataInicial.isValid())
        filtros.Membro(u"data_inicial"_s, TextoDataApi(AFiltro.DataInicial));
    if (AFiltro.DataFinal.isValid())
        filtros.Membro(u"data_final"_s, TextoDataApi(AFiltro.DataFinal));
    const TMensagensListaAPI mensagens{CListaEstornosInvalida, u"A API não retornou a lista de estornos."_s,
                                       CListaEstornosInvalida};
    TVendaEstornoPagina pagina;
    pagina.Estornos = LerPaginaVendaJSON<TVendaEstornoItemListagem>(
        Requisitar(TVerboAPI::Get, CaminhoDaPagina(CRotaEstorno, APagina, ATamanhoPagina, filtros), 200),
        mensagens, pagina.TemProximaPagina, LerVendaEstornoItemListagemJSON);
    return pagina;
}

TVendaEstorno TVendaEstornoAcessoRemoto::Obter(qint64 AId) const
{
    return LerVendaEstornoDaResposta(Requisitar(TVerboAPI::Get, CaminhoDoEstorno(AId), 200));
}

namespace {

// What a write answered, its id and version read strictly.
TVendaEstorno EstornoGravado(const THTTPResposta &AResposta)
{
    return LerGravadoDaResposta(AResposta, u"id_venda_estorno"_s, CEstornoInvalido,
                                LerVendaEstornoDaResposta);
}

} // namespace

TVendaEstorno TVendaEstornoAcessoRemoto::Criar(const TVendaEstornoGravacao &ADados) const
{
    return EstornoGravado(Requisitar(TVerboAPI::Post, CRotaEstorno, 201, DadosJSON(ADados)));
}

TVendaEstorno TVendaEstornoAcessoRemoto::Atualizar(qint64 AId, const TVendaEstornoGravacao &ADados) const
{
    return EstornoGravado(Requisitar(TVerboAPI::Put, CaminhoDoEstorno(AId), 200, DadosJSON(ADados)));
}

void TVendaEstornoAcessoRemoto::Excluir(qint64 AId, qint64 AVersao) const
{
    Requisitar(TVerboAPI::Delete, CaminhoDoEstorno(AId) + u"?versao="_s + QString::number(AVersao), 204);
}

TVendaEstorno TVendaEstornoAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao) const
{
    TJSONValor corpo = TJSONValor::Objeto();
    corpo.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(AVersao));
    return EstornoGravado(
        Requisitar(TVerboAPI::Post, CaminhoDoEstorno(AId) + u"/finalizar"_s, 200, TextoCorpoJSON(corpo)));
}

QList<TVendaEstornoOpcaoMotivo> TVendaEstornoAcessoRemoto::ListarMotivos() const
{
    const TMensagensListaAPI mensagens{CMotivosEstornoInvalidos, u"A API não retornou a lista de motivos."_s,
                                       CMotivosEstornoInvalidos};
    return LerListaEnvelopeDaResposta<TVendaEstornoOpcaoMotivo>(
        Requisitar(TVerboAPI::Get, CRotaEstorno + u"/opcoes-motivos"_s, 200), mensagens,
        [](const TJSONValor &AObjeto) {
            return TVendaEstornoOpcaoMotivo{LerInteiroSeTipadoJSON(AObjeto, u"id_motivo_estorno_venda"_s),
                                            LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s)};
        });
}

TVendaEstornoPaginaVendas TVendaEstornoAcessoRemoto::ListarVendas(const QString &APesquisa, int APagina,
                                                                  int ATamanhoPagina) const
{
    const TMensagensListaAPI mensagens{CVendasEstornoInvalidas, u"A API não retornou a lista de vendas."_s,
                                       CVendasEstornoInvalidas};
    TVendaEstornoPaginaVendas pagina;
    pagina.Vendas = LerPaginaVendaJSON<TVendaEstornoVenda>(
        Requisitar(TVerboAPI::Get,
                   CaminhoDaPagina(CRotaEstorno + u"/opcoes-vendas"_s, APagina, ATamanhoPagina,
                                   TFiltrosLista().Pesquisa(APesquisa)),
                   200),
        mensagens, pagina.TemProximaPagina, LerVendaEstornoVendaJSON);
    return pagina;
}

TVendaEstornoVenda TVendaEstornoAcessoRemoto::ObterVenda(qint64 AIdVenda) const
{
    const THTTPResposta resposta =
        Requisitar(TVerboAPI::Get, CRotaEstorno + u"/opcoes-vendas/"_s + QString::number(AIdVenda), 200);
    return LerVendaEstornoVendaJSON(LerObjetoDaResposta(resposta, CVendaEstornoInvalida));
}
