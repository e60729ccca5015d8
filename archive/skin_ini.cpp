/*
 * Reads and writes a skin's settings as INI text through one table, kKeys, which ties each section
 * and key to a SkinRec field and a kind. ReadSkinFile and FormatSkinIni both walk that table, so
 * reading and writing cover the same keys in the same order. Colours pass through a second table
 * of names, with numbers as the fallback both ways. ReadSkinIniFile opens the file and throws when
 * it cannot be read; WriteSkinIni formats the whole record and hands it to the atomic writer.
 */
#include "skin_ini.h"

#include "atomic_file.h"
#include "byte_stream.h"
#include "errors.h"
#include "ini_file.h"
#include "library_text.h"
#include "text_utils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ColorName
{
    std::string_view name;
    std::uint32_t value;
};

// Red is in the low byte and blue in the third, as clRed and clBlue show. Keep the array size
// equal to the number of rows: spare rows would have an empty name and value 0, and an empty text
// would then match as black.
constexpr std::array<ColorName, 42> kColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clNone", 0x1FFFFFFF},
}};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

using Kind = SkinIniKey::Kind;

// In the file's order, which is also the order the viewer reads them in.
const std::array<SkinIniKey, 21> kKeys = {{
    {"Main", "Frame image", Kind::Text, &SkinRec::FrameImage},
    {"Main", "Back image", Kind::Text, &SkinRec::BackImage},
    {"Main", "Background color", Kind::Colour, nullptr, &SkinRec::BackgroundColor},
    {"Main", "Font color", Kind::Colour, nullptr, &SkinRec::FontColor},
    {"Panel Text", "Left", Kind::Integer, nullptr, &SkinRec::PanelLeft, 25},
    {"Panel Text", "Top", Kind::Integer, nullptr, &SkinRec::PanelTop, 22},
    {"Panel Text", "Width", Kind::Integer, nullptr, &SkinRec::PanelWidth, 371},
    {"Panel Text", "Heigth", Kind::Integer, nullptr, &SkinRec::PanelHeight, 282}, // so spelled in every skin
    {"Menu", "Border", Kind::Colour, nullptr, &SkinRec::MenuBorder},
    {"Menu", "Menu", Kind::Colour, nullptr, &SkinRec::MenuColor},
    {"Menu", "MenuText", Kind::Colour, nullptr, &SkinRec::MenuTextColor},
    {"Menu", "MenuShadow", Kind::Colour, nullptr, &SkinRec::MenuShadowColor},
    {"Menu", "Highlight", Kind::Colour, nullptr, &SkinRec::HighlightColor},
    {"Menu", "HighlightText", Kind::Colour, nullptr, &SkinRec::HighlightTextColor},
    {"Menu", "DisabledText", Kind::Colour, nullptr, &SkinRec::DisabledTextColor},
    {"Menu", "DisabledShadow", Kind::Colour, nullptr, &SkinRec::DisabledShadowColor},
    {"Menu", "Line", Kind::Colour, nullptr, &SkinRec::LineColor},
    {"Menu", "LineShadow", Kind::Colour, nullptr, &SkinRec::LineShadowColor},
    {"Menu", "Colorbegin", Kind::Colour, nullptr, &SkinRec::TitleColorBegin},
    {"Menu", "Colorend", Kind::Colour, nullptr, &SkinRec::TitleColorEnd},
    {"Menu", "BarTextColor", Kind::Colour, nullptr, &SkinRec::TitleTextColor},
}};

} // namespace

// The span points at a static table, so it stays valid while the program runs.
std::span<const SkinIniKey> SkinIniKeys()
{
    return kKeys;
}

const SkinIniKey& SkinIniKeyOf(std::int32_t SkinRec::*field)
{
    for (const SkinIniKey& key : kKeys)
        if (key.number == field)
            return key;
    // A field without a row is reported by throwing, since a reference cannot stand for "none".
    throw EConvertError(TranslatedText(VL_TEXT("ArchiveTexts", "Nessuna chiave dello skin per questo campo")));
}

bool SkinColorFromName(const std::string& name, std::int32_t& value)
{
    for (const ColorName& entry : kColorNames)
        if (equalsIgnoringAsciiCase(entry.name, name)) {
            // Values with the top bit set become negative: 0x80000005 is stored as -2147483643.
            // SkinColorToText casts back to unsigned before it compares.
            value = static_cast<std::int32_t>(entry.value);
            return true;
        }
    return false;
}

std::int32_t SkinColorFromText(const std::string& text)
{
    std::int32_t value = 0;
    if (SkinColorFromName(text, value))
        return value;
    // Names are tried first; a text that is neither a name nor an integer ends in StrToInt's
    // EConvertError.
    return StrToInt(text);
}

