/*
 * Builds the intro and every catalogue level from its description and writes each one's height
 * grid (.raw), layer grid (add.raw) and level file (.dcc) into the data directory. The intro is
 * written once with target 0 and is never raced. Each catalogue level gets its .dcc twice: first
 * with target 0 so the autopilot race can load it, then with a target worked out from the
 * autopilot's time. The figures of every level come back in that order, intro first.
 */
#include "level_dataset.h"

#include <cmath>
#include <stdexcept>

#include "level_build.h"
#include "level_catalog.h"
#include "common/level_io.h"
#include "level_sim_dir.h"
#include "race/level_file.h"

namespace {

// The factor behind "15% more" in TargetFromAutopilot.
constexpr double TargetAllowance = 1.15;

LevelFileFields Fields(const LevelDescription& level, int targetSeconds) {
  LevelFileFields f;
  f.Available = level.available ? "1" : "0";
  f.LevelName = level.title;
  f.Description = level.description;
  f.CheckpointCount = level.checkpointCount;
  f.TargetTime = targetSeconds;
  f.TerrainName = level.terrainName;
  // Free text for whoever opens the file; the game never reads it.
  f.ReservedLine = "river course ";
  f.ReservedLine += level.terrainName;
  f.MusicFile = level.song;
  f.Season = level.season;
  return f;
}

void WriteGrids(const std::string& dataDir, const LevelDescription& level, const BuiltLevel& built) {
  const LevelGrids& g = built.grids;
  // One byte per cell, copied straight from the grid: height into .raw, layer into add.raw.
  WriteFileBytes(JoinPath(dataDir, level.terrainName + ".raw"),
                 std::string(g.height.begin(), g.height.end()));
  WriteFileBytes(JoinPath(dataDir, level.terrainName + "add.raw"),
                 std::string(g.layer.begin(), g.layer.end()));
}

void WriteLevelFile(const std::string& dataDir, const LevelDescription& level, int target) {
  WriteFileBytes(JoinPath(dataDir, level.terrainName + ".dcc"), BuildLevelFile(Fields(level, target)));
}

}  // namespace

int TargetFromAutopilot(double autopilotSeconds) {
  // Multiply, then round up to whole seconds: 50.4 s gives 57.96, so the target is 58. The 1e-9
  // keeps a product that should be whole but lands a hair above it from rising to the next second.
  return (int)std::ceil(autopilotSeconds * TargetAllowance - 1e-9);
}

std::vector<LevelTiming> WriteLevels(const std::string& dataDir) {
  const LevelDescription& intro = IntroDescription();
  BuiltLevel introBuilt = BuildLevel(intro);
  WriteGrids(dataDir, intro, introBuilt);
  WriteLevelFile(dataDir, intro, 0);

  std::vector<LevelTiming> timings;
  LevelTiming introTiming;
  introTiming.terrainName = intro.terrainName;
  introTiming.finished = true;  // nothing to race
  // With no autopilot run, the intro keeps 0 seconds, 0 crashes and target 0, which the caller
  // prints as course length and objects only.
  introTiming.objects = introBuilt.objects;
  introTiming.courseLength = introBuilt.path.length;
  timings.push_back(introTiming);
  for (const LevelDescription& level : LevelCatalogue()) {
    BuiltLevel built = BuildLevel(level);
    WriteGrids(dataDir, level, built);
    // Written once without a target so the race code can load it, then again with it.
    WriteLevelFile(dataDir, level, 0);
    // Must come after the first WriteLevelFile, since the race loads this level's .dcc from the
    // data directory.
    RaceSimResult run = AutopilotRace(dataDir, level.terrainName);
    LevelTiming t;
    t.terrainName = level.terrainName;
    t.finished = run.Finished;
    t.autopilotSeconds = run.RaceSeconds;
    t.crashes = run.Crashes;
    t.objects = built.objects;
    t.courseLength = built.path.length;
    // An unfinished course keeps the target 0 and is reported by the caller.
    if (run.Finished) t.targetSeconds = TargetFromAutopilot(run.RaceSeconds);
    WriteLevelFile(dataDir, level, t.targetSeconds);
    timings.push_back(t);
  }
  return timings;
}
