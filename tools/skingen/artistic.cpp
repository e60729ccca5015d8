// "artistic", the default skin: a burgundy velvet moulding with a gilded vine
// and corner rosettes around warm parchment pages written in maroon.

#include "skin_design.h"

#include <cmath>
#include <numbers>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace skingen {
namespace {

const QColor kBurgundy(112, 20, 34);
const QColor kGold(226, 186, 98);
const QColor kGoldLight(250, 226, 150);
const QColor kGoldDeep(160, 112, 38);
const QColor kParchment(246, 236, 209);

// The page texture, laid edge to edge, must wrap without a seam. The last argument of each fbm
// call does that: 128 pixels / 32 is 4 noise cells, so the period is 4, and 128 / 64 gives 2.
// Change the tile size or a divisor and the period has to change with it. The per-pixel grain
// needs no period, because neighbouring pixels are unrelated anyway.
QImage parchmentTile()
{
    QImage tile(128, 128, QImage::Format_RGB32);
    fillPixels(tile, tile.rect(), [](int x, int y) {
        const double mottle = fbm(x / 32.0, y / 32.0, 11, 4, 4);
        const double cloud = fbm(x / 64.0, y / 64.0, 12, 2, 2);
        const double grain = hashUnit(x, y, 13) - 0.5;
        QColor c = scaled(kParchment, 0.955 + 0.07 * mottle + 0.025 * grain);
        // Cubing keeps the darker stain to the peaks of the noise: cloud 0.5 mixes in 0.22 *
        // 0.125, under 3 percent, while a value near 1 mixes in almost 22 percent.
        return mix(c, QColor(226, 204, 160), 0.22 * std::pow(cloud, 3));
    });
    return tile;
}

// A gilded leaf pointing up along the local y axis from the origin.
void leaf(QPainter& p, double length, double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    // A quadratic curve reaches only halfway to its control point, so the leaf bulges to width / 2
    // on each side. The gradient below spans just that range.
    path.quadTo(width, -length * 0.45, 0, -length);
    path.quadTo(-width, -length * 0.45, 0, 0);
    QLinearGradient g(QPointF(-width / 2, 0), QPointF(width / 2, 0));
    g.setColorAt(0, kGoldLight);
    g.setColorAt(1, kGoldDeep);
    // The pen and brush set here stay on the painter, so vine and rosette wrap their calls in save
    // and restore.
    p.setPen(QPen(QColor(90, 50, 10, 150), 0.5));
    p.setBrush(g);
    p.drawPath(path);
}

// A wavy vine from the local origin along +x for `length` pixels, ending in a
// curl; leaves sit on the crests, alternately above and below.
void vine(QPainter& p, double length, double amplitude, double wavelength)
{
    QPainterPath stem;
    // One vertex per pixel of length; a fractional remainder is cut off, so a length of 100.7 ends
    // at x = 100.
    const int steps = static_cast<int>(length);
    for (int i = 0; i <= steps; ++i) {
        const double x = i;
        const double y = amplitude * std::sin(2 * std::numbers::pi * x / wavelength);
        if (i == 0)
            stem.moveTo(x, y);
        else
            stem.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 10, 16, 140), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The shadow is a wider, dark copy of the stem, nudged down and right. It must go first so
    // that the gold line covers its middle.
    p.drawPath(stem.translated(0.5, 0.8));
    p.setPen(QPen(kGold, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    // Crests lie a quarter wavelength in and then every half: 6.5, 19.5, 32.5 for a wavelength of
    // 26. The bound keeps leaves off the last four pixels of the vine.
    for (double x = wavelength / 4; x < length - 4; x += wavelength / 2) {
        const bool up = std::sin(2 * std::numbers::pi * x / wavelength) > 0;
        p.save();
        p.translate(x, up ? amplitude : -amplitude);
        // Since y grows downward and the leaf points to -y, 130 degrees turns it forward and to
        // +y, and 50 degrees forward and to -y. Either way it leans along the vine and away from
        // the stem.
        p.rotate(up ? 130 : 50);
        leaf(p, 6.2, 3.2);
        p.restore();
    }
    // Berries sit where the sine falls back through zero, at 13, 39, 65 for a wavelength of 26, so
    // y = 0 is exactly on the stem.
    for (double x = wavelength / 2; x < length - 4; x += wavelength) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGoldLight);
        p.drawEllipse(QPointF(x, 0), 1.1, 1.1);
    }
}

// Eight leaves turned in 45 degree steps share one base point, and the dark disc drawn last hides
// where they meet. The inner save and restore keeps the turns from adding up.
void rosette(QPainter& p, QPointF centre, double radius)
{
    p.save();
    p.translate(centre);
    for (int k = 0; k < 8; ++k) {
        p.save();
        p.rotate(45.0 * k);
        leaf(p, radius, radius * 0.42);
        p.restore();
    }
    p.setPen(QPen(kGoldLight, 0.8));
    p.setBrush(kBurgundy.darker(140));
    p.drawEllipse(QPointF(), radius * 0.28, radius * 0.28);
    p.restore();
}

// A diamond 12 long and 8 wide. The gradient is set in local coordinates, so it turns with the
// shape: the light edge faces up when horizontal and right when vertical.
void fleuron(QPainter& p, QPointF centre, bool vertical)
{
    p.save();
    p.translate(centre);
    if (vertical)
        p.rotate(90);
    QPainterPath diamond;
    diamond.moveTo(-6, 0);
    diamond.lineTo(0, -4);
    diamond.lineTo(6, 0);
    diamond.lineTo(0, 4);
    diamond.closeSubpath();
    QLinearGradient g(QPointF(0, -4), QPointF(0, 4));
    g.setColorAt(0, kGoldLight);
    g.setColorAt(1, kGoldDeep);
    p.setPen(QPen(QColor(90, 50, 10, 170), 0.6));
    p.setBrush(g);
    p.drawPath(diamond);
    p.setBrush(kBurgundy.darker(130));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(), 1.4, 1.4);
    p.restore();
}

