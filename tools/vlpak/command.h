#pragma once

// What every vlpak command shares: its base class, how it fails, and its
// command-line options.

#include "vlpak.h"

#include <optional>
#include <string>
#include <vector>

namespace vlpak {

// A failure with its one-line message; run() prints it and returns `status`.
struct Failure
{
    std::string message;
    int status = 1;
};

[[noreturn]] void fail(const std::string& message, int status = 1);

// --help among a command's options: run() prints the usage and succeeds.
struct HelpRequested
{ };

class Command
{
public:
    virtual ~Command() = default;
    virtual const char* name() const = 0;
    // Runs with the words after the command's name; throws Failure (and the
    // archive library's errors) when it cannot.
    virtual int execute(const std::vector<std::string>& words, const Context& context) const = 0;
};

// The command called `name`, or none.
const Command* findCommand(const std::string& name);

struct Arguments
{
    std::vector<std::string> positional;
    std::optional<std::string> author;
    std::optional<std::string> email;
    std::optional<std::string> date;
    bool passwordStdin = false;
};

// Options this command accepts, in "--name" and "--name=value" form, up to "--";
// any other word beginning with '-' (but "-" itself) is refused as an unknown
// option, and the rest is positional. --help (-h) throws HelpRequested.
Arguments parseArguments(
    const std::vector<std::string>& words, const std::vector<std::string>& valueOptions, bool passwordOption);
void requireArguments(const Arguments& args, std::size_t count);
[[noreturn]] void failWrongNumberOfArguments();

} // namespace vlpak
