#pragma once

// Saving and restoring a window's placement in the program's settings file
// ("State Top Left Height Width", or "2" for a maximized window).

#include <QString>

class QWidget;

void SaveWindowPlacement(QWidget* window, const QString& section, const QString& key);
// Throws EConvertError for a malformed stored value, before changing anything.
void RestoreWindowPlacement(QWidget* window, const QString& section, const QString& key, int restoreSize);
