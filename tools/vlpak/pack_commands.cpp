// pack and unpack: text files in and out of archives.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "cp1252.h"
#include "errors.h"
#include "file_access.h"
#include "library_text.h"
#include "rule_texts.h"
#include "text_format.h"

#include <ostream>

namespace vlpak {

int PackCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {"author", "email"}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    const std::string name = displayName(in);
    refusePasswordAndFileFromInput(args, {in});
    refuseOutputOverInput(out, {in});
    if (!isStandardStream(in))
        refuseArchiveAsText(in);

    const HeaderRec header = headerFromOptions(args, context);

    // Read line by line, up to one line more than an archive can hold: a huge or
    // endless input is refused without being read whole.
    const std::size_t lineLimit = static_cast<std::size_t>(ObjectList::MaxCapacity) + 1;
    // A stream cannot be read by lines and stopped like a file: its whole text is
    // taken, up to far more than the largest archive's text could need.
    constexpr std::uint64_t maxStandardInputBytes = 64 * 1024 * 1024;
    std::vector<std::string> lines;
    try {
        TextFileLines read;
        if (isStandardStream(in)) {
            read.lines = SplitTextLines(readStandardInput(context, maxStandardInputBytes));
            read.more = read.lines.size() > lineLimit;
        } else {
            read = ReadTextFileLines(in, lineLimit);
        }
        if (read.more)
            fail(FormatText(VL_TEXT("Vlpak", "%1: più di %2 righe; un archivio contiene al massimo %3 voci"),
                {name, std::to_string(lineLimit), std::to_string(ObjectList::MaxCapacity)}));
        lines = std::move(read.lines);
    } catch (const EArchiveError& e) {
        fail(name + ": " + e.what());
    } catch (const EFileTooLarge&) {
        throw;
    } catch (const EReadError&) {
        fail(FormatText(VL_TEXT("Vlpak", "%1: il file non si può leggere"), {name}));
    }

    std::vector<PlainEntry> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(ParseTextLine(line));
    // Dated first: a reproducible packing also fixes the scrambler's offsets.
    const double packedAt = packingTime(context);
    try {
        packArchiveTo(out, header, rows, packedAt, context);
    } catch (const ERowsTooLongToPack& e) {
        std::string lineList;
        for (const std::size_t line : e.rows())
            lineList += (lineList.empty() ? "" : ", ") + std::to_string(line);
        fail(FormatText(VL_TEXT("Vlpak", "%1: %2; righe: %3"), {name, TooLongToPackText(), lineList}));
    } catch (const ETooManyEntriesToPack& e) {
        fail(FormatText(VL_TEXT("Vlpak", "%1: %2 voci; un archivio ne contiene al massimo %3"),
            {name, std::to_string(e.count()), std::to_string(ObjectList::MaxCapacity)}));
    }
    return 0;
}

int UnpackCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    refusePasswordAndFileFromInput(args, {in});
    refuseOutputOverInput(out, {in});

    Archive list;
    loadArchiveAskingPassword(list, in, args.passwordStdin, context);

    const std::vector<PlainEntry> entries = UnscrambledEntries(list);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The text format has no way to carry these inside a field.
        for (const std::string* field : {&entries[i].text, &entries[i].author})
            if (field->find_first_of(std::string("\t\r\n\0", 4)) != std::string::npos)
                fail(FormatText(VL_TEXT("Vlpak",
                                    "%1: la voce %2 contiene una tabulazione, un a capo o un carattere NUL, che un "
                                    "file di testo non può contenere"),
                    {displayName(in), std::to_string(i + 1)}));
    }

    if (isStandardStream(out)) {
        // A terminal shows the text, and an entry's escape sequences must not
        // drive it; a pipe or a file gets the entries as they are.
        const auto shown = [&](const std::string& field) {
            return context.outputIsTerminal ? forTerminal(field) : Cp1252ToUtf8(field);
        };
        std::string text;
        for (const PlainEntry& entry : entries)
            text += shown(entry.text) + '\t' + shown(entry.author) + '\n';
        context.out << text << std::flush;
        if (!context.out)
            fail(TranslatedText(VL_TEXT("Vlpak", "impossibile scrivere sullo standard output")));
    } else {
        writeOutput(out, FormatTextLines(entries));
    }
    return 0;
}

} // namespace vlpak
