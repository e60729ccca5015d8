// Skins on the real window: the shipped skins, the start-up choice, wearSkin
// failing at each of its steps with the earlier steps kept, and the
// appearance dialog opened from the menu.

#include "appearance_dialog.h"
#include "controls.h"
#include "fake_seams.h"
#include "fx_image.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "recording_dialogs.h"
#include "seams.h"
#include "skin_catalog.h"
#include "skins.h"
#include "tiled_wallpaper.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <functional>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Two overloads let the tests pass on the picture of an FxImage whether it comes as a pixmap or as
// an image. A build calls just the one that matches, so both are marked maybe_unused to keep the
// other from raising a warning.
[[maybe_unused]] QImage asImage(const QPixmap& picture)
{
    return picture.toImage();
}

[[maybe_unused]] QImage asImage(const QImage& picture)
{
    return picture;
}

// One pixel is enough, because the test skin's button pictures are filled with a single colour. A
// null picture gives an invalid QColor, which equals none of the expected colours, so a button
// without a picture shows up as a mismatch.
QColor colourOf(const QPixmap& picture)
{
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
}

// RGB32 carries no alpha, so a colour read back from the saved file compares equal to the opaque
// QColor it was filled with.
QImage solid(const QColor& colour, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The colour each test skin file is filled with, so a picture tells where it came from.
const QColor kFrame(10, 20, 30);
const QColor kTile(40, 50, 60);
// Neighbouring colours differ by a single step of red, so the checks depend on the pictures being
// stored without loss.
const QColor kMenuUp(1, 0, 0), kMenuDown(2, 0, 0), kCloseUp(3, 0, 0), kCloseDown(4, 0, 0);
const QColor kOkUp(5, 0, 0), kOkDown(6, 0, 0), kFileUp(7, 0, 0), kFileDown(8, 0, 0);

// Colour numbers hold red in the lowest byte: $00203040 is red 0x40, green 0x30, blue 0x20, and a
// plain 1 is QColor(1, 0, 0). The margins mix decimal and 0x notation on purpose to cover both.
// The tests edit this text by searching for exact pieces such as "Left=10" or a line start plus
// key, so changing a value or the spelling of a key here means changing those searches too.
const QByteArray kTestIni = "[Main]\n"
                            "Frame image=window.bmp\n"
                            "Back image=tile.bmp\n"
                            "Background color=$00203040\n"
                            "Font color=clTeal\n"
                            "[Panel Text]\n"
                            "Left=10\n"
                            "Top=0x0A\n"
                            "Width=100\n"
                            "Heigth=100\n"
                            "[Menu]\n"
                            "Border=1\nMenu=2\nMenuText=3\nMenuShadow=4\nHighlight=$000000FF\nHighlightText=6\n"
                            "DisabledText=7\nDisabledShadow=8\nLine=9\nLineShadow=10\n"
                            "Colorbegin=11\nColorend=12\nBarTextColor=13\n";

// A program folder: the viewer's settings file and its skins.
class ProgramFolder
{
public:
    // Ends in a slash, so file and folder names are appended to it directly.
    QString path() const { return m_dir.path() + u'/'; }
    QString programFile() const { return path() + u"velaria"_s; }

    // The argument lands inside the [Impostazioni] section, so it has to be whole "Key=value"
    // lines. The file is replaced on each call. The fixed values 7 and 4 are what the dialog tests
    // later expect as effect and block size.
    void writeSettings(const QByteArray& impostazioni)
    {
        write(path() + u"velaria.INI"_s, "[Impostazioni]\nRiproduci musica=0\nEffetto=7\nPizels=4\n" + impostazioni);
    }

    QString readSettings() const
    {
        QFile f(path() + u"velaria.INI"_s);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // Writes a full skin, so a test that wants a missing or damaged file has to call this first
    // and spoil the file afterwards. A different ini text is the way to give two skins a visible
    // difference.
    void addTestSkin(const QString& name, const QByteArray& ini = kTestIni)
    {
        const QString folder = path() + name + u'/';
        QDir().mkpath(folder);
        // The page rectangles expected in the tests follow from this size: with margins of 10 the
        // pages are 421 - 2 * 10 = 401 wide and 324 - 2 * 10 = 304 high.
        save(solid(kFrame, QSize(421, 324)), folder + u"window.bmp"_s);
        save(solid(kTile, QSize(16, 16)), folder + u"tile.bmp"_s);
        // This is the preview picture. The appearance dialog needs it for the skins it lists, and
        // dialogFailsToOpen removes it to make the opening fail.
        save(solid(Qt::gray, QSize(92, 56)), folder + u"frame.bmp"_s);
        // These file names are fixed; unlike the frame and the background they are not named in
        // skin.ini. There is no picture for the Over state, which borrows one of these two per
        // button.
        const std::pair<const char*, QColor> buttons[] = {
            {"menuup.bmp", kMenuUp},
            {"menudown.bmp", kMenuDown},
            {"closeup.bmp", kCloseUp},
            {"closedown.bmp", kCloseDown},
            {"ok_up.bmp", kOkUp},
            {"ok_down.bmp", kOkDown},
            {"file_up.bmp", kFileUp},
            {"file_down.bmp", kFileDown},
        };
        for (const auto& [file, colour] : buttons)
            save(solid(colour, QSize(20, 20)), folder + QString::fromLatin1(file));
        write(folder + u"skin.ini"_s, ini);
    }

    // Copies the tree with its layout kept, so a file in a skin's folder ends up in a folder of
    // the same name beside the settings file.
    void copyShippedSkins()
    {
        // The filter returns files alone, while the Subdirectories flag still walks into the skin
        // folders.
        QDirIterator it(QStringLiteral(VELARIA_SKINS_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = path() + QDir(QStringLiteral(VELARIA_SKINS_DIR)).relativeFilePath(from);
            // QFile::copy does not create folders, so the target's folder has to exist before the
            // copy.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        // The build file at the top of the skins folder is no part of a skin.
        QFile::remove(path() + u"CMakeLists.txt"_s);
    }

    // Static, so a test can also overwrite a single file inside a skin, as unreadableSkinIni does.
    // Old content is truncated.
    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    // The format is given explicitly and is lossless, which the one-step colour differences rely
    // on.
    static void save(const QImage& image, const QString& file) { image.save(file, "BMP"); }

private:
    // Deletes the folder and its content when the ProgramFolder is destroyed, so nothing carries
    // over to the next test.
    QTemporaryDir m_dir;
};

// What wearSkin may change, as it stands now.
struct Look
{
    // Held by value, so a Look taken before a change still shows the old state when it is compared
    // with one taken after it.
    QColor window, notebook, font, enter, line;
    QRect pages;
    // Two wallpapers are kept because they change at different moments: the first is set before
    // the buttons, the last one is still untouched when a button picture fails to load.
    QImage frame, wallpaper0, wallpaper3;
    QColor menuUp, menuOver, closeUp, closeDown, closeOver, okDown, fileUp;
    QColor menuBorder, bandEnd, bandText;

    // One control stands for its group here, for example HelpL for the text labels and TopLine4
    // for the lines; testSkinSetsEverything goes through the groups control by control. The
    // controls are found by object name, so renaming one in the window breaks this function.
    static Look of(ViewerWindow& form)
    {
        Look l;
        l.window = form.palette().color(QPalette::Window);
        l.notebook = ctl<QStackedWidget>(form, "Notebook")->palette().color(QPalette::Window);
        l.font = ctl<WrapLabel>(form, "HelpL")->palette().color(QPalette::WindowText);
        l.enter = ctl<HoverCheckBox>(form, "CB2")->enterColor();
        l.line = ctl<QFrame>(form, "TopLine4")->palette().color(QPalette::Window);
        l.pages = ctl<QStackedWidget>(form, "Notebook")->geometry();
        l.frame = asImage(ctl<FxImage>(form, "FxImage")->picture());
        l.wallpaper0 = ctl<TiledWallpaper>(form, "Wallpaper0")->picture().toImage();
        l.wallpaper3 = ctl<TiledWallpaper>(form, "Wallpaper3")->picture().toImage();
        using State = PictureButton::State;
        l.menuUp = colourOf(ctl<PictureButton>(form, "MenuBtn")->picture(State::Up));
        l.menuOver = colourOf(ctl<PictureButton>(form, "MenuBtn")->picture(State::Over));
        l.closeUp = colourOf(ctl<PictureButton>(form, "CloseBtn")->picture(State::Up));
        l.closeDown = colourOf(ctl<PictureButton>(form, "CloseBtn")->picture(State::Down));
        l.closeOver = colourOf(ctl<PictureButton>(form, "CloseBtn")->picture(State::Over));
        l.okDown = colourOf(ctl<PictureButton>(form, "Ok2Btn")->picture(State::Down));
        l.fileUp = colourOf(ctl<PictureButton>(form, "ArchiveBtn")->picture(State::Up));
        l.menuBorder = ctl<StyledPopupMenu>(form, "MainMenu")->colors().border;
        l.bandEnd = ctl<StyledPopupMenu>(form, "MainMenu")->bandColorEnd();
        l.bandText = ctl<StyledPopupMenu>(form, "MainMenu")->bandTextColor();
        return l;
    }
};

// Gives null when no modal window is open or when the open one is of another type, so callers test
// the result before using it.
AppearanceDialog* openDialog()
{
    return qobject_cast<AppearanceDialog*>(QApplication::activeModalWidget());
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a matching _data slot runs once per row,
// and init and cleanup surround each row, so every row gets a new folder, an empty error list and
// new fakes. The helpers are declared outside the slots section so that they are not taken for
// tests.
class TestWearSkin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shippedSkinsAreComplete_data();
    void shippedSkinsAreComplete();
    void testSkinSetsEverything();
    void failingStepKeepsEarlierSteps_data();
    void failingStepKeepsEarlierSteps();
    void marginsPastTheFrame_data();
    void marginsPastTheFrame();
    void unreadableSkinIni_data();
    void unreadableSkinIni();

    void startupWithNamedSkin();
    void startupWithMissingSkinFolder();
    void windowsMadeSkin();
    void startupWithNoSkin();
    void randomSkinIsDrawnAndSaved();
    void randomSkinWithNoneInstalled();

    void dialogOkAppliesChoice();
    void dialogCancelRestoresEffect();
    void dialogOkWithoutSelectionReappliesSkin();
    void dialogDoubleClickApplies();
    void dialogFailsToOpen();
    void dialogOkWithFailingSkin();
    void autoCloseWhileDialogOpen();
    void menuOpensInTheNewSkinRightAfterTheDialog();

private:
    std::unique_ptr<ViewerWindow> makeForm(int millisecondsPerSecond = 1000);
    void loadExpectingError(ViewerWindow& form, const QString& error);

    // Owned by the fixture and not by the test, since the files must stay in place while the
    // window made by makeForm is alive.
    std::unique_ptr<ProgramFolder> m_program;
    // Filled through the pointer handed to RecordingDialogs in init. Tests compare the whole list,
    // so an unexpected extra message fails them as well.
    QStringList m_errors;
};

// The fakes have to be in place before makeForm, because the window already loads its settings and
// may report errors while it is being constructed. The fixed random value 1 is what makes
// randomSkinIsDrawnAndSaved predictable.
void TestWearSkin::init()
{
    m_program = std::make_unique<ProgramFolder>();
    m_errors.clear();
    Seams::setDialogs(std::make_unique<RecordingDialogs>(&m_errors));
    Seams::setRandom(std::make_unique<FixedRandom>(1));
}

// The windows are locals of the test functions and are gone by now, so the folder is deleted after
// its last user.
void TestWearSkin::cleanup()
{
    Seams::setDialogs(nullptr);
    Seams::setRandom(nullptr);
    m_program.reset();
}

// Builds the window on the folder that the test has prepared, so settings and skins must be
// written before this call. Start-up failures do not come out as exceptions; they are in m_errors
// when this returns.
std::unique_ptr<ViewerWindow> TestWearSkin::makeForm(int millisecondsPerSecond)
{
    ViewerOptions options;
    options.programFile = m_program->programFile();
    options.millisecondsPerSecond = millisecondsPerSecond;
    // Once the window stands, the messages about a .pak file that cannot be opened are dropped.
    // Both the beginning and the ending must match, so a missing skin picture such as "Cannot open
    // file ...tile.bmp" stays in the list.
    auto form = std::make_unique<ViewerWindow>(options);
    // The bundled archive is not part of these folders.
    m_errors.removeIf([](const QString& e) { return e.startsWith(u"Cannot open file "_s) && e.endsWith(u".pak"_s); });
    return form;
}

// Reloads the settings (which wear the skin they name) and expects the skin to fail.
void TestWearSkin::loadExpectingError(ViewerWindow& form, const QString& error)
{
    // Called directly, loadSettings throws what wearSkin throws, whereas at start-up the same
    // failure is shown in a dialog and recorded in m_errors.
    try {
        form.loadSettings();
        // The Qt Test macros return from this helper, not from the test that called it; the
        // failure is recorded all the same.
        QFAIL("the skin was applied");
    } catch (const std::exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

// The rows come from the skins folder itself, so a newly added skin is tested without touching
// this file.
void TestWearSkin::shippedSkinsAreComplete_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : QDir(QStringLiteral(VELARIA_SKINS_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QTest::newRow(qPrintable(name)) << name;
    // Without a minimum count, an empty or wrongly configured skins folder would give no rows for
    // the shipped skins and go unnoticed.
    QVERIFY(QDir(QStringLiteral(VELARIA_SKINS_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() >= 3);
}

void TestWearSkin::shippedSkinsAreComplete()
{
    // All skins are copied, but the row's skin is the one named in the settings and therefore the
    // one worn while the window is built.
    QFETCH(QString, name);
    m_program->copyShippedSkins();
    m_program->writeSettings("Sfondo=" + name.toUtf8() + "\n");
    auto form = makeForm();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(form->session().skin().FrameImage.empty(), false);
    QCOMPARE(asImage(ctl<FxImage>(*form, "FxImage")->picture()).size(), QSize(421, 324));
    QVERIFY(!ctl<TiledWallpaper>(*form, "Wallpaper0")->picture().isNull());
    using State = PictureButton::State;
    // The sizes checked from here on are a rule for the shipped skins and not one that wearSkin
    // enforces: the test skins use 20 by 20 for all their buttons and load without an error.
    for (PictureButton* b : {ctl<PictureButton>(*form, "MenuBtn"), ctl<PictureButton>(*form, "CloseBtn")})
        for (State s : {State::Up, State::Over, State::Down})
            QCOMPARE(b->picture(s).size(), QSize(20, 20));
    for (PictureButton* b :
        {ctl<PictureButton>(*form, "OK0Btn"), ctl<PictureButton>(*form, "OK1Btn"), ctl<PictureButton>(*form, "Ok2Btn")})
        for (State s : {State::Up, State::Over, State::Down})
            QCOMPARE(b->picture(s).size(), QSize(75, 25));
    for (PictureButton* b : {ctl<PictureButton>(*form, "ArchiveBtn"), ctl<PictureButton>(*form, "MidifileBtn")})
        for (State s : {State::Up, State::Over, State::Down})
            QCOMPARE(b->picture(s).size(), QSize(25, 25));
    // Wearing a skin does not show its preview, so the file is read straight from the folder.
    const QImage preview(m_program->path() + name + u"/frame.bmp"_s, "BMP");
    QCOMPARE(preview.size(), QSize(92, 56));
    // Every key is written out, so a user editing the file sees them all.
    QFile ini(m_program->path() + name + u"/skin.ini"_s);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // The newline in front makes the key start its line. A key that is commented out, or that is
    // merely the tail of a longer name, does not count as present.
    for (const char* key : {"Frame image=", "Back image=", "Background color=", "Font color=", "Left=", "Top=",
             "Width=", "Heigth=", "Border=", "Menu=", "MenuText=", "MenuShadow=", "Highlight=", "HighlightText=",
             "DisabledText=", "DisabledShadow=", "Line=", "LineShadow=", "Colorbegin=", "Colorend=", "BarTextColor="})
        QVERIFY2(text.contains(QByteArray("\n").append(key)), key);
}

void TestWearSkin::testSkinSetsEverything()
{
    m_program->addTestSkin(u"Test"_s);
    m_program->writeSettings("Sfondo=Test\n");
    auto form = makeForm();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    const Look look = Look::of(*form);
    // From $00203040: the low byte 0x40 is red, 0x30 is green and the high one, 0x20, is blue.
    QCOMPARE(look.window, QColor(0x40, 0x30, 0x20));
    QCOMPARE(look.notebook, QColor(0x40, 0x30, 0x20));
    QCOMPARE(look.pages, QRect(10, 10, 401, 304)); // Width and Heigth play no part
    // The two sizes are still read into the skin record, although the page rectangle comes from
    // the margins alone.
    QCOMPARE(form->session().skin().PanelWidth, 100);
    QCOMPARE(form->session().skin().PanelHeight, 100);
    // The named colour clTeal from the ini file.
    const QColor teal(0, 128, 128);
    // The labels have three different classes, so the list type is spelled out; a bare braced list
    // would have no common type to deduce.
    for (QWidget* w : QList<QWidget*>{ctl<WrapLabel>(*form, "L"), ctl<QLabel>(*form, "Dt"), ctl<QLabel>(*form, "Sign"),
             ctl<QLabel>(*form, "SetupLabel"), ctl<QLabel>(*form, "L1"), ctl<QLabel>(*form, "FL"),
             ctl<QLabel>(*form, "L11"), ctl<QLabel>(*form, "L22"), ctl<QLabel>(*form, "L33"), ctl<QLabel>(*form, "AuL"),
             ctl<LinkLabel>(*form, "EmL"), ctl<QLabel>(*form, "PsL"), ctl<QLabel>(*form, "L03"),
             ctl<QLabel>(*form, "SoundL"), ctl<QLabel>(*form, "ProgL"), ctl<QLabel>(*form, "L0"),
             ctl<WrapLabel>(*form, "La"), ctl<QLabel>(*form, "L3"), ctl<LinkLabel>(*form, "Url1"),
             ctl<QLabel>(*form, "L4"), ctl<LinkLabel>(*form, "Url2"), ctl<QLabel>(*form, "HelpLabel"),
             ctl<WrapLabel>(*form, "HelpL")})
        QCOMPARE(w->palette().color(QPalette::WindowText), teal);
    // The text takes the font colour, while the hover colour matches the ini's
    // Highlight=$000000FF, red 255 with no green or blue.
    for (HoverCheckBox* box :
        {ctl<HoverCheckBox>(*form, "CB1"), ctl<HoverCheckBox>(*form, "CB2"), ctl<HoverCheckBox>(*form, "CB3")}) {
        QCOMPARE(box->textColor(), teal);
        QCOMPARE(box->enterColor(), QColor(255, 0, 0));
    }
    for (QFrame* line :
        {ctl<QFrame>(*form, "TopLine1"), ctl<QFrame>(*form, "TopLine2"), ctl<QFrame>(*form, "TopLine4")})
        QCOMPARE(line->palette().color(QPalette::Window), teal);
    QCOMPARE(look.frame.pixelColor(200, 100), kFrame);
    QCOMPARE(look.wallpaper0.pixelColor(3, 3), kTile);
    // The skin names one background picture for all the wallpapers, so the others are compared
    // with the first, pixel for pixel.
    for (TiledWallpaper* w : {ctl<TiledWallpaper>(*form, "Wallpaper1"), ctl<TiledWallpaper>(*form, "Wallpaper2"),
             ctl<TiledWallpaper>(*form, "Wallpaper3")})
        QCOMPARE(w->picture().toImage(), look.wallpaper0);
    using State = PictureButton::State;
    // The menu and close buttons show their pressed picture while the mouse is over them. The OK
    // and file buttons further down keep the normal picture for Over and change when pressed.
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "MenuBtn")->picture(State::Up)), kMenuUp);
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "MenuBtn")->picture(State::Over)), kMenuDown);
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "MenuBtn")->picture(State::Down)), kMenuDown);
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "CloseBtn")->picture(State::Up)), kCloseUp);
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "CloseBtn")->picture(State::Over)), kCloseDown);
    QCOMPARE(colourOf(ctl<PictureButton>(*form, "CloseBtn")->picture(State::Down)), kCloseDown);
    for (PictureButton* b : {ctl<PictureButton>(*form, "OK0Btn"), ctl<PictureButton>(*form, "OK1Btn"),
             ctl<PictureButton>(*form, "Ok2Btn")}) {
        QCOMPARE(colourOf(b->picture(State::Up)), kOkUp);
        QCOMPARE(colourOf(b->picture(State::Over)), kOkUp);
        QCOMPARE(colourOf(b->picture(State::Down)), kOkDown);
    }
    for (PictureButton* b : {ctl<PictureButton>(*form, "ArchiveBtn"), ctl<PictureButton>(*form, "MidifileBtn")}) {
        QCOMPARE(colourOf(b->picture(State::Up)), kFileUp);
        QCOMPARE(colourOf(b->picture(State::Over)), kFileUp);
        QCOMPARE(colourOf(b->picture(State::Down)), kFileDown);
    }
    // The disabled picture stays the built-in one.
    QVERIFY(colourOf(ctl<PictureButton>(*form, "MenuBtn")->picture(State::Disabled)) != kMenuUp);
    // Listed in the order of the keys in the [Menu] section. The values there are all different,
    // so two roles swapped by mistake would show up as a mismatch.
    const PopupMenuColors& menu = ctl<StyledPopupMenu>(*form, "MainMenu")->colors();
    const QList<QColor> roles = {menu.border, menu.menu, menu.menuText, menu.menuShadow, menu.highlight,
        menu.highlightText, menu.disabledText, menu.disabledShadow, menu.line, menu.lineShadow};
    const QList<QColor> expected = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0),
        QColor(255, 0, 0), QColor(6, 0, 0), QColor(7, 0, 0), QColor(8, 0, 0), QColor(9, 0, 0), QColor(10, 0, 0)};
    QCOMPARE(roles, expected);
    // The band's colours are kept apart from the menu's other colours and come from the last three
    // keys, 11 to 13.
    QCOMPARE(ctl<StyledPopupMenu>(*form, "MainMenu")->bandColorBegin(), QColor(11, 0, 0));
    QCOMPARE(ctl<StyledPopupMenu>(*form, "MainMenu")->bandColorEnd(), QColor(12, 0, 0));
    QCOMPARE(ctl<StyledPopupMenu>(*form, "MainMenu")->bandTextColor(), QColor(13, 0, 0));
}

