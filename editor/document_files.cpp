/*
 * Decides which reader a file needs and which names to propose for it. The decision goes from
 * cheap to costly: the extension is looked at first, then the archive signature, and last the
 * opening stretch of the file for a fortune separator. Names chosen in the dialog are judged by
 * their text alone, without opening the file. The functions keep no state, so each answer reflects
 * the disk at the time of the call.
 */
#include "document_files.h"

#include "archive_ops.h"
#include "file_access.h"
#include "paths.h"
#include "qt_text.h"

#include <limits>
#include <QDir>
#include <QFileInfo>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const QString kArchiveExtension = u".pak"_s;
const QString kTextExtension = u".txt"_s;

bool hasArchiveExtension(const QString& fileName)
{
    return extensionOf(fileName).compare(kArchiveExtension, Qt::CaseInsensitive) == 0;
}

// How much of a file's start tells a fortune file from a text file.
constexpr std::size_t kSniffedBytes = 64 * 1024;

// Fortune entries end at lines of "%" alone; in the editor's text files each line
// is a whole aphorism, never a lone "%".
bool startsLikeFortune(const QString& path)
{
    std::string start(kSniffedBytes, '\0');
    std::size_t used = 0;
    try {
        RegularFileReader file(toNative(path), std::numeric_limits<std::uint64_t>::max());
        while (used < start.size()) {
            // A read may return less than was asked for, so reading goes on until the buffer is
            // full or a read returns 0.
            const std::size_t n = file.read(start.data() + used, start.size() - used);
            if (n == 0)
                break;
            used += n;
        }
    } catch (const EStreamError&) {
        return false; // the reader chosen says what is wrong with the file
    }
    // Without this cut the zero bytes of the unused buffer would join the last line, and a final
    // "%" with no newline would go unnoticed.
    start.resize(used);
    std::size_t lineStart = 0;
    while (lineStart < start.size()) {
        std::size_t end = start.find('\n', lineStart);
        if (end == std::string::npos)
            end = start.size();
        std::string_view line(start.data() + lineStart, end - lineStart);
        // Lets "%" followed by CR LF count as well.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == "%")
            return true;
        lineStart = end + 1;
    }
    return false;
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

DocumentFileKind fileKindByContent(const QString& path)
{
    // The archive test comes first, so an archive renamed to "elenco.txt" is still opened as an
    // archive.
    if (isArchiveFile(path))
        return DocumentFileKind::Archive;
    if (extensionOf(path).compare(kTextExtension, Qt::CaseInsensitive) == 0)
        return DocumentFileKind::Text;
    return startsLikeFortune(path) ? DocumentFileKind::Fortune : DocumentFileKind::Text;
}

QString textNameFor(const QString& folder, const QString& name)
{
    if (name.isEmpty() || !isArchiveFile(fromNative(WithTrailingSeparator(toNative(folder))) + name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts the name and not an extension: "raccolta.pak" gives
    // "raccolta.txt", but ".pak" gives ".pak.txt".
    return (dot <= 0 ? name : name.left(dot)) + kTextExtension;
}

QString pakFileNameFor(const QString& documentPath)
{
    const qsizetype nameStart = documentPath.lastIndexOf(QChar::fromLatin1(kPathSeparator)) + 1;
    const qsizetype dot = documentPath.lastIndexOf(u'.');
    // A dot before the file name belongs to a folder: "dati.v1/elenco" becomes
    // "dati.v1/elenco.pak", while "dati.v1/elenco.txt" has its extension replaced.
    if (dot >= nameStart)
        return documentPath.left(dot) + kArchiveExtension;
    return documentPath + kArchiveExtension;
}

QString freeNameBeside(const QString& path)
{
    const QFileInfo file(path);
    // Only the last extension is split off: "a.tar.gz" leads to "a.tar (2).gz".
    const QString base = file.completeBaseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = file.dir().filePath(u"%1 (%2)%3"_s.arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
