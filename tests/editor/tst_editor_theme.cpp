// The editor under the light and the dark palette: every text it colours itself
// reads well (4.5:1 or better) on what stands behind it, and a light theme keeps
// the design's own colours. Under a large desktop font its own texts grow and
// none is cut, while the memo and the list keep the user's font.

#include "editor_art.h"
#include "editor_fixture.h"
#include "progress_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The dark colours that labels, rows and buttons draw from. Window and WindowText, 53 and 235
// grey, serve again as background and fallback in the ink test. Roles not set here keep QPalette's
// defaults.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The text's colour against the colour behind it, as a label shows them.
double labelContrast(const QWidget& label)
{
    // The label must have a parent. The search climbs to the nearest ancestor that fills its own
    // background and ends at the top window even if that does not, so `behind` is the widget whose
    // Window colour shows through.
    QWidget* behind = label.parentWidget();
    while (behind && !behind->autoFillBackground() && behind->parentWidget())
        behind = behind->parentWidget();
    return contrastRatio(label.palette().color(QPalette::WindowText), behind->palette().color(QPalette::Window));
}

// The best contrast between a cell's background (its corner) and any pixel of its text.
double cellContrast(QTableView& list, int row, int column)
{
    // Both the rectangle and the grab are in viewport coordinates, so the cell has to be scrolled
    // into view for its pixels to be real.
    const QRect cell = list.visualRect(list.model()->index(row, column));
    const QImage image = list.viewport()->grab(cell).toImage();
    // This corner pixel stands for the background, which holds as long as no letter reaches it.
    const QColor paper = image.pixelColor(1, 1);
    // A ratio of 1 means no difference at all, so an empty cell returns 1 and fails a 4.5 check.
    // The maximum is taken because the smoothed edges of letters are paler than their strokes.
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), paper));
    return best;
}

// The texts of `window` (labels, buttons, boxes, column headers) that are not
// in `desktopFont` or that their control cuts, named; `userFont` holds the
// controls that show the user's font and are not looked at.
QStringList textsNotFollowing(const QWidget& window, const QFont& desktopFont, const QList<const QWidget*>& userFont)
{
    QStringList wrong;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Hidden controls are passed over, since a layout gives them no size to judge. Of the
        // visible ones, only the kinds that show text of their own go further.
        if (!control->isVisible()
            || (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QAbstractButton*>(control)
                && !qobject_cast<const QComboBox*>(control) && !qobject_cast<const QHeaderView*>(control)))
            continue;
        if (std::any_of(
                userFont.begin(), userFont.end(), [control](const QWidget* w) { return w->isAncestorOf(control); }))
            continue;
        const QLabel* label = qobject_cast<const QLabel*>(control);
        // A control without an object name is reported by its text if it is a label, otherwise by
        // its class.
        const QString name = control->objectName().isEmpty()
            ? (label ? label->text() : QString::fromLatin1(control->metaObject()->className()))
            : control->objectName();
        // Only size and family are compared, so a caption may be bold and still count as following
        // the desktop.
        if (control->font().pointSizeF() != desktopFont.pointSizeF()
            || control->font().family() != desktopFont.family())
            wrong << name + u": font "_s + control->font().toString();
        const QSize needed = control->sizeHint();
        // The general rule, that a control is cut if it is smaller than its size hint either way.
        // The two cases below replace this result for headers and wrapped labels, whose hinted
        // width does not bind them.
        bool cut = control->width() < needed.width() || control->height() < needed.height();
        // A header is as wide as its columns, which the window sizes; only its height must fit the font.
        if (qobject_cast<const QHeaderView*>(control))
            cut = control->height() < needed.height();
        // A wrapped line must fit at the width it was given.
        if (label && label->wordWrap())
            cut = control->height() < control->heightForWidth(control->width());
        if (cut)
            wrong << name
                    + u": %1x%2 for %3x%4"_s.arg(control->width())
                          .arg(control->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    return wrong;
}

} // namespace

