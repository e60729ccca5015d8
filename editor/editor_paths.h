#pragma once

// Where the editor keeps its things: its folder (the default folder of the
// file dialogs and of New) and its settings file.

#include <QString>

struct ProgramPlaces;

struct EditorPaths
{
    // Where file dialogs start before the user has chosen a file: the program's
    // folder when it is portable, the home folder when it is installed. Ends
    // with the path separator.
    QString programFolder;
    QString settingsFile;
    // Where the installed collection (the default archive) lies: a place of the
    // Load dialog. Ends with the path separator.
    QString collectionFolder;

    // The running program's places (program_places.h).
    static EditorPaths ofProgram();
    // Those of given places: an installed program starts the dialogs in the
    // user's documents folder, or the home folder when there is none.
    static EditorPaths forPlaces(const ProgramPlaces& places);
    // A given folder, with the settings file the program would have there.
    static EditorPaths inFolder(const QString& folder);
    // Where the changes of a session that ended unasked are kept, beside the settings.
    QString recoveryFile() const;
};
