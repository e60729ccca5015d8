#pragma once

// vlpak's commands as a library: main() runs them on the process's streams and
// terminal, the tests in-process with their own.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vlpak {

// Asks for a protected archive's password where it can be typed unseen.
class PasswordPrompt
{
public:
    virtual ~PasswordPrompt() = default;
    // The line typed (UTF-8), or nothing when there is nowhere to ask.
    virtual std::optional<std::string> ask() = 0;
};

// Everything a command reads or writes besides its files.
struct Context
{
    std::istream& in; // --password-stdin reads one line here
    std::ostream& out;
    std::ostream& err;
    PasswordPrompt& prompt;
    // Local time as a date-time value (days since 30 December 1899): the packing
    // date, and the date `today` shows without --date.
    std::function<double()> now;
    // SOURCE_DATE_EPOCH when set: seconds since 1970 for a reproducible packing.
    std::optional<std::string> sourceDateEpoch;
    // Standard output is a terminal: no archive bytes go there, and no
    // control character from an archive reaches it.
    bool outputIsTerminal = false;
};

// Runs one command line (the words after the program's name) and gives the exit
// status: 0 done, 1 failed, 2 misused. A failure is one line "vlpak: ..." on `err`.
// --help and --version, before the command or among its options, print to `out`.
// A file named "-" is the standard input or output, where a command can use it.
int run(const std::vector<std::string>& arguments, const Context& context);

} // namespace vlpak
