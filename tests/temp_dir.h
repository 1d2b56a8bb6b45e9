#pragma once
// The test programs' file helpers around the shared temporary directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "support/temp_dir.h"

// The names in `dir` that a save gives its new file while it writes; a finished or failed
// save leaves none.
inline std::vector<std::string> SaveTemporariesIn(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (IsSaveTemporaryName(name)) found.push_back(name);
  }
  return found;
}

// A whole file's bytes (empty when it cannot be read), and a file written whole.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  ASSERT_FALSE(out.fail()) << "cannot write " << path;
}
