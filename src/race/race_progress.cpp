/*
 * Advances a race's checkpoints and its per-tick state. CheckpointAndFinishTest compares the
 * checkpoint layer byte under the probe with the next gate, moves LastCheckpoint on a match and
 * starts the finish count after the last gate. RaceTick then drives the overlay timer, the finish
 * run-out that sets LeaveLoop, and the engine sounds. The two share LastCheckpoint, OverlayOn and
 * FinishCounter.
 */
#include "race/race_progress.h"

#include "race/probe_cell.h"
#include "race/race_sounds.h"
#include "race/race_state.h"
#include "core/game_state.h"

void CheckpointAndFinishTest() {
  int offset = ProbeCell();
  // A probe outside the grid sees no checkpoint.
  if (offset >= 0 && CheckpointLayer[offset] == LastCheckpoint + 1) {
    LastCheckpoint++;
    OverlayOn = true;
  }
  // Gates run from 0 to CheckpointCount - 1. With CheckpointCount 5, passing gate 4 makes
  // LastCheckpoint 4 and starts the finish.
  if (LastCheckpoint == CheckpointCount - 1) {
    FinishCounter = 1;
    LastCheckpoint = 255;  // no byte can match 256, so nothing counts after the finish
    PlayRaceEffect(EventChannel, RaceSoundEngineIdle);
  }
}

static RaceSound EngineSoundFor(int32_t request) {
  if (request == 2) return RaceSoundEngineForward;
  if (request == 3) return RaceSoundEngineReverse;
  return RaceSoundEngineIdle;
}

void RaceTick() {
  if (TickCount == 1) PlayRaceEffect(EngineChannel, RaceSoundEngineStart);
  if (OverlayTimer > OverlayHoldTicks) {
    OverlayOn = false;
    OverlayTimer = 0;
  }
  if (OverlayOn) OverlayTimer++;
  // Once the finish has started, FinishCounter counts run-out ticks; it keeps the overlay shown
  // until the loop is left.
  if (FinishCounter > 0) {
    FinishCounter++;
    OverlayOn = true;
  }
  if (FinishCounter > FinishRunOutTicks) LeaveLoop = true;
  if (TickCount > 1 && TickCount < StartPhaseEndTick) {
    if (!RaceChannelPlaying(EngineChannel)) PlayRaceEffect(EngineChannel, RaceSoundEngineIdle);
    OverlayOn = true;
    OverlayTimer = 0;
  }
  if (TickCount > StartPhaseEndTick) {
    // The request is cleared every tick after the start phase, so only a request made since the
    // last tick plays, and none plays after the finish.
    if (FinishCounter == 0 && EngineRequest != 0)
      PlayRaceEffect(EngineChannel, EngineSoundFor(EngineRequest));
    EngineRequest = 0;
  }
}
