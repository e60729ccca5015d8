// New, Load (text files and archives), Save as text and the progress window.

#include "application.h"
#include "archive_ops.h"
#include "common_utils.h"
#include "fortune_format.h"
#include "main_form.h"
#include "qt_text.h"
#include "seams.h"
#include "slot_model.h"
#include "small_msg.h"
#include "text_input.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Names and patterns alternate, separated by bars. LoadBtnClick recognises the last entry by
// comparing the dialog's filter with kFortuneFilter, so the two texts have to be changed together.
const QString kOpenFilter
    = u"Tutti i tipi|*.txt;*.pak|File di testo (*.txt)|*.txt|Database velaria (*.pak)|*.pak|File fortune|*"_s;
// Fortune files have no extension of their own: the chosen filter says what the file is.
const QString kFortuneFilter = u"File fortune (*)"_s;
// A longer list of skipped entries would not fit a message box.
constexpr int kListedSkips = 20;

// The limits are put in from the constants, so the messages follow a change of either one.
QString skipReason(FortuneSkipReason reason)
{
    switch (reason) {
    case FortuneSkipReason::NoText:
        return u"attribuzione senza testo"_s;
    case FortuneSkipReason::TextTooLong:
        return u"testo oltre %1 caratteri"_s.arg(kMaxPlainText);
    case FortuneSkipReason::AuthorTooLong:
        return u"autore oltre %1 caratteri"_s.arg(kMaxPlainAuthor);
    case FortuneSkipReason::NotWindows1252:
        return u"un carattere che Windows-1252 non contiene"_s;
    }
    return {};
}
const QString kTextFilter = u"File di testo (*.txt)|*.txt"_s;

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

// The extension of a file name from its last dot, dot included ("" without a dot).
QString extensionOf(const QString& fileName)
{
    // The last dot counts: "elenco.v2.txt" gives ".txt". Letter case is kept, so callers decide
    // whether it matters.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

} // namespace

