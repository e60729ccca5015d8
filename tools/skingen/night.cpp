// "night": a deep-blue starry sky with a crescent moon and a silver rule
// around dark-blue pages written in warm ivory.

#include "skin_design.h"

#include <cmath>
#include <numbers>
#include <QPainter>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace skingen {
namespace {

const QColor kSkyTop(14, 28, 68);
const QColor kSkyBottom(5, 11, 32);
const QColor kPage(16, 29, 61);
const QColor kStar(214, 222, 255);
const QColor kSilver(184, 198, 232);

// The noise periods follow from the size, as 128 / 32 is 4 and 128 / 64 is 2, so the haze wraps at
// the edges. The stars do not wrap and are kept clear of the edges instead.
QImage skyTile()
{
    QImage tile(128, 128, QImage::Format_ARGB32_Premultiplied);
    fillPixels(tile, tile.rect(), [](int x, int y) {
        const double haze = fbm(x / 32.0, y / 32.0, 51, 4, 4);
        const double tint = fbm(x / 64.0, y / 64.0, 52, 2, 2);
        QColor c = scaled(kPage, 0.9 + 0.2 * haze);
        return mix(c, QColor(40, 28, 70), 0.25 * tint * tint);
    });
    // Faint stars only: the pages carry text.
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    // The fixed seed repeats the same star pattern. Every draw moves the sequence on, so one more
    // or one fewer call inside the loop shifts all the stars after it.
    Rng rng(53);
    for (int i = 0; i < 16; ++i) {
        // With centres from 2 to 126 and a radius of 0.6, no star touches an edge, where the
        // repeat would cut it in two.
        const QPointF at(rng.range(2, 126), rng.range(2, 126));
        const double brightness = rng.range(0.18, 0.42);
        QColor c = kStar;
        c.setAlphaF(static_cast<float>(brightness));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, 0.6, 0.6);
    }
    p.end();
    return opaque(tile);
}

void star(QPainter& p, QPointF at, double size, double brightness)
{
    QColor core = mix(kStar, QColor(255, 246, 214), size > 1.2 ? 0.6 : 0.0);
    if (size > 1.1) {
        QRadialGradient glow(at, size * 3.2);
        QColor g = core;
        g.setAlphaF(static_cast<float>(0.35 * brightness));
        glow.setColorAt(0, g);
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(at, size * 3.2, size * 3.2);
    }
    if (size > 1.5) {
        // The brightest ones sparkle with four thin rays.
        QColor ray = core;
        ray.setAlphaF(static_cast<float>(0.55 * brightness));
        p.setPen(QPen(ray, 0.6));
        p.drawLine(at + QPointF(-size * 3, 0), at + QPointF(size * 3, 0));
        p.drawLine(at + QPointF(0, -size * 3), at + QPointF(0, size * 3));
    }
    core.setAlphaF(static_cast<float>(brightness));
    p.setPen(Qt::NoPen);
    p.setBrush(core);
    p.drawEllipse(at, size * 0.6, size * 0.6);
}

void crescent(QPainter& p, QPointF centre, double radius)
{
    QRadialGradient glow(centre, radius * 1.8);
    glow.setColorAt(0, QColor(250, 240, 200, 70));
    glow.setColorAt(1, QColor(250, 240, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.8, radius * 1.8);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.45, -radius * 0.25), radius * 0.92, radius * 0.92);
    // The gradient is centred left of the middle, so its brightest part falls on the crescent and
    // not in the bite.
    QRadialGradient face(centre - QPointF(radius * 0.4, 0), radius * 1.2);
    face.setColorAt(0, QColor(255, 250, 226));
    face.setColorAt(1, QColor(230, 212, 150));
    p.setBrush(face);
    p.drawPath(disc.subtracted(bite));
}

