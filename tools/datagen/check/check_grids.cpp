/*
 * Checks the two 320 by 320 byte grids of one terrain: the heightmap `terrain.raw` and the layer
 * `terrainadd.raw`. Each grid must first pass the game's own loader and hold at least MapCells
 * bytes. The content is then checked for open water at the boat's start, blocking cells drawn as
 * water, scenery objects in water or without a model, posts at both ends of each gate, and a water
 * cell for every checkpoint. It returns false only when a grid fails to load; content faults are
 * added to `problems`, but the function still returns true.
 */
#include <string>
#include <vector>

#include "check_data.h"
#include "common/level_io.h"
#include "models/model_catalog.h"
#include "levels/terrain_grid.h"
#include "race/race_setup.h"
#include "race/race_state.h"

namespace {
std::string Cell(int c, int r) {
  return "column " + std::to_string(c) + ", row " + std::to_string(r);
}

// Loads into a scratch buffer only to see whether the game's loader throws, then rereads the raw
// bytes for the checks.
bool LoadGrid(const std::string& path, std::string& bytes, std::vector<std::string>& problems) {
  // The game's own reader first: what it refuses, the game refuses.
  try {
    std::vector<uint8_t> grid(GridBytes);
    LoadGridFile(path, grid.data(), "grid file");
  } catch (const std::exception& e) {
    problems.push_back(e.what());
    return false;
  }
  std::string problem = ReadFileBytes(path, GridBytes, "grid file", bytes);
  // A message from ReadFileBytes is dropped when bytes still holds at least GridBytes.
  if (!problem.empty() && bytes.size() < (size_t)GridBytes) {
    problems.push_back(problem);
    return false;
  }
  if (bytes.size() < (size_t)MapCells) {
    problems.push_back("The grid file " + path + " holds " + std::to_string(bytes.size()) +
                       " bytes; it must hold 102400 (320 rows of 320).");
    return false;
  }
  return true;
}
}  // namespace