void TestWearSkin::failingStepKeepsEarlierSteps_data()
{
    QTest::addColumn<QString>("broken"); // what to break: an ini line "Key=value" or a file to remove/damage
    QTest::addColumn<QString>("error"); // "%1" stands for the skin folder
    QTest::addColumn<int>("stepsDone"); // steps after reading that took effect (3..10)
    // Two steps means that the failure comes while skin.ini is being read, before anything on the
    // window changes. The background colour has been read by then, so the skin record already
    // holds it although the window does not show it.
    QTest::newRow("colour that is no colour") << u"Font color=red"_s << u"'red' is not a valid integer value"_s << 2;
    QTest::newRow("colour key left empty") << u"Font color="_s << u"'' is not a valid integer value"_s << 2;
    // A missing skin.ini is no error in itself. The defaults are worn for colours and margins, and
    // the failure comes at the frame, whose name is then empty and so has no extension.
    QTest::newRow("no skin.ini") << u"-skin.ini"_s << u"Unknown picture file extension (.)"_s << 5;
    QTest::newRow("frame missing") << u"-window.bmp"_s << u"Cannot open file %1window.bmp"_s << 5;
    QTest::newRow("frame not a picture kind")
        << u"Frame image=window.txt"_s << u"Unknown picture file extension (.txt)"_s << 5;
    QTest::newRow("frame damaged") << u"~window.bmp"_s << u"Bitmap image is not valid"_s << 5;
    QTest::newRow("background missing") << u"-tile.bmp"_s << u"Cannot open file %1tile.bmp"_s << 6;
    // An empty background name leaves just the folder's path to open, so the message ends with the
    // folder. An empty frame name is caught earlier, by its extension.
    QTest::newRow("background empty name") << u"Back image="_s << u"Cannot open file %1"_s << 6;
    QTest::newRow("background damaged") << u"~tile.bmp"_s << u"Bitmap image is not valid"_s << 6;
    // From here on the frame and the first wallpaper are in place and a button picture is what
    // fails.
    QTest::newRow("closedown missing") << u"-closedown.bmp"_s << u"Cannot open file %1closedown.bmp"_s << 7;
    QTest::newRow("ok_down damaged") << u"~ok_down.bmp"_s << u"Bitmap image is not valid"_s << 7;
    QTest::newRow("file_down missing") << u"-file_down.bmp"_s << u"Cannot open file %1file_down.bmp"_s << 7;
}

