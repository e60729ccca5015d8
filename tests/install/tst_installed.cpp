// The programs as a user gets them from `cmake --install`: installed into a
// temporary prefix that is then made read-only, and run with HOME and the XDG
// folders in a temporary home.

#include "autostart.h"
#include "seams.h"
#include "viewer_window.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Installs the built programs into a temporary prefix, takes away its write permission and drives
// them from there, mostly as child processes and once as a window inside this process.
// initTestCase fills the prefix, the home and the environment that the later slots share; run
// hands that environment to each child, so a test alters a child's session by editing
// m_environment. Qt Test runs the slots in order of declaration, and the window test must come
// before the one that writes settings, since it expects no settings folder yet. cleanupTestCase
// compares the prefix with the state noted after the install.
class DayClock : public Clock
{
public:
    // The same day as the --date 2024-07-14 given to vlpak, so that the window and the command
    // pick the same entry.
    QDateTime now() const override { return QDateTime(QDate(2024, 7, 14), QTime(9, 0)); }
};

struct Run
{
    // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0 covers
    // these cases too.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// What a run printed, for a failure message.
QByteArray printed(const Run& run)
{
    return run.out + run.err;
}

// A file that can't be opened gives a marker instead of an empty array, so the failure message
// tells it apart from an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestInstalled : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_prefix;
    QString m_home;
    // Passed to every child by run. A change made here by one test reaches the following ones
    // unless it is undone.
    QProcessEnvironment m_environment;
    QStringList m_prefixBefore;

    // Valid only once initTestCase has set m_home. The children get this path as XDG_CONFIG_HOME,
    // and the tests look for the settings under the same path.
    QString config() const { return m_home + u"/config"_s; }
    QString data() const { return m_home + u"/data"_s; }

    // Blocks until the program ends or timeoutMs has passed. The child starts in m_home, so that
    // folder must exist before the first call, and files it writes by relative path land in the
    // temporary home.
    Run run(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(m_home);
        process.start(program, arguments);
        Run result;
        if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
            process.kill();
            // Waits for the killed child to be gone before the QProcess is destroyed. Output
            // gathered up to then is dropped in favour of the message below.
            process.waitForFinished();
            result.err = "did not finish: " + program.toUtf8();
            return result;
        }
        // The exit code means nothing after a crash, so a crash is reported as -1.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Every file under the prefix with its size and time, to show that nothing there changed.
    QStringList prefixState() const
    {
        QStringList state;
        // Folders and hidden entries are listed too: a file added or removed also changes the time
        // of the folder that holds it.
        QDirIterator it(m_prefix, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            state << u"%1 %2 %3"_s.arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        }
        // The iterator promises no order, and the two lists are compared element by element.
        state.sort();
        return state;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.filePath(u"prefix"_s);
        m_home = m_root.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(QDir().mkpath(m_root.filePath(u"runtime"_s)));
        // The XDG rules want the runtime folder open to its owner alone, and Qt warns about other
        // permissions; such a warning would mix with the error output of the programs.
        QFile::setPermissions(m_root.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Starts from the real environment so that PATH still finds chmod, man and the validators;
        // only the entries below are replaced.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"HOME"_s, m_home);
        m_environment.insert(u"XDG_CONFIG_HOME"_s, config());
        m_environment.insert(u"XDG_DATA_HOME"_s, data());
        m_environment.insert(u"XDG_CACHE_HOME"_s, m_home + u"/cache"_s);
        m_environment.insert(u"XDG_RUNTIME_DIR"_s, m_root.filePath(u"runtime"_s));
        // The viewer started as a child needs neither a display nor, with the next entry, a sound
        // device.
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);

        const Run install = run(QStringLiteral(VELARIA_CMAKE),
            {u"--install"_s, QStringLiteral(VELARIA_BUILD_DIR), u"--prefix"_s, m_prefix});
        QVERIFY2(install.status == 0, printed(install).constData());
        // Folders lose write permission as well, so an ordinary user can't create files in them.
        // Root isn't held back by this, and then the comparison in cleanupTestCase is what shows a
        // write.
        QCOMPARE(run(u"chmod"_s, {u"-R"_s, u"a-w"_s, m_prefix}).status, 0);
        m_prefixBefore = prefixState();

        // This process plays the user's session too, for the window shown in it.
        for (const QString& name : {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s})
            qputenv(name.toUtf8().constData(), m_environment.value(name).toUtf8());
    }

