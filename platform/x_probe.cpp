/*
 * Finds out whether a server answers at an X display name by connecting to it and closing the
 * connection at once, without speaking the X protocol. xServerReachable splits the name and picks
 * a Unix socket or TCP; preferX11OnWayland uses the answer to select Qt's xcb platform, which has
 * effect only before the application object is created.
 */
#include "x_probe.h"

#include <cstddef>
#include <cstring>
#include <netdb.h>
#include <QByteArray>
#include <QtGlobal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool connectsUnix(const std::string& path, bool abstract)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // An abstract name starts with a zero byte and ends where the length says, so a counted
    // terminator would become part of it; a file path counts its terminator.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

bool connectsTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

} // namespace

bool xServerReachable(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    // A screen suffix is cut off: "localhost:10.0" gives host localhost and number 10, so port
    // 6010.
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    // At most five digits keep std::stoi within the range of int.
    if (number.empty() || number.size() > 5)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socketPath = "/tmp/.X11-unix/X" + number;
        return connectsUnix(socketPath, false) || connectsUnix(socketPath, true);
    }
    return connectsTcp(host, 6000 + std::stoi(number));
}

void preferX11OnWayland()
{
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && xServerReachable(display.toStdString()))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
