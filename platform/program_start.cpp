/*
 * Takes a program from its command line to its exit status, setting up the application object,
 * names, fonts, translations and locale before handing over to the caller's function.
 */
#include "program_start.h"

#include "display_guard.h"
#include "qt_translations.h"
#include "x_probe.h"

#include <QGuiApplication>
#include <QLocale>

void nameProgram(const ProgramStart& start)
{
    QCoreApplication::setApplicationName(start.applicationName);
    QGuiApplication::setDesktopFileName(start.desktopEntry);
}

int runProgram(int& argc, char** argv, const ProgramStart& start,
    const std::function<int(Application&, const QStringList& files)>& program)
{
    QStringList files;
    if (const std::optional<int> status = answerCommandLine(argc, argv, start.commandLine, files))
        return *status;
    // Qt chooses its platform while the application is constructed, so this preference must come
    // first.
    if (start.preferX11)
        preferX11OnWayland();
    // Spans only the application's construction; argv[0] is read only if argc says it exists.
    DisplayGuard noDisplay(argc > 0 ? argv[0] : nullptr);
    Application app(argc, argv);
    noDisplay.release();
    nameProgram(start);
    installFontSubstitutions();
    installProgramTranslations(app, sessionProgramLanguage());
    if (start.errorTitle)
        Application::setErrorTitle(start.errorTitle->toString());
    QLocale::setDefault(programLocaleFor(QLocale::system()));
    return program(app, files);
}
