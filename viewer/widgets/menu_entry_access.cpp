/*
 * Gives the actions owned by a StyledPopupMenu an accessible interface that reads text, position,
 * state and press action live from the action and its menu. The factory hands one out only when
 * the action's parent is such a menu, and the interface finds the menu again through that parent
 * at each query. The text helpers reduce a caption to what the eye sees and join the shortcut to
 * it; the menu paints the key with the same helper, so the drawn and the spoken key agree.
 */
#include "menu_entry_access.h"

#include "popup_menu.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace {

// Goes by the QObject parent, so an action that was only added to a menu but belongs to another
// object yields null and gets no interface from here.
StyledPopupMenu* menuOf(const QAction* action)
{
    return action ? qobject_cast<StyledPopupMenu*>(action->parent()) : nullptr;
}

// One entry of the menu: a menu item (or separator) that readers can name,
// locate and press. The menu tells them which entry is current through its
// own focus events, which name the entry by its index among its actions.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit MenuEntryAccessible(QAction* action)
        : m_action(action)
    { }

    bool isValid() const override { return m_action && menuOf(m_action); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        QAccessibleInterface* menu = parent();
        return menu ? menu->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menuOf(m_action)); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return m_action->isSeparator() ? QString() : menuEntryName(m_action);
        case QAccessible::Accelerator:
            return menuEntryKey(m_action);
        case QAccessible::Help:
            return m_action->whatsThis();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        StyledPopupMenu* menu = menuOf(m_action);
        QRect area = menu->actionGeometry(m_action);
        // actionGeometry() answers in the menu's coordinates while readers work in screen
        // coordinates. Only the corner is mapped; the size stays as it is.
        area.moveTopLeft(menu->mapToGlobal(area.topLeft()));
        return area;
    }

    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const StyledPopupMenu* menu = menuOf(m_action);
        state.invisible = !menu->isVisible() || !m_action->isVisible();
        // A separator cannot be chosen or checked, so nothing beyond its visibility is reported.
        if (m_action->isSeparator())
            return state;
        state.disabled = !m_action->isEnabled();
        state.focusable = m_action->isEnabled();
        // Entries are not widgets and never hold the keyboard focus themselves; the menu's active
        // action stands for both focus and selection.
        state.focused = state.selected = menu->activeAction() == m_action;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes the action interface lies at a different address from the object's
        // start, so the cast must come before the pointer becomes void*.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !m_action->isEnabled())
            return;
        StyledPopupMenu* menu = menuOf(m_action);
        menu->setActiveAction(m_action);
        // Triggering the action directly bypasses the menu's own mouse and key handling, which
        // would otherwise close the popup, hence the hide() that follows.
        m_action->activate(QAction::Trigger);
        menu->hide();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString key = menuEntryKey(m_action);
        // The shortcut is offered for the press action alone, the only one the entry has.
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList{};
    }

private:
    // Not owned: the action belongs to the menu that is its parent.
    QAction* m_action;
};

QAccessibleInterface* menuEntryAccessible(const QString& className, QObject* object)
{
    if (className != u"QAction"_s)
        return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    // menuOf() accepts null, so a failed cast also ends in no interface.
    return menuOf(action) ? new MenuEntryAccessible(action) : nullptr;
}

} // namespace

QString menuEntryText(const QAction* action)
{
    QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    // "&&" stands for one ampersand; a single one marks the mnemonic.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the next character without examining it: "Save && E&xit"
        // becomes "Save & Exit". An ampersand at the very end has nothing to mark and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QString menuEntryKey(const QAction* action)
{
    // Only the action's primary shortcut counts. Without one the string is empty, which callers
    // test to leave the key out.
    return action->shortcut().toString(QKeySequence::NativeText);
}

QString menuEntryName(const QAction* action)
{
    const QString key = menuEntryKey(action);
    return key.isEmpty() ? menuEntryText(action) : menuEntryText(action) + u", "_s + key;
}

void presentMenuEntriesWithKeys()
{
    // The constructor of each StyledPopupMenu calls this, so the static keeps the factory from
    // being installed once per menu.
    static const bool installed = [] {
        QAccessible::installFactory(menuEntryAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
