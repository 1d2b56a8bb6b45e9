// Replays of the shipped levels: the autopilot's run on every level of the generated data
// set is recorded, written, read back and raced again to the same result, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "race/race_simulator.h"
#include "race/race_state.h"
#include "race/replay_file.h"
#include "race/replay_race.h"
#include "race_test_support.h"

namespace fs = std::filesystem;

// The shipped data set, generated into data/ of the working directory (without the title
// song, which takes most of a full run and plays no part in a race).
static void ProvideShippedData(const std::string& root) {
  fs::remove_all(fs::path(root) / "data");
  std::string command = std::string(VONTEL_BINARY_DIR) + "/bin/datagen --no-title-music '" +
                        root + "/data' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

static void ExpectSameSample(const RaceSample& a, const RaceSample& b, const char* what) {
  EXPECT_EQ(a.Tick, b.Tick) << what;
  EXPECT_EQ(a.X, b.X) << what;
  EXPECT_EQ(a.Z, b.Z) << what;
  EXPECT_EQ(a.Heading, b.Heading) << what;
  EXPECT_EQ(a.Speed, b.Speed) << what;
  EXPECT_EQ(a.Swing, b.Swing) << what;
}

TEST(ShippedReplays, AutopilotRunsRaceAgainBitForBitAtAnyFrameRate) {
  TempDir dir;
  SoundRecorder sounds;
  ProvideShippedData(dir.path);
  ReplayLevelCatalog catalog = LoadReplayLevelCatalog("data");
  EXPECT_TRUE(catalog.Problems.empty()) << catalog.Problems.front();
  ASSERT_GE(catalog.Levels.size(), 2u);

  for (const ReplayLevel& level : catalog.Levels) {
    SCOPED_TRACE("level " + std::to_string(level.Number));
    RecordedRun recorded = RecordAutopilotRace(level);
    const RaceSimResult& run = recorded.Run;
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(RaceTicksOfFinish(run.FinishTick), run.RaceTicks);
    EXPECT_EQ(LoadedCourseDigest(), level.Digest);
    RaceSample end = {run.EndTickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};

    std::string text = WriteReplay(recorded.Recorded);
    // A race of the shipped length fits in 4 KiB.
    RecordProperty("ReplayBytesLevel" + std::to_string(level.Number), (int)text.size());
    RecordProperty("RaceTicksLevel" + std::to_string(level.Number), run.RaceTicks);
    if (run.RaceTicks <= 1250) {
      EXPECT_LE(text.size(), 4096u) << run.RaceTicks << " ticks";
    }
    Replay replay;
    ReplayReadError error;
    ASSERT_TRUE(ReadReplay(text, replay, error)) << error.Message;
    EXPECT_EQ(WriteReplay(replay), text);

    for (int frames : {1, 2, 10}) {
      SCOPED_TRACE(std::to_string(frames) + " frames per tick");
      ReraceOptions again;
      again.FramesPerTick = frames;
      ReraceOutcome out = RaceReplay(replay, level, again);
      ASSERT_TRUE(out.Finished);
      EXPECT_EQ(out.RaceTicks, run.RaceTicks);
      EXPECT_EQ(out.StoredSeconds, run.StoredSeconds);
      EXPECT_EQ(out.CheckpointTicks, run.CheckpointTicks);
      ExpectSameSample(out.AtFinish, run.AtFinish, "at the finish");
      // After the finish the boat brakes once per frame, so only the same frame rate ends
      // in the same place.
      if (frames == 1) ExpectSameSample(out.AtEnd, end, "at the end");
    }
    ReplayVerification v = VerifyReplay(text, catalog);
    EXPECT_EQ(v.Verdict, ReplayVerdict::Verified) << v.Reason;
    EXPECT_EQ(v.Level, &level);
  }
}
