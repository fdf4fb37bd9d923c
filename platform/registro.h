#pragma once

#include <QString>

// The machine registry (32-bit view) as Linux keeps it: an INI file, $QUELVORA_REGISTRO when set, else
// /etc/quelvora/registro.ini. A key path such as "Software\Quelvora\Desktop" is a section; a value name is a
// key of that section. An absent value, a blank one and a set one stay apart.
enum class TEstadoValorRegistro
{
    Ausente,
    Vazio,
    Definido
};

struct TValorRegistro
{
    TEstadoValorRegistro Estado = TEstadoValorRegistro::Ausente;
    QString Valor;
};

// Reads a string value of the machine registry. A registry file that cannot be read (other than missing)
// raises EOSError; a missing file means every value is absent.
TValorRegistro LerValorRegistroMaquina(const QString &AChave, const QString &ANome);

// The file that stands for the machine registry.
QString ArquivoRegistroMaquina();
