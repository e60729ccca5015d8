// The appearance dialog driven through its real widgets: showing with the
// current values, the skin list's drawing, choosing skins, effects and block
// sizes, and its ways of closing, good and failing.

#include "fx_image.h"
#include "seams.h"
#include "skin_dialog.h"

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

#include "recording_dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// The default 92×56 is the preview area that drawingTheSkinList samples, x 35 to 126 and y 12 to
// 67. The fill is required, as a new QImage starts with undefined pixels.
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
    // Gives rows 0, 1 and 2 in the list, which the tests use as fixed positions as long as they
    // add no skin that sorts in between.
    SkinFolders()
    {
        add(u"Alpha"_s, solid(Qt::red), "[Main]\nBackground color=clRed\nFont color=$00FF00\n");
        // The one skin with a colour for every sample. The three red keys have no sample of their
        // own, and red is missing from the expected colours, so taking one of them by mistake is
        // noticed.
        add(u"beta"_s, solid(Qt::green),
            "[Main]\nBackground color=clWhite\nFont color=0x80\n[Menu]\nBorder=clBlue\nMenu=clYellow\n"
            "MenuText=clLime\nMenuShadow=clGray\nHighlight=clNavy\nHighlightText=clAqua\nDisabledText=clTeal\n"
            "DisabledShadow=clRed\nLine=clRed\nLineShadow=clRed\nColorbegin=clPurple\nColorend=clOlive\n"
            "BarTextColor=clSilver\n");
        add(u"gamma"_s, solid(Qt::blue), "");
    }

    // Ends in a slash, because add() and the tests append to it directly and the dialog's
    // constructor receives it in this form.
    QString folder() const { return m_dir.path() + u'/'; }

    // Creates or overwrites one skin. The file object closes at the end of the function, so the
    // ini text is complete before a dialog reads it.
    void add(const QString& name, const QImage& preview, const QByteArray& ini)
    {
        QDir().mkpath(folder() + name);
        // Without an image the skin has an ini but no frame.bmp, the "missing" case of
        // unreadablePreviewStopsShowing.
        if (!preview.isNull())
            preview.save(folder() + name + u"/frame.bmp"_s, "BMP");
        QFile f(folder() + name + u"/skin.ini"_s);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
    }

private:
    // Owns the folder on disk; destroying the object removes all skins in it.
    QTemporaryDir m_dir;
};

// Runs `act` once the dialog's modal loop is running.
int showModalAnd(TSkinDlg& dialog, const std::function<void()>& act)
{
    // Must be queued before ShowModal(), which returns only after the dialog is closed. The action
    // therefore has to close the dialog itself, or the test never goes on.
    QTimer::singleShot(0, &dialog, act);
    return dialog.ShowModal();
}

// An empty result means that nothing was thrown, so a test expecting an error also fails when the
// call succeeds.
QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Gives viewport coordinates for mouse events sent to the viewport. A row outside the list has no
// item and must not be passed.
QRect itemRect(TSkinDlg& dialog, int row)
{
    return dialog.LB->visualItemRect(dialog.LB->item(row));
}

} // namespace

// Works on the dialog's public fields: a test sets SkinName, RandomSkin, EffectNo and BlockSize,
// shows the dialog through FormShow() or ShowModal(), acts on the widgets and compares the same
// fields afterwards. FormShow() fills the widgets without a modal loop, which suits tests that
// only look at state.
class TestSkinDialog : public QObject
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
    // Held by pointer so that every test gets a new folder; tests add skins, and these must not be
    // seen by the next one.
    std::unique_ptr<SkinFolders> m_skins;
    QStringList m_errors;
};

// Runs before every test and data row. The recorder takes the place of real message boxes, which
// would block the run, and writes to the list cleared just before.
void TestSkinDialog::init()
{
    m_skins = std::make_unique<SkinFolders>();
    m_errors.clear();
    Seams::setDialogs(std::make_unique<RecordingDialogs>(&m_errors));
}

