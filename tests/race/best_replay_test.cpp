// The level's best replay beside its level file: where it lives and when the game takes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "race/best_replay.h"
#include "temp_dir.h"

namespace {

// The bytes are written unchanged, replacing any existing file. The stream is a temporary, so it
// is closed and flushed at the end of the statement, before anything reads the file.
void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The best-time list starts at `seconds`, and its second entry is 9 seconds slower. A value of 0
// or less leaves the list empty.
std::string LevelWithFirst(int seconds) {
  LevelFileFields fields;
  fields.Available = "1";
  fields.LevelName = "Replay Test";
  fields.Description = {"A level with a best replay."};
  fields.CheckpointCount = 6;
  fields.TargetTime = 90;
  fields.TerrainName = "level1";
  fields.MusicFile = "song1.xm";
  if (seconds > 0) fields.BestTimes = {{seconds, "Ann"}, {seconds + 9, "Bo"}};
  return BuildLevelFile(fields);
}

// Every run shares the same 64-character digest and three key events; only its length in ticks
// varies.
Replay RunOf(int raceTicks) {
  Replay replay;
  replay.LevelDigest = std::string(64, 'c');
  replay.RaceTicks = raceTicks;
  replay.StoredSeconds = StoredSecondsForTicks(raceTicks);
  replay.Events = {{85, RaceKeyUp, true}, {300, RaceKeyRight, true}, {340, RaceKeyRight, false}};
  return replay;
}

}  // namespace

// The level file's extension is swapped for .rpl, or .rpl is appended when there is none. A dot in
// a directory name is not taken as an extension.
TEST(BestReplay, LivesBesideTheLevelFile) {
  EXPECT_EQ(BestReplayPath("data/level1.dcc"), "data/level1.rpl");
  EXPECT_EQ(BestReplayPath("/home/a.b/.local/share/vontel/level12.dcc"),
            "/home/a.b/.local/share/vontel/level12.rpl");
  EXPECT_EQ(BestReplayPath("dir.d/level3"), "dir.d/level3.rpl");
}

TEST(BestReplay, TakenOnlyWhenItIsTheRunAtTheTopOfTheList) {
  TempDir dir;
  std::filesystem::create_directories("data");
  const std::string level = "data/level1.dcc";
  Replay run = RunOf(750);  // 60 s
  Replay got;
  std::string why;

  // No replay file: no ghost, and nothing to complain about.
  WriteText(level, LevelWithFirst(60));
  EXPECT_FALSE(ReadBestReplay(level, run.LevelDigest, got, why));
  EXPECT_EQ(why, "");

  // The list's first time, 60, matches the run's stored seconds, so the saved replay is taken back
  // and writes out exactly as the run did.
  SaveBestTimesAndReplay(level, {{60, "Cy"}, {61, "Ann"}}, run);
  ASSERT_TRUE(ReadBestReplay(level, run.LevelDigest, got, why)) << why;
  EXPECT_EQ(WriteReplay(got), WriteReplay(run));
  EXPECT_EQ(ReadLevelBestTimes(level)[0].PlayerName, "Cy");

  struct Case {
    const char* name;
    std::string levelBytes, replayBytes, digest, reasonHas;
  };
  const std::string whole = WriteReplay(run);
  const Case cases[] = {
      {"the list's first time is another", LevelWithFirst(59), whole, run.LevelDigest, "not the run at the top"},
      {"the list is empty", LevelWithFirst(0), whole, run.LevelDigest, "not the run at the top"},
      {"the replay is cut short", LevelWithFirst(60), whole.substr(0, whole.size() / 2), run.LevelDigest, "cannot be read"},
      {"the replay is garbage", LevelWithFirst(60), "\x01\x02garbage", run.LevelDigest, "cannot be read"},
      {"another course", LevelWithFirst(60), whole, std::string(64, 'd'), "another course"},
      {"the level file is broken", "1\r\n", whole, run.LevelDigest, "is not used"},
  };
  // Each case rewrites both files. The read must then fail, give a reason containing the expected
  // words, and leave the output replay as it was passed in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(level, c.levelBytes);
    WriteText(BestReplayPath(level), c.replayBytes);
    // A run of 100 ticks, different from the saved one, shows whether a failed read wrote into its
    // output.
    Replay untouched = RunOf(100);
    EXPECT_FALSE(ReadBestReplay(level, c.digest, untouched, why));
    EXPECT_NE(why.find(c.reasonHas), std::string::npos) << why;
    EXPECT_EQ(untouched.RaceTicks, 100);
  }

  // A FIFO or a directory in the replay's place is named at once, never waited on.
  WriteText(level, LevelWithFirst(60));
  std::filesystem::remove(BestReplayPath(level));
  // Opening a named pipe for reading blocks until a writer appears, so the read has to reject it
  // by its type before opening it.
  ASSERT_EQ(mkfifo(BestReplayPath(level).c_str(), 0600), 0);
  EXPECT_FALSE(ReadBestReplay(level, run.LevelDigest, got, why));
  EXPECT_NE(why.find("data/level1.rpl is not a regular file"), std::string::npos) << why;
  std::filesystem::remove(BestReplayPath(level));
  std::filesystem::create_directory(BestReplayPath(level));
  EXPECT_FALSE(ReadBestReplay(level, run.LevelDigest, got, why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}
