#pragma once
// Race times as the game shows them.
#include <string>

// Whole seconds as "m:ss" (65 -> "1:05", 3725 -> "62:05").
std::string FormatTime(int seconds);
