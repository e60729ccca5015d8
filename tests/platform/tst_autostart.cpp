// The start-at-login desktop file: its keys, and paths that must not change
// the command or add keys.

#include "autostart.h"
#include "user_folders.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the start-at-login entry first as text and paths computed in memory, then as a file that
// is written, read back and removed. A slot with a `_data` partner runs once for each row of that
// table. initTestCase has to come first, as it turns the user folders to m_home, where the later
// slots leave their files. keysOf splits a desktop file's text so that a test can compare one
// value at a time. The slots that write share the entry name "Prova" and remove it before they
// end, so the next row or slot starts without it.
class TestAutostart : public QObject
{
    Q_OBJECT

private:
    // Deleted with the test object, so the folder outlasts every slot that writes into it.
    QTemporaryDir m_home;

    // Cuts each line at its first '=', so a value may itself hold one: "Exec=a=b" gives the key
    // "Exec" and the value "a=b". Of a key that comes twice only the last value stays.
    static QMap<QString, QString> keysOf(const QString& text)
    {
        QMap<QString, QString> keys;
        for (const QString& line : text.split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            // Leaves out lines without '=' (-1), such as the group's heading, and lines that begin
            // with it (0).
            if (eq > 0)
                keys.insert(line.left(eq), line.mid(eq + 1));
        }
        return keys;
    }

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    void theFileLivesInTheConfigurationFolder()
    {
        QCOMPARE(autostartFilePath(u"Velaria 2000"_s), m_home.path() + u"/config/autostart/Velaria 2000.desktop"_s);
    }

