// import-fortune and export-fortune: collections of the Unix fortune program in and out.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "common_utils.h"
#include "errors.h"
#include "fortune_format.h"
#include "rule_texts.h"

#include <iterator>
#include <ostream>

namespace vlpak {

int ImportFortuneCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {"author", "email"}, true);
    if (args.positional.size() < 2)
        fail("wrong number of arguments (see vlpak --help)", 2);
    const std::string& out = args.positional.back();

    const HeaderRec header = headerFromOptions(args, context);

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
            skipList += in + ":" + std::to_string(skip.line)
                + ": skipped: " + FortuneSkipText(skip.reason, TextLanguage::English) + '\n';
        skipped += text.skipped.size();
        std::move(text.entries.begin(), text.entries.end(), std::back_inserter(entries));
    }
    if (entries.size() > kMaxFortuneEntries)
        fail(
            std::to_string(entries.size()) + " entries; an import takes at most " + std::to_string(kMaxFortuneEntries));

    PackArchive(out, header, entries, packingTime(context));

    context.err << skipList << std::flush;
    context.out << entries.size() << " imported, " << skipped << " skipped\n" << std::flush;
    return 0;
}

int ExportFortuneCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];

    TVlList list;
    loadArchiveAskingPassword(list, in, args.passwordStdin, context);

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
        context.err << "vlpak: " << withoutText << " entries without text left out\n" << std::flush;
    return 0;
}

} // namespace vlpak
