// The editor by keyboard: the commands' shortcuts and the tooltips that name
// them, the Tab order, the help window, and the keys that move between the
// list and the memo.

#include "editor_window.h"
#include "keys_help.h"
#include "recent_font_combo.h"
#include "slot_model.h"
#include "text_input.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

} // namespace

void EditorWindow::buildKeyboard()
{
    // `receiver` runs `run` when one of `keys` is pressed where `context` says.
    const auto command = [](QWidget* owner, Qt::ShortcutContext context, const QList<QKeySequence>& keys,
                             const QString& name, const auto* receiver, auto run) {
        auto* action = new QAction(owner);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(context);
        connect(action, &QAction::triggered, receiver, run);
        owner->addAction(action);
    };
    // `keyLabel` is the key as printed on the user's keyboard.
    const auto button = [&](QToolButton* target, Qt::ShortcutContext context, const QList<QKeySequence>& keys,
                            const QString& keyLabel, const auto* receiver, auto run) {
        QWidget* owner = context == Qt::WidgetShortcut ? static_cast<QWidget*>(m_list) : this;
        command(owner, context, keys, target->objectName() + u"Key"_s, receiver, run);
        target->setToolTip(u"%1 (%2)"_s.arg(withoutMnemonic(target->text()), keyLabel));
    };

    button(m_newButton, Qt::WindowShortcut, QKeySequence::keyBindings(QKeySequence::New), u"Ctrl+N"_s, &m_commands,
        &EditorCommands::newDocument);
    button(m_loadButton, Qt::WindowShortcut, QKeySequence::keyBindings(QKeySequence::Open),
        u"Ctrl+O; "_s + tr("file recenti: Ctrl+Maiusc+O"), &m_commands, &EditorCommands::load);
    // The menu of the files opened last, which the mouse opens by the button's arrow.
    command(this, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, u"RecentKey"_s, m_loadButton,
        &QToolButton::showMenu);
    // In the memo and the author box these keys first take back the box's own typing (boxHistoryKey).
    button(m_undoButton, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, u"Ctrl+Z"_s, &m_commands,
        &EditorCommands::undo);
    button(m_redoButton, Qt::WindowShortcut,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        tr("Ctrl+Maiusc+Z, Ctrl+Y"), &m_commands, &EditorCommands::redo);
    // Quitting asks about unsaved changes as closing the window does.
    command(this, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, u"QuitKey"_s, this, &QWidget::close);
    button(m_saveTextButton, Qt::WindowShortcut, QKeySequence::keyBindings(QKeySequence::Save), u"Ctrl+S"_s,
        &m_commands, &EditorCommands::saveText);
    // Not the platform's "Save as": packing writes another kind of file, and the key must be the same everywhere.
    button(m_packButton, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, tr("Ctrl+Maiusc+S"),
        &m_commands, &EditorCommands::pack);
    // On the list only: in the memo and the author box Delete deletes a character.
    button(m_deleteButton, Qt::WidgetShortcut, QKeySequence::keyBindings(QKeySequence::Delete), tr("Canc"), this,
        &EditorWindow::deleteRow);

    // The header's columns, which the mouse sorts, by keyboard too.
    command(this, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::Key_1)}, u"SortTextKey"_s, this,
        [this] { sortByColumn(TextColumn); });
    command(this, Qt::WindowShortcut, {QKeySequence(Qt::CTRL | Qt::Key_2)}, u"SortAuthorKey"_s, this,
        [this] { sortByColumn(AuthorColumn); });
    command(this, Qt::WindowShortcut, QKeySequence::keyBindings(QKeySequence::HelpContents), u"HelpKey"_s, this,
        &EditorWindow::showKeysHelp);

    // Tab goes along the toolbar, then down the window as the eye reads it.
    // Mouse clicks still leave the focus where it was (see flatButton).
    const QList<QWidget*> order{m_newButton, m_loadButton, m_saveTextButton, m_packButton, m_undoButton, m_redoButton,
        m_fontBox, m_sizeBox, m_memo, m_authorBox, m_list, m_deleteButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Tab in the list moves the focus, not the current cell.
    m_list->setTabKeyNavigation(false);
    // The list is where a keyboard user starts: arrows browse, Enter edits.
    m_list->setFocus();
}

bool EditorWindow::keyboardEvent(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (watched == m_list && modifiers == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_memo->setFocus(Qt::OtherFocusReason);
            return true;
        // The table would move along the row; in a list of rows they go to its ends.
        case Qt::Key_Home:
            selectRow(0);
            return true;
        case Qt::Key_End:
            selectRow(m_model->rowCount() - 1);
            return true;
        default:
            return false;
        }
    }
    if ((watched == m_memo || watched == m_authorBox || watched == m_authorBox->lineEdit())
        && key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        m_list->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void EditorWindow::showKeysHelp()
{
    if (!m_keysHelp)
        m_keysHelp = new KeysHelp(this);
    m_keysHelp->show();
    m_keysHelp->raise();
    m_keysHelp->activateWindow();
}
