#include "archive_file.h"
#include "editor_identity.h"
#include "editor_window.h"
#include "program_start.h"
#include "termination_signals.h"

#include <QSessionManager>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

int runEditor(Application& app)
{
    EditorWindow form;
    // The end of the session and termination signals go through the window's
    // closing steps, so unsaved changes are asked about or kept, never dropped.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager& manager) {
        const bool mayAsk = manager.allowsInteraction();
        if (!form.sessionMayEnd(mayAsk))
            manager.cancel();
        if (mayAsk)
            manager.release();
    });
    // A termination signal ends the program within moments whatever is open: the
    // box or dialog of the moment is closed, nothing more is asked (errors go to
    // standard error), and every event loop is left, the modal ones included.
    bool terminated = false;
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::terminationRequested, &form, [&form, &terminated] {
        if (terminated)
            return;
        terminated = true;
        Application::stopAsking();
        form.endWithoutAsking();
        QCoreApplication::exit(0);
    });
    terminations.arm();
    form.show();
    form.offerRecovery();
    // Ended during the start-up question: there is no event loop to leave yet.
    if (terminated)
        return 0;
    // A file named on the command line (as the desktop's "open with" passes it)
    // opens once the window stands, so a password box has it as its owner.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(
            0, &form, [&form, file] { Application::runGuarded([&form, file] { form.openFile(file); }); });
    }
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    ProgramStart start;
    start.applicationName = EditorIdentity::kApplicationName;
    start.desktopEntry = EditorIdentity::kDesktopEntry;
    start.errorTitle = EditorIdentity::kApplicationTitle;
    return runProgram(argc, argv, start, runEditor);
}