    // Exec is escaped twice, TryExec once. Exec is first quoted as a command argument, where a
    // backslash goes before '"', '$', '`' and '\', and then escaped as a string value, which
    // doubles each backslash. So '$' becomes `\$` and then `\\$` in the file, written `\\\\$` in
    // the C++ literal.
    void oddPathsStayInsideTheirValues_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("tryExec");
        QTest::newRow("plain") << u"/opt/velaria/velaria"_s << u"\"/opt/velaria/velaria\""_s
                               << u"/opt/velaria/velaria"_s;
        QTest::newRow("blank") << u"/home/a b/velaria"_s << u"\"/home/a b/velaria\""_s << u"/home/a b/velaria"_s;
        // A blank at the start of a value would be lost on reading, so TryExec writes it as `\s`;
        // in Exec the opening quote already stands before it.
        QTest::newRow("leading blank") << u" v"_s << u"\" v\""_s << u"\\sv"_s;
        QTest::newRow("quote and dollar")
            << u"/x/\"$HOME\"/v"_s << u"\"/x/\\\\\"\\\\$HOME\\\\\"/v\""_s << u"/x/\"$HOME\"/v"_s;
        QTest::newRow("backtick") << u"/x/`id`/v"_s << u"\"/x/\\\\`id\\\\`/v\""_s << u"/x/`id`/v"_s;
        // Exec gives '%' a meaning of its own (%f is a file), so it is doubled there; TryExec has
        // no such codes and keeps it single.
        QTest::newRow("percent") << u"/x/%f/v"_s << u"\"/x/%%f/v\""_s << u"/x/%f/v"_s;
        // One backslash in the path becomes two by quoting and four by the value's escape; TryExec
        // has only the second step and ends with two.
        QTest::newRow("backslash") << u"/x/a\\b/v"_s << u"\"/x/a\\\\\\\\b/v\""_s << u"/x/a\\\\b/v"_s;
        // The line break becomes the two characters `\n`. Left as it is, it would start a new line
        // that reads as a Terminal key.
        QTest::newRow("new line") << u"/x/a\nTerminal=true/v"_s << u"\"/x/a\\nTerminal=true/v\""_s
                                  << u"/x/a\\nTerminal=true/v"_s;
    }

    void oddPathsStayInsideTheirValues()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QFETCH(QString, tryExec);
        const QString text = autostartFileText({u"Velaria 2000"_s, u"Velaria 2000"_s, program, u"/p"_s, u"velaria"_s});
        const auto keys = keysOf(text);
        QCOMPARE(keys.value(u"Exec"_s), exec);
        // A string value, not a command line: escaped, never quoted.
        QCOMPARE(keys.value(u"TryExec"_s), tryExec);
        QCOMPARE(keys.value(u"Icon"_s), u"velaria"_s);
        QCOMPARE(keys.value(u"Terminal"_s), u"false"_s);
        // Counted on the text because keysOf would hide a repeated key.
        QCOMPARE(text.count(u'\n'), 9); // exactly the nine lines, nothing added
    }

    // The picture's own path is expected in a single case, a program not installed with a real
    // file beside it; the other rows fall back to the icon name "velaria".
    void theEntryAlwaysNamesAnIcon_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("beside"); // what stands beside the program as velaria.png
        QTest::addColumn<bool>("namesThePicture");
        QTest::newRow("installed") << true << QString() << false;
        QTest::newRow("installed, picture beside") << true << u"file"_s << false;
        QTest::newRow("portable, picture beside") << false << u"file"_s << true;
        QTest::newRow("portable, no picture") << false << QString() << false;
        QTest::newRow("portable, folder in its place") << false << u"folder"_s << false;
    }

    void theEntryAlwaysNamesAnIcon()
    {
        QFETCH(bool, installed);
        QFETCH(QString, beside);
        QFETCH(bool, namesThePicture);
        // A new folder for each row, so a picture made for one row is not found by the next.
        QTemporaryDir program;
        const QString picture = program.filePath(u"velaria.png"_s);
        if (beside == u"file"_s) {
            QFile file(picture);
            // Opening for writing is enough to create the file; it stays empty, and is closed at
            // the end of this block, before the icon is chosen.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (beside == u"folder"_s) {
            QVERIFY(QDir().mkpath(picture));
        }
        const QString icon = autostartIcon(program.path() + u'/', u"velaria"_s, installed);
        QCOMPARE(icon, namesThePicture ? picture : u"velaria"_s);
    }

    void writingReplacesAndRemovingDeletes()
    {
        const QString path = autostartFilePath(u"Prova"_s);
        QVERIFY(!autostartEntryExists(u"Prova"_s));
        writeAutostartEntry({u"Prova"_s, u"Prova"_s, u"/a/prova"_s, u"/a"_s, u"/a/icona.png"_s});
        QVERIFY(autostartEntryExists(u"Prova"_s));
        // Differs from the first entry in program and folder and has an empty icon, so any key
        // left over from the first writing would show below.
        writeAutostartEntry({u"Prova"_s, u"Prova"_s, u"/b/prova"_s, u"/b"_s, {}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto keys = keysOf(QString::fromUtf8(file.readAll()));
        file.close();
        QCOMPARE(keys.value(u"Exec"_s), u"\"/b/prova\""_s);
        QCOMPARE(keys.value(u"Path"_s), u"/b"_s);
        // An empty icon leaves the key out altogether instead of writing "Icon=" with no value.
        QVERIFY(!keys.contains(u"Icon"_s));
        // No temporary files are left beside it.
        QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Prova.desktop"_s});
        removeAutostartEntry(u"Prova"_s);
        QVERIFY(!autostartEntryExists(u"Prova"_s));
        // The file is already gone here: removing an entry that does not exist has to return
        // quietly.
        removeAutostartEntry(u"Prova"_s);
    }

    void anEntryTheUserSwitchedOffCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        // Ends with a line break so that a row can append a whole line of its own.
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Velaria 2000\nExec=\"/opt/v/velaria\"\n";
        QTest::newRow("plain") << head << true;
        // Entries written before TryExec and Icon were written are still on.
        QTest::newRow("as written before") << QByteArray("[Desktop Entry]\nType=Application\nName=Velaria 2000\n"
                                                         "Comment=Velaria 2000\nExec=\"/opt/v/velaria\"\n"
                                                         "Path=/opt/v\nTerminal=false\n")
                                           << true;
        QTest::newRow("as written now") << autostartFileText(
            {u"Velaria 2000"_s, u"Velaria 2000"_s, u"/opt/v/velaria"_s, u"/opt/v"_s, u"velaria"_s})
                                               .toUtf8()
                                        << true;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n" << false;
        QTest::newRow("Hidden=false") << head + "Hidden=false\n" << true;
        QTest::newRow("GNOME switch off") << head + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("GNOME switch on") << head + "X-GNOME-Autostart-enabled=true\n" << true;
        // The case of the value does not count: "True" hides the entry as "true" does, and "FALSE"
        // below switches it off.
        QTest::newRow("Hidden=True") << head + "Hidden=True\n" << false;
        QTest::newRow("GNOME switch FALSE") << head + "X-GNOME-Autostart-enabled=FALSE\n" << false;
        // Blanks around '=' and at the end of the value, and the CR before the line break, must be
        // trimmed before comparing.
        QTest::newRow("blanks and CR LF") << QByteArray("[Desktop Entry]\r\nHidden = true \r\n") << false;
        // Hidden counts only inside [Desktop Entry]; here it belongs to the action's group, so the
        // entry stays on.
        QTest::newRow("in another group") << head + "[Desktop Action Nuovo]\nHidden=true\n" << true;
        QTest::newRow("commented out") << head + "#Hidden=true\n" << true;
    }

    // Puts each text through both ways in: straight to autostartTextEnabled, then from a file by
    // the entry's name. The two must agree.
    void anEntryTheUserSwitchedOffCountsAsOff()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        QCOMPARE(autostartTextEnabled(text), enabled);
        QFile file(autostartFilePath(u"Prova"_s));
        // QFile does not create missing folders, so this comes before the opening.
        QDir().mkpath(autostartFolder());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes out what is still buffered; the next call reads the file from disk.
        file.close();
        QCOMPARE(autostartEntryEnabled(u"Prova"_s), enabled);
        removeAutostartEntry(u"Prova"_s);
        // An entry without a file counts as off, even in the rows whose text was on.
        QVERIFY(!autostartEntryEnabled(u"Prova"_s));
    }
};

QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
