#pragma once

// The start both programs share: the application made while a DisplayGuard
// holds back Qt's abort without a display, named for the desktop, with the
// look-alike fonts and the session's language for texts and dates. What tells
// the programs apart is given as a ProgramStart.

#include "application.h"
#include "command_line.h"
#include "ui_text.h"

#include <functional>
#include <optional>
#include <QString>

struct ProgramStart
{
    // On X11 the class of the program's windows (a launcher's StartupWMClass),
    // and the caption of its error boxes unless errorTitle says otherwise.
    QString applicationName;
    // The installed desktop entry's name without ".desktop" (the Wayland app id).
    QString desktopEntry;
    // A caption for error boxes in the user's language, read once the
    // translations are installed.
    std::optional<UiText> errorTitle;
    // Run through XWayland rather than Wayland when an X server answers (a
    // window that places itself and stays on top needs it).
    bool preferX11 = false;
    // The options and files the program takes on its command line.
    CommandLineRules commandLine;
};

// Names the running program for the desktop. No display name is set: Qt would
// append it to every dialog's caption.
void nameProgram(const ProgramStart& start);

// Reads the command line first: --help, --version and a wrong command line are
// answered without a display, and their status returned. Otherwise makes the
// application as `start` says and returns what `program` returns when run on
// it with the files the command line named. Without a display, says so and
// ends the process with status 1.
int runProgram(int& argc, char** argv, const ProgramStart& start,
    const std::function<int(Application&, const QStringList& files)>& program);
