/*
 * Turns window placements into stored text and back, and works out where a window goes on the
 * screens present. Both RestorePlacement overloads copy the current window, centre it for
 * "Default", otherwise parse the text, stop early for state 2 and leave the rest to placeOnScreen.
 * The overload for several screens first picks one, moves the saved corner into its coordinates,
 * moves the result back and then checks that enough of the window shows. Nothing is remembered
 * between calls.
 */
#include "placement.h"

#include "text_utils.h"

int WindowStateToInt(WindowState state)
{
    switch (state) {
    case WindowState::Minimized:
        return 1;
    case WindowState::Maximized:
        return 2;
    case WindowState::Normal:
        break;
    }
    return 0;
}

WindowState IntToWindowState(int n)
{
    // Any number other than 1 and 2 becomes Normal. RestorePlacement sends the saved state through
    // here and back, so a stored 7 comes out as 0.
    return n == 1 ? WindowState::Minimized : (n == 2 ? WindowState::Maximized : WindowState::Normal);
}

std::string PlacementToText(const PlacementRec& placement)
{
    // A maximized window is stored without geometry, so reading it back gives zeros for position
    // and size.
    if (placement.State == 2)
        return "2";
    return std::to_string(placement.State) + ' ' + std::to_string(placement.Top) + ' ' + std::to_string(placement.Left)
        + ' ' + std::to_string(placement.Height) + ' ' + std::to_string(placement.Width);
}