// These tests change the style, palette and font of the whole application, which would leak from
// one data row into the next. init() and cleanup() run around each row and put them back, also
// after a failed check.
class TestEditorTheme : public QObject
{
    Q_OBJECT
private slots:
    // A fixed style makes sizes and colours independent of the desktop the tests run on.
    void init() { QApplication::setStyle(QStyleFactory::create(u"Fusion"_s)); }
    // Runs once, before a test has changed the font, so it catches the one to return to.
    void initTestCase() { m_desktopFont = QApplication::font(); }
    void cleanup()
    {
        QApplication::setPalette(QApplication::style()->standardPalette());
        QApplication::setFont(m_desktopFont);
    }

    // `kept` tells whether the preferred colour must come back unchanged. The grey pair reaches
    // only about 3.4:1, so a colour that looks passable is still replaced.
    void inkIsKeptWhenItReadsAndShadedWhenNot_data()
    {
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("fallback");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << QColor(Qt::black) << true;
        QTest::newRow("navy on dark grey") << QColor(0, 0, 128) << QColor(53, 53, 53) << QColor(235, 235, 235) << false;
        QTest::newRow("grey on light grey")
            << QColor(128, 128, 128) << QColor(239, 239, 239) << QColor(Qt::black) << false;
        // Neither white nor yellow reads on near white, so returning the fallback would fail as
        // well. The ink has to be darkened until it reaches 4.5.
        QTest::newRow("fallback unreadable too")
            << QColor(Qt::white) << QColor(250, 250, 250) << QColor(Qt::yellow) << false;
    }
    void inkIsKeptWhenItReadsAndShadedWhenNot()
    {
        QFETCH(QColor, preferred);
        QFETCH(QColor, background);
        QFETCH(QColor, fallback);
        QFETCH(bool, kept);
        const QColor ink = readableInk(preferred, background, fallback);
        // Compared in both directions: a readable colour must not be altered, and an unreadable
        // one must not be returned.
        QCOMPARE(ink == preferred, kept);
        QVERIFY2(contrastRatio(ink, background) >= 4.5, qPrintable(ink.name()));
    }

