// Skin folders, "skin.ini" keys and colours, the random choice and reading
// skin pictures, good and damaged.

#include "errors.h"
#include "fake_seams.h"
#include "ini_file.h"
#include "seams.h"
#include "skin_catalog.h"
#include "skin_pictures.h"
#include "skins.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Makes the parent folders first, so a test can name a nested path such as "Blue/skin.ini" in a
// fresh temporary folder. An existing file is replaced whole. The function returns void because
// the QVERIFY and QCOMPARE macros leave it with a plain return.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Encodes in memory through a QBuffer that writes straight into the returned array. Tests that
// damage pictures start from these bytes, so their input is a real bitmap apart from the damage.
QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The three channels use different multipliers, so a swapped axis, flipped rows or exchanged
// channels change the pixels: (5, 7) gives red 65, green 203, blue 84.
QImage sampleImage(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 13 % 256, y * 29 % 256, (x + y) * 7 % 256));
    // Drawing is done in RGB32 and converted afterwards, because setPixel on an indexed or mono
    // image takes a palette index instead of a colour.
    return img.convertToFormat(format);
}

// Builds a new catalog for each call, so a test can add folders between two calls and compare the
// lists.
QStringList listed(const QString& folder)
{
    return SkinCatalog({folder}).names();
}

// IniFile takes a std::string path; toStdString encodes it as UTF-8.
std::string nativePath(const QString& path)
{
    return path.toStdString();
}

// Runs `load` and returns the message it failed with, or nothing when it succeeded.
template <typename F> std::optional<QString> failureOf(F load)
{
    // The result of `load` is dropped and only exceptions derived from std::exception are turned
    // into text. Callers often compare value_or(QString()) with the expected message, so an
    // unexpected success shows up as an empty string and fails the comparison.
    try {
        load();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Damaged pictures make the image readers warn; the tests expect that.
class QuietWarnings
{
public:
    // The message handler is global to the process, so messages of all types are swallowed while
    // the object lives, not just those of the image readers. Installing returns the handler that
    // was active, which is kept for the destructor.
    QuietWarnings()
        : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}))
    { }
    // Restoring in the destructor also covers a test that leaves early through a failed QVERIFY or
    // QCOMPARE, so later tests get their messages back.
    ~QuietWarnings() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test. A slot whose
// name ends in "_data" fills a table first, and the slot of the same name then runs once for each
// row. The class has no fields, so tests pass nothing to one another and those that need files
// make their own temporary folder.
class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void listSkinsKeepsOnlyFoldersWithSkinIni();
    void listSkinsSortsWithoutCase();
    void listSkinsOfMissingFolderIsEmpty();
    void skinsOfSeveralFoldersFirstFolderWins();

    void pageArea_data();
    void pageArea();

    void colourText_data();
    void colourText();

    void keys_data();
    void keys();
    void defaultsOfEmptyFile();
    void failedColourKeepsFieldsReadBefore();

    void screenColours();

    void randomSkinFromList();
    void randomSkinWithNoneInstalled();

    void bitmapFiles();
    void pictureFilesByExtension_data();
    void pictureFilesByExtension();
    void damagedBitmapsNeverCrash();
    void hostileBitmapHeaders_data();
    void hostileBitmapHeaders();
};

void TestSkins::listSkinsKeepsOnlyFoldersWithSkinIni()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + u'/';
    writeFile(root + u"Blue/skin.ini"_s, "[Main]\n");
    // This folder holds a picture but no "skin.ini", so having skin content is not enough to be
    // listed.
    QVERIFY(QDir().mkpath(root + u"Empty"_s));
    writeFile(root + u"Empty/frame.bmp"_s, "x");
    writeFile(root + u"Red"_s, "[Main]\n"); // a file, not a folder
    writeFile(root + u".hidden/skin.ini"_s, "");
    QVERIFY(QDir().mkpath(root + u"Odd/skin.ini"_s)); // "skin.ini" that is a folder
    writeFile(root + u"Lower/SKIN.INI.bak"_s, "");

    // An empty "skin.ini" is enough to make a skin, and a folder whose name starts with a dot
    // counts too. The other four entries each miss the rule in a different way.
    QCOMPARE(listed(root), (QStringList{u".hidden"_s, u"Blue"_s}));
}

