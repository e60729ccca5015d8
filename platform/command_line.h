#pragma once

// The command line of the windowed programs, read before the application is
// made: --help and --version answer on standard output without a display, an
// unknown option is refused with status 2, and "--" ends the options, so that
// a file whose name begins with '-' can be named. Qt's own options (-platform,
// -session, -style…) are let through for the application to take.

#include "ui_text.h"

#include <optional>
#include <QString>
#include <QStringList>

class QTranslator;

struct CommandLineRules
{
    // The command's name, as the user types it ("velaria").
    QString command;
    // What --help prints: the usage, what the program does, its options.
    UiText help = UiText("", "");
    // Whether one file may be named.
    bool takesFile = false;
};

struct CommandLineOutcome
{
    enum class Kind { Run, Help, Version, Error };
    Kind kind = Kind::Run;
    // Run: the files named.
    QStringList files;
    // Help and Version: what goes to standard output; Error: the line for
    // standard error, without its line end.
    QString text;
};

// Reads `arguments` (the program's path first, as main receives them), with
// the texts from `catalogue` when given, else in Italian.
CommandLineOutcome readCommandLine(
    const QStringList& arguments, const CommandLineRules& rules, const QTranslator* catalogue = nullptr);

// The version line of `command`, the same for every program of the product.
QString versionLine(const QString& command);

// Reads main's command line in the session's language. For --help, --version
// or an error, prints what it says and returns the status to end with (0, or
// 2 for an error, 1 when standard output could not be written); otherwise
// returns nothing and gives the files named.
std::optional<int> answerCommandLine(int argc, char** argv, const CommandLineRules& rules, QStringList& files);
