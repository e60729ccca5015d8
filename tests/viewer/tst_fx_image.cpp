/*
 * Checks a widget that reveals a picture block by block, together with the functions that put the
 * blocks in order and share them out among frames. Some tests call stepFrame() by hand without
 * running the event loop, so each frame can be inspected; others show a window and let the timer
 * drive the play. Both read progress from the alpha of revealedImage(), where zero means not yet
 * revealed, which is why the test pictures are opaque. Setting a picture starts a play, so effect,
 * block size and timing are normally set before it; a later change of effect or block size is
 * followed by a replay or by hiding and showing.
 */
#include "fx_effects.h"
#include "fx_image.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Opaque noise, so that any pixel copied from the wrong place shows; sized in device pixels for `widget`.
QImage noisePicture(const QWidget& widget, QSize deviceSize, quint32 seed = 7)
{
    // With full alpha, premultiplying leaves the colours as they are, so pixels can be compared
    // exactly.
    QImage picture(deviceSize, QImage::Format_ARGB32_Premultiplied);
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    // Taking the widget's own ratio makes one picture pixel one device pixel. Nothing is rescaled,
    // and the revealed image can be compared with the picture pixel by pixel.
    picture.setDevicePixelRatio(widget.devicePixelRatio());
    return picture;
}

// The ratio stays 1 here, so the size counts logical pixels and the widget enlarges the picture on
// a dense screen.
QImage solidPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// A null image has no rows to visit and so counts as revealed here, and as not revealed in
// noneRevealed(); check isNull() where that difference matters.
bool allRevealed(const QImage& revealed)
{
    for (int y = 0; y < revealed.height(); ++y)
        for (int x = 0; x < revealed.width(); ++x)
            if (qAlpha(revealed.pixel(x, y)) == 0)
                return false;
    return true;
}

bool noneRevealed(const QImage& revealed)
{
    for (int y = 0; y < revealed.height(); ++y)
        for (int x = 0; x < revealed.width(); ++x)
            if (qAlpha(revealed.pixel(x, y)) != 0)
                return false;
    return true;
}

// Right edge, in device pixels, of what a left-to-right play has revealed along the top row.
int revealedWidth(const QImage& revealed)
{
    // The bound is tested before the pixel is read, so a full row gives the image width and an
    // untouched one gives 0.
    int x = 0;
    while (x < revealed.width() && qAlpha(revealed.pixel(x, 0)) != 0)
        ++x;
    return x;
}

} // namespace

// The class keeps no state: each test builds its own FxImage, so settings can't pass from one test
// or row to the next. A slot ending in _data supplies the rows for the test of the same name.
class TestFxImage : public QObject
{
    Q_OBJECT

private slots:
    void effectKeepsOneByte_data();
    void effectKeepsOneByte();
    void boxWidthKeepsOneByte_data();
    void boxWidthKeepsOneByte();

    void scheduleHasEveryBlockOnce_data();
    void scheduleHasEveryBlockOnce();
    void revealsEveryPixelOnce_data();
    void revealsEveryPixelOnce();
    void runsAtTheExpectedDensity();
    void blocksAreBoxWidthDevicePixels_data();
    void blocksAreBoxWidthDevicePixels();

    void effectZeroShowsAtOnce_data();
    void effectZeroShowsAtOnce();
    void playRunsOnTheTimer();
    void defaultPaceIsAboutOneSecondAtSixtyFrames();
    void paintDrawsWhatIsRevealed();
    void newPictureReplays();
    void showAfterHideReplaysWithCurrentSettings();
    void firstShowPlaysWithTheSettingsOfThatMoment();
    void settersDoNotRestartThePlay();
    void effectZeroDuringPlayPaintsAtOnce();
    void noPictureDrawsNothing();
    void autoSizeTakesThePictureSize();
};

