#pragma once

// Saving and restoring a window's placement in the program's settings file
// ("State Top Left Height Width", or "2" for a maximized window).

#include "seams.h"

#include <QRect>
#include <QString>

class IniFile;
class QWidget;

// Where both programs keep their window's placement in their settings file.
// These names are written into the INI files and must stay as they are.
inline constexpr char kPlacementSection[] = "Generale";
inline constexpr char kPlacementKey[] = "Posizione";

// The stored placement counts the screen's device pixels, so that a start under
// another scale factor (QT_SCALE_FACTOR) opens the window where and as large as
// before; Qt places windows in its scaled pixels. `screen` is the one the
// window stands on.
QRect storedPlacementRect(const QRect& scaled, const DesktopScreen& screen);
QRect scaledPlacementRect(const QRect& stored, const DesktopScreen& screen);

// The placement is only stored in memory: the caller saves the settings file
// (IniFile::UpdateFile) with its other keys, in one write.
void SaveWindowPlacement(QWidget* window, IniFile& settings, const QString& section, const QString& key);
// Throws EConvertError for a malformed stored value, before changing anything.
void RestoreWindowPlacement(
    QWidget* window, const IniFile& settings, const QString& section, const QString& key, int restoreSize);
