/*
 * Turns an HTTP answer of the identification API into a checked JSON object, or into an exception,
 * and then reads single members out of that object. LerRespostaIdentificacao comes first: it tests
 * the redirect, the headers, the body size and the JSON shape, and lets the status decide last
 * between answering the value and raising the server's error. The member readers take the object
 * it answered and raise the same invalid-response error when a member is missing or of the wrong
 * kind.
 */
#include "shell/plataforma_identificacao_leitura_resposta.h"

#include "framework/base/expressao_regular.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"

#include <QDateTime>

namespace {

// The outer object is depth 0 and each member value or list item is one deeper, scalars included:
// a value at depth 32 passes, one at depth 33 is refused.
void VerificarProfundidade(const TJSONValor &AValor, int AProfundidade)
{
    if (AProfundidade > ProfundidadeMaximaIdentificacao)
        LevantarRespostaIdentificacaoInvalida();
    if (AValor.EhObjeto()) {
        if (AValor.PossuiNomesRepetidos())
            LevantarRespostaIdentificacaoInvalida();
        for (const TJSONMembro &Membro : AValor.Membros())
            VerificarProfundidade(Membro.Valor, AProfundidade + 1);
    } else if (AValor.EhLista()) {
        for (const TJSONValor &Item : AValor.Itens())
            VerificarProfundidade(Item, AProfundidade + 1);
    }
}

// False for a member that is missing, not text or empty; text made only of blanks still counts as
// present.
bool TextoNaoVazio(const TJSONValor &AObjeto, QStringView ANome)
{
    const TJSONValor *Valor = AObjeto.Membro(ANome);
    return Valor && Valor->EhTexto() && !Valor->ValorTexto().isEmpty();
}

} // namespace

void LevantarRespostaIdentificacaoInvalida()
{
    throw EHTTPErro(QStringLiteral("A resposta da identificação é inválida."), 0,
                    QStringLiteral("IDENTIFICACAO_RESPOSTA_INVALIDA"), QString());
}

std::optional<TJSONValor> LerRespostaIdentificacao(const THTTPResposta &AResposta,
                                                   const QList<int> &AStatusEsperados)
{
    // Tested before the headers, so a redirect that carries no request id still gets its own
    // message and status.
    const int Status = AResposta.CodigoStatus();
    if (Status >= 300 && Status <= 399)
        throw EHTTPErro(QStringLiteral("O endereço da identificação foi redirecionado."), Status,
                        QStringLiteral("IDENTIFICACAO_REDIRECIONAMENTO_RECUSADO"), QString());

    // The request id names the answer for support, errors included, so an answer without one is not the
    // platform's.
    try {
        // The nil UUID is well formed, so it needs this comparison; text that is no UUID at all
        // ends in the catch below.
        if (NormalizarUUID(QString::fromUtf8(AResposta.Cabecalho("X-Quelvora-Id-Requisicao"))) ==
            TextoUUIDNulo())
            LevantarRespostaIdentificacaoInvalida();
    } catch (const EUUIDInvalido &) {
        LevantarRespostaIdentificacaoInvalida();
    }
    // Credentials and tokens travel in these answers: nothing may keep a copy of them.
    if (!MesmoTextoASCII(Trim(QString::fromLatin1(AResposta.Cabecalho("Cache-Control"))), u"no-store"))
        LevantarRespostaIdentificacaoInvalida();

    QByteArray Corpo;
    try {
        // The bytes as they came: the strict reader refuses a bad UTF-8 byte rather than reading U+FFFD
        // in a token or a code.
        Corpo = AResposta.ConteudoDescomprimido();
    } catch (const std::exception &) {
        LevantarRespostaIdentificacaoInvalida();
    }
    // The limit counts decompressed bytes: a small compressed body that expands to 65537 bytes is
    // refused, one of exactly 65536 passes.
    if (Corpo.size() > LimiteCorpoIdentificacao)
        LevantarRespostaIdentificacaoInvalida();

    const bool Esperado = AStatusEsperados.contains(Status);
    // Settled before the content type and the JSON are looked at, since an empty body could
    // satisfy neither. A 204 the caller did not expect goes on to those checks.
    if (Esperado && Status == 204) {
        if (!Corpo.isEmpty())
            LevantarRespostaIdentificacaoInvalida();
        return std::nullopt;
    }

    // Parameters are cut off at the first semicolon, so "application/json; charset=utf-8" compares
    // as "application/json".
    const QString Tipo = Trim(QString::fromLatin1(AResposta.Cabecalho("Content-Type")).section(u';', 0, 0));
    if (!MesmoTextoASCII(Tipo, u"application/json"))
        LevantarRespostaIdentificacaoInvalida();

    TOpcoesLeituraJSON Opcoes;
    Opcoes.AceitarBOM = true; // a leading byte-order mark says nothing about the value
    Opcoes.LimiteBytes = LimiteCorpoIdentificacao;
    // Gives the reader 34 levels, looser than the 32 that VerificarProfundidade applies afterwards
    // with its own way of counting.
    Opcoes.ProfundidadeMaxima = ProfundidadeMaximaIdentificacao + 2;
    Opcoes.NomesRepetidos = TNomesRepetidosJSON::RecusarEmTodoNivel;
    TJSONValor Valor;
    if (!TentarLerJSON(Corpo, Valor, Opcoes) || !Valor.EhObjeto())
        LevantarRespostaIdentificacaoInvalida();
    VerificarProfundidade(Valor, 0);

    if (Esperado)
        return Valor;
    // An error answer must name its code and message before the server's error is built from it;
    // otherwise it counts as an invalid answer.
    if (!TextoNaoVazio(Valor, u"codigo") || !TextoNaoVazio(Valor, u"mensagem"))
        LevantarRespostaIdentificacaoInvalida();
    // Must throw, as no value is returned after it.
    THTTP::GerarErroDaResposta(AResposta);
}

