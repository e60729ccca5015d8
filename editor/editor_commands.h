#pragma once

// What the editor's commands do, apart from the window that offers them: New,
// Load, Save as text, Pack, editing the slots, and what happens to unsaved
// changes when the editor closes or the session ends. It owns the one document
// and its history (undo and redo), and the list of files opened last,
// asks its questions through the dialog seams (seams.h) and shows the progress
// of a long command; it holds no widgets of its own, so tests drive it directly.

#include "document_files.h"
#include "editor_document.h"
#include "editor_paths.h"
#include "progress_window.h"
#include "recent_files.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <vector>

class QLockFile;
class QWidget;

class EditorCommands : public QObject
{
    Q_OBJECT
public:
    // How the document was replaced, which says what the window shows afresh.
    enum class Replacement {
        Emptied, // "Nuovo": empty and untitled; the list stays where it was scrolled
        Loaded, // a file was read: the caption names it, the list goes back to its top
        LoadedUnnamed, // a file of neither kind: emptied, the caption stays as it was
    };

    // `owner` owns the dialogs, and the progress window is centred on it.
    EditorCommands(const EditorPaths& paths, QWidget* owner);
    ~EditorCommands() override;

    EditorDocument& document() { return m_document; }
    const EditorDocument& document() const { return m_document; }
    const EditorPaths& paths() const { return m_paths; }
    // The progress window of the command running now, or null.
    ProgressWindow* progressWindow() const { return m_progress ? m_progress->window() : nullptr; }

    // The toolbar's commands. Each asks the discard question first when changes would be lost.
    void newDocument();
    void load();
    // A file named on the command line: an archive (by its ".pak" name or its
    // signature, asking its password as load() does) or else a text file.
    void openFile(const QString& path);
    // A file dropped on the window or chosen among the recent ones: read as what it
    // holds (fileKindByContent), after the discard question.
    void openByContent(const QString& path);
    // "Salva (testo)": true when the document was written.
    bool saveText();
    void pack();

    // The history of the changes to the rows: undo and redo take the last change
    // back and make it again. Loading and New start a fresh history; a save marks
    // where the document is unmodified.
    QUndoStack& history() { return m_history; }
    void undo();
    void redo();
    // The memo or the author box was left (or the selected row changed): the next
    // keystroke there starts a new step of the history.
    void sealEdit() { ++m_visit; }
    const RecentFiles& recentFiles() const { return m_recent; }

    // The user typed into row `row` (-1: no row selected): the document is modified.
    void editText(int row, const QString& text);
    void editAuthor(int row, const QString& author);
    // Leaving the memo or the author box writes it back; that is no new change.
    void keepText(int row, const QString& text);
    void keepAuthor(int row, const QString& author);
    // "Elimina": empties the row (one step of the history).
    void clearRow(int row);
    // A click on the header's TextColumn or AuthorColumn: again turns the order round.
    void sortBy(int column);

    // The window is closing: with unsaved changes, asks whether to save them (Save,
    // the default, saves as Save as text would; Discard lets them go; Cancel keeps
    // the editor). False when the editor stays, also when the save failed or was cancelled.
    bool mayClose();
    // The session is ending. With changes, asks the discard question when it may
    // (false: the user keeps the editor), else keeps the changes in the recovery file.
    bool sessionMayEnd(bool mayAsk);
    // Ending without a question (a termination signal): the changes go to the
    // recovery file. False when there were changes and no place took them.
    bool endWithoutAsking();
    // Where the changes were last kept aside by this run (empty: nowhere yet).
    const QString& recoveryPath() const { return m_recoveryPath; }
    // At start: a recovery file left by a session that ended unasked is offered.
    void offerRecovery();

signals:
    // The whole document is another one; `count` is the number the status bar shows.
    void documentReplaced(EditorCommands::Replacement how, int count);
    // The document's modified state was set (also to the value it had).
    void modifiedChanged(bool modified);
    // A load, a save or a pack ended well: one line that says so, for the status
    // bar and for a screen reader (which never sees the progress window's last words).
    void commandSucceeded(const QString& outcome);
    // An undo or a redo changed row `row`, or every row when -1 (a sort).
    void historyMoved(int row);
    // The changes could not be kept aside anywhere (`problem` says why), or empty
    // once they could again: the user should save them.
    void recoveryProblemChanged(const QString& problem);

private:
    // The progress of the command running now: the one place its window is opened
    // and closed (when this ends, whether the command completed or threw).
    class ProgressRun
    {
    public:
        explicit ProgressRun(EditorCommands& commands)
            : m_commands(commands)
        {
            m_commands.m_progress.emplace(m_commands.m_owner);
        }
        ~ProgressRun() { m_commands.m_progress.reset(); }
        ProgressRun(const ProgressRun&) = delete;
        ProgressRun& operator=(const ProgressRun&) = delete;

