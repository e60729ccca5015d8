// vlpak: packs, unpacks and inspects aphorism archives from the command line.

#include "archive_file.h"
#include "archive_ops.h"
#include "atomic_file.h"
#include "byte_stream.h"
#include "common_utils.h"
#include "cp1252.h"
#include "day_of_year.h"
#include "errors.h"
#include "fortune_format.h"
#include "scrambler.h"
#include "text_format.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kUsage
    = "usage:\n"
      "  vlpak pack [--author NAME] [--email ADDR] [--password-stdin] IN.txt OUT.pak\n"
      "  vlpak unpack [--password-stdin] IN.pak OUT.txt    (OUT '-' writes UTF-8 to standard output)\n"
      "  vlpak info IN.pak\n"
      "  vlpak today [--date YYYY-MM-DD] IN.pak\n"
      "  vlpak import-fortune [--author NAME] [--email ADDR] [--password-stdin] IN... OUT.pak\n"
      "  vlpak export-fortune [--password-stdin] IN.pak OUT    (also writes the index OUT.dat)\n"
      "A password is never taken from the command line: it is asked on the terminal, or read\n"
      "as one line from standard input with --password-stdin.\n"
      "pack and import-fortune record the current time as the packing date, or SOURCE_DATE_EPOCH\n"
      "when it is set.\n";

const char* const kWrongPassword = "La password inserita \xC3\xA8 errata!";

// A failure with its one-line message; main prints it and exits non-zero.
struct Failure
{
    std::string message;
    int status = 1;
};

[[noreturn]] void fail(const std::string& message, int status = 1)
{
    throw Failure{message, status};
}

struct Arguments
{
    std::vector<std::string> positional;
    std::optional<std::string> author;
    std::optional<std::string> email;
    std::optional<std::string> date;
    bool passwordStdin = false;
};

// Options this command accepts, in "--name" and "--name=value" form; everything else is positional.
Arguments parseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions, bool passwordOption)
{
    Arguments args;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            args.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (passwordOption && arg == "--password-stdin") {
            args.passwordStdin = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        bool known = false;
        for (const auto& option : valueOptions)
            known = known || option == name;
        if (!known) {
            if (name == "password")
                fail("passwords are never taken from the command line; use --password-stdin", 2);
            fail("unknown option " + arg + " (see vlpak --help)", 2);
        }
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= argc)
                fail("option --" + name + " needs a value", 2);
            value = argv[++i];
        }
        (name == "author" ? args.author : name == "email" ? args.email : args.date) = value;
    }
    return args;
}

// Text from the command line or a terminal (UTF-8) as archive bytes (Windows-1252).
std::string toArchiveText(const std::string& text, const std::string& what)
{
    if (!HasNonAscii(text) || !IsValidUtf8(text))
        return text;
    std::string out;
    if (!Utf8ToCp1252(text, out))
        fail(what + " holds a character that Windows-1252 cannot store");
    return out;
}

// Archive text for a terminal: UTF-8, control characters shown as '?' so that
// a crafted archive cannot drive the terminal.
std::string forTerminal(const std::string& archiveText)
{
    std::string safe = archiveText;
    for (char& c : safe) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            c = '?';
    }
    return Cp1252ToUtf8(safe);
}

// The packing date: the clock's, unless SOURCE_DATE_EPOCH asks for a reproducible
// one (seconds since 1970, taken as UTC so that the bytes do not depend on the zone).
double packingTime()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch)
        return CurrentDateTime();
    const std::string text = epoch;
    if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        fail("SOURCE_DATE_EPOCH is not a number of seconds since 1970: " + text);
    const long long seconds = std::stoll(text);
    // The scrambler's random lead offsets would differ from run to run.
    SeedScrambler(static_cast<std::uint32_t>(seconds));
    return EncodeDateTime(1970, 1, 1) + static_cast<double>(seconds / 86400)
        + static_cast<double>(seconds % 86400) / 86400.0;
}

