#include "framework/http/resposta_api.h"

#include <new>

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
    // The bytes as they came, by the strict reader's rule: valid UTF-8 only. A replacement character for a
    // bad byte would change what is read wherever the byte sits, a name or a code included, so such an
    // answer is refused. A byte-order mark is valid UTF-8 and says nothing about the value: it is allowed.
    TOpcoesLeituraJSON opcoes;
    opcoes.AceitarBOM = true;
    TJSONValor valor;
    TFalhaLeituraJSON falha = TFalhaLeituraJSON::Outra;
    try {
        if (TentarLerJSON(AResposta.ConteudoDescomprimido(), valor, falha, opcoes) && valor.EhObjeto())
            return valor;
    } catch (const ECorpoExcedeLimiteHTTP &) {
        falha = TFalhaLeituraJSON::TamanhoExcedido;
    } catch (const ETransporteHTTP &) {
        falha = TFalhaLeituraJSON::Outra; // a corrupt compressed body is not the expected JSON either
    } catch (const std::bad_alloc &) {
        // What the reader builds is bounded by the answer's size; an answer that still does not fit in
        // memory is too large for this machine, which the person is told as such.
        falha = TFalhaLeituraJSON::TamanhoExcedido;
    }
    switch (falha) {
    case TFalhaLeituraJSON::TamanhoExcedido:
        LevantarRespostaInvalida(AResposta,
                                 QStringLiteral("A API retornou uma resposta grande demais para ser lida."));
    case TFalhaLeituraJSON::Utf8Invalido:
        LevantarRespostaInvalida(AResposta,
                                 QStringLiteral("A API retornou uma resposta que não está em UTF-8 válido."));
    case TFalhaLeituraJSON::Nenhuma:
    case TFalhaLeituraJSON::Outra:
        break;
    }
    LevantarRespostaInvalida(AResposta, AMensagemInvalida);
}

void ExigirIdEVersaoGravados(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                             const QString &AMembroId, const QString &AMensagemInvalida)
{
    qint64 id = 0;
    qint64 versao = -1;
    try {
        id = LerInteiro64JSON(ACorpo, AMembroId);
        versao = LerInteiro64JSON(ACorpo, QStringLiteral("versao"));
    } catch (const EJSONParseException &) {
        LevantarRespostaInvalida(AResposta, AMensagemInvalida);
    }
    if (id <= 0 || versao < 0)
        LevantarRespostaInvalida(AResposta, AMensagemInvalida);
}

const TJSONValor &LerListaDaResposta(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                                     const QString &ANome, const TMensagensListaAPI &AMensagens)
{
    static const TJSONValor vazia = TJSONValor::Lista();
    const TJSONValor *membro = ACorpo.Membro(ANome);
    if ((!membro && AMensagens.AusenteComoVazio) || (membro && membro->EhNulo() && AMensagens.NuloComoVazio))
        return vazia;
    if (!AMensagens.Ausente.isEmpty() &&
        (!membro || membro->EhNulo() || (AMensagens.OutroTipoComoAusente && !membro->EhLista())))
        LevantarRespostaInvalida(AResposta, AMensagens.Ausente);
    return LerListaJSON(ACorpo, ANome);
}

bool LerProximaPaginaDoCorpo(const TJSONValor &ACorpo, const TMensagensListaAPI &AMensagens)
{
    return AMensagens.ProximaPaginaTolerante
               ? LerBooleanoSeTipadoJSON(ACorpo, QStringLiteral("tem_proxima_pagina"))
               : LerBooleanoJSON(ACorpo, QStringLiteral("tem_proxima_pagina"));
}
