#include "editor_paths.h"

#include "paths.h"
#include "program_places.h"
#include "qt_text.h"

#include <algorithm>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

EditorPaths EditorPaths::ofProgram()
{
    const ProgramPlaces places = RunningProgramPlaces();
    MakeSettingsFolder(places);
    return forPlaces(places);
}

EditorPaths EditorPaths::forPlaces(const ProgramPlaces& places)
{
    QString start = fromNative(places.documentsFolder);
    if (places.installed) {
        // A new user's home is often empty; the documents folder is where files are kept, when there is one.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        start = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
        if (!start.endsWith(u'/'))
            start += u'/';
    }
    return {start, fromNative(places.settingsFile), fromNative(places.dataFolder)};
}

namespace {

QString recoveryPrefix(const QString& settingsFile)
{
    const QFileInfo settings(settingsFile);
    return settings.dir().filePath(settings.completeBaseName() + u".recupero."_s);
}

// The start of this settings file's recovery files in the runtime folder, empty without one.
QString runtimeRecoveryPrefix(const QString& settingsFile)
{
    // A relative path in the variable counts as no folder at all.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (settingsFile.isEmpty() || runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return {};
    const QFileInfo settings(settingsFile);
    const QByteArray which
        = QCryptographicHash::hash(settings.absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtime).filePath(settings.completeBaseName() + u".recupero."_s + QString::fromLatin1(which) + u'.');
}

// The process number in a recovery file's name, 0 for the older name.
qint64 processOf(const QString& recoveryFile)
{
    const QStringList parts = QFileInfo(recoveryFile).fileName().split(u'.');
    return parts.size() >= 4 ? parts.at(parts.size() - 2).toLongLong() : 0;
}

// Whether the editor that wrote this file still runs: it holds the lock, which a
// run that ended (even killed) no longer does; a process number used again by
// another program does not count.
bool stillRunning(const QString& lockFile)
{
    if (!QFileInfo::exists(lockFile))
        return false;
    QLockFile probe(lockFile);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0))
        return false; // a stale lock, now removed with the probe
    return probe.error() == QLockFile::LockFailedError;
}

} // namespace

QString EditorPaths::recoveryFile() const
{
    // A user with no home has no settings file: nothing is kept aside, rather
    // than written to whatever folder the editor was started from.
    if (settingsFile.isEmpty())
        return QString();
    return recoveryPrefix(settingsFile) + QString::number(QCoreApplication::applicationPid()) + u".txt"_s;
}

QString EditorPaths::runtimeRecoveryFile() const
{
    const QString prefix = runtimeRecoveryPrefix(settingsFile);
    return prefix.isEmpty() ? QString() : prefix + QString::number(QCoreApplication::applicationPid()) + u".txt"_s;
}

QString EditorPaths::recoveryLockFile() const
{
    return lockFileOf(recoveryFile());
}

QString EditorPaths::lockFileOf(const QString& recoveryFile) const
{
    const qint64 process = processOf(recoveryFile);
    return process > 0 ? recoveryPrefix(settingsFile) + QString::number(process) + u".lock"_s : QString();
}

namespace {

// The files in `folder` named `base` (may hold wildcards), a process number and
// ".txt", whose editor has ended, into `found`.
void addEndedRuns(const EditorPaths& paths, const QDir& folder, const QString& base, QFileInfoList& found)
{
    const qint64 ownProcess = QCoreApplication::applicationPid();
    const QFileInfoList candidates
        = folder.entryInfoList({base + u"*.txt"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& candidate : candidates) {
        const QString name = candidate.fileName();
        const QString number = name.mid(name.lastIndexOf(u'.', -5) + 1).chopped(4);
        bool isNumber = false;
        const qint64 process = number.toLongLong(&isNumber);
        if (!isNumber || process <= 0 || number != QString::number(process)
            || (!base.contains(u'*') && name.size() != base.size() + number.size() + 4))
            continue;
        // This run's own number on a file at start is a run that ended with the number before.
        if (process != ownProcess && stillRunning(paths.lockFileOf(candidate.filePath())))
            continue;
        found << candidate;
    }
}

QStringList oldestFirst(QFileInfoList found)
{
    std::stable_sort(found.begin(), found.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    QStringList files;
    for (const QFileInfo& file : found)
        files << file.filePath();
    return files;
}

} // namespace

QStringList EditorPaths::recoveryFilesToOffer() const
{
    if (settingsFile.isEmpty())
        return {};
    const QFileInfo settings(settingsFile);
    QFileInfoList found;
    const QFileInfo older(settings.dir().filePath(settings.completeBaseName() + u".recupero.txt"_s));
    if (older.exists())
        found << older;
    QStringList prefixes{recoveryPrefix(settingsFile)};
    if (const QString runtime = runtimeRecoveryPrefix(settingsFile); !runtime.isEmpty())
        prefixes << runtime;
    for (const QString& prefix : prefixes) {
        const QFileInfo start(prefix);
        addEndedRuns(*this, start.dir(), start.fileName(), found);
    }
    return oldestFirst(found);
}

QString EditorPaths::recoveryFileBeside(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(u".%1.recupero.%2.txt"_s.arg(name).arg(QCoreApplication::applicationPid()));
}

QStringList EditorPaths::recoveryFilesBeside(const QString& folder, const QString& name) const
{
    if (folder.isEmpty() || settingsFile.isEmpty())
        return {};
    QFileInfoList found;
    // A name with wildcard characters of its own would match other documents' files.
    if (name.contains(u'*') || name.contains(u'?') || name.contains(u'['))
        return {};
    addEndedRuns(*this, QDir(folder), u"."_s + (name.isEmpty() ? u"*"_s : name) + u".recupero."_s, found);
    return oldestFirst(found);
}

EditorPaths EditorPaths::inFolder(const QString& folder)
{
    const QString withSeparator = fromNative(WithTrailingSeparator(toNative(folder)));
    // The settings file's name is the one the program reads and writes: it stays.
    return {withSeparator, withSeparator + u"vledit.INI"_s, withSeparator};
}
