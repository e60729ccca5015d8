#pragma once

// Drawing helpers shared by the skin designs: deterministic noise (so a
// regenerated skin is byte-identical), colour arithmetic, tiling, the vector
// glyphs of the buttons and the button pictures themselves.

#include <cstdint>
#include <functional>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>

namespace skingen {

// Small deterministic generator (splitmix64).
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint64_t next();
    double unit(); // [0, 1)
    double range(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint64_t m_state;
};

// Hash of a lattice point into [0, 1).
double hashUnit(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1]. With period > 0 the lattice wraps, so the
// noise repeats every `period` units in both directions.
double valueNoise(double x, double y, std::uint32_t seed, int period = 0);
// Sum of `octaves` layers of value noise, normalised to [0, 1]. The period
// doubles with each octave, keeping the whole sum periodic.
double fbm(double x, double y, std::uint32_t seed, int octaves, int period = 0);

QColor mix(const QColor& a, const QColor& b, double t);
// f > 0 moves toward white, f < 0 toward black.
QColor shade(const QColor& c, double f);
QColor scaled(const QColor& c, double f);

// Calls `colourAt` for every pixel of `area` and stores the result.
void fillPixels(QImage& image, const QRect& area, const std::function<QColor(int x, int y)>& colourAt);
// Repeats `tile` over `area`, the tile's top-left corner at `origin`.
void tileInto(QImage& target, const QRect& area, const QImage& tile, QPoint origin);
// The part of an endlessly tiled picture that lies under a rectangle at `offset`.
QImage tileCrop(const QImage& tile, QPoint offset, QSize size);
QColor averageColour(const QImage& image);

// The letters "O" and "K" as filled outlines, centred in `box`.
QPainterPath okGlyph(const QRectF& box);
// A three-bar menu sign and a cross, as filled outlines centred in `box`.
QPainterPath menuGlyph(const QRectF& box);
QPainterPath closeGlyph(const QRectF& box);
// A folder seen from the front with its lid open.
void paintFolder(QPainter& p, const QRectF& box, const QColor& body, const QColor& edge);

// Colours of one kind of button in one state.
struct ButtonFace
{
    QColor top, bottom; // face gradient
    QColor edge;
    QColor glyph;
    QColor glyphShadow; // invalid: none
};

struct ButtonStyle
{
    ButtonFace roundUp, roundHot; // the 20 x 20 menu and close buttons
    ButtonFace rectUp, rectDown; // the OK and file buttons
    QColor folderBody, folderEdge, folderBodyDown, folderEdgeDown;
    double okRadius = 4;
    double fileRadius = 3;
};

enum class RoundKind { Menu, Close };

// A 20 x 20 round button on a pure white surround: the viewer shows white
// pixels of these two buttons as transparent. Edge pixels are blended with
// `under` (the page colour they will stand on) and no drawn pixel is pure white.
QImage roundButton(RoundKind kind, const ButtonFace& face, const QColor& under);
// The 75 x 25 OK button, drawn over the part of the page tile it covers.
QImage okButton(const ButtonStyle& style, bool down, const QImage& pageTile, QPoint atInPage);
// The 25 x 25 file button.
QImage fileButton(const ButtonStyle& style, bool down, const QImage& pageTile, QPoint atInPage);

// Converts to an opaque 32-bit picture; BMP files are written from it as 24 bits.
QImage opaque(const QImage& image);

} // namespace skingen
