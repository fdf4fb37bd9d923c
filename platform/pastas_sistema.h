#pragma once

#include <QString>

// Linux stand-ins for Windows' special folders.

// The user's home folder: $HOME when absolute, else the account database's; EOSError when neither knows it.
QString PastaPessoal();

// The common application-data folder (Windows: %ProgramData%): $ProgramData when set and not empty, else
// /var/lib.
QString PastaDadosAplicativosComum();

// The current user's local application-data folder (Windows: %LOCALAPPDATA%): $LOCALAPPDATA when set and not
// empty, else $XDG_DATA_HOME, else ~/.local/share.
// A relative value is ignored as if unset; without an absolute $HOME the account database gives the home
// folder, and when even that fails EOSError is raised.
QString PastaDadosAplicativosLocal();

// As above, but empty instead of an error when the system cannot tell the folder (a user without a home
// folder), which is what an empty %LOCALAPPDATA% means on Windows.
QString PastaDadosAplicativosLocalSeHouver();

// The folder of the running program.
// QCoreApplication::applicationDirPath() when an application object exists, else the folder of
// /proc/self/exe.
QString PastaDoPrograma();
