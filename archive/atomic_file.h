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
// could not be given. The whole content is made first; the old bytes it
// overwrites are kept aside and put back on failure, and the old end is cut off
// last.
//
// The file system has its say: a symbolic link is followed and its target is
// written (so the link stays a link). Refused before anything is written: a
// target that is not a regular file (folder, FIFO, device, socket, endless
// chain of links), a file made read-only (no write bit, even for root), or a
// new file in a folder that takes no new names.

#include <functional>
#include <string>

class TStream;

// Calls write once, with a stream on the temporary file or in memory. Throws
// EFCreateError ("Cannot create file %s", naming `path`) for a refused target,
// when the temporary file cannot be made or cannot take the target's name, or
// the target cannot be opened; whatever write throws; or EWriteError when the
// data cannot reach the disk.
void writeFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
