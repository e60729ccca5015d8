// info and today: what an archive holds, and its entry of a day.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "day_of_year.h"
#include "library_text.h"

#include <ostream>

namespace vlpak {
namespace {

// Accepts exactly YYYY-MM-DD: "2024-02-29" gives 2024, 2 and 29. "2023-02-30" has the right shape,
// so the three outputs are set before IsValidDate() refuses it; use them only when the result is
// true.
bool parseDate(const std::string& text, int& year, int& month, int& day)
{
    // The length is tested first because the fixed indexes here and below need ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // std::stoi would accept a sign or leading spaces and throw on letters; checking each digit
    // first rules out both.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    year = std::stoi(text.substr(0, 4));
    month = std::stoi(text.substr(5, 2));
    day = std::stoi(text.substr(8, 2));
    return IsValidDate(year, month, day);
}

} // namespace

// Takes no password option, so --password-stdin is refused as unknown. The output tells only
// whether a password is set.
int InfoCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, false);
    requireArguments(args, 1);
    Archive list;
    loadArchive(list, args.positional[0], context);
    // Refers into `list`, which must outlive its use.
    const HeaderRec& h = list.ArchiveHeader;
    // Whole lines, so that each language aligns its own labels.
    const std::string demoFlag = std::to_string(list.DemoFlag);
    // The author fields come from the archive and pass through forTerminal() before being printed.
    // Only a demo flag of 1 reads as yes; a value of 2 prints "no (2)", so the stored number stays
    // visible.
    context.out << FormatText(VL_TEXT("Vlpak", "Autore:         %1\n"), {forTerminal(h.AuthorName.str())})
                << FormatText(VL_TEXT("Vlpak", "E-mail:         %1\n"), {forTerminal(h.AuthorEmail.str())})
                << FormatText(VL_TEXT("Vlpak", "Impacchettato:  %1\n"), {formatDateTime(h.PackedAt)})
                << FormatText(VL_TEXT("Vlpak", "Creato:         %1\n"), {formatDateTime(h.ConstructedAt)})
                << (list.DemoFlag == 1 ? FormatText(VL_TEXT("Vlpak", "Demo:           sì (%1)\n"), {demoFlag})
                                       : FormatText(VL_TEXT("Vlpak", "Demo:           no (%1)\n"), {demoFlag}))
                << (h.Password.empty() ? TranslatedText(VL_TEXT("Vlpak", "Password:       nessuna\n"))
                                       : TranslatedText(VL_TEXT("Vlpak", "Password:       impostata\n")))
                << FormatText(VL_TEXT("Vlpak", "Voci:           %1\n"), {std::to_string(list.Count())}) << std::flush;
    return 0;
}

// The date is settled before the archive is opened, so a malformed --date ends with status 2
// whatever the file holds.
int TodayCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {"date"}, false);
    requireArguments(args, 1);
    int year = 0, month = 0, day = 0;
    if (args.date) {
        if (!parseDate(*args.date, year, month, day))
            fail(FormatText(
                     VL_TEXT("Vlpak", "--date vuole una data del calendario come AAAA-MM-GG, non %1"), {*args.date}),
                2);
    } else {
        // The clock comes from the context, so a caller can fix the day without changing the
        // system time.
        DecodeDate(context.now(), year, month, day);
    }

    const std::string& in = args.positional[0];
    Archive list;
    loadArchive(list, in, context);
    // Empty when there is no entry to choose, which is reported as a failure with status 1.
    const std::optional<DayEntry> chosen = EntryOfTheDay(list, year, month, day);
    if (!chosen)
        fail(FormatText(VL_TEXT("Vlpak", "%1: l'archivio non ha voci"), {displayName(in)}));
    context.out << '"' << forTerminal(chosen->entry.text) << "\"\n"
                << forTerminal(chosen->entry.author) << '\n'
                << std::flush;
    return 0;
}

} // namespace vlpak