std::string formatDateTime(double value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    if (year == 0)
        return "(not a valid date)";
    long long ms = std::llround(std::fabs(value - std::trunc(value)) * 86400000.0);
    ms = std::min(ms, 86399999LL);
    // Room for any int and long long the compiler cannot bound, not only for real dates.
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", year, month, day, ms / 3600000,
        ms / 60000 % 60, ms / 1000 % 60);
    return text;
}

// Restores the terminal when the no-echo prompt is interrupted.
termios g_savedTerminal{};
int g_terminalFd = -1;

void restoreTerminalAndExit(int signal)
{
    if (g_terminalFd >= 0)
        tcsetattr(g_terminalFd, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string stripLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string readPasswordFromStdin()
{
    std::string line;
    if (!std::getline(std::cin, line) && line.empty())
        fail("no password on standard input");
    return toArchiveText(stripLineEnd(line), "the password");
}

std::string askPasswordOnTerminal()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail("the archive is protected and there is no terminal to ask for its password; use --password-stdin");
    termios saved{};
    const bool isTerminal = tcgetattr(fd, &saved) == 0;
    if (isTerminal) {
        g_savedTerminal = saved;
        g_terminalFd = fd;
        std::signal(SIGINT, restoreTerminalAndExit);
        std::signal(SIGTERM, restoreTerminalAndExit);
        std::signal(SIGHUP, restoreTerminalAndExit);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    const char prompt[] = "Password: ";
    [[maybe_unused]] auto written = ::write(fd, prompt, sizeof prompt - 1);
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    if (isTerminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        g_terminalFd = -1;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }
    written = ::write(fd, "\n", 1);
    ::close(fd);
    return toArchiveText(stripLineEnd(line), "the password");
}

// Opens a whole archive; any parse failure names the file. Without `askPassword`
// the password is not checked (nothing shown needs it). Read as a stream: a huge
// or endless input costs no more than the entries its count promises.
void loadArchive(TVlList& list, const std::string& path, std::function<std::string()> askPassword = {})
{
    OpenArchiveOptions options;
    options.checkPassword = bool(askPassword);
    options.askPassword = [&] { return PasswordAnswer{PasswordAnswer::Kind::Typed, askPassword()}; };
    OpenOutcome outcome = OpenOutcome::Opened;
    try {
        outcome = OpenArchive(path, list, options);
    } catch (const EFOpenError&) {
        throw;
    } catch (const EReadError&) {
        fail(path + ": not an archive, or a damaged one (Stream read error)");
    } catch (const Exception& e) {
        fail(path + ": " + e.what());
    }
    if (outcome != OpenOutcome::Opened)
        fail(kWrongPassword);
}

// Opens a whole archive whose entries are needed, asking its password (if it has
// one) on the terminal or reading it from standard input.
void loadArchiveAskingPassword(TVlList& list, const std::string& path, bool passwordFromStdin)
{
    loadArchive(list, path,
        [passwordFromStdin] { return passwordFromStdin ? readPasswordFromStdin() : askPasswordOnTerminal(); });
}

void writeOutput(const std::string& path, const std::string& bytes)
{
    writeFileAtomically(path, [&](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); });
}

void requireArguments(const Arguments& args, std::size_t count)
{
    if (args.positional.size() != count)
        fail("wrong number of arguments (see vlpak --help)", 2);
}

// A document packed from text carries a zeroed header, as the editor writes it,
// with the maker and password given on the command line.
HeaderRec headerFromOptions(const Arguments& args)
{
    HeaderRec header;
    auto setField = [](auto& field, const std::optional<std::string>& value, const std::string& what) {
        if (!value)
            return;
        const std::string text = toArchiveText(*value, what);
        if (text.size() > field.kCapacity)
            fail(what + " is longer than " + std::to_string(field.kCapacity) + " characters");
        field.assign(text);
    };
    setField(header.AuthorName, args.author, "the author name");
    setField(header.AuthorEmail, args.email, "the e-mail address");
    if (args.passwordStdin) {
        const std::string password = readPasswordFromStdin();
        if (password.size() > header.Password.kCapacity)
            fail("the password is longer than 24 characters");
        header.Password.assign(password);
    }
    return header;
}

int pack(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {"author", "email"}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];

    const HeaderRec header = headerFromOptions(args);

    // Read line by line, up to one line more than an archive can hold: a huge or
    // endless input is refused without being read whole.
    const std::size_t lineLimit = static_cast<std::size_t>(TObjectList::MaxCapacity) + 1;
    std::vector<std::string> lines;
    try {
        TextFileLines read = ReadTextFileLines(in, lineLimit);
        if (read.more)
            fail(in + ": more than " + std::to_string(lineLimit) + " lines; an archive holds at most "
                + std::to_string(TObjectList::MaxCapacity) + " entries");
        lines = std::move(read.lines);
    } catch (const EArchiveError& e) {
        fail(in + ": " + e.what());
    } catch (const EReadError&) {
        fail(in + ": the file cannot be read");
    }

    std::vector<PlainEntry> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(ParseTextLine(line));
    std::string tooLong;
    for (const std::size_t line : RowsTooLongToPack(rows))
        tooLong += (tooLong.empty() ? "" : ", ") + std::to_string(line);
    if (!tooLong.empty())
        fail(in + ": entries too long to store (text over " + std::to_string(kMaxPlainText) + " or author over "
            + std::to_string(kMaxPlainAuthor) + " characters) on line(s) " + tooLong);
    const std::size_t count = EntriesToPack(rows).size();
    if (count > static_cast<std::size_t>(TObjectList::MaxCapacity))
        fail(in + ": " + std::to_string(count) + " entries; an archive holds at most "
            + std::to_string(TObjectList::MaxCapacity));

    // Before packing: a reproducible packing also fixes the scrambler's offsets.
    PackArchive(out, header, rows, packingTime());
    return 0;
}

