#pragma once
// The player's own data directory. Started where a "data" directory exists, the game plays
// from it as it always did. Otherwise it plays from $XDG_DATA_HOME/vontel/data, made from
// the installed read-only data set (PREFIX/share/vontel/data, found from the program's
// own place PREFIX/bin): the files the game writes, and the grids that belong to them, are
// copied there once and then belong to the player; pictures, models and sounds are links
// to the installed files. The game then runs with $XDG_DATA_HOME/vontel as its working
// directory, so every "data/..." it opens is the player's.
#include <string>

// "$XDG_DATA_HOME/vontel", or "$HOME/.local/share/vontel" where XDG_DATA_HOME is unset,
// empty or not absolute; empty when neither gives a place.
std::string UserDataRoot(const char* xdgDataHome, const char* home);
// PREFIX/share/vontel/data for a program in PREFIX/bin.
std::string InstalledDataDirectory(const std::string& programDirectory);
// Whether a data file is the player's once copied (configuration, level files, grids)
// rather than a link to the installed file.
bool IsPlayerFile(const std::string& fileName);

// Brings `userData` up to date with `installed`: player's files that are missing are
// copied (a new level of a newer data set arrives this way; existing ones are never
// touched), every other installed file gets a link, and links that point elsewhere are
// pointed at the installed file again. Throws FileError naming what failed.
void SeedUserData(const std::string& installed, const std::string& userData);

// At start-up, before anything is read: keeps ./data where it exists; otherwise seeds the
// player's directory from `installedData` (InstalledDataDirectory of the program's own
// directory) and makes its parent the working directory. Reports a failure to the player
// (error box and stderr) and returns false.
bool EnterDataDirectory(const std::string& installedData);
