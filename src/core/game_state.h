#pragma once
// Program-wide state of the game's spine: which screen is live, the loop flags and the
// tick counter. The race reads it too, so it lives at the bottom of the stack.
#include <cstdint>
#include <string>

enum ScreenStates : int32_t {
  StateStartup = 0,
  StateIntro = 1,
  StateMenu = 2,
  StateOptions = 3,
  StateCredits = 4,
  StateLevelMap = 5,
  StateRace = 6,
  StateResult = 7,
  StateClosing = 255,
};

extern int32_t ScreenState;   // live screen, one of ScreenStates
extern bool LeaveLoop;        // leave the inner loop the main routine runs
extern bool QuitGame;         // leave the main loop; never cleared
extern int32_t TickCount;     // 30 ms ticks since the last reset
extern std::string Season;    // "normal" or "winter"
