// New, Load (text files, archives, fortune files), Save as text, editing the
// slots, and unsaved changes at the end. Pack is in pack_command.cpp.

#include "editor_commands.h"

#include "application.h"
#include "archive_ops.h"
#include "atomic_file.h"
#include "document_files.h"
#include "editor_identity.h"
#include "editor_texts.h"
#include "fortune_format.h"
#include "paths.h"
#include "qt_text.h"
#include "rule_texts.h"
#include "seams.h"
#include "undo_steps.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Built when asked for, so that it reads in the user's language.
QString openFilter()
{
    return EditorCommands::tr("Tutti i tipi|*.txt;*.pak|") + kTextFileType.toString() + u'|'
        + kArchiveFileType.toString() + u'|' + EditorCommands::tr("File fortune|*");
}
// Fortune files have no extension of their own: the chosen filter says what the file is.
constexpr UiText kFortuneFilter = UI_TEXT("EditorCommands", "File fortune (*)");
// The steps the history keeps; older ones are let go.
constexpr int kHistorySteps = 1000;
// A longer list of skipped entries would not fit a message box.
constexpr int kListedSkips = 20;

constexpr UiText kDiscardQuestion
    = UI_TEXT("EditorCommands", "Il file non è stato salvato, le modifiche andranno perse, continuo?");
constexpr UiText kCloseQuestion
    = UI_TEXT("EditorCommands", "Le modifiche non sono state salvate. Salvarle prima di chiudere?");
constexpr UiText kRecoveryQuestion = UI_TEXT("EditorCommands",
    "L'ultima volta l'editor è stato chiuso con modifiche non salvate, che sono state "
    "conservate. Recuperarle? (Rispondendo No andranno perse.)");

QString skipReason(FortuneSkipReason reason)
{
    return QString::fromStdString(FortuneSkipText(reason));
}

QString applicationTitle()
{
    return EditorIdentity::kApplicationTitle;
}

} // namespace

namespace {

// Changes are written aside at most this long after they were made.
constexpr int kAutosaveMilliseconds = 30000;

int autosaveInterval()
{
    // Tests of the real program wait for far less than the usual interval.
    bool ok = false;
    const int forced = qEnvironmentVariableIntValue("VLEDIT_TEST_AUTOSAVE_MS", &ok);
    return ok && forced > 0 ? forced : kAutosaveMilliseconds;
}

} // namespace

EditorCommands::EditorCommands(const EditorPaths& paths, QWidget* owner)
    : m_paths(paths)
    , m_owner(owner)
    , m_recent(paths.settingsFile)
{
    // Plenty to undo, and a bound on what the history holds (a sort keeps 20 kB).
    m_history.setUndoLimit(kHistorySteps);
    // Every step made or taken back says the modified state (a save says it itself).
    connect(&m_history, &QUndoStack::indexChanged, this, &EditorCommands::followHistory);
    // An in-place save (a file with several names, in a folder that takes no new
    // ones) keeps its copy of the old content with the editor's own files when it
    // cannot keep it beside the file: a load finds it there and offers it back.
    if (!m_paths.settingsFile.isEmpty())
        setOldContentFolder(toNative(QFileInfo(m_paths.settingsFile).absolutePath()));
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(autosaveInterval());
    connect(&m_autosave, &QTimer::timeout, this, &EditorCommands::autosave);
    connect(&m_document, &EditorDocument::rowsChanged, this, &EditorCommands::scheduleAutosave);
}

EditorCommands::~EditorCommands()
{
    // The history empties itself as it goes and would signal a clean state to
    // listeners that are gone by then.
    m_history.disconnect();
}

void EditorCommands::startFreshHistory()
{
    // The caller says the new modified state itself, once.
    m_startingFresh = true;
    m_history.clear();
    m_startingFresh = false;
}

void EditorCommands::setModified(bool modified)
{
    m_document.setModified(modified);
    // A new change was never agreed to be lost.
    if (modified) {
        m_discardAgreed = m_endingUnasked = false;
        scheduleAutosave();
    } else {
        dropOwnRecoveryFile();
    }
    emit modifiedChanged(modified);
}

