#pragma once

#include <QString>
#include <QStringView>

// Text helpers with the meanings the program's rules were written against: "blank" is anything up to U+0020
// (control characters included: Trim removes all of them, not only what QString::trimmed calls space), and
// codes compare case-insensitively only in ASCII, so the result never depends on the user's locale.

QString Trim(const QString &ATexto);
QString TrimLeft(const QString &ATexto);
QString TrimRight(const QString &ATexto);

// Only A-Z and a-z change; every other character (accented letters included) is kept as it stands.
// ATexto as a person may be shown it: at most AMaximo characters (UTF-16 units), the end of a longer text cut
// where a character as a person sees it ends (never inside a surrogate pair or before a combining mark) and
// replaced by "…". A server may send megabytes where a sentence is expected; laying that out freezes a
// screen.
QString TextoLimitadoParaExibicao(const QString &ATexto, qsizetype AMaximo);

QString MinusculasASCII(const QString &ATexto);
QString MaiusculasASCII(const QString &ATexto);

// Equality ignoring the case of A-Z only: "Ação" and "AÇÃO" are different texts.
bool MesmoTextoASCII(QStringView A, QStringView B);

bool TextoVazioOuBranco(QStringView ATexto);

// Percent-encoding of the UTF-8 bytes, for query values: A-Z a-z 0-9 "-" "." "_" "~" stay, every other byte
// becomes "%XX" in upper case (a space is "%20", never "+"). A lone surrogate has no UTF-8 form and is sent
// as the encoding of "?", as Qt converts it.
QString CodificarURL(const QString &ATexto);

// The singular of a Portuguese noun phrase in the plural, as a count of one names it ("vendas" → "venda",
// "condições de pagamento" → "condição de pagamento", "funções operacionais" → "função operacional",
// "perfis" → "perfil", "países" → "país"): each word before the first "de", "do", "da", "dos" or "das" by
// the regular endings; the rest as it stands.
QString SingularDoNome(const QString &APlural);

// A whole decimal number that fits a 32-bit signed integer: an optional "-" or "+" and the digits "0" to "9",
// nothing else (no blanks, no hexadecimal). A number beyond the range answers false, never a wrapped value.
bool TentarLerInteiroDecimal(const QString &ATexto, int &AValor);
