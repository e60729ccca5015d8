#pragma once

// Work that can wait until a window has been painted once: it runs right
// after the first frame of the watched widget has reached the screen, or
// after a while should no frame come (the window may start minimized, or an
// error box hold it up).

#include <functional>
#include <QObject>
#include <vector>

class QWidget;

class FirstFrameQueue : public QObject
{
public:
    FirstFrameQueue(QWidget* watched, int fallbackMs, QObject* parent);

    // Runs `work` at once when the first frame has come, otherwise queues it.
    void add(std::function<void()> work);
    // Runs what waits now, each piece showing its own error; later work runs at once.
    void runNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_watched;
    int m_fallbackMs;
    bool m_paintSeen = false;
    bool m_painted = false;
    std::vector<std::function<void()>> m_waiting;
};
