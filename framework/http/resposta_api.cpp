#include "framework/http/resposta_api.h"

void ExigirStatus(const THTTPResposta &AResposta, int AStatusEsperado)
{
    if (AResposta.CodigoStatus() != AStatusEsperado)
        THTTP::GerarErroDaResposta(AResposta);
}

void LevantarRespostaInvalida(const THTTPResposta &AResposta, const QString &AMensagem)
{
    throw EHTTPErro(AMensagem, AResposta.CodigoStatus(), QStringLiteral("RESPOSTA_INVALIDA"), QString());
}

TJSONValor LerObjetoDaResposta(const THTTPResposta &AResposta, const QString &AMensagemInvalida)
{
    // Read as UTF-8 text, like every answer of the API: an invalid byte becomes U+FFFD instead of failing.
    // The strict reader takes only valid UTF-8 without a byte-order mark, which that decoding would give back
    // unchanged, so the bytes as they came are read first and only a body it refuses is decoded and read
    // again: a sale of hundreds of lines is not copied twice on its way.
    TJSONValor valor;
    bool lido = false;
    try {
        const QByteArray corpo = AResposta.ConteudoDescomprimido();
        lido = TentarLerJSON(corpo, valor) || TentarLerJSON(QString::fromUtf8(corpo).toUtf8(), valor);
    } catch (const ETransporteHTTP &) {
        lido = false; // a corrupt compressed body is not the expected JSON either
    }
    if (!lido || !valor.EhObjeto())
        LevantarRespostaInvalida(AResposta, AMensagemInvalida);
    return valor;
}

const TJSONValor &LerListaDaResposta(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                                     const QString &ANome, const TMensagensListaAPI &AMensagens)
{
    const TJSONValor *membro = ACorpo.Membro(ANome);
    if (!membro || membro->EhNulo() || (AMensagens.OutroTipoComoAusente && !membro->EhLista()))
        LevantarRespostaInvalida(AResposta, AMensagens.Ausente);
    return LerListaJSON(ACorpo, ANome);
}
