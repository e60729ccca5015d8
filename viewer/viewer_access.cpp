#include "viewer_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace {

QSet<QString>& windowClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (windowClasses().contains(className) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

namespace ViewerAccess {

void presentAsWindow(const QString& className)
{
    if (windowClasses().isEmpty())
        QAccessible::installFactory(windowAccessible);
    windowClasses().insert(className);
}

void describe(QWidget* window, const QString& text)
{
    window->setAccessibleDescription(text);
    QAccessibleEvent changed(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace ViewerAccess
