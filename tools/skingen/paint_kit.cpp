/*
 * Drawing tools for building skins: repeatable noise, colour arithmetic, tiling and the finished
 * button pictures. Noise is layered, with hashUnit giving a value per grid point, valueNoise
 * smoothing between points and fbm summing octaves; fillPixels turns such functions into pixels.
 * Buttons are built from outlines and gradients over a crop of the page tile, or, for the round
 * ones, over one flat colour with white reserved as the see-through key. Random numbers come from
 * a seeded state or a pure hash, so equal seeds give equal values. Helpers that paint on an image
 * open their own QPainter, so the caller must have ended its own first.
 */
#include "paint_kit.h"

#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

namespace skingen {

// The state moves by a fixed odd step and the rest only scrambles a copy of it. The nth number
// therefore depends on the seed and n alone, and the state visits all 2^64 values before it
// repeats.
std::uint64_t Rng::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::unit()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // can be 0 but never 1.
    return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

// Stateless: the same x, y and seed give the same value in any call order, which lets neighbouring
// noise cells agree on their shared corners. Casting to unsigned makes negative coordinates well
// defined, and the rotation between x and y keeps (x, y) and (y, x) apart. The result is at least
// 0 and below 1.
double hashUnit(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h / 4294967296.0;
}

double valueNoise(double x, double y, std::uint32_t seed, int period)
{
    // floor, not a plain cast, so that negative coordinates also get a fraction from 0 up to 1.
    const double fx0 = std::floor(x);
    const double fy0 = std::floor(y);
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    const double fx = x - fx0;
    const double fy = y - fy0;
    // With period 4, column 4 becomes 0 and -1 becomes 3, so the right side of the last cell uses
    // the corners of the first. A period of 0 turns wrapping off.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    // This easing is flat at both ends of a cell, which hides the grid lines that plain linear
    // blending would show; 0.25 becomes about 0.156.
    const double u = fx * fx * (3 - 2 * fx);
    const double v = fy * fy * (3 - 2 * fy);
    const double a = hashUnit(wrap(x0), wrap(y0), seed);
    const double b = hashUnit(wrap(x0 + 1), wrap(y0), seed);
    const double c = hashUnit(wrap(x0), wrap(y0 + 1), seed);
    const double d = hashUnit(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Each octave has half the strength and twice the frequency of the one before. The period doubles
// along with the frequency, so all octaves wrap at the same distance in x and y. Dividing by the
// summed weights, 0.9375 for four octaves, keeps the result between 0 and 1. At least one octave
// is needed, or that sum is zero.
double fbm(double x, double y, std::uint32_t seed, int octaves, int period)
{
    double sum = 0;
    double amplitude = 0.5;
    double total = 0;
    double frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x * frequency, y * frequency, seed + 977u * i, period > 0 ? period << i : 0);
        total += amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    return sum / total;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Callers may pass a t outside 0 to 1; it stops at the nearer colour.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
        static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
        static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
        static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Positive f moves toward white, negative toward black. The target takes over the alpha of c, so
// transparency does not change.
QColor shade(const QColor& c, double f)
{
    return f >= 0 ? mix(c, QColor(255, 255, 255, c.alpha()), f) : mix(c, QColor(0, 0, 0, c.alpha()), -f);
}

QColor scaled(const QColor& c, double f)
{
    // Factors above 1 are allowed and stop at full brightness, each channel on its own, so a
    // strong factor can shift the hue of a light colour.
    auto channel = [f](float v) { return static_cast<float>(std::clamp(v * f, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(c.redF()), channel(c.greenF()), channel(c.blueF()), c.alphaF());
}

// Writes plain, not premultiplied, 32-bit values, so the image must have a 32-bit QRgb format, and
// for a premultiplied one the colours must be opaque. Parts of the area outside the image are
// skipped.
void fillPixels(QImage& image, const QRect& area, const std::function<QColor(int x, int y)>& colourAt)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] = colourAt(x, y).rgba();
    }
}

void tileInto(QImage& target, const QRect& area, const QImage& tile, QPoint origin)
{
    QPainter p(&target);
    p.setClipRect(area);
    const int w = tile.width();
    const int h = tile.height();
    // The % operator keeps the sign of its left side; this version stays within 0 to n - 1 for
    // negative differences too.
    auto mod = [](int a, int n) { return ((a % n) + n) % n; };
    // Steps back to the nearest tile edge at or before the area, and the clip trims the overhang.
    // For an area starting at 0 with origin -148 and a tile 128 wide, startX is -20.
    const int startX = area.left() - mod(area.left() - origin.x(), w);
    const int startY = area.top() - mod(area.top() - origin.y(), h);
    for (int y = startY; y <= area.bottom(); y += h)
        for (int x = startX; x <= area.right(); x += w)
            p.drawImage(x, y, tile);
}

QImage tileCrop(const QImage& tile, QPoint offset, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // The negated offset brings the tile pixel at `offset` to the corner of the crop. Offsets
    // beyond the tile size wrap, so (148, 240) on a 128-pixel tile starts at (20, 112).
    tileInto(out, out.rect(), tile, -offset);
    return out;
}

// Needs an image with at least one pixel, since the sums are divided by the pixel count.
QColor averageColour(const QImage& image)
{
    double r = 0, g = 0, b = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    const double n = static_cast<double>(img.width()) * img.height();
    return QColor(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
        static_cast<int>(std::lround(b / n)));
}

namespace {

// Turns a centre line into a fillable outline. simplified() merges overlapping strokes, so
// crossings such as those in the X form one shape.
QPainterPath strokeOf(const QPainterPath& centreLine, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine).simplified();
}

// Only moves the path and never scales it, so a glyph keeps its drawn size whatever box it is
// given.
QPainterPath centred(const QPainterPath& path, const QRectF& box)
{
    const QRectF b = path.boundingRect();
    return path.translated(box.center() - b.center());
}

void paintGlyph(QPainter& p, const QPainterPath& glyph, const ButtonFace& face, QPointF shift = {})
{
    if (face.glyphShadow.isValid())
        p.fillPath(glyph.translated(shift + QPointF(0.6, 0.8)), face.glyphShadow);
    p.fillPath(glyph.translated(shift), face.glyph);
}

QLinearGradient faceGradient(const QRectF& r, const ButtonFace& face)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, face.top);
    g.setColorAt(1, face.bottom);
    return g;
}

} // namespace

