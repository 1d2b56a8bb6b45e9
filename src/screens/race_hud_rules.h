#pragma once
// What the race HUD shows for a race state: the race time beside the level's target, the
// gates passed, and the countdown of the start phase. Only reads the state it is given.
#include "render/hud.h"

struct HudRaceState {
  int TickCount = 0;
  int FinishCounter = 0;    // 0 while racing, 1.. from the finish on
  int LastCheckpoint = -1;  // -1 before the first substep, 255 once finished
  int CheckpointCount = 0;
  int TargetTime = 0;       // whole seconds; 0 when the level has none to show
};

// Ticks of race time so far, counted as the result screen will count them: from the end
// of the start phase, frozen at the tick the finish was seen.
int HudRaceTicks(int tickCount, int finishCounter);

// Digit shown by the countdown: 3, 2, 1 over the start phase, then 0.
int CountdownDigit(int tickCount);

// The HUD's texts and marks for the state.
HudView HudViewOf(const HudRaceState& state);

// The view for the race running now (the race state and the raced level's target).
HudView CurrentRaceHud();
// The target time CurrentRaceHud shows: set when a race or a watched replay starts.
extern int RaceTargetTime;
