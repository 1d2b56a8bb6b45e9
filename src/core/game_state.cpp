/*
 * Definitions of the shared spine state, starting on the startup screen.
 */
#include "core/game_state.h"

int32_t ScreenState = StateStartup;
bool LeaveLoop = false;
bool QuitGame = false;
int32_t TickCount = 0;
std::string Season;
