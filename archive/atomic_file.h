#pragma once

// Every file this product writes goes through here: the content is written to a
// temporary file in the target's folder, flushed to the disk and renamed over
// the target only when everything was written. A failure at any point removes
// the temporary file and leaves the old target untouched.

#include <functional>
#include <string>

class TStream;

// Calls write with a stream on the temporary file. Throws EFCreateError when the
// temporary file cannot be made, whatever write throws, or EWriteError when the
// data cannot be flushed or the rename fails.
void writeFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
