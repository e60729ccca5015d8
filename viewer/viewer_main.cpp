#include "viewer_main.h"

#include "application.h"
#include "builtin_pictures.h"
#include "display_guard.h"
#include "qt_translations.h"
#include "single_instance.h"
#include "termination_signals.h"
#include "viewer_texts.h"
#include "viewer_window.h"

#include <cstddef>
#include <cstring>
#include <netdb.h>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QSessionManager>
#include <QTimer>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

bool connectsUnix(const std::string& path, bool abstract)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

bool connectsTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// Whether the X server named by DISPLAY ("host:N.S", ":N", "unix:N") answers.
bool xServerReachable(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || number.size() > 5)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socketPath = "/tmp/.X11-unix/X" + number;
        return connectsUnix(socketPath, false) || connectsUnix(socketPath, true);
    }
    return connectsTcp(host, 6000 + std::stoi(number));
}

// Wayland lets no client place its own window or keep it on top, so the
// viewer runs through XWayland when an X server answers.
void preferX11OnWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && xServerReachable(display.toStdString()))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

void nameViewerApplication()
{
    Application::setApplicationName(ViewerTexts::kTitle);
    Application::setDesktopFileName(ViewerTexts::kDesktopEntry);
}

int runViewer(int argc, char** argv, const ViewerRunOptions& run)
{
    preferX11OnWayland();
    DisplayGuard noDisplay(argc > 0 ? argv[0] : nullptr);
    Application app(argc, argv);
    noDisplay.release();
    nameViewerApplication();
    installFontSubstitutions();
    installProgramTranslations(app, sessionProgramLanguage());
    QLocale::setDefault(programLocaleFor(QLocale::system()));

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