// The recorder holds the address of m_errors, so it is removed here and does not stay installed
// beyond the fixture.
void TestSkinDialog::cleanup()
{
    Seams::setDialogs(nullptr);
    m_skins.reset();
}

// Checks the dialog as constructed, before FormShow() has put any values into it.
void TestSkinDialog::layoutAndTexts()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    QCOMPARE(dialog.windowTitle(), u"Aspetto programma"_s);
    QCOMPARE(dialog.size(), QSize(388, 339));
    QCOMPARE(dialog.PageControl1->tabText(0), u"Aspetto"_s);
    QCOMPARE(dialog.PageControl1->tabText(1), u"Effetto"_s);
    QCOMPARE(dialog.Button1->text(), u"OK"_s);
    QCOMPARE(dialog.Button2->text(), u"Annulla"_s);
    // Both properties have to be off: with either one set, Enter in the dialog could press the
    // button, and the "Enter" case below expects it to do nothing.
    QVERIFY(!dialog.Button1->isDefault() && !dialog.Button1->autoDefault());
    QVERIFY(!dialog.Button2->isDefault() && !dialog.Button2->autoDefault());
    QCOMPARE(dialog.RSCB->text(), u"Sfondo casuale"_s);

    QCOMPARE(dialog.LB1->count(), 42);
    QCOMPARE(dialog.LB1->item(0)->text(), u"     0 - No Effect"_s);
    QCOMPARE(dialog.LB1->item(10)->text(), u"    10 - Vertical Interlace"_s);
    QCOMPARE(dialog.LB1->item(35)->text(), u"    35 - Random Blocks"_s);
    QCOMPARE(dialog.LB1->item(41)->text(), u"    41 - Vertical Snake"_s);
    QStringList sizes;
    for (int i = 0; i < dialog.CB->count(); ++i)
        sizes << dialog.CB->itemText(i);
    // Index and size differ by 2, from index 0 for "2" to index 8 for "10". The expected values in
    // the tests below follow from this.
    QCOMPARE(sizes, (QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}));

    // The preview plays its own sample with the effect it was designed with.
    QCOMPARE(dialog.Fx->size(), QSize(160, 140));
    QCOMPARE(dialog.Fx->picture().size(), QSize(160, 140));
    QCOMPARE(dialog.Fx->effect(), 35);
    QCOMPARE(dialog.Fx->boxWidth(), 2);
    for (int i = 0; i < 12; ++i) {
        // Stops the test on a null entry before it is dereferenced.
        QVERIFY(dialog.S[i]);
        QCOMPARE(dialog.S[i]->objectName(), u"S%1"_s.arg(i + 1));
        QCOMPARE(dialog.S[i]->fillColor(), QColor(Qt::white));
    }
}

// FormShow() copies the fields into the widgets and must leave fields and preview alone. Block
// size 7 gives index 7 - 2 = 5, and "beta" is row 1.
void TestSkinDialog::showingTakesTheValues()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"beta"_s;
    dialog.RandomSkin = true;
    dialog.EffectNo = 12;
    dialog.BlockSize = 7;
    dialog.FormShow();
    QVERIFY(dialog.RSCB->isChecked());
    QCOMPARE(dialog.LB1->currentRow(), 12);
    QCOMPARE(dialog.CB->currentIndex(), 5);
    QCOMPARE(dialog.LB->count(), 3);
    QCOMPARE(dialog.LB->currentRow(), 1);
    QCOMPARE(dialog.NL->text(), u"beta"_s);
    QCOMPARE(dialog.S[0]->fillColor(), QColor(Qt::white));
    // 0x80 puts 128 into the lowest byte, which holds red.
    QCOMPARE(dialog.S[1]->fillColor(), QColor(128, 0, 0));
    // Showing does not touch the preview.
    QCOMPARE(dialog.Fx->effect(), 35);
    QCOMPARE(dialog.Fx->boxWidth(), 2);
    QCOMPARE(dialog.EffectNo, 12);
    QCOMPARE(dialog.BlockSize, 7);
}