bool CheckGrids(const std::string& dir, const std::string& terrain, int checkpointCount,
                std::vector<std::string>& problems) {
  std::string heightPath = JoinPath(dir, terrain + ".raw"), layerPath = JoinPath(dir, terrain + "add.raw");
  std::string h, l;
  bool ok = LoadGrid(heightPath, h, problems);
  // Both grids are always loaded, so problems with both are reported together; the && comes after
  // the call, so it does not skip it.
  ok = LoadGrid(layerPath, l, problems) && ok;
  if (!ok) return false;
  // The cast through uint8_t gives 0 to 255 instead of negative values for high bytes.
  auto height = [&](int c, int r) { return (int)(uint8_t)h[CellIndex(c, r)]; };
  auto value = [&](int c, int r) { return (int)(uint8_t)l[CellIndex(c, r)]; };

  // The boat starts at column 311, row 14 heading for smaller columns; its probe is
  // 7 cells ahead.
  if (height(311, 14) > HighestWater || height(304, 14) > HighestWater)
    problems.push_back("The heightmap " + heightPath +
                       " has no open water at the boat's start (column 311, row 14, and 7 cells ahead).");

  // Heights 77 to 90 block the boat but are drawn as water: only a thin seam at a drawn shore
  // is acceptable.
  int hidden = 0, firstC = 0, firstR = 0;
  for (int r = 0; r < MapSize; ++r)
    for (int c = 0; c < MapSize; ++c) {
      int v = height(c, r);
      // Only heights above the water and below drawn land matter; a cell counts as a seam when any
      // of its eight neighbours is drawn land.
      if (v <= HighestWater || v >= LowestDrawnLand) continue;
      bool shore = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int cc = c + dc, rr = r + dr;
          if (cc >= 0 && rr >= 0 && cc < MapSize && rr < MapSize && height(cc, rr) >= LowestDrawnLand)
            shore = true;
        }
      // Counts each hidden cell and keeps the first one in row-by-row order for the message.
      if (!shore && hidden++ == 0) firstC = c, firstR = r;
    }
  if (hidden)
    problems.push_back("The heightmap " + heightPath + " has " + std::to_string(hidden) +
                       " cells that block the boat but look like open water, the first at " +
                       Cell(firstC, firstR) + ".");

  int models = (int)SceneryModels().size();
  int inWater = 0, emptySlot = 0, wc = 0, wr = 0;
  std::vector<bool> gateSeen(256, false);
  for (int r = 0; r < MapSize; ++r)
    for (int c = 0; c < MapSize; ++c) {
      int v = value(c, r);
      bool water = height(c, r) <= HighestWater;
      // A water cell whose value is below the checkpoint count belongs to that checkpoint's gate,
      // not to a scenery object.
      if (water && v < checkpointCount) gateSeen[v] = true;
      // Scenery objects use the odd codes 5 to 253.
      bool object = v >= 5 && v <= 253 && v % 2 == 1;
      if (!object || (water && v < checkpointCount)) continue;
      // Code 5 floats at water level; every other object stands on the ground.
      if (water && v != 5 && inWater++ == 0) wc = c, wr = r;
      // Code v names model (v - 3) / 2: code 5 is model 1 and code 253 is model 125; a number
      // above the list's size draws nothing.
      if ((v - 3) / 2 > models) ++emptySlot;
    }
  if (inWater)
    problems.push_back("The checkpoint layer " + layerPath + " puts " + std::to_string(inWater) +
                       " scenery objects in the water, the first at " + Cell(wc, wr) + ".");
  if (emptySlot)
    problems.push_back("The checkpoint layer " + layerPath + " has " + std::to_string(emptySlot) +
                       " objects whose code names no model of the model list; they draw nothing.");
  // Every gate has a post on the bank at both ends of its line, the finish its own kind.
  int gatePost = SceneryCode(SceneryRole::GatePost), finishPost = SceneryCode(SceneryRole::FinishPost);
  // Checkpoint 0 is not checked for posts; k stays below 256 because gateSeen holds only 256
  // entries.
  for (int k = 1; k < checkpointCount && k < 256; ++k) {
    if (!gateSeen[k]) continue;
    // The last checkpoint is the finish and needs finish posts; every other gate needs gate posts.
    int want = k == checkpointCount - 1 ? finishPost : gatePost;
    std::vector<std::pair<int, int>> posts;
    for (int r = 0; r < MapSize; ++r)
      for (int c = 0; c < MapSize; ++c) {
        // A post counts only on land and next to a water cell of checkpoint k, diagonals included.
        if (value(c, r) != want || height(c, r) <= HighestWater) continue;
        bool atGate = false;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            int cc = c + dc, rr = r + dr;
            if (cc >= 0 && rr >= 0 && cc < MapSize && rr < MapSize && value(cc, rr) == k &&
                height(cc, rr) <= HighestWater)
              atGate = true;
          }
        if (atGate) posts.push_back({c, r});
      }
    bool bothEnds = false;
    for (size_t a = 0; a < posts.size(); ++a)
      for (size_t b = a + 1; b < posts.size(); ++b) {
        int dc = posts[a].first - posts[b].first, dr = posts[a].second - posts[b].second;
        // Two posts count as both ends when they are at least four cells apart: offsets 3 and 3
        // give 18 and pass, while 3 and 2 give 13 and fail.
        bothEnds = bothEnds || dc * dc + dr * dr >= 16;
      }
    if (!bothEnds)
      problems.push_back("The checkpoint layer " + layerPath + " has no " +
                         (k == checkpointCount - 1 ? "finish posts" : "gate posts") +
                         " on the banks at both ends of " +
                         (k == checkpointCount - 1 ? "the finish line (checkpoint " : "gate ") +
                         std::to_string(k) + (k == checkpointCount - 1 ? ")" : "") +
                         ": a player would not see it coming.");
  }
  // Only the first missing checkpoint is reported; any index above 255 counts as missing, since
  // gateSeen cannot record it.
  for (int k = 0; k < checkpointCount; ++k)
    if (k > 255 || !gateSeen[k]) {
      problems.push_back("The checkpoint layer " + layerPath + " has no water cell holding checkpoint " +
                         std::to_string(k) + ", so the race cannot be finished.");
      break;
    }
  return true;
}
