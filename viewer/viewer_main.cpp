#include "viewer_main.h"

#include "builtin_pictures.h"
#include "program_start.h"
#include "single_instance.h"
#include "termination_signals.h"
#include "viewer_texts.h"
#include "viewer_window.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QSessionManager>
#include <QTimer>

namespace {

// The program's icon, drawn only when something asks for it.
class EmblemIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->drawPixmap(rect, emblem());
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new EmblemIconEngine; }

private:
    const QPixmap& emblem()
    {
        if (m_emblem.isNull())
            m_emblem = BuiltinPictures::emblem();
        return m_emblem;
    }
    QPixmap m_emblem;
};

// Gives the program its icon once the window has been painted: on X11 the
// icon goes to the server drawn at several sizes, which the first frame need
// not wait for.
class IconAfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(QIcon(new EmblemIconEngine));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

constexpr UiText kCommandLineHelp = UI_TEXT("ViewerMain",
    "uso: velaria [OPZIONE]\n"
    "Mostra l'aforisma del giorno in una piccola finestra sempre in primo piano;\n"
    "le impostazioni si cambiano dal menu della finestra.\n"
    "\n"
    "Opzioni:\n"
    "  -h, --help     mostra questo aiuto ed esce\n"
    "  --version      mostra la versione ed esce\n");

ProgramStart viewerStart()
{
    ProgramStart start;
    start.applicationName = ViewerTexts::kTitle;
    start.desktopEntry = ViewerTexts::kDesktopEntry;
    // The window places itself and stays on top, which Wayland allows no client.
    start.preferX11 = true;
    start.commandLine.command = QStringLiteral("velaria");
    start.commandLine.help = kCommandLineHelp;
    return start;
}

int runViewerWindow(Application& app, const ViewerRunOptions& run)
{
    SingleInstance instance(ViewerTexts::kTitle);
    if (!instance.claim()) {
        // Another viewer runs: bring it to the front and leave without a trace.
        instance.wakeRunning();
        return 0;
    }

    // The end of the session, however it is announced, closes the window as
    // the user would. Should it come while the window is still being made (an
    // error box of the start-up waiting), the window closes once it stands.
    ViewerWindow* window = nullptr;
    bool stopWhenMade = false;
    const auto endSession = [&window, &stopWhenMade] {
        Application::stopAsking();
        if (window)
            window->close();
        else
            stopWhenMade = true;
    };
    TerminationSignals stopRequests;
    QObject::connect(&stopRequests, &TerminationSignals::terminationRequested, &app, endSession);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app, [&endSession](QSessionManager&) { endSession(); });
    stopRequests.arm();

    app.setQuitOnLastWindowClosed(false);
    ViewerWindow form(run.options);
    form.installEventFilter(new IconAfterFirstFrame(&form));
    window = &form;
    if (stopWhenMade) {
        form.close();
        return 0;
    }
    if (run.created)
        run.created(form);
    QObject::connect(&instance, &SingleInstance::wakeUpRequested, &form, &ViewerWindow::bringToFront);
    QObject::connect(&form, &ViewerWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, &ViewerWindow::finish);
    form.show();
    return app.exec();
}

} // namespace

void nameViewerApplication()
{
    nameProgram(viewerStart());
}

int runViewer(int argc, char** argv, const ViewerRunOptions& run)
{
    return runProgram(
        argc, argv, viewerStart(), [&run](Application& app, const QStringList&) { return runViewerWindow(app, run); });
}
