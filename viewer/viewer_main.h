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

int runViewer(int argc, char** argv, const ViewerRunOptions& run = {});
