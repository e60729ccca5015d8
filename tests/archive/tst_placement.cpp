/*
 * Checks how a window's placement is turned into settings text and back, and how stored text is
 * fitted to the screens present. The text is either the marker Default, a lone 2 for a maximized
 * window, or five numbers: state, top, left, height, width. RestorePlacement takes it with the
 * current window and either one screen size or a list of screen areas, and returns the window to
 * apply plus two flags saying whether state and geometry are to be set. Malformed text raises
 * EConvertError on each of these ways.
 */
#include "placement.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// addColumn and QFETCH carry values in a QVariant, which needs the type declared to Qt.
Q_DECLARE_METATYPE(PlacementRec)

namespace {

// The arguments follow the order of the stored text, with top before left and height before width,
// unlike QRect.
PlacementRec rec(int state, int top, int left, int height, int width)
{
    PlacementRec p;
    p.State = state;
    p.Top = top;
    p.Left = left;
    p.Height = height;
    p.Width = width;
    return p;
}

// Comparing one text puts all five fields into the message when a check fails.
QString show(const PlacementRec& p)
{
    return u"state %1 top %2 left %3 height %4 width %5"_s.arg(p.State).arg(p.Top).arg(p.Left).arg(p.Height).arg(
        p.Width);
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placementText_data()
    {
        QTest::addColumn<PlacementRec>("placement");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("normal") << rec(0, 120, 200, 324, 421) << QByteArray("0 120 200 324 421");
        QTest::newRow("minimized, negative") << rec(1, -8, -1200, 300, 400) << QByteArray("1 -8 -1200 300 400");
        QTest::newRow("maximized") << rec(2, 10, 20, 30, 40) << QByteArray("2");
    }

    void placementText()
    {
        QFETCH(PlacementRec, placement);
        QFETCH(QByteArray, text);
        QCOMPARE(qbytes(PlacementToText(placement)), text);
        const PlacementRec back = TextToPlacement(text.toStdString());
        // A maximized window is stored without its geometry, so the way back gives zeros for it.
        const PlacementRec expected = placement.State == 2 ? rec(2, 0, 0, 0, 0) : placement;
        QCOMPARE(show(back), show(expected));
    }

    void malformedPlacement_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("message");
        // The marker is matched with its case. Other text is read as numbers, and the error quotes
        // just the first character, which stands for the state.
        QTest::newRow("lower-case marker") << QByteArray("default") << QByteArray("'d' is not a valid integer value");
        QTest::newRow("single 0") << QByteArray("0") << QByteArray("'' is not a valid integer value");
        QTest::newRow("single 1") << QByteArray("1") << QByteArray("'' is not a valid integer value");
        QTest::newRow("three spaces") << QByteArray("0 1 2 3") << QByteArray("'' is not a valid integer value");
        QTest::newRow("final space") << QByteArray("0 1 2 3 ") << QByteArray("'' is not a valid integer value");
        QTest::newRow("word") << QByteArray("0 1 x 3 4") << QByteArray("'x' is not a valid integer value");
        // The width is all that follows the fourth space, so a sixth number spoils it and is not
        // ignored.
        QTest::newRow("width with tail") << QByteArray("0 1 2 3 4 5")
                                         << QByteArray("'4 5' is not a valid integer value");
        QTest::newRow("empty") << QByteArray() << QByteArray("'' is not a valid integer value");
    }

