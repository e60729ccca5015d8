// "Salva archivio": the document's filled slots, trimmed and scrambled, into a new archive.

#include "common_utils.h"
#include "main_form.h"
#include "qt_text.h"
#include "save_pak_dlg.h"
#include "seams.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

class ProgressCloser
{
public:
    explicit ProgressCloser(TMainForm& form)
        : m_form(form)
    { }
    ~ProgressCloser() { m_form.CloseProgress(); }
    ProgressCloser(const ProgressCloser&) = delete;
    ProgressCloser& operator=(const ProgressCloser&) = delete;

private:
    TMainForm& m_form;
};

} // namespace

void TMainForm::PackBtnClick()
{
    // Entries that would not fit once scrambled would read back empty: refuse
    // before anything is asked or written.
    const std::vector<int> tooLong = m_document.rowsTooLongToPack();
    if (!tooLong.empty()) {
        Seams::dialogs().warning(this, QCoreApplication::applicationName(),
            u"L'archivio non è stato creato: il testo o l'autore di alcune voci è troppo lungo per l'archivio "
            "(al massimo %1 caratteri per il testo e %2 per l'autore).\nAccorciare: %3."_s.arg(kMaxPlainText)
                .arg(kMaxPlainAuthor)
                .arg(describeRows(tooLong)));
        return;
    }

    {
        TSavePakDlg dialog(this);
        dialog.setPakHeader(m_document.DocHeader);
        dialog.setPakFileName(
            pakFileNameFor(fromNative(AddBackslash(toNative(m_document.DocFolder))) + m_document.DocName));
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_document.DocHeader = dialog.pakHeader();
        const std::string chosen = toNative(dialog.pakFileName());
        m_document.DocName = fromNative(ExtractFileName(chosen));
        m_document.DocFolder = fromNative(ExtractFilePath(chosen));
    }

    const ProgressCloser closer(*this);
    ShowProgress(u"Creazione file..."_s);
    TVlList list;
    list.ArchiveHeader = m_document.DocHeader;
    list.ArchiveHeader.PackedAt = toDateTimeValue(Seams::clock().now());
    list.DemoFlag = 0;
    for (const PlainEntry& entry : m_document.entriesToPack())
        AddScrambledEntry(list, entry);
    ShowProgress(u"Scrittura file..."_s);
    // Written to a temporary file and renamed: a failure leaves the old archive as it was.
    list.SaveToFile(AddBackslash(toNative(m_document.DocFolder)) + toNative(m_document.DocName));
}
