#pragma once

#include "framework/base/excecoes.h"

#include <QString>

// UUID text: 36 characters, lower case, hyphenated groups of 8-4-4-4-12 hexadecimal digits, no braces.
class EUUIDInvalido : public EConvertError
{
public:
    EUUIDInvalido();
};

// A new random (version 4) UUID from the system's generator.
QString NovoUUID();

// The UUID text form of AValor: blanks around it, braces and either case are accepted.
QString NormalizarUUID(const QString &AValor);

// "00000000-0000-0000-0000-000000000000".
QString TextoUUIDNulo();

// Already UUID text as NormalizarUUID writes it (lower case, no braces, no blanks) and not the nil UUID: how
// stored files and echoes must hold a UUID.
bool EhTextoUUIDCanonico(const QString &ATexto);
