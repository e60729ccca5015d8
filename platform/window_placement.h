#pragma once

// Saving and restoring a window's placement in the program's settings file
// ("State Top Left Height Width", or "2" for a maximized window).

#include <QString>

class IniFile;
class QWidget;

// In the program's own settings file.
void SaveWindowPlacement(QWidget* window, const QString& section, const QString& key);
// Throws EConvertError for a malformed stored value, before changing anything.
void RestoreWindowPlacement(QWidget* window, const QString& section, const QString& key, int restoreSize);

// The same in a settings file already open: the placement is only stored in
// memory; the caller saves the file (IniFile::UpdateFile) with its other keys.
void SaveWindowPlacement(QWidget* window, IniFile& settings, const QString& section, const QString& key);
void RestoreWindowPlacement(
    QWidget* window, const IniFile& settings, const QString& section, const QString& key, int restoreSize);

// The same in a given settings file (programs constructed on another folder, tests).
void SaveWindowPlacement(QWidget* window, const QString& settingsFile, const QString& section, const QString& key);
void RestoreWindowPlacement(
    QWidget* window, const QString& settingsFile, const QString& section, const QString& key, int restoreSize);
