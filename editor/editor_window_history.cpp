// The editor's window and what forgives a slip: undo and redo (buttons, keys,
// and their place beside the memo's own undo), files dropped on the window,
// and the menu of the files opened last on the Load button.

#include "application.h"
#include "design_sized.h"
#include "editor_art.h"
#include "editor_window.h"
#include "slot_model.h"
#include "text_input.h"
#include "tiled_wallpaper.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Three ways of acting on the document meet here: history steps, dropped files and the recent
// files' menu. The buttons and the keys caught in the memo or the author box end in the undo and
// redo of m_commands, and its historyMoved signal brings the changed row back to be shown. Drops
// on the window and on the two boxes share one test of what was dropped and one delayed load,
// while a menu entry loads directly. The button and menu builders hang their parts on the toolbar
// and the Load button, so both must exist before they run.
enum class HistoryKey { None, Undo, Redo };

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo, as users of either habit expect.
HistoryKey historyKeyOf(const QKeyEvent* key)
{
    // The comparisons below are exact, so the keypad flag is masked out first. Ctrl+Alt+Z matches
    // neither case and gives None.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return HistoryKey::Undo;
    if ((key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

} // namespace

void EditorWindow::buildHistoryButtons()
{
    m_undoButton = new DesignSized<QToolButton>(QSize(80, 25), m_toolbar);
    m_redoButton = new DesignSized<QToolButton>(QSize(75, 25), m_toolbar);
    const struct
    {
        QToolButton* button;
        QString name;
        QString text;
        QIcon picture;
    } buttons[] = {
        {m_undoButton, u"UndoBtn"_s, tr("Ann&ulla"), undoPicture()},
        {m_redoButton, u"RedoBtn"_s, tr("Ri&peti"), redoPicture()},
    };
    // After the file buttons, before the stretch that ends the toolbar's row.
    auto* row = qobject_cast<QBoxLayout*>(m_toolbar->layout());
    for (const auto& each : buttons) {
        each.button->setObjectName(each.name);
        each.button->setText(each.text);
        each.button->setIcon(each.picture);
        each.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        each.button->setFocusPolicy(Qt::TabFocus);
        // Both start disabled, and afterwards only the stack's two signals change that, so this
        // must run while the history is still empty.
        each.button->setEnabled(false);
        // The stretch stays last: with four file buttons and the stretch the count is 5, so undo
        // goes in at index 4, then the count is 6 and redo goes in at 5.
        row->insertWidget(row->count() - 1, each.button);
    }
    QUndoStack& history = m_commands.history();
    connect(m_undoButton, &QToolButton::clicked, &m_commands, &EditorCommands::undo);
    connect(m_redoButton, &QToolButton::clicked, &m_commands, &EditorCommands::redo);
    connect(&history, &QUndoStack::canUndoChanged, m_undoButton, &QToolButton::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, m_redoButton, &QToolButton::setEnabled);
    connect(&m_commands, &EditorCommands::historyMoved, this, &EditorWindow::showHistoryStep);
}

// A negative row means there is no row to go to; the boxes are still refreshed.
void EditorWindow::showHistoryStep(int row)
{
    if (row >= 0) {
        if (row != selectedRow())
            selectRow(row);
        // Scrolls even when the row was already selected, because the user may have scrolled it
        // out of sight.
        m_list->scrollTo(m_model->index(row, 0));
    }
    // The selected row may hold something else now: the boxes show what it holds.
    showSelectedRow();
}

// Qt offers a key as ShortcutOverride before it sends the KeyPress, so one keystroke passes here
// twice. The first pass only claims the key; the second does the undo or redo.
bool EditorWindow::boxHistoryKey(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const bool inMemo = watched == m_memo;
    // The author box is an editable combo box, so the key may be seen on the box or on the line
    // edit inside it.
    const bool inAuthor = watched == m_authorBox || watched == m_authorBox->lineEdit();
    if (!inMemo && !inAuthor)
        return false;
    const HistoryKey which = historyKeyOf(static_cast<QKeyEvent*>(event));
    if (which == HistoryKey::None)
        return false;
    // The box takes the key, not the window's Undo and Redo: it decides below.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps Qt from firing the window's shortcut; the key then arrives
        // as an ordinary KeyPress.
        event->accept();
        return true;
    }
    if (inMemo) {
        // The memo's own steps go first: Ctrl+Z takes back typing until isUndoAvailable() is
        // false, and the next Ctrl+Z undoes a step of the document. Redo follows the same order.
        const QTextDocument* typed = m_memo->document();
        if (which == HistoryKey::Undo && typed->isUndoAvailable())
            m_memo->undo();
        else if (which == HistoryKey::Redo && typed->isRedoAvailable())
            m_memo->redo();
        else if (which == HistoryKey::Undo)
            m_commands.undo();
        else
            m_commands.redo();
        // True even when there was nothing to undo, so the memo does not handle the key a second
        // time.
        return true;
    }
    QLineEdit* line = m_authorBox->lineEdit();
    if (which == HistoryKey::Undo && line->isUndoAvailable())
        line->undo();
    else if (which == HistoryKey::Redo && line->isRedoAvailable())
        line->redo();
    else if (which == HistoryKey::Undo)
        m_commands.undo();
    else
        m_commands.redo();
    return true;
}

// An empty result stands for every refusal: no URLs, more than one, a remote one, or a path that
// is no existing file, such as a folder.
QString EditorWindow::droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString path = urls.constFirst().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag not accepted on entering brings no drop, so the test is made here already.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EditorWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedLater(path);
}

// The zero timer fires once control is back in the event loop. The lambda keeps its own copy of
// the path, and the window as context cancels the call if it is destroyed first.
void EditorWindow::openDroppedLater(const QString& path)
{
    // The drag ends first: the discard question and the load come after it.
    QTimer::singleShot(0, this, guarded([this, path] { m_commands.openByContent(path); }));
}

bool EditorWindow::fileDragEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // The memo is a scroll area, so its drags arrive at the viewport and not at the memo itself.
    if (watched != m_memo->viewport() && watched != m_authorBox->lineEdit())
        return false;
    // Enter and move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    // Text dragged into the boxes is theirs; files are the window's, never text
    // (the boxes would take a list of files as its names).
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty()) {
        // Refused, yet reported as handled: returning false would let the box insert the URLs as
        // text.
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        openDroppedLater(path);
    return true;
}

void EditorWindow::buildRecentMenu()
{
    // setMenu does not take ownership, so the button is made the menu's parent.
    m_recentMenu = new QMenu(m_loadButton);
    m_recentMenu->setObjectName(u"RecentMenu"_s);
    m_loadButton->setMenu(m_recentMenu);
    // The button's main part still sends clicked and loads as before; only its arrow opens the
    // menu.
    m_loadButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Filled anew at each opening, so files deleted meanwhile drop out.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &EditorWindow::fillRecentMenu);
}

void EditorWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = m_commands.recentFiles().existing();
    if (files.isEmpty()) {
        m_recentMenu->addAction(tr("Nessun file recente"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        QString shown = QDir::toNativeSeparators(path);
        // A single & would be taken as an access key mark: "R&D.txt" becomes "R&&D.txt" and is
        // shown with one &.
        shown.replace(u'&', u"&&"_s);
        // The path is put in last, so a "%1" within it is not taken for a placeholder.
        QAction* action = m_recentMenu->addAction(u"&%1 %2"_s.arg(i + 1).arg(shown));
        action->setData(path);
        // The capture copies the path, since the list it refers to is gone when the entry is
        // chosen.
        connect(action, &QAction::triggered, this, guarded([this, path] { m_commands.openByContent(path); }));
    }
}
