#pragma once

// The names the desktop knows the editor by.

#include "ui_text.h"

#include <QString>

namespace EditorIdentity {

using namespace Qt::StringLiterals;

// The title of message boxes, in the user's language.
inline constexpr UiText kApplicationTitle = UI_TEXT("EditorIdentity", "Editor velaria");
// On X11, the class of the windows, which the launcher names as its
// StartupWMClass: the same in every language, or docks would no longer match
// the running editor to its launcher.
inline const QString kApplicationName = kApplicationTitle.source();
// The installed desktop entry's name, without ".desktop" (the Wayland app id).
inline const QString kDesktopEntry = u"it.quorvan.vledit"_s;

} // namespace EditorIdentity
