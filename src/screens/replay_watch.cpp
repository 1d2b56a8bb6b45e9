#include "screens/replay_watch.h"

#include <exception>

#include "core/game_state.h"
#include "platform/message_box.h"
#include "race/best_replay.h"
#include "race/boat_physics.h"
#include "race/race_setup.h"
#include "race/replay_race.h"
#include "race/race_progress.h"
#include "race/race_state.h"
#include "race/level_file.h"
#include "render/ghost.h"
#include "screens/race_hud_rules.h"

bool WatchingReplay = false;

static Replay Watched;
static bool WatchedRead = false;
static size_t NextEvent = 0;
static std::string SeasonBefore;  // the level map's season, given back after the watch

bool ReadReplayToWatch(const std::string& path, std::string& why) {
  if (!ReadReplayFile(path, Watched, why)) return false;
  WatchedRead = true;
  return true;
}

bool ReadBestRunToWatch(const std::string& levelPath, std::string& why) {
  if (!ReadBestReplay(levelPath, "", Watched, why)) return false;
  WatchedRead = true;
  return true;
}

// The events of the substep's tick reach the race as the keyboard's would; once the run's
// own end is long past (a run that never finishes), the watch ends.
static void FeedWatchedKeys(int tick) {
  while (NextEvent < Watched.Events.size() && Watched.Events[NextEvent].Tick <= tick) {
    const RaceKeyEvent& e = Watched.Events[NextEvent++];
    if (e.Down)
      BoatKeyDown(e.Key);
    else
      BoatKeyUp(e.Key);
  }
  if (tick > Watched.RaceTicks + ReplayResultTickOffset + FinishRunOutTicks) LeaveLoop = true;
}

// The watched level's target, for the HUD; a level that hides it (locked, damaged) shows
// none.
static int TargetTimeOf(const ReplayLevel& level) {
  try {
    LevelHeader header = ReadLevelHeader(level.Path);
    return header.Available ? header.TargetTime : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool StartReplayWatch() {
  if (!WatchedRead) return false;
  ReplayLevelCatalog levels = LoadReplayLevelCatalog("data");
  const ReplayLevel* level = levels.Find(Watched.LevelDigest);
  if (!level) {
    ShowErrorBox("The replay was raced on a course that none of the levels in data/ has "
                 "(another or an edited level), so it cannot be watched.");
    return false;
  }
  // The race draws the season the level map read; a watched level brings its own.
  SeasonBefore = Season;
  Season = level->Season;
  try {
    ScreenState = StateRace;
    LastCheckpoint = -1;
    LoadLevel(level->TerrainName);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    ScreenState = StateMenu;
    Season = SeasonBefore;
    return false;
  }
  GhostTrack.clear();  // a watched run races alone
  RaceTargetTime = TargetTimeOf(*level);
  RaceHudView = CurrentRaceHud;
  NextEvent = 0;
  WatchingReplay = true;
  SubstepKeyFeed = FeedWatchedKeys;
  LeaveLoop = true;  // leaves the menu loop for the race loop
  return true;
}

void EndReplayWatch() {
  SubstepKeyFeed = nullptr;
  if (WatchingReplay) Season = SeasonBefore;
  WatchingReplay = false;
}
