// The format library's texts: placeholders filled in one pass, and the
// translator a program installs (none: the Italian text as written).

#include "library_text.h"

#include <cctype>
#include <QTest>

namespace {

std::string upperCaseTranslation(const char* context, const char* source)
{
    if (std::string(context) != "Prova")
        return {};
    std::string text = source;
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

class TestLibraryText : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("in order") << QByteArray("Riga %1: %2") << QByteArray("Riga 7: sette");
        QTest::newRow("moved and repeated") << QByteArray("%2 (%1, %1)") << QByteArray("sette (7, 7)");
        QTest::newRow("no argument for it") << QByteArray("%1 di %3") << QByteArray("7 di %3");
        QTest::newRow("not a placeholder") << QByteArray("100% %0 %a %") << QByteArray("100% %0 %a %");
    }
    void placeholders()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(FormatText(pattern.toStdString(), {"7", "sette"})), expected);
    }

    // A path or a typed text may hold "%2": it is never read as a placeholder.
    void argumentsAreNotReadAgain() { QCOMPARE(FormatText("%1 %2", {"100%2", "b"}), std::string("100%2 b")); }

    void translatorDecides()
    {
        const LibraryText text = VL_TEXT("Prova", "testo %1");
        QCOMPARE(FormatText(text, {"uno"}), std::string("testo uno"));
        SetTextTranslator(upperCaseTranslation);
        QCOMPARE(FormatText(text, {"uno"}), std::string("TESTO uno"));
        // No translation: the Italian text.
        QCOMPARE(TranslatedText(VL_TEXT("Altro", "testo")), std::string("testo"));
        SetTextTranslator(nullptr);
        QCOMPARE(TranslatedText(text), std::string("testo %1"));
    }
};

QTEST_GUILESS_MAIN(TestLibraryText)
#include "tst_library_text.moc"
