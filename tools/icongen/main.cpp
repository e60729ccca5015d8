// icongen OUTPUT_FOLDER
//
// Draws the icons of the two programs into OUTPUT_FOLDER/hicolor/: a PNG for
// each usual size and a scalable SVG. Each icon is a short list of shapes on a
// 256-unit square; the same list is painted into the PNGs and written out as
// SVG text, so the two forms never drift apart.

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One drawing primitive in the 256-unit space. paint() and svgText() each switch on its kind, so a
// new kind or field has to be handled in both or the PNGs and the SVG will differ.
struct Shape
{
    enum Kind { RoundRect, Ellipse, Polygon } kind;
    // For a Polygon these are the vertices in order, without repeating the first at the end. The
    // list must not be empty, because both renderers read front() and back() for every kind.
    std::vector<QPointF> points; // RoundRect, Ellipse: top-left and bottom-right
    qreal radius = 0;
    // Keep colours opaque: the SVG writes them with QColor::name(), which drops alpha.
    QColor top; // vertical gradient from top to bottom; equal colours give a flat fill
    QColor bottom;
    // Read only when strokeWidth is above 0, so set the two together.
    QColor stroke = Qt::transparent;
    qreal strokeWidth = 0;
};

// The name becomes the base name of the output files. Shapes are drawn in list order, so later
// ones cover earlier ones.
struct Icon
{
    QString name;
    std::vector<Shape> shapes;
};

Shape roundRect(QRectF r, qreal radius, QColor top, QColor bottom, QColor stroke = Qt::transparent, qreal width = 0)
{
    return {Shape::RoundRect, {r.topLeft(), r.bottomRight()}, radius, top, bottom, stroke, width};
}

// Stores the bounding box rather than centre and radii: centre (78, 108) with radii of 17 becomes
// (61, 91) and (95, 125).
Shape ellipse(QPointF centre, qreal rx, qreal ry, QColor fill)
{
    return {Shape::Ellipse, {centre - QPointF(rx, ry), centre + QPointF(rx, ry)}, 0, fill, fill};
}

Shape polygon(std::vector<QPointF> points, QColor fill)
{
    return {Shape::Polygon, std::move(points), 0, fill, fill};
}

// An opening quotation mark: a round head with a tail curling up to the right.
void addQuote(std::vector<Shape>& shapes, QPointF at, qreal size, QColor colour)
{
    shapes.push_back(ellipse(at, size, size, colour));
    // The tail starts at the head's leftmost point and overlaps it in the same colour, so the two
    // read as one mark. For a size of 17 at (78, 108) it rises to y = 67.2.
    shapes.push_back(polygon({at + QPointF(-size, 0), at + QPointF(size * 0.2, -size * 2.4),
                                 at + QPointF(size * 0.9, -size * 2.2), at + QPointF(size * 0.2, -size * 0.2)},
        colour));
}

Icon viewerIcon()
{
    // A framed page in the viewer's maroon and gold with a pair of quotation marks.
    Icon icon{u"velaria"_s, {}};
    auto& s = icon.shapes;
    s.push_back(roundRect({8, 8, 240, 240}, 44, QColor(0x9b, 0x23, 0x2b), QColor(0x5a, 0x0e, 0x18)));
    // The outline is centred on the edge, so its width of 6 reaches 3 units beyond the page on
    // each side.
    s.push_back(roundRect(
        {36, 40, 184, 176}, 18, QColor(0xfb, 0xf1, 0xd6), QColor(0xe8, 0xcf, 0x96), QColor(0xd9, 0xa4, 0x41), 6));
    addQuote(s, {78, 108}, 17, QColor(0x8a, 0x1c, 0x25));
    addQuote(s, {124, 108}, 17, QColor(0x8a, 0x1c, 0x25));
    // Three text lines at y = 140, 162 and 184, the last one shorter, like the end of a paragraph.
    // The radius is half the height, which rounds the ends fully.
    for (int i = 0; i < 3; ++i)
        s.push_back(roundRect(
            {62, 140.0 + i * 22, i == 2 ? 84.0 : 132.0, 9}, 4.5, QColor(0xb0, 0x80, 0x3a), QColor(0xb0, 0x80, 0x3a)));
    return icon;
}

Icon editorIcon()
{
    // A sheet of lines and a pencil on the editor's navy.
    Icon icon{u"vledit"_s, {}};
    auto& s = icon.shapes;
    s.push_back(roundRect({8, 8, 240, 240}, 44, QColor(0x23, 0x4a, 0x9b), QColor(0x0e, 0x20, 0x5a)));
    s.push_back(roundRect({48, 32, 140, 192}, 10, QColor(0xff, 0xff, 0xff), QColor(0xe4, 0xea, 0xf4)));
    for (int i = 0; i < 6; ++i)
        s.push_back(roundRect(
            {68, 62.0 + i * 24, i % 2 ? 76.0 : 100.0, 8}, 4, QColor(0x7a, 0x8c, 0xb0), QColor(0x7a, 0x8c, 0xb0)));
    // The pencil, from its tip at the lower left up to the eraser.
    s.push_back(polygon({{118, 214}, {128, 180}, {148, 200}}, QColor(0x33, 0x2a, 0x22)));
    // The body shares one edge with the tip and one with the eraser; move a shared corner in both
    // polygons or a gap opens.
    s.push_back(polygon({{128, 180}, {206, 102}, {226, 122}, {148, 200}}, QColor(0xf2, 0xb6, 0x2e)));
    s.push_back(polygon({{206, 102}, {218, 90}, {238, 110}, {226, 122}}, QColor(0xe0, 0x6a, 0x6a)));
    return icon;
}

