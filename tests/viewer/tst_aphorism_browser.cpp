// Which aphorism is shown, apart from the window: the built-in one, the day's
// entry, another one, the day's again, and the one text that the clipboard and
// a screen reader get.

#include "aphorism_browser.h"
#include "archive_ops.h"
#include "viewer_texts.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Five entries, each author padded the way archives may hold them.
std::unique_ptr<Archive> fiveEntries()
{
    auto list = std::make_unique<Archive>();
    for (int i = 0; i < 5; ++i)
        AddScrambledEntry(*list, {"Testo " + std::to_string(i), "  Autore " + std::to_string(i) + " "});
    return list;
}

} // namespace

class TestAphorismBrowser : public QObject
{
    Q_OBJECT

private slots:
    void theBuiltInAphorismIsShownUntilAnArchiveIsOpened()
    {
        AphorismBrowser browser;
        QCOMPARE(browser.shown().text, ViewerTexts::kBuiltInAphorism.toString());
        QCOMPARE(browser.shown().author, u"Legge di Murphy"_s);
        QVERIFY(browser.shown().daysOwn);
        QVERIFY(!browser.canBrowse());
        std::optional<std::int32_t> seed;
        std::int32_t position = 0;
        QVERIFY(!browser.showAnother(seed, position, [] { return 7; }));
        QVERIFY(!seed);
        QVERIFY(!browser.showDays());
    }

    void browsingLeavesTheDayAndComesBackToIt()
    {
        std::unique_ptr<Archive> list = fiveEntries();
        // 5 March 2024 is day 64: with five entries the day's own is entry 4.
        const std::optional<DayEntry> day = EntryOfTheDay(*list, 2024, 3, 5);
        QVERIFY(day);
        AphorismBrowser browser;
        browser.open(std::move(list), *day);
        QCOMPARE(browser.shown().text, u"Testo 4"_s);
        QCOMPARE(browser.shown().author, u"Autore 4"_s);
        QVERIFY(browser.shown().daysOwn);
        QVERIFY(browser.canBrowse());
        QVERIFY(!browser.showDays());

        std::optional<std::int32_t> seed;
        std::int32_t position = 0;
        QVERIFY(browser.showAnother(seed, position, [] { return 99; }));
        QCOMPARE(seed, std::optional<std::int32_t>(99));
        QVERIFY(position >= 1);
        QVERIFY(!browser.shown().daysOwn);
        QVERIFY(browser.shown().text != u"Testo 4"_s);
        // Every entry's author is shown without its blanks, not only the day's.
        QVERIFY(browser.shown().author.startsWith(u"Autore "_s));
        QCOMPARE(browser.shown().author, browser.shown().author.trimmed());

        QVERIFY(browser.showDays());
        QCOMPARE(browser.shown().text, u"Testo 4"_s);
        QVERIFY(browser.shown().daysOwn);

        browser.close();
        QCOMPARE(browser.shown().text, ViewerTexts::kBuiltInAphorism.toString());
        QVERIFY(!browser.canBrowse());
    }

    void theTextWithItsAuthor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("expected");
        QTest::newRow("author") << u"Chi va piano"_s << u"Proverbio"_s << u"\"Chi va piano\" \u2014 Proverbio"_s;
        QTest::newRow("no author") << u"Chi va piano"_s << QString() << u"\"Chi va piano\""_s;
    }

    void theTextWithItsAuthor()
    {
        QFETCH(QString, text);
        QFETCH(QString, author);
        QFETCH(QString, expected);
        QCOMPARE(aphorismWithAuthor({text, author, true}), expected);
    }
};

QTEST_MAIN(TestAphorismBrowser)
#include "tst_aphorism_browser.moc"