    void malformedPlacement()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, message);
        QCOMPARE(thrownText<EConvertError>([&] { TextToPlacement(text.toStdString()); }), message);
        // Restoring lets the same error through and does not fall back to centring.
        QCOMPARE(
            thrownText<EConvertError>([&] { RestorePlacement(text.toStdString(), rec(0, 1, 2, 3, 4), 800, 600, 1); }),
            message);
    }

    void restore_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<PlacementRec>("window");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("restoreSize");
        QTest::addColumn<PlacementRec>("expected");
        QTest::addColumn<bool>("stateChanged");
        QTest::addColumn<bool>("geometryChanged");

        // Centred with whole numbers: left (1024 - 421) / 2 = 301, top (768 - 301) / 2 = 233. The
        // marker holds no state, so the window's own 1 stays and its flag is false.
        QTest::newRow("default centres") << QByteArray("Default") << rec(1, 5, 5, 301, 421) << 1024 << 768 << 0
                                         << rec(1, 233, 301, 301, 421) << false << true;
        // A window wider than the screen is centred too, at (1024 - 1100) / 2 = -38, and its width
        // is not cut.
        QTest::newRow("default centres, truncating") << QByteArray("Default") << rec(0, 0, 0, 100, 1100) << 1024 << 769
                                                     << 0 << rec(0, 334, -38, 100, 1100) << false << true;
        // No position is stored with a 2, so the window keeps its own and only the state is to be
        // set.
        QTest::newRow("maximized keeps geometry")
            << QByteArray("2") << rec(0, 7, 8, 9, 10) << 640 << 480 << 1 << rec(2, 7, 8, 9, 10) << true << false;
        QTest::newRow("position only") << QByteArray("0 120 200 324 421") << rec(1, 0, 0, 324, 421) << 640 << 480 << 0
                                       << rec(0, 120, 200, 324, 421) << true << true;
        // The state is 0 before and after, yet its flag is true: it says that a state was stored,
        // not that the value differs.
        QTest::newRow("position and size") << QByteArray("0 120 200 324 421") << rec(0, 0, 0, 50, 60) << 640 << 480 << 1
                                           << rec(0, 120, 200, 324, 421) << true << true;
        // Only 1 brings back the stored size; with 2 the window keeps 50 by 60, just as with 0.
        QTest::newRow("size ignored unless 1") << QByteArray("0 120 200 324 421") << rec(0, 0, 0, 50, 60) << 640 << 480
                                               << 2 << rec(0, 120, 200, 50, 60) << true << true;
        // A top past the lower edge goes to 0, while the left, still on the screen, is kept.
        QTest::newRow("top below the screen") << QByteArray("0 900 10 100 100") << rec(0, 0, 0, 100, 100) << 1024 << 768
                                              << 0 << rec(0, 0, 10, 100, 100) << true << true;
        QTest::newRow("left past the screen") << QByteArray("0 300 1500 100 100") << rec(0, 0, 0, 100, 100) << 1024
                                              << 768 << 0 << rec(0, 300, 0, 100, 100) << true << true;
        // A width over the screen's becomes the screen's less 10, so 1014, and the left goes to 0.
        // The next row does the same for height: 768 - 10 = 758.
        QTest::newRow("too wide") << QByteArray("0 10 50 200 1100") << rec(0, 0, 0, 0, 0) << 1024 << 768 << 1
                                  << rec(0, 10, 0, 200, 1014) << true << true;
        QTest::newRow("too high") << QByteArray("0 50 10 800 200") << rec(0, 0, 0, 0, 0) << 1024 << 768 << 1
                                  << rec(0, 0, 10, 758, 200) << true << true;
        // 900 + 200 = 1100 passes 1024, so the left goes to 0; it is not moved back just far
        // enough to fit.
        QTest::newRow("overhanging right edge") << QByteArray("0 10 900 100 200") << rec(0, 0, 0, 0, 0) << 1024 << 768
                                                << 1 << rec(0, 10, 0, 100, 200) << true << true;
        QTest::newRow("minimized state") << QByteArray("1 10 20 30 40") << rec(0, 0, 0, 30, 40) << 1024 << 768 << 0
                                         << rec(1, 10, 20, 30, 40) << true << true;
        QTest::newRow("unknown state is normal") << QByteArray("7 10 20 30 40") << rec(2, 0, 0, 30, 40) << 1024 << 768
                                                 << 0 << rec(0, 10, 20, 30, 40) << true << true;
        // Left plus width would pass the 32-bit range here, so the sum needs a wider type. The top
        // stays far above the screen, as this form sets no lower bound. The expected value is
        // written as a subtraction because 2147483648 does not fit an int.
        QTest::newRow("extreme values do not overflow")
            << QByteArray("0 -2147483648 2147483647 2147483647 2147483647") << rec(0, 0, 0, 0, 0) << 1024 << 768 << 1
            << rec(0, -2147483647 - 1, 0, 758, 1014) << true << true;
    }

    void restore()
    {
        QFETCH(QByteArray, stored);
        QFETCH(PlacementRec, window);
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, restoreSize);
        QFETCH(PlacementRec, expected);
        QFETCH(bool, stateChanged);
        QFETCH(bool, geometryChanged);
        const RestoredPlacement r
            = RestorePlacement(stored.toStdString(), window, screenWidth, screenHeight, restoreSize);
        QCOMPARE(show(r.window), show(expected));
        QCOMPARE(r.stateChanged, stateChanged);
        QCOMPARE(r.geometryChanged, geometryChanged);
    }

    void restoreOnScreens_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("restoreSize");
        QTest::addColumn<QRect>("expected");
        // The screens touch without overlapping: the laptop covers x from 0 to 1365, the one on
        // its right starts at 1366, and the one on its left has negative x.
        const QRect laptop(0, 0, 1366, 768);
        const QRect rightOfLaptop(1366, 0, 1280, 1024);
        const QRect leftOfLaptop(-1920, 0, 1920, 1080);
        // The window is 421 x 324 unless the stored size is restored.
        QTest::newRow("default centres on a primary away from 0,0")
            << QByteArray("Default") << QList<QRect>{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)} << 1 << 0
            << QRect(2029, 378, 421, 324);
        // No part would be visible, so the window is centred on the primary: (1366 - 421) / 2 =
        // 472 and (768 - 324) / 2 = 222.
        QTest::newRow("monitor unplugged on the left")
            << QByteArray("0 -5000 -5000 324 421") << QList<QRect>{laptop} << 0 << 0 << QRect(472, 222, 421, 324);
        // Only 421 - 380 = 41 by 324 - 290 = 34 pixels would show, so the window is centred. In
        // the next row 121 pixels of the width and the full height show, and the position is kept.
        QTest::newRow("a corner left on screen is too little")
            << QByteArray("0 -290 -380 324 421") << QList<QRect>{laptop} << 0 << 0 << QRect(472, 222, 421, 324);
        QTest::newRow("enough left on screen stays")
            << QByteArray("0 10 -300 324 421") << QList<QRect>{laptop} << 0 << 0 << QRect(-300, 10, 421, 324);
        // Negative coordinates are valid when a screen lies there, so nothing is moved.
        QTest::newRow("on a monitor left of the primary")
            << QByteArray("0 100 -1500 324 421") << QList<QRect>{leftOfLaptop, laptop} << 1 << 0
            << QRect(-1500, 100, 421, 324);
        // 2500 + 421 = 2921 passes the screen's right edge at 2646. The left goes to 1366, where
        // that screen begins, not to 0 on the laptop.
        QTest::newRow("overhanging a secondary's right edge")
            << QByteArray("0 100 2500 324 421") << QList<QRect>{laptop, rightOfLaptop} << 0 << 0
            << QRect(1366, 100, 421, 324);
        QTest::newRow("corner off every screen, mostly on a secondary")
            << QByteArray("0 -20 1500 324 421") << QList<QRect>{laptop, rightOfLaptop} << 0 << 0
            << QRect(1500, -20, 421, 324);
        // The screen ends at 200 + 768 = 968, above the stored top of 1000. The window goes to the
        // screen's own top edge, 200, and is not centred.
        QTest::newRow("below a primary that starts lower down")
            << QByteArray("0 1000 10 100 100") << QList<QRect>{QRect(0, 200, 1024, 768)} << 0 << 1
            << QRect(10, 200, 100, 100);
        // The width is cut to that of the screen it lies on, less 10: 1280 - 10 = 1270.
        QTest::newRow("too wide for its screen")
            << QByteArray("0 10 1400 200 1400") << QList<QRect>{laptop, rightOfLaptop} << 0 << 1
            << QRect(1366, 10, 1270, 200);
        // Without screens the window is centred as on 1024 by 768: (1024 - 421) / 2 = 301 and (768
        // - 324) / 2 = 222.
        QTest::newRow("no screen known") << QByteArray("0 -900 -900 324 421") << QList<QRect>{} << 0 << 0
                                         << QRect(301, 222, 421, 324);
    }

    void restoreOnScreens()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, primary);
        QFETCH(int, restoreSize);
        QFETCH(QRect, expected);
        std::vector<ScreenArea> desktop;
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QRect& r = screens.at(i);
            // The index given by the row marks one screen as primary; an empty list stays empty.
            desktop.push_back({r.x(), r.y(), r.width(), r.height(), i == primary});
        }
        const RestoredPlacement r
            = RestorePlacement(stored.toStdString(), rec(0, 0, 0, 324, 421), desktop, restoreSize);
        QCOMPARE(QRect(r.window.Left, r.window.Top, r.window.Width, r.window.Height), expected);
        QVERIFY(r.geometryChanged);
    }

    void restoreOnScreensKeepsAMaximizedWindowAndRejectsBadText()
    {
        // The area starts at 100,100, so the window's top 1 and left 2 lie outside it. A maximized
        // window is still not moved.
        const std::vector<ScreenArea> desktop{{100, 100, 800, 600, true}};
        const RestoredPlacement maximized = RestorePlacement("2", rec(0, 1, 2, 3, 4), desktop, 0);
        QCOMPARE(show(maximized.window), show(rec(2, 1, 2, 3, 4)));
        QVERIFY(!maximized.geometryChanged);
        QCOMPARE(thrownText<EConvertError>([&] { RestorePlacement("0 1 x 3 4", rec(0, 1, 2, 3, 4), desktop, 0); }),
            QByteArray("'x' is not a valid integer value"));
    }

    void windowStates()
    {
        QCOMPARE(WindowStateToInt(WindowState::Normal), 0);
        QCOMPARE(WindowStateToInt(WindowState::Minimized), 1);
        QCOMPARE(WindowStateToInt(WindowState::Maximized), 2);
        QCOMPARE(IntToWindowState(1), WindowState::Minimized);
        QCOMPARE(IntToWindowState(2), WindowState::Maximized);
        // Numbers outside the known states become Normal, so converting one to a state and back
        // does not return it.
        QCOMPARE(IntToWindowState(3), WindowState::Normal);
        QCOMPARE(IntToWindowState(-1), WindowState::Normal);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
