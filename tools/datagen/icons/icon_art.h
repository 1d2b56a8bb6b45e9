#pragma once
// The game's icon for the desktop's menus: a speedboat seen from above on blue water,
// drawn at every size from the same shapes.
#include <cstdint>
#include <string>
#include <vector>

// RGBA pixels of the icon at size x size, rows top to bottom.
std::vector<uint8_t> DrawIcon(int size);
// Writes DIR/NxN/apps/vontel.png for every size in IconSizes; returns how many.
int WriteIcons(const std::string& dir);

inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
