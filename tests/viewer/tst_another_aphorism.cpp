// Copying the aphorism and showing another one: the shuffled order on its own,
// then through the real window, its keys, its menu and a restart.

#include "aphorism_shuffle.h"
#include "popup_menu.h"
#include "qt_translations.h"
#include "viewer_fixture.h"
#include "viewer_texts.h"
#include "viewer_window.h"

#include <algorithm>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 5 March 2024 is day 64: with five entries the day's own is entry 4.
constexpr int kDayEntry = 4;

// The text comes with the double quotes the window shows round it, so the expected strings must
// hold them too.
QString shownText(const ViewerWindow& form)
{
    return form.findChild<QLabel*>(u"L"_s)->text();
}

QString dateLine(const ViewerWindow& form)
{
    return form.findChild<QLabel*>(u"Dt"_s)->text();
}

} // namespace

// Tests AphorismShuffle first on its own, through its seed, position and draws, then in a real
// ViewerWindow. The window tests keep one order: makeFolder writes an archive and settings,
// startViewer opens a window on them, and keys or menu actions change what the window shows. The
// shuffle tests pass next() the entry now shown, the day's own entry and a function that supplies
// a seed when a new order is needed.
class TestAnotherAphorism : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<ProgramFolder> m_folder;

    // Needs makeFolder first, as it reads m_folder. Calling it twice on one folder acts as a
    // restart: the second window finds the settings the first left.
    std::unique_ptr<ViewerWindow> startViewer()
    {
        ViewerOptions options;
        options.programFile = m_folder->programFile();
        auto form = std::make_unique<ViewerWindow>(options);
        form->show();
        return form;
    }

    // Replaces the previous folder, so a test starts with no saved order. The settings turn the
    // music off.
    void makeFolder(const std::vector<PlainEntry>& entries)
    {
        m_folder = std::make_unique<ProgramFolder>();
        ArchiveFixture fixture;
        fixture.entries = entries;
        writeArchive(m_folder->archiveFile(), fixture);
        m_folder->writeSettings("[Impostazioni]\nRiproduci musica=0\n");
    }

    static void press(ViewerWindow& form, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&form, Qt::Key(key), modifiers);
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }
    void init() { installFakeSeams(); }

    void orderIsAFixedPermutation_data()
    {
        QTest::addColumn<int>("count");
        for (int count : {0, 1, 2, 7, 5000})
            QTest::addRow("%d entries", count) << count;
    }

    void orderIsAFixedPermutation()
    {
        QFETCH(int, count);
        const std::vector<std::int32_t> order = AphorismShuffle::order(count, 12345);
        QCOMPARE(AphorismShuffle::order(count, 12345), order);
        std::vector<std::int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < count; ++i)
            QCOMPARE(sorted[std::size_t(i)], i);
        // Small counts are left out because two seeds may well agree there: two entries have only
        // 2 orders, seven have 5040.
        if (count >= 7)
            QVERIFY(AphorismShuffle::order(count, 12346) != order);
    }

    // The known first draws of one seed: the order must not change between builds,
    // or the order kept in a user's settings file would be lost.
    void orderIsStableAcrossBuilds()
    {
        QCOMPARE(AphorismShuffle::order(6, 17), (std::vector<std::int32_t>{5, 2, 0, 4, 1, 3}));
    }

    // The day's own (2) is shown at start: a round draws each other entry once.
    void aRoundShowsEveryOtherEntryOnceThenStartsAnew()
    {
        int seeds = 0;
        auto newSeed = [&seeds] { return 100 + seeds++; };
        AphorismShuffle shuffle(6, 17, 0);
        QSet<int> seen;
        int shown = 2;
        for (int i = 0; i < 5; ++i) {
            shown = shuffle.next(shown, 2, newSeed);
            QVERIFY(shown != 2);
            seen.insert(shown);
        }
        QCOMPARE(seen.size(), 5);
        QCOMPARE(seeds, 0);
        // Six places are used up for five draws: the day's own entry, 2, also holds a place in the
        // order and is passed over.
        QCOMPARE(shuffle.position(), 6);
        const int first = shuffle.next(shown, 2, newSeed);
        QCOMPARE(seeds, 1);
        QCOMPARE(shuffle.seed(), 100);
        // The new order could begin with the entry still on show or with the day's own; neither
        // may be drawn.
        QVERIFY(first != shown && first != 2);
    }

    void withTwoEntriesAnotherAlternates()
    {
        auto noSeed = [] { return 0; };
        AphorismShuffle two(2, 17, 0);
        QCOMPARE(two.next(0, 0, noSeed), 1);
        // With only two entries the day's own is the single other choice, so it may come back
        // here; the next test forbids that for three.
        QCOMPARE(two.next(1, 0, noSeed), 0);
        QCOMPARE(two.next(0, 0, noSeed), 1);
    }

    // With three entries, from one that is not the day's the next is the third, never the day's own.
    void withThreeEntriesTheDaysOwnNeverComesBack()
    {
        int seeds = 0;
        auto newSeed = [&seeds] { return seeds++; };
        for (int seed = 0; seed < 8; ++seed) {
            AphorismShuffle three(3, seed, 0);
            int shown = 1;
            // Only entries 0 and 2 may appear, in turn. Twelve draws run through several orders of
            // three, so the joins between orders are tested as well.
            for (int i = 0; i < 12; ++i) {
                const int next = three.next(shown, 1, newSeed);
                QVERIFY(next != shown);
                QVERIFY2(next != 1, qPrintable(u"seed %1, draw %2"_s.arg(seed).arg(i)));
                shown = next;
            }
        }
    }

    void seedAndPositionResumeTheOrder()
    {
        auto noSeed = [] { return 0; };
        AphorismShuffle whole(9, 4242, 0);
        std::vector<int> drawn;
        // -1 matches no entry, so nothing is passed over and the draws are the bare order. Eight
        // draws from nine places also end before a new seed would be needed.
        for (int i = 0; i < 8; ++i)
            drawn.push_back(whole.next(-1, -1, noSeed));
        // Position 3 means three places are already used, so the first draw here must equal
        // drawn[3], the fourth.
        AphorismShuffle resumed(9, 4242, 3);
        for (int i = 3; i < 8; ++i)
            QCOMPARE(resumed.next(-1, -1, noSeed), drawn[std::size_t(i)]);
        // A position the order cannot hold starts a new one.
        AphorismShuffle stale(9, 4242, 40);
        // 40 is past the nine places, so the first draw takes seed 7 and leaves the position at 1.
        stale.next(-1, -1, [] { return 7; });
        QCOMPARE(stale.seed(), 7);
        QCOMPARE(stale.position(), 1);
    }

    void copyPutsTheShownAphorismOnTheClipboard_data()
    {
        QTest::addColumn<QByteArray>("author");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<bool>("byMenu");
        // The spaces round the author are dropped in the copy; without an author the dash goes
        // too.
        QTest::newRow("Ctrl+C") << QByteArray("  Dante ") << u"\"Perch\u00e8 s\u00ec\" \u2014 Dante"_s << false;
        QTest::newRow("menu") << QByteArray("Dante") << u"\"Perch\u00e8 s\u00ec\" \u2014 Dante"_s << true;
        QTest::newRow("no author") << QByteArray() << u"\"Perch\u00e8 s\u00ec\""_s << false;
    }

    void copyPutsTheShownAphorismOnTheClipboard()
    {
        QFETCH(QByteArray, author);
        QFETCH(QString, copied);
        QFETCH(bool, byMenu);
        makeFolder({{"Perch\xE8 s\xEC", author.toStdString()}});
        auto form = startViewer();
        // Two rows expect the same text, so without this the copy left by one could make the next
        // pass.
        QGuiApplication::clipboard()->clear();
        if (byMenu)
            form->findChild<QAction*>(u"Copia1"_s)->trigger();
        else
            press(*form, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void anotherAndBackToTheDays()
    {
        makeFolder(numberedEntries(5));
        auto form = startViewer();
        const QString day = u"\"Aforisma %1\""_s.arg(kDayEntry);
        QCOMPARE(shownText(*form), day);
        const QString date = longDateText(QDate(2024, 3, 5));
        QCOMPARE(dateLine(*form), date);

        QSet<QString> seen;
        // Five entries less the day's own leave four, so four draws without a repeat show each of
        // them once. Space, the right arrow and the menu action share one order.
        for (int i = 0; i < 4; ++i) {
            if (i == 0)
                press(*form, Qt::Key_Space);
            else if (i == 1)
                press(*form, Qt::Key_Right);
            else
                form->findChild<QAction*>(u"Unaltro1"_s)->trigger();
            const QString text = shownText(*form);
            QVERIFY2(text != day && !seen.contains(text), qPrintable(text));
            seen.insert(text);
            // Skips the opening quote, the word and the space, ten characters, then drops the
            // closing quote. The number left must match the signature, which shows that text and
            // author come from one entry.
            const QString number = text.mid(10).chopped(1); // "Aforisma N"
            QCOMPARE(form->findChild<QLabel*>(u"Sign"_s)->text(), u" Autore "_s + number + u' ');
            QCOMPARE(dateLine(*form), ViewerTexts::kNotTheDaysAphorism);
        }

        press(*form, Qt::Key_Left);
        QCOMPARE(shownText(*form), day);
        QCOMPARE(dateLine(*form), date);
        press(*form, Qt::Key_Space);
        QVERIFY(shownText(*form) != day);
        QCOMPARE(dateLine(*form), ViewerTexts::kNotTheDaysAphorism);
        press(*form, Qt::Key_Home);
        QCOMPARE(shownText(*form), day);
        QCOMPARE(dateLine(*form), date);

        // On the settings page the keys are the page's own.
        form->findChild<QAction*>(u"Impostazioni1"_s)->trigger();
        press(*form, Qt::Key_Space);
        QCOMPARE(shownText(*form), day);
    }

    // The day's date line is written the way the session's locale writes dates.
    void dateLineFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("session");
        QTest::addColumn<QString>("line");
        QTest::newRow("en_US") << QLocale(u"en_US"_s) << u"Tuesday, March 5, 2024"_s;
        QTest::newRow("en_GB") << QLocale(u"en_GB"_s) << u"Tuesday, 5 March 2024"_s;
        QTest::newRow("it_IT") << QLocale(u"it_IT"_s) << u"martedì, 05 marzo 2024"_s;
        // The C locale names no language, and the program's locale then gives the Italian form of
        // the date.
        QTest::newRow("C") << QLocale::c() << u"martedì, 05 marzo 2024"_s;
    }
    void dateLineFollowsTheLocale()
    {
        QFETCH(QLocale, session);
        QFETCH(QString, line);
        makeFolder(numberedEntries(5));
        const QLocale before;
        QLocale::setDefault(programLocaleFor(session)); // as the program starts
        auto form = startViewer();
        const QString shown = dateLine(*form);
        // Put back before the check, since a failing QCOMPARE returns at once and would leave the
        // changed locale to later tests.
        QLocale::setDefault(before);
        QCOMPARE(shown, line);
    }

    void theOrderSurvivesARestart()
    {
        makeFolder(numberedEntries(5));
        const QString day = u"\"Aforisma %1\""_s.arg(kDayEntry);
        QSet<QString> seen;
        {
            // This window is closed and destroyed at the end of the block, before the settings are
            // read and the second one starts, as in a real restart.
            auto form = startViewer();
            press(*form, Qt::Key_Space);
            seen.insert(shownText(*form));
            press(*form, Qt::Key_Space);
            seen.insert(shownText(*form));
            form->close();
        }
        const IniFile ini(m_folder->settingsFile().toStdString());
        QCOMPARE(ini.ReadString("Sequenza", "Seme", "<missing>"), std::string("17"));
        QVERIFY(ini.ValueExists("Sequenza", "Posizione"));

        auto form = startViewer();
        QCOMPARE(shownText(*form), day); // every start begins with the day's own
        QCOMPARE(dateLine(*form), longDateText(QDate(2024, 3, 5)));
        // Two draws here and two before the restart must make up the four other entries; had the
        // saved position been ignored, seed 17 would give the first two again.
        for (int i = 0; i < 2; ++i) {
            press(*form, Qt::Key_Space);
            const QString text = shownText(*form);
            QVERIFY2(text != day && !seen.contains(text), qPrintable(text));
            seen.insert(text);
        }
        QCOMPARE(seen.size(), 4);
    }

    void oneEntryHasNoOther()
    {
        makeFolder(numberedEntries(1));
        auto form = startViewer();
        // The only entry is the day's own, so the action is disabled and the key leaves the text
        // alone.
        QVERIFY(!form->findChild<QAction*>(u"Unaltro1"_s)->isEnabled());
        press(*form, Qt::Key_Space);
        QCOMPARE(shownText(*form), u"\"Aforisma 0\""_s);
        form->close();
        // Never asked for, the order leaves no trace in the settings file.
        QVERIFY(!IniFile(m_folder->settingsFile().toStdString()).SectionExists("Sequenza"));
    }
};

QTEST_MAIN(TestAnotherAphorism)
#include "tst_another_aphorism.moc"
