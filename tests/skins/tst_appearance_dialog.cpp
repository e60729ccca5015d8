// The appearance dialog driven through its real widgets: showing with the
// current values, the skin list's drawing, choosing skins, effects and block
// sizes, and its ways of closing, good and failing.

#include "appearance_dialog.h"
#include "controls.h"
#include "fx_image.h"
#include "recording_dialogs.h"
#include "seams.h"

#include <functional>
#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Colour sample i (from 0) of the appearance page, named S1..S12.
ColorSwatch* swatch(const AppearanceDialog& dialog, int i)
{
    // The string made by qPrintable is a temporary that lives until the end of this statement,
    // long enough for the lookup. The index is shifted by one: swatch(dialog, 0) finds "S1" and
    // swatch(dialog, 11) finds "S12".
    return ctl<ColorSwatch>(dialog, qPrintable(u"S%1"_s.arg(i + 1)));
}

// The default size matches the area in which drawingTheSkinList looks for the preview: x 35 to 126
// is 92 pixels and y 12 to 67 is 56. Another size would move the edges that test samples.
QImage solid(const QColor& colour, QSize size = QSize(92, 56))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A program folder with skins whose previews are plain colours.
class SkinFolders
{
public:
    // The tests address these skins by row: Alpha is 0, beta 1 and gamma 2. A skin added by a test
    // can shift the rows behind it, as "delta" does with gamma.
    SkinFolders()
    {
        add(u"Alpha"_s, solid(Qt::red), "[Main]\nBackground color=clRed\nFont color=$00FF00\n");
        // Beta gives a value to all twelve samples. DisabledShadow, Line and LineShadow have no
        // sample; they are red, a colour absent from the list expected in selectingShowsColours,
        // so mixing one of them in would fail there.
        add(u"beta"_s, solid(Qt::green),
            "[Main]\nBackground color=clWhite\nFont color=0x80\n[Menu]\nBorder=clBlue\nMenu=clYellow\n"
            "MenuText=clLime\nMenuShadow=clGray\nHighlight=clNavy\nHighlightText=clAqua\nDisabledText=clTeal\n"
            "DisabledShadow=clRed\nLine=clRed\nLineShadow=clRed\nColorbegin=clPurple\nColorend=clOlive\n"
            "BarTextColor=clSilver\n");
        // The empty skin.ini gives a skin that is listed and has a preview but defines no colour.
        add(u"gamma"_s, solid(Qt::blue), "");
    }

    // The trailing slash is part of the result, because callers append a skin name or a relative
    // path directly.
    QString folder() const { return m_dir.path() + u'/'; }

    // Writes one skin folder. The ini file is closed when `f` goes out of scope, so a catalog made
    // after the call reads the complete text. Adding an existing name replaces its ini, since
    // WriteOnly truncates.
    void add(const QString& name, const QImage& preview, const QByteArray& ini)
    {
        QDir().mkpath(folder() + name);
        // A null image leaves frame.bmp out, which is how unreadablePreviewStopsShowing gets a
        // skin without a preview.
        if (!preview.isNull())
            preview.save(folder() + name + u"/frame.bmp"_s, "BMP");
        QFile f(folder() + name + u"/skin.ini"_s);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
    }

private:
    // Deletes the whole folder tree when destroyed, so resetting m_skins in cleanup() leaves
    // nothing on disk.
    QTemporaryDir m_dir;
};

// Runs `act` once the dialog's modal loop is running.
int showModalAnd(AppearanceDialog& dialog, const std::function<void()>& act)
{
    // The zero timer is only queued here and fires when an event loop next runs, normally the one
    // inside runModal. If runModal throws before that, the action stays pending. With the dialog
    // as context it is dropped once the dialog is destroyed.
    QTimer::singleShot(0, &dialog, act);
    return dialog.runModal();
}

