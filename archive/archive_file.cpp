#include "archive_file.h"

#include "byte_stream.h"
#include "day_of_year.h"
#include "errors.h"
#include "scrambler.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

template <std::size_t N>
void putShortString(std::uint8_t*& out, const ShortString<N>& s)
{
    *out++ = s.length;
    std::memcpy(out, s.chars.data(), N);
    out += N;
}

// A length byte past the field's capacity would make readers read past the field.
template <std::size_t N>
void getShortString(const std::uint8_t*& in, ShortString<N>& s, const char* field)
{
    const std::uint8_t length = *in++;
    if (length > N)
        throw EArchiveError(std::string("Archivio danneggiato: il campo ") + field + " dichiara " +
                            std::to_string(length) + " caratteri (massimo " + std::to_string(N) + ")");
    s.length = length;
    std::memcpy(s.chars.data(), in, N);
    in += N;
}

void putDouble(std::uint8_t*& out, double value)
{
    auto u = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        *out++ = static_cast<std::uint8_t>(u);
        u >>= 8;
    }
}

double getDouble(const std::uint8_t*& in)
{
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | in[i];
    in += 8;
    return std::bit_cast<double>(u);
}

constexpr std::size_t kEntryFieldsSize = ShortString<255>::kSize + ShortString<36>::kSize;

void readSignature(TStream& stream, ShortString<10>& signature)
{
    std::uint8_t bytes[ShortString<10>::kSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    const std::uint8_t* in = bytes;
    getShortString(in, signature, "Signature");
}

} // namespace

TVelarium::TVelarium(std::string_view text, std::string_view author)
{
    Text.assign(text);
    Author.assign(author);
}

void TVelarium::Clear()
{
    Text.length = 0;
    Author.length = 0;
}

void TVelarium::SaveToStream(TStream& stream) const
{
    std::uint8_t bytes[kEntryFieldsSize];
    std::uint8_t* out = bytes;
    putShortString(out, Text);
    putShortString(out, Author);
    stream.WriteBuffer(bytes, sizeof bytes);
}

