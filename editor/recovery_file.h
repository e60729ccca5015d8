#pragma once

// The content of the recovery file, where the changes of a session that ended
// unasked wait for the next start. Unlike a text file it must give back every
// slot exactly: any byte of a text or an author (TAB, CR, LF and NUL too) and
// each slot's row, with the empty rows between. Its first line names the form;
// then one line per used slot: the row number (from 1), TAB, the text, TAB, the
// author. Backslash escapes stand for the backslash itself (\\), TAB (\t),
// CR (\r), LF (\n), NUL (\0) and the other control bytes (\xHH); every other
// character is written in UTF-8. Files of the older form (the rows as a UTF-8
// text file, one line per row) are still read.
//
// Between the first line and the rows, lines starting with '#' name what the
// document was besides its rows: "#name TAB value", the value's bytes written
// as they are when they are printable ASCII and as \xHH otherwise (so any path
// fits). Readers that know no such lines skip them as lines that are no row,
// and still give back every row.

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct RecoveredRow
{
    int row = 0; // slot index, from 0
    std::string text; // Windows-1252, as the slot holds it
    std::string author;
};

// What the document was besides its rows, by name; values are bytes.
using RecoveryFields = std::map<std::string, std::string>;

struct RecoveredRows
{
    std::vector<RecoveredRow> rows; // in the order read, rows below maxRows only
    // Rows that held characters which could not be read back (each became '?').
    int damagedRows = 0;
    // Lines (from 1, the file's first line counted) that were no row: skipped.
    std::vector<int> unreadableLines;
    RecoveryFields fields;
};

// The file's bytes for these rows and fields (names without '#', TAB or line ends).
std::string FormatRecoveryRows(const std::vector<RecoveredRow>& rows, const RecoveryFields& fields = {});

// Reads either form. Never fails: what cannot be read is replaced or skipped and counted.
RecoveredRows ParseRecoveryRows(std::string_view bytes, int maxRows);
