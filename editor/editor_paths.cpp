#include "editor_paths.h"

#include "common_utils.h"
#include "program_places.h"
#include "qt_text.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

EditorPaths EditorPaths::ofProgram()
{
    const ProgramPlaces places = RunningProgramPlaces();
    MakeSettingsFolder(places);
    return {fromNative(places.documentsFolder), fromNative(places.settingsFile)};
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
    return {withSeparator, withSeparator + u"vledit.INI"_s};
}
