// The generator's whole run: a complete directory, the same bytes every time, and one that
// its own checker accepts with every level raced by the autopilot.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "test_datagen_support.h"

using namespace datagen_test;
namespace fs = std::filesystem;

namespace {
// The report less the title song's timing, which is the only line that may differ.
std::string Report(const std::string& output) {
  std::string kept, line;
  std::istringstream lines(output);
  while (std::getline(lines, line))
    if (line.find("times real time") == std::string::npos) kept += line + "\n";
  return kept;
}

std::map<std::string, std::string> AllFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}
}  // namespace

TEST(DatagenOutput, TwoRunsWriteTheSameBytes) {
  OutputDir first, second;
  RunResult a, b;
  std::string dirA = Generate(first, &a, TitleMusic::With), dirB = Generate(second, &b, TitleMusic::With);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  std::map<std::string, std::string> filesA = AllFiles(dirA), filesB = AllFiles(dirB);
  ASSERT_EQ(filesA.size(), filesB.size());
  for (const auto& [name, bytes] : filesA) {
    ASSERT_TRUE(filesB.count(name)) << name;
    EXPECT_TRUE(bytes == filesB[name]) << name << " differs between two runs";
  }
  // The generator also reports what it made, the same way each time.
  EXPECT_EQ(Report(a.output), Report(b.output));
  EXPECT_TRUE(filesA.count("title.vqf"));
}

TEST(DatagenOutput, GeneratedDirectoryPassesTheCheckWithEveryLevelRaced) {
  OutputDir dir;
  std::string data = CopyOfFullData(dir);
  RunResult check = RunDatagen("--check " + data);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("everything is in order"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("title.vqf: "), std::string::npos) << check.output;
  // Every level is raced; a race lasts 45 to 120 seconds of the player's time (30 ms
  // ticks, the race clock counting 0.08 s each), longer from level to level.
  double previous = 0;
  int levels = 0;
  for (int n = 1; fs::exists(data + "/level" + std::to_string(n) + ".dcc"); ++n, ++levels) {
    std::string line = "level" + std::to_string(n) + ": autopilot ";
    size_t at = check.output.find(line);
    ASSERT_NE(at, std::string::npos) << "no race of level " << n << "\n" << check.output;
    double raceSeconds = std::stod(check.output.substr(at + line.size()));
    double realSeconds = raceSeconds / 0.08 * 0.03;
    EXPECT_GE(realSeconds, 45) << "level " << n;
    EXPECT_LE(realSeconds, 120) << "level " << n;
    EXPECT_GT(realSeconds, previous) << "level " << n << " is no longer than the one before";
    previous = realSeconds;
  }
  EXPECT_GE(levels, 12);
}

TEST(DatagenOutput, ConfigurationIsTheInstallationDefault) {
  OutputDir dir;
  std::string data = CopyOfFullData(dir);
  EXPECT_EQ(ReadBytes(data + "/vontel.cfg"),
            "<#Vontel ][ Config File // do not edit // generated automatic\r\n0\r\n100\r\n170\r\n"
            "170\r\n0\r\n");
}

TEST(DatagenOutput, UsageErrorsExitNonZero) {
  const char* cases[] = {"", "--check", "--render-maps onlyone", "--unknown x"};
  for (const char* args : cases) {
    RunResult r = RunDatagen(args);
    EXPECT_NE(r.exitCode, 0) << "datagen " << args;
    EXPECT_NE(r.output.find("usage"), std::string::npos) << "datagen " << args;
  }
}