// The first call of a command creates the window and later calls reuse it; m_progress being null
// is what tells them apart. CloseProgress has to end the sequence, or the window stays open.
void TMainForm::ShowProgress(const QString& message)
{
    if (!m_progress) {
        m_progress = std::make_unique<TSmallMsg>();
        m_progress->centreOn(frameGeometry());
        m_progress->show();
        m_progress->setMessage(message);
        // Let the new window be drawn once; user input waits until the command ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Centred again on each call, even with an unchanged message, so that it follows a main window
    // that has moved.
    m_progress->centreOn(frameGeometry());
    // A percentage changes about once in fifty entries: repainting the same
    // text again would only cost time.
    if (m_progress->message() == message)
        return;
    m_progress->setMessage(message);
}

// Destroys the window, and does nothing when there is none, so a load that never reported progress
// can call it too.
void TMainForm::CloseProgress()
{
    m_progress.reset();
}

void TMainForm::NewBtnClick()
{
    // A refusal returns before anything is touched; an unmodified document is replaced without a
    // question.
    if (m_document.Modified && !askDiscard())
        return;
    m_document.DocHeader = HeaderRec{};
    m_document.DocName = u"Senza nome.txt"_s;
    m_document.DocFolder = m_paths.programFolder;
    setDocumentCaption();
    ResetDocument();
    redrawList();
}

void TMainForm::LoadBtnClick()
{
    if (m_document.Modified && !askDiscard())
        return;
    // The folder and the file name are joined below with nothing between them, so the folder has
    // to end in a separator.
    if (m_document.DocFolder.isEmpty())
        m_document.DocFolder = m_paths.programFolder;
    // The dialog starts on the file chosen last, if any.
    const QString start = m_document.DocFolder + m_lastOpenedName;
    QString filter;
    const QString chosen
        = Seams::dialogs().openFileNameAndFilter(this, u"Apri"_s, start, qtFileFilter(kOpenFilter), u"txt"_s, &filter);
    if (chosen.isEmpty())
        return;
    // Remembered before the load, so a file that fails to load is still the one proposed next
    // time.
    m_lastOpenedName = fromNative(ExtractFileName(toNative(chosen)));

    const QString extension = extensionOf(m_lastOpenedName);
    // The fortune filter wins over the name: "citazioni.txt" chosen under it is read as a fortune
    // file. The extensions are compared exactly, so "RACCOLTA.PAK" becomes FileKind::Other.
    loadFile(chosen,
        filter == kFortuneFilter     ? FileKind::Fortune
            : extension == u".pak"_s ? FileKind::Archive
            : extension == u".txt"_s ? FileKind::Text
                                     : FileKind::Other);
}

// Opens a path without a dialog. With no filter to go by, the choice is only between archive and
// text: a fortune file given here is read as text.
void TMainForm::openFile(const QString& path)
{
    if (m_document.Modified && !askDiscard())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_lastOpenedName = fromNative(ExtractFileName(toNative(absolute)));
    // The extension is compared in any letter case, and the file's signature is consulted only
    // when the extension does not settle it.
    const bool archive = extensionOf(absolute).compare(u".pak"_s, Qt::CaseInsensitive) == 0
        || StartsWithArchiveSignature(toNative(absolute));
    loadFile(absolute, archive ? FileKind::Archive : FileKind::Text);
}

// The common end of LoadBtnClick and openFile: the reader for the kind fills result, then the
// window is refreshed and what was left out is told. Callers have to ask about unsaved changes
// first, as nothing here does.
void TMainForm::loadFile(const QString& chosen, FileKind kind)
{
    // The document changes only when the file was read completely; until then
    // the window shows what it showed.
    const ProgressReport progress = [this](const QString& message) { ShowProgress(message); };
    LoadResult result;
    std::vector<FortuneSkip> skipped;
    try {
        switch (kind) {
        case FileKind::Fortune:
            result = m_document.loadFortuneFile(chosen, progress, skipped);
            break;
        case FileKind::Archive:
            result = m_document.openArchive(
                chosen, [this] { return askPassword(); }, progress);
            break;
        case FileKind::Text:
            result = m_document.loadTextFile(chosen, progress);
            break;
        case FileKind::Other:
            // No reader runs here, so done is set by hand; otherwise the check below would return
            // before the window is refreshed.
            m_document.loadNothing(chosen);
            result.done = true;
            break;
        }
    } catch (...) {
        // The progress window belongs to the form and not to this call, so unwinding would not
        // close it. The exception goes on to the caller.
        CloseProgress();
        throw;
    }
    if (result.wrongPassword)
        Seams::dialogs().information(this, applicationTitle(), u"La password inserita è errata!"_s);
    // An unfinished load leaves the list, fields and caption alone; only the progress window has
    // to go.
    if (!result.done) {
        CloseProgress();
        return;
    }
    // Comes before the messages, so they appear over the loaded document with the progress window
    // already closed.
    showLoadedDocument(result.count, kind != FileKind::Other);
    // The fortune message covers both skipped entries and those beyond the limit, so result.more
    // is looked at only for the other kinds.
    if (kind == FileKind::Fortune)
        tellFortuneSkips(skipped, result, chosen);
    else if (result.more)
        tellLeftOut(result, kind == FileKind::Archive);
}

// No value means the dialog was cancelled; an empty string means it was confirmed with nothing
// typed. The two must stay distinct for openArchive, which receives this answer.
std::optional<QString> TMainForm::askPassword()
{
    bool ok = false;
    const QString typed = Seams::dialogs().inputText(
        this, u"Archivio protetto da password"_s, u"Inserire la password"_s, QLineEdit::Password, 0, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

void TMainForm::showLoadedDocument(int count, bool named)
{
    // A file of neither kind leaves the caption as it was.
    if (named)
        setDocumentCaption();
    // True only while the two fields are emptied by code, which sets these changes apart from the
    // user's typing.
    m_filling = true;
    Memo->clear();
    AutorCB->setEditText(QString());
    m_filling = false;
    fillAuthorBox();
    // Comes after the fields are emptied, so whatever those changes did to the mark, the document
    // ends up unmodified.
    setModified(false);
    showCount(count);
    CloseProgress();
    redrawList();
    LB->clearSelection();
    LB->scrollToTop();
    selectRow(0);
    LBClick();
}

// Only the archive message uses result.total: with SlotCount + 3 entries it reports 3 not loaded.
// The text message says just that there are more lines than slots.
void TMainForm::tellLeftOut(const LoadResult& result, bool archive)
{
    const QString text = archive
        ? u"L'archivio contiene %1 voci: sono state caricate le prime %2, %3 non sono state caricate."_s
              .arg(result.total)
              .arg(SlotCount)
              .arg(result.total - SlotCount)
        : u"Il file contiene più di %1 righe: sono state caricate le prime %1."_s.arg(SlotCount);
    Seams::dialogs().information(this, applicationTitle(), text);
}

void TMainForm::tellFortuneSkips(const std::vector<FortuneSkip>& skipped, const LoadResult& result, const QString& path)
{
    const QString name = fromNative(ExtractFileName(toNative(path)));
    QStringList skips;
    for (const FortuneSkip& skip : skipped)
        skips << u"%1, riga %2: %3"_s.arg(name).arg(skip.line).arg(skipReason(skip.reason));
    const int loaded = result.count;
    // These are the entries beyond the limit. The total must not include skipped entries, or they
    // would be reported a second time as not loaded.
    const int leftOut = result.total - loaded;
    // A file loaded whole gets no message.
    if (skips.isEmpty() && leftOut == 0)
        return;
    QString text = u"%1 voci caricate, %2 scartate."_s.arg(loaded).arg(skips.size());
    if (leftOut > 0)
        text += u"\nIl file contiene %1 voci: le ultime %2 non sono state caricate."_s.arg(result.total).arg(leftOut);
    if (!skips.isEmpty()) {
        // With 30 skipped entries the first 20 are listed and the line after them reads "... e
        // altre 10"; with exactly 20 that line is absent.
        text += u"\n\nVoci scartate (mai tagliate):\n"_s + skips.mid(0, kListedSkips).join(u'\n');
        if (skips.size() > kListedSkips)
            text += u"\n... e altre %1"_s.arg(skips.size() - kListedSkips);
    }
    Seams::dialogs().information(this, applicationTitle(), text);
}

void TMainForm::SaveBtnClick()
{
    const QString chosen = Seams::dialogs().saveFileName(
        this, u"Salva con nome"_s, m_document.DocName, m_document.DocFolder, qtFileFilter(kTextFilter), u"txt"_s, true);
    if (chosen.isEmpty())
        return;
    // If this throws, the next line is not reached and the document still counts as modified.
    m_document.saveTextFile(chosen);
    setModified(false);
}
