#include "single_instance.h"

#include "qt_text.h"

#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char kWakeUp[] = "wake\n";

// The user's runtime folder; without one (no XDG_RUNTIME_DIR, and the folder
// Qt falls back on taken by another user) the shared temporary folder, where
// `shared` says the names must tell the users apart.
QString runtimeFolder(bool& shared)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    shared = folder.isEmpty();
    if (shared)
        folder = QDir::tempPath();
    return folder;
}

// Only a file of this user's, of the kind expected, counts: in a folder that
// others may write to, anyone could plant a lock naming a live process, or a
// socket of their own, and keep the user's program from starting.
bool isOwnFile(const QString& path, mode_t kind)
{
    struct stat info
    { };
    return ::lstat(toNative(path).c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Keeps the name usable as a file name on every system.
QString fileSafe(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : u'_';
    return safe;
}

// False when the path does not fit a socket address.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const std::string native = toNative(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (native.empty() || native.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.data(), native.size());
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_baseName(fileSafe(name))
{
    bool shared = false;
    m_folder = runtimeFolder(shared);
    if (shared)
        m_baseName += u'-' + QString::number(::geteuid());
}

SingleInstance::~SingleInstance()
{
    closeServer();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::lockFilePath() const
{
    return m_folder + u'/' + m_baseName + u".lock"_s;
}

QString SingleInstance::serverPath() const
{
    return m_folder + u'/' + m_baseName + u".socket"_s;
}

bool SingleInstance::claim()
{
    if (m_lock && m_lock->isLocked())
        return true;
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // The lock lives as long as the program; only a dead owner's lock is stale.
    m_lock->setStaleLockTime(0);
    const mode_t previousMask = ::umask(077); // nobody else may rewrite it
    const bool locked = m_lock->tryLock(0);
    ::umask(previousMask);
    if (!locked) {
        m_lock.reset();
        struct stat planted
        { };
        if (::lstat(toNative(lockFilePath()).c_str(), &planted) == 0 && !isOwnFile(lockFilePath(), S_IFREG)) {
            // Not ours to obey: the program runs, alone or not, rather than not at all.
            const QString line = QCoreApplication::translate("SingleInstance",
                "%1: %2 non appartiene a questo utente; il programma si avvia senza controllare se è già aperto")
                                     .arg(QCoreApplication::applicationName(), lockFilePath());
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
            return true;
        }
        return false;
    }

    // Without a socket the program still runs alone; it just cannot be woken.
    sockaddr_un address;
    if (!socketAddress(serverPath(), address))
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    // We own the name, so any socket file left behind belongs to a dead copy.
    ::unlink(address.sun_path);
    const mode_t previous = ::umask(077); // only this user may wake us
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return true;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::closeServer()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    sockaddr_un address;
    if (socketAddress(serverPath(), address))
        ::unlink(address.sun_path);
}

bool SingleInstance::wakeRunning(int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(serverPath(), address) || !isOwnFile(serverPath(), S_IFSOCK))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (sent)
        sent = ::send(fd, kWakeUp, sizeof kWakeUp - 1, MSG_NOSIGNAL) == ssize_t(sizeof kWakeUp - 1);
    ::close(fd);
    return sent;
}

void SingleInstance::onConnection()
{
    // Each connection counts as one wake-up; nothing it sends is read or interpreted.
    bool woken = false;
    for (;;) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            break;
        ::close(client);
        woken = true;
    }
    if (woken)
        emit wakeUpRequested();
}
