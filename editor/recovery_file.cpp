/*
 * Writes numbered rows of text and author, with named fields, as lines of UTF-8 text and reads
 * them back. FormatRecoveryRows puts a marker line first, then the fields, then the rows, with
 * tabs between the parts; escaping keeps tabs and line ends inside the data from being taken for
 * separators. ParseRecoveryRows looks for the marker and hands the bytes to the parser of the
 * current or the older form. Damage does not stop a parse: rows with replaced characters are kept
 * and counted, and lines of the current form that cannot be read are listed by number.
 */
#include "recovery_file.h"

#include "cp1252.h"

#include <charconv>

namespace {

// Marks the file as this form; the older form had no first line of its own.
constexpr std::string_view kFormatLine = "#vledit recupero 2";

// Takes Windows-1252 bytes and converts the stretches between escapes to UTF-8 in one piece each.
// Control characters and the backslash become escapes, so the result has no raw tab or line end.
void appendEscaped(std::string& out, std::string_view field)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t plain = 0; // start of the run of characters written as they are
    const auto flush = [&](std::size_t end) {
        out += Cp1252ToUtf8(field.substr(plain, end - plain));
        // Skips the escaped byte itself, which is written separately after the flush.
        plain = end + 1;
    };
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte >= 0x20 && byte != 0x7f && byte != '\\')
            continue;
        flush(i);
        out += '\\';
        switch (byte) {
        case '\\':
            out += '\\';
            break;
        case '\t':
            out += 't';
            break;
        case '\r':
            out += 'r';
            break;
        case '\n':
            out += 'n';
            break;
        case 0:
            out += '0';
            break;
        default:
            out += 'x';
            // High half first: byte 0x1B gives \x1B.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    flush(field.size());
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A UTF-8 run to Windows-1252; `damaged` is set when a character had to become '?'.
std::string windowsText(std::string_view utf8, bool& damaged)
{
    std::string out;
    if (Utf8ToCp1252(utf8, out))
        return out;
    damaged = true;
    return Utf8ToCp1252Lossy(utf8);
}

// Undoes both appendEscaped and appendBytesEscaped. A bad escape becomes '?' and sets `damaged`,
// which is never cleared here, so one flag can cover several fields.
std::string unescape(std::string_view field, bool& damaged)
{
    std::string out;
    std::size_t plain = 0;
    std::size_t i = 0;
    while (i < field.size()) {
        if (field[i] != '\\') {
            ++i;
            continue;
        }
        out += windowsText(field.substr(plain, i - plain), damaged);
        const char code = i + 1 < field.size() ? field[i + 1] : '\0';
        std::size_t length = 2;
        switch (code) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case '0':
            out += '\0';
            break;
        case 'x': {
            // -1 also stands for a field that ends too early, so a cut-off \x4 counts as damaged.
            // A whole \x1B gives 1 * 16 + 11 = 27.
            const int high = i + 2 < field.size() ? hexDigit(field[i + 2]) : -1;
            const int low = i + 3 < field.size() ? hexDigit(field[i + 3]) : -1;
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                length = 4;
            } else {
                out += '?';
                damaged = true;
            }
            break;
        }
        default:
            out += '?';
            damaged = true;
            // A backslash at the very end is one character long. Counting two would put `plain`
            // past the end of the field, and the last substr would throw.
            length = code == '\0' ? 1 : 2;
        }
        i += length;
        plain = i;
    }
    out += windowsText(field.substr(plain), damaged);
    return out;
}

// Lines end at LF; a CR before it belongs to the line end (a file saved again by another editor).
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    // Empty lines in the middle are kept, so that the caller's line numbers stay right; a final LF
    // adds no extra line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Any bytes as printable ASCII: the others as \xHH, the backslash doubled.
void appendBytesEscaped(std::string& out, std::string_view bytes)
{
    // No conversion to UTF-8 here: bytes from 0x7F up are written as \xHH, so a value of arbitrary
    // bytes comes back unchanged.
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
}

// "#name TAB value": the field into `fields`; false when the line is none.
bool readField(std::string_view line, RecoveryFields& fields)
{
    const std::size_t tab = line.find('\t');
    // A tab at position 1 would mean an empty name.
    if (line.size() < 2 || line.front() != '#' || tab == std::string_view::npos || tab == 1)
        return false;
    bool damaged = false;
    std::string value = unescape(line.substr(tab + 1), damaged);
    // A damaged field is refused whole; its line then fails as a row too and ends up among the
    // unreadable ones.
    if (damaged)
        return false;
    fields[std::string(line.substr(1, tab - 1))] = std::move(value);
    return true;
}

