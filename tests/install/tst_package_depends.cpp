// The Debian package's own dependencies (those shlibdeps cannot see) against
// what the programs really open: the viewer is run with its music and every
// file it opens is traced. The packages of what it loads past the dynamic
// linker must be declared, and every declared package must own something the
// viewer opened.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray runAndRead(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput();
}

// The groups of alternatives in the package's declared Depends, as the build's
// CPack configuration holds them; version constraints left out.
QList<QStringList> declaredDepends()
{
    QFile config(QStringLiteral(VELARIA_BUILD_DIR "/CPackConfig.cmake"));
    if (!config.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(u"set\\(CPACK_DEBIAN_PACKAGE_DEPENDS \"([^\"]*)\"\\)"_s);
    const auto match = line.match(QString::fromUtf8(config.readAll()));
    QList<QStringList> groups;
    for (const QString& group : match.captured(1).split(u',', Qt::SkipEmptyParts)) {
        QStringList names;
        for (const QString& alternative : group.split(u'|'))
            names << alternative.trimmed().section(u' ', 0, 0);
        groups << names;
    }
    return groups;
}

// The packages that own the files; files no package owns are left out.
QMap<QString, QString> ownersOf(const QStringList& files)
{
    QMap<QString, QString> owners; // file -> package
    if (files.isEmpty())
        return owners;
    // dpkg knows merged-/usr libraries by their /lib path.
    QStringList queried = files;
    for (const QString& file : files)
        if (file.startsWith(u"/usr/lib/"_s))
            queried << file.mid(4);
    const QByteArray out = runAndRead(u"dpkg-query"_s, QStringList{u"-S"_s} + queried);
    for (const QByteArray& raw : out.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype colon = line.indexOf(u": "_s);
        if (colon <= 0 || line.contains(u", "_s)) // a folder several packages share
            continue;
        QString file = line.mid(colon + 2);
        if (!files.contains(file))
            file = u"/usr"_s + file;
        owners.insert(file, line.left(colon).section(u':', 0, 0));
    }
    return owners;
}

} // namespace

class TestPackageDepends : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // Every existing file the viewer opens while it starts and plays its music.
    QStringList filesTheViewerOpens()
    {
        const QString folder = m_root.filePath(u"program"_s);
        QDir().mkpath(folder);
        QDir().mkpath(m_root.filePath(u"home"_s));
        QDir().mkpath(m_root.filePath(u"runtime"_s));
        QFile::setPermissions(m_root.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(VELARIA_BIN_DIR "/velaria"), folder + u"/velaria"_s);
        QFile::copy(QStringLiteral(VELARIA_BIN_DIR "/music.mid"), folder + u"/music.mid"_s);
        QFile::copy(QStringLiteral(VELARIA_BIN_DIR "/velaria.pak"), folder + u"/velaria.pak"_s);
        QFile settings(folder + u"/velaria.INI"_s);
        if (!settings.open(QIODevice::WriteOnly))
            return {};
        settings.write(
            "[Impostazioni]\nChiudi automaticamente=1\nChiudi automaticamente dopo=4\nRiproduci musica=1\nSfondo=\n");
        settings.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_root.filePath(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_root.filePath(u"home/config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_root.filePath(u"home/data"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_root.filePath(u"runtime"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        env.remove(u"SDL_SOUNDFONTS"_s);
        const QString trace = m_root.filePath(u"trace"_s);
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.start(u"strace"_s,
            {u"-f"_s, u"-qq"_s, u"-e"_s, u"trace=open,openat"_s, u"-e"_s, u"status=successful"_s, u"-o"_s, trace,
                folder + u"/velaria"_s});
        if (!viewer.waitForFinished(30000)) {
            viewer.kill();
            viewer.waitForFinished();
        }

        QFile traced(trace);
        if (!traced.open(QIODevice::ReadOnly))
            return {};
        QSet<QString> files;
        const QRegularExpression opened(u"open(?:at)?\\((?:[^,]*, )?\"([^\"]+)\""_s);
        for (const QByteArray& raw : traced.readAll().split('\n')) {
            const auto match = opened.match(QString::fromUtf8(raw));
            if (!match.hasMatch())
                continue;
            const QFileInfo info(match.captured(1));
            if (info.isFile())
                files.insert(info.canonicalFilePath());
        }
        return QStringList(files.begin(), files.end());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(u"strace"_s).isEmpty(), "strace is not installed");
    }

    void theDeclaredPackagesAreWhatTheViewerOpens()
    {
        const QList<QStringList> declared = declaredDepends();
        QVERIFY(!declared.isEmpty());
        const QStringList opened = filesTheViewerOpens();
        QVERIFY(!opened.isEmpty());
        const auto mustHaveOpened = [&opened](const char* part) {
            return std::any_of(
                opened.begin(), opened.end(), [part](const QString& f) { return f.contains(QLatin1String(part)); });
        };
        // The run went as far as the music and the translated dialogs' texts.
        QVERIFY(mustHaveOpened("libfluidsynth"));
        QVERIFY(mustHaveOpened(".sf2"));
        QVERIFY(mustHaveOpened("qtbase_it.qm"));

        QStringList mine;
        for (const QString& file : opened)
            if (!file.startsWith(m_root.path()))
                mine << file;
        const QMap<QString, QString> owners = ownersOf(mine);
        QSet<QString> declaredNames;
        for (const QStringList& group : declared)
            for (const QString& name : group)
                declaredNames.insert(name);

        // What the program loads on its own, past the dynamic linker (the music's
        // libraries and synthesizer, the sound font, Qt's Italian texts), comes
        // from declared packages.
        const QStringList loadedByTheProgram{
            u"/libSDL2-2.0.so"_s, u"/libSDL2_mixer-2.0.so"_s, u"/libfluidsynth.so"_s, u".sf2"_s, u"/qtbase_it.qm"_s};
        QStringList undeclared;
        for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
            const QString& file = it.key();
            const bool own = std::any_of(loadedByTheProgram.begin(), loadedByTheProgram.end(),
                [&file](const QString& part) { return file.contains(part); });
            if (own && !declaredNames.contains(it.value()))
                undeclared << it.value() + u" ("_s + file + u')';
        }
        QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(u", "_s)));

        // Nothing declared goes unused: each group has a package whose file was opened.
        const QList<QString> ownerList = owners.values();
        const QSet<QString> used(ownerList.begin(), ownerList.end());
        QStringList unused;
        for (const QStringList& group : declared)
            if (std::none_of(group.begin(), group.end(), [&used](const QString& name) { return used.contains(name); }))
                unused << group.join(u" | "_s);
        QVERIFY2(unused.isEmpty(), qPrintable(unused.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestPackageDepends)
#include "tst_package_depends.moc"