void TestSkins::listSkinsSortsWithoutCase()
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // Created out of order and in mixed case: a case-sensitive sort would put "Zeta" before
    // "beta", so the expected list tells the two orders apart.
    for (const QString& name : {u"gamma"_s, u"beta"_s, u"Alpha"_s, u"Zeta"_s, u"delta"_s})
        writeFile(root + name + u"/skin.ini"_s, "");
    QCOMPARE(listed(root), (QStringList{u"Alpha"_s, u"beta"_s, u"delta"_s, u"gamma"_s, u"Zeta"_s}));

    // Names that differ only in case are one skin: it is listed once.
    writeFile(root + u"ALPHA/skin.ini"_s, "");
    // On a case-sensitive file system there are now two folders, elsewhere "ALPHA" is the existing
    // one. Both must give five names, and the spelling that survives is left open, hence the
    // toLower below.
    const QStringList skins = listed(root);
    QCOMPARE(skins.size(), 5);
    QCOMPARE(skins.first().toLower(), u"alpha"_s);
}

void TestSkins::listSkinsOfMissingFolderIsEmpty()
{
    QTemporaryDir dir;
    // A folder that does not exist counts as one without skins; names() must not throw for it.
    QVERIFY(SkinCatalog({dir.path() + u"/nowhere/"_s}).names().isEmpty());
}

// The user's own skins come before the installed ones: a name in both is taken
// from the first folder, case aside; a folder without skin.ini is no skin.
void TestSkins::skinsOfSeveralFoldersFirstFolderWins()
{
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user/"_s;
    const QString shared = dir.path() + u"/shared/"_s;
    // An empty "skin.ini" is all these skins need; the file is closed when `ini` goes out of
    // scope.
    const auto makeSkin = [](const QString& folder) {
        QVERIFY(QDir().mkpath(folder));
        QFile ini(folder + u"/skin.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
    };
    makeSkin(user + u"Night"_s);
    makeSkin(user + u"mine"_s);
    makeSkin(shared + u"night"_s);
    makeSkin(shared + u"marble"_s);
    QVERIFY(QDir().mkpath(user + u"marble"_s)); // no skin.ini: the installed one stays in use

    // The missing folder stands in the middle on purpose: the search has to pass over it and still
    // reach the shared one.
    const SkinCatalog folders({user, dir.path() + u"/missing/"_s, shared});
    // "Night" keeps the spelling of the user's folder, which comes first, and the shared "night"
    // adds no second entry. "marble" appears although the user's folder of that name is no skin.
    QCOMPARE(folders.names(), (QStringList{u"marble"_s, u"mine"_s, u"Night"_s}));
    QCOMPARE(folders.folderOf(u"Night"_s), user + u"Night/"_s);
    // The lookup ignores case, but the path returned has the spelling found on disk and ends in a
    // slash, so a picture name can be appended directly.
    QCOMPARE(folders.folderOf(u"NIGHT"_s), user + u"Night/"_s);
    QCOMPARE(folders.folderOf(u"marble"_s), shared + u"marble/"_s);
    QCOMPARE(folders.folderOf(u"mine"_s), user + u"mine/"_s);
    try {
        folders.folderOf(u"gone"_s);
        QFAIL("a skin in no folder was found");
    } catch (const ESkinFolderError& e) {
        // The message names the first folder of the list joined with the name as asked for, even
        // though the later folders were searched as well.
        QCOMPARE(QString::fromUtf8(e.what()), u"Cartella del motivo non trovata: "_s + user + u"gone"_s);
    }
}

void TestSkins::pageArea_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QRect>("area");
    // The frame is 421 x 324 and a margin is taken off both sides: 421 - 2 * 25 = 371 wide and 324
    // - 2 * 22 = 280 high.
    QTest::newRow("default margins") << 25 << 22 << QRect(25, 22, 371, 280);
    QTest::newRow("10, 10") << 10 << 10 << QRect(10, 10, 401, 304);
    QTest::newRow("no margins") << 0 << 0 << QRect(0, 0, 421, 324);
    // Margins that would leave the controls too little room give them their
    // room, as near the margin as the frame allows.
    QTest::newRow("a little too wide") << 40 << 30 << QRect(40, 30, 358, 265);
    // Here the corner has to move: the width is raised to 358, and the furthest left edge that
    // keeps it inside the frame is 421 - 358 = 63. The height is still 280, so the top keeps its
    // margin.
    QTest::newRow("half the width") << 210 << 22 << QRect(63, 22, 358, 280);
    QTest::newRow("more than half") << 300 << 400 << QRect(63, 59, 358, 265);
    // Negative margins count as zero, so the area never grows beyond the frame.
    QTest::newRow("negative") << -5 << -2 << QRect(0, 0, 421, 324);
    // Doubling either of these values would overflow an int. The expected result is the same as
    // for any margin that is far too large on the left and negative at the top.
    QTest::newRow("extreme") << std::numeric_limits<int>::max() << std::numeric_limits<int>::min()
                             << QRect(63, 0, 358, 324);
}

