#pragma once

#include <QString>

// The e-mail of the access identification: how it is compared and stored, and when it is accepted.

// Trimmed (blanks up to U+0020) and with A-Z in lower case. Other letters are left alone: lower-casing them
// could turn a foreign character into an ASCII one (the Kelvin sign into "k") and let it pass the rule.
QString NormalizarEmail(const QString &ATexto);

// On the normalised text: at most 250 characters; exactly one "@"; a local part of at most 64 characters of
// a-z, 0-9 and !#$%&'*+/=?^_`{|}~- in dot-separated runs; a domain with at least one "." whose labels have
// 1 to 63 characters of a-z, 0-9 and "-", neither beginning nor ending with "-".
bool EhEmailValido(const QString &ATexto);
