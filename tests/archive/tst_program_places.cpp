/*
 * Builds small file trees in a temporary folder and checks which settings, data, skin, documents
 * and guide paths are derived from them. A program counts as installed or portable by what lies
 * around its file, and the other paths follow from that. The table test passes the environment and
 * the account's home as callbacks, so a row can describe any user without changing the real
 * process. The remaining tests ask about the running test program itself, or fill a ProgramPlaces
 * by hand and check one function that uses it. No state passes from one test to another.
 */
#include "program_places.h"

#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

using Environment = QMap<QString, QString>;
// Lets a table column hold the map. The alias is needed here: written out, the comma in
// QMap<QString, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(Environment)

// Not a variable: in a table's environment, the home the password database gives.
const QString kAccountHome = QStringLiteral("(password database)");

// Where each program keeps its files, decided by what lies around the program
// file. Paths in the table are relative to a temporary root; "~" is HOME.
class TestProgramPlaces : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with places() by the "_data" suffix and runs that slot once for each row.
    void places_data()
    {
        // Each row streams its values in the order of these columns and with exactly their types,
        // so an empty text has to be written QString() and not "". places() fetches them by name.
        QTest::addColumn<QStringList>("layout"); // files and (ending in '/') folders to make
        QTest::addColumn<QString>("program");
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("skins");
        QTest::addColumn<QString>("documents");

        // "~/conf" and "~/data" differ from the XDG defaults, so a result below them proves that
        // the variable was used. places() turns the "~" into the temporary home before the program
        // code sees it.
        const Environment xdg{
            {u"HOME"_s, u"~"_s}, {u"XDG_CONFIG_HOME"_s, u"~/conf"_s}, {u"XDG_DATA_HOME"_s, u"~/data"_s}};
        // Without the two XDG variables the results must fall back to ~/.config and
        // ~/.local/share.
        const Environment homeOnly{{u"HOME"_s, u"~"_s}};
        // The smallest tree that counts as installed: the program in a folder named bin, with
        // share/velaria beside that folder.
        const QStringList installedLayout{u"usr/bin/velaria"_s, u"usr/share/velaria/skins/"_s};

        // The XDG variables are set here too, yet a portable program ignores them: settings, data,
        // skins and documents all stay in its own folder.
        QTest::newRow("portable folder") << QStringList{u"app/velaria"_s} << u"app/velaria"_s << xdg << false
                                         << u"app/velaria.INI"_s << u"app/"_s << QStringList{u"app/"_s} << u"app/"_s;
        // With the root /tmp/t, "~/conf" becomes /tmp/t/home/conf and the settings file
        // /tmp/t/home/conf/velaria/velaria.INI. The order of the skin folders matters: the user's
        // own comes before the shared one, and the lists are compared in order.
        QTest::newRow("installed") << installedLayout << u"usr/bin/velaria"_s << xdg << true
                                   << u"~/conf/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
                                   << QStringList{u"~/data/velaria/skins/"_s, u"usr/share/velaria/skins/"_s} << u"~/"_s;
        // The settings file takes the name of the program file, vledit.INI, while the folders keep
        // the name velaria, so both programs share data and skins.
        QTest::newRow("installed editor")
            << QStringList{u"usr/bin/vledit"_s, u"usr/share/velaria/"_s} << u"usr/bin/vledit"_s << xdg << true
            << u"~/conf/velaria/vledit.INI"_s << u"usr/share/velaria/"_s
            << QStringList{u"~/data/velaria/skins/"_s, u"usr/share/velaria/skins/"_s} << u"~/"_s;
        // Same tree as "installed"; only the variables are missing, so any difference in the
        // result comes from the defaults.
        QTest::newRow("XDG defaults") << installedLayout << u"usr/bin/velaria"_s << homeOnly << true
                                      << u"~/.config/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
                                      << QStringList{u"~/.local/share/velaria/skins/"_s, u"usr/share/velaria/skins/"_s}
                                      << u"~/"_s;
        // Relative values are invalid by the XDG rules and ignored.
        QTest::newRow("relative XDG ignored")
            << installedLayout << u"usr/bin/velaria"_s
            << Environment{{u"HOME"_s, u"~"_s}, {u"XDG_CONFIG_HOME"_s, u"conf"_s}, {u"XDG_DATA_HOME"_s, u"data"_s}}
            << true << u"~/.config/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
            << QStringList{u"~/.local/share/velaria/skins/"_s, u"usr/share/velaria/skins/"_s} << u"~/"_s;
        // An INI file named after the program and lying beside it outweighs the share/velaria
        // folder, so the same tree that is installed above is portable here.
        QTest::newRow("settings beside an installed program keep it portable")
            << (installedLayout + QStringList{u"usr/bin/velaria.INI"_s}) << u"usr/bin/velaria"_s << xdg << false
            << u"usr/bin/velaria.INI"_s << u"usr/bin/"_s << QStringList{u"usr/bin/"_s} << u"usr/bin/"_s;
        // A share folder alone is not enough; it must contain velaria.
        QTest::newRow("bin without share/velaria")
            << QStringList{u"opt/bin/velaria"_s, u"opt/share/"_s} << u"opt/bin/velaria"_s << xdg << false
            << u"opt/bin/velaria.INI"_s << u"opt/bin/"_s << QStringList{u"opt/bin/"_s} << u"opt/bin/"_s;
        // The counterpart of the row above: share/velaria is there, but the program's folder has
        // another name.
        QTest::newRow("share/velaria beside a folder not named bin")
            << QStringList{u"opt/programs/velaria"_s, u"opt/share/velaria/"_s} << u"opt/programs/velaria"_s << xdg
            << false << u"opt/programs/velaria.INI"_s << u"opt/programs/"_s << QStringList{u"opt/programs/"_s}
            << u"opt/programs/"_s;
        // "@" is the user's home in the password database.
        QTest::newRow("empty HOME: the password database's home")
            << installedLayout << u"usr/bin/velaria"_s << Environment{{u"HOME"_s, QString()}} << true
            << u"@/.config/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
            << QStringList{u"@/.local/share/velaria/skins/"_s, u"usr/share/velaria/skins/"_s} << u"@/"_s;
        // A relative home counts as none. Otherwise "home" would mean a different place for each
        // folder the program is started from.
        QTest::newRow("relative HOME: the password database's home")
            << installedLayout << u"usr/bin/velaria"_s << Environment{{u"HOME"_s, u"home"_s}} << true
            << u"@/.config/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
            << QStringList{u"@/.local/share/velaria/skins/"_s, u"usr/share/velaria/skins/"_s} << u"@/"_s;
        // No home anywhere: nothing is kept for the user, and nothing relative is named.
        QTest::newRow("no home folder at all")
            << installedLayout << u"usr/bin/velaria"_s
            << Environment{{u"HOME"_s, QString()}, {u"XDG_CONFIG_HOME"_s, u"conf"_s}, {kAccountHome, QString()}} << true
            << QString() << u"usr/share/velaria/"_s << QStringList{u"usr/share/velaria/skins/"_s} << u"/"_s;
        // The two user folders are decided separately. The relative account home "rel" is refused,
        // so there is no user skin folder and the documents fall back to "/", but the absolute
        // XDG_CONFIG_HOME still gives a place for the settings.
        QTest::newRow("no home folder, an absolute XDG_CONFIG_HOME")
            << installedLayout << u"usr/bin/velaria"_s
            << Environment{{u"HOME"_s, QString()}, {u"XDG_CONFIG_HOME"_s, u"~/conf"_s}, {kAccountHome, u"rel"_s}}
            << true << u"~/conf/velaria/velaria.INI"_s << u"usr/share/velaria/"_s
            << QStringList{u"usr/share/velaria/skins/"_s} << u"/"_s;
        // bin and share/velaria look installed, but the CMakeCache.txt in their common parent
        // marks a build tree, and that makes the program portable.
        QTest::newRow("build tree") << QStringList{u"build/bin/velaria"_s, u"build/share/velaria/"_s,
            u"build/CMakeCache.txt"_s}
                                    << u"build/bin/velaria"_s << xdg << false << u"build/bin/velaria.INI"_s
                                    << u"build/bin/"_s << QStringList{u"build/bin/"_s} << u"build/bin/"_s;
    }

    // Builds the row's tree, asks ProgramPlacesFor about it and compares each path as text.
    // Expected values pass through the same at() as the input, so both sides have the same root.
    void places()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, program);
        QFETCH(Environment, environment);
        QFETCH(bool, installed);
        QFETCH(QString, settings);
        QFETCH(QString, data);
        QFETCH(QStringList, skins);
        QFETCH(QString, documents);

        // Removed with everything in it when the function returns, also when a check fails
        // halfway.
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        // The record belongs to the C library and a later call may overwrite it, so the folder is
        // copied at once. A user without an entry gives null, and then an empty home.
        const passwd* user = getpwuid(getuid());
        const QString passwordHome = user ? QString::fromLocal8Bit(user->pw_dir) : QString();
        // Turns a table path into a real one. With the root /tmp/t/, "usr/bin/" gives
        // /tmp/t/usr/bin/, "~/conf" gives /tmp/t/home/conf, and "@/" gives the account's home with
        // a slash.
        const auto at = [&](const QString& relative) -> QString {
            // An empty path has to stay empty, since it stands for "no such file" in the results;
            // with the root in front it would name a folder. "/" is likewise meant as it is.
            if (relative.isEmpty() || relative.startsWith(u'/'))
                return relative;
            if (relative.startsWith(u'~'))
                return root + u"home"_s + relative.mid(1);
            if (relative.startsWith(u'@'))
                return passwordHome + relative.mid(1);
            return root + relative;
        };
        for (const QString& entry : layout) {
            // For an entry ending in '/', path() is the folder itself, so this makes it whole. For
            // a file it is the parent, and the file follows below.
            QVERIFY(QDir().mkpath(QFileInfo(at(entry)).path()));
            if (!entry.endsWith(u'/')) {
                QFile file(at(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        // Stands in for the environment. A name the row doesn't list gives an empty text, just
        // like a variable set to nothing. Only "~" is expanded: a relative value such as "conf"
        // must arrive relative, or the rows that expect it to be ignored would test nothing.
        const auto lookup = [&](const char* name) -> std::string {
            const QString value = environment.value(QString::fromLatin1(name));
            return (value.startsWith(u'~') ? at(value) : value).toStdString();
        };

        // A row that lists kAccountHome decides the answer, even with an empty value; the others
        // get the real account's home, which is what "@" expands to.
        const auto accountHome = [&]() -> std::string {
            return environment.contains(kAccountHome) ? environment.value(kAccountHome).toStdString()
                                                      : SystemAccountHome();
        };

        const ProgramPlaces places = ProgramPlacesFor(at(program).toStdString(), lookup, accountHome);
        // Compared first, because a wrong decision here would make nearly every later path differ
        // as well.
        QCOMPARE(places.installed, installed);
        // Folders are expected with a closing slash, so that a file name can be appended directly.
        QCOMPARE(QString::fromStdString(places.programFolder), QFileInfo(at(program)).path() + u'/');
        QCOMPARE(QString::fromStdString(places.settingsFile), at(settings));
        QCOMPARE(QString::fromStdString(places.dataFolder), at(data));
        QStringList foundSkins;
        for (const std::string& folder : places.skinFolders)
            foundSkins << QString::fromStdString(folder);
        QStringList expectedSkins;
        for (const QString& folder : skins)
            expectedSkins << at(folder);
        QCOMPARE(foundSkins, expectedSkins);
        QCOMPARE(QString::fromStdString(places.documentsFolder), at(documents));
        // An installed guide lies in share/doc/velaria, outside the data folder. A portable one
        // lies in doc below the data folder, for example app/doc/index.html.
        QCOMPARE(QString::fromStdString(places.guideFile),
            installed ? root + u"usr/share/doc/velaria/index.html"_s : at(data) + u"doc/index.html"_s);
        QCOMPARE(QString::fromStdString(places.englishGuideFile),
            installed ? root + u"usr/share/doc/velaria/index.en.html"_s : at(data) + u"doc/index.en.html"_s);
        // Deciding creates nothing (the real home may hold settings already).
        if (installed && !settings.startsWith(u'@') && !settings.isEmpty())
            QVERIFY(!QFileInfo::exists(QFileInfo(QString::fromStdString(places.settingsFile)).path()));
    }

    // The running program is found through its real file, links resolved; a
    // test program in the build tree is portable.
    void theRunningProgramIsItsRealFile()
    {
        // canonicalPath() resolves links in the path, so the expectation also holds when the build
        // folder is reached through one.
        const QString expected = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath() + u'/';
        const ProgramPlaces places = RunningProgramPlaces();
        QVERIFY(!places.installed);
        QCOMPARE(QString::fromStdString(places.programFolder), expected);
        // The INI file is named after the executable, so renaming this test program means changing
        // the text here.
        QCOMPARE(QString::fromStdString(places.settingsFile), expected + u"tst_program_places.INI"_s);
    }

    // The guide speaks the session's language: the first of the session's
    // languages that the product speaks, English for a language it does not
    // speak, Italian for a session that names none (C/POSIX).
    void guideFollowsTheSessionLanguage_data()
    {
        // Each row lists the session's languages in order of preference; true expects the English
        // guide, false the Italian one.
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("english");
        QTest::newRow("Italian") << QStringList{u"it-IT"_s, u"it"_s} << false;
        QTest::newRow("English") << QStringList{u"en-US"_s, u"en"_s} << true;
        QTest::newRow("British English") << QStringList{u"en-GB"_s} << true;
        // An underscore separates language and country just as a hyphen does.
        QTest::newRow("POSIX name") << QStringList{u"en_AU"_s} << true;
        QTest::newRow("upper case") << QStringList{u"EN"_s} << true;
        QTest::newRow("C") << QStringList{u"C"_s} << false;
        QTest::newRow("C.UTF-8") << QStringList{u"C.UTF-8"_s} << false;
        QTest::newRow("POSIX") << QStringList{u"POSIX"_s} << false;
        QTest::newRow("none") << QStringList{} << false;
        // One empty name counts as no language at all, the same as the empty list above.
        QTest::newRow("empty name") << QStringList{QString()} << false;
        QTest::newRow("no translation") << QStringList{u"de-DE"_s, u"de"_s} << true;
        // C leads to Italian only when no real language is named. French comes first here, so the
        // result is English.
        QTest::newRow("no translation, then C") << QStringList{u"fr_FR"_s, u"C"_s} << true;
        QTest::newRow("German, then English") << QStringList{u"de-DE"_s, u"en-US"_s} << true;
        // A language without a translation is passed over as long as a later one is spoken;
        // English as a substitute comes only after the whole list has been searched.
        QTest::newRow("German, then Italian") << QStringList{u"de-DE"_s, u"it"_s} << false;
        QTest::newRow("Italian before English") << QStringList{u"it-CH"_s, u"en-GB"_s} << false;
        QTest::newRow("English before Italian") << QStringList{u"en-IE"_s, u"it-IT"_s} << true;
        QTest::newRow("three-letter names are other languages") << QStringList{u"eng"_s, u"ita"_s} << true;
    }

    void guideFollowsTheSessionLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(bool, english);
        // Only the two guide paths are filled in, because the choice depends on nothing else in
        // the structure.
        ProgramPlaces places;
        places.guideFile = "/usr/share/doc/velaria/index.html";
        places.englishGuideFile = "/usr/share/doc/velaria/index.en.html";
        std::vector<std::string> names;
        for (const QString& language : languages)
            names.push_back(language.toStdString());
        QCOMPARE(GuideFileFor(places, names), english ? places.englishGuideFile : places.guideFile);
    }

    // The guard's path is derived from the settings file's by replacing its ending. In
    // "/a.b/velaria" the dot belongs to a folder, so nothing is cut and the ending is appended;
    // "/x/velaria.old.INI" loses only ".INI". Without a settings file there is no guard either.
    void musicGuardLiesBesideTheSettingsFile()
    {
        // Settings file → guard: the last dot of the file's own name starts what is replaced.
        const std::pair<const char*, const char*> cases[] = {{"/opt/v/velaria.INI", "/opt/v/velaria.apertura-musica"},
            {"/a.b/velaria", "/a.b/velaria.apertura-musica"}, {"/x/velaria.old.INI", "/x/velaria.old.apertura-musica"},
            {"", ""}};
        for (const auto& [settingsFile, guard] : cases) {
            ProgramPlaces places;
            places.settingsFile = settingsFile;
            QCOMPARE(places.musicGuardFile(), std::string(guard));
        }
    }

    // Runs the same call twice on one structure, changing only the installed flag. The first call
    // relies on a new ProgramPlaces being portable.
    void settingsFolderIsMadeForAnInstalledProgramOnly()
    {
        QTemporaryDir dir;
        ProgramPlaces places;
        places.settingsFile = QString(dir.path() + u"/conf/velaria/velaria.INI"_s).toStdString();
        MakeSettingsFolder(places);
        // Looks at the outermost missing folder, so even a partly made path would be noticed.
        QVERIFY(!QFileInfo::exists(dir.path() + u"/conf"_s));

        places.installed = true;
        MakeSettingsFolder(places);
        // Both conf and velaria were missing, so the call has to make parent folders too.
        const QFileInfo folder(dir.path() + u"/conf/velaria"_s);
        QVERIFY(folder.isDir());
        // Settings are private to the user: a folder with mode 0700 passes, one with 0755 fails on
        // both read bits.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
};

// Creates the QCoreApplication that applicationFilePath() needs, without requiring a display.
QTEST_GUILESS_MAIN(TestProgramPlaces)
#include "tst_program_places.moc"
