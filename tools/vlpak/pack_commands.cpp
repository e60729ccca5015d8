// pack and unpack: text files in and out of archives.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "cp1252.h"
#include "errors.h"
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
    refuseOutputOverInput(out, {in});
    refuseArchiveAsText(in);

    const HeaderRec header = headerFromOptions(args, context);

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
    // Dated first: a reproducible packing also fixes the scrambler's offsets.
    const double packedAt = packingTime(context);
    try {
        PackArchive(out, header, rows, packedAt);
    } catch (const ERowsTooLongToPack& e) {
        std::string lineList;
        for (const std::size_t line : e.rows())
            lineList += (lineList.empty() ? "" : ", ") + std::to_string(line);
        fail(in + ": " + TooLongToPackText(TextLanguage::English) + " on line(s) " + lineList);
    } catch (const ETooManyEntriesToPack& e) {
        fail(in + ": " + std::to_string(e.count()) + " entries; an archive holds at most "
            + std::to_string(TObjectList::MaxCapacity));
    }
    return 0;
}

int UnpackCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    if (out != "-")
        refuseOutputOverInput(out, {in});

    TVlList list;
    loadArchiveAskingPassword(list, in, args.passwordStdin, context);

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
        context.out << text << std::flush;
        if (!context.out)
            fail("cannot write to standard output");
    } else {
        writeOutput(out, FormatTextLines(entries));
    }
    return 0;
}

} // namespace vlpak