    // Anchors the measure the other tests rely on: 21 is the largest possible ratio, 1 the
    // smallest, and navy on dark grey lies close to the bottom.
    void contrastOfKnownPairs()
    {
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white)), 21);
        QCOMPARE(contrastRatio(Qt::red, Qt::red), 1.0);
        QVERIFY(qAbs(contrastRatio(QColor(0, 0, 128), QColor(53, 53, 53)) - 1.25) < 0.1);
    }

    void everyTextOfTheWindowReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // The palette is set before the fixture exists, so the window is built under it and does not
    // have to react to a change.
    void everyTextOfTheWindowReads()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        EditorFixture f;
        // Two rows cover both alternating row colours. Text and author are both filled, because
        // cellContrast() finds nothing to measure in an empty cell.
        f.setSlot(0, "Chi va piano", "Proverbio");
        f.setSlot(1, "Va sano", "Anonimo");
        auto* list = ctl<QTableView>(*f.form, "LB");
        // A selected row would be painted in the highlight colour and hide the row colour under
        // test.
        list->clearSelection();
        f.form->resize(700, 600);
        // Lets the resize reach the layout and the columns before any cell is grabbed.
        QApplication::processEvents();

        const auto* title = ctl<QLabel>(*f.form, "TitleLabel");
        QVERIFY2(labelContrast(*title) >= 4.5, qPrintable(QString::number(labelContrast(*title))));
        QWidget* author = ctl<QComboBox>(*f.form, "AutorCB");
        // The caption is found through its buddy, the author box, and not by an object name.
        const QLabel* authorLabel = nullptr;
        for (const QLabel* label : f.form->findChildren<QLabel*>())
            if (label->buddy() == author)
                authorLabel = label;
        QVERIFY(authorLabel);
        QVERIFY2(labelContrast(*authorLabel) >= 4.5, qPrintable(QString::number(labelContrast(*authorLabel))));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                QVERIFY2(
                    cellContrast(*list, row, column) >= 4.5, qPrintable(u"row %1 column %2"_s.arg(row).arg(column)));

        // Not shown: only its palette is read, so no pixels are needed.
        SaveArchiveDialog dialog(f.form.get());
        const auto* intro = ctl<QLabel>(dialog, "Label5");
        QVERIFY(intro);
        QVERIFY2(contrastRatio(intro->palette().color(QPalette::WindowText), dialog.palette().color(QPalette::Window))
                >= 4.5,
            "the pack dialog's first line");

        if (!dark) {
            // A light theme keeps the design: navy captions, white and light yellow rows.
            QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            QCOMPARE(SlotListModel::rowColor(1, QApplication::palette()), QColor(255, 255, 223));
            QCOMPARE(SlotListModel::rowColor(0, QApplication::palette()), QColor(Qt::white));
        }
    }

    // An empty family or 0 points leaves that part of the font alone. `whileOpen` separates
    // windows built under the new font from windows that must follow a change.
    void ownTextsFollowTheDesktopFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("the test's desktop font") << QString() << 0 << false;
        QTest::newRow("16 pt at start") << QString() << 16 << false;
        QTest::newRow("16 pt while open") << QString() << 16 << true;
        QTest::newRow("20 pt serif while open") << u"DejaVu Serif"_s << 20 << true;
    }
    void ownTextsFollowTheDesktopFont()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, whileOpen);
        QFont desktop = QApplication::font();
        if (!family.isEmpty())
            desktop.setFamily(family);
        if (points > 0)
            desktop.setPointSize(points);
        if (!whileOpen)
            QApplication::setFont(desktop);
        EditorFixture f;
        SaveArchiveDialog dialog(f.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Set only after both windows are on screen, so they have to adapt their fonts and layouts
        // themselves. The progress window below is created later and starts with the final font in
        // each case.
        if (whileOpen)
            QApplication::setFont(desktop);
        QApplication::processEvents();
        ProgressWindow progress;
        progress.setMessage(u"Caricamento....100%"_s);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QApplication::processEvents();

        const auto* memo = ctl<MemoEdit>(*f.form, "Memo");
        const auto* list = ctl<QTableView>(*f.form, "LB");
        // The list is given by its viewport, which exempts the cells but leaves any other control
        // inside the list to be checked.
        const QList<const QWidget*> userFont{memo, list->viewport()};
        QStringList wrong = textsNotFollowing(*f.form, QApplication::font(), userFont);
        wrong += textsNotFollowing(dialog, QApplication::font(), {});
        wrong += textsNotFollowing(progress, QApplication::font(), {});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n"_s)));
        // The memo and the list keep the font the settings give them (here the first start's 8 points).
        QCOMPARE(memo->font().pointSize(), 8);
        QCOMPARE(list->font().pointSize(), 8);

        // The modified mark's panel fits both its texts without moving the panels after it.
        QLabel* mark = statusPanel(*f.form, 1);
        const QRect unmodified = mark->geometry();
        const QRect after = statusPanel(*f.form, 2)->geometry();
        f.form->selectRow(0);
        typeText(ctl<MemoEdit>(*f.form, "Memo"), u"x"_s);
        // Tab moves the focus on, so the panels are compared after the memo has been left and its
        // count updated.
        QTest::keyClick(ctl<MemoEdit>(*f.form, "Memo"), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(f.panel(2), u" Modificato "_s);
        QCOMPARE(mark->geometry(), unmodified);
        QCOMPARE(statusPanel(*f.form, 2)->geometry(), after);
        QVERIFY(mark->width() >= mark->sizeHint().width());
    }

private:
    // The application's font as the program started, put back after each test.
    QFont m_desktopFont;
};

EDITOR_TEST_MAIN(TestEditorTheme)
#include "tst_editor_theme.moc"
