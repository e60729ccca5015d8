#pragma once

// The whole run of the editor program: its command line, then one window until it closes.

#include <functional>

class EditorWindow;

struct EditorRunOptions
{
    // Called once the window is made, before it is shown and before a file
    // named on the command line opens (tests look at the window through it).
    std::function<void(EditorWindow&)> created;
};

int runEditor(int argc, char** argv, const EditorRunOptions& run = {});