// The letters O and K are drawn as strokes, so no font is involved. Only the relative positions
// count, because centred moves the whole group into the box.
QPainterPath okGlyph(const QRectF& box)
{
    QPainterPath lines;
    lines.addEllipse(QRectF(0, 0, 8, 11));
    lines.moveTo(12.5, 0);
    lines.lineTo(12.5, 11);
    lines.moveTo(19, 0);
    lines.lineTo(13, 6.2);
    lines.moveTo(15.2, 4.6);
    lines.lineTo(19.4, 11);
    return centred(strokeOf(lines, 1.9), box);
}

QPainterPath menuGlyph(const QRectF& box)
{
    QPainterPath lines;
    for (double y : {0.0, 3.5, 7.0}) {
        lines.moveTo(0, y);
        lines.lineTo(8, y);
    }
    return centred(strokeOf(lines, 1.7), box);
}

QPainterPath closeGlyph(const QRectF& box)
{
    QPainterPath lines;
    lines.moveTo(0, 0);
    lines.lineTo(7, 7);
    lines.moveTo(7, 0);
    lines.lineTo(0, 7);
    return centred(strokeOf(lines, 2.0), box);
}

// Uses only the top left corner of the box; the sizes are fixed, and the lid reaches x + 16. The
// back is drawn 18 percent darker, so the lid stands out in front.
void paintFolder(QPainter& p, const QRectF& box, const QColor& body, const QColor& edge)
{
    // Box is about 15 x 12: back with its tab, then the open front lid.
    const double x = box.left();
    const double y = box.top();
    QPainterPath back;
    back.moveTo(x, y + 1.5);
    back.lineTo(x + 5, y + 1.5);
    back.lineTo(x + 6.5, y + 3);
    back.lineTo(x + 14, y + 3);
    back.lineTo(x + 14, y + 12);
    back.lineTo(x, y + 12);
    back.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(shade(body, -0.18));
    p.drawPath(back);
    QPainterPath lid;
    lid.moveTo(x + 2.2, y + 5.5);
    lid.lineTo(x + 16, y + 5.5);
    lid.lineTo(x + 14, y + 12);
    lid.lineTo(x, y + 12);
    lid.closeSubpath();
    QLinearGradient g(QPointF(x, y + 5.5), QPointF(x, y + 12));
    g.setColorAt(0, shade(body, 0.25));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.drawPath(lid);
}

