// vlpak in an English session: its own texts and the format library's come from
// the product's English catalogue; the runtime library's texts read as always.

#include "program_language.h"
#include "vlpak_runner.h"

#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks vlpak's wording at two levels. initTestCase loads the English catalogue and writes the
// inputs and the protected archive that the englishTexts rows read; those rows run in-process
// through runVlpak, with m_english handed to the format library just for the run.
// theProgramFollowsTheSession uses none of these: it starts the built program with a prepared
// environment and tells the language by the first word of its help.
class TestVlpakLanguages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTranslator m_english;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(loadProgramCatalogue(m_english, TextLanguage::English));
        writeBytes(path(u"in.txt"_s), "Chi va piano va sano e va lontano.\tProverbio\r\n");
        writeBytes(path(u"cjk.txt"_s), "uno\tA\r\n\xE4\xB8\xAD\tB\r\n");
        writeBytes(path(u"lunga"_s), QByteArray(300, 'x') + "\n%\nbreve\n");
        // The archive must exist before the rows run: "wrong password" offers it "no" instead of
        // "Segreto", and "information" reads it with no password. A failure here makes Qt Test
        // skip the test functions.
        QCOMPARE(runVlpak(m_dir.path(), {u"pack"_s, u"--password-stdin"_s, u"in.txt"_s, u"segreta.pak"_s}, "Segreto\n")
                     .status,
            0);
    }

    void cleanupTestCase() { translateLibraryTextsWith(nullptr); }

    void englishTexts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("help") << QStringList{u"--help"_s} << QByteArray() << 0
                              << QByteArray("usage:\n  vlpak pack [--author NAME] [--email ADDR] [--password-stdin]")
                              << QByteArray();
        QTest::newRow("wrong password") << QStringList{u"unpack"_s, u"--password-stdin"_s, u"segreta.pak"_s,
            u"out.txt"_s} << QByteArray("no\n")
                                        << 1 << QByteArray()
                                        << QByteArray("vlpak: The password you entered is wrong!\n");
        QTest::newRow("misuse") << QStringList{u"info"_s} << QByteArray() << 2 << QByteArray()
                                << QByteArray("vlpak: wrong number of arguments (see vlpak --help)\n");
        // Only the start of the output is given, because the packing date after it varies. Author
        // and e-mail are blank as initTestCase packed without --author or --email.
        QTest::newRow("information") << QStringList{u"info"_s, u"segreta.pak"_s} << QByteArray() << 0
                                     << QByteArray("Author:      \nE-mail:      \nPacked:      ") << QByteArray();
        QTest::newRow("library error") << QStringList{u"pack"_s, u"cjk.txt"_s, u"out.pak"_s} << QByteArray() << 1
                                       << QByteArray()
                                       << QByteArray("vlpak: cjk.txt: Line 2: the character \"\xE4\xB8\xAD\" has no "
                                                     "equivalent in Windows-1252\n");
        QTest::newRow("library rule") << QStringList{u"import-fortune"_s, u"lunga"_s, u"out.pak"_s} << QByteArray() << 0
                                      << QByteArray("1 imported, 1 skipped\n")
                                      << QByteArray("lunga:1: skipped: text longer than 253 characters\n");
        QTest::newRow("runtime library error") << QStringList{u"info"_s, u"none.pak"_s} << QByteArray() << 1
                                               << QByteArray() << QByteArray("vlpak: Cannot open file none.pak\n");
    }
    void englishTexts()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        translateLibraryTextsWith(&m_english);
        const VlpakResult r = runVlpak(m_dir.path(), args, input);
        // Taken back before the checks: a failing QCOMPARE returns from the function at once and
        // would leave the translator in place for the rows after it.
        translateLibraryTextsWith(nullptr);
        QCOMPARE(r.status, status);
        // Expected output counts as a prefix, so long or dated output can be checked by its
        // beginning. An empty prefix would match anything, so the second half demands that an
        // empty expectation meets empty output.
        QVERIFY2(r.out.startsWith(out) && (!out.isEmpty() || r.out.isEmpty()), r.out.constData());
        QCOMPARE(r.err, err);
        QFile::remove(path(u"out.pak"_s));
    }

    // The program itself takes the language from the session's variables, in
    // the order the C library reads them: LC_ALL, then LC_MESSAGES, then LANG;
    // LANGUAGE lists the languages wanted ahead of them.
    void theProgramFollowsTheSession_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QByteArray>("usage");
        const QByteArray english("usage:\n");
        const QByteArray italian("uso:\n");
        QTest::newRow("English") << QStringList{u"LANG=en_US.UTF-8"_s} << english;
        QTest::newRow("Italian") << QStringList{u"LANG=it_IT.UTF-8"_s} << italian;
        // The C and POSIX locales name no language, and the program then speaks Italian, as it
        // does with no variable set; a language it has no texts for, such as German below, gets
        // English instead.
        QTest::newRow("C") << QStringList{u"LANG=C"_s} << italian;
        QTest::newRow("C.UTF-8") << QStringList{u"LANG=C.UTF-8"_s} << italian;
        QTest::newRow("POSIX") << QStringList{u"LC_ALL=POSIX"_s} << italian;
        QTest::newRow("nothing set") << QStringList{} << italian;
        QTest::newRow("no translation") << QStringList{u"LANG=de_DE.UTF-8"_s} << english;
        QTest::newRow("LC_ALL over LANG") << QStringList{u"LANG=de_DE.UTF-8"_s, u"LC_ALL=it_IT.UTF-8"_s} << italian;
        QTest::newRow("LC_ALL C over LANG") << QStringList{u"LANG=en_US.UTF-8"_s, u"LC_ALL=C"_s} << italian;
        QTest::newRow("LC_MESSAGES over LANG")
            << QStringList{u"LANG=it_IT.UTF-8"_s, u"LC_MESSAGES=en_GB.UTF-8"_s} << english;
        QTest::newRow("LC_ALL over LC_MESSAGES")
            << QStringList{u"LC_MESSAGES=en_GB.UTF-8"_s, u"LC_ALL=it_IT.UTF-8"_s} << italian;
        QTest::newRow("LANGUAGE first") << QStringList{u"LANG=it_IT.UTF-8"_s, u"LANGUAGE=en_GB:it"_s} << english;
        QTest::newRow("LC_MESSAGES over LANG C") << QStringList{u"LANG=C"_s, u"LC_MESSAGES=en_GB.UTF-8"_s} << english;
        QTest::newRow("LANGUAGE unread under C") << QStringList{u"LANG=C.UTF-8"_s, u"LANGUAGE=en_US:en"_s} << italian;
        // German has no texts and is stepped over; Italian, next in the list, wins over the
        // English of LANG.
        QTest::newRow("LANGUAGE, first spoken") << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=de:it"_s} << italian;
    }
    void theProgramFollowsTheSession()
    {
        QFETCH(QStringList, variables);
        QFETCH(QByteArray, usage);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The host's own LC_ALL or LC_MESSAGES would outrank a row's LANG, and "nothing set" needs
        // them gone. keys() returns a separate list, so removing while looping does not disturb
        // the loop.
        for (const QString& name : environment.keys())
            if (name == u"LANG"_s || name == u"LANGUAGE"_s || name.startsWith(u"LC_"_s))
                environment.remove(name);
        for (const QString& variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(VELARIA_BIN_DIR "/vlpak"), {u"--help"_s});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(out.startsWith(usage), out.constData());
    }
};

QTEST_GUILESS_MAIN(TestVlpakLanguages)
#include "tst_vlpak_languages.moc"
