#include "screens/race_hud_rules.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/time_format.h"
#include "race/race_progress.h"
#include "race/race_state.h"
#include "screens/race_result_rules.h"

int RaceTargetTime = 0;

// The countdown's three digits share the start phase evenly; "GO" holds this long after.
static const int CountdownStepTicks = (StartPhaseEndTick + 1) / 3;  // 27 ticks, 0.81 s
static const int GoHoldTicks = 25;

int HudRaceTicks(int tickCount, int finishCounter) {
  // The result screen takes TickCount - 160 when the run-out of the finish has ended, 80
  // ticks after the finish tick: the race time is the finish tick less the start phase.
  // FinishCounter is 1 in the frame of the finish and grows by one each tick after it.
  int tick = finishCounter > 0 ? tickCount - (finishCounter - 1) : tickCount;
  return std::max(0, tick - StartPhaseEndTick);
}

int CountdownDigit(int tickCount) {
  if (tickCount < 0 || tickCount > StartPhaseEndTick) return 0;
  int left = StartPhaseEndTick + 1 - tickCount;  // ticks until the keys steer
  return (left + CountdownStepTicks - 1) / CountdownStepTicks;
}

HudView HudViewOf(const HudRaceState& state) {
  HudView view;
  double seconds = RaceSecondsOf(HudRaceTicks(state.TickCount, state.FinishCounter));
  view.RaceTime = FormatTime(RoundedSeconds(seconds));
  if (state.TargetTime > 0) {
    view.TargetTime = FormatTime(state.TargetTime);
    // The result screen's rule: a time equal to the target does not beat it.
    view.OverTarget = seconds >= state.TargetTime;
  }
  // Checkpoint 0 is the open water, passed in the first substep; the gates a player sees
  // are 1 .. count - 1, the last one the finish.
  int gates = std::max(0, state.CheckpointCount - 1);
  int passed = state.FinishCounter > 0 || state.LastCheckpoint >= state.CheckpointCount
                   ? gates
                   : std::clamp(state.LastCheckpoint, 0, gates);
  view.Gates = std::to_string(passed) + "/" + std::to_string(gates);
  view.Countdown = CountdownDigit(state.TickCount);
  view.Go = state.TickCount > StartPhaseEndTick &&
            state.TickCount <= StartPhaseEndTick + GoHoldTicks && state.FinishCounter == 0;
  return view;
}

HudView CurrentRaceHud() {
  HudRaceState state;
  state.TickCount = TickCount;
  state.FinishCounter = FinishCounter;
  state.LastCheckpoint = LastCheckpoint;
  state.CheckpointCount = CheckpointCount;
  state.TargetTime = RaceTargetTime;
  return HudViewOf(state);
}
