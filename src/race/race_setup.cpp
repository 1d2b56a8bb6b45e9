/*
 * Prepares a race from a terrain name. Both grids are read into buffers and checked at full size
 * before being copied over the shared arrays. Then the detail settings are taken from the
 * configuration and the checkpoint count from the level file. ResetBoat comes last, so a failure
 * in an earlier step leaves the boat and TickCount as they were.
 */
#include "race/race_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_sounds.h"
#include "race/race_state.h"
#include "core/config.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/game_state.h"

void LoadGridFile(const std::string& path, uint8_t* grid, const char* what) {
  // Read into a buffer first, so a short file leaves the old grid whole.
  std::string bytes;
  int error = 0;
  // Only the grid's own bytes are read; anything after them is not looked at.
  TFileProblem problem = ReadRegularFile(path, GridBytes, bytes, &error);
  // The read is capped at GridBytes, so a longer file reports TooLarge. It is accepted here
  // because its first GridBytes bytes are all a grid needs.
  if (problem == TFileProblem::TooLarge) problem = TFileProblem::None;
  if (problem == TFileProblem::Missing || problem == TFileProblem::Unreadable)
    throw FileError(std::string("Could not open the ") + what + " " + path + " (" +
                    std::strerror(error ? error : EIO) + ").");
  if (problem != TFileProblem::None) throw FileError(FileProblemText(problem, what, path));
  size_t got = bytes.size();
  if (got < (size_t)GridBytes)
    throw FileError(std::string("The ") + what + " " + path + " is too short: it holds " +
                    std::to_string(got) + " of the " + std::to_string(GridBytes) +
                    " bytes a level needs.");
  std::memcpy(grid, bytes.data(), GridBytes);
}

void LoadLevel(const std::string& name, bool raced) {
  FinishCounter = 0;
  if (RaceSounds.LevelLoadStarts) RaceSounds.LevelLoadStarts();
  LoadGridFile("data/" + name + ".raw", Heightmap, "heightmap");
  LoadGridFile("data/" + name + "add.raw", CheckpointLayer, "checkpoint layer");

  std::vector<std::string> config = ReadConfigLines(3);
  TransparentWater = false;
  SmokeOn = true;
  if (config[1] == "3") TransparentWater = true;
  if (config[1] == "1") SmokeOn = false;
  ParticleCount = ConfigInteger(config[2], 3);

  // The count is read after the grids, so a refused count leaves the new grids loaded.
  CheckpointCount = ReadCheckpointCount("data/" + name + ".dcc", raced);
  ResetBoat();
}

// Every field the race changes returns to its start value. TickCount 0 makes the next race start
// from its first tick.
void ResetBoat() {
  BoatZ = StartBoatZ;
  BoatX = StartBoatX;
  BoatHeading = 0;
  Throttle = 0;
  Steering = 0;
  BoatSpeed = 0;
  BoatSwing = 0;
  IntroDistance = 0;
  IntroSide = 0;
  CameraYaw = 0;
  TickCount = 0;
  CrashSoundState = 0;
  CrashCount = 0;
}
