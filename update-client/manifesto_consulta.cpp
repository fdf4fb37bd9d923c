/*
 * Builds the manifest address, downloads it under a size limit and passes the bytes on for
 * acceptance. ConsultarManifesto runs the whole path: MontarEnderecoManifesto, then
 * BaixarManifesto, then AceitarManifesto, with one configuration supplying base address, modality
 * and timeouts. The modality must stay the same throughout, because it picks the file name, the
 * Accept header and the way the bytes are read. The body is collected in a
 * TAtualizacaoManifestoFluxoLimitado, which enforces the limit while data arrives.
 */
#include "update-client/manifesto_consulta.h"

#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/transferencia_atualizacao.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void RecusarConsulta(const QString &AMensagem)
{
    throw EAtualizacaoManifestoConsultaErro(AMensagem);
}

} // namespace

QString EnderecoPadraoAtualizacoes()
{
    return u"https://downloads.quelvora.com.br"_s;
}

TAtualizacaoManifestoConsultaConfiguracao
TAtualizacaoManifestoConsultaConfiguracao::Create(const QString &AEnderecoBase, int AConexaoTimeoutMs,
                                                  int ARespostaTimeoutMs, int ATotalTimeoutMs,
                                                  TAtualizacaoModalidade AModalidade)
{
    TAtualizacaoManifestoConsultaConfiguracao configuracao;
    configuracao.EnderecoBase = AEnderecoBase;
    while (configuracao.EnderecoBase.endsWith(u'/'))
        configuracao.EnderecoBase.chop(1);
    configuracao.Modalidade = AModalidade;
    configuracao.ConexaoTimeoutMs = AConexaoTimeoutMs;
    configuracao.RespostaTimeoutMs = ARespostaTimeoutMs;
    configuracao.TotalTimeoutMs = ATotalTimeoutMs;
    // Checked after trimming, so the rules apply to the address that will really be used.
    configuracao.Conferir();
    return configuracao;
}

// The fields are public and can be changed after Create, so the functions that use a configuration
// call this again. A default-constructed value fails: its address is empty and its timeouts are 0.
void TAtualizacaoManifestoConsultaConfiguracao::Conferir() const
{
    if (Modalidade != TAtualizacaoModalidade::amAssinada &&
        Modalidade != TAtualizacaoModalidade::amSemAssinatura)
        RecusarConsulta(u"A modalidade da atualização é inválida."_s);
    const QUrl endereco(EnderecoBase, QUrl::StrictMode);
    // Comparing with the trimmed text refuses surrounding blanks instead of silently removing
    // them.
    if (TextoVazioOuBranco(EnderecoBase) || Trim(EnderecoBase) != EnderecoBase || !endereco.isValid())
        RecusarConsulta(u"O endereço oficial das atualizações é inválido."_s);
    if (endereco.scheme() != u"https"_s || endereco.host().isEmpty() || !endereco.userInfo().isEmpty() ||
        endereco.hasQuery() || endereco.hasFragment())
        RecusarConsulta(
            u"A consulta exige um endereço HTTPS absoluto, sem credenciais, parâmetros ou fragmento."_s);
    if (ConexaoTimeoutMs <= 0)
        RecusarConsulta(u"O prazo de conexão da consulta deve ser maior que zero."_s);
    if (RespostaTimeoutMs <= 0)
        RecusarConsulta(u"O prazo entre respostas da consulta deve ser maior que zero."_s);
    if (TotalTimeoutMs <= 0)
        RecusarConsulta(u"O prazo total da consulta deve ser maior que zero."_s);
}

QString MontarEnderecoManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                                const QString &AProduto, TAtualizacaoCanal ACanal,
                                TAtualizacaoArquitetura AArquitetura)
{
    AConfiguracao.Conferir();
    // Each part is checked before being joined, since the text is concatenated without any
    // escaping.
    if (!EhSlugValido(AProduto))
        RecusarConsulta(u"O produto da consulta de atualização é inválido."_s);
    if (!EhCanalValido(ACanal))
        RecusarConsulta(u"O canal da consulta de atualização é inválido."_s);
    if (AArquitetura != TAtualizacaoArquitetura::aaWin32 && AArquitetura != TAtualizacaoArquitetura::aaWin64)
        RecusarConsulta(u"A arquitetura da consulta de atualização é inválida."_s);
    return AConfiguracao.EnderecoBase + u"/manifestos/v1/"_s + AProduto + u'/' + TextoCanal(ACanal) +
           u"/windows/"_s + TextoArquitetura(AArquitetura) +
           (AConfiguracao.Modalidade == TAtualizacaoModalidade::amAssinada ? u"/manifesto.p7"_s
                                                                           : u"/manifesto.json"_s);
}