void TestFxImage::effectKeepsOneByte_data()
{
    // The value is cut to its low byte and then capped at 41: 291 becomes 35, 256 becomes 0, and
    // -1 becomes 255 and so 41.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("name");
    QTest::newRow("41") << 41 << 41 << u"Vertical Snake"_s;
    QTest::newRow("42") << 42 << 41 << u"Vertical Snake"_s;
    QTest::newRow("200") << 200 << 41 << u"Vertical Snake"_s;
    QTest::newRow("256") << 256 << 0 << u"No Effect"_s;
    QTest::newRow("-1") << -1 << 41 << u"Vertical Snake"_s;
    QTest::newRow("35") << 35 << 35 << u"Random Blocks"_s;
    QTest::newRow("256+35") << 291 << 35 << u"Random Blocks"_s;
    QTest::newRow("0") << 0 << 0 << u"No Effect"_s;
    QTest::newRow("10") << 10 << 10 << u"Vertical Interlace"_s;
}

void TestFxImage::effectKeepsOneByte()
{
    QFETCH(int, value);
    QFETCH(int, effect);
    QFETCH(QString, name);
    FxImage fx;
    // Setting by name goes through the meta-object, and false would mean that no such property is
    // declared or that the value can't be converted.
    QVERIFY(fx.setProperty("Effect", value));
    QCOMPARE(fx.property("Effect").toInt(), effect);
    QCOMPARE(fx.effect(), effect);
    QCOMPARE(QString::fromLatin1(fx::effectName(fx.effect())), name);
}

void TestFxImage::boxWidthKeepsOneByte_data()
{
    // Again the low byte counts, but this time it is raised to at least 2: 300 gives 300 - 256 =
    // 44, 257 gives 1 and so 2, and -1 gives 255.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("256") << 256 << 2;
    QTest::newRow("257") << 257 << 2;
    QTest::newRow("300") << 300 << 44;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("-1") << -1 << 255;
}

void TestFxImage::boxWidthKeepsOneByte()
{
    QFETCH(int, value);
    QFETCH(int, boxWidth);
    FxImage fx;
    QVERIFY(fx.setProperty("BoxWidth", value));
    QCOMPARE(fx.property("BoxWidth").toInt(), boxWidth);
}

void TestFxImage::scheduleHasEveryBlockOnce_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // 211 x 162 is what a 421 x 324 picture takes in blocks of 2, its last column being one pixel
    // wide. The single block, single column and single row are the edge cases for orders that work
    // along both directions.
    const QList<QSize> grids = {{211, 162}, {27, 19}, {8, 6}, {1, 1}, {1, 9}, {13, 1}};
    for (int effect = 0; effect < fx::EffectCount; ++effect)
        for (const QSize grid : grids)
            QTest::addRow("%d %s %dx%d", effect, fx::effectName(effect), grid.width(), grid.height())
                << effect << grid.width() << grid.height();
}

void TestFxImage::scheduleHasEveryBlockOnce()
{
    QFETCH(int, effect);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const int frames = 60;
    const fx::RevealOrder order = fx::revealOrder(effect, columns, rows, 12345);
    // step holds one number for each block, saying when its turn comes; blocks with the same
    // number share a turn.
    QCOMPARE(order.step.size(), std::size_t(columns) * rows);

    // Steps are dense: each one is used.
    std::vector<int> perStep(std::size_t(order.stepCount), 0);
    for (const int step : order.step) {
        QVERIFY(step >= 0 && step < order.stepCount);
        ++perStep[std::size_t(step)];
    }
    for (const int count : perStep)
        QVERIFY(count > 0);

    const fx::RevealSchedule schedule = fx::revealSchedule(order, frames);
    // An order with a single step can't be spread out, so it gets one frame whatever number is
    // asked for.
    QCOMPARE(schedule.frameCount, order.stepCount == 1 ? 1 : frames);
    // Frame f owns the blocks from frameStart[f] up to but not including frameStart[f + 1], hence
    // one entry more than there are frames. A 1 x 1 grid gives one frame with the starts 0 and 1.
    QCOMPARE(schedule.frameStart.size(), std::size_t(schedule.frameCount) + 1);
    QCOMPARE(schedule.frameStart.front(), 0);
    QCOMPARE(schedule.frameStart.back(), columns * rows);
    // Counting the visits catches both a block left out (0) and one listed twice (2).
    std::vector<int> seen(std::size_t(columns) * rows, 0);
    for (const int block : schedule.blocks)
        ++seen[std::size_t(block)];
    for (const int count : seen)
        QCOMPARE(count, 1);

    // The first block opens the first frame and the last one closes the last: the play spans the whole duration.
    QVERIFY(schedule.frameStart[1] > 0);
    QVERIFY(schedule.frameStart[std::size_t(schedule.frameCount) - 1] < columns * rows);

    // Steps keep their order through the frames.
    int previousStep = -1;
    for (int f = 0; f < schedule.frameCount; ++f) {
        // Both start outside the valid range, so the first block of the frame replaces them.
        int lowest = order.stepCount;
        int highest = -1;
        for (int i = schedule.frameStart[std::size_t(f)]; i < schedule.frameStart[std::size_t(f) + 1]; ++i) {
            const int step = order.step[std::size_t(schedule.blocks[std::size_t(i)])];
            lowest = std::min(lowest, step);
            highest = std::max(highest, step);
        }
        // With fewer steps than frames some frames hold no block; they have no steps to compare.
        if (highest < 0)
            continue;
        // Strictly greater also means that the blocks of one step are never split between two
        // frames. The starting value of -1 lets step 0 pass.
        QVERIFY(lowest > previousStep);
        previousStep = highest;
    }
}

