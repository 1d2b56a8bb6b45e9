#pragma once
// Whole-file reads and writes for the generator and the checker.
#include <cstddef>
#include <string>

// Throws std::runtime_error naming the file.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Reads a regular file of at most `limit` bytes without blocking on a FIFO or device.
// Returns what is wrong with it, naming it as a `what`, or "" when it was read whole.
std::string ReadFileBytes(const std::string& path, size_t limit, const std::string& what,
                          std::string& bytes);
std::string JoinPath(const std::string& dir, const std::string& name);
