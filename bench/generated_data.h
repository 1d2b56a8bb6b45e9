#pragma once
// A data set made for a benchmark run by the generator beside this build's benchmarks.
#include <filesystem>

// Generates the data set into a new temporary directory named after `tag`; returns that
// directory (holding data/), or an empty path when there is no generator or it failed.
std::filesystem::path GenerateDataSet(const char* tag);
// Leaves the directory and removes it; nothing for an empty path.
void RemoveDataSet(const std::filesystem::path& dir);