// The window starts without a skin, then a spoiled skin is loaded into it. Two Looks, one from
// before and one from after, show which steps took effect: for each of them the expected value is
// the skin's or the earlier one, depending on stepsDone.
void TestWearSkin::failingStepKeepsEarlierSteps()
{
    QFETCH(QString, broken);
    QFETCH(QString, error);
    QFETCH(int, stepsDone);
    m_program->writeSettings("Sfondo=\n");
    auto form = makeForm();
    QVERIFY(m_errors.isEmpty());
    const Look before = Look::of(*form);

    QByteArray ini = kTestIni;
    const QString folder = m_program->path() + u"Test/"_s;
    if (broken.contains(u'=')) {
        const QByteArray key = broken.section(u'=', 0, 0).toUtf8() + "=";
        // The search includes the newline before the key, and the + 1 steps over it to the key's
        // first letter. For "Font color=red" the 17 characters of "Font color=clTeal" are
        // replaced, and the newline at the end stays.
        const qsizetype at = ini.indexOf(QByteArray("\n").append(key)) + 1;
        ini.replace(at, ini.indexOf('\n', at) - at, broken.toUtf8());
    }
    // The complete skin has to be on disk before one of its files is removed or damaged below.
    m_program->addTestSkin(u"Test"_s, ini);
    if (broken.startsWith(u'-'))
        QFile::remove(folder + broken.mid(1));
    if (broken.startsWith(u'~')) {
        // ReadWrite keeps the content, so just the first four bytes are overwritten. The file
        // still begins with BM and is taken for a bitmap, but 30 bytes are fewer than the 54 that
        // the two usual BMP headers need.
        QFile f(folder + broken.mid(1));
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("BM\xFF\xFF"); // a header that claims what is not there
        f.resize(30);
    }
    m_program->writeSettings("Sfondo=Test\n");
    // The folder is filled in only where the message has a place for it, as QString::arg warns
    // when there is none.
    loadExpectingError(*form, error.contains(u"%1"_s) ? error.arg(folder) : error);
    const Look after = Look::of(*form);

    // Without skin.ini the steps are still carried out, but with default values, so this row
    // expects other colours and margins than the rest.
    const bool defaults = broken == u"-skin.ini"_s;
    const QColor background = defaults ? QColor(Qt::black) : QColor(0x40, 0x30, 0x20);
    QCOMPARE(after.window, stepsDone >= 3 ? background : before.window);
    QCOMPARE(after.notebook, stepsDone >= 3 ? background : before.notebook);
    // Both rectangles follow from the frame's 421 by 324. The default margins 25 and 22 give 421 -
    // 50 = 371 and 324 - 44 = 280. That differs from the 25, 21, 371, 282 of a window with no
    // skin, so the default step is visible.
    QCOMPARE(
        after.pages, stepsDone >= 4 ? (defaults ? QRect(25, 22, 371, 280) : QRect(10, 10, 401, 304)) : before.pages);
    QCOMPARE(after.font, stepsDone >= 5 ? (defaults ? QColor(Qt::black) : QColor(0, 128, 128)) : before.font);
    QCOMPARE(after.enter, stepsDone >= 5 ? (defaults ? QColor(Qt::black) : QColor(255, 0, 0)) : before.enter);
    QCOMPARE(after.line, stepsDone >= 5 ? (defaults ? QColor(Qt::black) : QColor(0, 128, 128)) : before.line);
    // Where the step was reached, one pixel of the skin's colour proves it; where it was not, the
    // whole picture must equal the old one.
    if (stepsDone >= 6)
        QCOMPARE(after.frame.pixelColor(5, 5), kFrame);
    else
        QCOMPARE(after.frame, before.frame);
    if (stepsDone >= 7)
        QCOMPARE(after.wallpaper0.pixelColor(0, 0), kTile);
    else
        QCOMPARE(after.wallpaper0, before.wallpaper0);
    // The buttons load in their order; the failing file stops them where it is needed first.
    if (broken == u"-closedown.bmp"_s) {
        // The Up picture of the close button is set before closedown.bmp is loaded, so the button
        // is left half changed: new when up, old when down or under the mouse.
        QCOMPARE(after.menuUp, kMenuUp);
        QCOMPARE(after.menuOver, kMenuDown);
        QCOMPARE(after.closeUp, kCloseUp);
        QCOMPARE(after.closeDown, before.closeDown);
        QCOMPARE(after.closeOver, before.closeOver);
        QCOMPARE(after.okDown, before.okDown);
    } else if (broken == u"~ok_down.bmp"_s) {
        // The close button was finished before the OK buttons began, and the file buttons after
        // them were not reached.
        QCOMPARE(after.closeOver, kCloseDown);
        QCOMPARE(after.okDown, before.okDown);
        QCOMPARE(after.fileUp, before.fileUp);
    } else if (broken == u"-file_down.bmp"_s) {
        // The file buttons come last among the buttons, so the OK buttons are complete and the new
        // file_up picture is already in place.
        QCOMPARE(after.okDown, kOkDown);
        QCOMPARE(after.fileUp, kFileUp);
    } else if (stepsDone < 7) {
        QCOMPARE(after.menuUp, before.menuUp);
    }
    // The menu's colours and the last wallpaper are set after the buttons, so none of the rows
    // gets that far.
    QCOMPARE(after.menuBorder, before.menuBorder);
    QCOMPARE(after.bandEnd, before.bandEnd);
    QCOMPARE(after.wallpaper3, before.wallpaper3);
    // The record keeps what was read, also after a failure.
    QCOMPARE(form->session().skin().BackgroundColor, defaults ? 0 : 0x203040);
}

