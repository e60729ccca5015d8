#pragma once

// What a key pressed in the viewer's window asks for, decided apart from the
// widgets; the window carries it out.

class QKeyEvent;

enum class WindowKey {
    None, // not one of the window's keys
    PassOn, // the focused control's, to pass on
    Menu, // Shift+F10 or the menu key
    Help, // F1
    LeavePage, // Escape on a page other than the main one, as its OK
    Copy, // the aphorism to the clipboard
    Another, // Space or Right
    DayOwn, // Left or Home
    Close, // Escape
};

// `onMainPage`: the main page is shown. `controlFocused`: a control that takes
// keys has the focus; keys it passed on are not the window's, apart from those
// that work wherever the focus is (menu, help, leaving a page).
WindowKey windowKeyFor(const QKeyEvent& event, bool onMainPage, bool controlFocused);
