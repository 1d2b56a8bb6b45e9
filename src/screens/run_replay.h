#pragma once
// The replay of the player's own race: its key events are recorded from the level load to
// the end of the race loop, and a finished run is kept for the result screen, which saves it
// as the level's best replay when the run takes first place.
#include <string>
#include <vector>

#include "race/level_file.h"
#include "race/replay_file.h"

extern bool FinishedRunKept;  // the last race finished and FinishedRun holds it
extern Replay FinishedRun;

// Starts recording a race whose level has just been loaded.
void StartRunRecording();
// Called after every frame of the race loop: notes the tick the run finished in.
void WatchRunFrame();
// Stops recording; keeps the run when it finished.
void EndRunRecording();

// Races the kept run again from the level file of `levelPath` and gives it the ticks the
// re-race finishes in (a frame of the game can cover several ticks, so the frame that saw
// the finish may lie a tick after it). The race state is left as a re-race leaves it, except
// for the screen state, the loop flag and the tick counter, which are put back. False, with
// the reason, when the run does not finish again on that level.
bool ConfirmFinishedRun(const std::string& levelPath, std::string& why);

// Writes the level's new best-times list after a name was entered. When the kept run took
// first place (`firstPlace`) and races again to the list's new first time, its replay is
// saved with the list as the level's best replay; otherwise the reason goes to stderr and
// only the list is written. Throws what the writes throw.
void SaveRunBestTimes(const std::string& levelPath, const std::vector<BestTimeEntry>& entries,
                      bool firstPlace);

// Gives the ghost the best run of the level on the level map (CurrentLevelFile), or none.
// Races the run again, so it is called before the level is loaded for the race. A best
// replay that cannot be used is named on stderr, once per level file and game.
void LoadGhostOfLevel();
