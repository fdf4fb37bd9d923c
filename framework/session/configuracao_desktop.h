#pragma once

#include "framework/base/excecoes.h"

#include <QString>
#include <QStringList>

QUELVORA_DECLARAR_EXCECAO(EConfiguracaoDesktopErro, Exception);

// The desktop configuration: the ERP API address and time-outs and the remember-last-login preference, from
// the machine-wide ini file, or a local API given on the command line without any file.
struct TConfiguracaoDesktop
{
    QString NomeArquivo; // full path of the ini file; empty in local-API mode
    QString URLAPI;
    bool APILocal = false;
    int TempoLimiteConexaoMs = 5000;
    int TempoLimiteRespostaMs = 15000;
    bool LembrarUltimoLogin = true;
    QString UltimoLogin;

    // Loads with the program's command-line arguments (program name excluded).
    static TConfiguracaoDesktop Carregar();
    static TConfiguracaoDesktop Carregar(const QStringList &AArgumentos);
    // Writes the login preference to this user's own file (the local application-data folder +
    // "Quelvora/Desktop/Quelvora.Desktop.ini", which Carregar reads over the machine's), or to the machine's
    // ini file only where the user has no folder of their own; nothing in local-API mode. The record is not
    // changed.
    void SalvarPreferenciaLogin(bool ALembrarUltimoLogin, const QString &AUltimoLogin) const;
};
