// New, Load (text files and archives), Save as text and the progress window.

#include "application.h"
#include "archive_file.h"
#include "atomic_file.h"
#include "byte_stream.h"
#include "common_utils.h"
#include "main_form.h"
#include "qt_text.h"
#include "seams.h"
#include "slot_model.h"
#include "small_msg.h"
#include "text_format.h"

#include <cmath>
#include <cstring>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString kDiscardQuestion = u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s;
const QString kOpenFilter = u"Tutti i tipi|*.txt;*.pak|File di testo (*.txt)|*.txt|Database velaria (*.pak)|*.pak"_s;
const QString kTextFilter = u"File di testo (*.txt)|*.txt"_s;

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

// The extension of a file name from its last dot, dot included ("" without a dot).
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

} // namespace

QString loadingMessage(int index, int total)
{
    const double percent = total > 0 ? double(index) / double(total) * 100.0 : 0.0;
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return u"Caricamento...."_s + QString::number(static_cast<long long>(std::nearbyint(percent))) + u'%';
}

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
    m_progress->centreOn(frameGeometry());
    // A percentage changes about once in fifty entries: repainting the same
    // text again would only cost time.
    if (m_progress->message() == message)
        return;
    m_progress->setMessage(message);
}

void TMainForm::CloseProgress()
{
    m_progress.reset();
}

void TMainForm::NewBtnClick()
{
    if (m_document.Modified && !Seams::dialogs().question(this, u"Conferma"_s, kDiscardQuestion))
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
    if (m_document.Modified && !Seams::dialogs().question(this, u"Conferma"_s, kDiscardQuestion))
        return;
    if (m_document.DocFolder.isEmpty())
        m_document.DocFolder = m_paths.programFolder;
    // The dialog starts on the file chosen last, if any.
    const QString start = m_document.DocFolder + m_lastOpenedName;
    const QString chosen = Seams::dialogs().openFileName(this, u"Apri"_s, start, qtFileFilter(kOpenFilter), u"txt"_s);
    if (chosen.isEmpty())
        return;
    m_lastOpenedName = fromNative(ExtractFileName(toNative(chosen)));
    const QString extension = extensionOf(m_lastOpenedName);
    loadFile(chosen,
        extension == u".pak"_s ? FileKind::Archive : (extension == u".txt"_s ? FileKind::Text : FileKind::Other));
}

void TMainForm::openFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An archive renamed by a download or a mail program still opens as one.
    QFile file(absolute);
    const QByteArray signature = QByteArray(1, char(std::strlen(kArchiveSignature))) + kArchiveSignature;
    const bool archive = extensionOf(absolute).compare(u".pak"_s, Qt::CaseInsensitive) == 0
        || (file.open(QIODevice::ReadOnly) && file.read(signature.size()) == signature);
    file.close();
    m_lastOpenedName = fromNative(ExtractFileName(toNative(absolute)));
    loadFile(absolute, archive ? FileKind::Archive : FileKind::Text);
}

void TMainForm::loadFile(const QString& chosen, FileKind kind)
{
    const std::string native = toNative(chosen);
    m_document.DocHeader = HeaderRec{};
    ResetDocument();
    // Show the emptied list at once: a password prompt may stand over it.
    redrawList();
    m_document.DocName = fromNative(ExtractFileName(native));
    m_document.DocFolder = fromNative(ExtractFilePath(native));

    int total = 0;
    bool archive = false;
    try {
        if (kind == FileKind::Archive) {
            archive = true;
            if (!loadArchive(chosen))
                return;
            total = m_leftOutTotal;
        } else if (kind == FileKind::Text) {
            loadTextFile(chosen);
            total = m_leftOutTotal;
        }
    } catch (...) {
        // A file that cannot be read leaves the document empty.
        CloseProgress();
        m_document.DocHeader = HeaderRec{};
        ResetDocument();
        redrawList();
        throw;
    }
    finishLoad();
    if (total > SlotCount)
        tellLeftOut(total, archive);
}