// Skin names are compared with case, although the list is sorted without regard to it. The
// unmatched "alpha" leaves no selection, no name and white samples.
void TestSkinDialog::nameMatchesWithCase()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"alpha"_s;
    dialog.FormShow();
    QCOMPARE(dialog.LB->currentRow(), -1);
    QVERIFY(dialog.LB->selectedItems().isEmpty());
    QCOMPARE(dialog.NL->text(), QString());
    for (ColorSwatch* swatch : dialog.S)
        QCOMPARE(swatch->fillColor(), QColor(Qt::white));
}

// Size 12 has no entry in the box, which ends at 10, so showing selects nothing and keeps the
// field at 12.
void TestSkinDialog::blockSizeOutsideTheBox()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.EffectNo = 3;
    dialog.BlockSize = 12;
    dialog.FormShow();
    QCOMPARE(dialog.CB->currentIndex(), -1);
    QCOMPARE(dialog.BlockSize, 12); // untouched until an effect is chosen

    dialog.LB1->setCurrentRow(20);
    QCOMPARE(dialog.EffectNo, 20);
    // The size is read back from the box as index + 2, and the empty selection's -1 gives 1. The
    // preview is expected at box width 2, not at this 1.
    QCOMPARE(dialog.BlockSize, 1);
    QCOMPARE(dialog.Fx->boxWidth(), 2);
}

// Each step lets the preview run out first and then checks that it is playing again, which ties
// the restart to the effect or block size just chosen.
void TestSkinDialog::choosingEffectOrBlockSizeReplaysThePreview()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.EffectNo = 0;
    dialog.BlockSize = 2;
    dialog.FormShow();
    dialog.show();
    dialog.PageControl1->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Fx->setTiming(100000, 1000);
    // Steps by hand until stepFrame() returns false, so the test does not wait for real playback
    // time.
    while (dialog.Fx->stepFrame()) { }
    QVERIFY(!dialog.Fx->isPlaying());

    QTest::mouseClick(
        dialog.LB1->viewport(), Qt::LeftButton, {}, dialog.LB1->visualItemRect(dialog.LB1->item(0)).center());
    dialog.LB1->setCurrentRow(9); // as the keyboard does
    QCOMPARE(dialog.EffectNo, 9);
    QCOMPARE(dialog.Fx->effect(), 9);
    QVERIFY(dialog.Fx->isPlaying());
    QCOMPARE(dialog.Fx->currentFrame(), 0);

    // Runs the effect's playback to its end, so that the check after the key press proves a
    // restart by the block size.
    while (dialog.Fx->stepFrame()) { }
    dialog.CB->setFocus();
    // Sent as a key because QComboBox emits activated() for user actions and not for
    // setCurrentIndex(). From "2" at index 0 it goes to "3" at index 1.
    QTest::keyClick(dialog.CB, Qt::Key_Down); // the user picks "3"
    QCOMPARE(dialog.CB->currentIndex(), 1);
    QCOMPARE(dialog.BlockSize, 3);
    QCOMPARE(dialog.Fx->boxWidth(), 3);
    QCOMPARE(dialog.EffectNo, 9);
    QVERIFY(dialog.Fx->isPlaying());

    // The item text's number is the effect number.
    dialog.LB1->setCurrentItem(dialog.LB1->findItems(u"    35 - Random Blocks"_s, Qt::MatchExactly).value(0));
    QCOMPARE(dialog.EffectNo, 35);
}

