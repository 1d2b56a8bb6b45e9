#pragma once
// Reading a file the game did not make itself: opened without blocking (a FIFO or a device
// in a file's place cannot hold the game in open()), refused unless it is a regular file,
// and read only up to a limit that fits its kind.
#include <cstddef>
#include <string>

enum class TFileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

// Largest sizes by kind of file, far above what the data generator writes.
const size_t ConfigFileLimit = 16 * 1024 * 1024;
const size_t ModelFileLimit = 64 * 1024 * 1024;
const size_t FontFileLimit = 64 * 1024 * 1024;
const size_t PictureFileLimit = 64 * 1024 * 1024;
const size_t TitleMusicFileLimit = 256 * 1024 * 1024;
const size_t InstalledFileLimit = 256 * 1024 * 1024;

// Reads `path` into `bytes`. A file longer than `limit` gives TooLarge with its first
// `limit` bytes in `bytes`. `error` (optional) gets errno of a failed open or read.
TFileProblem ReadRegularFile(const std::string& path, size_t limit, std::string& bytes,
                             int* error = nullptr);

// Opens `path` for reading the same way and returns the descriptor (blocking again), or
// -1 with the problem; a file longer than `limit` is refused.
int OpenRegularFile(const std::string& path, size_t limit, TFileProblem& problem,
                    int* error = nullptr);

// True when `path` names a regular file that opens (a probe: nothing is read).
bool RegularFileExists(const std::string& path);

// The problem in the player's words, naming the file: `what` is its kind ("level file").
std::string FileProblemText(TFileProblem problem, const std::string& what,
                            const std::string& path, int error = 0);
