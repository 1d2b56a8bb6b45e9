#pragma once
// The level map's decisions, free of forms and files: the info text, the minimap, the
// best-times columns and the arrow steps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TBitmap;

// Multi-line labels of the map and result screens break lines with LF CR.
inline constexpr const char* LabelBreak = "\n\r";

// Label2: a break; each description line and a break; a break, "Checkpoints: " and the
// count as read; a break, "Time: ", the target time and " min".
std::string LevelInfoText(const std::vector<std::string>& description,
                          const std::string& checkpointCount, int targetTime);

inline constexpr int MinimapSize = 160;
// Red of the height at every second row and column; 16 bits per pixel keep five bits of it.
void DrawMinimap(const uint8_t* heightmap, TBitmap& minimap);

// Appends one line per entry: "m:ss min" to `times`, the name to `names`.
void AppendBestTimeLine(int seconds, const std::string& name, std::string& times,
                        std::string& names);

// How showing a level ended: shown; refused (locked, or not opened), so the level shown
// before stays; damaged (the file failed half way), so the screen and the selected-level
// state hold what was read of it and the arrows step on from it.
enum class TLevelShow { Shown, Refused, Damaged };

// The arrows. `findLevel` gives the number of the n-th existing level file or 0 for
// none; `showLevel` shows level file N. Both return the new LevelOrdinal: the ordinal of
// the level whose file the selected-level state now names.
using FindLevelFunction = std::function<int(int ordinal)>;
using ShowLevelFunction = std::function<TLevelShow(int number)>;
int NextArrowStep(int ordinal, const FindLevelFunction& findLevel,
                  const ShowLevelFunction& showLevel);
int PrevArrowStep(int ordinal, const FindLevelFunction& findLevel,
                  const ShowLevelFunction& showLevel);
