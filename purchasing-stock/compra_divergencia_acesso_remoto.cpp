/*
 * Carries supplier divergences between the pages and the "/compras/divergencias" routes, building
 * request paths and bodies and turning JSON answers into records. Listar reads a filtered page row
 * by row, while Obter and Resolver read one whole divergence through
 * LerCompraDivergenciaDaResposta, so a settlement gives back the same kind of record as a lookup.
 * The members that a row and a full record have in common pass through LerComuns, which keeps both
 * readings alike. No divergence is kept between calls: each call asks the server again.
 */
#include "purchasing-stock/compra_divergencia_acesso_remoto.h"

#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/http/resposta_api.h"
#include "framework/session/acesso_remoto_paginado.h"

using namespace Qt::Literals::StringLiterals;

// Required members fail with the JSON reader's own error; optional texts and ids read missing or null as
// empty or 0 but refuse another JSON type, so a malformed answer never passes for "none".

namespace {

const QString CRotaDivergencias = u"/compras/divergencias"_s;
// These scales go both to the readers and to DadosAcertoJSON, so quantities travel with 6 places
// and money with 2 in both directions. Change a scale here rather than at one call, or what is
// sent and what is read back would differ.
constexpr int CCasasQuantidadeDivergencia = 6;
constexpr int CCasasValorDivergencia = 2;

const QString CListaDivergenciasInvalida = u"A API retornou uma lista de divergências inválida."_s;
const QString CDivergenciaInvalida = u"A API retornou uma divergência inválida."_s;

// The list's rows are "divergencias", read after the required flag: missing or null is no rows, another type
// the JSON reader's error.
TMensagensListaAPI MensagensListaDivergencias()
{
    TMensagensListaAPI mensagens{CListaDivergenciasInvalida, QString(), CListaDivergenciasInvalida};
    mensagens.Membro = u"divergencias"_s;
    mensagens.AusenteComoVazio = true;
    mensagens.NuloComoVazio = true;
    mensagens.ProximaPaginaPrimeiro = true;
    return mensagens;
}

QString CaminhoDaDivergencia(qint64 AId)
{
    // Id 42 gives "/compras/divergencias/42"; Resolver appends "/resolver" to the same path.
    return CRotaDivergencias + u'/' + QString::number(AId);
}

// The members a list row and a divergence share, read alike.
template<class TRegistro>
void LerComuns(const TJSONValor &AObjeto, TRegistro &ARegistro)
{
    // The two record types need no common base: the template asks for nothing but members of these
    // names. A member added here must exist in both the list row and the full divergence, or the
    // code stops compiling.
    ARegistro.Id = LerInteiro64JSON(AObjeto, u"id_compra_divergencia"_s);
    ARegistro.IdCompraEntrada = LerInteiro64JSON(AObjeto, u"id_compra_entrada"_s);
    ARegistro.NumeroEntrada = LerInteiro64JSON(AObjeto, u"numero_entrada"_s);
    ARegistro.IdFornecedor = LerInteiroJSON(AObjeto, u"id_fornecedor"_s);
    ARegistro.NomeFornecedor = LerTextoJSON(AObjeto, u"nome_fornecedor"_s);
    ARegistro.IdProduto = LerInteiroJSON(AObjeto, u"id_produto"_s);
    ARegistro.CodigoInterno = LerTextoOpcionalJSON(AObjeto, u"codigo_interno"_s);
    ARegistro.DescricaoProduto = LerTextoJSON(AObjeto, u"descricao_produto"_s);
    ARegistro.SiglaUnidadeMedida = LerTextoOpcionalJSON(AObjeto, u"sigla_unidade_medida"_s);
    // This is the number of places for showing the product's quantities. It plays no part in
    // reading them: the quantities below are read at the fixed scale of 6.
    ARegistro.CasasDecimaisQuantidade = LerInteiroJSON(AObjeto, u"casas_decimais_quantidade"_s);
    ARegistro.TipoDivergencia = LerTextoJSON(AObjeto, u"tipo_divergencia"_s);
    ARegistro.QuantidadeBase =
        LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CCasasQuantidadeDivergencia);
    ARegistro.ValorDivergente = LerNumeroDecimalJSON(AObjeto, u"valor_divergente"_s, CCasasValorDivergencia);
    ARegistro.QuantidadeResolvida =
        LerNumeroDecimalJSON(AObjeto, u"quantidade_resolvida"_s, CCasasQuantidadeDivergencia);
    ARegistro.ValorResolvido = LerNumeroDecimalJSON(AObjeto, u"valor_resolvido"_s, CCasasValorDivergencia);
    ARegistro.ReconhecidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"reconhecido_em_utc"_s);
}

} // namespace

TCompraDivergenciaItemListagem LerCompraDivergenciaItemListagemJSON(const TJSONValor &AObjeto)
{
    TCompraDivergenciaItemListagem item;
    LerComuns(AObjeto, item);
    return item;
}

