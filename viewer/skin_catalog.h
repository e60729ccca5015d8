#pragma once

// The installed skins: the folders that hold them, in order of preference,
// what counts as a skin (a folder with a "skin.ini"), finding a skin's files
// whatever the case of their names (skins made on Windows name "Window.BMP"
// for "window.bmp", or ship "SKIN.INI"), and reading "skin.ini". The window
// (through ViewerSession) and the appearance dialog find and read skins here
// only. It lives with the viewer rather than in archive/ because the order of
// the list follows the user's locale and names match case-blind over all of
// Unicode, which Qt provides.

#include "errors.h"
#include "skin_ini.h"

#include <cstddef>
#include <functional>
#include <QString>
#include <QStringList>
#include <span>
#include <string>

// "Cartella del motivo non trovata: %1", in the user's language, the folder's
// path in place of %1.
class ESkinFolderError : public Exception
{
public:
    explicit ESkinFolderError(const std::string& path)
        : Exception(describe(path))
    { }

private:
    static std::string describe(const std::string& path);
};

class SkinCatalog
{
public:
    // `skinFolders` each end with a separator; an earlier folder's skin hides
    // a later one of the same name, case aside.
    explicit SkinCatalog(QStringList skinFolders = {});

    const QStringList& folders() const { return m_folders; }

    // The names of the immediate sub-folders that are skins, sorted for the
    // user's locale without regard to case; a name equal to one already
    // listed, case aside, is left out.
    QStringList names() const;

    // The folder of skin `name`, ending with a separator: in the first folder
    // where it is a whole skin; failing that, the first where a folder of that
    // name stands. Throws ESkinFolderError naming the folder in the first of
    // the folders when none has it.
    QString folderOf(const QString& name) const;

    // Whether `folder` (ending with a separator) is a skin: it holds a file
    // "skin.ini", in any case.
    static bool isSkin(const QString& folder);

    // The path of `name` (one name, or several joined by '/') inside `folder`
    // (which ends with a separator): the name as written when it exists,
    // otherwise an entry whose name differs from it only in case. When neither
    // exists the path is returned as written, so that the error names what
    // was asked for.
    static QString fileIn(const QString& folder, const QString& name);

    // Reads the skin.ini of `folder` over `skin`, key by key in the file's
    // order: should a key fail, the keys before it keep their new values.
    static void readSkin(const QString& folder, SkinRec& skin);
    // Reads only `fields` (colour or integer fields), in the order given,
    // calling `afterEach` with the position of each field once it is read.
    static void readFields(const QString& folder, std::span<std::int32_t SkinRec::*const> fields, SkinRec& skin,
        const std::function<void(std::size_t)>& afterEach);

private:
    QStringList m_folders;
};
