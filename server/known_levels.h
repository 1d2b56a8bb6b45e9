#pragma once
// The levels a server takes results for, read from a directory of level files: the game
// uploads the first word of a level's name, so that word is what an import must name.
#include <set>
#include <string>

// Reads every levelN.dcc in `dir`. False, with `error` set, when the directory cannot be
// read, a level file is damaged, or none is there.
bool LoadKnownLevels(const std::string& dir, std::set<std::string>& levels, std::string& error);
// The first word of a level name line (Windows-1252) as the game sends it, in UTF-8.
std::string UploadedLevelName(const std::string& nameLine);
// The name a level file's results are sent under; throws the level reader's errors.
std::string UploadedLevelNameOfFile(const std::string& path);
