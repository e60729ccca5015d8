// "Salva archivio": the document's filled slots, trimmed and scrambled, into a new archive.

#include "application.h"
#include "archive_ops.h"
#include "document_files.h"
#include "editor_commands.h"
#include "editor_identity.h"
#include "paths.h"
#include "qt_text.h"
#include "rule_texts.h"
#include "save_archive_dialog.h"
#include "seams.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

void EditorCommands::pack()
{
    // Entries that would not fit once scrambled would read back empty: refuse
    // before anything is asked or written.
    const std::vector<int> tooLong = m_document.rowsTooLongToPack();
    if (!tooLong.empty()) {
        const QString reason = QString::fromStdString(TooLongToPackText());
        Seams::dialogs().warning(m_owner, EditorIdentity::kApplicationTitle,
            tr("L'archivio non è stato creato: %1.\nAccorciare: %2.").arg(reason, describeRows(tooLong)));
        return;
    }

    SaveArchiveDialog dialog(m_owner);
    dialog.setHeader(m_document.header());
    dialog.setFileName(proposedArchiveName());
    dialog.setWrite(
        [this, &dialog](QString& path, const HeaderRec& header) { return packInto(&dialog, path, header); });
    if (dialog.exec() == QDialog::Accepted)
        emit commandSucceeded(tr("Archivio salvato: %1").arg(fromNative(ExtractFileName(toNative(dialog.fileName())))));
}

bool EditorCommands::packInto(QWidget* dialog, QString& path, const HeaderRec& header)
{
    switch (checkOverwrite(dialog, path)) {
    case OverwriteCheck::Refused:
        path = freeNameBeside(path);
        return false;
    case OverwriteCheck::Declined:
        return false;
    case OverwriteCheck::Go:
        break;
    }
    // A failure is shown over the dialog, which stays open with what was typed.
    return Application::runGuarded([&] {
        const ProgressRun progress(*this);
        m_document.packArchive(path, header, toDateTimeValue(Seams::clock().now()), progress.report());
    });
}

QString EditorCommands::proposedArchiveName() const
{
    // A document without a name would propose a hidden ".pak" in whatever folder the
    // program runs from: a visible default in the user's documents instead.
    if (m_document.name().isEmpty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QFileInfo(documents).isDir())
            documents = QDir::homePath();
        return QDir(documents).filePath(u"velaria.pak"_s);
    }
    return pakFileNameFor(fromNative(WithTrailingSeparator(toNative(m_document.folder()))) + m_document.name());
}
