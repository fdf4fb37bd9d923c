#pragma once

#include "framework/http/http.h"
#include "framework/json/json.h"

#include <QString>

// The one way every client of the ERP API reads an answer: first the status it expects (anything else
// becomes the error the response carries), then the body as a JSON object, where a body that is not the
// expected JSON is the API's fault and says so in the caller's own words.

// Raises the response's own error (THTTP::GerarErroDaResposta) unless the status is the expected one.
void ExigirStatus(const THTTPResposta &AResposta, int AStatusEsperado);

// EHTTPErro with the code "RESPOSTA_INVALIDA", the response's status and no request id.
[[noreturn]] void LevantarRespostaInvalida(const THTTPResposta &AResposta, const QString &AMensagem);

// The body, read as UTF-8, must be a JSON object; else LevantarRespostaInvalida with AMensagemInvalida.
TJSONValor LerObjetoDaResposta(const THTTPResposta &AResposta, const QString &AMensagemInvalida);
