#pragma once

// Asking the user for the window's appearance: the appearance dialog over the
// window, with the window's frame still while it is open.

#include <functional>
#include <QString>

class FxImage;
class QWidget;
class SkinCatalog;

struct AppearanceChoice
{
    QString skinName; // empty: none selected
    bool randomSkin = false;
    int effect = 0;
    int blockSize = 2;
};

// Opens the appearance dialog over `window` (taken off the top meanwhile)
// showing `current`, and calls `apply` with what the user confirmed. While the
// dialog is open `frame` draws without its effect; `apply` gives it the chosen
// one. When the dialog is cancelled, fails to open, or the window closes while
// it is open, the frame gets `current`'s effect back. The window is back on
// top once `apply` has run.
void chooseAppearance(QWidget* window, FxImage* frame, const SkinCatalog& catalog, const AppearanceChoice& current,
    const std::function<void(const AppearanceChoice&)>& apply);
