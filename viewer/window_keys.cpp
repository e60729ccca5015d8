/*
 * Maps a key press to one action without touching a widget. The order of the tests is the
 * precedence: menu and help, Escape off the main page, the focused control, then browsing and
 * closing.
 */
#include "window_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

bool isEscape(const QKeyEvent& event)
{
    const QString text = event.text();
    return event.key() == Qt::Key_Escape || (!text.isEmpty() && text.at(0) == QChar(27));
}

WindowKey browseKey(const QKeyEvent& event, Qt::KeyboardModifiers modifiers)
{
    // Copy is matched before the modifier test, which would otherwise reject Ctrl+C.
    if (event.matches(QKeySequence::Copy))
        return WindowKey::Copy;
    if (modifiers != Qt::NoModifier)
        return WindowKey::None;
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        return WindowKey::Another;
    case Qt::Key_Left:
    case Qt::Key_Home:
        return WindowKey::DayOwn;
    default:
        return WindowKey::None;
    }
}

} // namespace

WindowKey windowKeyFor(const QKeyEvent& event, bool onMainPage, bool controlFocused)
{
    // Keypad keys carry a flag of their own; without it, an arrow on the keypad still compares
    // equal to no modifier.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if ((event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
        || (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier))
        return WindowKey::Menu;
    if (event.key() == Qt::Key_F1 && modifiers == Qt::NoModifier)
        return WindowKey::Help;
    if (!onMainPage && isEscape(event))
        return WindowKey::LeavePage;
    if (controlFocused)
        return WindowKey::PassOn;
    if (onMainPage) {
        const WindowKey browse = browseKey(event, modifiers);
        if (browse != WindowKey::None)
            return browse;
    }
    // Escape closes the window; no other key of the window's does anything.
    return isEscape(event) ? WindowKey::Close : WindowKey::None;
}
