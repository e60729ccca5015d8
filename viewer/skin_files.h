#pragma once

// Finding a skin's folder and files whatever the case of their names: skins
// made on Windows name "Window.BMP" for "window.bmp", or ship "SKIN.INI".

#include "errors.h"

#include <QString>
#include <QStringList>

// "Cannot find skin folder %s"
class ESkinFolderError : public Exception
{
public:
    explicit ESkinFolderError(const std::string& path)
        : Exception("Cannot find skin folder " + path)
    { }
};

// The path of `name` (one name, or several joined by '/') inside `folder`
// (which ends with a separator): the name as written when it exists, otherwise
// an entry whose name differs from it only in case. When neither exists the
// path is returned as written, so that the error names what was asked for.
QString FindSkinFile(const QString& folder, const QString& name);

// The folder of skin `name` in `programFolder`, ending with a separator, found
// as above. Throws ESkinFolderError, naming the folder, when there is none.
QString FindSkinFolder(const QString& programFolder, const QString& name);
// The folder of skin `name` in the first of `skinFolders` (in order of
// preference) where it is a whole skin, with its "skin.ini"; failing that, the
// first where a folder of that name stands. Throws ESkinFolderError naming the
// folder in the first of `skinFolders` when none has it.
QString FindSkinFolder(const QStringList& skinFolders, const QString& name);
