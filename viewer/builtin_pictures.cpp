/*
 * Paints the viewer's stock pictures at run time with QPainter, in one shared palette, so they
 * need no image files. The frame, the background and the emblem are painted anew on each call. The
 * button functions and the greyed copies go through the pixmap cache instead, which paints a
 * picture when it is first asked for and again only if the cache has dropped it. Pixmaps need a
 * running QGuiApplication, so call nothing here before it exists.
 */
#include "builtin_pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace {

const QColor kRosewood(128, 64, 64);
const QColor kDeepRose(84, 28, 30);
const QColor kCream(250, 251, 227);
const QColor kParchment(246, 240, 214);
const QColor kGold(205, 168, 96);
const QColor kPaleGold(236, 214, 160);

// Deterministic speckles, so the picture is the same at every start.
quint32 nextNoise(quint32& state)
{
    // The product wraps modulo 2^32, which unsigned arithmetic defines. The low bits of such a
    // generator repeat after very few steps, so the shift drops the lowest eight; used directly,
    // they could show as a pattern in the speckles.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The corners lie `r` from the centre, so a radius of 5 gives a diamond 10 wide and 10 high. The
// painter's brush and pen stay changed after the call, so a caller that goes on painting must set
// its own.
void drawDiamond(QPainter& p, QPointF centre, double r, const QColor& fill)
{
    QPolygonF diamond(
        {centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r), centre + QPointF(-r, 0)});
    p.setBrush(fill);
    p.setPen(QPen(kDeepRose, 1));
    p.drawPolygon(diamond);
}

QPixmap blank(int w, int h, const QColor& fill)
{
    QPixmap pixmap(w, h);
    pixmap.fill(fill);
    return pixmap;
}

} // namespace

namespace BuiltinPictures {

QPixmap frame(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wood(0, 0, width, height);
    wood.setColorAt(0, QColor(150, 72, 70));
    wood.setColorAt(0.5, kRosewood);
    wood.setColorAt(1, kDeepRose);
    p.fillRect(pixmap.rect(), wood);

    // Light edge on top and left, dark on bottom and right: a raised frame.
    p.setPen(QPen(QColor(196, 120, 112), 2));
    p.drawLine(1, 1, width - 2, 1);
    p.drawLine(1, 1, 1, height - 2);
    p.setPen(QPen(QColor(56, 14, 16), 2));
    p.drawLine(1, height - 1, width - 1, height - 1);
    p.drawLine(width - 1, 1, width - 1, height - 1);

    // Gold fillet between the outer edge and the page area.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 1));
    // The half-pixel offsets put a pen 1 wide exactly on one row of pixels; on whole coordinates
    // antialiasing would smear it over two.
    p.drawRoundedRect(QRectF(7.5, 7.5, width - 15, height - 15), 6, 6);
    p.setPen(QPen(kPaleGold, 1));
    p.drawRoundedRect(QRectF(10.5, 10.5, width - 21, height - 21), 5, 5);

    // A sunken rim around the pages.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(60, 16, 18));
    // Dark above and left, light below and right, the reverse of the outer edge. At 421 x 324 the
    // dark lines end at x 397 and y 303 and the light ones stand at x 398 and y 304, so they meet
    // without overlapping.
    p.drawLine(23, 19, width - 24, 19);
    p.drawLine(23, 19, 23, height - 21);
    p.setPen(QColor(200, 140, 128));
    p.drawLine(23, height - 20, width - 23, height - 20);
    p.drawLine(width - 23, 19, width - 23, height - 20);
    p.setRenderHint(QPainter::Antialiasing);

    const double inset = 9;
    for (const QPointF corner : {QPointF(inset, inset), QPointF(width - inset, inset), QPointF(inset, height - inset),
             QPointF(width - inset, height - inset)})
        drawDiamond(p, corner, 5, kPaleGold);
    drawDiamond(p, QPointF(width / 2.0, 9.5), 4, kGold);
    drawDiamond(p, QPointF(width / 2.0, height - 9.5), 4, kGold);
    return pixmap;
}

QPixmap background()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(kCream);
    quint32 state = 2000;
    for (int i = 0; i < 260; ++i) {
        // Each speckle takes three numbers in a fixed order: x, y, shade. Adding or swapping a
        // draw changes the whole pattern; a spot hit twice keeps the later shade.
        const int x = int(nextNoise(state) % 64);
        const int y = int(nextNoise(state) % 64);
        const int shade = int(nextNoise(state) % 10);
        image.setPixelColor(x, y, QColor(240 - shade, 236 - shade, 206 - shade));
    }
    return QPixmap::fromImage(image);
}

