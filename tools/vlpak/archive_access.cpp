/*
 * Carries passwords, texts and whole archives between the commands and the archive format. Reading
 * goes through openArchive, which takes a file or the standard input and turns parse errors into
 * messages naming the source; the two load functions differ in the password callback they give it.
 * Text comes in through toArchiveText and leaves through forTerminal. The refuse functions have to
 * run before a command reads or writes, since they stop it by failing. packingTime may also seed
 * the scrambler, so it has to run before the archive is built.
 */
#include "archive_access.h"

#include "archive_ops.h"
#include "atomic_file.h"
#include "byte_stream.h"
#include "cp1252.h"
#include "day_of_year.h"
#include "errors.h"
#include "file_access.h"
#include "library_text.h"
#include "scrambler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace vlpak {
namespace {

// The editor's words, so that both tell a wrong password alike.
constexpr LibraryText kWrongPassword = VL_TEXT("Vlpak", "La password inserita è errata!");
constexpr LibraryText kPasswordNotWindows1252
    = VL_TEXT("Vlpak", "la password contiene un carattere che Windows-1252 non può rappresentare");

// Drops the whole trailing run of line ends, so "abc\r\n" gives "abc". Blanks stay, because they
// may belong to the password.
std::string stripLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string readPasswordFromInput(const Context& context)
{
    std::string line;
    // An input that ends at once fails, while a bare line end succeeds and gives an empty
    // password. A last line without a line end is accepted too.
    if (!std::getline(context.in, line) && line.empty())
        fail(TranslatedText(VL_TEXT("Vlpak", "nessuna password sullo standard input")));
    return toArchiveText(stripLineEnd(line), kPasswordNotWindows1252);
}

std::string askPassword(const Context& context)
{
    // No value means there was no terminal to ask on. The code below relies on fail not returning,
    // since it dereferences the optional.
    const std::optional<std::string> typed = context.prompt.ask();
    if (!typed)
        fail(TranslatedText(VL_TEXT("Vlpak",
            "l'archivio è protetto e non c'è un terminale su cui chiederne la password; usare --password-stdin")));
    return toArchiveText(stripLineEnd(*typed), kPasswordNotWindows1252);
}

// Without `askPassword` the password is not checked. Read as a stream: a huge
// or endless input costs no more than the entries its count promises.
void openArchive(
    Archive& list, const std::string& path, const std::function<std::string()>& askPassword, const Context& context)
{
    OpenArchiveOptions options;
    // An empty std::function converts to false, which is how loadArchive turns the check off. The
    // parameter hides the function of the same name, so the lambda below calls what the caller
    // passed in; it captures by reference and must not outlive this call.
    options.checkPassword = bool(askPassword);
    options.askPassword = [&] { return PasswordAnswer{PasswordAnswer::Kind::Typed, askPassword()}; };
    OpenOutcome outcome = OpenOutcome::Opened;
    const std::string name = displayName(path);
    try {
        if (isStandardStream(path)) {
            // Standard input is held whole in memory before parsing, up to the limit given here.
            const std::string bytes = readStandardInput(context, kMaxArchiveFileBytes);
            TMemoryStream stream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            outcome = OpenArchive(stream, name, list, options);
        } else {
            outcome = OpenArchive(path, list, options);
        }
    } catch (const EFOpenError&) {
        // Handlers are tried from top to bottom, so the specific ones have to stand above the
        // general one. These two errors pass through unchanged, without the name that the last
        // handler puts in front.
        throw;
    } catch (const EFileTooLarge&) {
        throw;
    } catch (const EReadError&) {
        fail(FormatText(
            VL_TEXT("Vlpak", "%1: non è un archivio, o è un archivio danneggiato (Stream read error)"), {name}));
    } catch (const Exception& e) {
        fail(name + ": " + e.what());
    }
    // Any outcome but Opened is reported as a wrong password. This stands outside the try, so no
    // handler above can reword it.
    if (outcome != OpenOutcome::Opened)
        fail(TranslatedText(kWrongPassword));
}

} // namespace