// Order matters: sky, page tile, stars and moon under a clip, then the rules with the clip
// removed.
QImage starryFrame(const QRect& page, const QImage& tile)
{
    QImage img(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    fillPixels(img, img.rect(), [](int x, int y) {
        // Dividing by the height less one lets t reach exactly 1 on the last row; the cast avoids
        // integer division.
        const double t = static_cast<double>(y) / (kWindowHeight - 1);
        const double nebula = fbm(x / 45.0, y / 30.0, 61, 5);
        QColor c = mix(kSkyTop, kSkyBottom, t);
        // The power holds the violet back to dense patches: nebula 0.5 mixes in only about 6
        // percent.
        c = mix(c, QColor(70, 48, 120), 0.35 * std::pow(nebula, 2.5));
        return scaled(c, 0.9 + 0.2 * fbm(x / 9.0, y / 9.0, 62, 2));
    });
    tileInto(img, page, tile, page.topLeft());

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps stars, rays and glows off the page and the 4 pixels around it. The moon needs it too:
    // centred 12.5 down with a glow of 13.5, it would reach row 26, while the page starts at row
    // 25.
    p.setClipRegion(QRegion(img.rect()).subtracted(QRegion(page.adjusted(-4, -4, 4, 4))));
    Rng rng(63);
    // Positions cover the whole window; those that land on the page are clipped away, so only part
    // of the 420 shows.
    for (int i = 0; i < 420; ++i) {
        const QPointF at(rng.range(0, kWindowWidth), rng.range(0, kWindowHeight));
        const double roll = rng.unit();
        // About 4 percent are large with rays, 14 percent medium with a glow, and the remaining 82
        // percent plain dots of size 1 or less.
        const double size = roll > 0.96 ? rng.range(1.6, 2.1) : roll > 0.82 ? rng.range(1.1, 1.5) : rng.range(0.5, 1);
        star(p, at, size, rng.range(0.45, 1.0));
    }
    crescent(p, QPointF(kWindowWidth - 52.5, page.top() / 2.0), 7.5);
    // The rules next to the page lie inside the strip just clipped out and would not show
    // otherwise.
    p.setClipping(false);

    const QRectF outer(0, 0, kWindowWidth, kWindowHeight);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(44, 66, 120), 1));
    p.drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(70, 96, 160, 110), 1));
    p.drawRect(outer.adjusted(3.5, 3.5, -3.5, -3.5));
    const QRectF pageF(page);
    // A wide translucent band goes under the silver line, covering 2 to 5 pixels outside the page,
    // and gives the line a faint shine.
    p.setPen(QPen(QColor(80, 110, 190, 90), 3));
    p.drawRect(pageF.adjusted(-3.5, -3.5, 3.5, 3.5));
    p.setPen(QPen(kSilver, 1));
    p.drawRect(pageF.adjusted(-2.5, -2.5, 2.5, 2.5));
    p.setPen(QPen(QColor(4, 8, 24), 1));
    p.drawRect(pageF.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.end();
    return opaque(img);
}

} // namespace

// A dark page with light text, so the menu shadows are darker than the menu itself, and the
// disabled text gets a dark shadow as well.
SkinDesign nightDesign()
{
    SkinDesign d;
    d.name = u"night"_s;
    d.left = 27;
    d.top = 25;
    d.background = QColor(10, 20, 46);
    d.font = QColor(240, 228, 192);
    d.menu = MenuColours{
        .border = QColor(90, 111, 168),
        .menu = QColor(20, 34, 74),
        .menuText = QColor(232, 220, 184),
        .menuShadow = QColor(6, 12, 31),
        .highlight = QColor(227, 176, 75),
        .highlightText = QColor(11, 22, 51),
        .disabledText = QColor(108, 122, 160),
        .disabledShadow = QColor(10, 18, 48),
        .line = QColor(58, 77, 128),
        .lineShadow = QColor(10, 18, 48),
        .titleBegin = QColor(5, 11, 30),
        .titleEnd = QColor(59, 91, 160),
        .titleText = QColor(240, 228, 192),
    };
    ButtonStyle& b = d.buttons;
    b.roundUp = {QColor(48, 72, 130), QColor(20, 34, 74), QColor(176, 192, 228), QColor(240, 228, 192), QColor()};
    b.roundHot = {QColor(250, 214, 128), QColor(214, 160, 60), QColor(255, 238, 196), QColor(14, 26, 60), QColor()};
    b.rectUp = {
        QColor(48, 72, 132), QColor(22, 38, 82), QColor(150, 170, 215), QColor(240, 228, 192), QColor(0, 0, 20, 170)};
    b.rectDown = {
        QColor(18, 30, 66), QColor(40, 62, 116), QColor(150, 170, 215), QColor(246, 208, 120), QColor(0, 0, 20, 170)};
    b.folderBody = QColor(226, 186, 100);
    b.folderEdge = QColor(96, 70, 26);
    b.folderBodyDown = QColor(246, 210, 130);
    b.folderEdgeDown = QColor(96, 70, 26);
    // Half of the 21-pixel body height in okButton, so the ends of the OK button become full half
    // circles.
    b.okRadius = 10.5;
    b.fileRadius = 5;
    d.paintTile = skyTile;
    d.paintFrame = starryFrame;
    return d;
}

} // namespace skingen