void EditorCommands::followHistory()
{
    if (m_startingFresh)
        return;
    // A new change, or one taken back, was never agreed to be lost.
    m_discardAgreed = m_endingUnasked = false;
    // Back at the saved state (or at the loaded one) is unmodified.
    setModified(!m_history.isClean());
}

void EditorCommands::scheduleAutosave()
{
    // Started by the first change and not pushed back by the next ones: the
    // changes are kept aside within the interval however long the typing goes on.
    if (m_document.isModified() && !m_autosave.isActive() && !m_terminating)
        m_autosave.start();
}

void EditorCommands::autosave()
{
    if (!m_document.isModified() || m_terminating || m_endingUnasked)
        return;
    keepChangesAside();
}

void EditorCommands::dropOwnRecoveryFile()
{
    m_autosave.stop();
    if (m_endingUnasked)
        return;
    setRecoveryProblem({});
    if (m_recoveryPath.isEmpty())
        return;
    QFile::remove(m_recoveryPath);
    m_recoveryPath.clear();
    m_recoveryWritten = false;
}

void EditorCommands::setRecoveryProblem(const QString& problem)
{
    if (problem == m_recoveryProblem)
        return;
    m_recoveryProblem = problem;
    emit recoveryProblemChanged(problem);
}

bool EditorCommands::askDiscard()
{
    return Seams::dialogs().questionDefaultNo(m_owner, kConfirmTitle, kDiscardQuestion);
}

void EditorCommands::record(std::unique_ptr<QUndoCommand> step)
{
    m_history.push(step.release());
}

void EditorCommands::editRow(int row, const std::function<void()>& change)
{
    if (row < 0)
        return;
    const RowContent before = m_document.rowContent(row);
    change();
    if (m_document.rowContent(row) == before)
        return;
    record(std::make_unique<RowStep>(m_document, row, before, m_visit));
}

void EditorCommands::undo()
{
    sealEdit();
    if (!m_history.canUndo())
        return;
    const int row = rowOfStep(m_history.command(m_history.index() - 1));
    m_history.undo();
    emit historyMoved(row);
}

void EditorCommands::redo()
{
    sealEdit();
    if (!m_history.canRedo())
        return;
    const int row = rowOfStep(m_history.command(m_history.index()));
    m_history.redo();
    emit historyMoved(row);
}

EditorCommands::OverwriteCheck EditorCommands::checkOverwrite(QWidget* parent, const QString& path)
{
    if (!m_document.isSourceFile(path))
        return OverwriteCheck::Go;
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // The slots hold only the first part of the file: written over, the rest would be gone.
    if (const int leftOut = m_document.leftOut(); leftOut > 0 && QFileInfo::exists(path)) {
        const int total = m_document.sourceTotal();
        const QString text = m_document.sourceIsArchive()
            ? tr("Il file %1 contiene %2 voci: salvandoci sopra se ne perderebbero %3. Scegli un altro nome.")
            : m_document.sourceTotalExact()
            ? tr("Il file %1 contiene %2 righe: salvandoci sopra se ne perderebbero %3. Scegli un altro nome.")
            : tr("Il file %1 contiene almeno %2 righe: salvandoci sopra se ne perderebbero almeno %3. "
                 "Scegli un altro nome.");
        Seams::dialogs().warning(parent, applicationTitle(), text.arg(shown).arg(total).arg(leftOut));
        return OverwriteCheck::Refused;
    }
    if (m_document.sourceChangedOnDisk()
        && !Seams::dialogs().questionDefaultNo(parent, kConfirmTitle,
            tr("Il file %1 è stato modificato da un altro programma dopo l'apertura. Sovrascriverlo?").arg(shown)))
        return OverwriteCheck::Declined;
    return OverwriteCheck::Go;
}

void EditorCommands::newDocument()
{
    sealEdit();
    if (m_document.isModified() && !askDiscard())
        return;
    m_document.startUntitled(m_paths.programFolder);
    startFreshHistory();
    setModified(false);
    emit documentReplaced(Replacement::Emptied, 0);
}

