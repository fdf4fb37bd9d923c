/*
 * Turns a registration answer into a JSON object and then checks its members one by one.
 * LerRespostaCadastro comes first and sorts redirects, unreadable bodies and error answers from
 * the expected status; the member readers work on the object it returns and throw at the first
 * mismatch. No state is kept between calls.
 */
#include "shell/plataforma_cadastro_leitura_resposta.h"

#include "framework/domain/uuid.h"
#include "framework/http/http.h"

void LevantarRespostaCadastroInvalida()
{
    throw EHTTPErro(QStringLiteral("A resposta do cadastro é inválida."), 0,
                    QStringLiteral("CADASTRO_RESPOSTA_INVALIDA"), QString());
}

TJSONValor LerRespostaCadastro(const THTTPResposta &AResposta, int AStatusEsperado)
{
    const int Status = AResposta.CodigoStatus();
    // Tested before the body is parsed, so a 302 gets its own error even when its body is not
    // JSON.
    if (Status >= 300 && Status <= 399)
        throw EHTTPErro(QStringLiteral("O endereço do cadastro foi redirecionado."), Status,
                        QStringLiteral("CADASTRO_REDIRECIONAMENTO_RECUSADO"), QString());
    TJSONValor Valor;
    try {
        // The bytes as they came: a bad UTF-8 byte refuses the answer instead of becoming U+FFFD in a
        // token or a code. A leading byte-order mark says nothing about the value.
        TOpcoesLeituraJSON Opcoes;
        Opcoes.NomesRepetidos = TNomesRepetidosJSON::RecusarNoTopo;
        Opcoes.AceitarBOM = true;
        Valor = LerJSON(AResposta.ConteudoDescomprimido(), Opcoes);
    } catch (const std::exception &) {
        // Failures while decompressing the body end here too, as the same refusal as malformed
        // JSON.
        LevantarRespostaCadastroInvalida();
    }
    if (!Valor.EhObjeto())
        LevantarRespostaCadastroInvalida();
    if (Status == AStatusEsperado)
        return Valor;
    // With 201 expected, a 200 also comes this way and needs both texts to count as an error
    // answer.
    const TJSONValor *Codigo = Valor.Membro(u"codigo");
    const TJSONValor *Mensagem = Valor.Membro(u"mensagem");
    if (!Codigo || !Codigo->EhTexto() || !Mensagem || !Mensagem->EhTexto())
        LevantarRespostaCadastroInvalida();
    // Has to throw: no value is returned after it.
    THTTP::GerarErroDaResposta(AResposta);
}

QString LerTextoCadastro(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *Valor = AObjeto.Membro(ANome);
    if (!Valor || !Valor->EhTexto())
        LevantarRespostaCadastroInvalida();
    return Valor->ValorTexto();
}

QString LerTextoOpcionalCadastro(const TJSONValor &AObjeto, const QString &ANome)
{
    return AObjeto.Membro(ANome) ? LerTextoCadastro(AObjeto, ANome) : QString();
}

QString LerUUIDSolicitacaoCadastro(const TJSONValor &AObjeto, const QString &AEnviado)
{
    const QString Texto = LerTextoCadastro(AObjeto, QStringLiteral("uuid_solicitacao"));
    try {
        const QString UUID = NormalizarUUID(Texto);
        if (UUID != NormalizarUUID(AEnviado))
            LevantarRespostaCadastroInvalida();
        return UUID;
    } catch (const EUUIDInvalido &) {
        // An AEnviado that cannot be normalised ends here as well, reported as an invalid answer.
        LevantarRespostaCadastroInvalida();
    }
}

void ExigirSituacaoCadastro(const TJSONValor &AObjeto, const QString &ALiteral)
{
    if (LerTextoCadastro(AObjeto, QStringLiteral("situacao")) != ALiteral)
        LevantarRespostaCadastroInvalida();
}
