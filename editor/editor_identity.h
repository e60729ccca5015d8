#pragma once

// The names the desktop knows the editor by.

#include <QString>

namespace EditorIdentity {

using namespace Qt::StringLiterals;

// The title of message boxes and, on X11, the class of the windows, which the
// launcher names as its StartupWMClass.
inline const QString kApplicationName = u"Editor velaria"_s;
// The installed desktop entry's name, without ".desktop" (the Wayland app id).
inline const QString kDesktopEntry = u"it.quorvan.vledit"_s;

} // namespace EditorIdentity
