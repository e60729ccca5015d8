/*
 * Checks a reversible text scrambling against results worked out by hand, then by round trips,
 * damaged input and random starts. A scrambled text is a lead byte that carries the offset r, one
 * byte for each character, and a check byte. UnscrambleText reads r back from the lead, so it
 * needs only the text and the key, and it answers damage with an empty text. Most tests pass r
 * themselves to get repeatable output; the last leaves it to ScrambleText.
 */
#include "scrambler.h"
#include "test_support.h"

#include <QSet>
#include <QtTest>

// The tests are independent of each other and keep nothing between them.
class TestScrambler : public QObject
{
    Q_OBJECT

private slots:
    void knownOutputs_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("r");
        QTest::addColumn<QByteArray>("scrambled");
        // Worked by hand: lead 64 + r, then plain + key + r + period, then (sum mod 190) + 64.
        QTest::newRow("empty") << QByteArray() << 7 << 0 << QByteArray("@\x80");
        QTest::newRow("empty, r 19") << QByteArray() << 7 << 19 << QByteArray("S\x93");
        // Lead 64; A is 65 + 3 + 0 + 1 = 69 (E), B is 66 + 3 + 0 + 2 = 71 (G). The sum 204 mod 190
        // is 14, and 14 + 64 = 78 (N).
        QTest::newRow("AB key 3") << QByteArray("AB") << 3 << 0 << QByteArray("@EGN");
        // With key 2 the period runs 1, 2, 1: characters 1 and 3 get the same counter.
        QTest::newRow("AAA key 2") << QByteArray("AAA") << 2 << 0 << QByteArray("@DED\x8F");
        // 255 + 1 + 1 + 1 = 258 is kept as one byte, 2. The check adds up the stored bytes: 65 + 2
        // = 67, and 67 + 64 = 131 (0x83).
        QTest::newRow("wraps past 255") << QByteArray("\xFF") << 1 << 1 << QByteArray("A\x02\x83");
    }

    void knownOutputs()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, key);
        QFETCH(int, r);
        QFETCH(QByteArray, scrambled);
        QCOMPARE(qbytes(ScrambleText(plain.toStdString(), key, r)), scrambled);
        QCOMPARE(qbytes(UnscrambleText(scrambled.toStdString(), key)), plain);
    }

    void keysOutsideTheRangeUseTheDefault_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("0") << 0;
        QTest::newRow("21") << 21;
        QTest::newRow("255") << 255;
        QTest::newRow("-3") << -3;
    }

    // r is fixed at 4 so that the two outputs can be compared byte for byte. The second check
    // shows that reading replaces a bad key in the same way as writing.
    void keysOutsideTheRangeUseTheDefault()
    {
        QFETCH(int, key);
        const std::string plain = "Nel mezzo del cammin di nostra vita";
        QCOMPARE(qbytes(ScrambleText(plain, key, 4)), qbytes(ScrambleText(plain, kDefaultKey, 4)));
        QCOMPARE(qbytes(UnscrambleText(ScrambleText(plain, kDefaultKey, 4), key)), qbytes(plain));
    }

    void everyByteRoundTrips()
    {
        std::string plain;
        // 253 characters plus the lead and check bytes make the 255 checked below.
        for (int c = 0; c < 253; ++c)
            plain.push_back(static_cast<char>(c)); // NUL included
        for (int r = 0; r < 20; ++r) {
            const std::string s = ScrambleText(plain, kAphorismKey, r);
            QCOMPARE(s.size(), std::size_t{255});
            QCOMPARE(qbytes(UnscrambleText(s, kAphorismKey)), qbytes(plain));
        }
    }

    void damageGivesEmptyText()
    {
        const std::string s = ScrambleText("Carpe diem", kAuthorKey, 3);
        // Raising any one byte by 1 breaks the match between sum and check byte, whether it is the
        // lead, a character or the check itself.
        for (std::size_t i = 0; i < s.size(); ++i) {
            std::string damaged = s;
            damaged[i] = static_cast<char>(damaged[i] + 1);
            QCOMPARE(UnscrambleText(damaged, kAuthorKey), std::string());
        }
        QCOMPARE(UnscrambleText(std::string(), kAuthorKey), std::string());
        QCOMPARE(UnscrambleText("@", kAuthorKey), std::string()); // lone byte whose own sum checks
        // Z is 90, and 90 + 64 = 154 (0x9A), so the sum agrees; but this lead would mean r = 26,
        // beyond the highest offset, 19.
        QCOMPARE(UnscrambleText("Z\x9A", kAuthorKey), std::string()); // two bytes, check matches
    }

    // The check covers the scrambled bytes and not the key, so an empty result reveals damage but
    // never a wrong key. The length survives; the characters do not.
    void wrongKeyPassesTheCheckButGivesOtherText()
    {
        const std::string s = ScrambleText("Carpe diem", kAphorismKey, 3);
        const std::string other = UnscrambleText(s, kAuthorKey);
        QCOMPARE(other.size(), std::size_t{10});
        QVERIFY(other != "Carpe diem");
    }

    void randomLeadOffsets()
    {
        QSet<int> leads;
        // With 20 offsets drawn evenly, 400 tries miss one of them less than once in a million
        // runs, so the count at the end is a dependable check.
        for (int i = 0; i < 400; ++i) {
            const std::string s = ScrambleText("Festina lente", kAphorismKey);
            const int lead = static_cast<unsigned char>(s[0]);
            QVERIFY(lead >= 64 && lead <= 83);
            leads.insert(lead);
            QCOMPARE(UnscrambleText(s, kAphorismKey), std::string("Festina lente"));
        }
        QCOMPARE(leads.size(), 20);
    }
};

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
