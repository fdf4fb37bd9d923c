#pragma once

#include "framework/json/json.h"

#include <QString>

class THTTPResposta;

// The reader of the registration API's answers. Every refusal is EHTTPErro "A resposta do cadastro é
// inválida." (status 0, code "CADASTRO_RESPOSTA_INVALIDA"); a redirect is refused with its own message.

[[noreturn]] void LevantarRespostaCadastroInvalida();

TJSONValor LerRespostaCadastro(const THTTPResposta &AResposta, int AStatusEsperado);

// Member rules.
QString LerTextoCadastro(const TJSONValor &AObjeto, const QString &ANome);
// Absent: empty; a JSON null or another type is a violation.
QString LerTextoOpcionalCadastro(const TJSONValor &AObjeto, const QString &ANome);
// "uuid_solicitacao" equal, once normalised, to the UUID sent.
QString LerUUIDSolicitacaoCadastro(const TJSONValor &AObjeto, const QString &AEnviado);
void ExigirSituacaoCadastro(const TJSONValor &AObjeto, const QString &ALiteral);
