#pragma once
// The ghost: the level's best run, drawn as a second, translucent boat at the place the run
// had at the race's present tick. It is only drawn; the race never sees it.
#include <vector>

#include "race/race_simulator.h"

extern std::vector<RaceSample> GhostTrack;  // the best run's boat at every tick (empty: none)
extern bool GhostShown;                      // the player's choice (G, --no-ghost)
extern float GhostOpacity;                   // how much of the ghost covers what lies behind

// Draws the ghost for the present TickCount, when there is one and it is shown (the track
// is filled only for a race).
void DrawGhostBoat();
