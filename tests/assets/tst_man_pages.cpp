// The manual pages as man shows them: rendered by groff at narrow widths, no
// Italian word is broken by a hyphen that is not in its text.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The page as groff's terminal output shows it, lines of at most `columns` characters.
QString render(const QString& page, int columns)
{
    QProcess groff;
    groff.start(
        u"groff"_s, {u"-k"_s, u"-Tutf8"_s, u"-man"_s, u"-P-c"_s, u"-rLL=%1n"_s.arg(columns), u"-rcR=1"_s, page});
    if (!groff.waitForFinished(30000) || groff.exitStatus() != QProcess::NormalExit || groff.exitCode() != 0)
        return {};
    return QString::fromUtf8(groff.readAllStandardOutput());
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010);
}

} // namespace

class TestManPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!QStandardPaths::findExecutable(u"groff"_s).isEmpty(), "groff is not installed"); }

    void italianWordsAreNotHyphenated_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* name : {"velaria.1", "vledit.1", "vlpak.1"})
            QTest::newRow(name) << QStringLiteral(VELARIA_ASSETS_DIR "/man/") + QString::fromLatin1(name);
    }

    void italianWordsAreNotHyphenated()
    {
        QFETCH(QString, page);
        // On one very long line every hyphen left is one the text holds.
        const QString whole = render(page, 2000).simplified();
        QVERIFY(whole.contains(u"Comandi utente"_s));
        QStringList broken;
        for (int columns : {30, 36, 40, 48, 60, 80}) {
            const QStringList lines = render(page, columns).split(u'\n');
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
