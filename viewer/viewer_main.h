#pragma once

// The whole run of the viewer program: one running copy, one window, until it closes.

#include "viewer_window.h"

#include <functional>

struct ViewerRunOptions
{
    ViewerOptions options;
    // Called once the window is made, before it is shown (measurements hook in here).
    std::function<void(ViewerWindow&)> created;
};

// Names the running viewer for the desktop: the application name, which is the
// class of its windows on X11 (the launcher's StartupWMClass) and the title of
// its error boxes, and the name of its installed desktop entry (the Wayland app
// id). It sets no display name, which Qt would append to every dialog's caption.
void nameViewerApplication();

int runViewer(int argc, char** argv, const ViewerRunOptions& run = {});