    void cleanupTestCase()
    {
        QCOMPARE(prefixState(), m_prefixBefore);
        // Writable again, so that the temporary folder can go.
        run(u"chmod"_s, {u"-R"_s, u"u+w"_s, m_prefix});
    }

    // Paths are relative to the prefix. The failing one is itself the message, and a folder in
    // place of a file fails too.
    void theInstallHoldsWhatTheDesktopNeeds()
    {
        for (const char* file : {"bin/velaria", "bin/vledit", "bin/vlpak", "share/velaria/velaria.pak",
                 "share/velaria/music.mid", "share/velaria/skins/artistic/skin.ini",
                 "share/velaria/skins/night/window.bmp", "share/applications/it.quorvan.velaria.desktop",
                 "share/applications/it.quorvan.vledit.desktop", "share/metainfo/it.quorvan.velaria.metainfo.xml",
                 "share/mime/packages/velaria.xml", "share/icons/hicolor/48x48/apps/velaria.png",
                 "share/icons/hicolor/256x256/apps/vledit.png", "share/icons/hicolor/scalable/apps/velaria.svg",
                 "share/man/man1/velaria.1.gz", "share/man/man1/vledit.1.gz", "share/man/man1/vlpak.1.gz",
                 "share/man/it/man1/velaria.1.gz", "share/man/it/man1/vledit.1.gz", "share/man/it/man1/vlpak.1.gz",
                 "share/doc/velaria/index.html", "share/doc/velaria/index.en.html"})
            QVERIFY2(QFileInfo(m_prefix + u'/' + QString::fromLatin1(file)).isFile(), file);
    }