void TestWearSkin::marginsPastTheFrame_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("top");
    // A margin counts on both sides: 2 * 300 = 600 is more than the 421 of the frame. $7FFFFFFF is
    // the largest 32-bit integer, here in the ini's hexadecimal notation.
    QTest::newRow("half the window") << QByteArray("300") << QByteArray("$7FFFFFFF");
    // The smallest left margin that leaves no width at all: 421 - 2 * 211 = -1, while 210 would
    // still leave 1.
    QTest::newRow("just past half the width") << QByteArray("211") << QByteArray("22");
    // Doubling this value does not fit into 32 bits, so a limit applied after the arithmetic would
    // come too late.
    QTest::newRow("largest") << QByteArray("2147483647") << QByteArray("2147483647");
    // The negative end of the range, whose sign cannot be turned within 32 bits.
    QTest::newRow("smallest") << QByteArray("-2147483648") << QByteArray("-2147483648");
    QTest::newRow("the frame's height") << QByteArray("25") << QByteArray("324");
    // Leaves 341 by 264, a valid rectangle inside the frame but smaller than the default pages, so
    // it is the controls on the pages that are put to the test.
    QTest::newRow("a little too wide") << QByteArray("40") << QByteArray("30");
}

// Whatever margins a skin gives, the pages and every control on them stay
// inside the frame, and the menu opens at the window, not at the screen's corner.
void TestWearSkin::marginsPastTheFrame()
{
    // Both texts occur once in kTestIni, so replacing them changes the margins and nothing else.
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, top);
    QByteArray ini = kTestIni;
    ini.replace("Left=10", QByteArray("Left=" + left));
    ini.replace("Top=0x0A", QByteArray("Top=" + top));
    m_program->addTestSkin(u"Test"_s, ini);
    m_program->writeSettings("Sfondo=Test\n");
    auto form = makeForm();
    // Extreme margins are not reported as an error; the skin is worn with them.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->size(), QSize(421, 324));
    // In the window's own coordinates, starting at 0, 0, which is why the controls are mapped to
    // the window before they are compared.
    const QRect frame = form->rect();
    QVERIFY(frame.contains(ctl<QStackedWidget>(*form, "Notebook")->geometry()));
    // The controls sit at different depths inside the pages, so their own geometry is relative to
    // different parents. mapTo brings them to common coordinates.
    for (const char* name : {"MenuBtn", "CloseBtn", "L", "Sign", "OK0Btn", "ArchiveBtn", "MidifileBtn", "CB1", "OK1Btn",
             "Ok2Btn", "HelpL"}) {
        QWidget* control = ctl<QWidget>(*form, name);
        QVERIFY2(frame.contains(QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size())), name);
    }

    // Opened from the keyboard, the menu has no mouse position to go by, so its place depends on
    // the window's own layout.
    QTest::keyClick(form.get(), Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = ctl<StyledPopupMenu>(*form, "MainMenu");
    QTRY_VERIFY(menu->isVisible());
    // Both positions are global here, so the window's frame geometry is used and not the rectangle
    // from above.
    QVERIFY2(form->frameGeometry().contains(menu->pos()),
        qPrintable(u"menu at %1,%2"_s.arg(menu->pos().x()).arg(menu->pos().y())));
    // An open popup grabs the input, so it is closed before the window is used further.
    menu->close();
    form->grab(); // paints without trouble
}

