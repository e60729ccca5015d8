#include "editor_paths.h"

#include "common_utils.h"
#include "program_places.h"
#include "qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

EditorPaths EditorPaths::ofProgram()
{
    const ProgramPlaces places = RunningProgramPlaces();
    MakeSettingsFolder(places);
    return forPlaces(places);
}

EditorPaths EditorPaths::forPlaces(const ProgramPlaces& places)
{
    QString start = fromNative(places.documentsFolder);
    if (places.installed) {
        // A new user's home is often empty; the documents folder is where files are kept, when there is one.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        start = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
        if (!start.endsWith(u'/'))
            start += u'/';
    }
    return {start, fromNative(places.settingsFile), fromNative(places.dataFolder)};
}

QString EditorPaths::recoveryFile() const
{
    const QFileInfo settings(settingsFile);
    return settings.dir().filePath(settings.completeBaseName() + u".recupero.txt"_s);
}

EditorPaths EditorPaths::inFolder(const QString& folder)
{
    const QString withSeparator = fromNative(AddBackslash(toNative(folder)));
    // The settings file's name is the one the program reads and writes: it stays.
    return {withSeparator, withSeparator + u"vledit.INI"_s, withSeparator};
}
