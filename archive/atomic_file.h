#pragma once

// Every file this product writes goes through here: the content is written to a
// temporary file in the target's folder, flushed to the disk and renamed over
// the target only when everything was written. A failure at any point removes
// the temporary file and leaves the old target untouched.
//
// The file system has its say: a symbolic link is followed and its target is
// replaced (in the target's own folder, so the link stays a link); a target
// that is read-only, or a folder, is refused before anything is written.

#include <functional>
#include <string>

class TStream;

// Calls write with a stream on the temporary file. Throws EFCreateError ("Cannot
// create file %s", naming `path`) when the target is read-only or a folder, when
// the temporary file cannot be made or cannot take the target's name; whatever
// write throws; or EWriteError when the data cannot be flushed.
void writeFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