// Turns an exception into its message so that it can be compared. An empty result stands for
// "nothing was thrown"; exceptions not derived from std::exception pass through.
QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The rectangle is in viewport coordinates, so the clicks built from it must go to the list's
// viewport(), not to the list itself. The row must exist.
QRect itemRect(AppearanceDialog& dialog, int row)
{
    return ctl<QListWidget>(dialog, "LB")->visualItemRect(ctl<QListWidget>(dialog, "LB")->item(row));
}

} // namespace

// Each test builds its own dialog on the skins made by init(), sets the values, shows it with
// showValues() or runModal(), acts on the widgets and then reads the values back. Qt Test runs
// init() and cleanup() around every test function and every data row.
class TestAppearanceDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutAndTexts();
    void showingTakesTheValues();
    void nameMatchesWithCase();
    void blockSizeOutsideTheBox();
    void choosingEffectOrBlockSizeReplaysThePreview();
    void drawingTheSkinList();
    void selectingShowsColours();
    void selectingSkinWithBadColour();
    void okConfirmsSelection();
    void okWithNoSelection();
    void cancelLeavesValuesToTheCaller_data();
    void cancelLeavesValuesToTheCaller();
    void doubleClickConfirms();
    void unreadablePreviewStopsShowing_data();
    void unreadablePreviewStopsShowing();
    void badColourOfCurrentSkinStopsShowing();
    void listIsReadWhenCreated();
    void opensCentredOnThePrimaryScreen();

private:
    std::unique_ptr<SkinFolders> m_skins;
    // RecordingDialogs is given the address of this list, so the list must outlive it; cleanup()
    // removes the recorder while the fixture still exists.
    QStringList m_errors;
};

// The skins are rebuilt each time because several tests add folders. A leftover "delta" would sort
// before gamma and shift the rows that other tests click.
void TestAppearanceDialog::init()
{
    m_skins = std::make_unique<SkinFolders>();
    m_errors.clear();
    Seams::setDialogs(std::make_unique<RecordingDialogs>(&m_errors));
}

// Runs after a failed test too, so the recorder never reaches the next one. The dialogs are local
// to the tests and are gone before their skin folder is deleted.
void TestAppearanceDialog::cleanup()
{
    Seams::setDialogs(nullptr);
    m_skins.reset();
}

// showValues() is not called here, so these are the texts and states the constructor alone sets
// up.
void TestAppearanceDialog::layoutAndTexts()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    QCOMPARE(dialog.windowTitle(), u"Aspetto programma"_s);
    QCOMPARE(dialog.size(), QSize(388, 339));
    QCOMPARE(ctl<QTabWidget>(dialog, "PageControl1")->tabText(0), u"Aspetto"_s);
    QCOMPARE(ctl<QTabWidget>(dialog, "PageControl1")->tabText(1), u"Effetto"_s);
    QCOMPARE(ctl<QPushButton>(dialog, "Button1")->text(), u"OK"_s);
    QCOMPARE(ctl<QPushButton>(dialog, "Button2")->text(), u"Annulla"_s);
    // A QPushButton inside a QDialog is autoDefault unless told otherwise, and Enter would then
    // press it. The "Enter" row of the cancel test depends on both buttons having this switched
    // off.
    QVERIFY(!ctl<QPushButton>(dialog, "Button1")->isDefault() && !ctl<QPushButton>(dialog, "Button1")->autoDefault());
    QVERIFY(!ctl<QPushButton>(dialog, "Button2")->isDefault() && !ctl<QPushButton>(dialog, "Button2")->autoDefault());
    QCOMPARE(ctl<QCheckBox>(dialog, "RSCB")->text(), u"Sfondo casuale"_s);

    // Rows run from 0 to 41 and each sampled row carries its own number, right-aligned to six
    // characters: five spaces before "0", four before "10".
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->count(), 42);
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->item(0)->text(), u"     0 - No Effect"_s);
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->item(10)->text(), u"    10 - Vertical Interlace"_s);
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->item(35)->text(), u"    35 - Random Blocks"_s);
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->item(41)->text(), u"    41 - Vertical Snake"_s);
    QStringList sizes;
    for (int i = 0; i < ctl<QComboBox>(dialog, "CB")->count(); ++i)
        sizes << ctl<QComboBox>(dialog, "CB")->itemText(i);
    // The sizes start at 2, so the index is the size minus 2: size 7 is at index 5, and the last
    // index is 8 for size 10.
    QCOMPARE(sizes, (QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}));

    // The preview plays its own sample with the effect it was designed with.
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->size(), QSize(160, 140));
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->picture().size(), QSize(160, 140));
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->effect(), 35);
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->boxWidth(), 2);
    for (int i = 0; i < 12; ++i) {
        // QVERIFY leaves the test here if the sample is missing, before the next lines dereference
        // it.
        QVERIFY(swatch(dialog, i));
        QCOMPARE(swatch(dialog, i)->objectName(), u"S%1"_s.arg(i + 1));
        QCOMPARE(swatch(dialog, i)->fillColor(), QColor(Qt::white));
    }
}

