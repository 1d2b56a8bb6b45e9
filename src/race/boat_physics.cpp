#include "race/boat_physics.h"

#include "race/boat_motion.h"
#include "race/race_progress.h"
#include "race/race_sounds.h"
#include "race/race_state.h"
#include "core/game_state.h"

int32_t CrashCount = 0;
void (*BoatKeyListener)(int tick, int key, bool down) = nullptr;

void BoatKeyDown(RaceKey key) {
  if (TickCount > KeysLiveAfterTick && ScreenState == StateRace) {
    if (BoatKeyListener) BoatKeyListener(TickCount, key, true);
    switch (key) {
      case RaceKeyUp:
        EngineRequest = 2;
        Throttle = -0.01;
        break;
      case RaceKeyDown:
        EngineRequest = 3;
        Throttle = +0.01;
        break;
      case RaceKeyLeft:
        Steering = -0.5;
        break;
      case RaceKeyRight:
        Steering = +0.5;
        break;
      case RaceKeyEscape:
        break;
    }
  }
  if (key == RaceKeyEscape) LeaveLoop = true;
}

void BoatKeyUp(RaceKey key) {
  if (ScreenState != StateRace) return;
  if (BoatKeyListener) BoatKeyListener(TickCount, key, false);
  if (key == RaceKeyUp || key == RaceKeyDown) {
    Throttle = 0;
    EngineRequest = 1;
  } else if (key == RaceKeyLeft || key == RaceKeyRight) {
    Steering = 0;
  }
}

void PhysicsSubstep() {
  BoatMotion boat = {BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};
  MoveBoat(boat, Throttle, Steering, Heightmap, CrashSoundState);
  BoatX = boat.X;
  BoatZ = boat.Z;
  BoatHeading = boat.Heading;
  BoatSpeed = boat.Speed;
  BoatSwing = boat.Swing;

  CheckpointAndFinishTest();

  // End of the crash latch: under throttle the sound comes again after a substep without
  // contact; while coasting it sounds only once.
  if (Throttle != 0 && CrashSoundState == 2) CrashSoundState = 0;
  if (CrashSoundState == 3) CrashSoundState = 2;
  if (CrashSoundState == 1) {
    PlayRaceEffect(EventChannel, RaceSoundCrash);
    CrashCount++;
    CrashSoundState = 2;
  }
}

void (*SubstepKeyFeed)(int tick) = nullptr;

void PhysicsStep() {
  if (FinishCounter > 0) {
    Throttle = 0;
    BoatSpeed = BoatSpeed * 0.9;
  }
  // LastPhysicsTick 0 stands for "not counting yet". A race starts at TickCount 0, so
  // the frames of tick 0 leave it at 0, the first frame of tick 1 takes 1 as its start,
  // and the first substep of a race runs at tick 2, one per tick from there on.
  if (LastPhysicsTick == 0) LastPhysicsTick = TickCount;
  WavePhase = WavePhase + 0.05;
  // One substep per tick passed, so the motion follows the tick, not the frame rate.
  int32_t substeps = TickCount - LastPhysicsTick;
  for (int32_t i = 0; i < substeps; i++) {
    if (SubstepKeyFeed) SubstepKeyFeed(LastPhysicsTick + i + 1);
    PhysicsSubstep();
  }
  LastPhysicsTick = TickCount;
}