std::string toArchiveText(const std::string& text, LibraryText notWindows1252)
{
    // ASCII is the same in both encodings, and bytes that are not valid UTF-8 are taken as they
    // are. "è" typed as C3 A8 becomes E8, while a lone E8 stays E8.
    if (!HasNonAscii(text) || !IsValidUtf8(text))
        return text;
    std::string out;
    if (!Utf8ToCp1252(text, out))
        fail(TranslatedText(notWindows1252));
    return out;
}

bool replaceControlCharacters(std::string& archiveText, std::string_view kept)
{
    bool replaced = false;
    for (char& c : archiveText) {
        // Where char is signed, 0x81 would be negative and pass the first test below by accident;
        // the cast makes the comparisons hold on every platform.
        const auto b = static_cast<unsigned char>(c);
        // C0, DEL, and the Windows-1252 bytes that stand for C1 controls.
        const bool control = b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (control && kept.find(c) == std::string_view::npos) {
            c = '?';
            replaced = true;
        }
    }
    return replaced;
}

std::string forTerminal(const std::string& archiveText)
{
    // A crafted archive must not drive the terminal.
    std::string safe = archiveText;
    // This has to come before the conversion, because it judges single Windows-1252 bytes. "Á"
    // (C1) becomes C3 81 in UTF-8, and its second byte would then be taken for a control.
    replaceControlCharacters(safe, {});
    return Cp1252ToUtf8(safe);
}

std::string formatDateTime(double value)
{
    // Zero is the moment the calendar starts from, 1899-12-30 00:00: what a
    // header holds where no date was ever recorded.
    if (value == 0.0)
        return TranslatedText(VL_TEXT("Vlpak", "non registrata"));
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    if (year == 0)
        return TranslatedText(VL_TEXT("Vlpak", "(non è una data valida)"));
    // The fraction counts forward from midnight even for dates before the starting day: 0.75 gives
    // 18:00:00 and -1.25 gives 06:00:00.
    long long ms = std::llround(std::fabs(value - std::trunc(value)) * 86400000.0);
    // Rounding can reach a full 86400000 ms, which would print as 24:00:00 on a day already
    // decoded; the cap keeps it at 23:59:59.
    ms = std::min(ms, 86399999LL);
    // Room for any int and long long the compiler cannot bound, not only for real dates.
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", year, month, day, ms / 3600000,
        ms / 60000 % 60, ms / 1000 % 60);
    return text;
}

double packingTime(const Context& context)
{
    // An empty variable counts as unset.
    if (!context.sourceDateEpoch || context.sourceDateEpoch->empty())
        return context.now();
    // Seconds since 1970, taken as UTC so that the bytes do not depend on the zone.
    const std::string& text = *context.sourceDateEpoch;
    // Digits only, so signs and blanks are refused; at most twelve of them, so std::stoll cannot
    // overflow.
    if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        fail(FormatText(VL_TEXT("Vlpak", "SOURCE_DATE_EPOCH non è un numero di secondi dal 1970: %1"), {text}));
    const long long seconds = std::stoll(text);
    // The scrambler's random lead offsets would differ from run to run.
    SeedScrambler(static_cast<std::uint32_t>(seconds));
    // Whole days and the rest of the day are added apart: 129600 seconds give 1 day and 43200 /
    // 86400 = 0.5, which is 1970-01-02 at noon.
    return EncodeDateTime(1970, 1, 1) + static_cast<double>(seconds / 86400)
        + static_cast<double>(seconds % 86400) / 86400.0;
}

