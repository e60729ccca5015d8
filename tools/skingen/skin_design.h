#pragma once

// What one shipped skin consists of before it is written out.

#include "paint_kit.h"

#include <functional>
#include <QColor>
#include <QImage>
#include <QString>

namespace skingen {

inline constexpr int kWindowWidth = 421;
inline constexpr int kWindowHeight = 324;

struct MenuColours
{
    QColor border, menu, menuText, menuShadow, highlight, highlightText, disabledText, disabledShadow, line, lineShadow;
    QColor titleBegin, titleEnd, titleText;
};

struct SkinDesign
{
    QString name;
    int left = 25; // page area margins inside the window
    int top = 22;
    QColor background; // window colour under the pictures
    QColor font; // every text and title line on the pages
    MenuColours menu;
    ButtonStyle buttons;
    // The page background, repeated from each page's top-left corner.
    std::function<QImage()> paintTile;
    // The 421 x 324 frame picture; `page` is the rectangle the pages cover.
    std::function<QImage(const QRect& page, const QImage& tile)> paintFrame;
};

SkinDesign artisticDesign();
SkinDesign marbleDesign();
SkinDesign nightDesign();

} // namespace skingen