void TestFxImage::revealsEveryPixelOnce_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("boxWidth");
    // Effect 0 is left out because it has no play to step through.
    for (int effect = 1; effect < fx::EffectCount; ++effect)
        for (const int box : {2, 7, 30})
            QTest::addRow("%d %s box %d", effect, fx::effectName(effect), box) << effect << box;
}

void TestFxImage::revealsEveryPixelOnce()
{
    QFETCH(int, effect);
    QFETCH(int, boxWidth);
    FxImage fx;
    fx.setTiming(200, 10);
    fx.setEffect(effect);
    // The cut blocks at the edges matter here: in blocks of 30 the picture takes 4 columns and 3
    // rows, the last column 13 pixels wide and the last row 17 high.
    fx.setBoxWidth(boxWidth);
    // 103 × 77 is a multiple of neither 2 nor 30, and of 7 only in height.
    const QImage picture = noisePicture(fx, QSize(103, 77));
    fx.setPicture(picture);
    // The widget is never shown and no event loop runs, so only the stepFrame() calls below move
    // the play on.
    QVERIFY(fx.isPlaying());
    QCOMPARE(fx.currentFrame(), 0);
    QVERIFY(noneRevealed(fx.revealedImage()));

    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A deep copy, so that drawing the next frame can't change the image it is compared with.
    QImage before = fx.revealedImage().copy();
    int frames = 0;
    while (fx.stepFrame()) {
        ++frames;
        const QImage after = fx.revealedImage().copy();
        int newPixels = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QRgb was = before.pixel(x, y);
                const QRgb now = after.pixel(x, y);
                // A pixel already revealed must keep its value; one revealed in this frame must
                // have the picture's value at the same place.
                if (qAlpha(was) != 0) {
                    if (now != was)
                        QFAIL(qPrintable(u"pixel %1,%2 drawn again in frame %3"_s.arg(x).arg(y).arg(frames)));
                } else if (qAlpha(now) != 0) {
                    if (now != expected.pixel(x, y))
                        QFAIL(qPrintable(u"pixel %1,%2 wrong in frame %3"_s.arg(x).arg(y).arg(frames)));
                    ++newPixels;
                }
            }
        }
        // Frames in between may add nothing, since large blocks can give fewer steps than there
        // are frames.
        if (frames == 1 || frames == fx.frameCount())
            QVERIFY2(newPixels > 0, "the first and the last frame each reveal something");
        if (frames < fx.frameCount())
            QVERIFY(!allRevealed(after));
        before = after;
    }
    // stepFrame() returns true for the last frame too and false only on the call after it, so the
    // count matches exactly.
    QCOMPARE(frames, fx.frameCount());
    QVERIFY(!fx.isPlaying());
    QCOMPARE(fx.revealedImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void TestFxImage::runsAtTheExpectedDensity()
{
    // This file also runs on a simulated dense screen; make sure that run really is one.
    QWidget window;
    window.show();
    // The ratio is read once the window is exposed, when it belongs to an actual screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), qreal(VELARIA_EXPECTED_PIXEL_RATIO));
}

void TestFxImage::blocksAreBoxWidthDevicePixels_data()
{
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("10") << 10;
}

void TestFxImage::blocksAreBoxWidthDevicePixels()
{
    QFETCH(int, boxWidth);
    FxImage fx;
    fx.setTiming(1000, 16);
    fx.setEffect(1); // Left To Right
    fx.setBoxWidth(boxWidth);
    // A picture of ordinary density: on a dense screen it is enlarged, and the blocks stay device pixels.
    fx.setPicture(solidPicture(QSize(200, 50), Qt::red));
    const qreal ratio = fx.devicePixelRatio();
    // At a ratio of 2 the revealed image is 400 x 100.
    QCOMPARE(fx.revealedImage().size(), QSize(qRound(200 * ratio), qRound(50 * ratio)));

    int previous = 0;
    while (fx.stepFrame()) {
        const int width = revealedWidth(fx.revealedImage());
        // Equal is allowed, because a frame may pass without a new column.
        QVERIFY(width >= previous);
        // The last column may be cut: 200 pixels in blocks of 3 are 66 whole columns, or 198
        // pixels, and a rest of 2. So the full width is accepted even when it is no multiple.
        QVERIFY2(width % boxWidth == 0 || width == fx.revealedImage().width(), qPrintable(QString::number(width)));
        previous = width;
    }
    QCOMPARE(previous, fx.revealedImage().width());
}

void TestFxImage::effectZeroShowsAtOnce_data()
{
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("2") << 2;
    QTest::newRow("9") << 9;
    // This block is larger than the whole 60 x 40 picture.
    QTest::newRow("255") << 255;
}

void TestFxImage::effectZeroShowsAtOnce()
{
    QFETCH(int, boxWidth);
    QWidget window;
    window.resize(300, 200);
    FxImage fx(&window);
    fx.setEffect(0);
    fx.setBoxWidth(boxWidth);
    window.show();
    // The signal comes while setPicture() is still running, so the spy has to be in place before
    // it; no event loop runs before the count is checked.
    QSignalSpy finished(&fx, &FxImage::effectFinished);
    const QImage picture = noisePicture(fx, QSize(60, 40));
    fx.setPicture(picture);
    QVERIFY(!fx.isPlaying());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fx.revealedImage(), picture);
}

