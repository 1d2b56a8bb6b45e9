#pragma once
// Replaces a file's contents without ever leaving it half-written: the bytes go to a new
// file beside it, are flushed to disk, and the new file is renamed over the old one.
//
// The new file is always created fresh under a unique name ("<name>.new.XXXXXX" in the
// same directory), so no file, link or other path already there can redirect the write.
#include <string>

// Throws FileError naming `path` when the new contents cannot be written; the old file is
// then left as it was.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// True for a name a save gives its new file while it writes ("level1.dcc.new.a8Xk2Q"), and
// for the fixed "<name>.new" of older versions of the game.
bool IsSaveTemporaryName(const std::string& fileName);

// Removes the new files a save left behind when the program was killed while it wrote
// (only those in `dataDir` itself; links are removed, never followed). Called at start-up.
void RemoveStaleTemporaries(const std::string& dataDir);

// Test hook: when set, the write fails after this many bytes (as a full disk would).
extern long AtomicWriteFailAfterBytes;
