// Text files handed to the editor or vlpak: any bytes split into lines and entries
// without crashing; a refusal is an error that names the line.

#include "archive_file.h"
#include "errors.h"
#include "text_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    try {
        lines = SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EArchiveError& e) {
        if (std::string_view(e.what()).substr(0, 5) != "Riga ")
            std::abort();
        return 0;
    }
    std::vector<PlainEntry> entries;
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort();
        std::string raw;
        entries.push_back(ParseTextLine(line, &raw));
    }
    (void)FormatTextLines(entries);
    return 0;
}
