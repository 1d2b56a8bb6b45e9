#pragma once
// Gamepads through SDL's game-controller interface. In the game a gamepad is keys: the
// d-pad and the left stick are the arrow keys, Start and B are Escape, each press and
// release the same key-down and key-up the keyboard makes. Pads plugged in or pulled out
// while the game runs are taken up or let go silently; a pad pulled out lets go of the
// keys it held.
#include <vector>

#include "platform/forms/input_events.h"

union SDL_Event;

// Starts SDL's game-controller subsystem; pads already there arrive as plug-in events.
void OpenGamepads();
// Appends the key events a gamepad event means; false for events that are not a pad's.
bool TranslateGamepadEvent(const SDL_Event& event, std::vector<TInputEvent>& out);
// The left stick's travel (of 32767) that presses an arrow, and the travel under which
// it lets go again; the gap keeps a stick held near the edge from chattering.
inline constexpr int StickPressTravel = 16000;
inline constexpr int StickReleaseTravel = 12000;
