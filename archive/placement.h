#pragma once

// Window placement as stored in settings files ("state top left height width",
// or "2" for maximized) and the rules that put a window back on the screens
// there are now.

#include <cstdint>
#include <string>
#include <vector>

struct PlacementRec
{
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t State = 0; // 0 normal, 1 minimized, 2 maximized
};

enum class WindowState { Normal, Minimized, Maximized };

int WindowStateToInt(WindowState state);
WindowState IntToWindowState(int n);
std::string PlacementToText(const PlacementRec& placement);
// Throws EConvertError ("'%s' is not a valid integer value") for a piece that is not an integer.
PlacementRec TextToPlacement(const std::string& text);

// The pure restore rule. `window` is the window as it is now (its State is
// ignored); the result is where and how it must stand. For "Default" the
// window is centred and its state kept (stateChanged false).
struct RestoredPlacement
{
    PlacementRec window;
    bool stateChanged = false; // window.State holds the new state
    bool geometryChanged = false; // false for state 2: position and size stay
};
RestoredPlacement RestorePlacement(
    const std::string& storedText, const PlacementRec& window, int screenWidth, int screenHeight, int restoreSize);

// One screen of the desktop: the part of it windows may use, in desktop coordinates.
struct ScreenArea
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Primary = false;
};

// The least of a window that must stay on some screen to be reachable.
inline constexpr std::int32_t kLeastVisibleWidth = 100;
inline constexpr std::int32_t kLeastVisibleHeight = 50;

// The restore rule on a desktop of several screens, which need not start at
// 0,0. The screen that holds the saved top-left corner (else the one that
// shows most of the window, else the primary) takes the place of the single
// screen, its origin included; "Default" centres on the primary. A window
// left with less than kLeastVisibleWidth × kLeastVisibleHeight pixels on
// every screen (a monitor since unplugged) is centred on the primary.
// With no screen given, one of 1024 × 768 at 0,0 stands in.
RestoredPlacement RestorePlacement(
    const std::string& storedText, const PlacementRec& window, const std::vector<ScreenArea>& screens, int restoreSize);