int unpack(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];

    TVlList list;
    loadArchiveAskingPassword(list, in, args.passwordStdin);

    std::vector<PlainEntry> entries;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        PlainEntry entry = UnscrambledEntry(list, i);
        // The text format has no way to carry these inside a field.
        for (const std::string* field : {&entry.text, &entry.author})
            if (field->find_first_of(std::string("\t\r\n\0", 4)) != std::string::npos)
                fail(in + ": entry " + std::to_string(i + 1)
                    + " holds a tab, line break or NUL that a text file cannot hold");
        entries.push_back(std::move(entry));
    }

    if (out == "-") {
        std::string text;
        for (const PlainEntry& entry : entries)
            text += Cp1252ToUtf8(entry.text) + '\t' + Cp1252ToUtf8(entry.author) + '\n';
        std::cout << text << std::flush;
        if (!std::cout)
            fail("cannot write to standard output");
    } else {
        writeOutput(out, FormatTextLines(entries));
    }
    return 0;
}

int info(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {}, false);
    requireArguments(args, 1);
    TVlList list;
    loadArchive(list, args.positional[0]);
    const HeaderRec& h = list.ArchiveHeader;
    std::cout << "Author:      " << forTerminal(h.AuthorName.str()) << '\n'
              << "E-mail:      " << forTerminal(h.AuthorEmail.str()) << '\n'
              << "Packed:      " << formatDateTime(h.PackedAt) << '\n'
              << "Constructed: " << formatDateTime(h.ConstructedAt) << '\n'
              << "Demo:        " << (list.DemoFlag == 1 ? "yes" : "no") << " (" << list.DemoFlag << ")\n"
              << "Password:    " << (h.Password.empty() ? "none" : "set") << '\n'
              << "Entries:     " << list.Count() << '\n'
              << std::flush;
    return 0;
}

