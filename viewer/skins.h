#pragma once

// What a skin means on screen, apart from any window: turning a skin colour
// into a screen colour, where the pages stand within the skin's margins, and
// the random choice among the installed skins (listed by SkinCatalog).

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

// Where the page area stands in a window of `window` size with the skin's
// margins. It always keeps at least one pixel each way, however wide the
// margins, and stays within sane bounds for absurd ones.
QRect PageArea(QSize window, std::int32_t left, std::int32_t top);
// Draws one name from `skins`. An empty list fails as an index out of
// bounds ("List index out of bounds (0)").
QString ChooseRandomSkin(const QStringList& skins, Random& random);
