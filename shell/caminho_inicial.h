#pragma once

#include <QString>
#include <QStringList>

// What the start-up road reads of the running process. DoProcessoAtual gives the real one; tests build their
// own (another command line, another program folder).
struct TCaminhoInicialAmbiente
{
    QStringList Parametros; // the command line without the program's own name
    QString PastaPrograma;  // the absolute folder of the running program's file

    static TCaminhoInicialAmbiente DoProcessoAtual();
};

// The identity the client presents to the API and to the update machinery.
QString ProdutoAplicativo();       // "quelvora-erp-desktop"
QString VersaoPublicaAplicativo(); // the project version, "0.2.0"
int BuildAplicativo();             // the build number, 3
// The client's own file, named in every update operation.
QString ArquivoAplicativo(); // "Quelvora.ERP" (no ".exe" on Linux)
// The updater's file, which a new version must have brought along to confirm its start.
QString ArquivoAtualizador(); // "Quelvora.ERP.Atualizador" (no ".exe" on Linux)

// The body of the program, in its fixed order: running marker, the update switches and the configuration
// (one error box ends the program), identity, session, login, company and unit, main window and its event
// loop; the session is released however the road ends. Answers the exit code: 0 when the user ended it
// (cancelled login included), 1 after an error box. The pages must be registered before (the program's
// Registrar... calls); the application object must exist. A failure to create the running marker is not
// handled here: it passes to the caller.
int ExecutarCaminhoInicial(const TCaminhoInicialAmbiente &AAmbiente);
