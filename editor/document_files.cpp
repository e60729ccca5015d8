#include "document_files.h"

#include "archive_ops.h"
#include "paths.h"
#include "qt_text.h"

using namespace Qt::StringLiterals;

namespace {

const QString kArchiveExtension = u".pak"_s;
const QString kTextExtension = u".txt"_s;

bool hasArchiveExtension(const QString& fileName)
{
    return extensionOf(fileName).compare(kArchiveExtension, Qt::CaseInsensitive) == 0;
}

} // namespace

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

DocumentFileKind chosenFileKind(const QString& fileName, bool fortuneFilter)
{
    if (fortuneFilter)
        return DocumentFileKind::Fortune;
    const QString extension = extensionOf(fileName);
    if (extension == kArchiveExtension)
        return DocumentFileKind::Archive;
    if (extension == kTextExtension)
        return DocumentFileKind::Text;
    return DocumentFileKind::Other;
}

bool holdsArchive(const QString& path)
{
    return StartsWithArchiveSignature(toNative(path));
}

bool isArchiveFile(const QString& path)
{
    return hasArchiveExtension(path) || holdsArchive(path);
}

QString textNameFor(const QString& folder, const QString& name)
{
    if (name.isEmpty() || !isArchiveFile(fromNative(WithTrailingSeparator(toNative(folder))) + name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot <= 0 ? name : name.left(dot)) + kTextExtension;
}

QString pakFileNameFor(const QString& documentPath)
{
    const qsizetype nameStart = documentPath.lastIndexOf(QChar::fromLatin1(kPathSeparator)) + 1;
    const qsizetype dot = documentPath.lastIndexOf(u'.');
    if (dot >= nameStart)
        return documentPath.left(dot) + kArchiveExtension;
    return documentPath + kArchiveExtension;
}
