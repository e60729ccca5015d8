// "marble": a calm carved frame of veined white marble with an engraved
// slate inlay, around pages of pale stone-white paper written in slate.

#include "skin_design.h"

#include <cmath>
#include <numbers>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace skingen {
namespace {

const QColor kStone(236, 233, 226);
const QColor kVein(118, 124, 134);
const QColor kWarmVein(176, 156, 124);
const QColor kSlate(70, 88, 100);
const QColor kPaper(246, 244, 238);

QImage paperTile()
{
    // Integer frequencies across the tile keep the ghost veins seamless.
    QImage tile(256, 256, QImage::Format_RGB32);
    // Both noises wrap as well: 256 / 64 is period 4 and 256 / 32 is period 8. The turbulence
    // bends the diagonal veins by up to 7 radians of phase, and since it wraps itself, the bent
    // veins still meet at the tile edges.
    fillPixels(tile, tile.rect(), [](int x, int y) {
        const double u = x / 256.0;
        const double v = y / 256.0;
        const double turbulence = fbm(x / 64.0, y / 64.0, 31, 4, 4);
        const double vein = std::sin(2 * std::numbers::pi * (u + v) + 7.0 * turbulence);
        // Veins run where the sine crosses zero. The high power keeps them thin: |vein| = 0 gives
        // 1, 0.1 gives about 0.23, and 0.5 practically nothing.
        const double veinStrength = std::pow(1 - std::abs(vein), 14);
        const double mottle = fbm(x / 32.0, y / 32.0, 32, 3, 8);
        const double grain = hashUnit(x, y, 33) - 0.5;
        QColor c = scaled(kPaper, 0.975 + 0.035 * mottle + 0.012 * grain);
        return mix(c, kVein, 0.06 * veinStrength);
    });
    return tile;
}

// Colour of the stone at one window pixel. Two sets of veins with different slopes cross each
// other, each bent by its own noise seed. No period is passed, because the frame is painted once
// and does not repeat.
QColor marbleAt(int x, int y)
{
    const double mottle = fbm(x / 40.0, y / 40.0, 41, 5);
    const double v1 = std::sin(x * 0.030 + y * 0.052 + 6.5 * fbm(x / 55.0, y / 55.0, 42, 5));
    const double v2 = std::sin(x * 0.061 - y * 0.021 + 5.0 * fbm(x / 28.0, y / 28.0, 43, 4));
    // The exponent sets the width of a vein: at |v| = 0.1 the grey one still has about 0.31 of its
    // strength, the warm one only about 0.08.
    const double vein1 = std::pow(1 - std::abs(v1), 11);
    const double vein2 = std::pow(1 - std::abs(v2), 24);
    QColor c = scaled(kStone, 0.93 + 0.09 * mottle);
    c = mix(c, kVein, 0.5 * vein1);
    return mix(c, kWarmVein, 0.35 * vein2);
}

// Stone over the whole window, then the page tile, then bevels and inlay. The bevels and the
// groove stay outside the page, so the tile under the text is left as painted.
QImage carvedFrame(const QRect& page, const QImage& tile)
{
    QImage img(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    fillPixels(img, img.rect(), [&](int x, int y) {
        const double dOut = std::min({x + 0.5, y + 0.5, kWindowWidth - x - 0.5, kWindowHeight - y - 0.5});
        // The - 1 makes up for QRect::right() and bottom() naming the last pixel inside. Within
        // the page the 0.5 floor applies, so the sum below is never zero.
        const double dIn = std::max({page.left() - x - 0.5, page.top() - y - 0.5, x + 0.5 - page.right() - 1,
            y + 0.5 - page.bottom() - 1, 0.5});
        const double t = dOut / (dOut + dIn);
        // A gentle ogee: a little darker toward both edges of the moulding.
        const double profile = 0.94 + 0.07 * std::sin(std::numbers::pi * t);
        return scaled(marbleAt(x, y), profile);
    });
    tileInto(img, page, tile, page.topLeft());

    QPainter p(&img);
    // Without antialiasing the straight one-pixel lines fill whole pixels. It is switched on again
    // below for the slanted sides of the lozenges.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor light(255, 255, 255, 170);
    const QColor dark(70, 72, 78, 150);
    // Light above and left with dark below and right looks raised; swapping the two colours looks
    // engraved. The QRect corners are inclusive, so the lines lie on the outermost pixels of r.
    auto bevel = [&p](QRect r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // Raised outer edge, engraved edge around the pages.
    const QRect outer(0, 0, kWindowWidth, kWindowHeight);
    bevel(outer, light, QColor(60, 62, 68));
    bevel(outer.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 120), dark);
    // Growing the rectangle by one puts these lines just outside the page.
    bevel(page.adjusted(-1, -1, 1, 1), dark, light);
    bevel(page.adjusted(-2, -2, 2, 2), QColor(90, 92, 98, 90), QColor(255, 255, 255, 110));

    // The slate inlay: a groove halfway across the moulding with small lozenges at its corners.
    const QRect groove(page.left() / 2, page.top() / 2, kWindowWidth - page.left() / 2 * 2 - 1,
        kWindowHeight - page.top() / 2 * 2 - 1);
    p.setPen(kSlate);
    p.setBrush(Qt::NoBrush);
    p.drawRect(groove);
    // A pale copy one pixel down and right acts as the lit far edge of the cut, so the slate line
    // looks sunk into the stone.
    p.setPen(QColor(255, 255, 255, 150));
    p.drawRect(groove.translated(1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (QPoint c : {groove.topLeft(), groove.topRight(), groove.bottomLeft(), groove.bottomRight()}) {
        QPainterPath lozenge;
        const QPointF m = QPointF(c) + QPointF(0.5, 0.5);
        lozenge.moveTo(m + QPointF(0, -4.5));
        lozenge.lineTo(m + QPointF(4.5, 0));
        lozenge.lineTo(m + QPointF(0, 4.5));
        lozenge.lineTo(m + QPointF(-4.5, 0));
        lozenge.closeSubpath();
        p.setPen(QPen(QColor(255, 255, 255, 140), 1));
        p.setBrush(kSlate);
        p.drawPath(lozenge);
    }
    p.end();
    return opaque(img);
}

} // namespace

// Equal, even margins let the integer halving in the groove come out exact. paintTile must run
// before paintFrame, which receives its result.
SkinDesign marbleDesign()
{
    SkinDesign d;
    d.name = u"marble"_s;
    d.left = 24;
    d.top = 24;
    d.background = QColor(220, 217, 210);
    d.font = QColor(47, 62, 78);
    d.menu = MenuColours{
        .border = QColor(91, 102, 112),
        .menu = QColor(243, 241, 236),
        .menuText = QColor(47, 62, 78),
        .menuShadow = QColor(201, 197, 188),
        .highlight = QColor(79, 109, 122),
        .highlightText = QColor(255, 255, 255),
        .disabledText = QColor(154, 160, 166),
        .disabledShadow = QColor(255, 255, 255),
        .line = QColor(185, 180, 170),
        .lineShadow = QColor(255, 255, 255),
        .titleBegin = QColor(61, 79, 92),
        .titleEnd = QColor(167, 180, 187),
        .titleText = QColor(255, 255, 255),
    };
    ButtonStyle& b = d.buttons;
    b.roundUp = {QColor(252, 251, 248), QColor(212, 208, 200), QColor(95, 110, 120), QColor(60, 76, 90), QColor()};
    b.roundHot = {QColor(98, 120, 132), QColor(58, 76, 90), QColor(40, 52, 62), QColor(250, 250, 248), QColor()};
    // Here the glyph shadow is pale under a dark glyph, so the letters look pressed into the
    // button instead of floating above it.
    b.rectUp = {QColor(253, 252, 249), QColor(216, 212, 204), QColor(120, 128, 134), QColor(60, 76, 90),
        QColor(255, 255, 255, 200)};
    b.rectDown = {QColor(204, 200, 192), QColor(234, 231, 226), QColor(100, 108, 114), QColor(47, 62, 78),
        QColor(255, 255, 255, 160)};
    // The folder has its own colours because paintFolder does not use the glyph colour of the
    // button face.
    b.folderBody = QColor(206, 178, 124);
    b.folderEdge = QColor(112, 92, 60);
    b.folderBodyDown = QColor(196, 166, 110);
    b.folderEdgeDown = QColor(112, 92, 60);
    b.okRadius = 3;
    b.fileRadius = 3;
    d.paintTile = paperTile;
    d.paintFrame = carvedFrame;
    return d;
}

} // namespace skingen
