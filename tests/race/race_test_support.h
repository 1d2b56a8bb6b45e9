#pragma once
// Small helpers for the race tests: a temporary working directory with a data/ folder,
// files written into it, hand-made grids and a recorder standing in for the sound code.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "race/race_sounds.h"
#include "temp_dir.h"


bool FileExists(const std::string& path);

// Sounds the race asked for, in order, as (channel, sound).
extern std::vector<std::pair<int, RaceSound>> RecordedSounds;
extern bool EngineChannelBusy;  // what the stand-in says FSOUND_IsPlaying(40) returns

// Installs the recorder in place of the sound code; removes it when it goes.
class SoundRecorder {
 public:
  SoundRecorder();
  ~SoundRecorder();
  int Count(int channel, RaceSound sound) const;

 private:
  RaceSoundOutput Saved;
};

// The race state of a fresh race on the loaded grids, without files: boat at its start,
// TickCount 0, ScreenState 6, LastCheckpoint -1.
void ResetRaceState(int checkpointCount);
// Fills the heightmap with one height and the checkpoint layer with one value.
void FillGrids(uint8_t height, uint8_t checkpoint);
void SetHeight(int row, int col, uint8_t height);
void SetCheckpoint(int row, int col, uint8_t value);

// A river course: the heightmap is land (150) except a channel of the given half width
// (water 20) along the polyline through `points` (row, column); checkpoint i (from 0) is a
// disc across the channel at points[i + 1]. Writes nothing; fills LevelGrids.
struct CellPoint {
  double Row, Col;
};
void BuildCourse(const std::vector<CellPoint>& points, double halfWidth);

// Writes data/<name>.raw, data/<name>add.raw from LevelGrids, a level file with the
// checkpoint count, and data/vontel.cfg.
void WriteLevelFiles(const std::string& name, int checkpointCount);
// A straight channel along the start row (checkpoint 0 across column 200, 1 across 100),
// written as level files named `name`.
void WriteStraightLevel(const std::string& name);
// The winding course of the race and replay tests (seven checkpoints, half width 9), written
// as level files named `name`; the kept replay winding.rpl was raced on it.
extern const std::vector<CellPoint> WindingPoints;
void WriteWindingLevel(const std::string& name);
void WriteConfig(const std::string& detailLine, const std::string& particleLine);
