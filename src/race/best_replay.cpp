/*
 * Keeps a level's best replay in step with its best-times list. The replay is saved before the
 * list. On reading, a replay is used only when its stored seconds match the list's first entry
 * and, if a digest is given, its course digest matches too. BestRunTrack then races the accepted
 * replay again to produce the per-tick track for the ghost.
 */
#include "race/best_replay.h"

#include <sys/stat.h>

#include <exception>

#include "core/atomic_file.h"
#include "race/replay_race.h"

// Only a dot after the last slash is taken as the extension, so "my.dir/level" becomes
// "my.dir/level.rpl" rather than "my.rpl".
std::string BestReplayPath(const std::string& levelPath) {
  std::string base = levelPath;
  size_t dot = base.rfind('.');
  size_t slash = base.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + ".rpl";
}

void SaveBestTimesAndReplay(const std::string& levelPath, const std::vector<BestTimeEntry>& entries,
                            const Replay& replay) {
  WriteFileAtomically(BestReplayPath(levelPath), WriteReplay(replay));
  WriteBestTimes(levelPath, entries);
}

bool ReadBestReplay(const std::string& levelPath, const std::string& courseDigest, Replay& replay,
                    std::string& why) {
  why.clear();
  std::string path = BestReplayPath(levelPath);
  Replay read;
  bool missing = false;
  // A missing file is the normal case for a level never won. Clearing `why` lets callers tell it
  // apart from a damaged replay.
  if (!ReadReplayFile(path, read, why, &missing)) {
    if (missing) why.clear();  // no replay yet: nothing to say
    return false;
  }
  std::vector<BestTimeEntry> times;
  try {
    times = ReadLevelBestTimes(levelPath);
  } catch (const std::exception& e) {
    why = "The best replay " + path + " is not used: " + e.what();
    return false;
  }
  // An empty list has no first place, so no replay can belong to it.
  if (times.empty() || times[0].Seconds != read.StoredSeconds) {
    why = "The best replay " + path + " (" + std::to_string(read.StoredSeconds) +
          " s) is not the run at the top of the best times of " + levelPath + ".";
    return false;
  }
  if (!courseDigest.empty() && read.LevelDigest != courseDigest) {
    why = "The best replay " + path + " was raced on another course than " + levelPath + ".";
    return false;
  }
  replay = read;
  return true;
}

bool BestRunTrack(const std::string& dataDir, int levelNumber, std::vector<RaceSample>& track,
                  std::string& why) {
  track.clear();
  why.clear();
  std::string levelPath = dataDir + "/level" + std::to_string(levelNumber) + ".dcc";
  struct stat status;  // a look that cannot block, whatever stands in the file's place
  // Without a replay file the level and its grids are never loaded, and `why` stays empty.
  if (stat(BestReplayPath(levelPath).c_str(), &status) != 0) return false;
  ReplayLevel level;
  try {
    level = LoadReplayLevel(dataDir, levelNumber);
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
  Replay replay;
  if (!ReadBestReplay(levelPath, level.Digest, replay, why)) return false;
  ReraceOptions options;
  options.RecordTrack = true;
  ReraceOutcome outcome = RaceReplay(replay, level, options);
  // A replay that finishes at another tick than it recorded no longer matches the run that set the
  // time.
  if (!outcome.Finished || outcome.RaceTicks != replay.RaceTicks) {
    why = "The best replay " + BestReplayPath(levelPath) + " does not finish in its own time.";
    return false;
  }
  track = std::move(outcome.Track);
  return true;
}
