/*
 * Constructing an XSession does all the start-up work: it settles the display name, starts the
 * server and window manager if none was named, and polls windowManagerRunning until the desktop
 * answers. A caller then checks ready(), which connects afresh on each call, and passes display()
 * on as a probe's DISPLAY. The destructor ends what was started, so the session has to outlive the
 * runs that draw on it.
 */
#pragma once

// An X server with a window manager for the benchmarks: a fresh Xvfb (on a
// free display it picks itself) with openbox, or the server named by
// VELARIA_BENCH_DISPLAY.

#include <cstdlib>
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <xcb/xcb.h>

// True once a window manager has announced itself on the display's root window.
inline bool windowManagerRunning(const QByteArray& display)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        // Even a failed connection is an object that xcb_disconnect has to free.
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray name = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks only for an atom that already exists: on a server where no client has used the
    // name the reply is XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    bool found = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* property
            = xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // The property holds one 32-bit window id, so 4 bytes mean it is set; an absent property
        // has length 0.
        found = property && xcb_get_property_value_length(property) == 4;
        std::free(property);
    }
    std::free(atom);
    xcb_disconnect(c);
    return found;
}

class XSession
{
public:
    XSession()
    {
        m_display = qgetenv("VELARIA_BENCH_DISPLAY");
        if (!m_display.isEmpty())
            return;
        // Xvfb writes its chosen display number to standard output. Without -noreset it would
        // reset whenever its last client left, as the short connections of windowManagerRunning
        // do.
        m_server.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-noreset")});
        QByteArray number;
        // The number may arrive in pieces, so reading goes on to the newline.
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_display = ':' + number.trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_windowManager.setProcessEnvironment(env);
        // Its complaints, if any, tell why there is no window manager.
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // Up to 200 rounds of 50 ms, about ten seconds, ending early if openbox exits.
        for (int i = 0; i < 200 && !windowManagerRunning(m_display); ++i)
            if (m_windowManager.waitForFinished(50))
                break;
    }
    ~XSession()
    {
        // The window manager goes first, as it is a client of the server.
        for (QProcess* p : {&m_windowManager, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }

    bool ready() const { return !m_display.isEmpty() && windowManagerRunning(m_display); }
    QString display() const { return QString::fromLatin1(m_display); }

private:
    QByteArray m_display;
    QProcess m_server;
    QProcess m_windowManager;
};
