#pragma once

// What the start-up benchmarks share: folders of their own for each probe,
// the bundled program folder, and one timed run of a probe program.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace probe {

struct Sample
{
    double seconds = 0;
    double peakKiB = 0;
    double cpuMs = 0; // processor time of the probe up to its first frame
    bool ok = false;
};

// Folders of their own for each run, so the probes find no running viewer and
// touch no real settings. The runtime folder is in memory, as a login
// session's is (the single-instance lock is synced to it).
struct ProbeFolders
{
    QTemporaryDir home;
    QTemporaryDir runtime{QFileInfo::exists(QStringLiteral("/dev/shm"))
            ? QStringLiteral("/dev/shm/velaria-bench-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/rt-XXXXXX")};
};

inline QProcessEnvironment probeEnvironment(
    const ProbeFolders& folders, const QString& platform = QStringLiteral("offscreen"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QFile::setPermissions(
        folders.runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders.runtime.path());
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
        const QString folder = folders.home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(folder);
        env.insert(QString::fromLatin1(name), folder);
    }
    return env;
}

inline Sample runProbe(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    Sample sample;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return sample;
    QByteArray line;
    while (!line.contains('\n') && process.waitForReadyRead(30000))
        line += process.readAllStandardOutput();
    sample.seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(10000);
    if (line.startsWith("first-frame ")) {
        const QList<QByteArray> fields = line.mid(12).trimmed().split(' ');
        sample.peakKiB = fields.value(0).toDouble();
        sample.cpuMs = fields.value(1).toDouble() / 1000;
        sample.ok = true;
    }
    return sample;
}

inline const QString kBareProbe = QStringLiteral(PROBE_DIR "/bare_first_frame_probe");
inline const QString kViewerProbe = QStringLiteral(PROBE_DIR "/viewer_first_frame_probe");

// A program folder holding the bundled archive, music and default skin, as installed.
struct ViewerFolder
{
    QTemporaryDir dir;
    ViewerFolder()
    {
        const QDir bin(QStringLiteral(VELARIA_BIN_DIR));
        for (const char* name : {"velaria.pak", "music.mid"})
            QFile::copy(bin.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name)));
        const QString skin = QStringLiteral("artistic");
        QDir(dir.path()).mkdir(skin);
        const QDir shipped(bin.filePath(skin));
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), dir.filePath(skin + QLatin1Char('/') + file));
    }
};

} // namespace probe
