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

#include <string>
#include <string_view>
#include <vector>

struct RecoveredRow
{
    int row = 0; // slot index, from 0
    std::string text; // Windows-1252, as the slot holds it
    std::string author;
};

struct RecoveredRows
{
    std::vector<RecoveredRow> rows; // in the order read, rows below maxRows only
    // Rows that held characters which could not be read back (each became '?'),
    // and lines that were no row at all (skipped).
    int damagedRows = 0;
};

// The file's bytes for these rows.
std::string FormatRecoveryRows(const std::vector<RecoveredRow>& rows);

// Reads either form. Never fails: what cannot be read is replaced or skipped and counted.
RecoveredRows ParseRecoveryRows(std::string_view bytes, int maxRows);