QPixmap emblem()
{
    QPixmap pixmap(80, 74);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A medallion with a gold ring.
    const QRectF medal(4, 1, 72, 72);
    QRadialGradient glow(medal.center() - QPointF(10, 12), 52);
    glow.setColorAt(0, QColor(176, 86, 80));
    glow.setColorAt(1, kDeepRose);
    p.setPen(QPen(kGold, 3));
    p.setBrush(glow);
    // The ring's pen is 3 wide and centred on the outline, so the inset of 1.5 keeps its outer
    // edge within the 72 x 72 medal.
    p.drawEllipse(medal.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(kPaleGold, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(medal.adjusted(6, 6, -6, -6));

    // An open book.
    QPainterPath left;
    left.moveTo(40, 30);
    left.cubicTo(32, 25, 22, 25, 16, 28);
    left.lineTo(16, 52);
    left.cubicTo(22, 49, 32, 49, 40, 54);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(40, 30);
    // Mirrors the left page about the spine at x 40: each x becomes 80 - x, so 32 becomes 48 and
    // 16 becomes 64. Change both pages together.
    right.cubicTo(48, 25, 58, 25, 64, 28);
    right.lineTo(64, 52);
    right.cubicTo(58, 49, 48, 49, 40, 54);
    right.closeSubpath();
    p.setPen(QPen(kDeepRose, 1));
    p.setBrush(kParchment);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(170, 130, 110), 1));
    for (int i = 0; i < 4; ++i) {
        const double y = 34 + i * 4.5;
        p.drawLine(QPointF(20, y), QPointF(36, y + 1.5));
        p.drawLine(QPointF(44, y + 1.5), QPointF(60, y));
    }

    // A quill across the right page.
    QPainterPath quill;
    quill.moveTo(46, 47);
    quill.cubicTo(52, 30, 60, 18, 70, 10);
    quill.cubicTo(66, 22, 58, 34, 46, 47);
    p.setPen(QPen(kDeepRose, 1));
    p.setBrush(Qt::white);
    p.drawPath(quill);
    p.setPen(QPen(kGold, 1.2));
    p.drawLine(QPointF(46, 47), QPointF(62, 22));
    return pixmap;
}

static QPixmap drawMenuButton(bool highlighted)
{
    QPixmap pixmap = blank(20, 20, Qt::white);
    QPainter p(&pixmap);
    // No antialiasing: the white around the shape must stay pure white to vanish.
    p.setPen(kDeepRose);
    p.setBrush(highlighted ? QColor(176, 86, 80) : kRosewood);
    p.drawRoundedRect(QRect(2, 2, 15, 15), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? QColor(255, 240, 200) : kCream);
    // Bars 2 high at y 6, 9 and 12, with one pixel between them. Their fill is not pure white, so
    // they stay when white is made see-through.
    for (int i = 0; i < 3; ++i)
        p.drawRect(6, 6 + i * 3, 8, 2);
    return pixmap;
}

static QPixmap drawCloseButton(bool highlighted)
{
    QPixmap pixmap = blank(20, 20, Qt::white);
    QPainter p(&pixmap);
    p.setPen(kDeepRose);
    p.setBrush(highlighted ? QColor(176, 86, 80) : kRosewood);
    p.drawEllipse(QRect(2, 2, 15, 15));
    p.setPen(QPen(highlighted ? QColor(255, 240, 200) : kCream, 2));
    p.drawLine(7, 7, 12, 12);
    p.drawLine(12, 7, 7, 12);
    return pixmap;
}