// Calls the drawing function directly with an item rectangle of x 10 to 179 and y 8 to 71. What is
// still magenta afterwards was not painted.
void TestSkinDialog::drawingTheSkinList()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.FormShow();
    const QColor window = dialog.palette().color(QPalette::Base);
    QImage canvas(200, 80, QImage::Format_RGB32);
    // Each call starts from a clean canvas, and its painter is destroyed on return, before the
    // pixels are read.
    auto draw = [&](int index, bool selected) {
        canvas.fill(Qt::magenta);
        QPainter p(&canvas);
        dialog.LBDrawItem(p, index, QRect(10, 8, 170, 64), selected);
    };
    QCOMPARE(TSkinDlg::LBMeasureItem(), 64);

    // An unselected item is first cleared to the list background; the preview then fills x 35 to
    // 126 and y 12 to 67. The checks sit on the last pixel inside and the first one outside.
    draw(0, false);
    QCOMPARE(canvas.pixelColor(10, 8), window); // cleared
    QCOMPARE(canvas.pixelColor(179, 71), window);
    QCOMPARE(canvas.pixelColor(35, 12), QColor(Qt::red)); // preview from (L + 25, T + 4)
    QCOMPARE(canvas.pixelColor(126, 67), QColor(Qt::red)); // ... to (L + 117, T + 60), exclusive
    QCOMPARE(canvas.pixelColor(127, 67), window);
    QCOMPARE(canvas.pixelColor(126, 68), window);
    QCOMPARE(canvas.pixelColor(180, 40), QColor(Qt::magenta)); // nothing outside the item

    // A selected item gets a navy bar on either side of the preview, x 11 to 31 and 130 to 152,
    // and the remaining pixels are left as they were.
    draw(2, true);
    const QColor navy(0, 0, 128);
    QCOMPARE(canvas.pixelColor(11, 12), navy); // bar (L + 1, T + 4) ...
    QCOMPARE(canvas.pixelColor(31, 67), navy); // ... to (L + 22, T + 60)
    QCOMPARE(canvas.pixelColor(32, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(10, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(130, 12), navy); // bar (L + 120, T + 4) ...
    QCOMPARE(canvas.pixelColor(152, 67), navy); // ... to (L + 143, T + 60)
    QCOMPARE(canvas.pixelColor(153, 40), QColor(Qt::magenta));
    QCOMPARE(canvas.pixelColor(60, 40), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(60, 8), QColor(Qt::magenta)); // a selected item is not cleared

    // No item, so the canvas must stay untouched, selected or not.
    draw(-1, true);
    QCOMPARE(canvas.pixelColor(60, 40), QColor(Qt::magenta));
}

// Moving through the list updates the name and samples but not SkinName, which changes on
// confirming. Starting from gamma and clicking beta makes the two differ.
void TestSkinDialog::selectingShowsColours()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"gamma"_s;
    dialog.FormShow();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.LB->viewport(), Qt::LeftButton, {}, itemRect(dialog, 1).center());
    QCOMPARE(dialog.NL->text(), u"beta"_s);
    // One entry per sample in order. clLime is Qt::green, and 0x80 is the dark red in second
    // place.
    const QList<QColor> expected
        = {Qt::white, QColor(128, 0, 0), Qt::blue, Qt::yellow, Qt::green, QColor(128, 128, 128), QColor(0, 0, 128),
            Qt::cyan, QColor(0, 128, 128), QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192)};
    for (int i = 0; i < 12; ++i)
        QCOMPARE(dialog.S[i]->fillColor(), expected[i]);
    // Selecting does not choose.
    QCOMPARE(dialog.SkinName, u"gamma"_s);

    // The keyboard selects too; a skin without colours shows black.
    QTest::keyClick(dialog.LB, Qt::Key_Down);
    QCOMPARE(dialog.NL->text(), u"gamma"_s);
    for (ColorSwatch* swatch : dialog.S)
        QCOMPARE(swatch->fillColor(), QColor(Qt::black));
    // An ini without colours is valid, so gamma must not cause a message.
    QVERIFY(m_errors.isEmpty());
}