void EditorCommands::load()
{
    sealEdit();
    if (m_document.isModified() && !askDiscard())
        return;
    if (m_document.folder().isEmpty())
        m_document.setFolder(m_paths.programFolder);
    // The dialog starts on the file chosen last, if any.
    const QString start = m_document.folder() + m_lastOpenedName;
    QString filter;
    const QString chosen = Seams::dialogs().openFileNameAndFilter(
        m_owner, tr("Apri"), start, qtFileFilter(openFilter()), u"txt"_s, &filter, {m_paths.collectionFolder});
    if (chosen.isEmpty())
        return;
    m_lastOpenedName = fromNative(ExtractFileName(toNative(chosen)));

    loadFile(chosen, chosenFileKind(m_lastOpenedName, filter == kFortuneFilter.toString()));
}

void EditorCommands::openFile(const QString& path)
{
    openPath(
        path, [](const QString& absolute) { return isArchiveFile(absolute) ? FileKind::Archive : FileKind::Text; });
}

void EditorCommands::openByContent(const QString& path)
{
    openPath(path, fileKindByContent);
}

void EditorCommands::openPath(const QString& path, const std::function<FileKind(const QString&)>& kindOf)
{
    sealEdit();
    if (m_document.isModified() && !askDiscard())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_lastOpenedName = fromNative(ExtractFileName(toNative(absolute)));
    loadFile(absolute, kindOf(absolute));
}

void EditorCommands::offerOldContent(const QString& path)
{
    const std::string native = toNative(path);
    if (findOldContentCopy(native).empty())
        return;
    const QString question = tr("Il salvataggio di %1 è stato interrotto e ne è rimasto il contenuto precedente. "
                                "Ripristinarlo? (Rispondendo No il file resta com'è.)")
                                 .arg(QDir::toNativeSeparators(path));
    // No keeps the file as it is, and the copy for a later answer.
    if (Seams::dialogs().questionDefaultNo(m_owner, kConfirmTitle, question))
        Application::runGuarded([&native] { restoreOldContentCopy(native); });
}

void EditorCommands::loadFile(const QString& chosen, FileKind kind)
{
    offerOldContent(chosen);
    // The document changes only when the file was read completely; until then
    // the window shows what it showed.
    LoadResult result;
    std::vector<FortuneSkip> skipped;
    {
        const ProgressRun progress(*this);
        switch (kind) {
        case FileKind::Fortune:
            result = m_document.loadFortuneFile(chosen, progress.report(), skipped);
            break;
        case FileKind::Archive:
            result = m_document.openArchive(
                chosen, [this] { return askPassword(); }, progress.report());
            break;
        case FileKind::Text:
            result = m_document.loadTextFile(chosen, progress.report());
            break;
        case FileKind::Other:
            m_document.loadNothing(chosen);
            result.done = true;
            break;
        }
    }
    // Ended while the file was read: the program is closing, and nobody reads a box.
    if (m_terminating)
        return;
    if (result.wrongPassword)
        Seams::dialogs().information(m_owner, applicationTitle(), tr("La password inserita è errata!"));
    if (!result.done)
        return;
    startFreshHistory();
    setModified(false);
    if (kind != FileKind::Other)
        m_recent.add(chosen);
    emit documentReplaced(kind == FileKind::Other ? Replacement::LoadedUnnamed : Replacement::Loaded, result.count);
    if (kind != FileKind::Other)
        emit commandSucceeded(result.count == 1 ? tr("1 voce caricata") : tr("%1 voci caricate").arg(result.count));
    if (kind == FileKind::Fortune)
        tellFortuneSkips(skipped, result, chosen);
    else if (result.more)
        tellLeftOut(result, kind == FileKind::Archive);
    // Changes to this file kept beside it by a run that found no other place for them.
    if (!m_terminating)
        offerRecoveryFiles(m_paths.recoveryFilesBeside(m_document.folder(), m_document.name()));
}