QByteArray BaixarManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                           const QString &AEndereco)
{
    AConfiguracao.Conferir();
    const QString excedeu = u"O manifesto excede o limite de 256 KiB."_s;
    // The transfer receives only a pointer to this buffer, so the buffer must stay alive until
    // ExecutarTransferenciaAtualizacao returns.
    TAtualizacaoManifestoFluxoLimitado conteudo(LimiteManifestoBytes);
    TTransferenciaAtualizacao transferencia;
    transferencia.URL = AEndereco;
    transferencia.Aceitar = AConfiguracao.Modalidade == TAtualizacaoModalidade::amAssinada
                                ? "application/pkcs7-mime, application/octet-stream"
                                : "application/json";
    transferencia.ConexaoTimeoutMs = AConfiguracao.ConexaoTimeoutMs;
    transferencia.RespostaTimeoutMs = AConfiguracao.RespostaTimeoutMs;
    transferencia.TotalTimeoutMs = AConfiguracao.TotalTimeoutMs;
    transferencia.Destino = &conteudo;
    // A length announced above the limit is refused when the head arrives, before any of the body.
    transferencia.AoReceberCabecalhos = [&excedeu](const THTTPResposta &AResposta) {
        // Limited to status 200 so that an error response with a long body is not refused here for
        // its size; its status is reported further down.
        if (AResposta.CodigoStatus() == 200 && TamanhoDeclarado(AResposta) > LimiteManifestoBytes)
            throw EAtualizacaoManifestoTamanhoExcedido(excedeu);
    };
    THTTPResposta resposta;
    // Handlers are tried in order, so the specific errors stand before ETransporteHTTP to keep
    // their own messages. The size error can come from the header callback or from a write to the
    // buffer.
    try {
        resposta = ExecutarTransferenciaAtualizacao(transferencia);
    } catch (const EPrazoTotalHTTP &) {
        RecusarConsulta(u"A consulta do manifesto excedeu o prazo total permitido."_s);
    } catch (const EAtualizacaoManifestoTamanhoExcedido &) {
        RecusarConsulta(excedeu);
    } catch (const ETransporteHTTP &e) {
        RecusarConsulta(u"Não foi possível consultar o manifesto por HTTPS: "_s + e.Message());
    }
    // The status is tested before the content, so an empty 404 is reported as HTTP 404 and not as
    // an empty file.
    if (resposta.CodigoStatus() != 200)
        RecusarConsulta(u"A consulta do manifesto respondeu com HTTP %1."_s.arg(resposta.CodigoStatus()));
    if (TamanhoDeclarado(resposta) > LimiteManifestoBytes)
        RecusarConsulta(excedeu);
    if (conteudo.data().isEmpty())
        RecusarConsulta(u"A consulta do manifesto devolveu um arquivo vazio."_s);
    // QByteArray is implicitly shared, so the returned bytes outlive the local buffer.
    return conteudo.data();
}

void ConsultarManifesto(const TAtualizacaoManifestoConsultaConfiguracao &AConfiguracao,
                        const QString &APublicadorEsperado, const TAtualizacaoAlvo &AAlvo,
                        TAtualizacaoManifesto &AManifesto, QByteArray &ABytes)
{
    const QString endereco =
        MontarEnderecoManifesto(AConfiguracao, AAlvo.Produto, AAlvo.Canal, AAlvo.Arquitetura);
    const QByteArray bytes = BaixarManifesto(AConfiguracao, endereco);
    // The local copy keeps the outputs together: if acceptance throws, neither AManifesto nor
    // ABytes has changed.
    TAtualizacaoManifesto manifesto;
    AceitarManifesto(bytes, APublicadorEsperado, AAlvo, manifesto, AConfiguracao.Modalidade);
    AManifesto = manifesto;
    ABytes = bytes;
}

TAtualizacaoManifestoFluxoLimitado::TAtualizacaoManifestoFluxoLimitado(qint64 ALimite)
    : FLimite(ALimite)
{
    // Opened here so the object can serve as a destination at once; Unbuffered sends writes
    // straight to writeData, where the limit is checked.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TAtualizacaoManifestoFluxoLimitado::writeData(const char *ADados, qint64 ATamanho)
{
    // Comparing with the room left avoids the overflow that adding pos() and ATamanho could cause.
    // With a limit of 262144 and 262000 bytes written, 144 more fit and 145 are refused.
    if (ATamanho < 0 || ATamanho > FLimite - pos())
        throw EAtualizacaoManifestoTamanhoExcedido(u"O conteúdo recebido excedeu o limite permitido."_s);
    return QBuffer::writeData(ADados, ATamanho);
}