void TestSkins::pageArea()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QRect, area);
    QCOMPARE(PageArea(QSize(421, 324), left, top), area);
    // The area is inside the frame whatever the margins.
    QVERIFY(QRect(0, 0, 421, 324).contains(area));
}

void TestSkins::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value"); // -1 << 40: fails
    // Lies outside the 32-bit range, so no real colour value can be mistaken for the failure mark.
    const qint64 fails = -(qint64(1) << 40);
    // Colours hold red in the lowest byte and blue in the third, so dark red is 0x000080 and not
    // 0x800000.
    QTest::newRow("name") << u"clMaroon"_s << qint64(0x000080);
    QTest::newRow("name upper case") << u"CLMAROON"_s << qint64(0x000080);
    QTest::newRow("name lower case") << u"clred"_s << qint64(0x0000FF);
    // System colours have the top bit set and are stored as signed 32-bit numbers, so 0x8000000F
    // is expected as -2147483633. Without the cast the qint64 would be positive and the comparison
    // would fail.
    QTest::newRow("system colour") << u"clBtnFace"_s << qint64(static_cast<std::int32_t>(0x8000000F));
    QTest::newRow("no colour") << u"ClNone"_s << qint64(0x1FFFFFFF);
    QTest::newRow("black") << u"clblack"_s << qint64(0);
    QTest::newRow("last system colour") << u"CLINFOBK"_s << qint64(static_cast<std::int32_t>(0x80000018));
    QTest::newRow("digit in the name") << u"cl3DDkShadow"_s << qint64(static_cast<std::int32_t>(0x80000015));
    QTest::newRow("dollar hex") << u"$0000FF"_s << qint64(255);
    QTest::newRow("decimal") << u"255"_s << qint64(255);
    QTest::newRow("0x hex") << u"0x1A"_s << qint64(26);
    QTest::newRow("negative") << u"-16777216"_s << qint64(-16777216);
    QTest::newRow("high bit hex") << u"$80000005"_s << qint64(static_cast<std::int32_t>(0x80000005));
    QTest::newRow("word") << u"abc"_s << fails;
    QTest::newRow("colour word without prefix") << u"red"_s << fails;
    QTest::newRow("empty") << QString() << fails;
    // The whole text must match a colour name; beginning with a known one such as "clRed" is not
    // enough.
    QTest::newRow("name with suffix") << u"clRedish"_s << fails;
    // Numbers that do not fit in 32 bits are refused, not cut down to their low bits.
    QTest::newRow("too large") << u"99999999999"_s << fails;
    QTest::newRow("number with letters") << u"12ab"_s << fails;
}

