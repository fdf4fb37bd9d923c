#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The programs a release package carries after the installer's own bytes. The payload holds each program as
// its name's size (4 bytes little-endian), the name (UTF-8), its content's size (8 bytes little-endian) and
// the content; after the payload come its size (8 bytes little-endian) and the mark "QVPACOTE". ELF readers
// ignore trailing bytes, so the installer's own version block still reads.

struct TProgramaPacote
{
    QString Nome; // bare file name in the installation folder
    QByteArray Conteudo;
};

inline const QString CNomeCliente = QStringLiteral("Quelvora.ERP");
inline const QString CNomeAtualizador = QStringLiteral("Quelvora.ERP.Atualizador");

// AInstalador (without a payload of its own) followed by AProgramas.
QByteArray MontarPacote(const QByteArray &AInstalador, const QList<TProgramaPacote> &AProgramas);

// The programs carried after the installer's bytes; empty when there is no payload. Exception when the
// payload is damaged or a name is not a bare file name.
QList<TProgramaPacote> ProgramasDoPacote(const QByteArray &APacote);

// APacote without the payload it may carry.
QByteArray InstaladorSemCarga(const QByteArray &APacote);

// Puts AProgramas in APasta as one change: each new program is written beside its place first (made
// durable), then they take their places one after the other by an exchange of names (renameat2
// RENAME_EXCHANGE, or a rename that replaces nothing where there was no program), the client last. When any
// step fails, the programs already exchanged are exchanged back, so the folder keeps the pair it had; the
// old programs are removed only after every new one is in place. A crash between two exchanges can leave a
// new updater beside the old client: the version check and the restore of the interrupted update then
// install the whole previous pair again. Raises Exception (EOSError with the cause).
void InstalarProgramas(const QString &APasta, const QList<TProgramaPacote> &AProgramas);
