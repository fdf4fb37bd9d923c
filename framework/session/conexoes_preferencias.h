#pragma once

#include "framework/base/arquivo_ini.h"

#include <QString>

// The per-user preferences of one login scope (a central origin, or a fixed local destination): the pending
// company-registration request and the remembered login of each environment, in a small INI file whose name
// is the SHA-256 of the scope. The object keeps only the path; every call reads the file afresh. Writers in
// any process exclude each other through "<file>.lock" and fail at once when it is held; reads take no lock,
// since a writer replaces the file whole in one rename.
class TConexoesPreferencias final
{
public:
    // The folder is ADiretorio, else the local application-data folder + "Quelvora/Desktop/Preferencias".
    // Raises EArgumentException "Pasta de preferências inválida." for a folder that is not absolute,
    // NormalizarOrigem's exception for a bad AURLCentral, and EArgumentException "Preferência sem destino de
    // login." when neither AURLCentral nor ADestinoFixo is given. Touches nothing on disk.
    TConexoesPreferencias(const QString &AURLCentral, const QString &ADiretorio, const QString &ADestinoFixo);

    const QString &Arquivo() const { return FArquivo; }

    // The pending registration request in UUID text form; empty when none. A stored value that is not a UUID
    // raises EUUIDInvalido.
    QString Pedido() const;
    // Empty AUUID clears the request; any other value must be a UUID (EUUIDInvalido before anything is
    // written).
    void SalvarPedido(const QString &AUUID);

    // The remembered login of the environment AUUID (any accepted UUID form), or of "LOGIN_LOCAL" when AUUID
    // is empty; empty when none.
    QString Login(const QString &AUUID) const;
    // Remembers ALogin trimmed, or forgets it when ALembrar is false. A login with a line break inside is
    // refused with EArgumentException, as it would otherwise write keys of its own into the file.
    void SalvarLogin(const QString &AUUID, const QString &ALogin, bool ALembrar);

private:
    QString FArquivo;

    TArquivoIni LerArquivo() const;
    void GravarValor(const QString &ASecao, const QString &AChave, const QString &AValor);
};