std::optional<QString> EditorCommands::askPassword()
{
    bool ok = false;
    const QString typed = Seams::dialogs().inputText(
        m_owner, tr("Archivio protetto da password"), tr("Inserire la password"), QLineEdit::Password, 0, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

void EditorCommands::tellLeftOut(const LoadResult& result, bool archive)
{
    const QString text = archive
        ? tr("L'archivio contiene %1 voci: sono state caricate le prime %2, %3 non sono state caricate.")
              .arg(result.total)
              .arg(SlotCount)
              .arg(result.total - SlotCount)
        : tr("Il file contiene più di %1 righe: sono state caricate le prime %1.").arg(SlotCount);
    Seams::dialogs().information(m_owner, applicationTitle(), text);
}

void EditorCommands::tellFortuneSkips(
    const std::vector<FortuneSkip>& skipped, const LoadResult& result, const QString& path)
{
    const QString name = fromNative(ExtractFileName(toNative(path)));
    QStringList skips;
    for (const FortuneSkip& skip : skipped)
        skips << tr("%1, riga %2: %3").arg(name).arg(skip.line).arg(skipReason(skip.reason));
    const int loaded = result.count;
    const int leftOut = result.total - loaded;
    if (skips.isEmpty() && leftOut == 0)
        return;
    QString text = tr("%1 voci caricate, %2 scartate.").arg(loaded).arg(skips.size());
    if (leftOut > 0)
        text += u'\n'
            + tr("Il file contiene %1 voci: le ultime %2 non sono state caricate.").arg(result.total).arg(leftOut);
    if (!skips.isEmpty()) {
        text += u"\n\n"_s + tr("Voci scartate (mai tagliate):") + u'\n' + skips.mid(0, kListedSkips).join(u'\n');
        if (skips.size() > kListedSkips)
            text += u'\n' + tr("... e altre %1").arg(skips.size() - kListedSkips);
    }
    Seams::dialogs().information(m_owner, applicationTitle(), text);
}

bool EditorCommands::saveText()
{
    sealEdit();
    QString proposed = textNameFor(m_document.folder(), m_document.name());
    for (;;) {
        const QString chosen = Seams::dialogs().saveFileName(
            m_owner, kSaveAsCaption, proposed, m_document.folder(), qtFileFilter(kTextFileType), u"txt"_s, true);
        if (chosen.isEmpty())
            return false;
        QString freeName;
        if (writeTextFile(chosen, &freeName))
            return true;
        if (freeName.isEmpty())
            return false;
        // Refused: the dialog again, on a name that is free.
        proposed = freeName;
    }
}

bool EditorCommands::writeTextFile(const QString& chosen, QString* freeName)
{
    if (holdsArchive(chosen)) {
        const QString name = fromNative(ExtractFileName(toNative(chosen)));
        if (!Seams::dialogs().questionDefaultNo(
                m_owner, kConfirmTitle, tr("%1 è un archivio velaria: sostituirlo con un file di testo?").arg(name)))
            return false;
    }
    switch (checkOverwrite(m_owner, chosen)) {
    case OverwriteCheck::Declined:
        return false;
    case OverwriteCheck::Refused:
        if (freeName)
            *freeName = freeNameBeside(chosen);
        return false;
    case OverwriteCheck::Go:
        break;
    }
    const int changedRows = m_document.saveTextFile(chosen);
    m_history.setClean();
    setModified(false);
    emit commandSucceeded(tr("File di testo salvato: %1").arg(fromNative(ExtractFileName(toNative(chosen)))));
    if (changedRows > 0 && !m_terminating) {
        const QString text = changedRows == 1
            ? tr("1 riga conteneva tabulazioni, a capo o caratteri nulli, sostituiti da spazi.")
            : tr("%1 righe contenevano tabulazioni, a capo o caratteri nulli, sostituiti da spazi.").arg(changedRows);
        Seams::dialogs().information(m_owner, applicationTitle(), text);
    }
    return true;
}

void EditorCommands::editText(int row, const QString& text)
{
    editRow(row, [&] { m_document.setText(row, cp1252Bytes(text)); });
}

void EditorCommands::editAuthor(int row, const QString& author)
{
    editRow(row, [&] { m_document.setAuthor(row, cp1252Bytes(author)); });
}

void EditorCommands::keepText(int row, const QString& text)
{
    if (row >= 0)
        m_document.setText(row, cp1252Bytes(text));
    sealEdit();
}

void EditorCommands::keepAuthor(int row, const QString& author)
{
    if (row >= 0)
        m_document.setAuthor(row, cp1252Bytes(author));
    sealEdit();
}

void EditorCommands::clearRow(int row)
{
    sealEdit();
    editRow(row, [&] { m_document.clearRow(row); });
    sealEdit();
}

void EditorCommands::sortBy(int column)
{
    sealEdit();
    const SortState before = m_document.sortState();
    std::vector<int> order = m_document.sortBy(column);
    if (!order.empty())
        record(std::make_unique<SortStep>(m_document, before, std::move(order)));
}

bool EditorCommands::saveBeforeClosing()
{
    if (!m_document.hasTextFile())
        return saveText();
    // Its own file may not be written over (only part of it was loaded): the save dialog then proposes a free name.
    QString freeName;
    if (writeTextFile(fromNative(WithTrailingSeparator(toNative(m_document.folder()))) + m_document.name(), &freeName))
        return true;
    return !freeName.isEmpty() && saveText();
}

bool EditorCommands::mayClose()
{
    if (m_terminating)
        return true;
    sealEdit();
    // Unsaved changes are never dropped without a word: the user says whether they
    // go, and Enter keeps them.
    if (m_document.isModified() && !m_discardAgreed && !m_endingUnasked) {
        switch (Seams::dialogs().askSaveDiscardCancel(m_owner, kConfirmTitle, kCloseQuestion)) {
        case Dialogs::Answer::Save: {
            // A save that fails says why and keeps the editor open.
            bool saved = false;
            Application::runGuarded([&] { saved = saveBeforeClosing(); });
            if (!saved)
                return false;
            break;
        }
        case Dialogs::Answer::Discard:
            break;
        default:
            return false;
        }
    }
    // Changes kept aside for a session end that did not happen are not to be offered later.
    if (m_recoveryWritten && !m_endingUnasked)
        QFile::remove(m_recoveryPath);
    m_autosave.stop();
    return true;
}

std::optional<QString> EditorCommands::keepChangesAside()
{
    // The lock tells an editor started meanwhile that this file's run is not over.
    if (!m_recoveryLock) {
        m_recoveryLock = std::make_unique<QLockFile>(m_paths.recoveryLockFile());
        m_recoveryLock->setStaleLockTime(0);
        m_recoveryLock->tryLock(0);
    }
    // Beside the settings; when that folder takes no file, in the session's runtime
    // folder; then beside the document itself, a hidden file.
    QStringList places{m_paths.recoveryFile(), m_paths.runtimeRecoveryFile()};
    if (!m_document.folder().isEmpty())
        places << EditorPaths::recoveryFileBeside(m_document.folder(), m_document.name());
    QStringList failures;
    for (const QString& place : std::as_const(places)) {
        if (place.isEmpty())
            continue;
        try {
            m_document.writeRecoveryFile(place);
        } catch (const std::exception& error) {
            failures << QDir::toNativeSeparators(place) + u": "_s + QString::fromUtf8(error.what());
            continue;
        }
        if (!m_recoveryPath.isEmpty() && m_recoveryPath != place)
            QFile::remove(m_recoveryPath);
        m_recoveryPath = place;
        m_recoveryWritten = true;
        setRecoveryProblem({});
        return std::nullopt;
    }
    const QString problem = failures.isEmpty() ? tr("nessuna cartella disponibile") : failures.join(u'\n');
    setRecoveryProblem(problem);
    return problem;
}

bool EditorCommands::sessionMayEnd(bool mayAsk)
{
    if (!m_document.isModified() || m_discardAgreed)
        return true;
    if (mayAsk) {
        m_discardAgreed = askDiscard();
        return m_discardAgreed;
    }
    // No one to ask: the changes are kept aside and offered at the next start.
    if (const std::optional<QString> failure = keepChangesAside()) {
        // They could not be: the editor stays, and says so once the session
        // manager has its answer.
        const QString text = tr("Le modifiche non salvate non possono essere conservate in %1:\n%2\n\n"
                                "L'editor resta aperto: salvarle prima di uscire.")
                                 .arg(QDir::toNativeSeparators(m_paths.recoveryFile()), *failure);
        QTimer::singleShot(0, this, [this, text] { Seams::dialogs().warning(m_owner, applicationTitle(), text); });
        return false;
    }
    m_endingUnasked = true;
    return true;
}

bool EditorCommands::endWithoutAsking()
{
    m_terminating = true;
    m_autosave.stop();
    bool kept = true;
    if (m_document.isModified()) {
        // Nobody is there to read a box: the reason goes to standard error.
        if (const std::optional<QString> failure = keepChangesAside()) {
            kept = false;
            std::fprintf(stderr, "%s: %s:\n%s\n", qPrintable(QCoreApplication::applicationName()),
                qPrintable(tr("le modifiche non salvate non possono essere conservate")), qPrintable(*failure));
        }
    }
    m_endingUnasked = true;
    return kept;
}

void EditorCommands::offerRecovery()
{
    // Also what was kept beside a document of the program's folder (such as an
    // untitled one) when no other place took it.
    offerRecoveryFiles(m_paths.recoveryFilesToOffer() + m_paths.recoveryFilesBeside(m_paths.programFolder));
}

void EditorCommands::offerRecoveryFiles(const QStringList& files)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // Yes keeps the changes: it is the default, and No the answer that loses them.
        const bool wanted = Seams::dialogs().ask(m_owner,
                                {kConfirmTitle, kRecoveryQuestion, {Dialogs::Answer::Yes, Dialogs::Answer::No},
                                    Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::No})
            == Dialogs::Answer::Yes;
        // Ended while asking: the question had no answer, so the changes wait for the next start.
        if (m_terminating)
            return;
        if (!wanted) {
            removeRecoveryFile(path);
            continue;
        }
        if (recover(path)) {
            // One document at a time: the others wait for the next start.
            if (const qsizetype others = files.size() - i - 1; others > 0)
                Seams::dialogs().information(m_owner, applicationTitle(),
                    others == 1 ? tr("Sono conservate anche le modifiche non salvate di un'altra sessione "
                                     "dell'editor: saranno proposte al prossimo avvio.")
                                : tr("Sono conservate anche le modifiche non salvate di altre %1 sessioni "
                                     "dell'editor: saranno proposte al prossimo avvio.")
                                      .arg(others));
            return;
        }
    }
}