    // man-db picks the page of the session's language: the Italian translation
    // for an Italian session, the English page for any other. The two locales are
    // built into a folder of the test's own, so that the system needs neither.
    void manShowsThePageInTheSessionsLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        // The path expected below share/man; header is a text expected in the first line of the
        // shown page.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("header");
        QTest::newRow("English") << u"en_US.UTF-8"_s << u"man1/vlpak.1.gz"_s << u"User Commands"_s;
        QTest::newRow("Italian") << u"it_IT.UTF-8"_s << u"it/man1/vlpak.1.gz"_s << u"Comandi utente"_s;
        // The C locale is part of the C library, so nothing is built for this row.
        QTest::newRow("C") << u"C"_s << u"man1/vlpak.1.gz"_s << u"User Commands"_s;
    }

    void manShowsThePageInTheSessionsLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, page);
        QFETCH(QString, header);
        if (QStandardPaths::findExecutable(u"man"_s).isEmpty()
            || QStandardPaths::findExecutable(u"localedef"_s).isEmpty()
            || !QFileInfo::exists(u"/usr/share/i18n/locales/it_IT"_s))
            QSKIP("needs man-db, localedef and the locale sources");
        const QString locales = m_root.filePath(u"locales"_s);
        // The folder outlives a row, so a locale already built there is used again.
        if (lang != u"C"_s && !QFileInfo::exists(locales + u'/' + lang)) {
            QVERIFY(QDir().mkpath(locales));
            // The source name is the part before the dot: it_IT.UTF-8 is built from it_IT, while
            // the result keeps the full name that LANG asks for.
            const Run made
                = run(u"localedef"_s, {u"-i"_s, lang.section(u'.', 0, 0), u"-f"_s, u"UTF-8"_s, locales + u'/' + lang});
            QVERIFY2(made.status == 0, printed(made).constData());
        }
        const QProcessEnvironment saved = m_environment;
        // A failing check returns from the function at once, so the guard, not a last line, puts
        // the environment back for the next row and test.
        const auto restore = qScopeGuard([this, saved] { m_environment = saved; });
        // LC_ALL, LC_MESSAGES and LANGUAGE would win over LANG, MANPAGER over PAGER, and MANOPT
        // could add options of the user's own.
        for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s, u"MANOPT"_s, u"MANPAGER"_s})
            m_environment.remove(name);
        m_environment.insert(u"LOCPATH"_s, locales);
        m_environment.insert(u"LANG"_s, lang);
        // Replaces the search path, so a vlpak page installed on the system can't be found
        // instead.
        m_environment.insert(u"MANPATH"_s, m_prefix + u"/share/man"_s);
        m_environment.insert(u"MANWIDTH"_s, u"80"_s);
        m_environment.insert(u"PAGER"_s, u"cat"_s);

        // With -w man prints the path of the page it chose, not the page. For the Italian row that
        // must end in it/man1/vlpak.1.gz.
        const Run where = run(u"man"_s, {u"-w"_s, u"vlpak"_s});
        QVERIFY2(where.status == 0 && where.err.isEmpty(), printed(where).constData());
        QCOMPARE(QString::fromUtf8(where.out.trimmed()), m_prefix + u"/share/man/"_s + page);
        // Error output must be empty as well, since man can warn, for instance about a locale it
        // can't set, and still exit with 0.
        const Run shown = run(u"man"_s, {u"vlpak"_s});
        QVERIFY2(shown.status == 0 && shown.err.isEmpty(), printed(shown).constData());
        QVERIFY2(QString::fromUtf8(shown.out).section(u'\n', 0, 0).contains(header), shown.out.constData());
    }

    void desktopFilesAndMetainfoValidate()
    {
        const QString applications = m_prefix + u"/share/applications/"_s;
        const Run desktop = run(u"desktop-file-validate"_s,
            {applications + u"it.quorvan.velaria.desktop"_s, applications + u"it.quorvan.vledit.desktop"_s});
        // The validator can print remarks and still exit with 0, so its output has to be empty
        // too. A missing tool gives -1 and fails the test, unlike the man test, which skips.
        QVERIFY2(desktop.status == 0 && desktop.out.isEmpty(), printed(desktop).constData());
        const QString metainfo = m_prefix + u"/share/metainfo/"_s;
        const Run appstream = run(u"appstreamcli"_s,
            {u"validate"_s, u"--no-net"_s, u"--pedantic"_s, metainfo + u"it.quorvan.velaria.metainfo.xml"_s,
                metainfo + u"it.quorvan.vledit.metainfo.xml"_s});
        QVERIFY2(appstream.status == 0, printed(appstream).constData());
    }

    // The entries speak English by default and carry the Italian texts as
    // translations, which an Italian desktop shows; none is left untranslated.
    void desktopTextsHaveTheirItalianTranslation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("velaria") << u"it.quorvan.velaria"_s;
        QTest::newRow("vledit") << u"it.quorvan.vledit"_s;
    }

    void desktopTextsHaveTheirItalianTranslation()
    {
        QFETCH(QString, id);
        QMap<QString, QString> keys;
        for (const QByteArray& line : readAll(m_prefix + u"/share/applications/"_s + id + u".desktop"_s).split('\n')) {
            // Cuts at the first equals sign, so a value may hold others: Name[it]=a=b gives the
            // key Name[it] and the value a=b. Group headers and blank lines have none and are
            // passed over.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        for (const QString& key : {u"Name"_s, u"GenericName"_s, u"Comment"_s, u"Keywords"_s}) {
            // A missing key reads as an empty string, so it fails here just as an empty value
            // does.
            QVERIFY2(!keys.value(key).isEmpty(), qPrintable(key));
            // A name that is the same in both languages needs no translation.
            if (key != u"Name"_s || keys.contains(key + u"[it]"_s))
                QVERIFY2(!keys.value(key + u"[it]"_s).isEmpty() && keys.value(key + u"[it]"_s) != keys.value(key),
                    qPrintable(key));
        }

        // In the metainfo every summary and description paragraph is followed by its Italian translation.
        QXmlStreamReader xml(readAll(m_prefix + u"/share/metainfo/"_s + id + u".metainfo.xml"_s));
        // Tags in document order, with the language in front when there is one, such as summary,
        // it:summary, p, it:p.
        QStringList texts;
        // Parsing stops at an error as well as at the end; hasError after the loop tells the two
        // apart.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.name().toString();
            if (name == u"summary"_s || name == u"p"_s || name == u"name"_s) {
                const QString lang = xml.attributes().value(u"xml:lang"_s).toString();
                // Reads on to the closing tag. A child element inside the text is an error for
                // readElementText, and so shows up in hasError.
                QVERIFY(!xml.readElementText().simplified().isEmpty());
                texts << (lang.isEmpty() ? name : lang + u':' + name);
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        texts.removeAll(u"name"_s); // the name may be the same in both languages
        texts.removeAll(u"it:name"_s);
        // At least two pairs, such as the summary and one paragraph, so that the loop below can't
        // pass on an empty list.
        QVERIFY(texts.size() >= 4);
        for (qsizetype i = 0; i < texts.size(); i += 2) {
            QVERIFY2(!texts.at(i).contains(u':'), qPrintable(texts.join(u' ')));
            // Past the end value gives an empty string, so a last text without its translation
            // fails here instead of reading out of range.
            QCOMPARE(texts.value(i + 1), u"it:"_s + texts.at(i));
        }
    }

    // A bundled archive renamed to x.bin is still known by its signature.
    void theArchiveTypeIsFoundBySignature()
    {
        // XDG_DATA_HOME points to data(), so a type registered here is seen by the children and
        // the system's own database stays untouched.
        const QString packages = data() + u"/mime/packages"_s;
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(m_prefix + u"/share/mime/packages/velaria.xml"_s, packages + u"/velaria.xml"_s));
        const Run update = run(u"update-mime-database"_s, {data() + u"/mime"_s});
        QVERIFY2(update.status == 0, printed(update).constData());

        const QString renamed = m_home + u"/x.bin"_s;
        QVERIFY(QFile::copy(m_prefix + u"/share/velaria/velaria.pak"_s, renamed));
        m_environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s); // xdg-mime then asks gio
        const Run query = run(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, renamed});
        QCOMPARE(query.out.trimmed(), QByteArray("application/x-velaria-archive"));
        const Run pak = run(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, m_prefix + u"/share/velaria/velaria.pak"_s});
        QCOMPARE(pak.out.trimmed(), QByteArray("application/x-velaria-archive"));
        m_environment.remove(u"XDG_CURRENT_DESKTOP"_s);
    }

    void vlpakTodayReadsTheInstalledArchive()
    {
        const Run today = run(m_prefix + u"/bin/vlpak"_s,
            {u"today"_s, u"--date"_s, u"2024-07-14"_s, m_prefix + u"/share/velaria/velaria.pak"_s});
        QVERIFY2(today.status == 0, today.err.constData());
        QVERIFY(today.out.startsWith('"'));
        // One line for the quoted text and one for the author, each ended by a newline.
        QCOMPARE(today.out.count('\n'), 2);
    }

    // The installed window shows the day's entry of the installed archive, in the
    // installed skin, and on closing makes the user's settings folder, private to them.
    void theViewerShowsTheDaysAphorism()
    {
        // Holds only while no earlier test has started the viewer or made this folder.
        QVERIFY(!QFileInfo::exists(config() + u"/velaria"_s));
        // Has to be in place before the window is built, as its texts are read right after.
        Seams::setClock(std::make_unique<DayClock>());
        ViewerOptions options;
        // The running program is the test itself, so the window is given the path of the installed
        // viewer; the Exec and TryExec lines checked below must carry it.
        options.programFile = m_prefix + u"/bin/velaria"_s;
        ViewerWindow form(options);
        const QString aphorism = form.findChild<QLabel*>(u"L"_s)->text();
        const QString author = form.findChild<QLabel*>(u"Sign"_s)->text().trimmed();
        Seams::setClock(nullptr);

        const Run today = run(m_prefix + u"/bin/vlpak"_s,
            {u"today"_s, u"--date"_s, u"2024-07-14"_s, m_prefix + u"/share/velaria/velaria.pak"_s});
        // Two routes to the same archive, the window and the command, must give the same text for
        // the same day.
        QCOMPARE(aphorism + u'\n' + author + u'\n', QString::fromUtf8(today.out));
        QCOMPARE(QString::fromStdString(form.settings().SkinName), u"artistic"_s);

        // The autostart entry names the installed icon by its theme name.
        auto* startWithSession = form.findChild<QCheckBox*>(u"CB1"_s);
        startWithSession->setChecked(true);
        form.updateAutostartEntry();
        const QByteArray entry = readAll(autostartFilePath(u"Velaria 2000"_s));
        // The newlines on both sides make the whole line match, so a longer icon name or a path
        // wouldn't pass.
        QVERIFY2(entry.contains("\nIcon=velaria\n"), entry.constData());
        QVERIFY2(entry.contains(QByteArray("\nExec=\"" + m_prefix.toUtf8() + "/bin/velaria\"\n")), entry.constData());
        // Once the program is removed, the session skips the entry.
        QVERIFY2(entry.contains(QByteArray("\nTryExec=" + m_prefix.toUtf8() + "/bin/velaria\n")), entry.constData());
        startWithSession->setChecked(false);
        form.updateAutostartEntry();

        form.close();
        const QFileInfo folder(config() + u"/velaria"_s);
        QVERIFY(folder.isDir());
        // The User flags repeat the rights of the current user and are masked out. What is left
        // must be exactly 0700; a folder with 0755 would keep the group and other bits and fail.
        QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFileInfo(folder.filePath() + u"/velaria.INI"_s).isFile());
    }

    // Started as the user starts it, the viewer keeps its settings in the user's folder.
    void theViewerSavesItsSettingsUnderXdgConfigHome()
    {
        const QString settings = config() + u"/velaria/velaria.INI"_s;
        // The window test before this one leaves a settings file; the result is ignored because
        // there may be none.
        QFile::remove(settings);
        QVERIFY(QDir().mkpath(config() + u"/velaria"_s));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These settings make the viewer close by itself, so run sees it end within its 30
        // seconds; otherwise it would be killed and reported as -1.
        file.write(
            "[Impostazioni]\r\nChiudi automaticamente=1\r\nChiudi automaticamente dopo=1\r\nRiproduci musica=0\r\n");
        // Flushes the text to disk before the viewer starts and reads it.
        file.close();

        const Run viewer = run(m_prefix + u"/bin/velaria"_s, {});
        QVERIFY2(viewer.status == 0, viewer.err.constData());
        const QByteArray written = readAll(settings);
        // Neither this key nor the section and path checked next were in the file written above,
        // so finding them shows that the viewer saved it.
        QVERIFY2(written.contains("Sfondo=artistic"), written.constData());
        QVERIFY2(written.contains("[Generale]"), written.constData());
        QVERIFY2(written.contains(QByteArray("Database velaria=" + m_prefix.toUtf8() + "/share/velaria/velaria.pak")),
            written.constData());
        QVERIFY(!QFileInfo::exists(m_prefix + u"/bin/velaria.INI"_s));
    }
};

// The application object is made before initTestCase runs, so this process takes its platform
// plugin from the outer environment; the offscreen setting in m_environment reaches only the
// children.
QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
