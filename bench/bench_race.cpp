// Figures of the race code: level loading, physics substeps, whole simulated races.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_setup.h"
#include "race/race_simulator.h"
#include "race/race_state.h"
#include "core/game_state.h"
#include "support/temp_dir.h"

// Times the race code on small courses written into a temporary data directory: level loading, raw
// physics substeps on an open lake, scripted races at one and ten frames per tick, and autopilot
// races on two courses. WriteCourse fills the shared Heightmap and CheckpointLayer arrays and
// writes them beside a level file, so each course must be written before it is loaded or raced.
// The lake is written as a course, then its heightmap is flooded and written again.
static double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

static double CpuSeconds(std::clock_t since) {
  return (double)(std::clock() - since) / CLOCKS_PER_SEC;
}

static void Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened or fully written ends the run with status 1 rather than timing a
  // half-written course.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::exit(1);
  std::fclose(f);
}

// A river through the given cells (row, column), half width 9, checkpoint i at point i + 1.
static void WriteCourse(const std::string& name, const std::vector<std::pair<double, double>>& p) {
  // Land starts at height 150, and 255 marks a cell that belongs to no checkpoint.
  for (int i = 0; i < GridBytes; i++) Heightmap[i] = 150, CheckpointLayer[i] = 255;
  // A two-cell band at the edge is never cut, so every course keeps a bank around it.
  for (int r = 2; r < GridSize - 2; r++)
    for (int c = 2; c < GridSize - 2; c++)
      for (size_t i = 0; i + 1 < p.size(); i++) {
        double dr = p[i + 1].first - p[i].first, dc = p[i + 1].second - p[i].second;
        // t is where cell (r, c) projects onto segment i, as a fraction of its length. For
        // example, cell (14, 300) on segment (14, 318) to (14, 230) has dc = -88 and t = 1584 /
        // 7744 ≈ 0.20, so the nearest point is (14, 300) at distance 0.
        double t = ((r - p[i].first) * dr + (c - p[i].second) * dc) / (dr * dr + dc * dc);
        t = std::fmax(0, std::fmin(1, t));
        if (std::hypot(p[i].first + t * dr - r, p[i].second + t * dc - c) <= 9) {
          Heightmap[r * GridSize + c] = 20;
          // One segment within reach makes the cell water, so the remaining segments are skipped.
          break;
        }
      }
  // Point 0 is the start, so point i marks checkpoint i - 1. A later point overwrites an earlier
  // one where their circles of radius 11 overlap.
  for (size_t i = 1; i < p.size(); i++)
    for (int r = 0; r < GridSize; r++)
      for (int c = 0; c < GridSize; c++)
        if (std::hypot(r - p[i].first, c - p[i].second) <= 11)
          CheckpointLayer[r * GridSize + c] = (uint8_t)(i - 1);
  Write("data/" + name + ".raw", std::string((const char*)Heightmap, GridBytes));
  Write("data/" + name + "add.raw", std::string((const char*)CheckpointLayer, GridBytes));
  LevelFileFields fields;
  fields.LevelName = name;
  // Eight points give seven checkpoints; the lake's two points give one.
  fields.CheckpointCount = (int)p.size() - 1;
  fields.TargetTime = 100;
  fields.TerrainName = name;
  Write("data/" + name + ".dcc", BuildLevelFile(fields));
}

int main() {
  TempDir dir;  // the working directory, with data/, while the benchmark runs
  Write("data/vontel.cfg", "header\r\n2\r\n100\r\n0\r\n200\r\n200\r\n");
  WriteCourse("winding", {{14, 318}, {14, 230}, {80, 170}, {150, 230}, {220, 170}, {220, 60},
                          {120, 40}, {60, 100}});
  // A lake: open water inside a bank at the edge, one checkpoint nobody reaches.
  WriteCourse("lake", {{14, 318}, {14, 317}});
  // Only the heightmap is flooded, leaving a three-cell bank. The checkpoint file written for the
  // lake stays as it was.
  for (int r = 3; r < GridSize - 3; r++)
    for (int c = 3; c < GridSize - 3; c++) Heightmap[r * GridSize + c] = 20;
  Write("data/lake.raw", std::string((const char*)Heightmap, GridBytes));

  const int loads = 200;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < loads; i++) LoadLevel("winding");
  std::printf("LoadLevel: %.3f ms per level\n", Seconds(t0) / loads * 1e3);

  LoadLevel("lake");
  LastCheckpoint = -1;
  ScreenState = StateRace;
  Throttle = -0.01;
  const long substeps = 5000000;
  std::clock_t c0 = std::clock();
  for (long i = 0; i < substeps; i++) {
    // Steering flips sign every 300 substeps.
    Steering = (i / 300) % 2 == 0 ? 0.5 : -0.5;  // weaving across the lake
    PhysicsSubstep();
  }
  // Processor time is reported because it moves less than wall time when the machine is shared.
  double s = CpuSeconds(c0);
  std::printf("PhysicsSubstep: %.1f million substeps per processor second (%.0f ns each)\n",
              substeps / s / 1e6, s / substeps * 1e9);

  // Five minutes of game time, scripted: full throttle with a steering pattern.
  for (int frames : {1, 10}) {
    RaceSimOptions options;
    options.FramesPerTick = frames;
    options.TickLimit = 10000;
    // Each entry is tick, key and pressed. Up is held from tick 81, and right is held for 150
    // ticks out of every 300.
    options.Script.push_back({81, RaceKeyUp, true});
    for (int tick = 200; tick < 10000; tick += 300) {
      options.Script.push_back({tick, RaceKeyRight, true});
      options.Script.push_back({tick + 150, RaceKeyRight, false});
    }
    t0 = std::chrono::steady_clock::now();
    c0 = std::clock();
    RaceSimResult r = SimulateRace("lake", options);
    // Game time counts 0.03 s per tick, so 10000 ticks make the five minutes.
    std::printf("scripted race of %d ticks (%.0f s of game time) at %d frames per tick: "
                "%.1f ms (%.1f ms of processor time), %d crashes\n",
                r.EndTickCount, r.EndTickCount * 0.03, frames, Seconds(t0) * 1e3,
                CpuSeconds(c0) * 1e3, r.Crashes);
  }

  WriteCourse("spiral", {{14, 318}, {14, 20}, {300, 20}, {300, 300}, {60, 300}, {60, 60},
                         {260, 60}, {260, 260}, {100, 260}, {100, 100}});
  for (const char* course : {"winding", "spiral"}) {
    RaceSimOptions options;
    // The autopilot drives, with no script and no tick limit set here.
    options.UseAutopilot = true;
    t0 = std::chrono::steady_clock::now();
    c0 = std::clock();
    RaceSimResult r = SimulateRace(course, options);
    std::printf("autopilot race on the %s course: %s, %d race ticks (%.2f s race time), "
                "%d crashes, %.1f ms (%.1f ms of processor time)\n",
                course, r.Finished ? "finished" : "not finished", r.RaceTicks, r.RaceSeconds,
                r.Crashes, Seconds(t0) * 1e3, CpuSeconds(c0) * 1e3);
  }
  return 0;
}
