// Saves killed part-way: a child process runs the real writers over and over (best times,
// unlocking, the configuration) and is killed with SIGKILL at a random moment. Every file of
// the data directory must then hold exactly one of the contents the writers give it, and
// after the start-up clean-up no other file may be left there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "race/best_replay.h"
#include "race/level_file.h"
#include "core/atomic_file.h"
#include "core/config.h"
#include "temp_dir.h"

namespace {

const int Kills = 200;

std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

std::string LevelBytes(const std::string& available, const std::vector<BestTimeEntry>& times) {
  LevelFileFields fields;
  fields.Available = available;
  fields.LevelName = "Kill Test";
  fields.Description = {"A level whose saves are cut short."};
  fields.CheckpointCount = 6;
  fields.TargetTime = 59;
  fields.TerrainName = "level1";
  fields.MusicFile = "song1.xm";
  fields.BestTimes = times;
  return BuildLevelFile(fields);
}

const std::vector<BestTimeEntry> TimesA = {{51, "Ann"}, {55, "Bo"}, {58, "Cy"}};
const std::vector<BestTimeEntry> TimesB = {{49, "Dee"}, {51, "Ann"}, {55, "Bo"}, {58, "Cy"},
                                           {60, "Eve"}};
const std::array<std::string, ConfigLineCount> ConfigA = {ConfigHeader, "2", "100", "170",
                                                          "170", "0"};
const std::array<std::string, ConfigLineCount> ConfigB = {ConfigHeader, "3", "333", "12",
                                                          "255", "1"};

// One kind of save: the files it starts from and the step the child repeats (step k of an
// endless run).
struct SaveKind {
  const char* name;
  std::map<std::string, std::string> start;  // path -> bytes
  std::function<void(long k)> step;
  // For the best replay: the replay that belongs to each first-place time of the list.
  std::map<int, std::string> replayOfFirst;
};

// A replay whose stored seconds are `seconds` (ticks chosen to round to them).
Replay ReplayOf(int seconds, int salt) {
  Replay replay;
  replay.LevelDigest = std::string(64, 'a' + (char)salt);
  replay.RaceTicks = (seconds * 100 + 4) / 8;
  replay.StoredSeconds = StoredSecondsForTicks(replay.RaceTicks);
  replay.Events = {{90, RaceKeyUp, true}, {200 + salt, RaceKeyLeft, true},
                   {260 + salt, RaceKeyLeft, false}};
  return replay;
}

std::vector<SaveKind> SaveKinds() {
  std::string level = LevelBytes("0", {{70, "Old"}});
  std::string other = LevelBytes("0", {{80, "Two"}});
  std::string config;
  for (const std::string& line : ConfigA) config += line + "\r\n";
  // Files no save touches stay as they are, whatever their names.
  const std::map<std::string, std::string> start = {{"data/level1.dcc", level},
                                                    {"data/level2.dcc", other},
                                                    {ConfigFileName, config},
                                                    {"data/level1.dcc.txt", "notes"},
                                                    {"data/newsletter", "news"}};
  std::map<std::string, std::string> withReplay = start;
  withReplay["data/level1.rpl"] = WriteReplay(ReplayOf(70, 0));
  return {
      {"best times and unlocking of a level file", start,
       [](long k) {
         if (k % 3 == 2)
           UnlockLevel(1);
         else
           WriteBestTimes(LevelFilePath(1), k % 3 == 0 ? TimesB : TimesA);
       }},
      {"the configuration", start,
       [](long k) { WriteConfigFile(k % 2 == 0 ? ConfigB : ConfigA); }},
      {"best times together with the best replay", withReplay,
       [](long k) {
         if (k % 2 == 0)
           SaveBestTimesAndReplay(LevelFilePath(1), TimesB, ReplayOf(49, 2));
         else
           SaveBestTimesAndReplay(LevelFilePath(1), TimesA, ReplayOf(51, 1));
       },
       {{70, WriteReplay(ReplayOf(70, 0))},
        {51, WriteReplay(ReplayOf(51, 1))},
        {49, WriteReplay(ReplayOf(49, 2))}}},
  };
}

void StartFiles(const SaveKind& kind) {
  std::filesystem::remove_all("data");
  std::filesystem::create_directories("data");
  for (const auto& [path, bytes] : kind.start) WriteBytes(path, bytes);
}

// Every content each file can hold while the child runs: the start, then what every step
// leaves, worked out by running the same steps here (they cycle within a few steps).
std::map<std::string, std::set<std::string>> WholeContents(const SaveKind& kind) {
  StartFiles(kind);
  std::map<std::string, std::set<std::string>> whole;
  for (long k = -1; k < 12; ++k) {
    if (k >= 0) kind.step(k);
    for (const auto& entry : kind.start) whole[entry.first].insert(ReadBytes(entry.first));
  }
  return whole;
}

// Forks a child that repeats the kind's step without end, lets it run for a random time,
// kills it and reaps it.
void RunAndKill(const SaveKind& kind, long delayMicroseconds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    char go = 1;
    if (write(ready[1], &go, 1) != 1) _exit(2);
    try {
      for (long k = 0;; ++k) kind.step(k);
    } catch (...) {
    }
    _exit(3);  // a save failed: the parent sees the child gone before the kill
  }
  close(ready[1]);
  char go = 0;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  close(ready[0]);
  timespec pause = {delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000};
  nanosleep(&pause, nullptr);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the saving child ended by itself (status " << status << ")";
}

}  // namespace

