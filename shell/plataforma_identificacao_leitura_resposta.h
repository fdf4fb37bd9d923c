#pragma once

#include "framework/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class THTTPResposta;

// The strict reader of the identification API's answers. Every refusal is EHTTPErro "A resposta da
// identificação é inválida." (status 0, code "IDENTIFICACAO_RESPOSTA_INVALIDA"); a redirect is refused with
// its own message and status; an unexpected status with a well-formed error body raises the server's error.

inline constexpr int LimiteCorpoIdentificacao = 65536;
inline constexpr int ProfundidadeMaximaIdentificacao = 32;

[[noreturn]] void LevantarRespostaIdentificacaoInvalida();

// The parsed object, or nothing for an expected 204 (whose body must be empty).
std::optional<TJSONValor> LerRespostaIdentificacao(const THTTPResposta &AResposta,
                                                   const QList<int> &AStatusEsperados);

// Member rules.
QString LerTextoIdentificacao(const TJSONValor &AObjeto, const QString &ANome);
// A UUID member: valid, not nil and, when AEnviado is given, equal to it; answers the normalised text.
QString LerUUIDIdentificacao(const TJSONValor &AObjeto, const QString &ANome, const QString &AEnviado = {});
QDateTime LerExpiracaoUTC(const TJSONValor &AObjeto);
void ExigirSituacaoIdentificacao(const TJSONValor &AObjeto, const QString &ALiteral);
// THTTP::ValidarDestinoHTTPS, with its refusal turned into the invalid-response error.
QString ValidarDestinoIdentificacao(const QString &AURL);