// Calls showValues() without opening a window. Filling the widgets must not count as a choice by
// the user: effect 12 becomes the current row while the preview keeps effect 35 and box width 2.
void TestAppearanceDialog::showingTakesTheValues()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"beta"_s);
    dialog.setRandomSkin(true);
    dialog.setEffectNo(12);
    dialog.setBlockSize(7);
    dialog.showValues();
    QVERIFY(ctl<QCheckBox>(dialog, "RSCB")->isChecked());
    QCOMPARE(ctl<QListWidget>(dialog, "LB1")->currentRow(), 12);
    // Size 7 sits at index 7 - 2 = 5.
    QCOMPARE(ctl<QComboBox>(dialog, "CB")->currentIndex(), 5);
    QCOMPARE(ctl<QListWidget>(dialog, "LB")->count(), 3);
    QCOMPARE(ctl<QListWidget>(dialog, "LB")->currentRow(), 1);
    QCOMPARE(ctl<QLabel>(dialog, "NL")->text(), u"beta"_s);
    QCOMPARE(swatch(dialog, 0)->fillColor(), QColor(Qt::white));
    // The ini value 0x80 is 128 in the lowest byte, and that byte is red, hence (128, 0, 0).
    QCOMPARE(swatch(dialog, 1)->fillColor(), QColor(128, 0, 0));
    // Showing does not touch the preview.
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->effect(), 35);
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->boxWidth(), 2);
    QCOMPARE(dialog.effectNo(), 12);
    QCOMPARE(dialog.blockSize(), 7);
}

// "alpha" differs from the folder "Alpha" in case alone and must not match. With no match there is
// no current row, the name stays empty and the samples keep their initial white.
void TestAppearanceDialog::nameMatchesWithCase()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"alpha"_s);
    dialog.showValues();
    QCOMPARE(ctl<QListWidget>(dialog, "LB")->currentRow(), -1);
    QVERIFY(ctl<QListWidget>(dialog, "LB")->selectedItems().isEmpty());
    QCOMPARE(ctl<QLabel>(dialog, "NL")->text(), QString());
    for (int i = 0; i < 12; ++i)
        QCOMPARE(swatch(dialog, i)->fillColor(), QColor(Qt::white));
}

// Size 12 would need index 10, but the box ends at 8, so nothing is selected in it. The stored
// value survives showing and changes once an effect is chosen.
void TestAppearanceDialog::blockSizeOutsideTheBox()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setEffectNo(3);
    dialog.setBlockSize(12);
    dialog.showValues();
    QCOMPARE(ctl<QComboBox>(dialog, "CB")->currentIndex(), -1);
    QCOMPARE(dialog.blockSize(), 12); // untouched until an effect is chosen

    ctl<QListWidget>(dialog, "LB1")->setCurrentRow(20);
    QCOMPARE(dialog.effectNo(), 20);
    // Choosing an effect also takes the block size from the box. With nothing selected, index -1
    // plus 2 gives 1, while the preview's box width is still expected to be 2.
    QCOMPARE(dialog.blockSize(), 1);
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->boxWidth(), 2);
}

