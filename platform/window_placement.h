#pragma once

// Saving and restoring a window's placement in the program's settings file
// ("State Top Left Height Width", or "2" for a maximized window).

#include <QString>

class QWidget;

// In the program's own settings file.
void SaveWindowPlacement(QWidget* window, const QString& section, const QString& key);
// Throws EConvertError for a malformed stored value, before changing anything.
void RestoreWindowPlacement(QWidget* window, const QString& section, const QString& key, int restoreSize);

// The same in a given settings file (programs constructed on another folder, tests).
void SaveWindowPlacement(QWidget* window, const QString& settingsFile, const QString& section, const QString& key);
void RestoreWindowPlacement(
    QWidget* window, const QString& settingsFile, const QString& section, const QString& key, int restoreSize);
