#pragma once

// The editor's main window: the toolbar, the font strip, the memo and author
// box editing the selected slot, and the list of the 5000 slots with its
// header, over the one document it owns for the whole run.

#include "editor_document.h"

#include <array>
#include <memory>
#include <optional>
#include <QMainWindow>
#include <QString>

class FindBar;
class IniFile;
class MemoEdit;
class QComboBox;
class QHeaderView;
class QLabel;
class QSplitter;
class QTableView;
class QToolButton;
class RecentFontComboBox;
class SlotListModel;
class TiledWallpaper;
class TKeysHelp;
class TSmallMsg;

// Where the editor keeps its things: its folder (the default folder of the
// file dialogs and of New) and its settings file.
struct EditorPaths
{
    // Where file dialogs start before the user has chosen a file: the program's
    // folder when it is portable, the home folder when it is installed. Ends
    // with the path separator.
    QString programFolder;
    QString settingsFile;

    // The running program's places (program_places.h).
    static EditorPaths ofProgram();
    // A given folder, with the settings file the program would have there.
    static EditorPaths inFolder(const QString& folder);
    // Where the changes of a session that ended unasked are kept, beside the settings.
    QString recoveryFile() const;
};

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DefaultMemoAreaHeight = 94;

    explicit TMainForm(const EditorPaths& paths = EditorPaths::ofProgram(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // Commands of the toolbar and the button strip.
    void NewBtnClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void PackBtnClick();
    void DeleBtnClick();
    // Opens a file named on the command line: an archive (by its ".pak" name or
    // its signature, asking its password as Load does) or else a text file.
    void openFile(const QString& path);

    // List, memo, author box, header and fonts.
    void LBClick();
    void MemoChange();
    void MemoExit();
    void AutorCBChange(const QString& text);
    void AutorCBExit();
    void HeaderSectionClick(int section);
    void FontCBChange(const QString& family);
    void SizeCBChange(int index);
    void FormResize();
    // The exit steps: window placement, then the font settings.
    void FormDestroy();
    // The session is ending. With changes, asks the discard question when it may
    // (false: the user keeps the editor), else keeps the changes in the recovery file.
    bool sessionMayEnd(bool mayAsk);
    // A termination signal: changes go to the recovery file, then the window closes.
    void endWithoutAsking();
    // At start: a recovery file left by a session that ended unasked is offered.
    void offerRecovery();

    void ResetDocument();
    int CountFilled() const { return m_document.CountFilled(); }
    void ShowProgress(const QString& message);
    void CloseProgress();
    // The fonts, from the settings file read at start.
    void LoadEditorSettings(const IniFile& ini);
    void SaveEditorSettings();

    EditorDocument& document() { return m_document; }
    const EditorDocument& document() const { return m_document; }
    SlotListModel* slotModel() const { return m_model; }
    TSmallMsg* progressWindow() const { return m_progress.get(); }
    const EditorPaths& paths() const { return m_paths; }
    // The selected row (slot index), or -1.
    int selectedRow() const;
    void selectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Controls, named as the rest of the system knows them.
    TiledWallpaper* Toolbar = nullptr;
    QToolButton* NewBtn = nullptr;
    QToolButton* LoadBtn = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* PackBtn = nullptr;
    RecentFontComboBox* FontCB = nullptr;
    QComboBox* SizeCB = nullptr;
    MemoEdit* Memo = nullptr;
    QComboBox* AutorCB = nullptr;
    QSplitter* Splitter1 = nullptr;
    QToolButton* DeleBtn = nullptr;
    QTableView* LB = nullptr;
    QHeaderView* Header = nullptr;
    std::array<QLabel*, 5> StatusPanels{};

    void buildWindow();
    QWidget* buildToolbar();
    QWidget* buildFontStrip();
    QWidget* buildTitleStrip();
    QWidget* buildMemoArea();
    QWidget* buildListArea();
    void buildStatusBar();
    void FormCreate();
    // Shortcuts, tooltips naming them, Tab order.
    void buildKeyboard();
    // The list's and the memo's own keys; true when the key was used.
    bool keyboardEvent(QObject* watched, QEvent* event);
    void showKeysHelp();

    void setModified(bool modified);
    void showCount(int count);
    void setDocumentCaption();
    void redrawList();
    void refuseCharacters();
    void fillAuthorBox();

    // The discard question; true when the user lets the changes go.
    bool askDiscard();
    void keepChangesAside();
    std::optional<QString> askPassword();
    // The finishing steps of a completed load; `named`: the caption names the file.
    void showLoadedDocument(int count, bool named);
    void tellLeftOut(const LoadResult& result, bool archive);
    QString proposedArchiveName() const;
    void tellFortuneSkips(const std::vector<FortuneSkip>& skipped, const LoadResult& result, const QString& path);
    enum class FileKind { Text, Archive, Fortune, Other };
    // Load's steps after the file has been chosen.
    void loadFile(const QString& path, FileKind kind);

    EditorPaths m_paths;
    EditorDocument m_document;
    SlotListModel* m_model = nullptr;
    std::unique_ptr<TSmallMsg> m_progress;
    TKeysHelp* m_keysHelp = nullptr;
    bool m_filling = false; // the program, not the user, is filling the memo or the author box
    bool m_destroyed = false;
    bool m_discardAgreed = false; // the user agreed to lose the changes when the session ends
    bool m_endingUnasked = false; // the changes are in the recovery file; closing asks nothing
    bool m_recoveryWritten = false; // by this run
    QString m_lastOpenedName;
    FindBar* m_findBar = nullptr;
};
