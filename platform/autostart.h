#pragma once

// The program's entry in the user's XDG autostart folder
// ($XDG_CONFIG_HOME/autostart, ~/.config/autostart by default, as
// UserConfigFolder decides): a desktop file that starts the program at login.
// The file's existence is the option's state. Without a configuration folder
// (no home folder) there is no entry, and none can be made.

#include <QString>

struct AutostartEntry
{
    QString name; // also the file name: "<name>.desktop"
    QString comment;
    QString program; // full path of the program file
    QString folder; // working folder
    QString icon; // icon theme name or picture file path (may be empty)
};

// Both empty when the user has no configuration folder.
QString autostartFolder();
QString autostartFilePath(const QString& name);
bool autostartEntryExists(const QString& name);
// Whether the session will start the entry: it exists and the user has not
// switched it off in the desktop's own settings ("Hidden=true", or
// "X-GNOME-Autostart-enabled=false"). An entry that cannot be read is off.
bool autostartEntryEnabled(const QString& name);
// The same rule for a desktop file's text.
bool autostartTextEnabled(const QByteArray& text);

// The icon an entry names for the program in `programFolder` (with its closing
// separator): an installed program's comes from the icon theme by `iconName`; a
// portable one's is the picture "<iconName>.png" beside it, or the theme's when
// that picture is missing, so that the entry always names one.
QString autostartIcon(const QString& programFolder, const QString& iconName, bool installed);

// The desktop file's text for the entry, every value escaped so that no path
// can add keys or change the command line. TryExec names the program too, so
// that the session skips the entry once the program has been removed.
QString autostartFileText(const AutostartEntry& entry);

// Creates or replaces the file atomically. Throws Exception("Write error.")
// when the folder or the file cannot be written.
void writeAutostartEntry(const AutostartEntry& entry);
// Deletes the file; a missing file or a failure is ignored.
void removeAutostartEntry(const QString& name);
