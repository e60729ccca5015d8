#include "skins.h"

#include "common_utils.h"
#include "errors.h"
#include "ini_file.h"
#include "seams.h"

#include <algorithm>
#include <array>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

struct ColorName
{
    std::string_view name;
    std::uint32_t value;
};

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
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Each Windows system colour and the desktop palette entry nearest to its role.
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr std::array<SystemRole, 25> kSystemRoles = {{
    {QPalette::Active, QPalette::Button}, // scroll bar
    {QPalette::Active, QPalette::Dark}, // desktop
    {QPalette::Active, QPalette::Highlight}, // active caption
    {QPalette::Inactive, QPalette::Highlight}, // inactive caption
    {QPalette::Active, QPalette::Window}, // menu
    {QPalette::Active, QPalette::Base}, // window
    {QPalette::Active, QPalette::Shadow}, // window frame
    {QPalette::Active, QPalette::WindowText}, // menu text
    {QPalette::Active, QPalette::Text}, // window text
    {QPalette::Active, QPalette::HighlightedText}, // caption text
    {QPalette::Active, QPalette::Button}, // active border
    {QPalette::Inactive, QPalette::Button}, // inactive border
    {QPalette::Active, QPalette::Mid}, // application work space
    {QPalette::Active, QPalette::Highlight}, // highlight
    {QPalette::Active, QPalette::HighlightedText}, // highlight text
    {QPalette::Active, QPalette::Button}, // button face
    {QPalette::Active, QPalette::Dark}, // button shadow
    {QPalette::Disabled, QPalette::WindowText}, // grey text
    {QPalette::Active, QPalette::ButtonText}, // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {QPalette::Active, QPalette::Light}, // button highlight
    {QPalette::Active, QPalette::Shadow}, // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight}, // 3-D light
    {QPalette::Active, QPalette::ToolTipText}, // info text
    {QPalette::Active, QPalette::ToolTipBase}, // info background
}};

} // namespace

bool SkinColorFromName(const std::string& name, std::int32_t& value)
{
    for (const ColorName& entry : kColorNames)
        if (equalsIgnoringAsciiCase(entry.name, name)) {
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
    return StrToInt(text);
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
    return TryStrToInt(ini.ReadString(section, key, std::string()), value) ? value : defaultValue;
}

void ReadSkinFile(const IniFile& ini, SkinRec& skin)
{
    skin.FrameImage = ini.ReadString("Main", "Frame image", std::string());
    skin.BackImage = ini.ReadString("Main", "Back image", std::string());
    skin.BackgroundColor = ReadSkinColor(ini, "Main", "Background color");
    skin.FontColor = ReadSkinColor(ini, "Main", "Font color");
    skin.PanelLeft = ReadSkinInteger(ini, "Panel Text", "Left", 25);
    skin.PanelTop = ReadSkinInteger(ini, "Panel Text", "Top", 22);
    skin.PanelWidth = ReadSkinInteger(ini, "Panel Text", "Width", 371);
    skin.PanelHeight = ReadSkinInteger(ini, "Panel Text", "Heigth", 282);
    skin.MenuBorder = ReadSkinColor(ini, "Menu", "Border");
    skin.MenuColor = ReadSkinColor(ini, "Menu", "Menu");
    skin.MenuTextColor = ReadSkinColor(ini, "Menu", "MenuText");
    skin.MenuShadowColor = ReadSkinColor(ini, "Menu", "MenuShadow");
    skin.HighlightColor = ReadSkinColor(ini, "Menu", "Highlight");
    skin.HighlightTextColor = ReadSkinColor(ini, "Menu", "HighlightText");
    skin.DisabledTextColor = ReadSkinColor(ini, "Menu", "DisabledText");
    skin.DisabledShadowColor = ReadSkinColor(ini, "Menu", "DisabledShadow");
    skin.LineColor = ReadSkinColor(ini, "Menu", "Line");
    skin.LineShadowColor = ReadSkinColor(ini, "Menu", "LineShadow");
    skin.TitleColorBegin = ReadSkinColor(ini, "Menu", "Colorbegin");
    skin.TitleColorEnd = ReadSkinColor(ini, "Menu", "Colorend");
    skin.TitleTextColor = ReadSkinColor(ini, "Menu", "BarTextColor");
}

QColor SkinColorToQColor(std::int32_t value, const QPalette& desktop)
{
    if (value == kSkinColorNone)
        return QColor(Qt::transparent);
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits & 0x80000000u) {
        const std::uint32_t index = bits & 0x00FFFFFFu;
        // Windows answers an unknown system colour index with black.
        if (index >= kSystemRoles.size())
            return QColor(Qt::black);
        const SystemRole& r = kSystemRoles[index];
        QColor c = desktop.color(r.group, r.role);
        c.setAlpha(255);
        return c;
    }
    return QColor(
        static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

QString SkinFolderPath(const QString& programFolder, const QString& name)
{
    QString path = programFolder + name;
    if (!path.endsWith(QDir::separator()) && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

namespace {

void addSkinsOf(QStringList& skins, const QString& programFolder, const QCollator& collator)
{
    const QDir dir(programFolder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() || !QFileInfo(SkinFolderPath(programFolder, entry.fileName()) + u"skin.ini"_s).isFile())
            continue;
        const QString name = entry.fileName();
        const auto at = std::lower_bound(skins.begin(), skins.end(), name,
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        if (at != skins.end() && collator.compare(*at, name) == 0)
            continue;
        skins.insert(at, name);
    }
}

QCollator skinNameCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void ListSkins(QStringList& skins, const QString& programFolder)
{
    skins.clear();
    addSkinsOf(skins, programFolder, skinNameCollator());
}

void ListSkins(QStringList& skins, const QStringList& skinFolders)
{
    const QCollator collator = skinNameCollator();
    skins.clear();
    for (const QString& folder : skinFolders)
        addSkinsOf(skins, folder, collator);
}

QString SkinFolderPath(const QStringList& skinFolders, const QString& name)
{
    for (const QString& folder : skinFolders) {
        const QString path = SkinFolderPath(folder, name);
        if (QFileInfo(path + u"skin.ini"_s).isFile())
            return path;
    }
    return SkinFolderPath(skinFolders.value(0), name);
}

QRect PageArea(QSize window, std::int32_t left, std::int32_t top)
{
    // Margins beyond any screen size mean nothing more than very large ones.
    constexpr std::int64_t kLimit = 100000;
    const std::int64_t l = std::clamp<std::int64_t>(left, -kLimit, kLimit);
    const std::int64_t t = std::clamp<std::int64_t>(top, -kLimit, kLimit);
    const std::int64_t width = std::clamp<std::int64_t>(window.width() - 2 * l, 1, 3 * kLimit);
    const std::int64_t height = std::clamp<std::int64_t>(window.height() - 2 * t, 1, 3 * kLimit);
    return QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(width), static_cast<int>(height));
}

QString ChooseRandomSkin(const QStringList& skins, Random& random)
{
    const int index = random.bounded(static_cast<int>(skins.size()));
    if (index < 0 || index >= skins.size())
        throw EListError::indexOutOfBounds(index);
    return skins.at(index);
}