void TestSkins::colourText()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const std::string bytes = text.toStdString();
    if (value == -(qint64(1) << 40)) {
        try {
            SkinColorFromText(bytes);
            QFAIL("no error");
        } catch (const EConvertError& e) {
            // The message quotes the text exactly as given, so an empty text yields a pair of
            // quotes with nothing between them.
            QCOMPARE(QString::fromUtf8(e.what()), u"'%1' is not a valid integer value"_s.arg(text));
        }
    } else {
        QCOMPARE(qint64(SkinColorFromText(bytes)), value);
    }
}

void TestSkins::keys_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("fontColor"); // 1 << 40: the read fails with `error`
    QTest::addColumn<QString>("error");
    // Only marks the row for the reader of the table: keys() decides by whether `error` is filled,
    // and for a failing row it returns before looking at the numbers.
    const qint64 fails = qint64(1) << 40;
    QTest::newRow("no panel section") << QByteArray("[Main]\nFont color=clMaroon\n") << 25 << 22 << 282 << qint64(0x80)
                                      << QString();
    QTest::newRow("decimal margins") << QByteArray("[Panel Text]\nLeft=10\nTop=10\n") << 10 << 10 << 282 << qint64(0)
                                     << QString();
    QTest::newRow("0x hex") << QByteArray("[Panel Text]\nLeft=0x1A\nTop=0X1a\n") << 26 << 26 << 282 << qint64(0)
                            << QString();
    // Section and key names are matched without regard to case, and a key that is absent, here
    // Top, leaves its own default of 22.
    QTest::newRow("dollar hex") << QByteArray("[panel text]\nleft=$1A\n") << 26 << 22 << 282 << qint64(0) << QString();
    // Panel numbers that cannot be read as integers fall back to their defaults without an error,
    // unlike colours, which fail the whole read.
    QTest::newRow("not numbers") << QByteArray("[Panel Text]\nLeft=abc\nTop=\nHeigth=1.5\n") << 25 << 22 << 282
                                 << qint64(0) << QString();
    // Reading keeps a negative margin as it is; bringing it into range is left to PageArea.
    QTest::newRow("negative") << QByteArray("[Panel Text]\nLeft=-3\n") << -3 << 22 << 282 << qint64(0) << QString();
    QTest::newRow("Heigth is read, Height is not")
        << QByteArray("[Panel Text]\nHeight=100\n") << 25 << 22 << 282 << qint64(0) << QString();
    // The key really is spelt "Heigth". Changing it to the usual spelling would make the height in
    // existing skin files go unread.
    QTest::newRow("Heigth") << QByteArray("[Panel Text]\nHeigth=100\n") << 25 << 22 << 100 << qint64(0) << QString();
    QTest::newRow("colour by number") << QByteArray("[Main]\nFont color=$0000FF\n") << 25 << 22 << 282 << qint64(255)
                                      << QString();
    QTest::newRow("colour with blanks") << QByteArray("[MAIN]\nFONT COLOR =  255  \n") << 25 << 22 << 282 << qint64(255)
                                        << QString();
    QTest::newRow("colour key missing") << QByteArray("[Main]\nBack image=x.bmp\n") << 25 << 22 << 282 << qint64(0)
                                        << QString();
    // A key that is present but empty is an error, while a missing key gives 0 as in the row
    // above.
    QTest::newRow("colour key empty") << QByteArray("[Main]\nFont color=\n") << 25 << 22 << 282 << fails
                                      << u"'' is not a valid integer value"_s;
    QTest::newRow("colour word") << QByteArray("[Main]\nFont color=red\n") << 25 << 22 << 282 << fails
                                 << u"'red' is not a valid integer value"_s;
}

