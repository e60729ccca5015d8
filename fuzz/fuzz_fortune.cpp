// Fortune files handed to vlpak or the editor: any bytes read without crashing,
// every entry kept fits an archive, and what is written back reads the same.

#include "archive_file.h"
#include "fortune_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FortuneText text = ReadFortuneText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.lines.size() != text.entries.size())
        std::abort();
    for (const PlainEntry& entry : text.entries)
        if (entry.text.empty() || !EntryFits(entry))
            std::abort();

    const std::string written = FormatFortuneText(text.entries);
    const FortuneText back = ReadFortuneText(written);
    if (!back.skipped.empty() || back.entries.size() != text.entries.size())
        std::abort();
    for (std::size_t i = 0; i < back.entries.size(); ++i)
        if (back.entries[i].text != text.entries[i].text || back.entries[i].author != text.entries[i].author)
            std::abort();

    // The index counts exactly the entries written.
    const std::string index = MakeStrfileIndex(written);
    std::size_t count = 0;
    for (std::size_t i = 4; i < 8; ++i)
        count = count << 8 | static_cast<unsigned char>(index[i]);
    if (count != text.entries.size() || index.size() != 24 + 4 * (count + 1))
        std::abort();
    return 0;
}
