#include "skins.h"

#include "errors.h"
#include "seams.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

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

QRect PageArea(QSize window, std::int32_t left, std::int32_t top)
{
    // One axis: the size the margins leave, never below the controls' need nor
    // beyond the window, then the margin as far as that size lets it go.
    const auto axis = [](int windowSide, std::int32_t margin, int contentSide, int& at, int& side) {
        const std::int64_t wanted = std::int64_t(windowSide) - 2 * std::int64_t(std::max<std::int32_t>(margin, 0));
        side = static_cast<int>(std::clamp<std::int64_t>(wanted, std::min(contentSide, windowSide), windowSide));
        at = static_cast<int>(std::clamp<std::int64_t>(margin, 0, windowSide - side));
    };
    int x = 0, y = 0, width = 0, height = 0;
    axis(std::max(window.width(), 1), left, kPageContentSize.width(), x, width);
    axis(std::max(window.height(), 1), top, kPageContentSize.height(), y, height);
    return QRect(x, y, width, height);
}

QString ChooseRandomSkin(const QStringList& skins, Random& random)
{
    const int index = random.bounded(static_cast<int>(skins.size()));
    if (index < 0 || index >= skins.size())
        throw EListError::indexOutOfBounds(index);
    return skins.at(index);
}