void TestFxImage::playRunsOnTheTimer()
{
    QWidget window;
    window.resize(300, 200);
    FxImage fx(&window);
    fx.setTiming(80, 5);
    fx.setEffect(21);
    fx.setBoxWidth(2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&fx, &FxImage::effectFinished);

    const QImage picture = noisePicture(fx, QSize(120, 90));
    fx.setPicture(picture);
    // Setting the picture only starts the play: the event loop keeps going and the frames come from the timer.
    QVERIFY(fx.isPlaying());
    QVERIFY(noneRevealed(fx.revealedImage()));
    // QTRY_COMPARE runs the event loop while it waits, and that lets the timer fire.
    QTRY_COMPARE(finished.count(), 1);
    // After the end currentFrame() equals frameCount(), one past the last frame's index.
    QCOMPARE(fx.currentFrame(), fx.frameCount());
    QCOMPARE(fx.revealedImage(), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestFxImage::defaultPaceIsAboutOneSecondAtSixtyFrames()
{
    // setTiming() is not called, because the default timing is what is being measured.
    FxImage fx;
    fx.setEffect(35);
    fx.setPicture(solidPicture(QSize(421, 324), Qt::blue));
    // Sixty frames a second are 16.7 ms each, rounded up to whole milliseconds.
    QVERIFY(fx.frameIntervalMs() <= 17);
    const int playMs = fx.frameCount() * fx.frameIntervalMs();
    QVERIFY2(playMs >= 950 && playMs <= 1050, qPrintable(QString::number(playMs)));

    // Large blocks give few steps, and still the play takes the whole second.
    fx.setBoxWidth(200);
    fx.setEffect(1);
    // The setters alone don't start a play, so the new block size and effect need this call.
    fx.replay();
    QVERIFY(fx.frameCount() * fx.frameIntervalMs() >= 950);
    QVERIFY(fx.stepFrame());
    QVERIFY(!noneRevealed(fx.revealedImage()));
    // One frame was taken above and this loop takes frameCount() - 2 more, so just the last is
    // left and the picture must still be incomplete.
    for (int f = 1; f < fx.frameCount() - 1; ++f)
        QVERIFY(fx.stepFrame());
    QVERIFY(!allRevealed(fx.revealedImage()));
}

void TestFxImage::paintDrawsWhatIsRevealed()
{
    QWidget window;
    // Black behind a red picture makes unrevealed parts plain to see in the grab.
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::black));
    window.resize(200, 100);
    FxImage fx(&window);
    fx.resize(200, 100);
    fx.setTiming(1000, 100);
    fx.setEffect(1); // Left To Right
    fx.setPicture(solidPicture(QSize(200, 100), Qt::red));
    for (int f = 0; f < fx.frameCount() / 2; ++f)
        fx.stepFrame();

    // grab() renders the window and its children without their being on screen.
    const QImage shot = window.grab().toImage();
    // The revealed width is in device pixels. It is divided by the ratio here, and the positions
    // read from the grab, which is in device pixels too, are multiplied by it again.
    const int shown = qRound(revealedWidth(fx.revealedImage()) / fx.devicePixelRatio());
    // The edge must lie well inside, so that the points 2 pixels to either side of it are within
    // the image and clear of rounding.
    QVERIFY(shown > 10 && shown < 190);
    QCOMPARE(QColor(shot.pixel(0, 50)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(shot.width() - 1, 50)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(qRound((shown - 2) * fx.devicePixelRatio()), 50)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(qRound((shown + 2) * fx.devicePixelRatio()), 50)), QColor(Qt::black));
}

