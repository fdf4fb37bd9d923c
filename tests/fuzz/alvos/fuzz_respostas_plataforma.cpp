#include "framework/domain/uuid.h"
#include "framework/http/cliente_http_plataforma.h"
#include "framework/http/http.h"
#include "framework/http/linha_cabecalho_http.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_leitura_resposta.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "shell/plataforma_identificacao_leitura_resposta.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/desfecho_leitura.h"
#include "update-client/transferencia_atualizacao.h"

#include <QList>
#include <QSet>

#include <functional>

// The central platform's answers and the head of the installer's download, read from hostile bytes. The
// payload is an answer as it arrives: head lines up to the first empty one (each read as the transfer reads
// it), then the body. The first byte picks the reader (modulo the table; new readers go at its end). Only the
// system's own exceptions may leave a reader; an answer reads the same twice; what a reader accepts holds
// what it promises: the UUID sent given back in canonical form, HTTPS destinations on the announced host, a
// page of companies within its limit without repeats, an announced length that is the header's digits.

namespace {

const QString CUUIDEnviado = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
constexpr int CLimiteVinculos = 3;

void ExigirUUIDCanonico(const QString &AUUID)
{
    EXIGIR_PROPRIEDADE(EhTextoUUIDCanonico(AUUID) && AUUID != TextoUUIDNulo());
}

void ExigirDestinoHTTPS(const QString &AURL)
{
    EXIGIR_PROPRIEDADE(AURL.startsWith(QStringLiteral("https://")));
    EXIGIR_PROPRIEDADE(THTTP::ValidarDestinoHTTPS(AURL) == AURL);
}

// The length the download's head announces: none, or exactly the header's digits.
void LerTamanhoAnunciado(const THTTPResposta &AResposta)
{
    const qint64 declarado = TamanhoDeclarado(AResposta);
    const QByteArray texto = AResposta.Cabecalho("Content-Length");
    EXIGIR_PROPRIEDADE(declarado >= -1);
    if (declarado >= 0) {
        QByteArray semZeros = texto;
        while (semZeros.size() > 1 && semZeros.startsWith('0'))
            semZeros.remove(0, 1);
        EXIGIR_PROPRIEDADE(QByteArray::number(declarado) == semZeros);
    }
    // The first header of the name, whatever its case.
    for (const auto &[nome, valor] : AResposta.Cabecalhos())
        if (nome.compare("content-length", Qt::CaseInsensitive) == 0) {
            EXIGIR_PROPRIEDADE(valor == texto);
            break;
        }
}

using FLeitorPlataforma = std::function<void(const THTTPResposta &)>;

// The readers in seed order: the seeds' first byte is their index here.
const QList<FLeitorPlataforma> &Leitores()
{
    static const QList<FLeitorPlataforma> leitores{
        // 0: identification
        [](const THTTPResposta &AResposta) {
            const TPlataformaIdentificacaoResultado lido =
                LerIdentificacaoRegistradaDaResposta(AResposta, CUUIDEnviado);
            EXIGIR_PROPRIEDADE(lido.UUIDIdentificacao == CUUIDEnviado);
            EXIGIR_PROPRIEDADE(lido.ExpiraEmUTC.isValid() && lido.ExpiraEmUTC.offsetFromUtc() == 0);
        },
        [](const THTTPResposta &AResposta) {
            ExigirSituacaoIdentificacao(*LerRespostaIdentificacao(AResposta, {202}),
                                        QStringLiteral("aceito_pelo_smtp"));
        },
        [](const THTTPResposta &AResposta) {
            const TPlataformaIdentificacaoDescobertaResultado lido =
                LerIdentificacaoConfirmadaDaResposta(AResposta);
            EXIGIR_PROPRIEDADE(lido.ExpiraEmUTC.isValid() && lido.ExpiraEmUTC.offsetFromUtc() == 0);
        },
        [](const THTTPResposta &AResposta) {
            const TPlataformaVinculoDescobertaPagina pagina =
                LerVinculosDescobertaDaResposta(AResposta, CLimiteVinculos);
            EXIGIR_PROPRIEDADE(pagina.Clientes.size() <= CLimiteVinculos);
            QSet<QString> vistos;
            for (const TPlataformaVinculoDescobertaCliente &cliente : pagina.Clientes) {
                ExigirUUIDCanonico(cliente.UUIDAmbiente);
                EXIGIR_PROPRIEDADE(!vistos.contains(cliente.UUIDAmbiente));
                vistos.insert(cliente.UUIDAmbiente);
                EXIGIR_PROPRIEDADE(!cliente.NomeCliente.isEmpty() && cliente.NomeCliente.size() <= 250);
            }
            EXIGIR_PROPRIEDADE(pagina.ProximoCursor.isEmpty() ||
                               (EhCredencialPlataforma(pagina.ProximoCursor) && !pagina.Clientes.isEmpty()));
        },
        [](const THTTPResposta &AResposta) {
            const TPlataformaVinculoDescobertaDestino destino =
                LerDestinoDescobertaDaResposta(AResposta, CUUIDEnviado);
            EXIGIR_PROPRIEDADE(destino.UUIDAmbiente == CUUIDEnviado);
            ExigirDestinoHTTPS(destino.URLLogin);
        },
        [](const THTTPResposta &AResposta) {
            EXIGIR_PROPRIEDADE(!LerRespostaIdentificacao(AResposta, {204}).has_value());
        },
        // 6: registration
        [](const THTTPResposta &AResposta) {
            const TPlataformaCadastroResultado lido =
                LerCadastroResultadoJSON(LerRespostaCadastro(AResposta, 200), CUUIDEnviado);
            EXIGIR_PROPRIEDADE(lido.UUIDSolicitacao == CUUIDEnviado);
        },
        [](const THTTPResposta &AResposta) {
            ExigirSituacaoCadastro(LerRespostaCadastro(AResposta, 202), QStringLiteral("aceito_pelo_smtp"));
        },
        [](const THTTPResposta &AResposta) {
            const TPlataformaCadastroAcompanhamento lido =
                LerCadastroAcompanhamentoDaResposta(AResposta, CUUIDEnviado);
            EXIGIR_PROPRIEDADE(lido.UUIDSolicitacao == CUUIDEnviado);
            if (!lido.URLPrimeiroLogin.isEmpty()) {
                EXIGIR_PROPRIEDADE(lido.Situacao == QStringLiteral("cadastro_concluido"));
                EXIGIR_PROPRIEDADE(lido.URLPrimeiroLogin == QStringLiteral("https://") + lido.HostReservado);
                ExigirDestinoHTTPS(lido.URLPrimeiroLogin);
            }
            if (!lido.UUIDAmbiente.isEmpty())
                EXIGIR_PROPRIEDADE(!lido.URLPrimeiroLogin.isEmpty() &&
                                   EhTextoUUIDCanonico(lido.UUIDAmbiente));
        },
        [](const THTTPResposta &AResposta) {
            ExigirSituacaoCadastro(LerRespostaCadastro(AResposta, 200), QStringLiteral("cadastro_concluido"));
        },
        [](const THTTPResposta &AResposta) {
            ExigirDestinoHTTPS(QStringLiteral("https://") + LerHostSugeridoDaResposta(AResposta));
        },
        [](const THTTPResposta &AResposta) {
            ExigirSituacaoCadastro(LerRespostaCadastro(AResposta, 202), QStringLiteral("cadastro_aceito"));
        },
        [](const THTTPResposta &AResposta) {
            const TPlataformaCadastroAutomaticoResultadoConsulta lido =
                LerCadastroAutomaticoConsultaDaResposta(AResposta, CUUIDEnviado);
            EXIGIR_PROPRIEDADE(lido.Etapa >= 1 && lido.Etapa <= 5);
            ExigirDestinoHTTPS(QStringLiteral("https://") + lido.Host);
            if (lido.Situacao == QStringLiteral("pronto")) {
                EXIGIR_PROPRIEDADE(lido.Destino.URLLogin == QStringLiteral("https://") + lido.Host);
                ExigirUUIDCanonico(lido.Destino.UUIDAmbiente);
            } else {
                EXIGIR_PROPRIEDADE(lido.Destino.URLLogin.isEmpty() && lido.Destino.UUIDAmbiente.isEmpty());
            }
        },
        // 13: the installer's download
        LerTamanhoAnunciado,
    };
    return leitores;
}

// The answer the payload spells: its head read line by line as the transfer reads it (a status line starts
// the answer again), then its body.
THTTPResposta RespostaDaCarga(const QByteArray &ACarga)
{
    THTTPResposta resposta;
    qsizetype inicio = 0;
    while (inicio < ACarga.size()) {
        const qsizetype quebra = ACarga.indexOf('\n', inicio);
        const qsizetype fim = quebra < 0 ? ACarga.size() : quebra + 1;
        const TLinhaCabecalhoHTTP linha = LerLinhaCabecalhoHTTP(ACarga.mid(inicio, fim - inicio));
        inicio = fim;
        if (linha.Tipo == TLinhaCabecalhoHTTP::TTipo::Status) {
            resposta = THTTPResposta();
            resposta.DefinirCodigoStatus(linha.CodigoStatus);
        } else if (linha.Tipo == TLinhaCabecalhoHTTP::TTipo::Cabecalho) {
            EXIGIR_PROPRIEDADE(!linha.Nome.contains(':') && !linha.Nome.contains('\n'));
            EXIGIR_PROPRIEDADE(linha.Nome == linha.Nome.trimmed() && linha.Valor == linha.Valor.trimmed());
            resposta.AdicionarCabecalho(linha.Nome, linha.Valor);
        } else if (linha.Tipo == TLinhaCabecalhoHTTP::TTipo::Fim) {
            break;
        }
    }
    const QByteArray corpo = ACarga.mid(inicio);
    resposta.AdicionarAoCorpo(corpo.constData(), corpo.size());
    return resposta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const FLeitorPlataforma &leitor = Leitores().at(entrada.Escolha % Leitores().size());
    const THTTPResposta resposta = RespostaDaCarga(entrada.Carga);
    EXIGIR_PROPRIEDADE(DesfechoDaLeitura(__FILE__, [&] { leitor(resposta); }) ==
                       DesfechoDaLeitura(__FILE__, [&] { leitor(resposta); }));
    return 0;
}
