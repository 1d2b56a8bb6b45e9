#pragma once
// Fresh temporary directories for the tests, fuzzers and benchmarks.
#include <string>

// A new, empty directory $TMPDIR/vontel-<tag>-XXXXXX (/tmp without TMPDIR), left in
// place. Stops the program when none can be made: nothing that follows could run.
std::string MakeTempDir(const std::string& tag);

// A new directory that is removed, with all it holds, when the object goes.
struct ScratchDir {
  std::string path;
  explicit ScratchDir(const std::string& tag = "test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

// A scratch directory with an empty data/ folder that is the working directory while the
// object lives, for code that reads and writes the game's files; the previous working
// directory comes back at the end.
struct TempDir : ScratchDir {
  std::string previous;
  TempDir();
  ~TempDir();
};
