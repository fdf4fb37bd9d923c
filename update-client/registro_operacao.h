#pragma once

#include "framework/base/excecoes.h"

#include <QString>

// The vocabulary every side of an update operation shares: the client's start-up switches, the operation
// record and the hand-off to the updater all name an operation by its id and meet through two named events.

// An id or an event name that cannot stand for an operation.
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoOperacaoInvalida, Exception);

// An operation id is a UUID of 36 characters with hyphens and without braces; the answer is its lower-case
// form. Either case is accepted; braces, blanks or anything else around it are refused.
QString NormalizarIdOperacao(const QString &ATexto);

// "Local\Quelvora.Atualizacao.<product>.<id>.Preparado": the updater is ready or has finished its first step.
QString MontarNomeEventoPreparado(const QString &AProduto, const QString &AIdOperacao);
// "Local\Quelvora.Atualizacao.<product>.<id>.Confirmado": the new client version has started.
QString MontarNomeEventoConfirmado(const QString &AProduto, const QString &AIdOperacao);
