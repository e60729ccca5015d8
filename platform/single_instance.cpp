#include "single_instance.h"

#include "qt_text.h"

#include <cstring>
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

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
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
    , m_folder(runtimeFolder())
    , m_baseName(fileSafe(name))
{ }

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
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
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
    if (!socketAddress(serverPath(), address))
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