void TestWearSkin::unreadableSkinIni_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("FIFO") << u"fifo"_s << u"non è un file normale"_s;
    QTest::newRow("over 1 MiB") << u"large"_s << u"più di 1048576 byte"_s;
}

// A skin.ini that cannot be read is named with the reason, not taken as an
// empty skin whose frame picture has no name.
void TestWearSkin::unreadableSkinIni()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    m_program->addTestSkin(u"Test"_s);
    const QString skinIni = m_program->path() + u"Test/skin.ini"_s;
    // mkfifo fails when the path already exists, so the regular file has to go first.
    QVERIFY(QFile::remove(skinIni));
    if (kind == u"fifo"_s) {
        // Opening a FIFO for reading blocks until somebody writes to it. The viewer has to look at
        // the kind of file before opening it, or this test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(skinIni).constData(), 0600), 0);
    } else {
        // The size comes from one long comment line after a valid skin. Reading just the beginning
        // of the file would therefore yield a working skin and no message, which the comparison
        // below would catch.
        QByteArray large = kTestIni;
        large += "; " + QByteArray(1024 * 1024, 'x') + "\n";
        ProgramFolder::write(skinIni, large);
    }
    m_program->writeSettings("Sfondo=Test\n");
    auto form = makeForm();
    QCOMPARE(m_errors, QStringList{u"Impossibile leggere "_s + skinIni + u": "_s + cause});
}

