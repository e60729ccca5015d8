#pragma once

// Asking the system, before Qt starts, whether an X server answers: a program
// that must place its own window prefers X (through XWayland) to Wayland.

#include <string>

// Whether the X server named by a DISPLAY value ("host:N.S", ":N", "unix:N") answers.
bool xServerReachable(const std::string& display);

// Wayland lets no client place its own window or keep it on top, so on a
// Wayland session where an X server answers, Qt is told to use X. A platform
// chosen by the user (QT_QPA_PLATFORM) stays.
void preferX11OnWayland();