HeaderRec headerFromOptions(const Arguments& args, const Context& context)
{
    HeaderRec header;
    // An option that was not given leaves its field as HeaderRec initialised it. The length is
    // measured after conversion because the capacity counts archive bytes: "è" takes two bytes
    // when typed but one in the field.
    auto setField
        = [](auto& field, const std::optional<std::string>& value, LibraryText notWindows1252, LibraryText tooLong) {
              if (!value)
                  return;
              const std::string text = toArchiveText(*value, notWindows1252);
              if (text.size() > field.kCapacity)
                  fail(FormatText(tooLong, {std::to_string(field.kCapacity)}));
              field.assign(text);
          };
    setField(header.AuthorName, args.author,
        VL_TEXT("Vlpak", "il nome dell'autore contiene un carattere che Windows-1252 non può rappresentare"),
        VL_TEXT("Vlpak", "il nome dell'autore supera i %1 caratteri"));
    setField(header.AuthorEmail, args.email,
        VL_TEXT("Vlpak", "l'indirizzo e-mail contiene un carattere che Windows-1252 non può rappresentare"),
        VL_TEXT("Vlpak", "l'indirizzo e-mail supera i %1 caratteri"));
    // The password arrives already converted, so it needs only the length check. Reading it
    // consumes a line of the standard input.
    if (args.passwordStdin) {
        const std::string password = readPasswordFromInput(context);
        if (password.size() > header.Password.kCapacity)
            fail(FormatText(
                VL_TEXT("Vlpak", "la password supera i %1 caratteri"), {std::to_string(header.Password.kCapacity)}));
        header.Password.assign(password);
    }
    return header;
}

std::string displayName(const std::string& path)
{
    return isStandardStream(path) ? TranslatedText(VL_TEXT("Vlpak", "(standard input)")) : path;
}

std::string readStandardInput(const Context& context, std::uint64_t limit)
{
    std::string bytes;
    char chunk[64 * 1024];
    while (context.in) {
        context.in.read(chunk, sizeof chunk);
        // The last block is usually short and puts the stream in a failed state, but gcount still
        // tells how many bytes came, so they are appended before the loop ends.
        bytes.append(chunk, std::size_t(context.in.gcount()));
        // Checked after each chunk, so at most one chunk beyond the limit is ever held. Exactly
        // `limit` bytes are accepted.
        if (bytes.size() > limit)
            throw EFileTooLarge(displayName("-"), limit);
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // end.
    if (context.in.bad())
        fail(TranslatedText(VL_TEXT("Vlpak", "impossibile leggere lo standard input")));
    return bytes;
}

void refusePasswordAndFileFromInput(const Arguments& args, const std::vector<std::string>& inputs)
{
    if (args.passwordStdin && std::find(inputs.begin(), inputs.end(), "-") != inputs.end())
        fail(TranslatedText(VL_TEXT("Vlpak",
                 "--password-stdin e un file di nome '-' leggerebbero entrambi lo standard input; usarne uno solo")),
            2);
}

void refuseInputReadTwice(const std::vector<std::string>& inputs)
{
    if (std::count(inputs.begin(), inputs.end(), "-") > 1)
        fail(TranslatedText(VL_TEXT("Vlpak", "lo standard input ('-') si può leggere una volta sola")), 2);
}

void refuseOutputToStandardOutput(const std::string& output, const char* command)
{
    if (isStandardStream(output))
        fail(FormatText(VL_TEXT("Vlpak",
                            "%1 scrive due file (il testo e il suo indice .dat) e non può scriverli "
                            "sullo standard output ('-'); indicare un nome di file"),
                 {command}),
            2);
}

void loadArchive(Archive& list, const std::string& path, const Context& context)
{
    openArchive(list, path, {}, context);
}

void loadArchiveAskingPassword(Archive& list, const std::string& path, bool passwordFromInput, const Context& context)
{
    // The source is chosen here, but nothing is read or asked until openArchive's options call
    // back for the password.
    openArchive(
        list, path, [&] { return passwordFromInput ? readPasswordFromInput(context) : askPassword(context); }, context);
}

void packArchiveTo(const std::string& path, const HeaderRec& header, const std::vector<PlainEntry>& rows,
    double packedAt, const Context& context)
{
    if (!isStandardStream(path)) {
        PackArchive(path, header, rows, packedAt);
        return;
    }
    // An archive is no text: a terminal would show garbage and could be driven by it.
    if (context.outputIsTerminal)
        fail(
            TranslatedText(VL_TEXT("Vlpak",
                "un archivio non si scrive su un terminale: redirigere lo standard output in un file o in un comando")),
            2);
    // The archive is built and serialised in memory first, so a failure while building leaves the
    // standard output untouched.
    Archive list;
    BuildArchiveToPack(list, header, rows, packedAt);
    TMemoryStream stream;
    list.SaveToStream(stream);
    context.out.write(reinterpret_cast<const char*>(stream.bytes().data()), std::streamsize(stream.bytes().size()));
    checkOutput(context);
}

void checkOutput(const Context& context)
{
    // Buffered bytes may fail only when flushed. Stream errors persist, so the test below also
    // catches earlier failed writes.
    context.out.flush();
    if (!context.out)
        fail(TranslatedText(VL_TEXT("Vlpak", "impossibile scrivere sullo standard output")));
}

void refuseArchiveAsText(const std::string& path)
{
    if (StartsWithArchiveSignature(path))
        fail(FormatText(VL_TEXT("Vlpak",
                            "%1: è un archivio, non un file di testo (gli argomenti sono nell'ordine giusto?); non è "
                            "stato scritto nulla"),
            {path}));
}

void refuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs)
{
    // Links followed: a symbolic or hard link to an input is that input.
    struct stat target = {};
    // An output that does not exist yet cannot be one of the inputs.
    if (isStandardStream(output) || ::stat(output.c_str(), &target) != 0)
        return;
    for (const std::string& input : inputs) {
        struct stat source = {};
        // Inode numbers are unique only within a device, so both have to match. An input that
        // cannot be examined is passed over here.
        if (!isStandardStream(input) && ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev
            && source.st_ino == target.st_ino)
            fail(FormatText(
                     VL_TEXT("Vlpak", "%1: è anche un file letto da questo comando (%2); non è stato scritto nulla"),
                     {output, input}),
                2);
    }
}

