#pragma once

// What kind of file a document comes from or goes to, and the names it is
// proposed under, answered in one place.
//
// Letter case: a name chosen in the Load dialog is taken exactly as written,
// as the dialog's filters offer ".txt" and ".pak" ("RACCOLTA.PAK" chosen there
// loads nothing). Wherever the question is whether a file IS an archive (a file
// named on the command line, a file about to be replaced by a text file, the
// name proposed for a text save), ".pak" counts in any letter case, and so does
// an archive's signature inside a file of any name, since downloads and mail
// programs rename files.

#include <QString>

enum class DocumentFileKind { Text, Archive, Fortune, Other };

// The extension of a file name from its last dot, dot included ("" without a dot).
QString extensionOf(const QString& fileName);

// The reader for a file chosen in the Load dialog: the fortune filter decides
// first, then the name's extension as written.
DocumentFileKind chosenFileKind(const QString& fileName, bool fortuneFilter);
// Whether the file at `path` is an archive, by its name in any case or by its signature.
bool isArchiveFile(const QString& path);
// Whether the file at `path` holds an archive, whatever its name.
bool holdsArchive(const QString& path);
// The reader for a file that comes without a chosen filter (dropped on the window,
// picked among the recent files): an archive by name or signature, a text file by
// its ".txt", a fortune file when its start has a line of "%" alone (which no
// aphorism is), else a text file.
DocumentFileKind fileKindByContent(const QString& path);

// The name proposed for saving the document `name` (in `folder`) as text: its own
// name, unless its file is an archive, whose name would have the save replace the
// archive by a text file: then the name with ".txt" in place of its extension.
QString textNameFor(const QString& folder, const QString& name);
// The archive path proposed for a document file: its extension (from the last
// dot of the file name) replaced by ".pak", or ".pak" appended.
QString pakFileNameFor(const QString& documentPath);

// A name beside `path` that no file has yet: "name (2).ext", "name (3).ext", ...
QString freeNameBeside(const QString& path);
