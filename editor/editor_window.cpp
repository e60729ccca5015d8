#include "editor_window.h"

#include "application.h"
#include "editor_art.h"
#include "ini_file.h"
#include "qt_text.h"
#include "recent_font_combo.h"
#include "seams.h"
#include "slot_delegate.h"
#include "slot_model.h"
#include "spoken_notice.h"
#include "text_input.h"
#include "ui_text.h"
#include "window_placement.h"

#include <algorithm>
#include <cstdio>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The caption as users have always seen it: the spelling "Velaira" stays.
constexpr UiText kCaption = UI_TEXT("EditorWindow", "Editor Velaira 2000");
constexpr UiText kModifiedText = UI_TEXT("EditorWindow", " Modificato ");
constexpr UiText kUnmodifiedText = UI_TEXT("EditorWindow", " Non modificato ");

// The fonts' section and keys in the settings file, which must stay as they are.
constexpr char kFontSection[] = "Setup";
constexpr char kListFontName[] = "Nome font";
constexpr char kListFontSize[] = "Dimensione font";
constexpr char kMemoFontName[] = "Nome font memo";
constexpr char kMemoFontSize[] = "Dimensione font memo";
// The fonts before any are stored.
constexpr char kDefaultFontName[] = "Ms Sans Serif";
constexpr int kDefaultFontSize = 8;

// A usual frame and title bar around the window.
constexpr QSize kFrame(8, 27);

// The window's size when no placement is stored: about two thirds of the
// screen, tall enough for a good stretch of the list, never past the screen.
QSize firstClientSize(const QSize& available, int aroundTheRows)
{
    constexpr int rowsShown = 20;
    constexpr QSize smallest(564, 467); // the editor's old fixed size
    const QSize room = available - kFrame;
    QSize size(available.width() * 2 / 3 - kFrame.width(), available.height() * 2 / 3 - kFrame.height());
    size.setHeight(std::max(size.height(), aroundTheRows + rowsShown * SlotRowDelegate::RowHeight));
    return size.expandedTo(smallest).boundedTo(room);
}

} // namespace

EditorWindow::EditorWindow(const EditorPaths& paths, QWidget* parent)
    : QMainWindow(parent)
    , m_commands(paths, this)
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(kCaption);
    m_model = new SlotListModel(m_commands.document(), this);
    buildWindow();
    buildHistoryButtons();
    buildRecentMenu();
    buildKeyboard();
    followDesktopFont();
    resize(firstClientSize(Seams::screen().primaryArea().size(), heightAroundTheRows()));
    // Files dropped anywhere on the window are loaded; the boxes pass them on (fileDragEvent).
    setAcceptDrops(true);
    m_memo->viewport()->installEventFilter(this);
    connect(&m_commands, &EditorCommands::documentReplaced, this, &EditorWindow::showReplacedDocument);
    connect(&m_commands, &EditorCommands::modifiedChanged, this, &EditorWindow::showModified);
    connect(&m_commands, &EditorCommands::commandSucceeded, this, &EditorWindow::tellOutcome);
    connect(&m_commands, &EditorCommands::recoveryProblemChanged, this, &EditorWindow::showRecoveryProblem);
    connect(&document(), &EditorDocument::filledCountChanged, this, &EditorWindow::followFilledCount);
    connect(&document(), &EditorDocument::sortChanged, this, &EditorWindow::showSortIndicator);
    showModified(false);

    // Read once; each step on its own: a bad stored placement is reported and the editor still works.
    const IniFile settings(toNative(paths.settingsFile));
    Application::runGuarded([&] {
        RestoreWindowPlacement(
            this, settings, QString::fromLatin1(kPlacementSection), QString::fromLatin1(kPlacementKey), 1);
    });
    Application::runGuarded([&] { loadSettings(settings); });
    // Row 1 becomes the selected row; it is empty, so showing it changes nothing.
    selectRow(0);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::loadSettings(const IniFile& ini)
{
    // A stored size the size box does not offer (0, or one too large to draw)
    // becomes the nearest one it offers.
    const int smallest = m_sizeBox->itemText(0).toInt();
    const int largest = m_sizeBox->itemText(m_sizeBox->count() - 1).toInt();
    const auto readSize = [&ini, smallest, largest](const char* key) {
        return std::clamp(ini.ReadInteger(kFontSection, key, kDefaultFontSize), smallest, largest);
    };
    const QString listName = fromNative(ini.ReadString(kFontSection, kListFontName, kDefaultFontName));
    const int listSize = readSize(kListFontSize);
    const QString memoName = fromNative(ini.ReadString(kFontSection, kMemoFontName, kDefaultFontName));
    const int memoSize = readSize(kMemoFontSize);

    QFont listFont(listName);
    listFont.setPointSize(listSize);
    m_list->setFont(listFont);
    QFont memoFont(memoName);
    memoFont.setPointSize(memoSize);
    m_memo->setFont(memoFont);

    m_fontBox->showName(memoName);
    const QSignalBlocker blocker(m_sizeBox);
    const QString sizeText = QString::number(memoSize);
    m_sizeBox->setCurrentIndex(m_sizeBox->findText(sizeText));
    m_sizeBox->setEditText(sizeText);
}