namespace {

// Substring by 1-based start and count, empty when the range is empty.
std::string copyText(const std::string& text, long long start, long long count)
{
    if (start < 1)
        start = 1;
    // A missing piece comes out as empty text; substr would throw out_of_range for a start past
    // the end.
    if (count <= 0 || start > static_cast<long long>(text.size()))
        return {};
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

} // namespace

PlacementRec TextToPlacement(const std::string& text)
{
    PlacementRec placement;
    placement.State = StrToInt(text.substr(0, 1));
    if (placement.State == 2)
        return placement;

    // 1-based positions of the first four spaces; the last character never separates.
    long long p[4] = {0, 0, 0, 0};
    int found = 0;
    // Spaces not found leave 0 in p, which makes a later count negative and its piece empty.
    for (std::size_t i = 0; i + 1 < text.size() && found < 4; ++i)
        if (text[i] == ' ')
            p[found++] = static_cast<long long>(i) + 1;

    // For "0 10 20 300 400" the spaces are at 2, 5, 8 and 12, so top is the 2 characters from
    // position 3, "10", and width is everything after position 12, "400".
    const std::int32_t top = StrToInt(copyText(text, p[0] + 1, p[1] - p[0] - 1));
    const std::int32_t left = StrToInt(copyText(text, p[1] + 1, p[2] - p[1] - 1));
    const std::int32_t height = StrToInt(copyText(text, p[2] + 1, p[3] - p[2] - 1));
    const std::int32_t width = StrToInt(copyText(text, p[3] + 1, static_cast<long long>(text.size())));
    placement.Top = top;
    placement.Left = left;
    placement.Height = height;
    placement.Width = width;
    return placement;
}

namespace {

// Steps 6 to 12 of the restore for an already parsed, not maximized placement,
// against one screen at 0,0.
void placeOnScreen(
    RestoredPlacement& result, const PlacementRec& saved, int screenWidth, int screenHeight, int restoreSize)
{
    PlacementRec& w = result.window;
    result.geometryChanged = true;
    // Only the right and bottom limits are tested here; a negative corner is kept as saved.
    w.Top = saved.Top < screenHeight ? saved.Top : 0;
    w.Left = saved.Left < screenWidth ? saved.Left : 0;
    // With any other restoreSize the window keeps its current size, and the checks below use that
    // size.
    if (restoreSize == 1) {
        w.Width = saved.Width;
        w.Height = saved.Height;
    }
    // The sum is made in 64 bits because a large saved corner plus size could overflow 32. The
    // corner moves before the size is cut: on a screen 1000 wide, width 1200 at 50 ends as Left 0,
    // Width 990.
    if (static_cast<long long>(w.Left) + w.Width > screenWidth)
        w.Left = 0;
    if (static_cast<long long>(w.Top) + w.Height > screenHeight)
        w.Top = 0;
    if (w.Width > screenWidth)
        w.Width = screenWidth - 10;
    if (w.Height > screenHeight)
        w.Height = screenHeight - 10;
}

void centreOn(PlacementRec& w, const ScreenArea& screen)
{
    // A window wider than the screen sticks out equally on both sides: 1000 on a screen of 800 at
    // 0 gives Left -100.
    w.Left = static_cast<std::int32_t>(screen.Left + (static_cast<long long>(screen.Width) - w.Width) / 2);
    w.Top = static_cast<std::int32_t>(screen.Top + (static_cast<long long>(screen.Height) - w.Height) / 2);
}

// Length shared by two half-open spans, 0 when they only touch: 100 from 0 and 100 from 90 share
// 10.
long long overlap(long long start1, long long length1, long long start2, long long length2)
{
    const long long from = start1 > start2 ? start1 : start2;
    const long long end1 = start1 + length1;
    const long long end2 = start2 + length2;
    const long long to = end1 < end2 ? end1 : end2;
    return to > from ? to - from : 0;
}

} // namespace

RestoredPlacement RestorePlacement(
    const std::string& storedText, const PlacementRec& window, int screenWidth, int screenHeight, int restoreSize)
{
    RestoredPlacement result;
    result.window = window;
    if (storedText == "Default") {
        centreOn(result.window, ScreenArea{0, 0, screenWidth, screenHeight, true});
        result.geometryChanged = true;
        return result;
    }

    const PlacementRec saved = TextToPlacement(storedText);
    result.window.State = WindowStateToInt(IntToWindowState(saved.State));
    result.stateChanged = true;
    if (saved.State == 2)
        return result;
    placeOnScreen(result, saved, screenWidth, screenHeight, restoreSize);
    return result;
}

RestoredPlacement RestorePlacement(
    const std::string& storedText, const PlacementRec& window, const std::vector<ScreenArea>& screens, int restoreSize)
{
    std::vector<ScreenArea> desktop = screens;
    if (desktop.empty())
        desktop.push_back(ScreenArea{0, 0, 1024, 768, true});
    // The first screen stands in when none is marked primary; among several marked ones the first
    // wins.
    ScreenArea primary = desktop.front();
    for (const ScreenArea& screen : desktop) {
        if (screen.Primary) {
            primary = screen;
            break;
        }
    }

    RestoredPlacement result;
    result.window = window;
    if (storedText == "Default") {
        centreOn(result.window, primary);
        result.geometryChanged = true;
        return result;
    }

    const PlacementRec saved = TextToPlacement(storedText);
    result.window.State = WindowStateToInt(IntToWindowState(saved.State));
    result.stateChanged = true;
    if (saved.State == 2)
        return result;

    // The size the window is going to have, needed to measure how much of it each screen would
    // show.
    const std::int32_t width = restoreSize == 1 ? saved.Width : window.Width;
    const std::int32_t height = restoreSize == 1 ? saved.Height : window.Height;
    const ScreenArea* home = nullptr;
    for (const ScreenArea& screen : desktop) {
        // A length of 1 turns overlap into a test of whether the corner point lies on the screen.
        if (overlap(saved.Left, 1, screen.Left, screen.Width) && overlap(saved.Top, 1, screen.Top, screen.Height)) {
            home = &screen;
            break;
        }
    }
    if (!home) {
        long long most = 0;
        for (const ScreenArea& screen : desktop) {
            const long long shown = overlap(saved.Left, width, screen.Left, screen.Width)
                * overlap(saved.Top, height, screen.Top, screen.Height);
            // The strict comparison gives ties to the earlier screen and never picks one that
            // shows nothing.
            if (shown > most) {
                most = shown;
                home = &screen;
            }
        }
    }
    if (!home)
        home = &primary;

    // The single-screen rule, in the coordinates of the chosen screen.
    PlacementRec local = saved;
    // On a screen starting at 1920, a saved Left of 2000 becomes 80, is checked against that
    // screen's width, and is shifted back to 2000 below.
    local.Left = static_cast<std::int32_t>(static_cast<long long>(saved.Left) - home->Left);
    local.Top = static_cast<std::int32_t>(static_cast<long long>(saved.Top) - home->Top);
    placeOnScreen(result, local, home->Width, home->Height, restoreSize);
    PlacementRec& w = result.window;
    w.Left = static_cast<std::int32_t>(static_cast<long long>(w.Left) + home->Left);
    w.Top = static_cast<std::int32_t>(static_cast<long long>(w.Top) + home->Top);

    // A window smaller than the minimum has to show its whole width or height, as it could never
    // reach the constant.
    const long long leastWidth = w.Width < kLeastVisibleWidth ? w.Width : kLeastVisibleWidth;
    const long long leastHeight = w.Height < kLeastVisibleHeight ? w.Height : kLeastVisibleHeight;
    bool reachable = false;
    for (const ScreenArea& screen : desktop) {
        if (overlap(w.Left, w.Width, screen.Left, screen.Width) >= leastWidth
            && overlap(w.Top, w.Height, screen.Top, screen.Height) >= leastHeight) {
            reachable = true;
            break;
        }
    }
    // This is needed because placeOnScreen lets negative corners through, which may leave too
    // little in view. Centring keeps the size already fitted to the chosen screen.
    if (!reachable)
        centreOn(w, primary);
    return result;
}
