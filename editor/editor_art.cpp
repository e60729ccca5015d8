/*
 * Draws the editor's toolbar background and icons in code, and works out text colours that stay
 * legible on a given background. Each icon starts from the same transparent 16 by 16 pixmap and is
 * painted in layers, later shapes covering earlier ones; some icons reuse the drawing of another.
 * The colour functions build on each other: luminance gives contrast, and contrast steers the
 * search for an ink.
 */
#include "editor_art.h"

#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it has to be filled before anything is painted on
    // it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Draws a sheet with its top right corner folded, moved by x and y. The outline cuts the corner
// off, and the two lines at the end complete the small triangle of the fold. The painter is left
// with this pen and a white brush, so callers set their own pen afterwards.
void drawPage(QPainter& p, int x, int y)
{
    QPainterPath page;
    page.moveTo(x + 2.5, y + 1.5);
    page.lineTo(x + 9.5, y + 1.5);
    page.lineTo(x + 12.5, y + 4.5);
    page.lineTo(x + 12.5, y + 14.5);
    page.lineTo(x + 2.5, y + 14.5);
    page.closeSubpath();
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(x + 9.5, y + 1.5), QPointF(x + 9.5, y + 4.5));
    p.drawLine(QPointF(x + 9.5, y + 4.5), QPointF(x + 12.5, y + 4.5));
}

// The least contrast WCAG asks for between normal text and its background at level AA.
constexpr double kReadableContrast = 4.5;

// WCAG's relative luminance: each sRGB channel is made linear, then weighted by how bright it
// looks. The weights add up to 1, so black gives 0 and white gives 1. Transparency is ignored.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

// The order of the colours does not matter, as the lighter goes on top. Results run from 1 for
// equal luminance to 21 for black and white: 1.05 / 0.05.
double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Returns the preferred colour if it is readable, else the first readable shade on the way to a
// target. On white, a grey of 0.6 has a contrast of about 2.85; with a black fallback, step 3
// (0.4875) reaches about 4.16 and step 4 (0.45) about 4.76, so step 4 is returned.
QColor readableInk(const QColor& preferred, const QColor& background, const QColor& fallback)
{
    if (contrastRatio(preferred, background) >= kReadableContrast)
        return preferred;
    QColor target = fallback;
    // An unreadable fallback gives way to black or white, whichever contrasts more. The better of
    // the two reaches at least about 4.58 on any background, so the target is readable from here
    // on.
    if (contrastRatio(target, background) < kReadableContrast)
        target = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                              : QColor(Qt::white);
    const QColor from = preferred.toRgb();
    const QColor to = target.toRgb();
    constexpr int steps = 16;
    // Runs from 1/16 to 15/16 of the way; the full way is the target itself, returned after the
    // loop.
    for (int step = 1; step < steps; ++step) {
        const double t = double(step) / steps;
        const QColor shade = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
            float(from.greenF() + (to.greenF() - from.greenF()) * t),
            float(from.blueF() + (to.blueF() - from.blueF()) * t));
        if (contrastRatio(shade, background) >= kReadableContrast)
            return shade;
    }
    return to;
}

QPixmap toolbarTile()
{
    // A soft steel-blue band with fine diagonal hatching.
    QPixmap tile(32, 34);
    QPainter p(&tile);
    QLinearGradient band(0, 0, 0, 34);
    band.setColorAt(0.0, QColor(214, 224, 238));
    band.setColorAt(0.5, QColor(184, 200, 222));
    band.setColorAt(1.0, QColor(150, 168, 196));
    p.fillRect(tile.rect(), band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The lines start left of the tile so that its upper left part is hatched too. The width of 32
    // is a multiple of the spacing of 8, so the hatching continues unbroken when tiles stand side
    // by side; a new width or spacing has to keep that.
    for (int x = -34; x < 32; x += 8)
        p.drawLine(QPointF(x, 34), QPointF(x + 34, 0));
    return tile;
}

QIcon newPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawPage(p, 0, 0);
    p.setPen(QColor(230, 170, 20));
    // The two strokes cross at (13, 9) and form a plus sign over the page's right edge.
    p.drawLine(11, 9, 15, 9);
    p.drawLine(13, 7, 13, 11);
    return QIcon(pixmap);
}

QIcon loadPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    // The lighter front flap comes last, so that it covers the lower part of the folder's back.
    p.setBrush(QColor(252, 226, 140));
    QPolygonF flap({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
    p.drawPolygon(flap);
    return QIcon(pixmap);
}

QIcon saveTextPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawPage(p, 0, 0);
    p.setPen(QColor(90, 110, 160));
    // Four lines of writing, at heights 6, 8, 10 and 12, within the page's outline.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(4, y, 10, y);
    return QIcon(pixmap);
}

QIcon packPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(110, 70, 30));
    p.setBrush(QColor(200, 150, 90));
    p.drawRect(1, 5, 13, 9);
    p.setBrush(QColor(225, 180, 120));
    // The lid is wider than the box and is painted over its upper edge.
    p.drawRect(0, 2, 15, 3);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(5, 7, 5, 2);
    return QIcon(pixmap);
}

QIcon deletePicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

QIcon undoPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arc;
    arc.moveTo(4.5, 6.5);
    arc.cubicTo(9.0, 2.5, 15.0, 5.5, 13.0, 12.5);
    p.setPen(QPen(QColor(40, 80, 160), 2.0, Qt::SolidLine, Qt::RoundCap));
    // With a brush set, the open arc would be filled as if it were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 160));
    // The arrowhead covers the start of the arc at (4.5, 6.5); without a pen it keeps exactly the
    // size of its three points.
    p.drawPolygon(QPolygonF({QPointF(1.0, 7.5), QPointF(7.5, 2.5), QPointF(7.5, 10.0)}));
    return QIcon(pixmap);
}

QIcon redoPicture()
{
    // Mirrored left to right from the undo picture, so a change to that one shows here too.
    const QImage undo = undoPicture().pixmap(16, 16).toImage();
    return QIcon(QPixmap::fromImage(undo.mirrored(true, false)));
}

QIcon confirmPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    return QIcon(pixmap);
}

QIcon cancelPicture()
{
    // The same red cross as for deleting: a change to deletePicture changes both icons.
    return deletePicture();
}