// Paints in layers, each over the last: velvet across the whole window, the page tile, the gilded
// rules, then vines, fleurons and rosettes in the middle of the moulding.
QImage velvetFrame(const QRect& page, const QImage& tile)
{
    QImage img(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    const QRectF outer(0, 0, kWindowWidth, kWindowHeight);
    fillPixels(img, img.rect(), [&](int x, int y) {
        // Distance to the window edge and to the page area give a rounded moulding profile.
        const double dOut = std::min({x + 0.5, y + 0.5, kWindowWidth - x - 0.5, kWindowHeight - y - 0.5});
        // QRect::right() is the last column inside the page, hence the extra - 1. The floor of 0.5
        // takes over inside the page, where the other distances are negative, and keeps the
        // division below valid.
        const double dIn = std::max({page.left() - x - 0.5, page.top() - y - 0.5, x + 0.5 - page.right() - 1,
            y + 0.5 - page.bottom() - 1, 0.5});
        // Runs from near 0 at the window edge to near 1 at the page. With a left margin of 25,
        // column 12 has dOut = dIn = 12.5, so t = 0.5 and the cushion is at its brightest.
        const double t = dOut / (dOut + dIn);
        const double cushion = std::sqrt(std::sin(std::numbers::pi * t));
        const double nap = fbm(x / 14.0, y / 9.0, 21, 4);
        // Light falls from above: 1.08 on the top row, sinking to about 0.86 at the bottom.
        const double light = 1.08 - 0.22 * y / kWindowHeight;
        return scaled(kBurgundy, (0.62 + 0.42 * cushion) * (0.86 + 0.28 * nap) * light);
    });
    // The tile starts at the page corner. okButton and fileButton crop the tile by page offsets,
    // so their backgrounds match only while this origin stays.
    tileInto(img, page, tile, page.topLeft());

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Gilded rules: one near the outer edge, a double one around the pages.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 4, 8), 1));
    // Half-pixel insets centre a one-pixel antialiased line on a pixel row, so it stays crisp.
    p.drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(kGold, 1));
    p.drawRect(outer.adjusted(3.5, 3.5, -3.5, -3.5));
    const QRectF pageF(page);
    p.setPen(QPen(kGoldDeep, 1));
    p.drawRect(pageF.adjusted(-4.5, -4.5, 4.5, 4.5));
    p.setPen(QPen(kGoldLight, 1.4));
    p.drawRect(pageF.adjusted(-2.3, -2.3, 2.3, 2.3));
    p.setPen(QPen(QColor(50, 6, 10), 1));
    p.drawRect(pageF.adjusted(-0.5, -0.5, 0.5, 0.5));

    // Vines grow from each corner toward the middle of its side, where a fleuron sits.
    const double cx = page.left() / 2.0;
    const double cy = page.top() / 2.0;
    const double right = kWindowWidth - cx;
    const double bottom = kWindowHeight - cy;
    const double midX = kWindowWidth / 2.0;
    const double midY = kWindowHeight / 2.0;
    // Turns the local +x axis of the vine toward `to`; atan2 gives radians and rotate wants
    // degrees. Vines from opposite corners are therefore rotated, not mirrored.
    auto grow = [&](QPointF from, QPointF to) {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        p.save();
        p.translate(from);
        p.rotate(std::atan2(d.y(), d.x()) * 180 / std::numbers::pi);
        vine(p, length, 2.2, 26);
        p.restore();
    };
    // A rosette has radius 8.5, so 13 leaves 4.5 pixels free before the vine. At the other end the
    // vine stops 9 short of the middle, 3 clear of a fleuron that reaches 6.
    const double gapH = 13; // room for the rosettes and the fleurons
    const double gapV = 12;
    grow(QPointF(cx + gapH, cy), QPointF(midX - 9, cy));
    grow(QPointF(right - gapH, cy), QPointF(midX + 9, cy));
    grow(QPointF(cx + gapH, bottom), QPointF(midX - 9, bottom));
    grow(QPointF(right - gapH, bottom), QPointF(midX + 9, bottom));
    grow(QPointF(cx, cy + gapV), QPointF(cx, midY - 9));
    grow(QPointF(cx, bottom - gapV), QPointF(cx, midY + 9));
    grow(QPointF(right, cy + gapV), QPointF(right, midY - 9));
    grow(QPointF(right, bottom - gapV), QPointF(right, midY + 9));
    fleuron(p, QPointF(midX, cy), false);
    fleuron(p, QPointF(midX, bottom), false);
    fleuron(p, QPointF(cx, midY), true);
    fleuron(p, QPointF(right, midY), true);
    for (QPointF c : {QPointF(cx, cy), QPointF(right, cy), QPointF(cx, bottom), QPointF(right, bottom)})
        rosette(p, c, 8.5);
    p.end();
    return opaque(img);
}

} // namespace

