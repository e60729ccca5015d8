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
    const std::vector<std::string> inputs(args.positional.begin(), args.positional.end() - 1);
    refuseOutputOverInput(out, inputs);
    for (const std::string& in : inputs)
        refuseArchiveAsText(in);

    const HeaderRec header = headerFromOptions(args, context);

    std::vector<PlainEntry> entries;
    std::size_t skipped = 0;
    std::string skipList;
    for (const std::string& in : inputs) {
        FortuneText text;
        try {
            text = ReadFortuneFile(in);
        } catch (const EReadError& e) {
            fail(in + ": " + e.what());
        }
        for (const FortuneSkip& skip : text.skipped)
            skipList += in + ":" + std::to_string(skip.line)
                + ": skipped: " + FortuneSkipText(skip.reason, TextLanguage::English) + '\n';
        skipped += text.skipped.size();
        std::move(text.entries.begin(), text.entries.end(), std::back_inserter(entries));
    }
    if (entries.empty()) {
        context.err << skipList;
        fail("no entry to import; nothing written");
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
    const std::string index = out + ".dat";
    refuseOutputOverInput(out, {in});
    refuseOutputOverInput(index, {in});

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
    // A text with another text's index would have `fortune` print fragments.
    writeOutputPair(index, MakeStrfileIndex(text), out, text);
    if (withoutText > 0)
        context.err << "vlpak: " << withoutText << " entries without text left out\n" << std::flush;
    return 0;
}

} // namespace vlpak