// Paints the stud on a transparent canvas, then flattens it onto the page colour. In the result
// exact white means see-through, which is what drawKeyed looks for.
QImage roundButton(RoundKind kind, const ButtonFace& face, const QColor& under)
{
    QImage art(20, 20, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels of the canvas are read.
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(1.5, 1.5, 17, 17);
        p.setPen(QPen(face.edge, 1.2));
        p.setBrush(faceGradient(disc, face));
        p.drawEllipse(disc);
        // A soft gleam on the upper half makes the disc read as a raised stud.
        QLinearGradient gleam(disc.topLeft(), QPointF(disc.left(), disc.center().y()));
        gleam.setColorAt(0, QColor(255, 255, 255, 90));
        gleam.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gleam);
        p.drawEllipse(disc.adjusted(2.5, 1.2, -2.5, -7));
        const QRectF glyphBox(0, 0, 20, 20);
        paintGlyph(p, kind == RoundKind::Menu ? menuGlyph(glyphBox) : closeGlyph(glyphBox), face);
    }
    QImage out(20, 20, QImage::Format_RGB32);
    const QRgb background = under.rgb();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb c = art.pixel(x, y);
            const int a = qAlpha(c);
            // Untouched pixels become the white key. Partly covered rim pixels are blended
            // instead, since a key colour cannot express half transparency.
            if (a == 0) {
                out.setPixel(x, y, qRgb(255, 255, 255));
                continue;
            }
            // Premultiplied source over the page colour.
            const int r = qRed(c) + qRed(background) * (255 - a) / 255;
            const int g = qGreen(c) + qGreen(background) * (255 - a) / 255;
            const int b = qBlue(c) + qBlue(background) * (255 - a) / 255;
            QRgb px = qRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
            // A pixel of the button itself that comes out pure white would turn into a hole, so it
            // is made one step darker.
            if (px == qRgb(255, 255, 255))
                px = qRgb(254, 254, 254);
            out.setPixel(x, y, px);
        }
    return out;
}

// The rounded face of the OK and file buttons: a drop shadow while up, the
// gradient body with its edge, and an inner rim that lights or shades it.
static void paintRoundedFace(
    QPainter& p, const QRectF& body, const ButtonFace& face, qreal radius, bool down, QPointF shadowOffset)
{
    p.setRenderHint(QPainter::Antialiasing);
    // A pressed button loses its drop shadow and its inner rim turns from light to dark, which
    // together make it look sunk.
    if (!down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 45));
        p.drawRoundedRect(body.translated(shadowOffset), radius, radius);
    }
    p.setPen(QPen(face.edge, 1));
    p.setBrush(faceGradient(body, face));
    p.drawRoundedRect(body, radius, radius);
    p.setPen(QPen(down ? QColor(0, 0, 0, 50) : QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    // The rim lies one pixel inside, so its radius is one less to follow the outer corner; max
    // keeps small radii from going negative.
    const qreal inner = std::max(0.0, radius - 1);
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), inner, inner);
}

// The background is cropped from the tile at the button's place on the page, so the picture blends
// in only at that position. The 72 x 21 body leaves room in 75 x 25 for the shadow, which ends at
// 74.1 and 23.7.
QImage okButton(const ButtonStyle& style, bool down, const QImage& pageTile, QPoint atInPage)
{
    QImage img = tileCrop(pageTile, atInPage, QSize(75, 25));
    QPainter p(&img);
    const ButtonFace& face = down ? style.rectDown : style.rectUp;
    const QRectF body(1.5, 1.5, 72, 21);
    paintRoundedFace(p, body, face, style.okRadius, down, QPointF(0.6, 1.2));
    paintGlyph(p, okGlyph(body), face, down ? QPointF(0.7, 0.8) : QPointF());
    p.end();
    return opaque(img);
}

QImage fileButton(const ButtonStyle& style, bool down, const QImage& pageTile, QPoint atInPage)
{
    QImage img = tileCrop(pageTile, atInPage, QSize(25, 25));
    QPainter p(&img);
    const ButtonFace& face = down ? style.rectDown : style.rectUp;
    const QRectF body(1.5, 1.5, 22, 22);
    paintRoundedFace(p, body, face, style.fileRadius, down, QPointF(0.5, 1));
    const QPointF shift = down ? QPointF(0.7, 0.8) : QPointF();
    // The 16 x 12 folder box at (4.5, 6.5) is centred on (12.5, 12.5), the middle of the body, and
    // moves slightly down and right when pressed.
    paintFolder(p, QRectF(QPointF(4.5, 6.5) + shift, QSizeF(16, 12)), down ? style.folderBodyDown : style.folderBody,
        down ? style.folderEdgeDown : style.folderEdge);
    p.end();
    return opaque(img);
}

// Drops the alpha channel. An image already in RGB32 comes back unchanged, so calling it again, as
// save does, has no effect on the picture.
QImage opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace skingen
