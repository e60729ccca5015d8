#pragma once

// Where the editor keeps its things: its folder (the default folder of the
// file dialogs and of New) and its settings file.

#include <QString>
#include <QStringList>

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
    // Where this run keeps its changes when it ends unasked, beside the settings: one
    // file per running editor (its process number in the name), so two editors
    // never write over each other's.
    QString recoveryFile() const;
    // Where this run keeps its changes when the settings folder takes no file: in
    // the session's runtime folder (XDG_RUNTIME_DIR), under a name that tells which
    // settings the editor ran with. Empty when there is no such folder.
    QString runtimeRecoveryFile() const;
    // The last place for this run's changes: a hidden file beside the document
    // `name` in `folder`.
    static QString recoveryFileBeside(const QString& folder, const QString& name);
    // Such files left beside documents in `folder` by runs that ended, oldest first:
    // of the document `name`, or of any document when `name` is empty.
    QStringList recoveryFilesBeside(const QString& folder, const QString& name = {}) const;
    // Where this run's lock on its recovery file lies while it runs.
    QString recoveryLockFile() const;
    // The recovery files left by runs that ended, oldest first: this form of name
    // (beside the settings and in the runtime folder) and the single file of older versions. A file whose editor still
    // runs (it holds its lock) is not among them.
    QStringList recoveryFilesToOffer() const;
    // The lock beside a recovery file of this form of name (empty for the older one).
    QString lockFileOf(const QString& recoveryFile) const;
};