// The preview is played to its end before each choice, so that isPlaying() afterwards can only
// mean that the choice started it again.
void TestAppearanceDialog::choosingEffectOrBlockSizeReplaysThePreview()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setEffectNo(0);
    dialog.setBlockSize(2);
    dialog.showValues();
    dialog.show();
    ctl<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ctl<FxImage>(dialog, "Fx")->setTiming(100000, 1000);
    while (ctl<FxImage>(dialog, "Fx")->stepFrame()) { }
    QVERIFY(!ctl<FxImage>(dialog, "Fx")->isPlaying());

    // Row 0 is already current because the effect was set to 0, so the results checked below come
    // from the move to row 9.
    QTest::mouseClick(ctl<QListWidget>(dialog, "LB1")->viewport(), Qt::LeftButton, {},
        ctl<QListWidget>(dialog, "LB1")->visualItemRect(ctl<QListWidget>(dialog, "LB1")->item(0)).center());
    ctl<QListWidget>(dialog, "LB1")->setCurrentRow(9); // as the keyboard does
    QCOMPARE(dialog.effectNo(), 9);
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->effect(), 9);
    QVERIFY(ctl<FxImage>(dialog, "Fx")->isPlaying());
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->currentFrame(), 0);

    // Finishes the playback started by the effect, otherwise the last isPlaying() check would pass
    // without the block size having any part in it.
    while (ctl<FxImage>(dialog, "Fx")->stepFrame()) { }
    ctl<QComboBox>(dialog, "CB")->setFocus();
    // A key press is used instead of setCurrentIndex because QComboBox emits activated() for user
    // input, not for changes made by code. It moves from index 0 to 1, which is size 3.
    QTest::keyClick(ctl<QComboBox>(dialog, "CB"), Qt::Key_Down); // the user picks "3"
    QCOMPARE(ctl<QComboBox>(dialog, "CB")->currentIndex(), 1);
    QCOMPARE(dialog.blockSize(), 3);
    QCOMPARE(ctl<FxImage>(dialog, "Fx")->boxWidth(), 3);
    QCOMPARE(dialog.effectNo(), 9);
    QVERIFY(ctl<FxImage>(dialog, "Fx")->isPlaying());

    // The item text's number is the effect number.
    ctl<QListWidget>(dialog, "LB1")
        ->setCurrentItem(
            ctl<QListWidget>(dialog, "LB1")->findItems(u"    35 - Random Blocks"_s, Qt::MatchExactly).value(0));
    QCOMPARE(dialog.effectNo(), 35);
}

