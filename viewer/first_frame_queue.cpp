/*
 * Holds back work until the watched widget's first paint event or a fallback timer, whichever
 * leads to `runNow` first.
 */
#include "first_frame_queue.h"

#include "application.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstFrameQueue::FirstFrameQueue(QWidget* watched, int fallbackMs, QObject* parent)
    : QObject(parent)
    , m_watched(watched)
    , m_fallbackMs(fallbackMs)
{
    watched->installEventFilter(this);
}

void FirstFrameQueue::add(std::function<void()> work)
{
    if (m_painted) {
        work();
        return;
    }
    if (m_waiting.empty())
        QTimer::singleShot(m_fallbackMs, this, [this] { runNow(); });
    m_waiting.push_back(std::move(work));
}

void FirstFrameQueue::runNow()
{
    // Set before the steps run, so work that a step adds runs at once. The list is emptied first
    // too, so the later of the two timers finds nothing to repeat.
    m_painted = true;
    auto work = std::move(m_waiting);
    m_waiting.clear();
    for (const auto& step : work)
        Application::runGuarded(step);
}

bool FirstFrameQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Paint && !m_paintSeen) {
        m_paintSeen = true;
        // Runs once this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { runNow(); });
    }
    return QObject::eventFilter(watched, event);
}
