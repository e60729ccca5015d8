#pragma once

// Every file this product writes goes through here, and a failed save never
// leaves a damaged file: the old content stays whole until the new one is.
//
// Where it can, the content is written to a temporary file in the target's
// folder, flushed to the disk and renamed over the target only when everything
// was written; a failure at any point removes the temporary file. The new file
// takes the old one's mode, owner and group.
//
// The target itself is written, carefully, where a rename would lose something:
// a file with more than one name (hard links), a folder that takes no new names
// (made read-only, or not this user's), or an owner and group that a new file
// could not be given. The whole content is made first. Before the first byte of
// the target changes, a copy of its old content is written and synced: beside
// the target (a hidden file) when its folder takes new names, else in the
// folder the caller gives for such copies. A failure puts the old bytes back;
// the copy goes only once the target is whole again, old or new. A save killed
// in between leaves the copy, for the program to find at the next open
// (findOldContentCopy) and offer back. With no place for a copy at all, the old bytes are
// only kept in memory: a failure still puts them back, a kill cannot.
//
// A save that was killed before its rename leaves its temporary file; the next
// save of the same file removes such files when the process that made them is
// gone.
//
// The file system has its say: a symbolic link is followed and its target is
// written (so the link stays a link). Refused before anything is written: a
// target that is not a regular file (folder, FIFO, device, socket, endless
// chain of links), a file made read-only (no write bit, even for root), or a
// new file in a folder that takes no new names.

#include <functional>
#include <string>

class TStream;

struct SaveOptions
{
    // Where an in-place save keeps the copy of the old content when the target's
    // own folder takes no new names; created when missing. Empty: the folder
    // given to setOldContentFolder, if any.
    std::string oldContentFolder;
};

// The folder for such copies when a save names none: set once by a program at
// start (the user's own folder for the program's files).
void setOldContentFolder(const std::string& folder);

// Calls write once, with a stream on the temporary file or in memory. Throws
// EFCreateError ("Cannot create file %s", naming `path`) for a refused target,
// when the temporary file cannot be made or cannot take the target's name, or
// the target cannot be opened; whatever write throws; or EFileWriteError, naming
// the file and the cause, when the data (or the copy of the old content) cannot
// reach the disk.
void writeFileAtomically(
    const std::string& path, const std::function<void(TStream&)>& write, const SaveOptions& options = {});

// The copy of its old content that an interrupted in-place save of `path` left
// behind, or empty when there is none. Copies are named after the file they
// belong to (its place and its identity on the disk), so the file's other names
// find them only when they lead to the same place; only a copy made by this user
// or the file's owner counts. A later in-place save of the file replaces the copy
// with its own: a program offers it back before the file is saved again.
std::string findOldContentCopy(const std::string& path, const SaveOptions& options = {});

// Puts the copy back: the file gets the copy's bytes, written in place, and the
// copy is removed once they are on the disk. False when there was no copy.
// Throws EFCreateError when the file is read-only or cannot be opened,
// EFileWriteError when it cannot be written (the copy then stays), and as
// ReadRegularFile when the copy cannot be read.
bool restoreOldContentCopy(const std::string& path, const SaveOptions& options = {});

// Removes the copy; false when there was none.
bool discardOldContentCopy(const std::string& path, const SaveOptions& options = {});

// For tests: a hook called at each phase of a save. A result other than 0 makes
// the step that follows fail with that error number, as a full disk would; a
// test that ends its process in the hook leaves what a kill would.
enum class SavePhase {
    TemporaryWritten, // all content in the temporary file, before it is synced
    CopyMade, // in place: the copy of the old content is on the disk
    PartWritten, // in place: part of the new content is written over the old
    BeforeTruncate, // in place: all new bytes are written, the old end not yet cut
    BeforeSync, // in place: before the target is synced
};
using SavePhaseHook = int (*)(SavePhase phase);
void setSavePhaseHook(SavePhaseHook hook);
