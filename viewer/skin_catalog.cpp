/*
 * Looks skins up on disk in a list of folders kept in order of preference, and reads their
 * "skin.ini" into a skin record. Paths are built by joining text, so a folder handed in must
 * already end with a separator. The case-blind search in fileIn carries the rest: isSkin, folderIn
 * and skinIniOf go through it, and names() and folderOf() judge folders by isSkin. A folder that
 * lacks the wanted skin shows itself as an ESkinFolderError, which folderOf() catches to go on to
 * the next.
 */
#include "skin_catalog.h"

#include "ini_file.h"
#include "qt_text.h"

#include <algorithm>
#include <optional>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

std::string ESkinFolderError::describe(const std::string& path)
{
    // The translated text still holds its %1 here; a translation without one is returned without
    // the path.
    std::string text = QCoreApplication::translate("SkinCatalog", "Cartella del motivo non trovata: %1").toStdString();
    // The path is the system's own bytes: put in as they are, not through QString.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

namespace {

const QString kSkinIni = QString::fromLatin1(SkinFileNames::kSkinIni);

// The folder `name` in `parent` (which ends with a separator), ending with a separator.
QString subFolder(const QString& parent, const QString& name)
{
    QString path = parent + name;
    if (!path.endsWith(QDir::separator()) && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The entry of `folder` called `name` in some case, or an empty text.
QString entryIgnoringCase(const QString& folder, const QString& name)
{
    // Sorting makes the choice repeatable where the disk tells cases apart: of "SKIN.INI" and
    // "Skin.ini", the first is taken.
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

void addSkinsOf(QStringList& skins, const QString& skinFolder, const QCollator& collator)
{
    const QDir dir(skinFolder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() || !SkinCatalog::isSkin(subFolder(skinFolder, entry.fileName())))
            continue;
        const QString name = entry.fileName();
        // The list stays sorted after every insertion, so one search gives both the place for the
        // name and the test for a duplicate. With "Blue" listed from an earlier folder, "blue"
        // lands on it, compares equal and is skipped.
        const auto at = std::lower_bound(skins.begin(), skins.end(), name,
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        if (at != skins.end() && collator.compare(*at, name) == 0)
            continue;
        skins.insert(at, name);
    }
}

// The folder of skin `name` in `skinFolder`, ending with a separator, found
// whatever its case. Throws ESkinFolderError, naming the folder, when there is none.
QString folderIn(const QString& skinFolder, const QString& name)
{
    QString folder = subFolder(skinFolder, name);
    if (QFileInfo(folder).isDir())
        return folder;
    // The separator has to go before the search: it would leave an empty last part, for which
    // fileIn gives up and returns the path as written. "/skins/Blue/" becomes "/skins/Blue", and
    // the part after "/skins/" is "Blue".
    QString withoutSeparator = folder;
    withoutSeparator.chop(1);
    const QString found = SkinCatalog::fileIn(skinFolder, withoutSeparator.mid(skinFolder.size()));
    if (!QFileInfo(found).isDir())
        throw ESkinFolderError(toNative(withoutSeparator));
    return subFolder(found, QString());
}

IniFile skinIniOf(const QString& folder)
{
    return ReadSkinIniFile(toNative(SkinCatalog::fileIn(folder, kSkinIni)));
}

} // namespace

SkinCatalog::SkinCatalog(QStringList skinFolders)
    : m_folders(std::move(skinFolders))
{ }

QStringList SkinCatalog::names() const
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList skins;
    for (const QString& folder : m_folders)
        addSkinsOf(skins, folder, collator);
    return skins;
}

QString SkinCatalog::folderOf(const QString& name) const
{
    // Remembers the first folder that has the name but no "skin.ini". It is used only after the
    // whole list is searched, so a complete skin in a later folder wins over it.
    std::optional<QString> bareFolder;
    for (const QString& skinFolder : m_folders) {
        QString folder;
        try {
            folder = folderIn(skinFolder, name);
        } catch (const ESkinFolderError&) {
            continue;
        }
        if (isSkin(folder))
            return folder;
        if (!bareFolder)
            bareFolder = folder;
    }
    if (bareFolder)
        return *bareFolder;
    // Fails naming where the skin was looked for first.
    return folderIn(m_folders.value(0), name);
}

bool SkinCatalog::isSkin(const QString& folder)
{
    // A directory that happens to be called "skin.ini" does not count.
    return QFileInfo(fileIn(folder, kSkinIni)).isFile();
}

QString SkinCatalog::fileIn(const QString& folder, const QString& name)
{
    const QString asWritten = folder + name;
    // The usual case costs one look at the disk.
    if (name.isEmpty() || QFileInfo::exists(asWritten))
        return asWritten;
    // Each part is looked up inside the path resolved so far, so the case of a sub-folder is
    // settled before its contents are searched.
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

void SkinCatalog::readSkin(const QString& folder, SkinRec& skin)
{
    ReadSkinFile(skinIniOf(folder), skin);
}

void SkinCatalog::readFields(const QString& folder, std::span<std::int32_t SkinRec::*const> fields, SkinRec& skin,
    const std::function<void(std::size_t)>& afterEach)
{
    // The file is read once for all the fields. A key that throws ends the loop before its own
    // afterEach, so the caller has been told exactly of the fields that were read.
    const IniFile ini = skinIniOf(folder);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ReadSkinKey(ini, SkinIniKeyOf(fields[i]), skin);
        afterEach(i);
    }
}