void TestSkins::keys()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(qint64, fontColor);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.path() + u"/skin.ini"_s;
    writeFile(path, ini);
    const IniFile file(nativePath(path));
    SkinRec skin;
    // `skin` is declared outside the lambda so that its fields can be checked after the call.
    const std::optional<QString> failure = failureOf([&] { ReadSkinFile(file, skin); });
    if (!error.isEmpty()) {
        QCOMPARE(failure.value_or(QString()), error);
        return;
    }
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    QCOMPARE(skin.PanelLeft, left);
    QCOMPARE(skin.PanelTop, top);
    // Has no column in the table because no row sets a width, so the default of 371 must hold
    // throughout.
    QCOMPARE(skin.PanelWidth, 371);
    QCOMPARE(skin.PanelHeight, height);
    QCOMPARE(qint64(skin.FontColor), fontColor);
}

void TestSkins::defaultsOfEmptyFile()
{
    // A missing file reads as a file with no keys.
    const IniFile file(nativePath(u"/nonexistent/skin.ini"_s));
    SkinRec skin;
    // These fields start with values other than the defaults, which proves that the read
    // overwrites what an earlier skin left behind instead of skipping absent keys.
    skin.FrameImage = "old.bmp";
    skin.MenuColor = 7;
    skin.PanelLeft = 3;
    ReadSkinFile(file, skin);
    QCOMPARE(skin.FrameImage, std::string());
    QCOMPARE(skin.BackImage, std::string());
    QCOMPARE(skin.MenuColor, 0);
    QCOMPARE(skin.PanelLeft, 25);
    QCOMPARE(skin.PanelTop, 22);
    QCOMPARE(skin.PanelWidth, 371);
    QCOMPARE(skin.PanelHeight, 282);
    QCOMPARE(skin.TitleTextColor, 0);
}

void TestSkins::failedColourKeepsFieldsReadBefore()
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/skin.ini"_s;
    // The bad value sits in the middle of the menu colours: Border and Menu are read before it,
    // MenuShadow after it.
    writeFile(path,
        "[Main]\nFrame image=f.bmp\nBack image=b.bmp\nBackground color=clRed\n"
        "[Panel Text]\nLeft=5\n"
        "[Menu]\nBorder=clBlue\nMenu=clWhite\nMenuText=oops\nMenuShadow=clLime\n");
    SkinRec skin;
    // Marker values that the file cannot produce: a field that still holds its marker afterwards
    // was not assigned.
    skin.MenuTextColor = 11;
    skin.MenuShadowColor = 12;
    skin.TitleTextColor = 13;
    const std::optional<QString> failure = failureOf([&] { ReadSkinFile(IniFile(nativePath(path)), skin); });
    QCOMPARE(failure.value_or(QString()), u"'oops' is not a valid integer value"_s);
    // Fields are filled one at a time and nothing is rolled back on failure, so a caller that
    // catches the error holds a mix of new and old values.
    QCOMPARE(skin.FrameImage, std::string("f.bmp"));
    QCOMPARE(skin.BackImage, std::string("b.bmp"));
    QCOMPARE(skin.BackgroundColor, 0x0000FF);
    QCOMPARE(skin.PanelLeft, 5);
    QCOMPARE(skin.MenuBorder, 0xFF0000);
    QCOMPARE(skin.MenuColor, 0xFFFFFF);
    QCOMPARE(skin.MenuTextColor, 11);
    QCOMPARE(skin.MenuShadowColor, 12);
    // The file has no title colour, and a complete read would have set this to 0. The marker
    // survives because reading stopped at the bad menu text.
    QCOMPARE(skin.TitleTextColor, 13);
}

