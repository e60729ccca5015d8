// The manual pages as man shows them, in English (man1) and Italian (it/man1):
// groff renders both without a warning, the two languages describe the same
// sections and options, and at narrow widths no Italian word is broken by a
// hyphen that is not in its text (groff only knows English hyphenation).

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const char* const kPages[] = {"velaria.1", "vledit.1", "vlpak.1"};

QString englishPage(const char* name)
{
    return QStringLiteral(VELARIA_ASSETS_DIR "/man/") + QString::fromLatin1(name);
}

QString italianPage(const char* name)
{
    return QStringLiteral(VELARIA_ASSETS_DIR "/man/it/") + QString::fromLatin1(name);
}

struct Rendered
{
    QString text;
    QString warnings;
};

// The page as groff's terminal output shows it, lines of at most `columns` characters.
Rendered render(const QString& page, int columns)
{
    QProcess groff;
    groff.start(u"groff"_s,
        {u"-k"_s, u"-ww"_s, u"-Tutf8"_s, u"-man"_s, u"-P-c"_s, u"-rLL=%1n"_s.arg(columns), u"-rcR=1"_s, page});
    if (!groff.waitForFinished(30000) || groff.exitStatus() != QProcess::NormalExit || groff.exitCode() != 0)
        return {{}, u"groff failed on "_s + page};
    return {QString::fromUtf8(groff.readAllStandardOutput()), QString::fromUtf8(groff.readAllStandardError())};
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010);
}

QString source(const QString& page)
{
    QFile file(page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What a translation must keep: the macros that shape the page (sections,
// tagged paragraphs, line breaks) in order, and every option and command word.
QStringList shape(const QString& text)
{
    QStringList macros;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u".SH") || line.startsWith(u".TP") || line.startsWith(u".PP") || line == u".br")
            macros << line.left(3);
    }
    return macros;
}

QStringList options(const QString& text)
{
    QStringList found;
    static const QRegularExpression option(u"\\\\-\\\\-[a-z]+(?:\\\\-[a-z]+)*"_s);
    for (auto it = option.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    static const QRegularExpression command(
        u"^\\.B (?:vlpak )?([a-z]+(?:\\\\-[a-z]+)*)$"_s, QRegularExpression::MultilineOption);
    for (auto it = command.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    found.removeDuplicates();
    found.sort();
    return found;
}

} // namespace

class TestManPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!QStandardPaths::findExecutable(u"groff"_s).isEmpty(), "groff is not installed"); }

    void pagesRenderWithoutWarnings_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("header");
        for (const char* name : kPages) {
            QTest::addRow("en %s", name) << englishPage(name) << u"User Commands"_s;
            QTest::addRow("it %s", name) << italianPage(name) << u"Comandi utente"_s;
        }
    }

    void pagesRenderWithoutWarnings()
    {
        QFETCH(QString, page);
        QFETCH(QString, header);
        // Every warning groff has, at man's usual widths (narrower terminals
        // cannot fit the longest file paths on one line and say so).
        for (int columns : {60, 80}) {
            const Rendered rendered = render(page, columns);
            QVERIFY2(rendered.warnings.isEmpty(), qPrintable(rendered.warnings));
            QVERIFY(rendered.text.contains(header));
        }
    }

    void bothLanguagesDescribeTheSameCommand_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : kPages)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void bothLanguagesDescribeTheSameCommand()
    {
        QFETCH(QString, name);
        const QString english = source(englishPage(name.toLatin1().constData()));
        const QString italian = source(italianPage(name.toLatin1().constData()));
        QVERIFY(!english.isEmpty() && !italian.isEmpty());
        QCOMPARE(shape(english), shape(italian));
        QCOMPARE(options(english), options(italian));
        // The English page is hyphenated by groff's own English rules.
        QVERIFY(!english.contains(u"\n.nh"_s));
    }

    void italianWordsAreNotHyphenated_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* name : kPages)
            QTest::newRow(name) << italianPage(name);
    }

    void italianWordsAreNotHyphenated()
    {
        QFETCH(QString, page);
        // On one very long line every hyphen left is one the text holds.
        const QString whole = render(page, 2000).text.simplified();
        QVERIFY(whole.contains(u"Comandi utente"_s));
        QStringList broken;
        for (int columns : {30, 36, 40, 48, 60, 80}) {
            const QStringList lines = render(page, columns).text.split(u'\n');
            QVERIFY(lines.size() > 10);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                const QString line = lines.at(i).trimmed();
                if (line.size() < 2 || !isHyphen(line.back()) || !line.at(line.size() - 2).isLetter())
                    continue;
                const QString head = line.section(u' ', -1).chopped(1);
                const QString tail = lines.at(i + 1).trimmed().section(u' ', 0, 0);
                if (!whole.contains(head + u'-' + tail) && !whole.contains(head + QChar(0x2010) + tail))
                    broken << u"%1 columns: %2-%3"_s.arg(columns).arg(head, tail);
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u", "_s)));
    }
};

QTEST_APPLESS_MAIN(TestManPages)
#include "tst_man_pages.moc"
