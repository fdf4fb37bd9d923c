#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QString>

// The machine-wide choice of the channel a product follows: "politica.ini" under
// <ProgramData>/Quelvora/Atualizacao/<product>, section "ATUALIZACAO", key "CANAL". It is maintained by the
// machine's administrator; nothing in the system writes it but the release installer, which lays it down when
// there is none. It is believed only as a file of root's (or of the reading user's) that nobody else could
// have changed (armazenamento_compartilhado.h); any other is no policy. The elevated updater installs only
// from the channel it names.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoConfiguracaoCanalErro, Exception);

// The channel the policy names (blanks around it and the case ignored). The plain form takes the root from
// the common application-data folder.
TAtualizacaoCanal LerCanalPolitica(const QString &AProduto);
TAtualizacaoCanal LerCanalPolitica(const QString &ARaiz, const QString &AProduto);
