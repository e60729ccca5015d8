// skingen OUTPUT_FOLDER [NAME...]
//
// Draws the viewer's shipped skins into OUTPUT_FOLDER/<name>/: the frame
// picture, the page tile, the eight button pictures, the preview "frame.bmp"
// and "skin.ini". Everything is drawn from code with fixed seeds, so running
// it again gives the same files.

#include "skin_design.h"
#include "skin_ini.h"

#include <cstdio>
#include <QDir>
#include <QPainter>
#include <vector>

using namespace skingen;
using namespace Qt::StringLiterals;

namespace {

// These names are used both to save the pictures and to fill the skin record, so the ini and the
// files on disk agree.
const char* const kFrameFile = "window.bmp";
const char* const kTileFile = "tile.bmp";

// A colour as skins store it: 0x00BBGGRR.
std::int32_t skinColour(const QColor& c)
{
    // Red goes in the lowest byte: (112, 20, 34) becomes 0x00221470. Alpha is dropped and the top
    // byte stays zero, so the signed result is never negative.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(c.blue()) << 16 | static_cast<std::uint32_t>(c.green()) << 8 | c.red());
}

// The panel size repeats the formula writeSkin and previewPicture use for the page, and the three
// must stay equal. Button colours are left out, as they exist only in the painted pictures.
SkinRec skinRecord(const SkinDesign& d)
{
    const MenuColours& m = d.menu;
    SkinRec skin;
    skin.FrameImage = kFrameFile;
    skin.BackImage = kTileFile;
    skin.BackgroundColor = skinColour(d.background);
    skin.FontColor = skinColour(d.font);
    skin.PanelLeft = d.left;
    skin.PanelTop = d.top;
    skin.PanelWidth = kWindowWidth - 2 * d.left;
    skin.PanelHeight = kWindowHeight - 2 * d.top;
    skin.MenuBorder = skinColour(m.border);
    skin.MenuColor = skinColour(m.menu);
    skin.MenuTextColor = skinColour(m.menuText);
    skin.MenuShadowColor = skinColour(m.menuShadow);
    skin.HighlightColor = skinColour(m.highlight);
    skin.HighlightTextColor = skinColour(m.highlightText);
    skin.DisabledTextColor = skinColour(m.disabledText);
    skin.DisabledShadowColor = skinColour(m.disabledShadow);
    skin.LineColor = skinColour(m.line);
    skin.LineShadowColor = skinColour(m.lineShadow);
    skin.TitleColorBegin = skinColour(m.titleBegin);
    skin.TitleColorEnd = skinColour(m.titleEnd);
    skin.TitleTextColor = skinColour(m.titleText);
    return skin;
}

// Draws a picture whose white pixels are see-through, as the viewer does.
void drawKeyed(QPainter& p, QPoint at, const QImage& picture)
{
    // The conversion gives each pixel an alpha that can be cleared. Only exact white is dropped;
    // roundButton lowers any white of its own to 254, so just the area outside the disc vanishes.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if ((keyed.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                keyed.setPixel(x, y, 0);
    p.drawImage(at, keyed);
}

// The whole window as it will look on its main page, shrunk to the list's 92 x 56.
QImage previewPicture(
    const SkinDesign& d, const QImage& frame, const QImage& tile, const QImage& menuUp, const QImage& closeUp)
{
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_ARGB32_Premultiplied);
    window.fill(d.background);
    QPainter p(&window);
    p.drawImage(0, 0, frame);
    const QRect page(d.left, d.top, kWindowWidth - 2 * d.left, kWindowHeight - 2 * d.top);
    // tileInto opens its own painter on the window, and an image can have only one active painter
    // at a time. The later begin starts from default state, so hint, origin and clip are set after
    // it.
    p.end();
    tileInto(window, page, tile, page.topLeft());
    p.begin(&window);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates count from the page corner, and the clip is given in them too.
    p.translate(page.topLeft());
    p.setClipRect(QRect(QPoint(), page.size()));
    drawKeyed(p, QPoint(12, 6), menuUp);
    drawKeyed(p, QPoint(338, 4), closeUp);
    p.fillRect(QRect(16, 28, 338, 2), d.font);
    // Lines of "text" where the aphorism and its author stand.
    QColor ink = d.font;
    ink.setAlpha(170);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const int widths[] = {280, 250, 300, 190};
    for (int i = 0; i < 4; ++i) {
        // Bars are centred on a width of 371: one 280 wide starts at 45.5. Rows come every 34
        // pixels, at 82, 116, 150 and 184.
        const int w = widths[i];
        p.drawRoundedRect(QRectF((371 - w) / 2.0, 82 + i * 34, w, 11), 5.5, 5.5);
    }
    p.drawRoundedRect(QRectF(250, 246, 100, 10), 5, 5);
    p.drawRoundedRect(QRectF(110, 10, 150, 9), 4.5, 4.5);
    p.end();
    // Ignoring the aspect ratio gives exactly 92 x 56, and smooth scaling averages the thin rules
    // instead of dropping them.
    return opaque(window.scaled(92, 56, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Converts to RGB32 first so that the BMP carries no alpha, and reports a failure itself; callers
// only pass the false on.
bool save(const QImage& image, const QString& path)
{
    if (!opaque(image).save(path, "BMP")) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Creates the folder, then paints in order of need: the tile first, since frame and buttons are
// built from it. The ini comes last, so it is written only once every picture it names has been
// saved.
bool writeSkin(const SkinDesign& d, const QString& root)
{
    const QString dir = root + u'/' + d.name;
    // mkpath creates missing parents and also succeeds if the folder is already there, so a
    // repeated run overwrites the files in place.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", qPrintable(dir));
        return false;
    }
    const QImage tile = d.paintTile();
    const QRect page(d.left, d.top, kWindowWidth - 2 * d.left, kWindowHeight - 2 * d.top);
    const QImage frame = d.paintFrame(page, tile);
    // Round buttons blend their soft rim into one flat colour instead of a crop of the tile, so
    // the average stands in for the page.
    const QColor under = averageColour(tile);
    const QImage menuUp = roundButton(RoundKind::Menu, d.buttons.roundUp, under);
    const QImage menuDown = roundButton(RoundKind::Menu, d.buttons.roundHot, under);
    const QImage closeUp = roundButton(RoundKind::Close, d.buttons.roundUp, under);
    const QImage closeDown = roundButton(RoundKind::Close, d.buttons.roundHot, under);
    // OK buttons all stand at 148, 240 of their pages; the archive button at 144, 48.
    const QImage okUp = okButton(d.buttons, false, tile, QPoint(148, 240));
    const QImage okDown = okButton(d.buttons, true, tile, QPoint(148, 240));
    const QImage fileUp = fileButton(d.buttons, false, tile, QPoint(144, 48));
    const QImage fileDown = fileButton(d.buttons, true, tile, QPoint(144, 48));

    // The viewer looks for the buttons and the preview under these fixed names.
    using namespace SkinFileNames;
    const auto in = [&dir](const char* name) -> QString { return dir + u'/' + QString::fromLatin1(name); };
    // The && chain stops at the first failure; files already written stay. The preview comes last
    // in the chain and is not even painted if an earlier save failed.
    bool ok = save(frame, in(kFrameFile)) && save(tile, in(kTileFile)) && save(menuUp, in(kMenuUp))
        && save(menuDown, in(kMenuDown)) && save(closeUp, in(kCloseUp)) && save(closeDown, in(kCloseDown))
        && save(okUp, in(kOkUp)) && save(okDown, in(kOkDown)) && save(fileUp, in(kFileUp))
        && save(fileDown, in(kFileDown)) && save(previewPicture(d, frame, tile, menuUp, closeUp), in(kPreview));
    if (!ok)
        return false;
    const QString ini = in(kSkinIni);
    // Unlike save, WriteSkinIni can report failure by throwing, so the exception is turned into
    // the same message and false result here.
    try {
        WriteSkinIni(ini.toStdString(), skinRecord(d));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(ini), e.what());
        return false;
    }
    std::printf("%s\n", qPrintable(dir));
    return true;
}

} // namespace

// Returns 0 on success, 1 as soon as one skin fails, and 2 for a missing folder argument or when
// no name matches. An unknown name beside a valid one is passed over silently.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: skingen OUTPUT_FOLDER [NAME...]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // A new design must be added to this list to be drawn. Its order is also the order of writing,
    // whatever the order of names on the command line.
    const std::vector<SkinDesign> designs = {artisticDesign(), marbleDesign(), nightDesign()};
    int written = 0;
    for (const SkinDesign& d : designs) {
        // With no names given, all designs are wanted. A name given twice still writes its skin
        // once, because the outer loop runs over designs.
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || d.name == QString::fromLocal8Bit(argv[i]);
        if (!wanted)
            continue;
        if (!writeSkin(d, root))
            return 1;
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "skingen: no skin of that name\n");
        return 2;
    }
    return 0;
}
