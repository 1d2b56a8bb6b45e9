/*
 * Runs a race without a window. RunLoadedRace loops over ticks: each tick raises TickCount, calls
 * RaceTick, delivers the script's or the autopilot's keys, and then runs the physics frames.
 * NoteProgress runs after every frame and records the checkpoint and finish ticks. The loop ends
 * when LeaveLoop is set or, before a finish, at the tick limit. The end TickCount is then turned
 * into race ticks and seconds.
 */
#include "race/race_simulator.h"

#include <algorithm>
#include <cmath>

#include "race/boat_physics.h"
#include "race/race_progress.h"
#include "race/race_setup.h"
#include "race/race_state.h"
#include "core/game_state.h"

// The result screen counts the race from tick 80 and the finish run-out of 80 ticks.
static const int ResultTickOffset = 160;
// Example: EndTickCount 660 gives 500 race ticks, 40.0 seconds.
static const double SecondsPerTick = 0.08;

// Notes the tick of every checkpoint passed since the last look, and the finish.
static void NoteProgress(RaceSimResult& result) {
  if (FinishCounter > 0 && !result.Finished) {
    result.Finished = true;
    result.FinishTick = TickCount;
    result.Crashes = CrashCount;
    result.AtFinish = RaceSample{TickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};
    // At the finish, LastCheckpoint jumps to 255, so every gate not yet noted gets the finish
    // tick. CheckpointTicks then holds exactly CheckpointCount entries.
    while ((int)result.CheckpointTicks.size() < CheckpointCount)
      result.CheckpointTicks.push_back(TickCount);
  }
  // When LastCheckpoint becomes 2, the list grows to 3 entries. The Finished guard keeps the 255
  // left after the finish from adding entries.
  if (!result.Finished)
    while ((int)result.CheckpointTicks.size() < LastCheckpoint + 1)
      result.CheckpointTicks.push_back(TickCount);
}

static void RunFrames(const RaceSimOptions& options, RaceSimResult& result) {
  // At least one frame runs per tick, even for FramesPerTick 0 or less.
  for (int f = 0; f < std::max(1, options.FramesPerTick); f++) {
    PhysicsStep();
    NoteProgress(result);
  }
}

RaceSimResult RunLoadedRace(const RaceSimOptions& options) {
  RaceSimResult result;
  std::vector<RaceKeyEvent> script = options.Script;
  // Stable sorting keeps events of the same tick in script order, so a key released and pressed
  // again on one tick stays in that order.
  std::stable_sort(script.begin(), script.end(),
                   [](const RaceKeyEvent& a, const RaceKeyEvent& b) { return a.Tick < b.Tick; });
  size_t nextEvent = 0;
  AutopilotKeys held = {false, false, false, false};
  if (options.UseAutopilot) AutopilotReset();

  ScreenState = StateRace;
  LeaveLoop = false;
  auto deliverKeys = [&]() {
    if (options.UseAutopilot) {
      ApplyAutopilotKeys(held, AutopilotDecide());
      return;
    }
    for (; nextEvent < script.size() && script[nextEvent].Tick <= TickCount; nextEvent++) {
      if (script[nextEvent].Down)
        BoatKeyDown(script[nextEvent].Key);
      else
        BoatKeyUp(script[nextEvent].Key);
    }
  };

  deliverKeys();
  // Tick 0 gets its keys and frames before the loop raises TickCount.
  if (!LeaveLoop) RunFrames(options, result);
  while (!LeaveLoop) {
    // The limit applies only before the finish, so the finish run-out always plays to its end.
    if (!result.Finished && TickCount >= options.TickLimit) break;  // gave up
    TickCount++;
    if (ScreenState == StateRace) RaceTick();
    if (LeaveLoop) break;
    deliverKeys();
    if (LeaveLoop) break;
    RunFrames(options, result);
    if (options.RecordTrajectory)
      result.Trajectory.push_back(RaceSample{TickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing});
  }
  // All autopilot keys are released, so none stays held after the race.
  if (options.UseAutopilot) ApplyAutopilotKeys(held, AutopilotKeys{false, false, false, false});

  result.EndTickCount = TickCount;
  result.RaceTicks = TickCount - ResultTickOffset;
  result.RaceSeconds = result.RaceTicks * SecondsPerTick;
  // Example: 503 race ticks give 40.24 seconds, stored as 40.
  result.StoredSeconds = (int)std::nearbyint(result.RaceSeconds);
  if (!result.Finished) result.Crashes = CrashCount;
  return result;
}

RaceSimResult SimulateRace(const std::string& terrainName, const RaceSimOptions& options) {
  ScreenState = StateRace;
  // With -1, gate 0 is the first byte that matches LastCheckpoint + 1.
  LastCheckpoint = -1;
  LoadLevel(terrainName);
  return RunLoadedRace(options);
}
