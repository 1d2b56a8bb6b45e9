// The atomic writer: a save writes only its own file, whatever already lies in the data
// directory, and the new files of a killed save are removed at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "race/level_file.h"
#include "core/atomic_file.h"
#include "core/config.h"
#include "core/errors.h"
#include "temp_dir.h"

namespace {
LevelFileFields Level(const std::string& name, std::vector<BestTimeEntry> best) {
  LevelFileFields f;
  f.LevelName = name;
  f.Description = {"water"};
  f.CheckpointCount = 6;
  f.TargetTime = 80;
  f.TerrainName = "level1";
  f.MusicFile = "race1.xm";
  f.BestTimes = best;
  return f;
}

bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
}  // namespace

TEST(AtomicFile, PlantedLinksNeverRedirectASave) {
  TempDir dir;
  const std::string two = BuildLevelFile(Level("Two", {{70, "Eve"}}));
  WriteBytes("data/level1.dcc", BuildLevelFile(Level("One", {{50, "Ann"}})));
  WriteBytes("data/level2.dcc", two);
  WriteBytes("data/vontel.cfg", "old settings\r\n");
  // Links under the names older versions wrote to, and under a name the unique pattern
  // could give, all pointing at level 2.
  for (const char* name : {"level1.dcc.new", "vontel.cfg.new", "level1.dcc.new.XXXXXX"})
    ASSERT_EQ(symlink("level2.dcc", (std::string("data/") + name).c_str()), 0) << name;

  WriteBestTimes("data/level1.dcc", {{40, "Bob"}, {50, "Ann"}});
  UnlockLevel(1);
  WriteConfigFile({ConfigHeader, "2", "100", "170", "170", "0"});

  EXPECT_EQ(ReadBytes("data/level2.dcc"), two);
  EXPECT_FALSE(IsLink("data/level1.dcc"));
  std::vector<BestTimeEntry> back = ReadLevelBestTimes("data/level1.dcc");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].PlayerName, "Bob");
  EXPECT_EQ(ReadConfigLines(2)[1], "2");
  EXPECT_TRUE(IsLink("data/level1.dcc.new")) << "a planted link is left alone by a save";
}

TEST(AtomicFile, NewFilesAreReadableLikeAnyOtherAndNoneIsLeft) {
  TempDir dir;
  mode_t old = umask(022);
  WriteFileAtomically("data/vontel.cfg", "a\r\n");
  umask(old);
  struct stat info;
  ASSERT_EQ(stat("data/vontel.cfg", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_TRUE(SaveTemporariesIn("data").empty());

  // A save into a directory that does not exist fails with the file named, and leaves
  // nothing behind.
  try {
    WriteFileAtomically("nowhere/vontel.cfg", "a");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("nowhere/vontel.cfg"), std::string::npos) << e.what();
    // There was no old file, so none is said to be kept.
    EXPECT_EQ(std::string(e.what()).find("kept"), std::string::npos) << e.what();
  }
}

TEST(AtomicFile, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {{"level1.dcc.new.a8Xk2Q", true}, {"vontel.cfg.new.000000", true},
               {"level1.dcc.new", true},        {"vontel.cfg.new", true},
               {".new", false},                 {"level1.dcc", false},
               {"level1.dcc.new.a8Xk2", false}, {"level1.dcc.new.a8Xk2Q7", false},
               {"level1.dcc.new.a8-k2Q", false}, {".new.a8Xk2Q", false},
               {"level1.dcc.newer", false},     {"news.jpg", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSaveTemporaryName(c.name), c.temporary) << c.name;
}

TEST(AtomicFile, StaleTemporariesGoAtTheNextStart) {
  TempDir dir;
  const std::string two = "level two";
  WriteBytes("data/level1.dcc", "level one");
  WriteBytes("data/level2.dcc", two);
  WriteBytes("data/level1.dcc.new.k3J9qA", "half a level");
  WriteBytes("data/vontel.cfg.new", "half a config");
  ASSERT_EQ(symlink("level2.dcc", "data/level1.dcc.new"), 0);
  ASSERT_EQ(symlink("/nonexistent", "data/vontel.cfg.new.Zz0099"), 0);
  std::filesystem::create_directory("data/keep.new");  // never a save's own file
  WriteBytes("data/notes.txt", "player's own");

  RemoveStaleTemporaries("data");

  EXPECT_TRUE(SaveTemporariesIn("data") == std::vector<std::string>{"keep.new"});
  EXPECT_EQ(ReadBytes("data/level1.dcc"), "level one");
  EXPECT_EQ(ReadBytes("data/level2.dcc"), two);
  EXPECT_EQ(ReadBytes("data/notes.txt"), "player's own");
  RemoveStaleTemporaries("no-such-dir");  // nothing to do, no error
}