void TestWearSkin::startupWithNamedSkin()
{
    m_program->addTestSkin(u"Test"_s);
    m_program->writeSettings("Sfondo=Test\n");
    auto form = makeForm();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry(), QRect(10, 10, 401, 304));
    // The list of installed skins is not built when the settings name a skin and do not ask for a
    // random one.
    QVERIFY(!form->skinList());
}

void TestWearSkin::startupWithMissingSkinFolder()
{
    m_program->writeSettings("Sfondo=Nowhere\n");
    auto form = makeForm();
    // The message gives the folder without a trailing slash.
    QCOMPARE(m_errors, QStringList{u"Cartella del motivo non trovata: "_s + m_program->path() + u"Nowhere"_s});
    // The creation sequence ended at its first step.
    QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));
    // The label still shows its own name as text, so the later start-up steps have not filled it.
    QCOMPARE(ctl<QLabel>(*form, "Dt")->text(), u"Dt"_s);
}

// Made where names are not told apart by case: the ini file, the pictures it
// names and the fixed button names may each differ in case from the disk.
void TestWearSkin::windowsMadeSkin()
{
    // The background is spelled three ways along the path: tile.bmp as first written, TILE.bmp in
    // the ini and Tile.Bmp on disk, so neither side can match by chance.
    QByteArray ini = kTestIni;
    ini.replace("window.bmp", "Window.BMP");
    ini.replace("tile.bmp", "TILE.bmp");
    m_program->addTestSkin(u"Test"_s, ini);
    const QString folder = m_program->path() + u"Test/"_s;
    for (const auto& [from, to] : {std::pair{"skin.ini", "SKIN.INI"}, {"tile.bmp", "Tile.Bmp"},
             {"menuup.bmp", "MenuUp.BMP"}, {"frame.bmp", "Frame.bmp"}})
        QVERIFY(QFile::rename(folder + QString::fromLatin1(from), folder + QString::fromLatin1(to)));
    // The catalogue finds the skin although its ini is called SKIN.INI, and reports the folder's
    // name as it is spelled on disk.
    QCOMPARE(SkinCatalog({m_program->path()}).names(), QStringList{u"Test"_s});

    // The folder name in the settings differs in case from the disk as well.
    m_program->writeSettings("Sfondo=TEST\n");
    auto form = makeForm();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    const Look look = Look::of(*form);
    QCOMPARE(look.pages, QRect(10, 10, 401, 304));
    QCOMPARE(look.frame.pixelColor(200, 100), kFrame);
    QCOMPARE(look.wallpaper0.pixelColor(3, 3), kTile);
    QCOMPARE(look.menuUp, kMenuUp);
    QCOMPARE(look.menuOver, kMenuDown);
}

void TestWearSkin::startupWithNoSkin()
{
    m_program->writeSettings("Sfondo=\n");
    auto form = makeForm();
    QVERIFY(m_errors.isEmpty());
    // The window's built-in layout: 25 pixels left and right, 21 above and below, in a frame of
    // 421 by 324.
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry(), QRect(25, 21, 371, 282));
    QCOMPARE(form->currentPage(), int(ViewerWindow::MainPage));
}

