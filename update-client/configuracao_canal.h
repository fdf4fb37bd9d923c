#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QString>

// The machine-wide choice of the channel a product follows: "politica.ini" under
// <ProgramData>/Quelvora/Atualizacao/<product>, section "ATUALIZACAO", key "CANAL". It is maintained by the
// machine's administrator; nothing in the system writes it.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoConfiguracaoCanalErro, Exception);

// The channel the policy names (blanks around it and the case ignored). The plain form takes the root from
// the common application-data folder.
TAtualizacaoCanal LerCanalPolitica(const QString &AProduto);
TAtualizacaoCanal LerCanalPolitica(const QString &ARaiz, const QString &AProduto);
