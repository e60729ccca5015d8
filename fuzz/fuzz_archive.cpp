// Archive files come from anywhere: the whole reader, the header-only reader and
// the unscrambler must refuse bad bytes with an error, never crash or read past them.

#include "archive_file.h"
#include "byte_stream.h"
#include "errors.h"
#include "scrambler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        Archive list;
        TByteViewStream stream(data, size);
        bool loaded = false;
        try {
            list.LoadFromStream(stream);
            loaded = true;
        } catch (const Exception&) { }
        // What was read writes back as many bytes, and writing is stable from then on
        // (class names may come back in another letter case, as the lookup ignores case).
        if (loaded && data[1091] <= 1) {
            TMemoryStream first;
            list.SaveToStream(first);
            if (first.bytes().size() != stream.position())
                std::abort();
            Archive again;
            TByteViewStream reread(first.bytes().data(), first.bytes().size());
            again.LoadFromStream(reread);
            TMemoryStream second;
            again.SaveToStream(second);
            again.SetOwnsItems(true);
            if (second.bytes() != first.bytes())
                std::abort();
        }
        // A stream may say the list does not own its entries; here nothing else does.
        list.SetOwnsItems(true);
        for (std::int32_t i = 0; i < list.Count(); ++i)
            (void)UnscrambledEntry(list, i);
    }

    {
        // What ReadHeader does, on a stream instead of a file.
        TByteViewStream stream(data, size);
        HeaderRec header;
        try {
            std::uint8_t signature[11];
            stream.ReadBuffer(signature, sizeof signature);
            header.read(stream);
        } catch (const Exception&) { }
    }

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string plain = UnscrambleText(bytes, kAphorismKey);
    if (plain.size() + 2 != size && !plain.empty())
        std::abort();
    return 0;
}