std::string SkinColorToText(std::int32_t value)
{
    // A named value is written by name, so 255 gives "clRed"; others become eight hex digits,
    // 0x123456 giving "$00123456".
    for (const ColorName& entry : kColorNames)
        if (entry.value == static_cast<std::uint32_t>(value))
            return std::string(entry.name);
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(value));
    return text;
}

std::int32_t ReadSkinColor(const IniFile& ini, const std::string& section, const std::string& key)
{
    // Only a missing key means black; an empty value is a text that is no colour.
    if (!ini.ValueExists(section, key))
        return 0;
    return SkinColorFromText(ini.ReadString(section, key, std::string()));
}

std::int32_t ReadSkinInteger(
    const IniFile& ini, const std::string& section, const std::string& key, std::int32_t defaultValue)
{
    if (!ini.ValueExists(section, key))
        return defaultValue;
    std::int32_t value = 0;
    // A malformed number quietly gives the default, unlike a malformed colour, which throws.
    return TryStrToInt(ini.ReadString(section, key, std::string()), value) ? value : defaultValue;
}

void ReadSkinKey(const IniFile& ini, const SkinIniKey& key, SkinRec& skin)
{
    // The member pointers are applied unchecked, so a Text row in kKeys must fill in `text` and a
    // Colour or Integer row `number`.
    switch (key.kind) {
    case Kind::Text:
        skin.*key.text = ini.ReadString(key.section, key.key, std::string());
        break;
    case Kind::Colour:
        skin.*key.number = ReadSkinColor(ini, key.section, key.key);
        break;
    case Kind::Integer:
        skin.*key.number = ReadSkinInteger(ini, key.section, key.key, key.defaultValue);
        break;
    }
}

namespace {

// Why a skin.ini that is there could not be read, in the user's words where
// the system tells; `readError` when nothing more precise is known.
std::string unreadableCause(const std::string& path, const std::string& readError)
{
    struct stat status = {};
    // stat follows links, so a dangling one is reported as missing. errno is read straight away,
    // before another call can change it.
    if (::stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    // This comes before the regular-file test, which would also catch a folder but describe it
    // less exactly.
    if (S_ISDIR(status.st_mode))
        return TranslatedText(VL_TEXT("SkinIni", "è una cartella"));
    if (!S_ISREG(status.st_mode))
        return TranslatedText(VL_TEXT("SkinIni", "non è un file normale"));
    if (static_cast<std::uint64_t>(status.st_size) > kMaxSkinIniFileBytes)
        return FormatText(VL_TEXT("SkinIni", "più di %1 byte"), {std::to_string(kMaxSkinIniFileBytes)});
    if (::access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    // Reached when nothing tested above explains the failure, for instance because the file has
    // changed since the read.
    return readError;
}

} // namespace

IniFile ReadSkinIniFile(const std::string& path)
{
    IniFile ini(path, FileKind::SkinIni);
    // IniFile reports a failed read through ReadError, so without this test the caller would get
    // an ordinary-looking IniFile and fill the skin from it.
    if (!ini.ReadError().empty())
        throw Exception(FormatText(
            VL_TEXT("SkinIni", "Impossibile leggere %1: %2"), {path, unreadableCause(path, ini.ReadError())}));
    return ini;
}

void ReadSkinFile(const IniFile& ini, SkinRec& skin)
{
    // Fields are overwritten in place, those with missing keys included. A bad colour throws
    // midway, leaving the earlier fields already changed; pass a scratch record if the old skin
    // must survive.
    for (const SkinIniKey& key : kKeys)
        ReadSkinKey(ini, key, skin);
}

std::string FormatSkinIni(const SkinRec& skin)
{
    std::string text;
    std::string_view section;
    for (const SkinIniKey& key : kKeys) {
        // A header is written whenever the section differs from the previous row's, so rows of one
        // section must stay together in kKeys or the header would appear twice.
        if (section != key.section) {
            // The blank line separates sections; the first has none before it because `section` is
            // still empty.
            if (!section.empty())
                text += '\n';
            section = key.section;
            text.append(1, '[').append(section).append("]\n");
        }
        text.append(key.key).append(1, '=');
        switch (key.kind) {
        case Kind::Text:
            // Text goes out as it is, without quoting or escaping, so a line break inside it would
            // split the entry.
            text += skin.*key.text;
            break;
        case Kind::Colour:
            text += SkinColorToText(skin.*key.number);
            break;
        case Kind::Integer:
            text += std::to_string(skin.*key.number);
            break;
        }
        text += '\n';
    }
    return text;
}

void WriteSkinIni(const std::string& path, const SkinRec& skin)
{
    // The text is complete before the writer is called, so a failure while formatting cannot
    // affect the file on disk.
    const std::string text = FormatSkinIni(skin);
    writeFileAtomically(path, [&text](TStream& stream) { stream.WriteBuffer(text.data(), text.size()); });
}