void TestSkins::screenColours()
{
    // Each role gets its own triple of numbers, so a lookup that picks the wrong role or group
    // gives a visibly different colour.
    QPalette desktop;
    desktop.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    desktop.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    desktop.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    desktop.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 11, 12));
    desktop.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(13, 14, 15));
    desktop.setColor(QPalette::Disabled, QPalette::WindowText, QColor(16, 17, 18));

    QCOMPARE(SkinColorToQColor(0x0000FF, desktop), QColor(255, 0, 0));
    // The bytes run blue, green, red from the top: 0x12 is blue, 0x34 green and 0x56 red, so the
    // QColor arguments appear in reverse.
    QCOMPARE(SkinColorToQColor(0x123456, desktop), QColor(0x56, 0x34, 0x12));
    QCOMPARE(SkinColorToQColor(0, desktop), QColor(0, 0, 0));
    // "No colour" becomes fully transparent, which keeps it distinct from black, whose value is 0.
    QCOMPARE(SkinColorToQColor(kSkinColorNone, desktop).alpha(), 0);
    auto system = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    QCOMPARE(SkinColorToQColor(system(0x80000005), desktop), QColor(1, 2, 3)); // window
    QCOMPARE(SkinColorToQColor(system(0x8000000F), desktop), QColor(4, 5, 6)); // button face
    QCOMPARE(SkinColorToQColor(system(0x8000000D), desktop), QColor(7, 8, 9)); // highlight
    QCOMPARE(SkinColorToQColor(system(0x8000000E), desktop), QColor(10, 11, 12)); // highlight text
    QCOMPARE(SkinColorToQColor(system(0x80000018), desktop), QColor(13, 14, 15)); // info background
    // Grey text is the one taken from the Disabled group; the other system colours here come from
    // the Active group.
    QCOMPARE(SkinColorToQColor(system(0x80000011), desktop), QColor(16, 17, 18)); // grey text
    QCOMPARE(SkinColorToQColor(system(0x80000040), desktop), QColor(0, 0, 0)); // no such system colour
}

void TestSkins::randomSkinFromList()
{
    // The fake hands back 2 whatever is asked of it and records the bound. A bound of 3 for three
    // names means the indexes 0 to 2 can be drawn, and index 2 is "c".
    FixedRandom random(2);
    QCOMPARE(ChooseRandomSkin({u"a"_s, u"b"_s, u"c"_s}, random), u"c"_s);
    QCOMPARE(random.lastBound, 3);
}

void TestSkins::randomSkinWithNoneInstalled()
{
    FixedRandom random(0);
    try {
        // With no names there is no valid index, so the choice fails with a list error for index 0
        // and does not return an empty name.
        ChooseRandomSkin({}, random);
        QFAIL("no error");
    } catch (const EListError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), u"List index out of bounds (0)"_s);
    }
}

void TestSkins::bitmapFiles()
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + u"good.bmp"_s, bmpBytes(sampleImage(21, 13)));
    // A valid PNG under a bitmap's name, made by a lambda that is called on the spot. It must be
    // refused, since the bitmap loader goes by content alone.
    writeFile(root + u"png.bmp"_s, [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        sampleImage(4, 4).save(&buffer, "PNG");
        return bytes;
    }());
    writeFile(root + u"empty.bmp"_s, QByteArray());

    const QImage good = LoadBitmapFile(root + u"good.bmp"_s);
    QCOMPARE(good.size(), QSize(21, 13));
    QCOMPARE(good.pixel(5, 7), sampleImage(21, 13).pixel(5, 7));
    // Bitmaps are bitmaps whatever their name says.
    QFile::copy(root + u"good.bmp"_s, root + u"good.dat"_s);
    QCOMPARE(LoadBitmapFile(root + u"good.dat"_s).size(), QSize(21, 13));

    const QString notValid = u"Bitmap image is not valid"_s;
    QCOMPARE(failureOf([&] { LoadBitmapFile(root + u"png.bmp"_s); }).value_or(QString()), notValid);
    QCOMPARE(failureOf([&] { LoadBitmapFile(root + u"empty.bmp"_s); }).value_or(QString()), notValid);
    // A file that cannot be opened gives a message with its path, different from the one for
    // content that cannot be read.
    QCOMPARE(failureOf([&] { LoadBitmapFile(root + u"missing.bmp"_s); }).value_or(QString()),
        u"Cannot open file "_s + root + u"missing.bmp"_s);
    // An empty picture name leaves the skin folder itself, which is no file.
    QCOMPARE(failureOf([&] { LoadBitmapFile(root); }).value_or(QString()), u"Cannot open file "_s + root);
}

