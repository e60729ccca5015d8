/*
 * Resolves skin folders and files by joining text paths and, where the exact name is missing,
 * searching the directory without regard to case. The search over several folders tries the
 * single-folder one on each, taking its ESkinFolderError to mean "not here", and that one relies
 * on FindSkinFile for the case-blind step.
 */
#include "skin_files.h"

#include "qt_text.h"
#include "skins.h"

#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The entry of `folder` called `name` in some case, or an empty text.
QString entryIgnoringCase(const QString& folder, const QString& name)
{
    // Sorted, so that among names differing only in case the same one is found each time.
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

} // namespace

QString FindSkinFile(const QString& folder, const QString& name)
{
    const QString asWritten = folder + name;
    // The usual case costs one look at the disk.
    if (name.isEmpty() || QFileInfo::exists(asWritten))
        return asWritten;
    // Works from left to right: a sub-folder's real name is settled before the next part is
    // searched in it. One part without a match gives up the whole path.
    QString found = folder;
    const QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString entry = part.isEmpty() || part == u"."_s || part == u".."_s || QFileInfo::exists(found + part)
            ? part
            : entryIgnoringCase(found, part);
        if (entry.isEmpty())
            return asWritten;
        found += entry;
        if (i + 1 < parts.size())
            found += u'/';
    }
    return found;
}

QString FindSkinFolder(const QString& programFolder, const QString& name)
{
    QString folder = SkinFolderPath(programFolder, name);
    if (QFileInfo(folder).isDir())
        return folder;
    // Without this the name would end in an empty part, and FindSkinFile returns such a path as
    // written.
    QString withoutSeparator = folder;
    withoutSeparator.chop(1);
    const QString found = FindSkinFile(programFolder, withoutSeparator.mid(programFolder.size()));
    if (!QFileInfo(found).isDir())
        throw ESkinFolderError(toNative(withoutSeparator));
    return SkinFolderPath(found, QString());
}

QString FindSkinFolder(const QStringList& skinFolders, const QString& name)
{
    // The first folder of that name without a "skin.ini", kept as a fallback: a whole skin further
    // down the list is preferred to it.
    std::optional<QString> bareFolder;
    for (const QString& skinFolder : skinFolders) {
        QString folder;
        try {
            folder = FindSkinFolder(skinFolder, name);
        } catch (const ESkinFolderError&) {
            continue;
        }
        if (QFileInfo(FindSkinFile(folder, u"skin.ini"_s)).isFile())
            return folder;
        if (!bareFolder)
            bareFolder = folder;
    }
    if (bareFolder)
        return *bareFolder;
    // Fails naming where the skin was looked for first.
    return FindSkinFolder(skinFolders.value(0), name);
}
