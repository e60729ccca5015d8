#include "progress_window.h"

#include "editor_art.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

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
    setFixedSize(ClientWidth, ClientHeight);

    setFont(designFont());

    // The panel's raised edge is the window's thin border.
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(0, 0, ClientWidth, ClientHeight);
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(silver);

    m_message = new QLabel(panel);
    m_message->setObjectName(u"L"_s);
    m_message->setGeometry(23, 14, 226, 40);
    m_message->setAlignment(Qt::AlignCenter);
}

QString ProgressWindow::message() const
{
    return m_message->text();
}

void ProgressWindow::setMessage(const QString& text)
{
    m_message->setText(text);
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
        // Let the new window be drawn once; user input waits until the command ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    m_window->centreOn(m_owner->frameGeometry());
    // A percentage changes about once in fifty entries: repainting the same
    // text again would only cost time.
    if (m_window->message() == message)
        return;
    m_window->setMessage(message);
}
