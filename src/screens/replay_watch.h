#pragma once
// Watching a replay: the run's key events drive the race in the race window, with the
// normal camera; the keyboard only ends it (Escape). At its end the game goes to the menu,
// without a result screen.
#include <string>

struct Replay;

extern bool WatchingReplay;

// Reads a replay file for watching. False, with the reason, when it cannot be read.
bool ReadReplayToWatch(const std::string& path, std::string& why);
// Starts the race of the replay read: finds its level in data/ by its course and loads it.
// False (the reason shown in an error box) when no level there has that course.
bool StartReplayWatch();
// Ends the watch after the race loop.
void EndReplayWatch();
