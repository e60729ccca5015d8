/*
 * Checks the calendar arithmetic that picks an entry for a day: the zero-based day index, its wrap
 * onto the number of entries, and the conversion between dates and day numbers counted from 30
 * December 1899. A slot with a partner ending in _data runs once for each row of that table and
 * fetches the columns by name, so names and types must agree in both. The slots share no state and
 * can run in any order.
 */
#include "day_of_year.h"

#include <QtTest>

class TestDayOfYear : public QObject
{
    Q_OBJECT

private slots:
    void dayIndex_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("index");
        QTest::newRow("1 January") << 2023 << 1 << 1 << 0;
        QTest::newRow("1 February") << 2023 << 2 << 1 << 31;
        // January's 31 days plus February's 28 give 59; a leap day moves the same date to 60.
        QTest::newRow("1 March, common year") << 2023 << 3 << 1 << 59;
        QTest::newRow("1 March, leap year") << 2024 << 3 << 1 << 60;
        QTest::newRow("31 December, common year") << 2023 << 12 << 31 << 364;
        QTest::newRow("31 December, leap year") << 2024 << 12 << 31 << 365;
        // A century year is leap when 400 divides it, so 2000 ends at index 365 and 2100 at 364.
        QTest::newRow("2000 is leap") << 2000 << 12 << 31 << 365;
        QTest::newRow("2100 is not") << 2100 << 12 << 31 << 364;
    }

    void dayIndex()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, index);
        QCOMPARE(DayIndex(year, month, day), index);
        // QDate counts from 1, hence the subtraction; it checks the table's own numbers
        // independently.
        QCOMPARE(DayIndex(year, month, day), QDate(year, month, day).dayOfYear() - 1);
    }

    void entryIndex_data()
    {
        QTest::addColumn<int>("dayIndex");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("entry");
        // The day wraps around the number of entries: 25 with 10 entries leaves 5, and 10 leaves
        // 0.
        QTest::newRow("10 entries, day 25") << 25 << 10 << 5;
        QTest::newRow("10 entries, day 9") << 9 << 10 << 9;
        QTest::newRow("10 entries, day 10") << 10 << 10 << 0;
        QTest::newRow("one entry") << 300 << 1 << 0;
        QTest::newRow("long archive, last day") << 365 << 5000 << 365;
        // A count of 0 allows no remainder, so -1 stands for no entry.
        QTest::newRow("no entries") << 3 << 0 << -1;
    }

    void entryIndex()
    {
        QFETCH(int, dayIndex);
        QFETCH(int, count);
        QFETCH(int, entry);
        QCOMPARE(EntryIndexForDay(dayIndex, count), entry);
    }

    void dateTimes_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<double>("value");
        QTest::newRow("epoch") << 1899 << 12 << 30 << 0 << 0.0;
        QTest::newRow("1 January 1900") << 1900 << 1 << 1 << 0 << 2.0;
        QTest::newRow("noon, 1 March 2024") << 2024 << 3 << 1 << 12 << 45352.5;
        // Before the epoch the time still adds to the magnitude: day -1 at 06:00 is -1.25, not
        // -0.75. Decoding must therefore cut towards zero, as rounding down would give -2, which
        // is 28 December.
        QTest::newRow("day before epoch, 06:00") << 1899 << 12 << 29 << 6 << -1.25;
        QTest::newRow("last valid day") << 9999 << 12 << 31 << 0 << 2958465.0;
        QTest::newRow("first valid day") << 1 << 1 << 1 << 0 << -693593.0;
    }

    void dateTimes()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(double, value);
        QCOMPARE(EncodeDateTime(year, month, day, hour), value);
        int y = 0, m = 0, d = 0;
        DecodeDate(value, y, m, d);
        QCOMPARE(QDate(y, m, d), QDate(year, month, day));
    }

    void validDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("valid");
        QTest::newRow("29 February, leap year") << 2024 << 2 << 29 << true;
        QTest::newRow("29 February, common year") << 2023 << 2 << 29 << false;
        QTest::newRow("29 February 2000") << 2000 << 2 << 29 << true;
        QTest::newRow("29 February 2100") << 2100 << 2 << 29 << false;
        QTest::newRow("31 April") << 2024 << 4 << 31 << false;
        QTest::newRow("31 December") << 2024 << 12 << 31 << true;
        QTest::newRow("day 0") << 2024 << 1 << 0 << false;
        QTest::newRow("day 32") << 2024 << 1 << 32 << false;
        QTest::newRow("month 0") << 2024 << 0 << 1 << false;
        QTest::newRow("month 13") << 2024 << 13 << 1 << false;
        QTest::newRow("year 0") << 0 << 1 << 1 << false;
        QTest::newRow("1 January 1") << 1 << 1 << 1 << true;
        QTest::newRow("31 December 9999") << 9999 << 12 << 31 << true;
        QTest::newRow("year 10000") << 10000 << 1 << 1 << false;
    }

    void validDates()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDate(year, month, day), valid);
    }

    void invalidDateTimesDecodeToZero()
    {
        // 2958466 is the day after 31 December 9999, and -693594.5 cuts to the day before 1
        // January of year 1.
        for (double v : {std::nan(""), 1e300, -1e300, 2958466.0, -693594.5}) {
            // Starting from 1 exposes outputs left untouched, whose sum would be 3.
            int y = 1, m = 1, d = 1;
            DecodeDate(v, y, m, d);
            QCOMPARE(y + m + d, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestDayOfYear)
#include "tst_day_of_year.moc"