RecoveredRows parseCurrentForm(std::string_view body, int maxRows)
{
    RecoveredRows result;
    // The form's own line is line 1.
    int lineNumber = 1;
    bool first = true;
    for (const std::string_view line : linesOf(body)) {
        // The rest of the form's line, up to its line end.
        if (first) {
            first = false;
            continue;
        }
        ++lineNumber;
        if (line.empty())
            continue;
        // Fields count only before the first row is accepted. A later line starting with '#' has
        // no valid row number and is reported as unreadable.
        if (line.front() == '#' && result.rows.empty() && readField(line, result.fields))
            continue;
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        int row = 0;
        const std::string_view number = line.substr(0, firstTab);
        // The number must fill everything before the first tab: for "12x" the conversion stops at
        // the x, and the line is refused.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), row);
        if (secondTab == std::string_view::npos || error != std::errc() || end != number.data() + number.size()
            || row < 1 || row > maxRows) {
            result.unreadableLines.push_back(lineNumber);
            continue;
        }
        bool damaged = false;
        RecoveredRow recovered;
        // Rows are numbered from 1 in the file and from 0 in memory.
        recovered.row = row - 1;
        recovered.text = unescape(line.substr(firstTab + 1, secondTab - firstTab - 1), damaged);
        recovered.author = unescape(line.substr(secondTab + 1), damaged);
        if (damaged)
            ++result.damagedRows;
        result.rows.push_back(std::move(recovered));
    }
    return result;
}

// The older form: a text file in UTF-8, one row per line (CR LF, lone CR or lone
// LF), up to the first NUL; text TAB author, or the text alone.
RecoveredRows parseOlderForm(std::string_view bytes, int maxRows)
{
    bool utf8 = false;
    std::string_view text = ReadableText(bytes, utf8);
    RecoveredRows result;
    int row = 0;
    while (!text.empty() && row < maxRows) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        bool damaged = false;
        const std::string windows = windowsText(line, damaged);
        const std::size_t tab = windows.find('\t');
        RecoveredRow recovered;
        // Counts empty lines too, although they are not stored: "a", an empty line and "b" give
        // rows 0 and 2.
        recovered.row = row++;
        recovered.text = windows.substr(0, tab);
        if (tab != std::string::npos) {
            const std::size_t next = windows.find('\t', tab + 1);
            // Anything after a second tab is dropped: with "a TAB b TAB c" the author is "b".
            recovered.author = windows.substr(tab + 1, next == std::string::npos ? next : next - tab - 1);
        }
        if (damaged)
            ++result.damagedRows;
        if (!recovered.text.empty() || !recovered.author.empty())
            result.rows.push_back(std::move(recovered));
        if (end == std::string_view::npos)
            break;
        // CR LF is taken as one line end; as two it would add an empty row and shift the later
        // ones.
        const std::size_t lineEnd = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(end + lineEnd);
    }
    return result;
}

} // namespace

// Field names are written as they are, so they must not contain a tab or a line end; values and
// row contents are escaped.
std::string FormatRecoveryRows(const std::vector<RecoveredRow>& rows, const RecoveryFields& fields)
{
    std::string out(kFormatLine);
    out += '\n';
    for (const auto& [name, value] : fields) {
        out += '#';
        out += name;
        out += '\t';
        appendBytesEscaped(out, value);
        out += '\n';
    }
    for (const RecoveredRow& row : rows) {
        out += std::to_string(row.row + 1);
        out += '\t';
        appendEscaped(out, row.text);
        out += '\t';
        appendEscaped(out, row.author);
        out += '\n';
    }
    return out;
}

RecoveredRows ParseRecoveryRows(std::string_view bytes, int maxRows)
{
    if (bytes.substr(0, kFormatLine.size()) == kFormatLine) {
        const std::string_view rest = bytes.substr(kFormatLine.size());
        // The marker must be the whole first line. If more text follows it on that line, the bytes
        // are read as the older form.
        if (rest.empty() || rest.front() == '\n' || rest.substr(0, 2) == "\r\n")
            return parseCurrentForm(rest, maxRows);
    }
    return parseOlderForm(bytes, maxRows);
}
