// "Salva archivio": the document's filled slots, trimmed and scrambled, into a new archive.

#include "archive_ops.h"
#include "common_utils.h"
#include "main_form.h"
#include "qt_text.h"
#include "save_pak_dlg.h"
#include "seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

    HeaderRec header;
    QString path;
    {
        TSavePakDlg dialog(this);
        dialog.setPakHeader(m_document.DocHeader);
        dialog.setPakFileName(proposedArchiveName());
        if (dialog.exec() != QDialog::Accepted)
            return;
        header = dialog.pakHeader();
        path = dialog.pakFileName();
    }

    const ProgressCloser closer(*this);
    m_document.packArchive(
        path, header, toDateTimeValue(Seams::clock().now()), [this](const QString& message) { ShowProgress(message); });
}

QString TMainForm::proposedArchiveName() const
{
    // A document without a name would propose a hidden ".pak" in whatever folder the
    // program runs from: a visible default in the user's documents instead.
    if (m_document.DocName.isEmpty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QFileInfo(documents).isDir())
            documents = QDir::homePath();
        return QDir(documents).filePath(u"velaria.pak"_s);
    }
    return pakFileNameFor(fromNative(AddBackslash(toNative(m_document.DocFolder))) + m_document.DocName);
}
