#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/session/autenticacao_acesso_remoto.h"
#include "framework/session/selecao_empresa_unidade_acesso_remoto.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/support/servidor_http_falso.h"

#include <memory>

// The readers of the API's answers. Every answer body, under every content coding and with any request-id
// header, makes GerarErroDaResposta raise EHTTPErro and LerObjetoDaResposta answer an object (only from
// valid UTF-8) or raise the invalid-answer error. An eighth of the inputs also go over the loopback to the
// business readers of the login, token renewal and company and unit selection, which may only raise the
// system's own exceptions.

namespace {

THTTPResposta Resposta(int AStatus, const QByteArray &ACodificacao, const QByteArray &AIdRequisicao,
                       const QByteArray &ACorpo)
{
    THTTPResposta resposta;
    resposta.DefinirCodigoStatus(AStatus);
    if (!ACodificacao.isEmpty())
        resposta.AdicionarCabecalho("Content-Encoding", ACodificacao);
    resposta.AdicionarCabecalho("X-Quelvora-Id-Requisicao", AIdRequisicao);
    resposta.AdicionarAoCorpo(ACorpo.constData(), ACorpo.size());
    return resposta;
}

struct TAmbienteRemoto
{
    TServidorHTTPFalso Servidor;
    std::unique_ptr<THTTP> HTTP;

    TAmbienteRemoto()
    {
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-fuzz"), QStringLiteral("1.0.0"), 1));
        HTTP = std::make_unique<THTTP>(Servidor.Origem(), 2000, 2000);
    }
};

void LerPelaRede(unsigned char AEscolha, const QByteArray &ACorpo)
{
    static TAmbienteRemoto ambiente;
    // Bit 2: the expected status or an error status; bits 6 and 7: which reader.
    TRespostaRoteirizada roteiro =
        TRespostaRoteirizada::Json((AEscolha & 0x04) ? 200 : 400 + AEscolha % 4, ACorpo);
    ambiente.Servidor.LimparRotas();
    for (const QByteArray &metodo : {QByteArray("GET"), QByteArray("POST"), QByteArray("PUT")})
        ambiente.Servidor.Rotear(metodo, "/v1/*", roteiro);
    try {
        switch (AEscolha >> 6) {
        case 0:
            TAutenticacaoAcessoRemoto(ambiente.HTTP.get())
                .Login(QStringLiteral("login"), QStringLiteral("senha"), QStringLiteral("dispositivo"));
            break;
        case 1:
            TAutenticacaoAcessoRemoto(ambiente.HTTP.get()).Renovar(QStringLiteral("renovacao"));
            break;
        case 2:
            TSelecaoEmpresaUnidadeAcessoRemoto(ambiente.HTTP.get()).Listar(QStringLiteral("token"));
            break;
        default:
            TSelecaoEmpresaUnidadeAcessoRemoto(ambiente.HTTP.get()).Selecionar(QStringLiteral("token"), 1, 2);
            break;
        }
    } catch (const Exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    static const QByteArray codificacoes[] = {"", "gzip", "deflate", "identity"};
    const QByteArray codificacao = codificacoes[entrada.Escolha % 4];
    // The request id is the payload's first line, so ids of every shape meet the reader.
    const QByteArray idRequisicao = entrada.Carga.left(entrada.Carga.indexOf('\n') + 1).trimmed();
    const THTTPResposta resposta =
        Resposta(400 + entrada.Escolha % 200, codificacao, idRequisicao, entrada.Carga);

    try {
        THTTP::GerarErroDaResposta(resposta);
    } catch (const EHTTPErro &erro) {
        EXIGIR_PROPRIEDADE(erro.CodigoStatusHTTP() == resposta.CodigoStatus());
        EXIGIR_PROPRIEDADE(!erro.Message().isEmpty());
        EXIGIR_PROPRIEDADE(erro.IdRequisicao().isEmpty() || erro.IdRequisicao().size() == 36);
    }
    try {
        EXIGIR_PROPRIEDADE(LerObjetoDaResposta(resposta, QStringLiteral("inválida")).EhObjeto());
        // Only valid UTF-8 is read (a byte-order mark allowed), so decoding the body loses nothing.
        QByteArray corpo = resposta.ConteudoDescomprimido();
        if (corpo.startsWith("\xEF\xBB\xBF"))
            corpo.remove(0, 3);
        EXIGIR_PROPRIEDADE(QString::fromUtf8(corpo).toUtf8() == corpo);
    } catch (const EHTTPErro &erro) {
        EXIGIR_PROPRIEDADE(erro.CodigoErro() == QStringLiteral("RESPOSTA_INVALIDA"));
    }

    if ((entrada.Escolha & 0x38) == 0x38)
        LerPelaRede(entrada.Escolha, entrada.Carga);
    return 0;
}
