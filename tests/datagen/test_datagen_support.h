#pragma once
// Running the built data generator from the tests, in fresh temporary directories.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace datagen_test {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline std::string DatagenProgram() { return std::string(VONTEL_BINARY_DIR) + "/bin/datagen"; }

inline RunResult RunDatagen(const std::string& arguments) {
  RunResult result;
  std::string command = DatagenProgram() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A scratch directory for the generator's output, removed again with the object.
struct OutputDir : ScratchDir {
  OutputDir() : ScratchDir("datagen-test") {}
  std::string Sub(const std::string& name) const { return path + "/" + name; }
};

// Generates a data directory named "data" inside `dir`; returns its path. The title song
// takes most of a run's time, so only the tests about the whole set ask for it.
enum class TitleMusic { Without, With };
inline std::string Generate(const OutputDir& dir, RunResult* run = nullptr, TitleMusic title = TitleMusic::Without) {
  std::string data = dir.Sub("data");
  RunResult r = RunDatagen((title == TitleMusic::With ? "" : "--no-title-music ") + data);
  if (run) *run = r;
  return data;
}

// A copy, named "data" inside `dir`, of the complete data set the test run made once (the
// datagen_full_data fixture); when a test runs on its own, one made now. Returns its path.
inline std::string CopyOfFullData(const OutputDir& dir) {
  const std::filesystem::path made = std::filesystem::path(VONTEL_BINARY_DIR) / "test-data";
  if (!std::filesystem::exists(made / "complete")) {
    RunResult r;
    std::string data = Generate(dir, &r, TitleMusic::With);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return data;
  }
  std::string data = dir.Sub("data");
  std::filesystem::copy(made / "data", data, std::filesystem::copy_options::recursive);
  return data;
}

// A test suite over a copy of the complete data set.
class GeneratedDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new OutputDir;
    data = CopyOfFullData(*dir);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static inline OutputDir* dir = nullptr;
  static inline std::string data;
};

}  // namespace datagen_test