void TestWearSkin::randomSkinIsDrawnAndSaved()
{
    // Added out of order, so the expected list below shows that the names are sorted.
    for (const QString& name : {u"gamma"_s, u"Alpha"_s, u"beta"_s})
        m_program->addTestSkin(name);
    // The stored name is number 2 of the sorted list and the fixed random value is 1, so a draw
    // that did not happen would leave gamma in place.
    m_program->writeSettings("Sfondo=gamma\nSfondo casuale=1\n");
    {
        // The block ends the window's life before the settings file is read, so what is checked is
        // what closing has written.
        auto form = makeForm();
        QVERIFY(m_errors.isEmpty());
        QVERIFY(form->skinList());
        QCOMPARE(*form->skinList(), (QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s}));
        QCOMPARE(form->settings().SkinName, std::string("beta")); // index 1 of the sorted list
        form->close();
    }
    QVERIFY(m_program->readSettings().contains(u"Sfondo=beta"_s));
}

void TestWearSkin::randomSkinWithNoneInstalled()
{
    m_program->writeSettings("Sfondo=artistic\nSfondo casuale=1\n");
    auto form = makeForm();
    // With nothing to draw from, even index 0 is out of range. The draw fails before the stored
    // name is touched, so the name stays.
    QCOMPARE(m_errors, QStringList{u"List index out of bounds (0)"_s});
    QCOMPARE(form->settings().SkinName, std::string("artistic"));
    QCOMPARE(form->currentPage(), int(ViewerWindow::SetupPage));
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry(), QRect(25, 21, 371, 282));
}

void TestWearSkin::dialogOkAppliesChoice()
{
    m_program->addTestSkin(u"Alpha"_s);
    QByteArray other = kTestIni;
    // The different left margin is what tells the two skins apart on the window later on.
    other.replace("Left=10", "Left=30");
    m_program->addTestSkin(u"beta"_s, other);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 7);
    bool checked = false;
    // Triggering the menu entry does not return until the dialog is closed, so the code that works
    // the dialog has to be queued beforehand. The zero timer fires as soon as the dialog's own
    // event loop runs.
    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        // While the dialog is open the window is not on top and draws without effect.
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 0);
        QCOMPARE(dialog->effectNo(), 7);
        QCOMPARE(dialog->blockSize(), 4);
        // The current skin, Alpha, is the first of the sorted names and is selected when the
        // dialog opens.
        QCOMPARE(ctl<QListWidget>(*dialog, "LB")->currentRow(), 0);
        ctl<QListWidget>(*dialog, "LB")->setCurrentRow(1);
        ctl<QCheckBox>(*dialog, "RSCB")->setChecked(true);
        // The row number in this list is the effect number, as the check for 30 further down
        // shows.
        ctl<QListWidget>(*dialog, "LB1")->setCurrentRow(30);
        // Set before the click that ends the dialog. A failed check inside the lambda leaves just
        // the lambda, so the test itself looks at this flag afterwards.
        checked = true;
        ctl<QPushButton>(*dialog, "Button1")->click();
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QVERIFY(checked);
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form->settings().SkinName, std::string("beta"));
    QVERIFY(form->settings().RandomSkin);
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 30);
    // The block size was not changed in the dialog and keeps the value from the settings file.
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->boxWidth(), 4);
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry().left(), 30);
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!openDialog());
    // The confirmed choice is in the settings file before any exit.
    const QString saved = m_program->readSettings();
    QVERIFY2(saved.contains(u"Sfondo=beta"_s), qPrintable(saved));
    QVERIFY(saved.contains(u"Sfondo casuale=1"_s));
    QVERIFY(saved.contains(u"Effetto=30"_s));
}

void TestWearSkin::dialogCancelRestoresEffect()
{
    m_program->addTestSkin(u"Alpha"_s);
    m_program->addTestSkin(u"beta"_s);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        ctl<QListWidget>(*dialog, "LB")->setCurrentRow(1);
        ctl<QCheckBox>(*dialog, "RSCB")->setChecked(true);
        // All three choices are changed before Escape, so that a cancelled dialog has something to
        // discard.
        ctl<QListWidget>(*dialog, "LB1")->setCurrentRow(3);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Read while the dialog is not open yet; the timer above cannot fire before an event loop
    // runs.
    const QString before = m_program->readSettings();
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QCOMPARE(m_program->readSettings(), before);
    // The window had effect 0 while the dialog was open, so 7 here means that it was put back.
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 7);
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->boxWidth(), 4);
    QCOMPARE(form->settings().SkinName, std::string("Alpha"));
    QVERIFY(!form->settings().RandomSkin);
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestWearSkin::dialogOkWithoutSelectionReappliesSkin()
{
    // Two names for one skin that differ only in case, as on a file system that ignores case: the list
    // holds one spelling, and the other selects nothing.
    m_program->addTestSkin(u"Alpha"_s);
    // A link makes both spellings open the same skin on a file system that does tell case apart.
    QVERIFY(QFile::link(m_program->path() + u"Alpha"_s, m_program->path() + u"alpha"_s));
    m_program->writeSettings("Sfondo=alpha\n");
    auto form = makeForm();
    form->show();
    ctl<QStackedWidget>(*form, "Notebook")->setGeometry(0, 0, 5, 5); // to see the skin worn again
    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        // No row matches "alpha" exactly, so OK is pressed with nothing selected and the stored
        // name must survive.
        QCOMPARE(ctl<QListWidget>(*dialog, "LB")->currentRow(), -1);
        ctl<QPushButton>(*dialog, "Button1")->click();
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form->settings().SkinName, std::string("alpha"));
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry(), QRect(10, 10, 401, 304));
}

