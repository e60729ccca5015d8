#pragma once

// What several commands do alike: read archives (asking their passwords), write
// outputs, turn texts between the terminal and the archive, date the packing.

#include "archive_file.h"
#include "archive_ops.h"
#include "command.h"
#include "library_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlpak {

// Text from the command line or a terminal (UTF-8) as archive bytes (Windows-1252);
// fails with `notWindows1252` when the code page cannot hold it.
std::string toArchiveText(const std::string& text, LibraryText notWindows1252);
// Replaces the control characters of archive text (Windows-1252) but those in
// `kept` with '?'; true when there were any.
bool replaceControlCharacters(std::string& archiveText, std::string_view kept);
// Archive text for a terminal: UTF-8, control characters shown as '?'.
std::string forTerminal(const std::string& archiveText);
// "YYYY-MM-DD hh:mm:ss", or a note that the value is no date or (zero) none was recorded.
std::string formatDateTime(double value);

// The packing date: the context's clock, unless SOURCE_DATE_EPOCH asks for a
// reproducible one.
double packingTime(const Context& context);

// A document packed from text carries a zeroed header, as the editor writes it,
// with the maker and password given on the command line.
HeaderRec headerFromOptions(const Arguments& args, const Context& context);

// A file named "-": the standard input (a file read) or output (a file written).
inline bool isStandardStream(const std::string& path)
{
    return path == "-";
}
// How messages name a file: the standard input by that name.
std::string displayName(const std::string& path);
// The whole standard input, refused past `limit` bytes.
std::string readStandardInput(const Context& context, std::uint64_t limit);
// --password-stdin and a file read from "-" cannot share the standard input.
void refusePasswordAndFileFromInput(const Arguments& args, const std::vector<std::string>& inputs);
// At most one of `inputs` may be "-": the standard input is read once.
void refuseInputReadTwice(const std::vector<std::string>& inputs);
// A command that writes two files cannot write them to the standard output.
void refuseOutputToStandardOutput(const std::string& output, const char* command);

// Opens a whole archive ("-": from the standard input); any parse failure
// names the file. The password is not checked: nothing shown needs it.
void loadArchive(Archive& list, const std::string& path, const Context& context);
// Opens a whole archive whose entries are needed, asking its password (if it has
// one) on the prompt or reading it from the input stream.
void loadArchiveAskingPassword(Archive& list, const std::string& path, bool passwordFromInput, const Context& context);

// Writes a new archive of `rows` as PackArchive does, to `path` or ("-") to
// the standard output, which must then be no terminal.
void packArchiveTo(const std::string& path, const HeaderRec& header, const std::vector<PlainEntry>& rows,
    double packedAt, const Context& context);
// Fails when what was written to the standard output did not all arrive.
void checkOutput(const Context& context);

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