void TestFxImage::newPictureReplays()
{
    FxImage fx;
    fx.setTiming(100, 10);
    fx.setEffect(18);
    fx.setPicture(solidPicture(QSize(50, 40), Qt::red));
    while (fx.stepFrame()) { }
    QVERIFY(allRevealed(fx.revealedImage()));

    // Its size differs from the first picture's, so leftovers of the first in size or content
    // would show in the final comparison.
    const QImage second = noisePicture(fx, QSize(70, 30));
    fx.setPicture(second);
    QVERIFY(fx.isPlaying());
    QCOMPARE(fx.currentFrame(), 0);
    QVERIFY(noneRevealed(fx.revealedImage()));
    while (fx.stepFrame()) { }
    QCOMPARE(fx.revealedImage(), second);
}

void TestFxImage::showAfterHideReplaysWithCurrentSettings()
{
    QWidget window;
    window.resize(300, 200);
    FxImage fx(&window);
    fx.setTiming(40, 5);
    fx.setEffect(3);
    fx.setPicture(solidPicture(QSize(120, 90), Qt::green));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first play has to end before the settings change, so that the play seen below can only
    // come from the hide and show.
    QTRY_VERIFY(!fx.isPlaying());

    // As the appearance dialog does: new settings, then hide and show to see them.
    fx.setEffect(1);
    fx.setBoxWidth(10);
    fx.hide();
    fx.show();
    QVERIFY(fx.isPlaying());
    QVERIFY(noneRevealed(fx.revealedImage()));
    fx.stepFrame();
    const int width = revealedWidth(fx.revealedImage());
    // The first frame reveals whole columns of 10 device pixels, which tells the new block size
    // from the old one.
    QVERIFY(width > 0 && width % 10 == 0);
    // Left to right: the whole height of the revealed columns is there, nothing to their right.
    const QImage revealed = fx.revealedImage();
    QVERIFY(qAlpha(revealed.pixel(0, revealed.height() - 1)) != 0);
    QCOMPARE(qAlpha(revealed.pixel(width, 0)), 0);

    // Created after the first play has ended, the spy counts the second alone; the timer finishes
    // what the single step above began.
    QSignalSpy finished(&fx, &FxImage::effectFinished);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(allRevealed(fx.revealedImage()));
}