        ProgressReport report() const
        {
            return [&commands = m_commands](const QString& message) { commands.m_progress->report(message); };
        }

    private:
        EditorCommands& m_commands;
    };
    using FileKind = DocumentFileKind;

    void setModified(bool modified);
    void followHistory();
    // New, a load, a recovery: the history starts afresh.
    void startFreshHistory();
    // A change of one row, made by `change`, becomes a step of the history.
    void editRow(int row, const std::function<void()>& change);
    void record(std::unique_ptr<QUndoCommand> step);
    // The discard question, then `path` read as `kindOf` says.
    void openPath(const QString& path, const std::function<FileKind(const QString&)>& kindOf);
    // Writes the document as a text file at `path` (asking first when it holds an
    // archive or changed on disk); true when written. When `path` may not be
    // written over, `freeName` gets a free name to propose instead.
    bool writeTextFile(const QString& path, QString* freeName = nullptr);
    // Save, as the answer to the close question: to the document's own text file,
    // else through the save dialog.
    bool saveBeforeClosing();
    // The discard question; true when the user lets the changes go.
    bool askDiscard();
    // Before writing `path` (the boxes owned by `parent`): Refused when it is the
    // source and the document does not hold all of it (the box says why); Declined
    // when another program changed the source since and the user keeps it.
    enum class OverwriteCheck { Go, Refused, Declined };
    OverwriteCheck checkOverwrite(QWidget* parent, const QString& path);
    // Pack's write, run from the pack dialog's "Salva": true once the archive is
    // written; else the dialog stays open (with another name in `path` to propose).
    bool packInto(QWidget* dialog, QString& path, const HeaderRec& header);
    // Writes the changes to this run's recovery file, or where it can when that
    // place takes none; the reason when no place did.
    std::optional<QString> keepChangesAside();
    // A change starts the countdown to the next write of the recovery file.
    void scheduleAutosave();
    void autosave();
    // The recovery file written by this run is of no more use (the changes were saved or let go).
    void dropOwnRecoveryFile();
    void setRecoveryProblem(const QString& problem);
    // Offers each file in turn until one is taken.
    void offerRecoveryFiles(const QStringList& files);
    // Loads a recovery file offered at start; false when it could not be read (the box said why).
    bool recover(const QString& path);
    void removeRecoveryFile(const QString& path);
    std::optional<QString> askPassword();
    // A save of `path` that was cut short left the file's old content aside: offered back.
    void offerOldContent(const QString& path);
    // Load's steps after the file has been chosen.
    void loadFile(const QString& path, FileKind kind);
    void tellLeftOut(const LoadResult& result, bool archive);
    void tellFortuneSkips(const std::vector<FortuneSkip>& skipped, const LoadResult& result, const QString& path);
    QString proposedArchiveName() const;

    EditorPaths m_paths;
    QWidget* m_owner;
    EditorDocument m_document;
    QUndoStack m_history;
    bool m_startingFresh = false;
    int m_visit = 0; // the visit to the memo or the author box that typing belongs to
    RecentFiles m_recent;
    std::optional<ProgressScope> m_progress;
    QString m_lastOpenedName;
    bool m_discardAgreed = false; // the user agreed to lose the changes when the session ends
    bool m_endingUnasked = false; // the changes are in the recovery file; closing asks nothing
    bool m_recoveryWritten = false; // by this run
    bool m_terminating = false; // a termination signal came: the program ends, asking nothing
    std::unique_ptr<QLockFile> m_recoveryLock; // held from the first write of the recovery file
    QString m_recoveryPath; // where this run's recovery file was written
    QString m_recoveryProblem; // why the changes could not be kept aside, while they could not
    QTimer m_autosave;
};
