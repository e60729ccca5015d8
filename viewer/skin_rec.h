#pragma once

// One skin description as read from a skin's "skin.ini": the two picture
// names, then the colours (0x00BBGGRR values), margins and sizes in pixels.

#include <cstdint>
#include <string>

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
