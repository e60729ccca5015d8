#pragma once

// The editor's main window: the toolbar, the font strip, the memo and author
// box editing the selected slot, and the list of the 5000 slots with its
// header, over the one document it owns for the whole run.

#include "editor_document.h"

#include <array>
#include <memory>
#include <QMainWindow>
#include <QString>

class MemoEdit;
class QComboBox;
class QHeaderView;
class QLabel;
class QSplitter;
class QTableView;
class QToolButton;
class RecentFontComboBox;
class SlotListModel;
class TiledStrip;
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

    void ResetDocument();
    int CountFilled() const { return m_document.CountFilled(); }
    void ShowProgress(const QString& message);
    void CloseProgress();
    void LoadEditorSettings();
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
    TiledStrip* Toolbar = nullptr;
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

    void setModified(bool modified);
    void showCount(int count);
    void setDocumentCaption();
    void redrawList();
    void refuseCharacters();
    void fillAuthorBox();

    // The two branches of Load; false ends the command without the finishing steps.
    void loadTextFile(const QString& path);
    bool loadArchive(const QString& path);
    enum class FileKind { Text, Archive, Other };
    // Load's steps after the file has been chosen.
    void loadFile(const QString& path, FileKind kind);
    void finishLoad();
    void tellLeftOut(int total, bool archive);

    EditorPaths m_paths;
    EditorDocument m_document;
    SlotListModel* m_model = nullptr;
    std::unique_ptr<TSmallMsg> m_progress;
    bool m_filling = false; // the program, not the user, is filling the memo or the author box
    bool m_destroyed = false;
    QString m_lastOpenedName;
    int m_leftOutTotal = 0; // lines or entries in the file last loaded
};

// "Caricamento....p%" for item i of n (rounded half to even).
QString loadingMessage(int index, int total);
