/*
 * Tests the small string helpers: splitting a line at tabs, trimming blanks and turning text into
 * a 32-bit integer. The tables pin down edge cases that a rewrite with standard functions would
 * easily change, such as the space that stands for an empty last field or hexadecimal input that
 * gives a negative number. The integer rows check the variant that reports failure by its result
 * against the one that throws, so both must accept the same text.
 */
#include "test_support.h"
#include "text_utils.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QStringList toList(const std::vector<std::string>& fields)
{
    QStringList out;
    for (const auto& f : fields)
        out << QString::fromStdString(f);
    return out;
}

} // namespace

class TestTextUtils : public QObject
{
    Q_OBJECT

private slots:
    void splitAtTabs_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("no tab") << QByteArray("Carpe diem") << QStringList{u"Carpe diem"_s};
        QTest::newRow("one tab") << QByteArray("Carpe diem\tOrazio") << QStringList{u"Carpe diem"_s, u"Orazio"_s};
        // An empty last field comes back as one space, and so does an empty line. Empty fields
        // before the last one stay empty, as the "two tabs" and "leading tab" rows show.
        QTest::newRow("trailing tab") << QByteArray("Carpe diem\t") << QStringList{u"Carpe diem"_s, u" "_s};
        QTest::newRow("empty line") << QByteArray() << QStringList{u" "_s};
        QTest::newRow("single space") << QByteArray(" ") << QStringList{u" "_s};
        QTest::newRow("two tabs") << QByteArray("a\t\tb") << QStringList{u"a"_s, QString(), u"b"_s};
        QTest::newRow("leading tab") << QByteArray("\tOrazio") << QStringList{QString(), u"Orazio"_s};
        QTest::newRow("two spaces stay") << QByteArray("a\t  ") << QStringList{u"a"_s, u"  "_s};
    }

    void splitAtTabs()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        // The old element must be gone afterwards: the function replaces the list and does not
        // append to it.
        std::vector<std::string> list{"stale"};
        SplitAtTabs(list, line.toStdString());
        QCOMPARE(toList(list), fields);
    }

    void trim()
    {
        QCOMPARE(Trim(" \t\x01 abc \r\n"), std::string("abc"));
        QCOMPARE(Trim("\xA0x\xA0"), std::string("\xA0x\xA0")); // only codes up to 32 are blanks
        QCOMPARE(Trim("   "), std::string());
    }

    void strToInt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << QByteArray("120") << true << 120;
        QTest::newRow("leading blanks, sign") << QByteArray("  -42") << true << -42;
        QTest::newRow("plus") << QByteArray("+7") << true << 7;
        QTest::newRow("dollar hex") << QByteArray("$1F") << true << 31;
        QTest::newRow("0x hex") << QByteArray("0x3C") << true << 60;
        // Hexadecimal input may use all 32 bits and is taken as a bit pattern, so this is -1,
        // whereas decimal 2147483648 is an overflow.
        QTest::newRow("full 32-bit hex") << QByteArray("$FFFFFFFF") << true << -1;
        // Written as a subtraction because 2147483648 does not fit an int, and the minus sign
        // would only be applied afterwards.
        QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
        QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
        QTest::newRow("hex overflow") << QByteArray("$100000000") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        // Blanks are accepted before the number but not after it.
        QTest::newRow("trailing blank") << QByteArray("12 ") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
        QTest::newRow("prefix only") << QByteArray("0x") << false << 0;
        QTest::newRow("word") << QByteArray("abc") << false << 0;
    }

    void strToInt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        std::int32_t parsed = 0;
        QCOMPARE(TryStrToInt(text.toStdString(), parsed), valid);
        // On failure the parsed value is left unchecked; only the refusal and the text of the
        // exception count.
        if (valid) {
            QCOMPARE(parsed, value);
            QCOMPARE(StrToInt(text.toStdString()), value);
        } else {
            QCOMPARE(thrownText<EConvertError>([&] { StrToInt(text.toStdString()); }),
                "'" + text + "' is not a valid integer value");
        }
    }
};

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_text_utils.moc"
