#pragma once

// Moving the borderless window: the frame's top strip works as a title bar,
// handing the window to the system's move loop; and for a while after the
// window is shown at its restored place, a wrong position reported by the
// window manager is corrected once.

#include <functional>
#include <optional>
#include <QObject>
#include <QPoint>

class QWidget;

class FrameMover : public QObject
{
public:
    // Watches `frame`'s mouse and `window`'s moves; both outlive it.
    FrameMover(QWidget* window, QWidget* frame);

    // What a press on the top strip starts (tests record it instead).
    void setSystemMoveHandler(std::function<void()> handler) { m_systemMove = std::move(handler); }
    // The window now stands at its restored place: for `settleMs` a move away
    // from it is taken as the window manager's stale report.
    void holdShownPlace(int settleMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragFromFrame(const QPoint& windowPos, Qt::MouseButtons buttons);

    QWidget* m_window;
    QWidget* m_frame;
    std::function<void()> m_systemMove;
    bool m_systemMoveRunning = false;
    std::optional<QPoint> m_pendingPosition;
};