// Paints single items onto an image instead of the screen. The item rectangle starts at (10, 8)
// and covers x 10 to 179 and y 8 to 71; magenta marks pixels the drawing did not touch.
void TestAppearanceDialog::drawingTheSkinList()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.showValues();
    const QColor window = dialog.palette().color(QPalette::Base);
    QImage canvas(200, 80, QImage::Format_RGB32);
    // The painter ends with each call, so the pixels are read from a finished image. Refilling
    // with magenta keeps one case from showing through in the next.
    auto draw = [&](int index, bool selected) {
        canvas.fill(Qt::magenta);
        QPainter p(&canvas);
        dialog.drawSkinItem(p, index, QRect(10, 8, 170, 64), selected);
    };
    QCOMPARE(AppearanceDialog::skinItemHeight(), 64);

    draw(0, false);
    QCOMPARE(canvas.pixelColor(10, 8), window); // cleared
    QCOMPARE(canvas.pixelColor(179, 71), window);
    // 10 + 25 = 35 and 8 + 4 = 12 give the first preview pixel. The exclusive end 10 + 117 = 127
    // makes 126 the last column, so 127 must show the background again.
    QCOMPARE(canvas.pixelColor(35, 12), QColor(Qt::red)); // preview from (L + 25, T + 4)
    QCOMPARE(canvas.pixelColor(126, 67), QColor(Qt::red)); // ... to (L + 117, T + 60), exclusive
    QCOMPARE(canvas.pixelColor(127, 67), window);
    QCOMPARE(canvas.pixelColor(126, 68), window);
    QCOMPARE(canvas.pixelColor(180, 40), QColor(Qt::magenta)); // nothing outside the item

    draw(2, true);
    const QColor navy(0, 0, 128);
    // The left bar covers x 11 to 31, as its end 10 + 22 = 32 is exclusive; the right one covers
    // 130 to 152. The pixels just beside them must still be magenta.
    QCOMPARE(canvas.pixelColor(11, 12), navy); // bar (L + 1, T + 4) ...
    QCOMPARE(canvas.pixelColor(31, 67), navy); // ... to (L + 22, T + 60)
    QCOMPARE(canvas.pixelColor(32, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(10, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(130, 12), navy); // bar (L + 120, T + 4) ...
    QCOMPARE(canvas.pixelColor(152, 67), navy); // ... to (L + 143, T + 60)
    QCOMPARE(canvas.pixelColor(153, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(60, 40), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(60, 8), QColor(Qt::magenta)); // a selected item is not cleared

    // Index -1 stands for no item and must draw nothing, even when marked as selected.
    draw(-1, true);
    QCOMPARE(canvas.pixelColor(60, 40), QColor(Qt::magenta));
}

// Starts with gamma as the chosen skin and clicks beta, so the shown name and the stored name can
// be told apart. The dialog has to be exposed before it gets real mouse and key events.
void TestAppearanceDialog::selectingShowsColours()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"gamma"_s);
    dialog.showValues();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, itemRect(dialog, 1).center());
    QCOMPARE(ctl<QLabel>(dialog, "NL")->text(), u"beta"_s);
    // The order is that of the samples S1 to S12: the two [Main] colours, then the [Menu] keys
    // without the three red ones.
    const QList<QColor> expected
        = {Qt::white, QColor(128, 0, 0), Qt::blue, Qt::yellow, Qt::green, QColor(128, 128, 128), QColor(0, 0, 128),
            Qt::cyan, QColor(0, 128, 128), QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192)};
    for (int i = 0; i < 12; ++i)
        QCOMPARE(swatch(dialog, i)->fillColor(), expected[i]);
    // Selecting does not choose.
    QCOMPARE(dialog.skinName(), u"gamma"_s);

    // The keyboard selects too; a skin without colours shows black.
    QTest::keyClick(ctl<QListWidget>(dialog, "LB"), Qt::Key_Down);
    QCOMPARE(ctl<QLabel>(dialog, "NL")->text(), u"gamma"_s);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(swatch(dialog, i)->fillColor(), QColor(Qt::black));
    // Colours missing from the ini are not an error; gamma has none and nothing was reported.
    QVERIFY(m_errors.isEmpty());
}

// The colours are applied one after another until one fails to parse. Those before "oops" are
// already delta's, those from the bad one on remain beta's. The error is reported and the dialog
// stays open.
void TestAppearanceDialog::selectingSkinWithBadColour()
{
    m_skins->add(u"delta"_s, solid(Qt::gray), "[Main]\nBackground color=clRed\n[Menu]\nBorder=clBlue\nMenu=oops\n");
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"beta"_s);
    dialog.showValues();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // "delta" sorts between beta and gamma, so it is row 2 here.
    QTest::mouseClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, itemRect(dialog, 2).center());
    QCOMPARE(m_errors, QStringList{u"'oops' is not a valid integer value"_s});
    QCOMPARE(ctl<QLabel>(dialog, "NL")->text(), u"delta"_s);
    QCOMPARE(swatch(dialog, 0)->fillColor(), QColor(Qt::red));
    // Delta has no font colour, which gives black rather than an error or the previous skin's
    // colour.
    QCOMPARE(swatch(dialog, 1)->fillColor(), QColor(Qt::black));
    QCOMPARE(swatch(dialog, 2)->fillColor(), QColor(Qt::blue));
    QCOMPARE(swatch(dialog, 3)->fillColor(), QColor(Qt::yellow)); // beta's, kept
    QCOMPARE(swatch(dialog, 11)->fillColor(), QColor(192, 192, 192));
    QVERIFY(dialog.isVisible());
}

