#pragma once

// Skins: folders next to the program, each with a "skin.ini" and the pictures
// it names. This unit holds what does not need the window: the skin record,
// reading "skin.ini" with its integer and colour rules, turning a skin colour
// into a screen colour, listing the installed skins and the random choice.

#include <cstdint>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <string>

class IniFile;
class Random;

// One "skin.ini" as read, one field per key, in the order the keys are read.
struct SkinRec
{
    std::string FrameImage; // file names relative to the skin folder, bytes as stored
    std::string BackImage;
    std::int32_t BackgroundColor = 0;
    std::int32_t FontColor = 0;
    std::int32_t PanelLeft = 25;
    std::int32_t PanelTop = 22;
    std::int32_t PanelWidth = 371; // kept, never used for the layout
    std::int32_t PanelHeight = 282;
    // The popup menu's ten colour roles, in the menu's own order.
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
    // The menu's title band.
    std::int32_t TitleColorBegin = 0;
    std::int32_t TitleColorEnd = 0;
    std::int32_t TitleTextColor = 0;
};

// Colour values are 0x00BBGGRR; 0x80000000 + n is system colour n.
inline constexpr std::int32_t kSkinColorNone = 0x1FFFFFFF;
inline constexpr std::int32_t kSystemColorFlag = static_cast<std::int32_t>(0x80000000u);

// A colour name (matched without regard to case) or a signed 32-bit integer,
// decimal or hexadecimal after "$" or "0x". Anything else, the empty text
// included, throws EConvertError ("'%s' is not a valid integer value").
std::int32_t SkinColorFromText(const std::string& text);
// The value of a colour name, or false when the text names no colour.
bool SkinColorFromName(const std::string& name, std::int32_t& value);

// Reads one colour key: a missing key gives 0 (black); a present key must
// hold a colour text, even when empty.
std::int32_t ReadSkinColor(const IniFile& ini, const std::string& section, const std::string& key);
// Reads one integer key: decimal, "$hex" or "0x hex"; anything else, and a
// missing key, give `defaultValue`.
std::int32_t ReadSkinInteger(
    const IniFile& ini, const std::string& section, const std::string& key, std::int32_t defaultValue);

// Reads every key into `skin`, field by field in the file's order. A colour
// text that is no colour throws at its key; the fields read before it keep
// their new values, the later ones their old.
void ReadSkinFile(const IniFile& ini, SkinRec& skin);

// The screen colour of a skin colour value. System colours take the nearest
// role of `desktop`; "no colour" is transparent.
QColor SkinColorToQColor(std::int32_t value, const QPalette& desktop);

// The folder of skin `name` in `programFolder` (which ends with a separator),
// ending with a separator.
QString SkinFolderPath(const QString& programFolder, const QString& name);
// Names of the immediate sub-folders of `programFolder` that hold a file
// "skin.ini", sorted for the user's locale without regard to case; a name
// equal to one already listed, case aside, is left out.
QStringList ListSkinsIn(const QString& programFolder);
// Draws one name from `skins`. An empty list fails as an index out of
// bounds ("List index out of bounds (0)").
QString ChooseRandomSkin(const QStringList& skins, Random& random);
