#pragma once

// The six commands, one class each.

#include "command.h"

namespace vlpak {

// pack [--author NAME] [--email ADDR] [--password-stdin] IN.txt OUT.pak
class PackCommand : public Command
{
public:
    const char* name() const override { return "pack"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

// unpack [--password-stdin] IN.pak OUT.txt (OUT "-": UTF-8 on the output stream)
class UnpackCommand : public Command
{
public:
    const char* name() const override { return "unpack"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

// info IN.pak
class InfoCommand : public Command
{
public:
    const char* name() const override { return "info"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

// today [--date YYYY-MM-DD] IN.pak
class TodayCommand : public Command
{
public:
    const char* name() const override { return "today"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

// import-fortune [--author NAME] [--email ADDR] [--password-stdin] IN... OUT.pak
class ImportFortuneCommand : public Command
{
public:
    const char* name() const override { return "import-fortune"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

// export-fortune [--password-stdin] IN.pak OUT (and its index OUT.dat)
class ExportFortuneCommand : public Command
{
public:
    const char* name() const override { return "export-fortune"; }
    int execute(const std::vector<std::string>& words, const Context& context) const override;
};

} // namespace vlpak
