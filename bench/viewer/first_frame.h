#pragma once

// Shared by the two probe programs: report, once, when a window has been
// painted for the first time, with the peak memory so far, and leave at once.

#include <cstdio>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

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
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("first-frame %ld\n", usage.ru_maxrss);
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
