#pragma once
// Watching a replay: the run's key events drive the race in the race window, with the
// normal camera; the keyboard only ends it (Escape). At its end the game goes to the menu,
// without a result screen.
#include <string>

struct Replay;

extern bool WatchingReplay;

// Reads a replay file for watching. False, with the reason, when it cannot be read.
bool ReadReplayToWatch(const std::string& path, std::string& why);
// Takes the best run of a level (its best replay, as the ghost takes it) for watching.
// False, with the reason (empty: the level has none), when there is no usable one.
bool ReadBestRunToWatch(const std::string& levelPath, std::string& why);
// Starts the race of the replay read: finds its level in data/ by its course and loads it.
// False (the reason shown in an error box) when no level there has that course.
bool StartReplayWatch();
// Ends the watch after the race loop.
void EndReplayWatch();
