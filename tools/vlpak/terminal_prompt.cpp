/*
 * Reads a password from the controlling terminal while its echo is off. ask() opens the terminal,
 * holds an EchoOff while readLine() collects the answer, then restores echo before closing the
 * descriptor. EchoOff shares the saved settings with the signal handler through globals, so only
 * one may exist at a time.
 */
#include "terminal_prompt.h"

#include "library_text.h"

#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace vlpak {
namespace {

// A signal handler can reach only globals: the settings to restore live here
// while echo is off.
termios g_savedTerminal{};
// -1 means there is nothing to restore.
volatile std::sig_atomic_t g_terminalFd = -1;

// Raising the signal again under its default action lets the parent process see which signal ended
// this one.
void restoreTerminalAndReraise(int signal)
{
    if (g_terminalFd >= 0)
        tcsetattr(g_terminalFd, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Echo off on `fd` for its lifetime; the handlers it replaces come back after.
class EchoOff
{
public:
    EchoOff(int fd, const termios& saved)
        : m_fd(fd)
    {
        // Settings, descriptor and handlers are in place before echo goes off, so an ending signal
        // finds what it must restore.
        g_savedTerminal = saved;
        g_terminalFd = fd;
        struct sigaction restore = {};
        restore.sa_handler = restoreTerminalAndReraise;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &restore, &m_previous[i]);
        termios quiet = saved;
        // Only ECHO is cleared; line editing stays as the terminal had it.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }

    ~EchoOff()
    {
        tcsetattr(m_fd, TCSAFLUSH, &g_savedTerminal);
        g_terminalFd = -1;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }

    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    struct sigaction m_previous[std::size(kEndingSignals)] = {};
};

// An end of input or a failed read also ends the line, returning what came before it.
std::string readLine(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

} // namespace

std::optional<std::string> TerminalPasswordPrompt::ask()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<EchoOff> quiet;
    termios saved{};
    if (tcgetattr(fd, &saved) == 0)
        quiet.emplace(fd, saved);
    const std::string prompt = TranslatedText(VL_TEXT("Vlpak", "Password: "));
    [[maybe_unused]] auto written = ::write(fd, prompt.data(), prompt.size());
    const std::string line = readLine(fd);
    // The destructor still uses fd, so this must precede close().
    quiet.reset();
    // The Enter typed was not echoed; this moves the cursor to a new line.
    written = ::write(fd, "\n", 1);
    ::close(fd);
    return line;
}

} // namespace vlpak