// OK takes over the selected skin and the check box. The effect and block size come back as they
// were set, because neither was touched while the dialog was open.
void TestAppearanceDialog::okConfirmsSelection()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"Alpha"_s);
    dialog.setEffectNo(4);
    dialog.setBlockSize(6);
    const int result = showModalAnd(dialog, [&] {
        QTest::mouseClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, itemRect(dialog, 2).center());
        ctl<QCheckBox>(dialog, "RSCB")->click();
        QTest::mouseClick(ctl<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.skinName(), u"gamma"_s);
    QVERIFY(dialog.randomSkin());
    QCOMPARE(dialog.effectNo(), 4);
    QCOMPARE(dialog.blockSize(), 6);
}

// A name that matches no skin leaves nothing selected, and OK then replaces it with an empty name.
// A caller can therefore get Accepted together with an empty skin name.
void TestAppearanceDialog::okWithNoSelection()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"nothing like it"_s);
    const int result
        = showModalAnd(dialog, [&] { QTest::mouseClick(ctl<QPushButton>(dialog, "Button1"), Qt::LeftButton); });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.skinName(), QString());
}

void TestAppearanceDialog::cancelLeavesValuesToTheCaller_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Annulla") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close command") << 2;
    QTest::newRow("Enter") << 3; // no default button: Enter closes nothing, Esc then does
}

