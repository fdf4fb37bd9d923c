#pragma once

#include "framework/http/http.h"
#include "framework/json/json.h"

#include <QString>

#include <type_traits>

// The one way every client of the ERP API reads an answer: first the status it expects (anything else
// becomes the error the response carries), then the body as a JSON object, where a body that is not the
// expected JSON is the API's fault and says so in the caller's own words.

// Raises the response's own error (THTTP::GerarErroDaResposta) unless the status is the expected one.
void ExigirStatus(const THTTPResposta &AResposta, int AStatusEsperado);

// EHTTPErro with the code "RESPOSTA_INVALIDA", the response's status and no request id.
[[noreturn]] void LevantarRespostaInvalida(const THTTPResposta &AResposta, const QString &AMensagem);

// The body, read by the strict reader (valid UTF-8 only, a byte-order mark allowed), must be a JSON object;
// else LevantarRespostaInvalida with AMensagemInvalida. Two refusals are worded apart, whoever asks: a body
// past the client's limit (or one whose reading runs out of memory) "A API retornou uma resposta grande
// demais para ser lida.", and one that is not UTF-8 "A API retornou uma resposta que não está em UTF-8
// válido.".
TJSONValor LerObjetoDaResposta(const THTTPResposta &AResposta, const QString &AMensagemInvalida);

// A document as a write answered it (created, changed, finished, made from another): its id, AMembroId, a
// whole number above 0, and its "versao" a whole number of 0 or more, both in the body, however leniently
// the rest of the document is read; else LevantarRespostaInvalida with AMensagemInvalida. A lenient read
// would make a malformed answer "document 0, version 0", and the next write would go without the version.
void ExigirIdEVersaoGravados(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                             const QString &AMembroId, const QString &AMensagemInvalida);

// An element of an answer through ALer: with the answer and the element when ALer takes both (a reader that
// refuses a nested element with the answer's status), else with the element alone.
template<class FLeitor>
decltype(auto) LerElementoDaResposta(FLeitor &ALer, const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    if constexpr (std::is_invocable_v<FLeitor &, const THTTPResposta &, const TJSONValor &>)
        return ALer(AResposta, AObjeto);
    else
        return ALer(AObjeto);
}

// The body as LerObjetoDaResposta reads it, through ALer (either form above).
template<class FLeitor>
auto LerObjetoDaResposta(const THTTPResposta &AResposta, const QString &AMensagemInvalida, FLeitor ALer)
{
    const TJSONValor objeto = LerObjetoDaResposta(AResposta, AMensagemInvalida);
    return LerElementoDaResposta(ALer, AResposta, objeto);
}

// A lookup by id: runs ALer and answers true; an EHTTPErro with the HTTP status 404 answers false (the record
// does not exist); every other failure, other statuses included, propagates.
template<class FLeitura>
bool LerSeEncontrado(FLeitura &&ALer)
{
    try {
        ALer();
    } catch (const EHTTPErro &erro) {
        if (erro.CodigoStatusHTTP() != 404)
            throw;
        return false;
    }
    return true;
}

// The messages of one list answer, in the API's own words for that list, and how strictly its list member
// and the paged envelope's flag are read: each list says which of its members are required and which are
// read leniently.
struct TMensagensListaAPI
{
    QString Invalida; // the body is not a JSON object
    // The list member is missing or null (or of another type, see below). Empty: the member is required as
    // the JSON reader requires it, missing, null or of another type raising the reader's own error.
    QString Ausente;
    QString ItemInvalido; // an element of the list is not an object
    // Most lists treat a member of another type as a missing list; where false, that member raises the JSON
    // reader's own type error instead.
    bool OutroTipoComoAusente = true;
    // JSON null is an empty list rather than a missing one.
    bool NuloComoVazio = false;
    // The paged envelope's "tem_proxima_pagina" read leniently (anything but a boolean is "no next page");
    // else it is a required boolean.
    bool ProximaPaginaTolerante = false;
    // The list member's name: "dados" in the envelope most lists share.
    QString Membro = QStringLiteral("dados");
    // A missing list member is no rows; null and another type are read as the rules above say.
    bool AusenteComoVazio = false;
    // The paged envelope's flag read before the list, so an answer wrong in both is refused for its flag.
    bool ProximaPaginaPrimeiro = false;
};

// The list member ANome of an answer's body, as AMensagens say.
const TJSONValor &LerListaDaResposta(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                                     const QString &ANome, const TMensagensListaAPI &AMensagens);