void TestSkins::pictureFilesByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("error"); // empty: loads; "%1" stands for the full path
    const QByteArray bmp = bmpBytes(sampleImage(8, 6));
    QByteArray png;
    {
        // The inner block ends the buffer's life before `png` is copied into the rows below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        sampleImage(8, 6).save(&buffer, "PNG");
    }
    QTest::newRow("bitmap") << u"frame.bmp"_s << bmp << QString();
    QTest::newRow("bitmap, upper-case extension") << u"FRAME.BMP"_s << bmp << QString();
    QTest::newRow("png named png") << u"frame.png"_s << png << QString();
    QTest::newRow("png named bmp") << u"frame.bmp"_s << png << u"Bitmap image is not valid"_s;
    // The ".wmf" and ".ico" extensions are known ones, so these rows fail on their content and not
    // with the unknown extension message.
    QTest::newRow("metafile") << u"frame.wmf"_s << QByteArray("\xD7\xCD\xC6\x9A garbage")
                              << u"Bitmap image is not valid"_s;
    // The length is given explicitly because the data begins with a zero byte, where a plain
    // string constructor would stop.
    QTest::newRow("damaged icon") << u"frame.ico"_s << QByteArray("\0\0\1\0\xFF", 5) << u"Bitmap image is not valid"_s;
    QTest::newRow("missing bitmap") << u"frame.bmp"_s << QByteArray() << u"Cannot open file %1"_s;
    QTest::newRow("missing png") << u"frame.png"_s << QByteArray() << u"Cannot open file %1"_s;
    QTest::newRow("unknown extension") << u"frame.txt"_s << bmp << u"Unknown picture file extension (.txt)"_s;
    // The extension is judged before the file is opened, so a missing file with an unknown
    // extension reports the extension. It is quoted in the case it was written in.
    QTest::newRow("unknown extension, missing file")
        << u"frame.Doc"_s << QByteArray() << u"Unknown picture file extension (.Doc)"_s;
    QTest::newRow("no extension") << u"frame"_s << bmp << u"Unknown picture file extension (.)"_s;
    QTest::newRow("empty name: the folder") << QString() << QByteArray() << u"Unknown picture file extension (.)"_s;
}

void TestSkins::pictureFilesByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The dot in the folder name is deliberate: for "frame" or an empty name the extension must
    // come out empty, not as ".skin" or part of the path.
    const QString folder = dir.path() + u"/my.skin/"_s;
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + name;
    if (!content.isEmpty())
        writeFile(path, content);
    const std::optional<QString> failure = failureOf([&] {
        const QImage image = LoadPictureFile(path);
        QCOMPARE(image.size(), QSize(8, 6));
    });
    if (error.isEmpty())
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    else
        QCOMPARE(failure.value_or(QString()), error.contains(u"%1"_s) ? error.arg(path) : error);
}