// Selecting applies colours in order and stops at the first bad one. "oops" belongs to the fourth
// sample, so three samples show delta and the other nine still show beta. The error goes to the
// recorder and the dialog remains usable.
void TestSkinDialog::selectingSkinWithBadColour()
{
    m_skins->add(u"delta"_s, solid(Qt::gray), "[Main]\nBackground color=clRed\n[Menu]\nBorder=clBlue\nMenu=oops\n");
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"beta"_s;
    dialog.FormShow();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 2 is delta, which sorts before gamma.
    QTest::mouseClick(dialog.LB->viewport(), Qt::LeftButton, {}, itemRect(dialog, 2).center());
    QCOMPARE(m_errors, QStringList{u"'oops' is not a valid integer value"_s});
    QCOMPARE(dialog.NL->text(), u"delta"_s);
    QCOMPARE(dialog.S[0]->fillColor(), QColor(Qt::red));
    QCOMPARE(dialog.S[1]->fillColor(), QColor(Qt::black));
    QCOMPARE(dialog.S[2]->fillColor(), QColor(Qt::blue));
    QCOMPARE(dialog.S[3]->fillColor(), QColor(Qt::yellow)); // beta's, kept
    QCOMPARE(dialog.S[11]->fillColor(), QColor(192, 192, 192));
    QVERIFY(dialog.isVisible());
}

// Confirming writes the selection and the check box into the fields; EffectNo and BlockSize keep
// the values given, as nothing on the effect page was used.
void TestSkinDialog::okConfirmsSelection()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"Alpha"_s;
    dialog.EffectNo = 4;
    dialog.BlockSize = 6;
    const int result = showModalAnd(dialog, [&] {
        QTest::mouseClick(dialog.LB->viewport(), Qt::LeftButton, {}, itemRect(dialog, 2).center());
        dialog.RSCB->click();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.SkinName, u"gamma"_s);
    QVERIFY(dialog.RandomSkin);
    QCOMPARE(dialog.EffectNo, 4);
    QCOMPARE(dialog.BlockSize, 6);
}

// OK without a selection still counts as accepted and empties SkinName, so the unknown name does
// not survive. Callers must expect an empty name.
void TestSkinDialog::okWithNoSelection()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"nothing like it"_s;
    const int result = showModalAnd(dialog, [&] { QTest::mouseClick(dialog.Button1, Qt::LeftButton); });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.SkinName, QString());
}

void TestSkinDialog::cancelLeavesValuesToTheCaller_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Annulla") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close command") << 2;
    QTest::newRow("Enter") << 3; // no default button: Enter closes nothing, Esc then does
}