void EditorWindow::saveSettings()
{
    // The window's placement and the fonts go to the disk in one write.
    IniFile ini(toNative(paths().settingsFile));
    SaveWindowPlacement(this, ini, QString::fromLatin1(kPlacementSection), QString::fromLatin1(kPlacementKey));
    ini.WriteString(kFontSection, kListFontName, toNative(m_list->font().family()));
    ini.WriteInteger(kFontSection, kListFontSize, m_list->font().pointSize());
    ini.WriteString(kFontSection, kMemoFontName, toNative(m_memo->font().family()));
    ini.WriteInteger(kFontSection, kMemoFontSize, m_memo->font().pointSize());
    ini.UpdateFile();
}

void EditorWindow::saveSettingsOnce()
{
    if (m_settingsSaved)
        return;
    m_settingsSaved = true;
    // One write: when the file cannot be written, one box says so.
    Application::runGuarded([this] { saveSettings(); });
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (!m_commands.mayClose()) {
        event->ignore();
        return;
    }
    saveSettingsOnce();
    event->accept();
}

bool EditorWindow::endWithoutAsking()
{
    const bool kept = m_commands.endWithoutAsking();
    // Nobody is there to read a box: a settings file that cannot be written is
    // reported on standard error.
    if (!m_settingsSaved) {
        m_settingsSaved = true;
        try {
            saveSettings();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), error.what());
        }
    }
    close();
    return kept;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (boxHistoryKey(watched, event) || fileDragEvent(watched, event) || keyboardEvent(watched, event))
        return true;
    if (event->type() == QEvent::FocusOut) {
        // Leaving the window (another window, a popup list) is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_memo)
                memoLeft();
            else if (watched == m_authorBox || watched == m_authorBox->lineEdit())
                authorLeft();
        }
    } else if (event->type() == QEvent::Resize && watched == m_list) {
        fitColumns();
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::fitColumns()
{
    m_header->resizeSection(0, 40);
    m_header->resizeSection(1, std::max(0, m_list->width() - 178));
    m_header->resizeSection(2, 120);
}

void EditorWindow::showReplacedDocument(EditorCommands::Replacement how)
{
    // A file of neither kind leaves the caption as it was.
    if (how != EditorCommands::Replacement::LoadedUnnamed)
        setDocumentCaption();
    clearEditBoxes();
    fillAuthorBox();
    if (how == EditorCommands::Replacement::Emptied) {
        // Row 1 becomes the selected row; it is empty, so showing it changes nothing.
        selectRow(0);
        return;
    }
    m_list->clearSelection();
    m_list->scrollToTop();
    selectRow(0);
    showSelectedRow();
}

int EditorWindow::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void EditorWindow::selectRow(int row)
{
    m_list->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void EditorWindow::showSelectedRow()
{
    // Typing from here on is an edit of this row, not of the one shown before.
    m_commands.sealEdit();
    m_filling = true;
    m_memo->clear();
    const int row = selectedRow();
    if (row >= 0) {
        const ArchiveEntry& slot = document().slot(row);
        m_memo->setPlainText(slotString(slot.Text.str()));
        m_authorBox->setEditText(slotString(slot.Author.str()));
        QTextCursor start = m_memo->textCursor();
        start.movePosition(QTextCursor::Start);
        m_memo->setTextCursor(start);
    }
    m_filling = false;
    m_statusPanels[4]->clear();
}

void EditorWindow::memoEdited()
{
    if (m_filling)
        return;
    m_typingInMemo = true;
    m_commands.editText(selectedRow(), m_memo->joinedText());
    m_typingInMemo = false;
}

void EditorWindow::memoLeft()
{
    m_commands.keepText(selectedRow(), m_memo->joinedText());
    showCount(document().CountFilled());
}

void EditorWindow::authorEdited(const QString& text)
{
    if (m_filling)
        return;
    m_commands.editAuthor(selectedRow(), text);
}

void EditorWindow::authorLeft()
{
    m_commands.keepAuthor(selectedRow(), m_authorBox->currentText());
}

void EditorWindow::deleteRow()
{
    const int row = selectedRow();
    if (row >= 0)
        clearEditBoxes();
    m_commands.clearRow(row);
}

void EditorWindow::sortByColumn(int section)
{
    if (section == TextColumn || section == AuthorColumn) {
        m_commands.sortBy(section);
        // The selected row now holds another slot: show that one, so nothing stale is written back.
        showSelectedRow();
    }
    // The header turns its arrow on any click by itself: it is set back to the last sort.
    showSortIndicator();
}

void EditorWindow::showSortIndicator()
{
    const SortState& sort = document().sortState();
    if (sort.SortColumn == TextColumn || sort.SortColumn == AuthorColumn)
        m_header->setSortIndicator(sort.SortColumn, sort.SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
}

void EditorWindow::chooseMemoFamily(const QString& family)
{
    QFont font = m_memo->font();
    font.setFamily(family);
    m_memo->setFont(font);
}

void EditorWindow::chooseMemoSize(int index)
{
    if (index < 0)
        return;
    bool ok = false;
    const int size = m_sizeBox->itemText(index).toInt(&ok);
    if (!ok || size <= 0)
        return;
    QFont font = m_memo->font();
    font.setPointSize(size);
    m_memo->setFont(font);
}

void EditorWindow::followDesktopFont()
{
    // The list shows the user's font; its header, like the window's other texts,
    // the desktop's: set in full, so that none of it comes from the list.
    QFont own = font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    m_header->setFont(own);
    // The panels whose text changes keep one width for every text they show,
    // so the panels after them do not move at each change.
    const struct
    {
        int panel;
        QStringList texts;
    } changing[] = {
        {1, {kModifiedText, kUnmodifiedText}},
        {3, {QString::number(SlotCount) + u' '}},
    };
    for (const auto& each : changing) {
        QLabel* panel = m_statusPanels[std::size_t(each.panel)];
        // Measured on a stand-in, so the panel itself never shows (nor tells a reader) a text it does not hold.
        QLabel probe;
        probe.setFont(panel->font());
        probe.setFrameStyle(panel->frameStyle());
        int widest = 0;
        for (const QString& text : each.texts) {
            probe.setText(text);
            widest = std::max(widest, probe.sizeHint().width());
        }
        panel->setMinimumWidth(widest);
    }
}

void EditorWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        followDesktopFont();
    QMainWindow::changeEvent(event);
}

void EditorWindow::showModified(bool modified)
{
    m_statusPanels[1]->setText(modified ? kModifiedText : kUnmodifiedText);
}

void EditorWindow::showRecoveryProblem(const QString& problem)
{
    m_recoveryWarning->setVisible(!problem.isEmpty());
    m_recoveryWarning->setText(problem.isEmpty() ? QString() : tr("Modifiche non protette: salvare il file"));
    m_recoveryWarning->setToolTip(
        problem.isEmpty() ? QString() : tr("Le modifiche non salvate non possono essere conservate:\n%1").arg(problem));
}

void EditorWindow::followFilledCount(int count)
{
    // The count is of rows as they stand once an edit is done: typing in the
    // memo updates it when the memo is left.
    if (!m_typingInMemo)
        showCount(count);
}

void EditorWindow::showCount(int count)
{
    m_statusPanels[3]->setText(QString::number(count) + u' ');
}

void EditorWindow::setDocumentCaption()
{
    setWindowTitle(kCaption.toString() + u" - "_s + document().name());
}

void EditorWindow::refuseCharacters()
{
    m_statusPanels[4]->setText(tr("Carattere non ammesso: i file Velaria non possono contenerlo"));
}

void EditorWindow::tellOutcome(const QString& outcome)
{
    m_statusPanels[4]->setText(outcome);
    m_notice->say(outcome);
}

void EditorWindow::clearEditBoxes()
{
    m_filling = true;
    m_memo->clear();
    m_authorBox->setEditText(QString());
    m_filling = false;
}

void EditorWindow::fillAuthorBox()
{
    const QSignalBlocker blocker(m_authorBox);
    m_filling = true;
    const QString shown = m_authorBox->currentText();
    m_authorBox->clear();
    m_authorBox->addItems(document().authors().items());
    m_authorBox->setEditText(shown);
    m_filling = false;
}
