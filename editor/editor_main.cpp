#include "editor_main.h"

#include "archive_file.h"
#include "editor_identity.h"
#include "editor_window.h"
#include "program_start.h"
#include "termination_signals.h"

#include <QSessionManager>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr UiText kCommandLineHelp = UI_TEXT("EditorMain",
    "uso: vledit [OPZIONE]... [--] [FILE]\n"
    "Modifica una raccolta di aforismi: FILE, un archivio (.pak) o un file di testo (.txt),\n"
    "si apre all'avvio.\n"
    "\n"
    "Opzioni:\n"
    "  -h, --help     mostra questo aiuto ed esce\n"
    "  --version      mostra la versione ed esce\n"
    "  --             le parole che seguono sono nomi di file, anche se iniziano con '-'\n");

int runEditorWindow(Application& app, const QStringList& files, const EditorRunOptions& run)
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
    // Changes that no place could take make the end a failure (status 1).
    bool terminated = false;
    int terminationStatus = 0;
    TerminationSignals terminations;
    QObject::connect(
        &terminations, &TerminationSignals::terminationRequested, &form, [&form, &terminated, &terminationStatus] {
            if (terminated)
                return;
            terminated = true;
            Application::stopAsking();
            terminationStatus = form.endWithoutAsking() ? 0 : 1;
            QCoreApplication::exit(terminationStatus);
        });
    terminations.arm();
    if (run.created)
        run.created(form);
    form.show();
    form.offerRecovery();
    // Ended during the start-up question: there is no event loop to leave yet.
    if (terminated)
        return terminationStatus;
    // A file named on the command line (as the desktop's "open with" passes it)
    // opens once the window stands, so a password box has it as its owner.
    if (!files.isEmpty()) {
        const QString file = files.constFirst();
        QTimer::singleShot(
            0, &form, [&form, file] { Application::runGuarded([&form, file] { form.openFile(file); }); });
    }
    return app.exec();
}

} // namespace

int runEditor(int argc, char** argv, const EditorRunOptions& run)
{
    ProgramStart start;
    start.applicationName = EditorIdentity::kApplicationName;
    start.desktopEntry = EditorIdentity::kDesktopEntry;
    start.errorTitle = EditorIdentity::kApplicationTitle;
    start.commandLine.command = u"vledit"_s;
    start.commandLine.help = kCommandLineHelp;
    start.commandLine.takesFile = true;
    return runProgram(argc, argv, start,
        [&run](Application& app, const QStringList& files) { return runEditorWindow(app, files, run); });
}