void TestFxImage::firstShowPlaysWithTheSettingsOfThatMoment()
{
    QWidget window;
    window.resize(300, 200);
    FxImage fx(&window);
    fx.setTiming(1000, 16);
    fx.setEffect(3);
    fx.setPicture(solidPicture(QSize(120, 90), Qt::green));
    // Nothing plays before the control is on screen.
    QVERIFY(noneRevealed(fx.revealedImage()));

    fx.setEffect(1);
    fx.setBoxWidth(10);
    window.show();
    // show() delivers the show event before it returns, so the play has begun, and without an
    // event loop the timer can't have moved it past frame 0.
    QVERIFY(fx.isPlaying());
    QCOMPARE(fx.currentFrame(), 0);
    fx.stepFrame();
    const QImage revealed = fx.revealedImage();
    const int width = revealedWidth(revealed);
    QVERIFY(width > 0 && width % 10 == 0);
    // The bottom row is revealed as well, as whole columns are under effect 1, the one set last.
    QVERIFY(qAlpha(revealed.pixel(0, revealed.height() - 1)) != 0);
}

void TestFxImage::settersDoNotRestartThePlay()
{
    FxImage fx;
    fx.setTiming(100, 10);
    fx.setEffect(35);
    fx.setPicture(solidPicture(QSize(50, 40), Qt::red));
    while (fx.stepFrame()) { }
    // The play is over and the picture complete; new settings must neither blank it nor start it
    // again.
    fx.setEffect(7);
    fx.setBoxWidth(5);
    QVERIFY(!fx.isPlaying());
    QVERIFY(allRevealed(fx.revealedImage()));
}

void TestFxImage::effectZeroDuringPlayPaintsAtOnce()
{
    QWidget window;
    window.resize(300, 200);
    FxImage fx(&window);
    fx.setEffect(21);
    fx.setPicture(solidPicture(QSize(120, 90), Qt::blue));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The default timing is used because the play must still be running at this point, after the
    // wait for the window.
    QVERIFY(fx.isPlaying());

    fx.setEffect(0);
    // repaint() paints before it returns, where update() would wait for the event loop, so the
    // checks below see the result at once.
    fx.repaint();
    QVERIFY(!fx.isPlaying());
    QVERIFY(allRevealed(fx.revealedImage()));
}

void TestFxImage::noPictureDrawsNothing()
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::black));
    window.resize(100, 80);
    FxImage fx(&window);
    fx.resize(100, 80);
    fx.setEffect(1);
    QVERIFY(!fx.isPlaying());
    QVERIFY(fx.revealedImage().isNull());

    fx.setPicture(solidPicture(QSize(100, 80), Qt::red));
    while (fx.stepFrame()) { }
    // A null image takes the picture away: the play stops and the revealed image becomes null, not
    // merely transparent.
    fx.setPicture(QImage());
    QVERIFY(!fx.isPlaying());
    QVERIFY(fx.revealedImage().isNull());
    const QImage shot = window.grab().toImage();
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::black));
}

void TestFxImage::autoSizeTakesThePictureSize()
{
    FxImage fx;
    fx.resize(30, 30);
    fx.setPicture(solidPicture(QSize(160, 140), Qt::red));
    // Automatic sizing is off by default, so the picture leaves the widget's size alone.
    QCOMPARE(fx.size(), QSize(30, 30));

    fx.setAutoSize(true);
    // Switching it on resizes to the picture already there, without waiting for the next one.
    QCOMPARE(fx.size(), QSize(160, 140));
    QCOMPARE(fx.sizeHint(), QSize(160, 140));

    // A picture made for a dense screen has its size in logical pixels.
    QImage dense = solidPicture(QSize(200, 100), Qt::blue);
    // 200 x 100 device pixels at a ratio of 2 are 100 x 50 logical ones, the unit of widget sizes.
    dense.setDevicePixelRatio(2);
    fx.setPicture(dense);
    QCOMPARE(fx.size(), QSize(100, 50));

    fx.setAutoSize(false);
    fx.setPicture(solidPicture(QSize(20, 10), Qt::red));
    // Switching it off keeps the last size, so the 20 x 10 picture changes nothing.
    QCOMPARE(fx.size(), QSize(100, 50));
}

QTEST_MAIN(TestFxImage)
#include "tst_fx_image.moc"