// Only the left and top margins are given; the page rectangle is worked out from them with equal
// margins on the opposite sides. The two painters are stored as functions, and the tile must be
// painted first because the frame painter takes it as input.
SkinDesign artisticDesign()
{
    SkinDesign d;
    d.name = u"artistic"_s;
    d.left = 25;
    d.top = 22;
    d.background = QColor(112, 20, 34);
    d.font = QColor(128, 0, 0);
    d.menu = MenuColours{
        .border = QColor(60, 10, 16),
        .menu = QColor(250, 243, 222),
        .menuText = QColor(128, 0, 0),
        .menuShadow = QColor(217, 201, 163),
        .highlight = QColor(163, 58, 34),
        .highlightText = QColor(255, 243, 208),
        .disabledText = QColor(168, 154, 128),
        .disabledShadow = QColor(255, 250, 240),
        .line = QColor(184, 134, 47),
        .lineShadow = QColor(255, 246, 224),
        .titleBegin = QColor(90, 13, 20),
        .titleEnd = QColor(201, 154, 62),
        .titleText = QColor(255, 243, 208),
    };
    ButtonStyle& b = d.buttons;
    // The round faces leave the glyph shadow as an invalid QColor, which makes paintGlyph skip the
    // shadow.
    b.roundUp = {QColor(248, 220, 140), QColor(198, 150, 62), QColor(112, 20, 34), QColor(112, 20, 34), QColor()};
    b.roundHot = {QColor(156, 36, 50), QColor(92, 14, 24), QColor(198, 150, 62), QColor(255, 236, 180), QColor()};
    b.rectUp
        = {QColor(142, 32, 46), QColor(94, 16, 26), QColor(58, 8, 14), QColor(242, 208, 124), QColor(40, 0, 8, 170)};
    b.rectDown
        = {QColor(84, 14, 24), QColor(122, 26, 38), QColor(58, 8, 14), QColor(255, 228, 150), QColor(40, 0, 8, 170)};
    b.folderBody = QColor(232, 190, 100);
    b.folderEdge = QColor(110, 70, 20);
    b.folderBodyDown = QColor(246, 210, 124);
    b.folderEdgeDown = QColor(110, 70, 20);
    b.okRadius = 6;
    b.fileRadius = 4;
    d.paintTile = parchmentTile;
    d.paintFrame = velvetFrame;
    return d;
}

} // namespace skingen