// Alpha is selected before each way of closing, so an unchanged "beta" shows that the selection
// was dropped.
void TestSkinDialog::cancelLeavesValuesToTheCaller()
{
    QFETCH(int, way);
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"beta"_s;
    const int result = showModalAnd(dialog, [&] {
        QTest::mouseClick(dialog.LB->viewport(), Qt::LeftButton, {}, itemRect(dialog, 0).center());
        switch (way) {
        case 0:
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case 2:
            // QDialog treats a window close as a rejection, so the result is the same as with the
            // button.
            dialog.close();
            break;
        default:
            QTest::keyClick(dialog.LB, Qt::Key_Return);
            // If this fails, QVERIFY returns from the lambda alone. The dialog is already closed
            // in that case, so ShowModal() still ends.
            QVERIFY(dialog.isVisible());
            QTest::keyClick(dialog.LB, Qt::Key_Escape);
        }
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(dialog.SkinName, u"beta"_s);
}

// The position is taken inside the modal loop, when the shown list has its final layout. The
// double click both picks gamma and accepts.
void TestSkinDialog::doubleClickConfirms()
{
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"beta"_s;
    const int result = showModalAnd(dialog, [&] {
        const QPoint at = itemRect(dialog, 2).center();
        QTest::mouseClick(dialog.LB->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog.LB->viewport(), Qt::LeftButton, {}, at);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.SkinName, u"gamma"_s);
}

void TestSkinDialog::unreadablePreviewStopsShowing_data()
{
    QTest::addColumn<QByteArray>("preview"); // empty: no file
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QByteArray() << u"Cannot open file %1frame.bmp"_s;
    QTest::newRow("not a bitmap") << QByteArray("GIF89a...") << u"Bitmap image is not valid"_s;
    // Without the explicit length the array would end at the first null byte of the literal.
    QTest::newRow("cut short") << QByteArray("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0", 14) << u"Bitmap image is not valid"_s;
}

// No SkinName is set, so the broken skin is not the current one, and showing still fails. The
// constructor does not throw; the error appears when the dialog is shown, and the dialog stays
// hidden.
void TestSkinDialog::unreadablePreviewStopsShowing()
{
    QFETCH(QByteArray, preview);
    QFETCH(QString, error);
    m_skins->add(u"Broken"_s, QImage(), "");
    if (!preview.isEmpty()) {
        QFile f(m_skins->folder() + u"Broken/frame.bmp"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(preview);
    }
    TSkinDlg dialog(nullptr, m_skins->folder());
    bool ran = false;
    // Keeps the test from hanging if the modal loop starts after all, by rejecting the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        dialog.reject();
    });
    const QString failure = failureOf([&] { dialog.ShowModal(); });
    QCOMPARE(failure, error.contains(u"%1"_s) ? error.arg(m_skins->folder() + u"Broken/"_s) : error);
    QVERIFY(!dialog.isVisible());
    // The timer is still pending because ShowModal() threw before processing it. It has to run
    // now, while the variables it captures by reference exist.
    QCoreApplication::processEvents();
    QVERIFY(ran); // the timer ran outside any modal loop of the dialog
}

// The colours of the current skin are read during showing, and there an error is passed on to the
// caller of ShowModal() instead of being reported in a message. "red" lacks the "cl" prefix and
// cannot be read as a number either.
void TestSkinDialog::badColourOfCurrentSkinStopsShowing()
{
    m_skins->add(u"delta"_s, solid(Qt::gray), "[Main]\nFont color=red\n");
    TSkinDlg dialog(nullptr, m_skins->folder());
    dialog.SkinName = u"delta"_s;
    QCOMPARE(failureOf([&] { dialog.ShowModal(); }), u"'red' is not a valid integer value"_s);
    QVERIFY(!dialog.isVisible());
}

// SkinList is filled by the constructor and FormShow() does not read the folder again: the first
// dialog still has three skins after Epsilon was added. The second dialog sorts it without regard
// to case.
void TestSkinDialog::listIsReadWhenCreated()
{
    TSkinDlg first(nullptr, m_skins->folder());
    m_skins->add(u"Epsilon"_s, solid(Qt::black), "");
    QCOMPARE(first.SkinList, (QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s}));
    first.FormShow();
    QCOMPARE(first.LB->count(), 3);
    TSkinDlg second(nullptr, m_skins->folder());
    QCOMPARE(second.SkinList, (QStringList{u"Alpha"_s, u"beta"_s, u"Epsilon"_s, u"gamma"_s}));
}

void TestSkinDialog::opensCentredOnThePrimaryScreen()
{
    // The primary screen stands right of another one.
    class TwoScreens : public Screen
    {
    public:
        QSize primarySize() const override { return QSize(1920, 1080); }
        QList<DesktopScreen> screens() const override
        {
            // The sizes differ on purpose from primarySize(): the height 1050 must be taken from
            // this entry, the one marked true, and not from the first.
            return {{QRect(0, 0, 1366, 768), false}, {QRect(1366, 0, 1920, 1050), true}};
        }
    };
    Seams::setScreen(std::make_unique<TwoScreens>());
    // cleanup() does not reset the screen, so this guard does it, also when the comparison below
    // ends the test early.
    const auto restore = qScopeGuard([] { Seams::setScreen(nullptr); });
    TSkinDlg dialog(nullptr, m_skins->folder());
    QPoint shownAt;
    showModalAnd(dialog, [&] {
        // The position is read while the dialog is open, after ShowModal() has placed it.
        shownAt = dialog.pos();
        dialog.reject();
    });
    // For a 388×339 dialog: 1366 + (1920 - 388) / 2 = 2132 and (1050 - 339) / 2 = 355 in integer
    // division.
    QCOMPARE(shownAt, QPoint(1366 + (1920 - dialog.width()) / 2, (1050 - dialog.height()) / 2));
}

QTEST_MAIN(TestSkinDialog)
#include "tst_skin_dialog.moc"
