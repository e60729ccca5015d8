#pragma once

// The password prompt on the controlling terminal (/dev/tty), with echo off.

#include "vlpak.h"

namespace vlpak {

class TerminalPasswordPrompt : public PasswordPrompt
{
public:
    // Nothing when the process has no terminal. Echo comes back even when
    // SIGINT, SIGTERM or SIGHUP ends the process while it waits.
    std::optional<std::string> ask() override;
};

} // namespace vlpak
