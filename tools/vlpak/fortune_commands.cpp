// import-fortune and export-fortune: collections of the Unix fortune program in and out.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "errors.h"
#include "file_access.h"
#include "fortune_format.h"
#include "library_text.h"
#include "rule_texts.h"
#include "text_utils.h"

#include <iterator>
#include <ostream>

namespace vlpak {

// The last positional word is the archive to write and those before it are the inputs, so "a b
// out.pak" merges a and b in that order. The inputs are read and counted before packArchiveTo() is
// called, so a bad input stops the command before packing begins.
int ImportFortuneCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {"author", "email"}, true);
    // At least one input and the output; back() and end() - 1 below rely on it.
    if (args.positional.size() < 2)
        failWrongNumberOfArguments();
    const std::string& out = args.positional.back();
    const std::vector<std::string> inputs(args.positional.begin(), args.positional.end() - 1);
    refuseInputReadTwice(inputs);
    refusePasswordAndFileFromInput(args, inputs);
    refuseOutputOverInput(out, inputs);
    for (const std::string& in : inputs)
        if (!isStandardStream(in))
            refuseArchiveAsText(in);

    const HeaderRec header = headerFromOptions(args, context);

    std::vector<PlainEntry> entries;
    std::size_t skipped = 0;
    // Notes on skipped entries are gathered here and printed once the outcome is known.
    std::string skipList;
    for (const std::string& in : inputs) {
        FortuneText text;
        try {
            text = isStandardStream(in) ? ReadFortuneText(readStandardInput(context, kMaxFortuneFileBytes))
                                        : ReadFortuneFile(in);
        } catch (const EFileTooLarge&) {
            // Passed on unchanged, without the input's name that the next handler puts in front.
            throw;
        } catch (const EReadError& e) {
            fail(in + ": " + e.what());
        }
        for (const FortuneSkip& skip : text.skipped)
            skipList += FormatText(VL_TEXT("Vlpak", "%1:%2: scartata: %3\n"),
                {displayName(in), std::to_string(skip.line), FortuneSkipText(skip.reason)});
        skipped += text.skipped.size();
        std::move(text.entries.begin(), text.entries.end(), std::back_inserter(entries));
    }
    if (entries.empty()) {
        // Printed before failing, since the skipped entries tell why nothing was left to import.
        context.err << skipList;
        fail(TranslatedText(VL_TEXT("Vlpak", "nessuna voce da importare; non è stato scritto nulla")));
    }
    // The limit holds for the inputs together: two files that each fit can still exceed it.
    if (entries.size() > kMaxFortuneEntries)
        fail(FormatText(VL_TEXT("Vlpak", "%1 voci; un'importazione ne accetta al massimo %2"),
            {std::to_string(entries.size()), std::to_string(kMaxFortuneEntries)}));

    packArchiveTo(out, header, entries, packingTime(context), context);

    // Reported after packing, so a packing that throws leaves no message claiming entries were
    // imported.
    context.err << skipList << std::flush;
    // With the archive on the standard output, the count goes with the other notes.
    (isStandardStream(out) ? context.err : context.out) << FormatText(
        VL_TEXT("Vlpak", "%1 importate, %2 scartate\n"), {std::to_string(entries.size()), std::to_string(skipped)})
                                                        << std::flush;
    return 0;
}

// The arguments are checked before the archive is loaded, so a refused command does not first ask
// for a password. The text is built whole in memory, and the two files are written only after
// formatting has succeeded.
int ExportFortuneCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, true);
    requireArguments(args, 2);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    const std::string index = out + ".dat";
    refuseOutputToStandardOutput(out, "export-fortune");
    refusePasswordAndFileFromInput(args, {in});
    refuseOutputOverInput(out, {in});
    // The index name needs its own check: exporting "a.dat" to "a" gives an output that differs
    // from the input, but an index "a.dat" that would replace it.
    refuseOutputOverInput(index, {in});

    Archive list;
    loadArchiveAskingPassword(list, in, args.passwordStdin, context);

    std::vector<PlainEntry> entries = UnscrambledEntries(list);
    std::size_t withoutText = 0;
    std::size_t withControls = 0;
    for (PlainEntry& entry : entries) {
        // Entries whose text is empty once trimmed are only counted here; they stay in the vector
        // passed to FormatFortuneText().
        withoutText += Trim(entry.text).empty() ? 1 : 0;
        // `fortune` prints to terminals, often at every login: an escape or a
        // bell in an entry would drive them. A NUL is refused below, and line
        // breaks become spaces.
        const std::string_view kept("\0\t\r\n", 4);
        // Both calls must run, hence two variables: joined directly by ||, a replacement in the
        // text would leave the author unprocessed. The view above states its length of 4 because
        // its first character is NUL, where a plain literal would end.
        const bool textReplaced = replaceControlCharacters(entry.text, kept);
        const bool authorReplaced = replaceControlCharacters(entry.author, kept);
        // Counts entries, not fields: one with replacements in both text and author adds 1.
        withControls += textReplaced || authorReplaced ? 1 : 0;
    }
    std::string text;
    try {
        // A refusal by the formatter is reported with the archive's name, before either output is
        // touched.
        text = FormatFortuneText(entries);
    } catch (const EArchiveError& e) {
        fail(FormatText(
            VL_TEXT("Vlpak", "%1: %2, che un file di fortune non può contenere"), {displayName(in), e.what()}));
    }
    // A text with another text's index would have `fortune` print fragments.
    writeOutputPair(index, MakeStrfileIndex(text), out, text);
    // These notes do not change the exit status: an export that leaves entries out still returns
    // 0.
    if (withoutText > 0)
        context.err << FormatText(
            VL_TEXT("Vlpak", "vlpak: %1 voci senza testo non esportate\n"), {std::to_string(withoutText)})
                    << std::flush;
    if (withControls > 0)
        context.err << FormatText(VL_TEXT("Vlpak", "vlpak: %1 voci con caratteri di controllo, esportati come '?'\n"),
            {std::to_string(withControls)})
                    << std::flush;
    return 0;
}

} // namespace vlpak
