#pragma once

#include <QString>

// Documents of people and companies: the Brazilian taxpayer numbers CPF (11 digits) and CNPJ (14 characters,
// the first 12 of which may be letters since the alphanumeric CNPJ), foreign documents, and the text that
// shows a document. Nothing here raises; every routine answers on any text.
//
// Upper case means A-Z only: a CPF, a CNPJ or a foreign document is a code, and a letter outside ASCII must
// not turn into an ASCII one (as the dotless "ı" becomes "I" in Unicode) and slip through as part of it.

// The text without white space (Unicode's, non-breaking and wide spaces included), "-", "." and "/", with
// a-z in upper case; every other character is kept, so the checks below can refuse it.
QString LimparDocumento(const QString &ATexto);

bool EhCPFValido(const QString &ATexto);
bool EhCNPJValido(const QString &ATexto);

// On the cleaned text: 0 empty, 1 a valid CPF, 2 a valid CNPJ, 3 anything else.
int ClassificarDocumento(const QString &ATexto);

// The text without white space and with a-z in upper case.
QString NormalizarDocumentoEstrangeiro(const QString &ATexto);

// The normalised text has 5 to 20 characters, each one of A-Z, 0-9 and ( ) + - . / :.
bool EhDocumentoEstrangeiroValido(const QString &ATexto);

// The text that shows a document in lists and suggestions: "CPF 000.000.000-00" for 11 cleaned characters,
// "CNPJ 00.000.000/0000-00" for 14 (the check digits are not verified: a wrong number still reads as the
// number it is), else the cleaned text, else "Estrangeiro " and the trimmed foreign document, else empty.
QString FormatarDocumento(const QString &ACPFouCNPJ, const QString &ADocumentoEstrangeiro);
