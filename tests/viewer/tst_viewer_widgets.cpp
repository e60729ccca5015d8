// The small widgets the viewer's window is built from, judged by what they paint and do.

#include "fake_seams.h"
#include "filled_pixmap.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "wrap_label.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Renders the widget with its children into an image, which works without showing it. The position
// is given in widget coordinates and matches the image's pixels as long as the device pixel ratio
// is 1.
QColor pixelAt(QWidget* widget, const QPoint& at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

// The tests drive single widgets directly, without a ViewerWindow: they set properties, send
// events or keys, and then look at painted pixels, reported state or the accessibility interface.
// m_opened is shared between openedByDesktop() and the link test, which registers that slot as a
// URL handler and clears the list before use.
class TestViewerWidgets : public QObject
{
    Q_OBJECT

public slots:
    // Where the desktop would open a link of the test's own scheme.
    void openedByDesktop(const QUrl& url) { m_opened << url; }

private:
    // Filled by openedByDesktop(). It outlives a data row, so a test has to empty it before
    // counting.
    QList<QUrl> m_opened;

private slots:
    void init() { installFakeSeams(); }

    // The aphorism's label: breaks at spaces, and inside a word only when the
    // word alone is wider than the label, so that nothing is cut at its sides.
    void wrapLabelBreaksWithinItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        // True where each word fits the width and must therefore stay whole; false where one word
        // is too wide and has to be split.
        QTest::addColumn<bool>("wordsKept");
        QTest::newRow("sentence") << u"\"Chi va piano va sano e va lontano, dice il proverbio antico\""_s << true;
        QTest::newRow("253-letter word") << u'"' + QString(253, u'M') + u'"' << false;
        QTest::newRow("long word among short ones") << u"uno "_s + QString(120, u'w') + u" due tre"_s << false;
        QTest::newRow("line breaks") << u"prima riga\nseconda riga"_s << true;
    }

    void wrapLabelBreaksWithinItsWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, wordsKept);
        QWidget page;
        page.resize(371, 280);
        auto* label = new WrapLabel(&page);
        QFont font(u"Comic Sans MS"_s);
        // A size in pixels keeps the layout independent of the screen's resolution. The named font
        // may be missing, so the checks measure with the label's font instead of assuming widths.
        font.setPixelSize(16);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(21, 42, 329, 195);
        label->setText(text);
        page.show();
        const QStringList lines = label->shownLines();
        QVERIFY(!lines.isEmpty());
        const QFontMetrics metrics(label->font());
        // Trimmed first, because a space at the point of the break may reach past the edge without
        // anything visible being cut.
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= label->width(), qPrintable(line));
        // Nothing is lost between the lines.
        QString joined = lines.join(QString());
        QString expected = text;
        // Spaces are dropped on both sides, as a break may swallow one. Line feeds are dropped
        // from the expected text alone, so one left inside a shown line makes the comparison fail.
        QCOMPARE(joined.remove(u' '), expected.remove(u'\n').remove(u' '));
        if (wordsKept) {
            // A word broken in two would leave pieces that are not in this list, so looking up
            // each piece proves that the breaks fall between words.
            const QStringList words = text.split(QRegularExpression(u"\\s+"_s));
            for (const QString& line : lines)
                for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                    QVERIFY2(words.contains(word), qPrintable(word));
        } else {
            QVERIFY(lines.size() > 1);
        }
        label->grab(); // paints without trouble
    }

    void pictureButtonShowsThePictureOfItsState()
    {
        PictureButton button;
        button.resize(20, 20);
        // The picture is white at its corner and red at its centre. Each state gets another centre
        // colour, so the pixel at (10, 10) tells which picture was painted.
        button.setPicture(PictureButton::State::Up, filled(QSize(20, 20), Qt::white, Qt::red));
        button.setPicture(PictureButton::State::Over, filled(QSize(20, 20), Qt::white, Qt::green));
        button.setPicture(PictureButton::State::Down, filled(QSize(20, 20), Qt::white, Qt::blue));
        button.setPicture(PictureButton::State::Disabled, filled(QSize(20, 20), Qt::white, Qt::gray));
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(pixelAt(&button, QPoint(10, 10)), QColor(Qt::red));
        button.setDown(true);
        QCOMPARE(pixelAt(&button, QPoint(10, 10)), QColor(Qt::blue));
        // Released before disabling, so the grey picture is checked for the disabled state alone
        // and not for a button both down and disabled.
        button.setDown(false);
        button.setEnabled(false);
        QCOMPARE(pixelAt(&button, QPoint(10, 10)), QColor(Qt::gray));
    }

    void whiteLetsTheBackgroundThroughOnlyWhenAsked()
    {
        QWidget parent;
        parent.resize(20, 20);
        // Without this the parent need not paint its own background, and there would be no yellow
        // to shine through.
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::yellow);
        parent.setPalette(pal);
        auto* button = new PictureButton(&parent);
        // Covers the parent completely, so a yellow pixel can come only from a transparent spot in
        // the button. The pixels are taken from the parent because its grab combines both.
        button->setGeometry(0, 0, 20, 20);
        button->setPicture(PictureButton::State::Up, filled(QSize(20, 20), Qt::white, Qt::red));
        QCOMPARE(pixelAt(&parent, QPoint(1, 1)), QColor(Qt::white));
        button->setWhiteTransparent(true);
        QCOMPARE(pixelAt(&parent, QPoint(1, 1)), QColor(Qt::yellow));
        // The coloured centre stays opaque: transparency applies to white and not to the whole
        // picture.
        QCOMPARE(pixelAt(&parent, QPoint(10, 10)), QColor(Qt::red));
    }

    void checkBoxCaptionTakesTheHoverColour()
    {
        HoverCheckBox box;
        box.setTextColor(Qt::black);
        box.setEnterColor(Qt::red);
        QCOMPARE(box.shownColor(), QColor(Qt::black));
        // Sent straight to the box, so the test depends neither on the real pointer nor on the
        // widget being shown.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&box, &enter);
        QCOMPARE(box.shownColor(), QColor(Qt::red));
        // The palette must follow too, not just the value the box reports.
        QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&box, &leave);
        QCOMPARE(box.shownColor(), QColor(Qt::black));
    }

    void linkLabelOpensItsLinkOrItsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QUrl>("target");
        QTest::newRow("link") << u"testo"_s << QUrl(u"https://a.example/"_s) << QUrl(u"https://a.example/"_s);
        // Without a link the caption itself becomes the target, with the blanks around it trimmed.
        // A caption of blanks alone gives an empty URL, as the next row shows.
        QTest::newRow("caption") << u"  https://b.example/  "_s << QUrl() << QUrl(u"https://b.example/"_s);
        QTest::newRow("nothing") << u"   "_s << QUrl() << QUrl();
    }

    void linkLabelOpensItsLinkOrItsCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QUrl, link);
        QFETCH(QUrl, target);
        LinkLabel label;
        label.setText(caption);
        label.setLink(link);
        QCOMPARE(label.target(), target);
    }

    // A link that leads somewhere is a stop of the Tab chain, opens by key and
    // by a reader's press action, and is a link to screen readers; one without
    // a caption or a target is plain text that the focus passes by.
    void linkLabelIsWorkedByKeysAndReaders_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<bool>("leads");
        const QUrl somewhere(u"velaria-prova:guida"_s);
        QTest::newRow("link") << u"Guida"_s << somewhere << true;
        QTest::newRow("caption as link") << u"velaria-prova:sito"_s << QUrl() << true;
        QTest::newRow("no caption") << u" "_s << somewhere << false;
        // Here there is a caption and a mailto link, but no address in it, so the label must still
        // count as leading nowhere.
        QTest::newRow("mail to nobody") << u"email"_s << LinkLabel::mailtoLink(QString()) << false;
    }

    void linkLabelIsWorkedByKeysAndReaders()
    {
        QFETCH(QString, caption);
        QFETCH(QUrl, link);
        QFETCH(bool, leads);
        // The handler is called by the slot's name through the meta-object system, so the string
        // has to match openedByDesktop. It keeps the test's links inside this process instead of
        // sending them to the desktop.
        QDesktopServices::setUrlHandler(u"velaria-prova"_s, this, "openedByDesktop");
        // Runs on every way out, including the early return below and a failed check, which also
        // returns. Otherwise the handler would stay registered beyond this test.
        const auto unhandle = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"velaria-prova"_s); });
        m_opened.clear();
        QWidget page;
        // Declared after the page, so it is destroyed first and detaches itself; the page then
        // deletes just the label, which was allocated with new.
        QLineEdit before(&page);
        auto* label = new LinkLabel(&page);
        // The link is set while the caption is still empty, so the label has to reconsider whether
        // it leads somewhere when the text arrives.
        label->setLink(link);
        label->setText(caption);
        label->setToolTip(u"Clicca qui"_s);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        before.setFocus();
        // Tab moves from the line edit to the next widget that accepts Tab focus. The label is the
        // sole candidate, so it gains the focus exactly when it leads somewhere.
        QTest::keyClick(&before, Qt::Key_Tab);
        QCOMPARE(label->hasFocus(), leads);

        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(reader->role(), leads ? QAccessible::Link : QAccessible::StaticText);
        if (!leads)
            return;
        QCOMPARE(reader->text(QAccessible::Name), caption);
        QCOMPARE(reader->text(QAccessible::Description), u"Clicca qui"_s);
        QSignalSpy clicked(label, &LinkLabel::clicked);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(label, key);
        QVERIFY(reader->actionInterface());
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Three keys and one press action make four clicks, and the check below wants the same
        // target opened four times, once per click.
        QCOMPARE(clicked.count(), 4);
        QCOMPARE(m_opened, QList<QUrl>(4, label->target()));

        // Its caption gone, the link lets the focus go on.
        label->setText(QString());
        // Clearing the caption takes effect at once, although the label held the focus at that
        // moment.
        QVERIFY(!label->hasFocus());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void mailtoLinksKeepTheAddressWhole()
    {
        // The address is trimmed, but its '?' has to stay in the path. The subject is then the
        // sole content of the query, so the "cc" in the address does not become a header.
        const QUrl url = LinkLabel::mailtoLink(u" chi@example.org?cc=altri@example.org "_s, u"Velaria 2000"_s);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(QUrl::FullyDecoded), u"chi@example.org?cc=altri@example.org"_s);
        QCOMPARE(url.query(QUrl::FullyDecoded), u"Subject=Velaria 2000"_s);
    }

    void popupMenuPaintsItsBandAndColours()
    {
        StyledPopupMenu menu;
        // With no opening animation the menu stands complete as soon as popup() returns, and the
        // grab below does not catch it half drawn.
        menu.setFixedAnimation(StyledPopupMenu::Animation::None);
        menu.setBandText(u"Velaria 2000"_s);
        // Both ends of the band have the same colour, so a pixel can be compared without working
        // out its place in a gradient.
        menu.setBandColors(QColor(10, 20, 30), QColor(10, 20, 30));
        PopupMenuColors colors;
        colors.border = QColor(1, 2, 3);
        colors.menu = QColor(250, 251, 227);
        colors.highlight = QColor(200, 0, 0);
        colors.line = QColor(0, 0, 200);
        menu.setColors(colors);
        QAction* first = menu.addAction(u"Primo"_s);
        QAction* separator = menu.addSeparator();
        menu.addAction(u"Secondo"_s);
        menu.popup(QPoint(10, 10));
        menu.setActiveAction(first);

        const QImage image = menu.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), colors.border);
        QCOMPARE(image.pixelColor(3, image.height() - 4), QColor(10, 20, 30)); // band corner, clear of its text
        const QRect firstRect = menu.actionGeometry(first);
        // One pixel of border, x = 0, and 30 of band, x = 1 to 30, put the first item at x = 31 or
        // further right.
        QVERIFY(firstRect.left() >= 31); // items stand right of the 30-pixel band
        // Sampled near the right end of the entry, where the short caption does not reach.
        QCOMPARE(image.pixelColor(firstRect.right() - 4, firstRect.center().y()), colors.highlight);
        const QRect lineRect = menu.actionGeometry(separator);
        bool lineSeen = false;
        // The line is thinner than the separator's rectangle, so the rows are searched for it at
        // the middle column.
        for (int y = lineRect.top(); y <= lineRect.bottom(); ++y)
            lineSeen = lineSeen || image.pixelColor(lineRect.center().x(), y) == colors.line;
        QVERIFY(lineSeen);
        // Separators reach from the band to the right margin.
        const int lineY = lineRect.center().y();
        // Stricter than the search above: the line has to lie on the centre row and begin at the
        // first pixel right of the band.
        QCOMPARE(image.pixelColor(31, lineY), colors.line);
        menu.hide();
    }

    void popupMenuEntriesAreNamedWithTheirKeys()
    {
        StyledPopupMenu menu;
        menu.setFixedAnimation(StyledPopupMenu::Animation::None);
        QAction* another = menu.addAction(u"Un altro"_s);
        another->setShortcut(QKeySequence(Qt::Key_Space));
        // The '&' marks the mnemonic letter and must not appear in the name given to screen
        // readers, which is expected as "Copia" followed by the shortcut.
        QAction* copy = menu.addAction(u"&Copia"_s);
        copy->setShortcut(QKeySequence(QKeySequence::Copy));
        menu.addSeparator();
        QAction* plain = menu.addAction(u"Aspetto"_s);
        plain->setEnabled(false);
        menu.popup(QPoint(10, 10));
        // The active entry is the one reported as focused in the table below; the others must not
        // claim the focus.
        menu.setActiveAction(copy);

        QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(&menu);
        QCOMPARE(menuFace->childCount(), 4);
        // Key names depend on platform and language, so the expected text is built by the same
        // conversion instead of being spelled out.
        const QString space = QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText);
        const QString ctrlC = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
        // Listed in the order in which the actions were added, because the index serves both for
        // the accessible children and for menu.actions(). The separator counts as a child with an
        // empty name.
        const struct
        {
            QString name;
            QAccessible::Role role;
            bool focused;
            bool disabled;
        } expected[] = {{u"Un altro, "_s + space, QAccessible::MenuItem, false, false},
            {u"Copia, "_s + ctrlC, QAccessible::MenuItem, true, false},
            {QString(), QAccessible::Separator, false, false}, {u"Aspetto"_s, QAccessible::MenuItem, false, true}};
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* entry = menuFace->child(i);
            QVERIFY(entry);
            QCOMPARE(entry->text(QAccessible::Name), expected[i].name);
            QCOMPARE(entry->role(), expected[i].role);
            // The state flags are integer bit-fields, and QCOMPARE needs the same type on both
            // sides, hence the casts to bool.
            QCOMPARE(bool(entry->state().focused), expected[i].focused);
            QCOMPARE(bool(entry->state().disabled), expected[i].disabled);
            QCOMPARE(entry->parent()->object(), &menu);
            // Accessible rectangles are in screen coordinates, so the action's place in the menu
            // is mapped to global before comparing.
            QCOMPARE(entry->rect().center(), menu.mapToGlobal(menu.actionGeometry(menu.actions()[i]).center()));
        }
        // A reader's press chooses the entry.
        QSignalSpy chosen(copy, &QAction::triggered);
        // Child 1 is the copy entry, the one the spy watches.
        menuFace->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(chosen.count(), 1);
        menu.hide();
    }

    void pointerRestingOverTheMenuTakesNoEntryUntilItMoves()
    {
        StyledPopupMenu menu;
        menu.setFixedAnimation(StyledPopupMenu::Animation::None);
        QList<QAction*> entries;
        for (const QString& text : {u"Uno"_s, u"Due"_s, u"Tre"_s, u"Quattro"_s})
            entries << menu.addAction(text);
        // Both openings use this point, so the positions measured in the first one still hold in
        // the second.
        const QPoint at(40, 40);
        // Where the third entry will stand, seen on a first opening.
        menu.popup(at);
        const QPoint overThird = menu.mapToGlobal(menu.actionGeometry(entries[2]).center());
        const QPoint overSecond = menu.mapToGlobal(menu.actionGeometry(entries[1]).center());
        menu.hide();

        // The menu opens under the resting pointer, which the window system
        // reports again and again while the menu appears.
        QCursor::setPos(overThird);
        menu.popup(at);
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        for (int i = 0; i < 10; ++i) {
            // Each event repeats the same global position, which makes it a report of a pointer at
            // rest and not a movement.
            QMouseEvent still(QEvent::MouseMove, QPointF(menu.mapFromGlobal(overThird)), QPointF(overThird),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&menu, &still);
        }
        QCOMPARE(menu.activeAction(), nullptr);
        QTest::keyClick(&menu, Qt::Key_Down);
        // The first entry and not the fourth: had the resting pointer taken the third entry, Down
        // would have gone on from there.
        QCOMPARE(menu.activeAction(), entries[0]);

        // Once the pointer moves, the entry under it is the current one again.
        QCursor::setPos(overSecond);
        // The cursor is moved first, so the event and the real pointer position agree for a menu
        // that compares the two. The result is polled, as the move may be delivered later.
        QTest::mouseMove(&menu, menu.mapFromGlobal(overSecond));
        QTRY_COMPARE(menu.activeAction(), entries[1]);
        menu.hide();
    }
};

QTEST_MAIN(TestViewerWidgets)
#include "tst_viewer_widgets.moc"