bool parseDate(const std::string& text, int& year, int& month, int& day)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    year = std::stoi(text.substr(0, 4));
    month = std::stoi(text.substr(5, 2));
    day = std::stoi(text.substr(8, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= lengths[month - 1];
}

int today(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {"date"}, false);
    requireArguments(args, 1);
    int year, month, day;
    if (args.date) {
        if (!parseDate(*args.date, year, month, day))
            fail("--date wants a calendar date as YYYY-MM-DD, not " + *args.date, 2);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
    }

    const std::string& in = args.positional[0];
    TVlList list;
    loadArchive(list, in);
    const std::optional<PlainEntry> entry = EntryOfTheDay(list, year, month, day);
    if (!entry)
        fail(in + ": the archive has no entries");
    std::cout << '"' << forTerminal(entry->text) << "\"\n" << forTerminal(entry->author) << '\n' << std::flush;
    return 0;
}

const char* skipReason(FortuneSkipReason reason)
{
    switch (reason) {
    case FortuneSkipReason::NoText:
        return "an attribution without text";
    case FortuneSkipReason::TextTooLong:
        return "text longer than 253 characters";
    case FortuneSkipReason::AuthorTooLong:
        return "author longer than 34 characters";
    case FortuneSkipReason::NotWindows1252:
        return "a character that Windows-1252 cannot hold";
    }
    return "";
}

int importFortune(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {"author", "email"}, true);
    if (args.positional.size() < 2)
        fail("wrong number of arguments (see vlpak --help)", 2);
    const std::string& out = args.positional.back();

    const HeaderRec header = headerFromOptions(args);

    std::vector<PlainEntry> entries;
    std::size_t skipped = 0;
    std::string skipList;
    for (std::size_t f = 0; f + 1 < args.positional.size(); ++f) {
        const std::string& in = args.positional[f];
        FortuneText text;
        try {
            text = ReadFortuneFile(in);
        } catch (const EStreamError&) {
            fail(in + ": the file cannot be read");
        }
        for (const FortuneSkip& skip : text.skipped)
            skipList += in + ":" + std::to_string(skip.line) + ": skipped: " + skipReason(skip.reason) + '\n';
        skipped += text.skipped.size();
        std::move(text.entries.begin(), text.entries.end(), std::back_inserter(entries));
    }
    if (entries.size() > kMaxFortuneEntries)
        fail(
            std::to_string(entries.size()) + " entries; an import takes at most " + std::to_string(kMaxFortuneEntries));

    PackArchive(out, header, entries, packingTime());

    std::cerr << skipList << std::flush;
    std::cout << entries.size() << " imported, " << skipped << " skipped\n" << std::flush;
    return 0;
}

int exportFortune(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];

    TVlList list;
    loadArchiveAskingPassword(list, in, args.passwordStdin);

    std::vector<PlainEntry> entries;
    std::size_t withoutText = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        entries.push_back(UnscrambledEntry(list, i));
        withoutText += Trim(entries.back().text).empty() ? 1 : 0;
    }
    std::string text;
    try {
        text = FormatFortuneText(entries);
    } catch (const EArchiveError& e) {
        fail(in + ": " + e.what() + ", which a fortune file cannot hold");
    }
    // The index goes second: `fortune` reads it to find the entries in the text.
    writeOutput(out, text);
    writeOutput(out + ".dat", MakeStrfileIndex(text));
    if (withoutText > 0)
        std::cerr << "vlpak: " << withoutText << " entries without text left out\n" << std::flush;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        RegisterArchiveClasses();
        if (command == "pack")
            return pack(argc, argv);
        if (command == "unpack")
            return unpack(argc, argv);
        if (command == "info")
            return info(argc, argv);
        if (command == "today")
            return today(argc, argv);
        if (command == "import-fortune")
            return importFortune(argc, argv);
        if (command == "export-fortune")
            return exportFortune(argc, argv);
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << kUsage;
            return 0;
        }
        fail(command.empty() ? std::string("no command given (see vlpak --help)")
                             : "unknown command " + command + " (see vlpak --help)",
            2);
    } catch (const Failure& f) {
        std::cerr << "vlpak: " << f.message << '\n';
        return f.status;
    } catch (const std::exception& e) {
        std::cerr << "vlpak: " << e.what() << '\n';
        return 1;
    }
}