TEST(KillDuringSave, EveryFileIsWholeAndNoTemporarySurvivesTheNextStart) {
  TempDir dir;
  std::mt19937 random(16);
  for (const SaveKind& kind : SaveKinds()) {
    SCOPED_TRACE(kind.name);
    const std::map<std::string, std::set<std::string>> whole = WholeContents(kind);
    std::set<std::string> names;
    for (const auto& entry : kind.start)
      names.insert(std::filesystem::path(entry.first).filename().string());
    // Some content other than the start must be reachable, or the kills prove nothing.
    size_t contents = 0;
    for (const auto& entry : whole) contents += entry.second.size();
    ASSERT_GT(contents, whole.size());

    int leftTemporaries = 0, changed = 0, pairsTaken = 0, pairsRefused = 0;
    for (int kill = 0; kill < Kills; ++kill) {
      StartFiles(kind);
      RunAndKill(kind, std::uniform_int_distribution<long>(0, 3000)(random));
      if (HasFatalFailure()) return;
      if (NamesIn("data") != names) leftTemporaries++;

      RemoveStaleTemporaries("data");
      ASSERT_EQ(NamesIn("data"), names) << "kill " << kill << " left a file behind";
      for (const auto& [path, wholeBytes] : whole) {
        std::string bytes = ReadBytes(path);
        ASSERT_TRUE(wholeBytes.count(bytes))
            << "kill " << kill << " left " << path << " neither old nor new (" << bytes.size()
            << " bytes)";
        if (bytes != kind.start.at(path)) changed++;
      }
      // The game's own readers take what was left.
      std::vector<BestTimeEntry> times = ReadLevelBestTimes(LevelFilePath(1));
      EXPECT_GE(times.size(), 1u);
      EXPECT_EQ(ReadConfigLines(ConfigLineCount)[0], ConfigHeader);
      // The best replay the game takes is always the one of the list's first entry.
      if (!kind.replayOfFirst.empty()) {
        Replay replay;
        std::string why;
        if (ReadBestReplay(LevelFilePath(1), "", replay, why)) {
          pairsTaken++;
          ASSERT_EQ(WriteReplay(replay), kind.replayOfFirst.at(times[0].Seconds))
              << "kill " << kill << " left a replay that is not the list's first run";
        } else {
          pairsRefused++;
          EXPECT_NE(why, "");
        }
      }
    }
    if (!kind.replayOfFirst.empty()) {
      EXPECT_GT(pairsTaken, 0);
      std::printf("%s: %d pairs agreed, %d replays refused as not the list's first run\n",
                  kind.name, pairsTaken, pairsRefused);
    }
    // The kills landed both between saves and inside them.
    EXPECT_GT(changed, 0);
    EXPECT_GT(leftTemporaries, 0);
    std::printf("%s: %d kills, %d left a temporary file, %d files changed\n", kind.name, Kills,
                leftTemporaries, changed);
  }
}
