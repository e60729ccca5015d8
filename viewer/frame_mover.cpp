#include "frame_mover.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kDragBand = 30;

} // namespace

FrameMover::FrameMover(QWidget* window, QWidget* frame)
    : QObject(window)
    , m_window(window)
    , m_frame(frame)
    , m_systemMove([window] {
        if (QWindow* handle = window->windowHandle())
            handle->startSystemMove();
    })
{
    frame->installEventFilter(this);
    window->installEventFilter(this);
}

void FrameMover::holdShownPlace(int settleMs)
{
    m_pendingPosition = m_window->pos();
    QTimer::singleShot(settleMs, this, [this] { m_pendingPosition.reset(); });
}

bool FrameMover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_systemMoveRunning = false;
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            dragFromFrame(m_frame->mapTo(m_window, move->position().toPoint()), move->buttons());
            break;
        }
        default:
            break;
        }
    } else if (watched == m_window && event->type() == QEvent::Move) {
        // Some window managers report a utility window at the corner of its frame
        // right after mapping it, although it stands where it was placed; asking
        // once more for the restored place brings the reported position in line,
        // so that the position saved at exit is the real one.
        if (m_pendingPosition && m_window->isVisible() && m_window->pos() != *m_pendingPosition) {
            const QPoint wanted = *m_pendingPosition;
            m_pendingPosition.reset();
            QTimer::singleShot(0, this, [this, wanted] { m_window->move(wanted); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void FrameMover::dragFromFrame(const QPoint& windowPos, Qt::MouseButtons buttons)
{
    // One press hands the window to the system's move loop once: moves still
    // queued behind it must not start it again, or the loop would outlive the button.
    if ((buttons & Qt::LeftButton) && windowPos.y() < kDragBand && m_systemMove && !m_systemMoveRunning) {
        m_systemMoveRunning = true;
        m_pendingPosition.reset();
        m_systemMove();
    }
}
