#pragma once

// What several commands do alike: read archives (asking their passwords), write
// outputs, turn texts between the terminal and the archive, date the packing.

#include "archive_file.h"
#include "command.h"
#include "library_text.h"

#include <string>
#include <vector>

namespace vlpak {

// Text from the command line or a terminal (UTF-8) as archive bytes (Windows-1252);
// fails with `notWindows1252` when the code page cannot hold it.
std::string toArchiveText(const std::string& text, LibraryText notWindows1252);
// Archive text for a terminal: UTF-8, control characters shown as '?'.
std::string forTerminal(const std::string& archiveText);
// "YYYY-MM-DD hh:mm:ss", or a note that the value is no date.
std::string formatDateTime(double value);

// The packing date: the context's clock, unless SOURCE_DATE_EPOCH asks for a
// reproducible one.
double packingTime(const Context& context);

// A document packed from text carries a zeroed header, as the editor writes it,
// with the maker and password given on the command line.
HeaderRec headerFromOptions(const Arguments& args, const Context& context);

// Opens a whole archive; any parse failure names the file. The password is not
// checked: nothing shown needs it.
void loadArchive(Archive& list, const std::string& path);
// Opens a whole archive whose entries are needed, asking its password (if it has
// one) on the prompt or reading it from the input stream.
void loadArchiveAskingPassword(Archive& list, const std::string& path, bool passwordFromInput, const Context& context);

// For commands that read text: an archive given where text is expected (two
// arguments swapped, say) is refused before anything is read or written.
void refuseArchiveAsText(const std::string& path);

// No command writes over what it reads: an output that is one of `inputs`
// (the same file, whatever link or name leads to it) is refused.
void refuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs);

// Writes `bytes` to `path` atomically.
void writeOutput(const std::string& path, const std::string& bytes);

// Writes two files that only make sense together (a text and its index): both
// are replaced, or neither. `first` is written first, and put back as it was
// should `second` fail.
void writeOutputPair(
    const std::string& first, const std::string& firstBytes, const std::string& second, const std::string& secondBytes);

} // namespace vlpak
