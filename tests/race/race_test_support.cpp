#include "race_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "race/level_file.h"
#include "race/race_setup.h"
#include "race/race_sounds.h"
#include "race/race_state.h"
#include "core/game_state.h"

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::pair<int, RaceSound>> RecordedSounds;
bool EngineChannelBusy = false;

static void Record(int channel, RaceSound sound) {
  RecordedSounds.push_back(std::make_pair(channel, sound));
}
static bool Busy(int channel) { return channel == EngineChannel && EngineChannelBusy; }

SoundRecorder::SoundRecorder() : Saved(RaceSounds) {
  RecordedSounds.clear();
  EngineChannelBusy = false;
  RaceSounds.Play = Record;
  RaceSounds.Playing = Busy;
}

SoundRecorder::~SoundRecorder() { RaceSounds = Saved; }

int SoundRecorder::Count(int channel, RaceSound sound) const {
  int n = 0;
  for (auto& s : RecordedSounds)
    if (s.first == channel && s.second == sound) n++;
  return n;
}

void ResetRaceState(int checkpointCount) {
  ResetBoat();
  LastPhysicsTick = 0;
  EngineRequest = 0;
  FinishCounter = 0;
  OverlayOn = false;
  OverlayTimer = 0;
  LastCheckpoint = -1;
  CheckpointCount = checkpointCount;
  ScreenState = StateRace;
  LeaveLoop = false;
}

void FillGrids(uint8_t height, uint8_t checkpoint) {
  for (int i = 0; i < GridBytes; i++) {
    Heightmap[i] = height;
    CheckpointLayer[i] = checkpoint;
  }
}

void SetHeight(int row, int col, uint8_t height) { Heightmap[row * GridSize + col] = height; }
void SetCheckpoint(int row, int col, uint8_t value) {
  CheckpointLayer[row * GridSize + col] = value;
}

static double DistanceToSegment(double r, double c, CellPoint a, CellPoint b) {
  double dr = b.Row - a.Row, dc = b.Col - a.Col;
  double len2 = dr * dr + dc * dc;
  double t = len2 > 0 ? ((r - a.Row) * dr + (c - a.Col) * dc) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  double pr = a.Row + t * dr - r, pc = a.Col + t * dc - c;
  return std::sqrt(pr * pr + pc * pc);
}

void BuildCourse(const std::vector<CellPoint>& points, double halfWidth) {
  FillGrids(150, 255);
  for (int r = 0; r < GridSize; r++)
    for (int c = 0; c < GridSize; c++) {
      if (r < 2 || c < 2 || r > GridSize - 3 || c > GridSize - 3) continue;
      for (size_t i = 0; i + 1 < points.size(); i++)
        if (DistanceToSegment(r, c, points[i], points[i + 1]) <= halfWidth) {
          SetHeight(r, c, 20);
          break;
        }
    }
  for (size_t i = 1; i < points.size(); i++)
    for (int r = 0; r < GridSize; r++)
      for (int c = 0; c < GridSize; c++) {
        double dr = r - points[i].Row, dc = c - points[i].Col;
        if (std::sqrt(dr * dr + dc * dc) <= halfWidth + 2) SetCheckpoint(r, c, (uint8_t)(i - 1));
      }
}

void WriteConfig(const std::string& detailLine, const std::string& particleLine) {
  WriteBytes("data/vontel.cfg", "<#Vontel ][ Config File // do not edit // generated automatic\r\n" +
                                    detailLine + "\r\n" + particleLine + "\r\n0\r\n200\r\n200\r\n");
}

void WriteLevelFiles(const std::string& name, int checkpointCount) {
  WriteBytes("data/" + name + ".raw", std::string((const char*)Heightmap, GridBytes));
  WriteBytes("data/" + name + "add.raw", std::string((const char*)CheckpointLayer, GridBytes));
  LevelFileFields fields;
  fields.LevelName = "Test " + name;
  fields.CheckpointCount = checkpointCount;
  fields.TargetTime = 100;
  fields.TerrainName = name;
  fields.MusicFile = "race.xm";
  WriteBytes("data/" + name + ".dcc", BuildLevelFile(fields));
  if (!FileExists("data/vontel.cfg")) WriteConfig("2", "100");
}

void WriteStraightLevel(const std::string& name) {
  FillGrids(150, 200);
  for (int r = 4; r <= 24; r++)
    for (int c = 2; c < GridSize - 2; c++) {
      SetHeight(r, c, 20);
      if (c == 200) SetCheckpoint(r, c, 0);
      if (c == 100) SetCheckpoint(r, c, 1);
    }
  WriteLevelFiles(name, 2);
}

const std::vector<CellPoint> WindingPoints = {
    {14, 318}, {14, 230}, {80, 170}, {150, 230}, {220, 170}, {220, 60}, {120, 40}, {60, 100}};

void WriteWindingLevel(const std::string& name) {
  BuildCourse(WindingPoints, 9);
  WriteLevelFiles(name, (int)WindingPoints.size() - 1);
}