namespace {

// Reads one element of "resolucoes"; LerCompraDivergenciaDaResposta passes it as the reader for
// that list.
TCompraDivergenciaAcerto LerAcerto(const TJSONValor &AObjeto)
{
    TCompraDivergenciaAcerto acerto;
    acerto.Id = LerInteiro64JSON(AObjeto, u"id_compra_divergencia_resolucao"_s);
    acerto.Sequencia = LerInteiroJSON(AObjeto, u"sequencia"_s);
    acerto.Motivo = LerTextoJSON(AObjeto, u"motivo"_s);
    acerto.QuantidadeBase = LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CCasasQuantidadeDivergencia);
    acerto.ValorResolvido = LerNumeroDecimalJSON(AObjeto, u"valor_resolvido"_s, CCasasValorDivergencia);
    // A settlement tied to no entry leaves both origin members at 0, and the settlements grid
    // shows a blank cell for a number that is not above 0.
    acerto.IdCompraEntradaOrigem = LerInteiro64OpcionalJSON(AObjeto, u"id_compra_entrada_origem"_s);
    acerto.NumeroEntradaOrigem = LerInteiro64OpcionalJSON(AObjeto, u"numero_entrada_origem"_s);
    acerto.Observacao = LerTextoOpcionalJSON(AObjeto, u"observacao"_s);
    acerto.IdUsuario = LerInteiroJSON(AObjeto, u"id_usuario"_s);
    acerto.NomeUsuario = LerTextoOpcionalJSON(AObjeto, u"nome_usuario"_s);
    acerto.ResolvidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"resolvido_em_utc"_s);
    return acerto;
}

} // namespace

TCompraDivergencia LerCompraDivergenciaDaResposta(const THTTPResposta &AResposta)
{
    // The body must prove to be an object before a member is read; otherwise the failure carries
    // this unit's own message.
    const TJSONValor corpo = LerObjetoDaResposta(AResposta, CDivergenciaInvalida);
    TCompraDivergencia divergencia;
    LerComuns(corpo, divergencia);
    divergencia.CPFouCNPJFornecedor = LerTextoOpcionalJSON(corpo, u"cpf_cnpj_fornecedor"_s);
    divergencia.Sequencia = LerInteiroJSON(corpo, u"sequencia"_s);
    divergencia.NumeroDocumento = LerTextoOpcionalJSON(corpo, u"numero_documento"_s);
    divergencia.IdUsuarioReconhecimento = LerInteiroJSON(corpo, u"id_usuario_reconhecimento"_s);
    divergencia.NomeUsuarioReconhecimento = LerTextoOpcionalJSON(corpo, u"nome_usuario_reconhecimento"_s);
    divergencia.Observacao = LerTextoOpcionalJSON(corpo, u"observacao"_s);
    // A divergence nobody settled yet may come without its history.
    if (corpo.Membro(u"resolucoes"_s))
        divergencia.Resolucoes = LerListaOuNuloDaResposta<TCompraDivergenciaAcerto>(
            AResposta, corpo, u"resolucoes"_s, CDivergenciaInvalida, LerAcerto);
    return divergencia;
}

TCompraDivergenciaAcessoRemoto::TCompraDivergenciaAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
{}

// A filter that is not wanted is left out of the query rather than sent empty. With the search
// "cabo", situation "P", an empty type and supplier 0, the query gets "pesquisa" and "situacao"
// but neither "tipo" nor "id_fornecedor". The generic page that comes back is then converted to
// TCompraDivergenciaPagina.
TCompraDivergenciaPagina TCompraDivergenciaAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                                const QString &APesquisa,
                                                                const QString &ASituacao,
                                                                const QString &ATipo, int AIdFornecedor) const
{
    // Every value goes URL-encoded: the situation and type codes are plain letters, so they read the same,
    // and nothing a caller passes can add a member of its own to the query.
    TFiltrosLista filtros;
    if (!APesquisa.isEmpty())
        filtros.Membro(u"pesquisa"_s, APesquisa);
    if (!ASituacao.isEmpty())
        filtros.Membro(u"situacao"_s, ASituacao);
    if (!ATipo.isEmpty())
        filtros.Membro(u"tipo"_s, ATipo);
    if (AIdFornecedor > 0)
        filtros.Membro(u"id_fornecedor"_s, QString::number(AIdFornecedor));
    return RequisitarPagina<TCompraDivergenciaItemListagem>(
               CaminhoDaPagina(CRotaDivergencias, APagina, ATamanhoPagina, filtros),
               MensagensListaDivergencias(), LerCompraDivergenciaItemListagemJSON)
        .Como<TCompraDivergenciaPagina>();
}

TCompraDivergencia TCompraDivergenciaAcessoRemoto::Obter(qint64 AId) const
{
    return LerCompraDivergenciaDaResposta(Requisitar(TVerboAPI::Get, CaminhoDaDivergencia(AId), 200));
}

// Passes 201 as the expected status, where Obter passes 200, because the POST creates a
// settlement. The body comes from DadosAcertoJSON.
TCompraDivergencia
TCompraDivergenciaAcessoRemoto::Resolver(qint64 AId, const TCompraDivergenciaGravacaoAcerto &ADados) const
{
    return LerCompraDivergenciaDaResposta(Requisitar(
        TVerboAPI::Post, CaminhoDaDivergencia(AId) + u"/resolver"_s, 201, DadosAcertoJSON(ADados)));
}

QString TCompraDivergenciaAcessoRemoto::DadosAcertoJSON(const TCompraDivergenciaGravacaoAcerto &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"motivo"_s, TJSONValor::Texto(ADados.Motivo));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_base"_s, ADados.QuantidadeBase,
                               CCasasQuantidadeDivergencia);
    AdicionarNumeroDecimalJSON(objeto, u"valor_resolvido"_s, ADados.ValorResolvido, CCasasValorDivergencia);
    // Leaving the member out says "no origin entry", which matches LerAcerto, where a missing id
    // is read as 0.
    if (ADados.IdCompraEntradaOrigem > 0)
        objeto.AdicionarMembro(u"id_compra_entrada_origem"_s,
                               TJSONValor::Inteiro(ADados.IdCompraEntradaOrigem));
    if (!ADados.Observacao.isEmpty())
        objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    // Latin-1 maps each byte to one character, which loses nothing as long as the writer's output
    // is pure ASCII. Raw UTF-8 bytes would turn each accented letter into two wrong characters.
    return QString::fromLatin1(EscreverJSON(objeto));
}
