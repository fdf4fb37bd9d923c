/*
 * Turns a transfer description into one GET on a client configured for that call alone, and hands
 * back its answer. The CA path is process-wide state behind a mutex: each transfer copies it while
 * building its configuration, so a later change does not touch a transfer already past that step.
 */
#include "update-client/transferencia_atualizacao.h"

#include "framework/http/http.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Written once at start-up, read by the dialog's background threads.
QMutex GBloqueioAutoridade;
QString GArquivoAutoridade;

QString ArquivoAutoridade()
{
    QMutexLocker bloqueio(&GBloqueioAutoridade);
    return GArquivoAutoridade;
}

} // namespace

void DefinirAutoridadeTransferenciasAtualizacao(const QString &AArquivoCA)
{
    QMutexLocker bloqueio(&GBloqueioAutoridade);
    GArquivoAutoridade = AArquivoCA;
}

THTTPResposta ExecutarTransferenciaAtualizacao(const TTransferenciaAtualizacao &ATransferencia)
{
    TConfiguracaoClienteHTTP configuracao;
    configuracao.TempoLimiteConexaoMs = ATransferencia.ConexaoTimeoutMs;
    configuracao.TempoLimiteRespostaMs = ATransferencia.RespostaTimeoutMs;
    configuracao.PrazoTotalMs = ATransferencia.TotalTimeoutMs;
    configuracao.SeguirRedirecionamentos = false;
    configuracao.ManterCookies = false;
    configuracao.Transporte = THTTP::SubstituicaoTransporte().value_or(TSubstituicaoTransporteHTTP{});
    // Applied after THTTP's override is copied, so a CA set here replaces only the override's
    // ArquivoCA; its other fields stay.
    if (const QString autoridade = ArquivoAutoridade(); !autoridade.isEmpty())
        configuracao.Transporte.ArquivoCA = autoridade;
    TClienteHTTPPlataforma cliente(configuracao);

    TRequisicaoHTTP requisicao;
    requisicao.Metodo = "GET";
    requisicao.URL = ATransferencia.URL;
    requisicao.Cabecalhos = {{"User-Agent", "Quelvora-Atualizador"},
                             {"Accept", ATransferencia.Aceitar},
                             {"Cache-Control", "no-cache"}};
    requisicao.DestinoCorpo = ATransferencia.Destino;
    requisicao.AoReceberCabecalhos = ATransferencia.AoReceberCabecalhos;
    return cliente.Executar(requisicao);
}

qint64 TamanhoDeclarado(const THTTPResposta &AResposta)
{
    const QByteArray texto = AResposta.Cabecalho("Content-Length");
    // toLongLong alone would accept a sign, so "+10" is refused here first. Digits beyond
    // 9223372036854775807 pass this test but fail the conversion, which also gives -1.
    if (texto.isEmpty() ||
        !std::all_of(texto.cbegin(), texto.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    return ok ? valor : -1;
}