void TMainForm::finishLoad()
{
    CloseProgress();
    redrawList();
    LB->clearSelection();
    LB->scrollToTop();
    selectRow(0);
    LBClick();
}

void TMainForm::tellLeftOut(int total, bool archive)
{
    const int leftOut = total - SlotCount;
    const QString what = archive ? u"L'archivio contiene %1 voci"_s : u"Il file contiene %1 righe"_s;
    Seams::dialogs().information(this, applicationTitle(),
        what.arg(total)
            + u": sono state caricate le prime %1, %2 non sono state caricate."_s.arg(SlotCount).arg(leftOut));
}

void TMainForm::loadTextFile(const QString& path)
{
    const std::vector<std::uint8_t> bytes = readWholeFile(toNative(path));
    const std::vector<std::string> lines
        = SplitTextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_leftOutTotal = int(std::min<std::size_t>(lines.size(), std::size_t(INT32_MAX)));
    const int count = std::min(m_leftOutTotal, SlotCount);

    setDocumentCaption();
    std::string rawAuthor;
    for (int i = 0; i < count; ++i) {
        ShowProgress(loadingMessage(i, count));
        const PlainEntry entry = ParseTextLine(lines[std::size_t(i)], &rawAuthor);
        TVelarium& slot = m_document.slot(i);
        slot.Text.assign(entry.text);
        slot.Author.assign(entry.author);
        // A line without a TAB has no author field to list.
        if (!rawAuthor.empty())
            m_document.authors().add(slotString(rawAuthor));
    }
    fillAuthorBox();
    setModified(false);
    showCount(count);
}

bool TMainForm::loadArchive(const QString& path)
{
    const std::string native = toNative(path);
    TVlList list;
    HeaderRec header;
    list.ReadHeader(header, native);

    if (!header.Password.empty()) {
        bool ok = false;
        const QString typed = Seams::dialogs().inputText(
            this, u"Archivio protetto da password"_s, u"Inserire la password"_s, QLineEdit::Password, 0, &ok);
        if (!ok) {
            redrawList();
            return false;
        }
        // Exactly as stored: same length, same characters, same case, nothing trimmed.
        std::string typedBytes;
        const bool matches = toCp1252(typed, typedBytes) && typedBytes == header.Password.str();
        std::fill(typedBytes.begin(), typedBytes.end(), '\0');
        if (!matches) {
            Seams::dialogs().information(this, applicationTitle(), u"La password inserita è errata!"_s);
            redrawList();
            return false;
        }
    }

    m_document.DocHeader = header;
    ShowProgress(u"Caricamento...."_s);
    list.LoadFromFile(native);
    m_leftOutTotal = list.Count();
    const int count = std::min(m_leftOutTotal, SlotCount);

    setDocumentCaption();
    for (int i = 0; i < count; ++i) {
        const PlainEntry entry = UnscrambledEntry(list, i);
        ShowProgress(loadingMessage(i, count));
        TVelarium& slot = m_document.slot(i);
        slot.Text.assign(Trim(entry.text));
        slot.Author.assign(Trim(entry.author));
        m_document.authors().add(slotString(entry.author));
    }
    fillAuthorBox();
    setModified(false);
    showCount(count);
    return true;
}

void TMainForm::SaveBtnClick()
{
    const QString chosen = Seams::dialogs().saveFileName(
        this, u"Salva con nome"_s, m_document.DocName, m_document.DocFolder, qtFileFilter(kTextFilter), u"txt"_s, true);
    if (chosen.isEmpty())
        return;
    const std::string bytes = FormatTextLines(m_document.filledEntries());
    const std::string native = toNative(chosen);
    writeFileAtomically(native, [&bytes](TStream& stream) {
        if (!bytes.empty())
            stream.WriteBuffer(bytes.data(), bytes.size());
    });
    // Only a file that was written becomes the document's file.
    m_document.DocName = fromNative(ExtractFileName(native));
    m_document.DocFolder = fromNative(ExtractFilePath(native));
    setModified(false);
}
