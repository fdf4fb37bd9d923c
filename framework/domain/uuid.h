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
