#pragma once

// Walks a window's accessible tree the way a screen reader does and lists
// every control it could not announce: one without a name, or one whose role
// says nothing (a plain filler where a button, box or list stands).

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

namespace AccessibleTree {

inline bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::SpinBox:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

inline QString describe(QAccessibleInterface* iface)
{
    const QObject* object = iface->object();
    const QString name = object ? object->objectName() : QString();
    return QStringLiteral("%1 (role %2, name \"%3\")")
        .arg(name.isEmpty() ? QStringLiteral("<unnamed object>") : name)
        .arg(int(iface->role()))
        .arg(iface->text(QAccessible::Name));
}

// A box may be named by the label tied to it, as a reader on this desktop names it.
inline bool hasLabel(QAccessibleInterface* iface)
{
    return !iface->relations(QAccessible::Label).isEmpty();
}

inline void walk(QAccessibleInterface* iface, QStringList& problems, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40 || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    const auto* widget = qobject_cast<const QWidget*>(iface->object());
    // A widget that hands its focus to another (a tab control to its tab bar) is announced through that one.
    const bool focusable
        = widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
    if (isControl(role) || focusable) {
        const bool boxWithLabel
            = (role == QAccessible::ComboBox || role == QAccessible::EditableText) && hasLabel(iface);
        if (iface->text(QAccessible::Name).trimmed().isEmpty() && !boxWithLabel)
            problems << QStringLiteral("no name: ") + describe(iface);
        if (role == QAccessible::Client || role == QAccessible::NoRole)
            problems << QStringLiteral("no role: ") + describe(iface);
    }
    // The cells of a list or table are read through the model, not one by one here.
    if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), problems, depth + 1);
}

// What a screen reader could not announce among `root`'s visible controls.
inline QStringList unannounced(QWidget* root)
{
    QStringList problems;
    walk(QAccessible::queryAccessibleInterface(root), problems);
    return problems;
}

} // namespace AccessibleTree
