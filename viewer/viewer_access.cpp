#include "viewer_access.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>

namespace {

QHash<QString, QAccessible::Role>& presentedClasses()
{
    static QHash<QString, QAccessible::Role> classes;
    return classes;
}

class PresentedWidget : public QAccessibleWidget
{
public:
    PresentedWidget(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::Window && QApplication::activePopupWidget())
            state.active = false;
        return state;
    }
};

QAccessibleInterface* presentedAccessible(const QString& className, QObject* object)
{
    const auto found = presentedClasses().constFind(className);
    if (found == presentedClasses().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new PresentedWidget(static_cast<QWidget*>(object), *found);
}

} // namespace

namespace ViewerAccess {

void presentAs(const QString& className, QAccessible::Role role)
{
    if (presentedClasses().isEmpty())
        QAccessible::installFactory(presentedAccessible);
    presentedClasses().insert(className, role);
}

void describe(QWidget* window, const QString& text)
{
    // The widget tells the readers itself.
    window->setAccessibleDescription(text);
}

} // namespace ViewerAccess

ViewerAnnouncer::ViewerAnnouncer(QWidget* window)
    : QWidget(window)
{
    ViewerAccess::presentAs(QString::fromLatin1(metaObject()->className()), QAccessible::Notification);
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void ViewerAnnouncer::tell(const QString& shown)
{
    ViewerAccess::describe(parentWidget(), shown);
    if (parentWidget()->isVisible())
        announce(shown);
}

void ViewerAnnouncer::announce(const QString& text)
{
    setAccessibleDescription(text);
    // Readers speak a notification as it appears: it leaves and comes back.
    hide();
    lower();
    show();
}
