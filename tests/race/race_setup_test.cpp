/*
 * Tests LoadLevel, which reads a level's heightmap, checkpoint layer, configuration and level file
 * from data/ into the shared race globals and then resets the boat. The helpers leave one set of
 * grids on disk and a different set in memory, and fill the race state with unusual values. Each
 * test can then tell which globals a load replaced and which it left alone. The failure cases show
 * that the loading steps run in order and that an error stops the rest, keeping what earlier steps
 * already stored.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_setup.h"
#include "race/race_state.h"
#include "race_test_support.h"
#include "core/errors.h"
#include "core/game_state.h"

// Two distinguishable grid sets: "old" in memory, "new" on disk.
static void WriteNewLevel(const std::string& name, int checkpoints) {
  // The files get heights 33 and checkpoints 7; memory is then refilled with 99 and 98, so any
  // cell reading 33 or 7 afterwards came from disk.
  FillGrids(33, 7);
  WriteLevelFiles(name, checkpoints);
  FillGrids(99, 98);
}

// Level 1's file as WriteLevelFiles makes it, with another checkpoint count.
static void WriteCountOnly(int count) {
  LevelFileFields fields;
  fields.LevelName = "Test level1";
  fields.CheckpointCount = count;
  fields.TargetTime = 100;
  fields.TerrainName = "level1";
  fields.MusicFile = "race.xm";
  WriteBytes("data/level1.dcc", BuildLevelFile(fields));
}

static void ReplaceCountLine(const std::string& text) {
  std::string bytes = ReadBytes("data/level1.dcc");
  std::string six = StoredLine("6");
  // The count line directly follows the first #eop line; the assert confirms the stored "6" sits
  // there before it is swapped out.
  size_t at = bytes.find(StoredLine("#eop")) + StoredLine("#eop").size();
  ASSERT_EQ(bytes.substr(at, six.size()), six);
  WriteBytes("data/level1.dcc", bytes.replace(at, six.size(), StoredLine(text)));
}

// Every value differs from what a fresh race sets, so each field shows whether the load reset it
// or left it.
static void DirtyRaceState() {
  BoatX = 500;
  BoatZ = -700;
  BoatHeading = 45;
  BoatSpeed = -3;
  Throttle = -0.01;
  Steering = 0.5;
  BoatSwing = 2;
  IntroDistance = IntroSide = CameraYaw = 9;
  TickCount = 1234;
  CrashSoundState = 3;
  FinishCounter = 81;
  CheckpointCount = 42;
  LastPhysicsTick = 1234;
  WavePhase = 3.5;
  EngineRequest = 2;
  OverlayOn = true;
  OverlayTimer = 17;
  LastCheckpoint = 255;
  Season = "winter";
}

TEST(LoadLevel, SetsUpTheRace) {
  TempDir dir;
  WriteNewLevel("level2", 6);
  DirtyRaceState();
  LoadLevel("level2");
  EXPECT_EQ(Heightmap[0], 33);
  EXPECT_EQ(Heightmap[GridBytes - 1], 33);
  EXPECT_EQ(CheckpointLayer[0], 7);
  EXPECT_EQ(CheckpointLayer[GridBytes - 1], 7);
  EXPECT_EQ(CheckpointCount, 6);
  EXPECT_EQ(FinishCounter, 0);
  EXPECT_EQ(BoatX, 32.0);
  EXPECT_EQ(BoatZ, -56.0);
  for (double v : {BoatHeading, BoatSpeed, Throttle, Steering, BoatSwing, IntroDistance,
                   IntroSide, CameraYaw})
    EXPECT_EQ(v, 0.0);
  EXPECT_EQ(TickCount, 0);
  EXPECT_EQ(CrashSoundState, 0);
  // Left alone: the physics clock, the waves, the engine request, the overlay, the
  // checkpoint counter and the season.
  EXPECT_EQ(LastPhysicsTick, 1234);
  EXPECT_EQ(WavePhase, 3.5);
  EXPECT_EQ(EngineRequest, 2);
  EXPECT_TRUE(OverlayOn);
  EXPECT_EQ(OverlayTimer, 17);
  EXPECT_EQ(LastCheckpoint, 255);
  EXPECT_EQ(Season, "winter");
  // The start lies in column 311, row 14.
  EXPECT_EQ(319 - BoatX / 4, 311);
  EXPECT_EQ(-BoatZ / 4, 14);
}

// In these cases only the exact text "3" turns transparent water on and only "1" turns smoke off;
// "high" and "3 " with a trailing blank get the same result as "2" and "0".
TEST(LoadLevel, DetailSettings) {
  struct Case {
    const char* detail;
    bool transparent, smoke;
  } cases[] = {{"3", true, true}, {"2", false, true}, {"1", false, false},
               {"0", false, true}, {"high", false, true}, {"3 ", false, true}};
  TempDir dir;
  WriteNewLevel("intro", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    WriteConfig(c.detail, "250");
    // Each flag starts as the opposite of the expected result, so a load that never touches it
    // fails the check.
    TransparentWater = !c.transparent;
    SmokeOn = !c.smoke;
    LoadLevel("intro", false);
    EXPECT_EQ(TransparentWater, c.transparent);
    EXPECT_EQ(SmokeOn, c.smoke);
    EXPECT_EQ(ParticleCount, 250);
  }
}

// The cases follow the load order (heightmap, checkpoint layer, configuration, level file), and
// each flag says whether that step's data had landed before the error.
TEST(LoadLevel, StepsDoneStayDone) {
  TempDir dir;
  struct Case {
    const char* name;
    void (*breakIt)();
    bool heightmapNew, layerNew, settingsNew, countNew;
    bool convertError;
  } cases[] = {
      {"heightmap missing", [] { std::remove("data/level1.raw"); }, false, false, false, false,
       false},
      {"heightmap one byte short",
       [] { WriteBytes("data/level1.raw", std::string(GridBytes - 1, 'a')); }, false, false,
       false, false, false},
      {"checkpoint layer short", [] { WriteBytes("data/level1add.raw", "abc"); }, true, false,
       false, false, false},
      {"configuration missing", [] { std::remove("data/vontel.cfg"); }, true, true, false, false,
       false},
      {"particle line not a number", [] { WriteConfig("3", "many"); }, true, true, true, false,
       true},
      {"level file missing", [] { std::remove("data/level1.dcc"); }, true, true, true, false,
       false},
      {"level file without #eop", [] { WriteBytes("data/level1.dcc", "\xce\xed\xf2\r\n"); },
       true, true, true, false, false},
      // Gate 0 fills the open water: with fewer than 2 checkpoints the race would finish
      // in its first substep, with more than 255 never.
      {"checkpoint count 0", [] { WriteCountOnly(0); }, true, true, true, false, true},
      {"checkpoint count 1", [] { WriteCountOnly(1); }, true, true, true, false, true},
      {"checkpoint count 256", [] { WriteCountOnly(256); }, true, true, true, false, true},
      {"checkpoint count 300", [] { WriteCountOnly(300); }, true, true, true, false, true},
      {"checkpoint count +6", [] { ReplaceCountLine("+6"); }, true, true, true, false, true},
      {"checkpoint count with a blank", [] { ReplaceCountLine("6 "); }, true, true, true, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewriting the configuration and level files each round undoes the previous case's damage.
    WriteConfig("3", "300");
    WriteNewLevel("level1", 6);
    c.breakIt();
    DirtyRaceState();
    // With detail "3" the configuration step switches this to true, so it shows whether that step
    // ran.
    TransparentWater = false;
    ParticleCount = 1;
    try {
      LoadLevel("level1");
      ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
      EXPECT_TRUE(c.convertError) << e.what();
    } catch (const FileError& e) {
      EXPECT_FALSE(c.convertError) << e.what();
      // Every file error names its path under data/.
      EXPECT_NE(std::string(e.what()).find("data/"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FinishCounter, 0);  // step 1 always runs
    EXPECT_EQ(Heightmap[5], c.heightmapNew ? 33 : 99);
    EXPECT_EQ(CheckpointLayer[5], c.layerNew ? 7 : 98);
    EXPECT_EQ(TransparentWater, c.settingsNew);
    EXPECT_EQ(CheckpointCount, c.countNew ? 6 : 42);
    EXPECT_EQ(TickCount, 1234);  // the boat reset never ran
    EXPECT_EQ(BoatX, 500.0);
  }
}

// The height file is GridBytes long plus "tail"; the last grid byte is still 44, so reading stops
// before the extra bytes.
TEST(LoadLevel, ReadsOnlyTheFirst102400Bytes) {
  TempDir dir;
  WriteNewLevel("level1", 3);
  std::string longer(GridBytes, (char)44);
  longer += "tail";
  WriteBytes("data/level1.raw", longer);
  LoadLevel("level1");
  EXPECT_EQ(Heightmap[GridBytes - 1], 44);
  EXPECT_EQ(CheckpointLayer[0], 7);  // the checkpoint layer is its own file
}
