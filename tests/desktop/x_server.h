#pragma once

// An X server of the test's own (Xvfb, on a display number it picks itself),
// and reading what the windows on it tell the desktop.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <QByteArray>
#include <QList>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

class XServer
{
public:
    // Started with plain system calls, so that it can run before the
    // application object exists (a test that shows windows needs DISPLAY first).
    XServer()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::fcntl(ends[1], F_SETFD, 0); // the server writes its display number here
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ends[1]);
            // -noreset: the server would otherwise reset, refusing connections for
            // a moment, whenever its last client leaves.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        std::string number;
        pollfd wait{ends[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && ::poll(&wait, 1, 20000) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ends[0]);
        if (!number.empty())
            m_display = QByteArray(":") + QByteArray::fromStdString(number);
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server did not start.
    const QByteArray& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

// A connection to the server for reading window properties.
class XReader
{
public:
    explicit XReader(const QByteArray& display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    { }
    ~XReader() { xcb_disconnect(m_connection); }
    XReader(const XReader&) = delete;
    XReader& operator=(const XReader&) = delete;

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    // The value of a window's property, of any type; empty when it has none.
    QByteArray property(xcb_window_t window, const char* name) const
    {
        QByteArray value;
        const xcb_atom_t atom = this->atom(name);
        if (atom == XCB_ATOM_NONE)
            return value;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (reply)
            value = QByteArray(
                static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    // The mapped top-level windows of the process `pid` (by their _NET_WM_PID).
    QList<xcb_window_t> shownWindowsOf(qint64 pid) const
    {
        QList<xcb_window_t> found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const QByteArray owner = property(children[i], "_NET_WM_PID");
            if (owner.size() != 4 || *reinterpret_cast<const quint32*>(owner.constData()) != quint32(pid))
                continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                found << children[i];
            std::free(attributes);
        }
        std::free(tree);
        return found;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* m_connection;
};
