// info and today: what an archive holds, and its entry of a day.

#include "archive_access.h"
#include "archive_ops.h"
#include "commands.h"
#include "day_of_year.h"

#include <ostream>

namespace vlpak {
namespace {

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
    return IsValidDate(year, month, day);
}

} // namespace

int InfoCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {}, false);
    requireArguments(args, 1);
    TVlList list;
    loadArchive(list, args.positional[0]);
    const HeaderRec& h = list.ArchiveHeader;
    context.out << "Author:      " << forTerminal(h.AuthorName.str()) << '\n'
                << "E-mail:      " << forTerminal(h.AuthorEmail.str()) << '\n'
                << "Packed:      " << formatDateTime(h.PackedAt) << '\n'
                << "Constructed: " << formatDateTime(h.ConstructedAt) << '\n'
                << "Demo:        " << (list.DemoFlag == 1 ? "yes" : "no") << " (" << list.DemoFlag << ")\n"
                << "Password:    " << (h.Password.empty() ? "none" : "set") << '\n'
                << "Entries:     " << list.Count() << '\n'
                << std::flush;
    return 0;
}

int TodayCommand::execute(const std::vector<std::string>& words, const Context& context) const
{
    const Arguments args = parseArguments(words, {"date"}, false);
    requireArguments(args, 1);
    int year = 0, month = 0, day = 0;
    if (args.date) {
        if (!parseDate(*args.date, year, month, day))
            fail("--date wants a calendar date as YYYY-MM-DD, not " + *args.date, 2);
    } else {
        DecodeDate(context.now(), year, month, day);
    }

    const std::string& in = args.positional[0];
    TVlList list;
    loadArchive(list, in);
    const std::optional<DayEntry> chosen = EntryOfTheDay(list, year, month, day);
    if (!chosen)
        fail(in + ": the archive has no entries");
    context.out << '"' << forTerminal(chosen->entry.text) << "\"\n"
                << forTerminal(chosen->entry.author) << '\n'
                << std::flush;
    return 0;
}

} // namespace vlpak
