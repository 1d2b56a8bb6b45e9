#pragma once
// Boat controls and physics.
#include <cstdint>

// The race's controls. The race window turns the keyboard's keys into these; the
// simulator's scripts, the replays and the autopilot use them directly. 0 is no key.
enum RaceKey { RaceKeyUp = 1, RaceKeyDown, RaceKeyLeft, RaceKeyRight, RaceKeyEscape };

inline constexpr int KeysLiveAfterTick = 80;

// The 3D window's key handlers (the window itself only forwards to these). Escape sets
// LeaveLoop in every state; the window hides itself.
void BoatKeyDown(RaceKey key);
void BoatKeyUp(RaceKey key);
// One frame of physics: one substep for every tick passed since the previous frame.
void PhysicsStep();
// One fixed substep: motion, collisions, checkpoint and finish tests, crash sound.
void PhysicsSubstep();

// When set, told of every key event that reaches the race (a key-down from tick 81 on, a
// key-up at any tick of a race), with the TickCount it came at: how a run is recorded.
extern void (*BoatKeyListener)(int tick, int key, bool down);

// When set, called before every substep with the tick that substep stands for: a watched
// replay hands its key events to the race there, so they act on exactly the substeps they
// acted on when the run was raced, however many ticks a frame covers.
extern void (*SubstepKeyFeed)(int tick);

// Crash sounds played since the last level load (for the race simulator's report).
extern int32_t CrashCount;