void TestWearSkin::dialogDoubleClickApplies()
{
    m_program->addTestSkin(u"Alpha"_s);
    QByteArray other = kTestIni;
    other.replace("Left=10", "Left=40");
    m_program->addTestSkin(u"beta"_s, other);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        // The row's position on the screen is settled once the dialog is shown, and the clicks
        // below need it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QPoint at
            = ctl<QListWidget>(*dialog, "LB")->visualItemRect(ctl<QListWidget>(*dialog, "LB")->item(1)).center();
        // The item's rectangle is in viewport coordinates, so the events go to the viewport and
        // not to the list around it. The first click selects the row. The double click must end
        // the dialog by itself, as no button is pressed here.
        QTest::mouseClick(ctl<QListWidget>(*dialog, "LB")->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(ctl<QListWidget>(*dialog, "LB")->viewport(), Qt::LeftButton, {}, at);
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QCOMPARE(form->settings().SkinName, std::string("beta"));
    QCOMPARE(ctl<QStackedWidget>(*form, "Notebook")->geometry().left(), 40);
}

void TestWearSkin::dialogFailsToOpen()
{
    m_program->addTestSkin(u"Alpha"_s);
    m_program->addTestSkin(u"Broken"_s);
    // The spoiled skin is not the one being worn, so start-up succeeds and the failure belongs to
    // the dialog alone.
    QFile::remove(m_program->path() + u"Broken/frame.bmp"_s);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    bool opened = false;
    QTimer::singleShot(0, form.get(), [&] {
        // If the dialog did open, it is rejected here; otherwise the trigger below would wait for
        // it without end.
        if (AppearanceDialog* dialog = openDialog()) {
            opened = true;
            dialog->reject();
        }
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QCOMPARE(m_errors, QStringList{u"Cannot open file %1Broken/frame.bmp"_s.arg(m_program->path())});
    // When the dialog fails to open, no event loop has run yet and the timer is still waiting.
    // Letting it fire now gives the check of opened a meaning.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    // The effect and the stay-on-top flag must come back on the failing path too, and no
    // half-built dialog may be left as a child of the window.
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 7);
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form->findChildren<AppearanceDialog*>().size(), 0);
}

void TestWearSkin::dialogOkWithFailingSkin()
{
    m_program->addTestSkin(u"Alpha"_s);
    m_program->addTestSkin(u"beta"_s);
    // The background goes missing but the preview stays, so the dialog opens normally and the
    // failure comes after OK, when the skin is worn.
    QFile::remove(m_program->path() + u"beta/tile.bmp"_s);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        ctl<QListWidget>(*dialog, "LB")->setCurrentRow(1);
        ctl<QListWidget>(*dialog, "LB1")->setCurrentRow(12);
        ctl<QPushButton>(*dialog, "Button1")->click();
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QCOMPARE(m_errors, QStringList{u"Cannot open file %1beta/tile.bmp"_s.arg(m_program->path())});
    // The choices stand: the failing skin is the current one and is saved at exit.
    QCOMPARE(form->settings().SkinName, std::string("beta"));
    // The effect chosen in the dialog is applied even though the skin that was confirmed with it
    // failed.
    QCOMPARE(ctl<FxImage>(*form, "FxImage")->effect(), 12);
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form->findChildren<AppearanceDialog*>().size(), 0);
}

void TestWearSkin::autoCloseWhileDialogOpen()
{
    m_program->addTestSkin(u"Alpha"_s);
    m_program->writeSettings("Sfondo=Alpha\nChiudi automaticamente=1\nChiudi automaticamente dopo=1\n");
    // A fifth of the usual 1000 milliseconds, to keep the countdown short.
    auto form = makeForm(200);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The countdown must be running before the dialog opens, or the trigger below would never
    // return.
    QVERIFY(ctl<QTimer>(*form, "CloseTimer")->isActive());
    bool closedWhileOpen = false;
    // The check runs at the moment of the signal, while the dialog is still a child of the window;
    // after the trigger returns it would be too late to tell.
    connect(form.get(), &ViewerWindow::closed, this,
        [&] { closedWhileOpen = form->findChildren<AppearanceDialog*>().size() == 1; });
    ctl<QAction>(*form, "Aspetto1")->trigger(); // returns when the countdown has ended the dialog
    QVERIFY(closedWhileOpen);
    QVERIFY(!form->isVisible());
    // The settings saved at closing hold the effect the window had, not the dialog's 0.
    QVERIFY2(m_program->readSettings().contains(u"Effetto=7"_s), qPrintable(m_program->readSettings()));
}

// What the screen shows of the menu, not what painting it afresh would give.
static QImage shownPixels(QWidget* window)
{
    // Reads the screen at the window's place. QWidget::grab would have the widget paint itself
    // anew and so hide stale pixels.
    return window->screen()->grabWindow(window->winId()).toImage();
}

void TestWearSkin::menuOpensInTheNewSkinRightAfterTheDialog()
{
    // The old colour is Menu=2 from kTestIni. The new ones are read from the low byte up:
    // $0000C000 has 0xC0 = 192 in the green byte, $00A00000 has 0xA0 = 160 in the blue one.
    const QColor oldMenu(2, 0, 0), newMenu(0, 192, 0), newText(0, 0, 160);
    m_program->addTestSkin(u"Alpha"_s);
    QByteArray other = kTestIni;
    other.replace("Menu=2\nMenuText=3", "Menu=$0000C000\nMenuText=$00A00000");
    m_program->addTestSkin(u"beta"_s, other);
    m_program->writeSettings("Sfondo=Alpha\n");
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* menu = ctl<StyledPopupMenu>(*form, "MainMenu");
    auto openMenu = [&] {
        QTest::mouseClick(ctl<PictureButton>(*form, "MenuBtn"), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The opening animation is over once the mask is gone.
        QTRY_VERIFY(menu->mask().isEmpty());
    };
    // A point inside the menu below the band and between items' text.
    const QPoint inside(menu->bandWidth() + 3, 3);

    // The menu is shown once in the old skin first, so that there are old pixels which a later
    // opening could wrongly show again.
    openMenu();
    QCOMPARE(shownPixels(menu).pixelColor(inside), oldMenu);
    menu->hide();

    QTimer::singleShot(0, form.get(), [&] {
        AppearanceDialog* dialog = openDialog();
        QVERIFY(dialog);
        ctl<QListWidget>(*dialog, "LB")->setCurrentRow(1);
        ctl<QPushButton>(*dialog, "Button1")->click();
    });
    ctl<QAction>(*form, "Aspetto1")->trigger();
    QCOMPARE(form->settings().SkinName, std::string("beta"));

    // Nothing is waited for between the dialog's end and this opening, since the new colours must
    // be there at once.
    openMenu();
    QCOMPARE(menu->palette().color(QPalette::Window), newMenu);
    QCOMPARE(menu->palette().color(QPalette::WindowText), newText);
    // The palette checks above show that the menu knows its new colours; this one shows that they
    // have reached the screen.
    QCOMPARE(shownPixels(menu).pixelColor(inside), newMenu);
    menu->hide();
}

// Written out by hand because the environment has to be set before QApplication exists. The
// scratch folder is declared first and so is removed last, after the application object is gone.
int main(int argc, char** argv)
{
    // The viewer writes its user store and looks for its runtime folder: keep both in a scratch home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config"_s).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + u"/runtime"_s).toUtf8());
    QDir().mkpath(home.path() + u"/runtime"_s);
    // The runtime folder must be accessible to its owner alone; Qt complains about other
    // permissions.
    QFile::setPermissions(
        home.path() + u"/runtime"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QApplication app(argc, argv);
    TestWearSkin test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wear_skin.moc"
