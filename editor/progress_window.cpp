#include "progress_window.h"

#include "design_sized.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The window shows itself to screen readers as a notification: it never takes
// the focus, so a reader hears it when it appears and as its text changes, as
// the eye sees it, without the user going there.
QAccessibleInterface* progressAccessible(const QString& className, QObject* object)
{
    if (className == u"ProgressWindow"_s && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

ProgressWindow::ProgressWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(progressAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // The design names stay the object names (this window, its line "L"): tests find the controls by them.
    setObjectName(u"SmallMsg"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    // The panel's raised edge is the window's thin border.
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(silver);

    // The design's line, 226 by 40 at (23, 14), is the least it takes: a larger
    // desktop font widens the window instead of cutting the text.
    m_message = new DesignSized<QLabel>(QSize(226, 40), panel);
    m_message->setObjectName(u"L"_s);
    m_message->setAlignment(Qt::AlignCenter);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(22, 13, 22, 29); // within the panel's 1-pixel edge
    inside->addWidget(m_message);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(panel);
    fitToText();
}

void ProgressWindow::fitToText()
{
    // The window is shown while the event loop waits: the layouts learn of the new text now.
    m_message->parentWidget()->updateGeometry();
    setFixedSize(sizeHint().expandedTo(QSize(ClientWidth, ClientHeight)));
}

QString ProgressWindow::message() const
{
    return m_message->text();
}

void ProgressWindow::setMessage(const QString& text)
{
    m_message->setText(text);
    fitToText();
    // The window's name is what it says: a screen reader hears each change of it.
    setAccessibleName(text);
    m_message->repaint();
}

void ProgressWindow::centreOn(const QRect& outer)
{
    const QRect own = frameGeometry();
    move(outer.left() + (outer.width() - own.width()) / 2, outer.top() + (outer.height() - own.height()) / 2);
}

ProgressScope::ProgressScope(const QWidget* owner)
    : m_owner(owner)
{ }

ProgressScope::~ProgressScope() = default;

void ProgressScope::report(const QString& message)
{
    if (!m_window) {
        m_window = std::make_unique<ProgressWindow>();
        m_window->centreOn(m_owner->frameGeometry());
        m_window->show();
        m_window->setMessage(message);
        // A message longer than the design's line widens the window: centred again.
        m_window->centreOn(m_owner->frameGeometry());
        // Let the new window be drawn once; user input waits until the command ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // A percentage changes about once in fifty entries: repainting the same
    // text again would only cost time.
    if (m_window->message() != message)
        m_window->setMessage(message);
    m_window->centreOn(m_owner->frameGeometry());
}
