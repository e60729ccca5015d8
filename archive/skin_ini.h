#pragma once

// A skin's "skin.ini": the two picture names, then the colours (0x00BBGGRR
// values, or 0x80000000 + n for system colour n), margins and sizes in pixels.
// One table of keys serves reading (viewer, appearance dialog) and writing
// (the skin generator).

#include <cstdint>
#include <span>
#include <string>

class IniFile;

struct SkinRec
{
    std::string FrameImage;
    std::string BackImage;
    std::int32_t BackgroundColor = 0;
    std::int32_t FontColor = 0;
    std::int32_t PanelLeft = 25;
    std::int32_t PanelTop = 22;
    std::int32_t PanelWidth = 371;
    std::int32_t PanelHeight = 282;
    std::int32_t MenuBorder = 0;
    std::int32_t MenuColor = 0;
    std::int32_t MenuTextColor = 0;
    std::int32_t MenuShadowColor = 0;
    std::int32_t HighlightColor = 0;
    std::int32_t HighlightTextColor = 0;
    std::int32_t DisabledTextColor = 0;
    std::int32_t DisabledShadowColor = 0;
    std::int32_t LineColor = 0;
    std::int32_t LineShadowColor = 0;
    std::int32_t TitleColorBegin = 0;
    std::int32_t TitleColorEnd = 0;
    std::int32_t TitleTextColor = 0;
};

// The fixed file names of a skin folder, as the viewer looks for them and the
// skin generator writes them. A folder holding kSkinIni (in any case) is a skin.
namespace SkinFileNames {
inline constexpr char kSkinIni[] = "skin.ini";
inline constexpr char kPreview[] = "frame.bmp"; // the appearance dialog's list shows it
inline constexpr char kMenuUp[] = "menuup.bmp";
inline constexpr char kMenuDown[] = "menudown.bmp";
inline constexpr char kCloseUp[] = "closeup.bmp";
inline constexpr char kCloseDown[] = "closedown.bmp";
inline constexpr char kOkUp[] = "ok_up.bmp";
inline constexpr char kOkDown[] = "ok_down.bmp";
inline constexpr char kFileUp[] = "file_up.bmp";
inline constexpr char kFileDown[] = "file_down.bmp";
} // namespace SkinFileNames

inline constexpr std::int32_t kSkinColorNone = 0x1FFFFFFF;
inline constexpr std::int32_t kSystemColorFlag = static_cast<std::int32_t>(0x80000000u);

// One key of the file and the field it fills, in the file's order.
struct SkinIniKey
{
    enum class Kind { Text, Colour, Integer };
    const char* section;
    const char* key;
    Kind kind;
    std::string SkinRec::*text = nullptr; // Text keys
    std::int32_t SkinRec::*number = nullptr; // Colour and Integer keys
    std::int32_t defaultValue = 0; // Integer keys: missing or not a number
};

std::span<const SkinIniKey> SkinIniKeys();
// The key that fills `field` (a colour or integer field of SkinRec).
const SkinIniKey& SkinIniKeyOf(std::int32_t SkinRec::*field);

// A colour name (matched without regard to case) or a signed 32-bit integer,
// decimal or hexadecimal after "$" or "0x". Anything else, the empty text
// included, throws EConvertError ("'%s' is not a valid integer value").
std::int32_t SkinColorFromText(const std::string& text);
// The value of a colour name, or false when the text names no colour.
bool SkinColorFromName(const std::string& name, std::int32_t& value);
// The text a colour is written as: its name when it has one, else "$" and eight hex digits.
std::string SkinColorToText(std::int32_t value);

// Reads one colour key: a missing key gives 0 (black); a present key must
// hold a colour text, even when empty.
std::int32_t ReadSkinColor(const IniFile& ini, const std::string& section, const std::string& key);
// Reads one integer key: decimal, "$hex" or "0x hex"; anything else, and a
// missing key, give `defaultValue`.
std::int32_t ReadSkinInteger(
    const IniFile& ini, const std::string& section, const std::string& key, std::int32_t defaultValue);
// Reads one key of the table into its field of `skin`.
void ReadSkinKey(const IniFile& ini, const SkinIniKey& key, SkinRec& skin);

// Reads a skin's skin.ini at `path` under the rule for such files (file_access.h).
// A file that is there but cannot be read (a FIFO, a folder, more than
// kMaxSkinIniFileBytes, no permission) throws Exception naming the file and
// why: read as empty, it would only fail later over an unnamed picture. A
// missing file reads as empty, as IniFile does.
IniFile ReadSkinIniFile(const std::string& path);

// Reads every key into `skin`, field by field in the file's order. A colour
// text that is no colour throws at its key; the fields read before it keep
// their new values, the later ones their old.
void ReadSkinFile(const IniFile& ini, SkinRec& skin);

// The whole file for `skin`: every key in the table's order, a blank line
// before each section after the first, LF line ends.
std::string FormatSkinIni(const SkinRec& skin);
// Writes FormatSkinIni to `path` atomically.
void WriteSkinIni(const std::string& path, const SkinRec& skin);
