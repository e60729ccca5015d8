/*
 * Lets a screen reader speak a line of text through an otherwise inert widget: the constructor
 * registers a factory that gives the widget the notification role, and say() renames it and shows
 * it again.
 */
#include "spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface* noticeAccessible(const QString& className, QObject* object)
{
    if (className == u"SpokenNotice"_s && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent)
    : QWidget(parent)
{
    // A function-local static is initialized once, so further notices don't install the factory a
    // second time.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(u"SpokenNotice"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(1, 1);
    hide();
}

void SpokenNotice::say(const QString& line)
{
    m_line = line;
    setAccessibleName(line);
    // A reader hears a notification as it appears: hidden first, so that showing it is news.
    hide();
    lower();
    show();
}
