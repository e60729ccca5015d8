#pragma once

// The editor's main window: the toolbar, the font strip, the memo and author
// box editing the selected slot, and the list of the 5000 slots with its
// header. It shows the document of its EditorCommands and passes buttons,
// keys and edits on to them.

#include "editor_commands.h"
#include "editor_paths.h"

#include <array>
#include <QMainWindow>
#include <QString>

class FindBar;
class IniFile;
class KeysHelp;
class MemoEdit;
class QComboBox;
class QHeaderView;
class QLabel;
class QMenu;
class QMimeData;
class QSplitter;
class QTableView;
class QToolButton;
class SpokenNotice;
class RecentFontComboBox;
class SlotListModel;
class TiledWallpaper;

class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DefaultMemoAreaHeight = 94;

    explicit EditorWindow(const EditorPaths& paths = EditorPaths::ofProgram(), QWidget* parent = nullptr);
    ~EditorWindow() override;

    EditorCommands& commands() { return m_commands; }
    EditorDocument& document() { return m_commands.document(); }
    const EditorDocument& document() const { return m_commands.document(); }
    const EditorPaths& paths() const { return m_commands.paths(); }
    SlotListModel* slotModel() const { return m_model; }

    // Opens a file named on the command line (EditorCommands::openFile).
    void openFile(const QString& path) { m_commands.openFile(path); }
    // The session is ending (EditorCommands::sessionMayEnd).
    bool sessionMayEnd(bool mayAsk) { return m_commands.sessionMayEnd(mayAsk); }
    // A termination signal: changes go to the recovery file, then the window
    // closes. False when changes were lost (no place took them).
    bool endWithoutAsking();
    // At start: a recovery file left by a session that ended unasked is offered.
    void offerRecovery() { m_commands.offerRecovery(); }

    // The selected row (slot index), or -1.
    int selectedRow() const;
    void selectRow(int row);
    // A click on the header's section `section`: sorts by text or author.
    void sortByColumn(int section);
    // "Elimina": empties the selected row.
    void deleteRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A new desktop font: the header and the status panels follow it.
    void changeEvent(QEvent* event) override;
    // A file dropped on the window is loaded (one local file at a time).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildWindow();
    // The header's arrow: the column and direction of the last sort, none before the first.
    void showSortIndicator();
    QWidget* buildToolbar();
    QWidget* buildFontStrip();
    QWidget* buildTitleStrip();
    QWidget* buildMemoArea();
    QWidget* buildListArea();
    void buildStatusBar();
    // The window's own texts in the desktop's font, sized for it; the memo and the list keep the user's.
    void followDesktopFont();
    // Everything in the window but the list's rows, at the desktop's font.
    int heightAroundTheRows() const;
    // Shortcuts, tooltips naming them, Tab order.
    void buildKeyboard();
    // The list's and the memo's own keys; true when the key was used.
    bool keyboardEvent(QObject* watched, QEvent* event);
    void showKeysHelp();
    // Undo and redo keys in the memo and the author box: the box's own typing is
    // taken back first, then the document's steps. True when the key was used.
    bool boxHistoryKey(QObject* watched, QEvent* event);
    // A drag over the memo or the author box that carries a file: the window's drop.
    bool fileDragEvent(QObject* watched, QEvent* event);
    // The one local file a drag carries, or nothing.
    static QString droppedFile(const QMimeData* data);
    void openDroppedLater(const QString& path);

    // The history's buttons and the recent files' menu.
    void buildHistoryButtons();
    void buildRecentMenu();
    void fillRecentMenu();
    // After an undo or a redo: the changed row is selected and shown.
    void showHistoryStep(int row);

    // The fonts, from the settings file read at start; written with the placement at the exit.
    void loadSettings(const IniFile& ini);
    void saveSettings();
    // The exit steps: window placement, then the font settings; once.
    void saveSettingsOnce();

    // What the window shows of the document and the selected row.
    void showReplacedDocument(EditorCommands::Replacement how);
    void showModified(bool modified);
    void showRecoveryProblem(const QString& problem);
    void showSelectedRow();
    void showCount(int count);
    void followFilledCount(int count);
    void setDocumentCaption();
    void clearEditBoxes();
    void fillAuthorBox();
    void refuseCharacters();
    // A command's good end: in the status bar, and said to a screen reader.
    void tellOutcome(const QString& outcome);
    void fitColumns();

    // The memo and the author box edited by the user, or left.
    void memoEdited();
    void memoLeft();
    void authorEdited(const QString& text);
    void authorLeft();
    void chooseMemoFamily(const QString& family);
    void chooseMemoSize(int index);

    EditorCommands m_commands;
    SlotListModel* m_model = nullptr;

    // Controls; each one's design name is its object name.
    TiledWallpaper* m_toolbar = nullptr;
    QToolButton* m_newButton = nullptr;
    QToolButton* m_loadButton = nullptr;
    QToolButton* m_saveTextButton = nullptr;
    QToolButton* m_packButton = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QMenu* m_recentMenu = nullptr;
    RecentFontComboBox* m_fontBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    MemoEdit* m_memo = nullptr;
    QComboBox* m_authorBox = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QTableView* m_list = nullptr;
    QHeaderView* m_header = nullptr;
    std::array<QLabel*, 5> m_statusPanels{};
    // Shown while unsaved changes cannot be kept aside.
    QLabel* m_recoveryWarning = nullptr;
    FindBar* m_findBar = nullptr;
    SpokenNotice* m_notice = nullptr;
    KeysHelp* m_keysHelp = nullptr;

    bool m_filling = false; // the program, not the user, is filling the memo or the author box
    // Set while the memo's typing writes through: the count waits for the memo to be left.
    bool m_typingInMemo = false;
    bool m_settingsSaved = false;
};
