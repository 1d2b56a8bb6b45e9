#pragma once
// Selected-level state, read by the race, the result screen and the upload.
// Texts taken from the level file keep its single-byte code page.
#include <string>

#include "platform/bitmap.h"
#include "screens/level_map_rules.h"

extern int LevelOrdinal;
extern std::string CurrentLevelFile;  // e.g. "level3.dcc", without "data/"
extern std::string LevelName;
extern int TargetTime;
extern std::string TerrainName;
extern std::string MusicFile;
extern std::string BestTimeText;
extern std::string BestName;
extern TBitmap Minimap;  // 160 x 160, drawn from the heightmap of the level shown

inline constexpr const char* LevelLockedMessage = "Level not availible. First play this!";

// Reads level file `fileName` (under data/) into the map screen and the selected-level
// state. Returns false when the level is locked: then only the message changes.
// Throws FileError or ConvertError; what was filled before the failure stays.
bool LoadLevelInfo(const std::string& fileName);
// False from the moment LoadLevelInfo starts replacing the selected-level state until it
// has read the whole level: a level that failed half way is shown as far as it was read,
// keeps its place for the arrows, and cannot be raced.
extern bool LevelInfoComplete;

// LoadLevelInfo with its error shown. Damaged: it failed after the selected-level state
// began to change (the minimap is then blanked, the old one belongs to another level);
// a failure before that (the file could not be opened) counts as Refused, like a lock.
TLevelShow ShowLevelInfo(const std::string& fileName);

void StartRace();
// Watches the best run of the level shown (the W key on the map), in the race view; at its
// end the game goes on to the menu. A level without a usable best run says so on the
// status line instead.
void WatchBestRun();
inline constexpr const char* NoBestRunMessage = "No best run of this level to watch yet.";
// The level map's status line, emptied by the tick once TickCount passes 100.
void ClearLevelMapStatus();
