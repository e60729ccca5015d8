#pragma once

// Shared by the two probe programs: report, once, when a window has been
// painted for the first time, with the peak memory and the processor time
// (user and system) so far, and leave at once.
// On X11 the first paint comes only once the window is mapped and exposed.

#include <cstdio>
#include <cstdlib>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

class FirstFrameReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs once the paint and the flush that follows it are done.
            QTimer::singleShot(0, [] {
                // On an X server the frame counts once the server has it:
                // a round trip after the flush makes sure of that.
                auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
                if (x11 && x11->connection() && QGuiApplication::platformName() == QLatin1String("xcb"))
                    std::free(
                        xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const long cpuMicroseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L
                    + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
                std::printf("first-frame %ld %ld\n", usage.ru_maxrss, cpuMicroseconds);
                std::fflush(stdout);
                // No closing steps: the measurement leaves nothing behind.
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
