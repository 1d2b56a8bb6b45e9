#pragma once
// The best replay of a level: the run at the top of its best-times list, kept beside the
// level file ("data/level1.dcc" -> "data/level1.rpl").
//
// The two files cannot be replaced in one step, so the save writes the replay first and the
// level file second, each by the safe write, and the reader takes a replay only when it agrees
// with the list's first entry (same stored seconds) and with the course raced. A save cut
// short between the two leaves a new replay beside the old list: it is refused, and the level
// simply has no ghost until its next first place.
#include <string>
#include <vector>

#include "race/level_file.h"
#include "race/race_simulator.h"
#include "race/replay_file.h"

std::string BestReplayPath(const std::string& levelPath);

// Writes the replay beside the level, then the level's new best-times list. Throws FileError
// (the level file is then not rewritten when the replay could not be).
void SaveBestTimesAndReplay(const std::string& levelPath, const std::vector<BestTimeEntry>& entries,
                            const Replay& replay);

// Reads the level's best replay. False when there is none or it cannot be used; `why` then
// says why in one line, or is empty when the level simply has no replay file. An empty
// `courseDigest` skips the course check.
bool ReadBestReplay(const std::string& levelPath, const std::string& courseDigest, Replay& replay,
                    std::string& why);

// The boat of the level's best run at every tick (for its ghost): level<number>.dcc of
// `dataDir` and its grids are read, its best replay taken as ReadBestReplay takes it, and
// raced again. The re-race runs on the race's shared state, so call it before the level is
// loaded for the player's race. False, with the reason (empty: the level has no replay),
// when there is no usable best run.
bool BestRunTrack(const std::string& dataDir, int levelNumber, std::vector<RaceSample>& track,
                  std::string& why);