// Selects Alpha first, so that reading "beta" at the end shows the selection was discarded and not
// just never made.
void TestAppearanceDialog::cancelLeavesValuesToTheCaller()
{
    QFETCH(int, way);
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"beta"_s);
    const int result = showModalAnd(dialog, [&] {
        QTest::mouseClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, itemRect(dialog, 0).center());
        switch (way) {
        case 0:
            QTest::mouseClick(ctl<QPushButton>(dialog, "Button2"), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case 2:
            dialog.close();
            break;
        default:
            // The list has the focus of a user who just clicked it. Return must leave the dialog
            // open, so Escape is then needed to end the modal loop and let the test finish.
            QTest::keyClick(ctl<QListWidget>(dialog, "LB"), Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(ctl<QListWidget>(dialog, "LB"), Qt::Key_Escape);
        }
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(dialog.skinName(), u"beta"_s);
}

// A double click on a row gives the same result as selecting it and pressing OK.
void TestAppearanceDialog::doubleClickConfirms()
{
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"beta"_s);
    const int result = showModalAnd(dialog, [&] {
        const QPoint at = itemRect(dialog, 2).center();
        QTest::mouseClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(ctl<QListWidget>(dialog, "LB")->viewport(), Qt::LeftButton, {}, at);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.skinName(), u"gamma"_s);
}

void TestAppearanceDialog::unreadablePreviewStopsShowing_data()
{
    QTest::addColumn<QByteArray>("preview"); // empty: no file
    QTest::addColumn<QString>("error");
    // The folder is known only at run time, so the test fills in %1 later.
    QTest::newRow("missing") << QByteArray() << u"Cannot open file %1frame.bmp"_s;
    QTest::newRow("not a bitmap") << QByteArray("GIF89a...") << u"Bitmap image is not valid"_s;
    // The length is given because the literal contains null bytes, at which the constructor would
    // otherwise stop reading.
    QTest::newRow("cut short") << QByteArray("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0", 14) << u"Bitmap image is not valid"_s;
}

// The broken skin is not the chosen one, yet showing fails: the previews of listed skins are
// needed, not just that of the current skin. Creating the dialog succeeds and the exception comes
// out of runModal().
void TestAppearanceDialog::unreadablePreviewStopsShowing()
{
    QFETCH(QByteArray, preview);
    QFETCH(QString, error);
    m_skins->add(u"Broken"_s, QImage(), "");
    if (!preview.isEmpty()) {
        QFile f(m_skins->folder() + u"Broken/frame.bmp"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(preview);
    }
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    bool ran = false;
    // Should runModal() wrongly enter its loop, this closes the dialog and the test fails instead
    // of hanging.
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        dialog.reject();
    });
    const QString failure = failureOf([&] { dialog.runModal(); });
    // arg() is called only when a place marker exists, since Qt prints a warning for a string
    // without one.
    QCOMPARE(failure, error.contains(u"%1"_s) ? error.arg(m_skins->folder() + u"Broken/"_s) : error);
    QVERIFY(!dialog.isVisible());
    QCoreApplication::processEvents();
    QVERIFY(ran); // the timer ran outside any modal loop of the dialog
}

// While the dialog is open a bad colour is reported and survived, as in
// selectingSkinWithBadColour. For the current skin it leaves runModal() as an exception and the
// dialog never appears. "red" fails because colour names need the "cl" prefix, as in clRed.
void TestAppearanceDialog::badColourOfCurrentSkinStopsShowing()
{
    m_skins->add(u"delta"_s, solid(Qt::gray), "[Main]\nFont color=red\n");
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    dialog.setSkinName(u"delta"_s);
    QCOMPARE(failureOf([&] { dialog.runModal(); }), u"'red' is not a valid integer value"_s);
    QVERIFY(!dialog.isVisible());
}

// The list is a snapshot taken at construction, so a folder added later shows up only in a new
// dialog. Epsilon between beta and gamma shows that sorting ignores case; by character code "E"
// would come before "b".
void TestAppearanceDialog::listIsReadWhenCreated()
{
    AppearanceDialog first(nullptr, SkinCatalog({m_skins->folder()}));
    m_skins->add(u"Epsilon"_s, solid(Qt::black), "");
    QCOMPARE(first.skinList(), (QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s}));
    first.showValues();
    QCOMPARE(ctl<QListWidget>(first, "LB")->count(), 3);
    AppearanceDialog second(nullptr, SkinCatalog({m_skins->folder()}));
    QCOMPARE(second.skinList(), (QStringList{u"Alpha"_s, u"beta"_s, u"Epsilon"_s, u"gamma"_s}));
}

void TestAppearanceDialog::opensCentredOnThePrimaryScreen()
{
    // The primary screen stands right of another one.
    class TwoScreens : public Screen
    {
    public:
        QSize primarySize() const override { return QSize(1920, 1080); }
        QList<DesktopScreen> screens() const override
        {
            // The primary screen is second in the list and its height here is 1050, not the 1080
            // of primarySize(). Using the first entry or the wrong height would give another
            // position.
            return {{QRect(0, 0, 1366, 768), false}, {QRect(1366, 0, 1920, 1050), true}};
        }
    };
    Seams::setScreen(std::make_unique<TwoScreens>());
    // Resets the screen even if the comparison fails and returns early; cleanup() resets the
    // dialogs but not the screen. Declared before the dialog, it runs after the dialog is
    // destroyed.
    const auto restore = qScopeGuard([] { Seams::setScreen(nullptr); });
    AppearanceDialog dialog(nullptr, SkinCatalog({m_skins->folder()}));
    QPoint shownAt;
    showModalAnd(dialog, [&] {
        shownAt = dialog.pos();
        dialog.reject();
    });
    // With the 388×339 dialog this is x = 1366 + 1532 / 2 = 2132 and y = 711 / 2 = 355, rounded
    // down.
    QCOMPARE(shownAt, QPoint(1366 + (1920 - dialog.width()) / 2, (1050 - dialog.height()) / 2));
}

QTEST_MAIN(TestAppearanceDialog)
#include "tst_appearance_dialog.moc"
