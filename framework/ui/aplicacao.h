#pragma once

#include "framework/base/excecoes.h"

#include <QApplication>
#include <QString>

#include <exception>

// The application object of both programs. No exception leaves an event handler: EAbort ends the handler
// silently; any other exception ends it with the general error box (through the dialog seam) showing its
// message, and the screen keeps the state it had when the handler stopped.
//
// Qt's Gui and Widgets libraries are built without exception support, so the frames between the handler and
// notify() run no cleanups while the exception passes: handlers that must restore something catch where the
// step is, as the guide asks.
class TAplicacao : public QApplication
{
    Q_OBJECT

public:
    TAplicacao(int &argc, char **argv);

    bool notify(QObject *AReceptor, QEvent *AEvento) override;

protected:
    // The general error box, over the window the user is looking at. The receiver is not used for that: the
    // failed handler may have deleted it.
    virtual void MostrarExcecao(const QString &AMensagem);
};

// The program's name, the title of the general error box. Only the application name is set: with a display
// name Qt's window system integration appends " — <display name>" to every window title, and the windows'
// and message boxes' titles must read exactly as given ("Entrar na Quelvora", "Alterar senha - Quelvora").
void DefinirIdentidadeAplicacao(const QString &ANome);

// Qt's own texts (the editors' context menus, the date drop-down, the standard buttons) in Brazilian
// Portuguese: qtbase_pt_BR from Qt's translations folder (Debian's qt6-translations-l10n). The application
// object installs it; false when the file is missing (Qt's texts then stay in English).
bool InstalarTraducoesQt();
