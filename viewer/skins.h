#pragma once

// Skins: folders next to the program, each with a "skin.ini" and the pictures
// it names. This unit holds what does not need the window: the skin record,
// reading "skin.ini" with its integer and colour rules, turning a skin colour
// into a screen colour, listing the installed skins and the random choice.

#include "skin_rec.h"

#include <cstdint>
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

class IniFile;
class Random;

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
// Empties `list` and fills it with the names of the immediate sub-folders of
// `programFolder` that hold a file "skin.ini", sorted for the user's locale
// without regard to case; a name equal to one already listed, case aside, is
// left out.
void ListSkins(QStringList& list, const QString& programFolder);
// The same over several folders, in order of preference: a skin is taken from
// the first folder that has it, and a name listed from an earlier folder hides
// an equal one (case aside) in a later folder.
QString SkinFolderPath(const QStringList& skinFolders, const QString& name);
void ListSkins(QStringList& list, const QStringList& skinFolders);
// Where the page area stands in a window of `window` size with the skin's
// margins. It always keeps at least one pixel each way, however wide the
// margins, and stays within sane bounds for absurd ones.
QRect PageArea(QSize window, std::int32_t left, std::int32_t top);
// Draws one name from `skins`. An empty list fails as an index out of
// bounds ("List index out of bounds (0)").
QString ChooseRandomSkin(const QStringList& skins, Random& random);