void TVelarium::LoadFromStream(TStream& stream)
{
    std::uint8_t bytes[kEntryFieldsSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    const std::uint8_t* in = bytes;
    getShortString(in, Text, "Text");
    getShortString(in, Author, "Author");
}

void HeaderRec::write(TStream& stream) const
{
    std::uint8_t bytes[kHeaderSize];
    std::uint8_t* out = bytes;
    putShortString(out, ReservedText);
    putShortString(out, Password);
    putShortString(out, FileName);
    std::memcpy(out, Gap.data(), Gap.size());
    out += Gap.size();
    putDouble(out, ConstructedAt);
    putShortString(out, AuthorName);
    putShortString(out, AuthorEmail);
    putDouble(out, PackedAt);
    std::memcpy(out, Reserved.data(), Reserved.size());
    out += Reserved.size();
    static_assert(kHeaderSize == 256 + 25 + 256 + 3 + 8 + 256 + 256 + 8 + 8);
    stream.WriteBuffer(bytes, sizeof bytes);
}

void HeaderRec::read(TStream& stream)
{
    std::uint8_t bytes[kHeaderSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    const std::uint8_t* in = bytes;
    getShortString(in, ReservedText, "ReservedText");
    getShortString(in, Password, "Password");
    getShortString(in, FileName, "FileName");
    std::memcpy(Gap.data(), in, Gap.size());
    in += Gap.size();
    ConstructedAt = getDouble(in);
    getShortString(in, AuthorName, "AuthorName");
    getShortString(in, AuthorEmail, "AuthorEmail");
    PackedAt = getDouble(in);
    std::memcpy(Reserved.data(), in, Reserved.size());
}

TVlList::TVlList(std::string_view reservedText, std::string_view fileName)
{
    Signature.assign(kArchiveSignature);
    ArchiveHeader.ConstructedAt = CurrentDateTime();
    ArchiveHeader.ReservedText.assign(reservedText);
    ArchiveHeader.FileName.assign(fileName);
}

void TVlList::SaveToStream(TStream& stream) const
{
    std::uint8_t signature[ShortString<10>::kSize];
    std::uint8_t* out = signature;
    putShortString(out, Signature);
    stream.WriteBuffer(signature, sizeof signature);
    ArchiveHeader.write(stream);
    stream.writeI32(DemoFlag);
    TObjectList::SaveToStream(stream);
}

void TVlList::LoadFromStream(TStream& stream)
{
    // The signature is taken as stored, never compared: a foreign file fails where it stops parsing.
    readSignature(stream, Signature);
    ArchiveHeader.read(stream);
    DemoFlag = stream.readI32();
    TObjectList::LoadFromStream(stream);
}

void TVlList::ReadHeader(HeaderRec& header, const std::string& fileName)
{
    TFileStream file(fileName, TFileStream::Mode::OpenRead);
    readSignature(file, Signature);
    header.read(file);
    header.FileName.assign(fileName);
}

TVelarium* TVlList::Entry(std::int32_t index) const
{
    return dynamic_cast<TVelarium*>(Get(index));
}

std::unique_ptr<TObject> TVlList::readItem(TStream& stream)
{
    const std::uint8_t length = stream.readU8();
    char name[256];
    stream.ReadBuffer(name, length);
    const std::string className(name, length);
    const tRegisterRec* rec = FindRegistration(className);
    if (!rec)
        throw EClassNotFound("Class <" + className + "> not registered");
    // Checked before anything is built: an archive inside an archive is never read.
    if (rec->className != "TVelarium")
        throw EArchiveError("Archivio danneggiato: elemento di tipo <" + className + ">");
    auto entry = std::make_unique<TVelarium>();
    entry->LoadFromStream(stream);
    return entry;
}

void TVlList::appendLoadedItem(std::unique_ptr<TObject> item)
{
    if (!dynamic_cast<TVelarium*>(item.get()))
        throw EArchiveError("Archivio danneggiato: elemento di tipo <" + item->ClassName() + ">");
    TObjectList::appendLoadedItem(std::move(item));
}

void RegisterArchiveClasses()
{
    RegisterObjectClass([](TObject& object, TStream& stream) { static_cast<TVelarium&>(object).LoadFromStream(stream); },
                        [](const TObject& object, TStream& stream) {
                            static_cast<const TVelarium&>(object).SaveToStream(stream);
                        },
                        "TVelarium", [] { return std::make_unique<TVelarium>(); });
    RegisterObjectClass([](TObject& object, TStream& stream) { static_cast<TVlList&>(object).LoadFromStream(stream); },
                        [](const TObject& object, TStream& stream) {
                            static_cast<const TVlList&>(object).SaveToStream(stream);
                        },
                        "TVlList", [] {
                            // An empty instance: the reader fills every field.
                            auto list = std::make_unique<TVlList>();
                            list->Signature = {};
                            list->ArchiveHeader = {};
                            return list;
                        });
}

double CurrentDateTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          std::min(local.tm_sec, 59), static_cast<int>(msec < 0 ? msec + 1000 : msec));
}

bool EntryFits(const PlainEntry& entry)
{
    return entry.text.size() <= kMaxPlainText && entry.author.size() <= kMaxPlainAuthor;
}

PlainEntry UnscrambledEntry(const TVlList& list, std::int32_t index)
{
    const TVelarium* entry = list.Entry(index);
    if (!entry)
        return {};
    return {UnscrambleText(entry->Text.str(), kAphorismKey), UnscrambleText(entry->Author.str(), kAuthorKey)};
}

void AddScrambledEntry(TVlList& list, const PlainEntry& entry)
{
    if (entry.text.size() > kMaxPlainText)
        throw EArchiveError("Testo troppo lungo: " + std::to_string(entry.text.size()) + " caratteri (massimo " +
                            std::to_string(kMaxPlainText) + ")");
    if (entry.author.size() > kMaxPlainAuthor)
        throw EArchiveError("Autore troppo lungo: " + std::to_string(entry.author.size()) + " caratteri (massimo " +
                            std::to_string(kMaxPlainAuthor) + ")");
    auto item = std::make_unique<TVelarium>(ScrambleText(entry.text, kAphorismKey),
                                            ScrambleText(entry.author, kAuthorKey));
    list.Add(item.get());
    item.release();
}