// Works in icon units, so the caller must scale the painter first.
void paint(QPainter& painter, const Icon& icon)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape& shape : icon.shapes) {
        QPainterPath path;
        const QRectF box(shape.points.front(), shape.points.back());
        switch (shape.kind) {
        case Shape::RoundRect:
            path.addRoundedRect(box, shape.radius, shape.radius);
            break;
        case Shape::Ellipse:
            path.addEllipse(box);
            break;
        case Shape::Polygon:
            path.addPolygon(QPolygonF(QList<QPointF>(shape.points.begin(), shape.points.end())));
            path.closeSubpath();
            break;
        }
        // The gradient needs the real extent of the path: for a polygon, the box above only joins
        // its first and last vertices.
        const QRectF bounds = path.boundingRect();
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, shape.top);
        gradient.setColorAt(1, shape.bottom);
        painter.setBrush(gradient);
        // A QPen of width 0 would still draw a hairline, so shapes without an outline need NoPen.
        painter.setPen(shape.strokeWidth > 0 ? QPen(shape.stroke, shape.strokeWidth) : QPen(Qt::NoPen));
        painter.drawPath(path);
    }
}

// Gives up to six significant digits with no trailing zeros and a point in any locale: 4.5 stays
// "4.5" and 240.0 becomes "240".
QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

QString svgText(const Icon& icon)
{
    // Definitions and shapes are gathered separately in one pass, since the gradients are written
    // ahead of the shapes that refer to them.
    QString defs;
    QString body;
    int gradients = 0;
    for (const Shape& shape : icon.shapes) {
        QString fill = shape.top.name();
        if (shape.top != shape.bottom) {
            const QString id = u"g%1"_s.arg(++gradients);
            // Without gradientUnits, SVG measures these coordinates as fractions of the shape's
            // own box, which matches the top-to-bottom gradient in paint().
            defs += u"    <linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"%2\"/><stop offset=\"1\" stop-color=\"%3\"/></linearGradient>\n"_s
                        .arg(id, shape.top.name(), shape.bottom.name());
            fill = u"url(#%1)"_s.arg(id);
        }
        QString paint = u"fill=\"%1\""_s.arg(fill);
        if (shape.strokeWidth > 0)
            paint += u" stroke=\"%1\" stroke-width=\"%2\""_s.arg(shape.stroke.name(), number(shape.strokeWidth));
        const QRectF box(shape.points.front(), shape.points.back());
        switch (shape.kind) {
        case Shape::RoundRect:
            // With no ry given, SVG uses rx for both axes, as paint() does with radius.
            body += u"  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>\n"_s.arg(number(box.x()),
                number(box.y()), number(box.width()), number(box.height()), number(shape.radius), paint);
            break;
        case Shape::Ellipse:
            body += u"  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>\n"_s.arg(number(box.center().x()),
                number(box.center().y()), number(box.width() / 2), number(box.height() / 2), paint);
            break;
        case Shape::Polygon: {
            QStringList points;
            for (const QPointF& p : shape.points)
                points << number(p.x()) + u',' + number(p.y());
            body += u"  <polygon points=\"%1\" %2/>\n"_s.arg(points.join(u' '), paint);
            break;
        }
        }
    }
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
           "  <defs>\n"_s
        + defs + u"  </defs>\n"_s + body + u"</svg>\n"_s;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Returns 2 for wrong usage and 1 at the first file that cannot be written, leaving the files
// already written in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUTPUT_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + u"/hicolor/"_s;
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    for (const Icon& icon : {viewerIcon(), editorIcon()}) {
        for (const int size : sizes) {
            const QString folder = root + u"%1x%1/apps/"_s.arg(size);
            QImage image(size, size, QImage::Format_ARGB32);
            // A new QImage holds uninitialised pixels, and the corners outside the background are
            // never painted.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // Maps icon units to pixels: at size 16 the factor is 0.0625, so the 240-unit
            // background becomes 15 pixels wide.
            painter.scale(size / 256.0, size / 256.0);
            paint(painter, icon);
            // Finishes painting before the image is saved.
            painter.end();
            // No time stamp or gamma chunk: the same drawing gives the same bytes.
            if (!QDir().mkpath(folder) || !image.save(folder + icon.name + u".png"_s, "PNG")) {
                std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(folder + icon.name + u".png"_s));
                return 1;
            }
        }
        const QString folder = root + u"scalable/apps/"_s;
        if (!QDir().mkpath(folder) || !writeFile(folder + icon.name + u".svg"_s, svgText(icon).toUtf8())) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(folder + icon.name + u".svg"_s));
            return 1;
        }
    }
    return 0;
}