static QPixmap drawOkButton(bool pressed)
{
    QPixmap pixmap = blank(75, 25, kCream);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(0.5, 0.5, 74, 24);
    QLinearGradient fill(0, 0, 0, 25);
    // Released, the lighter end is at the top; pressed, it is at the bottom, which makes the
    // button look pushed in.
    fill.setColorAt(0, pressed ? kRosewood : QColor(176, 96, 90));
    fill.setColorAt(1, pressed ? QColor(150, 72, 70) : kDeepRose);
    p.setPen(QPen(kDeepRose, 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, 6, 6);
    p.setPen(QPen(kGold, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(2, 2, -2, -2), 4, 4);

    // The letters are drawn as strokes: the button needs no font to be made.
    const double d = pressed ? 1 : 0;
    QPen letters(kCream, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(letters);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(27.5 + d, 7.5 + d, 9, 10));
    p.drawLine(QPointF(41.5 + d, 7.5 + d), QPointF(41.5 + d, 17.5 + d));
    p.drawLine(QPointF(47.5 + d, 7.5 + d), QPointF(42 + d, 12.8 + d));
    p.drawLine(QPointF(43.5 + d, 11.5 + d), QPointF(48 + d, 17.5 + d));
    return pixmap;
}

static QPixmap drawFileButton(bool pressed)
{
    QPixmap pixmap = blank(25, 25, kCream);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = pressed ? 1 : 0;
    p.setPen(QPen(kDeepRose, 1));
    p.setBrush(pressed ? QColor(236, 226, 190) : kParchment);
    p.drawRoundedRect(QRectF(0.5, 0.5, 24, 24), 3, 3);

    // A folder.
    QPainterPath folder;
    folder.moveTo(5 + d, 8 + d);
    folder.lineTo(10 + d, 8 + d);
    folder.lineTo(12 + d, 10 + d);
    folder.lineTo(20 + d, 10 + d);
    folder.lineTo(20 + d, 19 + d);
    folder.lineTo(5 + d, 19 + d);
    folder.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(folder);
    p.setBrush(kPaleGold);
    p.drawRect(QRectF(5 + d, 12 + d, 15, 7));
    return pixmap;
}

static QPixmap drawDisabled(const QPixmap& picture)
{
    // In this format a pixel is one 32-bit QRgb, which the cast of the scan line below relies on.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            if ((c & 0xffffff) == 0xffffff)
                continue; // the see-through white stays white
            // Halving and adding 110 squeezes the greys into 110 to 237: rosewood (128, 64, 64)
            // has grey 86 and becomes 153. As 255 is out of reach, no converted pixel turns into
            // the see-through white.
            const int grey = qGray(c) / 2 + 110;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return QPixmap::fromImage(image);
}

// Every button of a kind wears the same pictures: each is drawn once and shared.
template <typename Draw> static QPixmap cached(const QString& key, Draw draw)
{
    // The key must name everything that changes the picture, or one state would be handed the
    // other's. `draw` is called before this returns, if at all, so it may capture by reference.
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = draw();
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

QPixmap menuButton(bool highlighted)
{
    return cached(u"velaria-menu-%1"_s.arg(highlighted), [=] { return drawMenuButton(highlighted); });
}

QPixmap closeButton(bool highlighted)
{
    return cached(u"velaria-close-%1"_s.arg(highlighted), [=] { return drawCloseButton(highlighted); });
}

QPixmap okButton(bool pressed)
{
    return cached(u"velaria-ok-%1"_s.arg(pressed), [=] { return drawOkButton(pressed); });
}

QPixmap fileButton(bool pressed)
{
    return cached(u"velaria-file-%1"_s.arg(pressed), [=] { return drawFileButton(pressed); });
}

QPixmap disabled(const QPixmap& picture)
{
    // The cache key of `picture` stands for its contents, so each source picture gets its own
    // greyed copy.
    return cached(u"velaria-disabled-%1"_s.arg(picture.cacheKey()), [&] { return drawDisabled(picture); });
}

} // namespace BuiltinPictures