namespace {

// "riga 3 non leggibile: ignorata", "righe 3, 7 non leggibili: ignorate"; a long list is cut.
QString describeUnreadable(const std::vector<int>& lines)
{
    constexpr std::size_t kListed = 10;
    QStringList numbers;
    for (std::size_t i = 0; i < std::min(lines.size(), kListed); ++i)
        numbers << QString::number(lines[i]);
    if (lines.size() > kListed)
        numbers << EditorCommands::tr("e altre %1").arg(lines.size() - kListed);
    return lines.size() == 1 ? EditorCommands::tr("riga %1 non leggibile: ignorata").arg(numbers.constFirst())
                             : EditorCommands::tr("righe %1 non leggibili: ignorate").arg(numbers.join(u", "_s));
}

} // namespace

bool EditorCommands::recover(const QString& path)
{
    return Application::runGuarded([this, &path] {
        LoadResult result;
        int damagedRows = 0;
        std::vector<int> unreadableLines;
        {
            const ProgressRun progress(*this);
            result = m_document.loadRecoveryFile(path, progress.report(), damagedRows, unreadableLines);
        }
        // What was recovered is not saved anywhere: it keeps the name of the file it
        // came from, when the recovery file names one, else it is untitled.
        if (m_document.sourcePath().isEmpty())
            m_document.nameUntitled(m_paths.programFolder);
        startFreshHistory();
        setModified(false);
        emit documentReplaced(Replacement::Loaded, result.count);
        // No step leads back to a saved state.
        m_history.resetClean();
        setModified(true);
        if (m_terminating)
            return; // the file keeps the changes until they are offered again
        removeRecoveryFile(path);
        QStringList notes;
        if (damagedRows > 0)
            notes << (damagedRows == 1
                    ? tr("1 riga delle modifiche recuperate conteneva caratteri illeggibili, sostituiti da \"?\".")
                    : tr("%1 righe delle modifiche recuperate contenevano caratteri illeggibili, sostituiti da \"?\".")
                          .arg(damagedRows));
        if (!unreadableLines.empty())
            notes << tr("File delle modifiche recuperate: %1.").arg(describeUnreadable(unreadableLines));
        if (!notes.isEmpty())
            Seams::dialogs().information(m_owner, applicationTitle(), notes.join(u'\n'));
    });
}

void EditorCommands::removeRecoveryFile(const QString& path)
{
    QFile::remove(path);
    const QString lock = m_paths.lockFileOf(path);
    if (!lock.isEmpty() && lock != m_paths.recoveryLockFile())
        QFile::remove(lock);
}