// Every element of AList, in order, through ALer (an object each, else AMensagens.ItemInvalido); ALer takes
// the element, or the answer and the element (LerElementoDaResposta).
template<class T, class FLeitor>
QList<T> LerItensDaResposta(const THTTPResposta &AResposta, const TJSONValor &ALista,
                            const TMensagensListaAPI &AMensagens, FLeitor ALer)
{
    QList<T> itens;
    itens.reserve(ALista.Itens().size());
    for (const TJSONValor &elemento : ALista.Itens()) {
        if (!elemento.EhObjeto())
            LevantarRespostaInvalida(AResposta, AMensagens.ItemInvalido);
        itens.append(LerElementoDaResposta(ALer, AResposta, elemento));
    }
    return itens;
}

// A required list member in which JSON null means "none": missing, or of another type, raises the JSON
// reader's own error; every element must be an object (else AItemInvalido) and is read through ALer.
template<class T, class FLeitor>
QList<T> LerListaOuNuloDaResposta(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                                  const QString &ANome, const QString &AItemInvalido, FLeitor ALer)
{
    TMensagensListaAPI mensagens;
    mensagens.ItemInvalido = AItemInvalido;
    mensagens.NuloComoVazio = true;
    return LerItensDaResposta<T>(AResposta, LerListaDaResposta(AResposta, ACorpo, ANome, mensagens),
                                 mensagens, ALer);
}

// An optional list member read leniently: missing, null or of another type is an empty list; every element
// must be an object (else AItemInvalido) and is read through ALer.
template<class T, class FLeitor>
QList<T> LerListaToleranteDaResposta(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                                     const QString &ANome, const QString &AItemInvalido, FLeitor ALer)
{
    if (ConsultarMembroJSON(ACorpo, ANome, TTipoJSON::Lista) != TMembroOpcionalJSON::Valor)
        return {};
    TMensagensListaAPI mensagens;
    mensagens.ItemInvalido = AItemInvalido;
    return LerItensDaResposta<T>(AResposta, *ACorpo.Membro(ANome), mensagens, ALer);
}

// The list envelope every list answer shares: an object whose member AMensagens.Membro ("dados") is the list,
// as AMensagens say.
template<class T, class FLeitor>
QList<T> LerListaEnvelopeDaResposta(const THTTPResposta &AResposta, const TMensagensListaAPI &AMensagens,
                                    FLeitor ALer)
{
    const TJSONValor corpo = LerObjetoDaResposta(AResposta, AMensagens.Invalida);
    return LerItensDaResposta<T>(
        AResposta, LerListaDaResposta(AResposta, corpo, AMensagens.Membro, AMensagens), AMensagens, ALer);
}

// One page of a paged list: the rows, whether the server has a next page, and the body for the members
// some pages add (the page number, a previous page).
template<class T>
struct TPaginaAPI
{
    QList<T> Dados;
    bool TemProximaPagina = false;
    TJSONValor Corpo;

    // A list's own page type, built from the rows and the flag in this order.
    template<class TPagina>
    TPagina Como() const
    {
        return TPagina{Dados, TemProximaPagina};
    }
};

// The paged envelope's "tem_proxima_pagina" of an answer's body, as strictly as AMensagens say.
bool LerProximaPaginaDoCorpo(const TJSONValor &ACorpo, const TMensagensListaAPI &AMensagens);

// The paged envelope of an answer's body already read: the list as above and "tem_proxima_pagina", each as
// strictly and in the order AMensagens say. Every paged list of every client is read here.
template<class T, class FLeitor>
TPaginaAPI<T> LerPaginaDoCorpo(const THTTPResposta &AResposta, const TJSONValor &ACorpo,
                               const TMensagensListaAPI &AMensagens, FLeitor ALer)
{
    TPaginaAPI<T> pagina;
    if (AMensagens.ProximaPaginaPrimeiro)
        pagina.TemProximaPagina = LerProximaPaginaDoCorpo(ACorpo, AMensagens);
    pagina.Dados = LerItensDaResposta<T>(
        AResposta, LerListaDaResposta(AResposta, ACorpo, AMensagens.Membro, AMensagens), AMensagens, ALer);
    if (!AMensagens.ProximaPaginaPrimeiro)
        pagina.TemProximaPagina = LerProximaPaginaDoCorpo(ACorpo, AMensagens);
    pagina.Corpo = ACorpo;
    return pagina;
}

// The paged envelope of an answer: its body (else AMensagens.Invalida), then as LerPaginaDoCorpo.
template<class T, class FLeitor>
TPaginaAPI<T> LerPaginaDaResposta(const THTTPResposta &AResposta, const TMensagensListaAPI &AMensagens,
                                  FLeitor ALer)
{
    return LerPaginaDoCorpo<T>(AResposta, LerObjetoDaResposta(AResposta, AMensagens.Invalida), AMensagens,
                               ALer);
}