// Truncations and byte changes of real bitmaps of every depth and layout
// either read or fail with the fixed message; nothing else may happen.
void TestSkins::damagedBitmapsNeverCrash()
{
    QList<QByteArray> originals;
    originals << bmpBytes(sampleImage(17, 9));
    originals << bmpBytes(sampleImage(12, 7, QImage::Format_Indexed8));
    originals << bmpBytes(sampleImage(9, 5, QImage::Format_Mono));
    originals << bmpBytes(sampleImage(6, 6, QImage::Format_ARGB32));

    // A fixed start value makes the sequence of changes the same on each run, so a failure can be
    // repeated.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, so the lowest eight are
        // dropped before the callers take remainders.
        return state >> 8;
    };
    const QuietWarnings quiet;
    int loaded = 0;
    int rejected = 0;
    // Works on a copy because QBuffer needs an array it may modify. Only EInvalidGraphic counts as
    // a rejection; another exception leaves the test and fails it.
    auto attempt = [&](const QByteArray& bytes) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        try {
            const QImage image = ReadBitmap(buffer);
            QVERIFY(!image.isNull());
            ++loaded;
        } catch (const EInvalidGraphic& e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"Bitmap image is not valid"_s);
            ++rejected;
        }
    };
    for (const QByteArray& original : originals) {
        // Covers each shorter length from 0 bytes up to one byte less than the whole file, so the
        // cut falls in the headers, any palette and the pixels in turn.
        for (int length = 0; length < original.size(); ++length)
            attempt(original.left(length));
        for (int round = 0; round < 600; ++round) {
            QByteArray bytes = original;
            // Between one and four bytes change per round. With 600 rounds for each of the four
            // originals, that makes 2400 altered files.
            const int changes = 1 + static_cast<int>(next() % 4);
            for (int c = 0; c < changes; ++c) {
                // Mostly the headers, where the lengths and counts live.
                const int limit = (next() % 4 == 0) ? static_cast<int>(bytes.size()) : std::min<int>(62, bytes.size());
                bytes[static_cast<int>(next() % limit)] = static_cast<char>(next() & 0xFF);
            }
            attempt(bytes);
        }
    }
    // Without these two checks the test would also pass if the reader refused everything or
    // accepted everything.
    QVERIFY(loaded > 0);
    QVERIFY(rejected > 0);
}

void TestSkins::hostileBitmapHeaders_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("value");
    // Offsets into the file header (14 bytes) and the info header that follows.
    auto le32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto le16 = [](std::uint16_t v) {
        QByteArray b(2, '\0');
        b[0] = static_cast<char>(v & 0xFF);
        b[1] = static_cast<char>(v >> 8);
        return b;
    };
    QTest::newRow("huge width") << 18 << le32(0x7FFFFFFF);
    QTest::newRow("huge height") << 22 << le32(0x7FFFFFFF);
    // A negative height means rows stored from the top down, and this is the one value whose
    // positive counterpart does not fit in 32 bits.
    QTest::newRow("most negative height") << 22 << le32(0x80000000);
    QTest::newRow("zero width") << 18 << le32(0);
    // Eight bytes in a row overwrite width and height together. Each side alone is modest, but the
    // product of 3,600,000,000 pixels exceeds a signed 32-bit int.
    QByteArray square = le32(60000);
    square.append(le32(60000));
    QTest::newRow("large square") << 18 << square;
    QTest::newRow("no planes") << 26 << le16(0);
    QTest::newRow("zero bits") << 28 << le16(0);
    QTest::newRow("odd bits") << 28 << le16(13);
    QTest::newRow("64 bits") << 28 << le16(64);
    // Compression 1 is run-length coding for 8-bit pixels, which contradicts the 24 bits stated in
    // the same header.
    QTest::newRow("rle8 on 24 bits") << 30 << le32(1);
    QTest::newRow("unknown compression") << 30 << le32(99);
    QTest::newRow("bitfields without masks") << 30 << le32(3);
    QTest::newRow("data offset past the end") << 10 << le32(0x7FFFFFF0);
    // Offset 2 would place the pixels inside the file header itself.
    QTest::newRow("data offset inside the header") << 10 << le32(2);
    QTest::newRow("header size huge") << 14 << le32(0xFFFFFFFF);
    QTest::newRow("header size tiny") << 14 << le32(4);
    QTest::newRow("palette count huge") << 46 << le32(0xFFFFFFFF);
}

void TestSkins::hostileBitmapHeaders()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, value);
    QByteArray bytes = bmpBytes(sampleImage(10, 10));
    // Replaces exactly as many bytes as it inserts, so the file keeps its length and the later
    // fields stay at their offsets.
    bytes.replace(offset, value.size(), value);
    const QuietWarnings quiet;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<QString> failure = failureOf([&] { ReadBitmap(buffer); });
    // Loading successfully is allowed too, since a reader may tolerate some of these values; what
    // is fixed is the message when it does fail.
    if (failure)
        QCOMPARE(*failure, u"Bitmap image is not valid"_s);
}

// Supplies main() and runs the slots. The moc output is included after it because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