QString LerTextoIdentificacao(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *Valor = AObjeto.Membro(ANome);
    if (!Valor || !Valor->EhTexto())
        LevantarRespostaIdentificacaoInvalida();
    return Valor->ValorTexto();
}

// Without AEnviado, whatever spelling NormalizarUUID accepts will pass, and the caller gets the
// normalised form rather than the text received.
QString LerUUIDIdentificacao(const TJSONValor &AObjeto, const QString &ANome, const QString &AEnviado)
{
    const QString Texto = LerTextoIdentificacao(AObjeto, ANome);
    QString UUID;
    try {
        UUID = NormalizarUUID(Texto);
    } catch (const EUUIDInvalido &) {
        LevantarRespostaIdentificacaoInvalida();
    }
    // An echo is the very text sent (already normalised): one in another case is not the platform's answer
    // to this call.
    if (UUID == TextoUUIDNulo() || (!AEnviado.isEmpty() && Texto != AEnviado))
        LevantarRespostaIdentificacaoInvalida();
    return UUID;
}

QDateTime LerExpiracaoUTC(const TJSONValor &AObjeto)
{
    // Requires the Z and at most three decimals: "2025-01-31T10:00:00.5Z" passes, the same time
    // ending in "+00:00" does not.
    static const TExpressaoRegular Formato(
        QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(?:\\.[0-9]{1,3})?Z\\z"));
    const QString Texto = LerTextoIdentificacao(AObjeto, QStringLiteral("expira_em_utc"));
    if (!Formato.CorrespondeInteiro(Texto))
        LevantarRespostaIdentificacaoInvalida();
    // The pattern checks only the shape: "2025-02-30T10:00:00Z" matches it, and is refused here
    // because that day does not exist.
    QDateTime Data = QDateTime::fromString(Texto, Qt::ISODateWithMs);
    if (!Data.isValid())
        LevantarRespostaIdentificacaoInvalida();
    return Data.toUTC();
}

// The comparison is exact, letter case included.
void ExigirSituacaoIdentificacao(const TJSONValor &AObjeto, const QString &ALiteral)
{
    if (LerTextoIdentificacao(AObjeto, QStringLiteral("situacao")) != ALiteral)
        LevantarRespostaIdentificacaoInvalida();
}

QString ValidarDestinoIdentificacao(const QString &AURL)
{
    try {
        return THTTP::ValidarDestinoHTTPS(AURL);
    } catch (const EArgumentException &) {
        LevantarRespostaIdentificacaoInvalida();
    }
}
