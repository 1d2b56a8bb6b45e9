/*
 * Records the key events of the player's race between StartRunRecording and EndRunRecording, with
 * WatchRunFrame noting the tick in which the finish was first seen. A finished run is kept in
 * FinishedRun until the result screen saves. When the result screen saves a first place,
 * SaveRunBestTimes re-races the run against the level file to confirm its ticks and stored seconds
 * before storing it with the list. LoadGhostOfLevel fills the ghost track from the level's best
 * run.
 */
#include "screens/run_replay.h"

#include <cstdlib>
#include <exception>

#include <cstdio>

#include "core/game_state.h"
#include "race/best_replay.h"
#include "render/ghost.h"
#include "screens/level_map.h"

#include <set>
#include "race/race_state.h"
#include "race/replay_race.h"

bool FinishedRunKept = false;
Replay FinishedRun;

static ReplayRecorder Recorder;
static std::string RecordedDigest;
// 0 means the finish has not been seen yet.
static int FinishTick = 0;

void StartRunRecording() {
  Recorder = ReplayRecorder();
  RecordedDigest = LoadedCourseDigest();
  FinishTick = 0;
  FinishedRunKept = false;
  RecordReplayKeys(&Recorder);
}

void WatchRunFrame() {
  // The finish is noticed by the frame's physics; the tick is the one that frame ran in.
  if (FinishCounter > 0 && FinishTick == 0) FinishTick = TickCount;
}

void EndRunRecording() {
  RecordReplayKeys(nullptr);
  FinishedRunKept = FinishTick > 0;
  if (FinishedRunKept)
    FinishedRun = MakeReplay(RecordedDigest, RaceTicksOfFinish(FinishTick), Recorder.Events);
}

bool ConfirmFinishedRun(const std::string& levelPath, std::string& why) {
  size_t slash = levelPath.rfind('/');
  std::string dir = slash == std::string::npos ? "." : levelPath.substr(0, slash);
  std::string name = levelPath.substr(slash == std::string::npos ? 0 : slash + 1);
  // "level12.dat" gives atoi("12.dat") = 12; a name without the "level" prefix or a positive
  // number is refused.
  int number = name.compare(0, 5, "level") == 0 ? std::atoi(name.c_str() + 5) : 0;
  if (number <= 0) {
    why = levelPath + " is not a numbered level.";
    return false;
  }
  ReplayLevel level;
  try {
    level = LoadReplayLevel(dir, number);
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
  if (level.Digest != FinishedRun.LevelDigest) {
    why = "The course of " + levelPath + " changed since the race.";
    return false;
  }
  // RaceReplay drives the race state, so these three are saved and put back for the result
  // screen's loop.
  int screen = ScreenState;
  bool leave = LeaveLoop;
  int32_t ticks = TickCount;
  ReraceOutcome outcome = RaceReplay(FinishedRun, level);
  ScreenState = screen;
  LeaveLoop = leave;
  TickCount = ticks;
  if (!outcome.Finished) {
    why = "The recorded keys do not finish " + levelPath + " when raced again.";
    return false;
  }
  // The re-race's ticks replace the recorded ones, which may be a tick late.
  FinishedRun.RaceTicks = outcome.RaceTicks;
  FinishedRun.StoredSeconds = StoredSecondsForTicks(outcome.RaceTicks);
  return true;
}

void SaveRunBestTimes(const std::string& levelPath, const std::vector<BestTimeEntry>& entries,
                      bool firstPlace) {
  bool kept = FinishedRunKept && firstPlace;
  // Cleared before any check, so any later save from the same race writes only the list.
  FinishedRunKept = false;  // one save per race
  std::string why;
  if (kept && !ConfirmFinishedRun(levelPath, why)) kept = false;
  // The confirmed seconds must equal the list's first time, e.g. a re-race of 93 against a list
  // head of 94 is refused.
  if (kept && (entries.empty() || entries[0].Seconds != FinishedRun.StoredSeconds)) {
    why = "the run raced again takes " + std::to_string(FinishedRun.StoredSeconds) +
          " s, not the first time of the list";
    kept = false;
  }
  // Nothing is printed when no replay was tried, i.e. the run did not finish or did not take first
  // place.
  if (!why.empty()) std::fprintf(stderr, "vontel: the best replay is not saved: %s\n", why.c_str());
  if (kept)
    SaveBestTimesAndReplay(levelPath, entries, FinishedRun);
  else
    WriteBestTimes(levelPath, entries);
}

void LoadGhostOfLevel() {
  // Remembers the level files already reported for the rest of the program run.
  static std::set<std::string> Reported;
  GhostTrack.clear();
  int number = CurrentLevelFile.compare(0, 5, "level") == 0 ? std::atoi(CurrentLevelFile.c_str() + 5) : 0;
  if (number <= 0) return;
  std::string why;
  // An empty reason means the level has no best replay, which is not reported.
  if (!BestRunTrack("data", number, GhostTrack, why) && !why.empty() &&
      Reported.insert(CurrentLevelFile).second)
    std::fprintf(stderr, "vontel: no ghost on %s: %s\n", CurrentLevelFile.c_str(), why.c_str());
}
