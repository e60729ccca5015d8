#pragma once

// Skins: folders next to the program, each with a "skin.ini" and the pictures
// it names. This unit holds what does not need the window: turning a skin
// colour into a screen colour, listing the installed skins and the random
// choice. The file itself is read and written by skin_ini.h.

#include "skin_ini.h"

#include <cstdint>
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

class Random;

// The screen colour of a skin colour value. System colours take the nearest
// role of `desktop`; "no colour" is transparent.
QColor SkinColorToQColor(std::int32_t value, const QPalette& desktop);

// The folder of skin `name` in `programFolder` (which ends with a separator),
// ending with a separator.
QString SkinFolderPath(const QString& programFolder, const QString& name);
// Empties `list` and fills it with the names of the immediate sub-folders of
// `skinFolders` (in order of preference) that hold a file "skin.ini", sorted
// for the user's locale without regard to case; a name equal to one already
// listed, case aside, is left out, so an earlier folder's skin hides a later one.
void ListSkins(QStringList& list, const QStringList& skinFolders);
// Where the page area stands in a window of `window` size with the skin's
// margins. It always keeps at least one pixel each way, however wide the
// margins, and stays within sane bounds for absurd ones.
QRect PageArea(QSize window, std::int32_t left, std::int32_t top);
// Draws one name from `skins`. An empty list fails as an index out of
// bounds ("List index out of bounds (0)").
QString ChooseRandomSkin(const QStringList& skins, Random& random);
