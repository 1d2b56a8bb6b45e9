#pragma once
// Whole numbers typed by people or sent over the network: decimal digits only, no sign,
// no blanks, at most nine digits (so the value always fits an int).
#include <string>

// True and `out` set when `text` is such a number within [low, high]; `out` untouched
// otherwise.
bool ParseDecimal(const std::string& text, int low, int high, int& out);
