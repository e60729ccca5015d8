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

// What the pages' controls take from the page's corner (the main page's close
// button on the right, the OK buttons at the bottom): a page area never
// smaller, so that no margin hides them.
inline constexpr QSize kPageContentSize(358, 265);

// Where the page area stands in a window of `window` size with the skin's
// margins. The area stays inside the window and keeps kPageContentSize (or
// the whole window, when smaller): a margin too wide for that moves the area
// only as far as the window allows, and a negative one counts as none.
QRect PageArea(QSize window, std::int32_t left, std::int32_t top);
// Draws one name from `skins`. An empty list fails as an index out of
// bounds ("List index out of bounds (0)").
QString ChooseRandomSkin(const QStringList& skins, Random& random);
