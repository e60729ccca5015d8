/*
 * Gives chosen widget classes their own role for screen readers. presentAs records class and role
 * in a table, and the factory installed with Qt looks classes up there when an interface is asked
 * for.
 */
#include "viewer_access.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QWidget>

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
    // Qt asks again with each base class name, so subclasses of a recorded class match too. A null
    // answer leaves the object to Qt's other factories.
    const auto found = presentedClasses().constFind(className);
    if (found == presentedClasses().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new PresentedWidget(static_cast<QWidget*>(object), *found);
}

} // namespace

namespace ViewerAccess {

void presentAs(const QString& className, QAccessible::Role role)
{
    // The table is empty only before the first class is recorded, so the factory is installed
    // once.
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