void writeOutput(const std::string& path, const std::string& bytes)
{
    writeFileAtomically(path, [&](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); });
}

void writeOutputPair(
    const std::string& first, const std::string& firstBytes, const std::string& second, const std::string& secondBytes)
{
    // Both targets must be writable kinds before either is touched.
    RefuseNonRegularTarget(first);
    RefuseNonRegularTarget(second);
    // What `first` held, to put back; it is the smaller of the two (an index).
    std::optional<std::string> previous;
    struct stat existing = {};
    // No value in `previous` means the file did not exist; an existing empty file gives an empty
    // string instead. The undo below depends on that difference. A failed read ends the function
    // before anything is written.
    if (::stat(first.c_str(), &existing) == 0) {
        const std::vector<std::uint8_t> bytes = ReadRegularFile(first, kMaxFortuneFileBytes);
        previous.emplace(bytes.begin(), bytes.end());
    }
    writeOutput(first, firstBytes);
    try {
        writeOutput(second, secondBytes);
    } catch (const Exception& e) {
        try {
            if (previous) {
                writeOutput(first, *previous);
            } else {
                std::error_code ec;
                // Links are resolved first, because remove would delete a link itself and not the
                // file it leads to.
                const std::filesystem::path written = std::filesystem::canonical(first, ec);
                // The choice of path uses the result of canonical; remove then overwrites `ec`, so
                // only its own failure counts below. A file already gone is no error.
                std::filesystem::remove(ec ? std::filesystem::path(first) : written, ec);
                // Caught by the handler just below, which reports both the original error and the
                // failed undo.
                if (ec)
                    throw EFCreateError(first);
            }
        } catch (const Exception&) {
            fail(FormatText(
                VL_TEXT("Vlpak", "%1; inoltre non è stato possibile riportare %2 com'era"), {e.what(), first}));
        }
        fail(FormatText(VL_TEXT("Vlpak", "%1; %2 è rimasto com'era"), {e.what(), first}));
    }
}

} // namespace vlpak
