/*
 * Makes unique temporary directories with mkdtemp. ScratchDir owns one and removes it recursively,
 * and TempDir also creates data/ and works inside it until destroyed.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

std::string MakeTempDir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vontel-" + tag + "-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (!mkdtemp(buffer.data())) {
    std::perror(pattern.c_str());
    std::abort();
  }
  return buffer.data();
}

ScratchDir::ScratchDir(const std::string& tag) : path(MakeTempDir(tag)) {}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

TempDir::TempDir() : ScratchDir("test") {
  previous = std::filesystem::current_path();
  std::filesystem::create_directories(path + "/data");
  std::filesystem::current_path(path);
}

// Runs before ScratchDir's destructor, so the working directory is restored before the tree is
// removed.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
}
