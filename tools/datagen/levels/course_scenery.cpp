#include "course_scenery.h"

#include <algorithm>
#include <cmath>

#include "models/model_catalog.h"
#include "common/terrain_noise.h"

namespace {

// The neighbour offsets (col, row) in the game's marker order, and the direction the
// object's front (+x of its model) then faces: always away from the marker.
struct Facing {
  int markerCol, markerRow;
};
const Facing Facings[] = {{0, 1}, {-1, 0}, {1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

struct Placer {
  const LevelDescription& level;
  const CoursePath& path;
  const RiverField& river;
  LevelGrids& grids;
  SeededRandom random;
  int placed = 0;
  std::vector<uint8_t> taken = std::vector<uint8_t>(MapCells, 0);  // 1 object, 2 marker

  bool Inside(int c, int r) const { return c >= 1 && r >= 1 && c < MapSize - 1 && r < MapSize - 1; }

  bool RoomFor(int c, int r) const {
    for (int dr = -2; dr <= 2; ++dr)
      for (int dc = -2; dc <= 2; ++dc)
        if (Inside(c + dc, r + dr) && taken[CellIndex(c + dc, r + dr)] == 1) return false;
    return taken[CellIndex(c, r)] == 0;
  }

  bool WaterAround(int c, int r) const {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (grids.IsWater(c + dc, r + dr)) return true;
    return false;
  }

  // Puts object `code` at (c, r) with its front facing (fc, fr), one of the eight
  // neighbour directions; (0, 1) needs no marker at all.
  void Put(int c, int r, int code, int fc, int fr) {
    if (code < 5) return;  // no model of that kind in this season
    int n = CellIndex(c, r);
    grids.layer[n] = (uint8_t)code;
    taken[n] = 1;
    ++placed;
    if (fc == 0 && fr == 1) return;
    int mc = c - fc, mr = r - fr;
    if (!Inside(mc, mr) || grids.IsWater(mc, mr) || taken[CellIndex(mc, mr)]) return;
    grids.layer[CellIndex(mc, mr)] = (uint8_t)(code + 1);
    taken[CellIndex(mc, mr)] = 2;
  }

  void PutFacing(int c, int r, int code, double towardsCol, double towardsRow) {
    double a = std::atan2(towardsRow, towardsCol);
    int octant = (int)std::lround(a / (3.14159265358979323846 / 4));
    const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int* d = dirs[(octant + 8) % 8];
    Put(c, r, code, d[0], d[1]);
  }

  void PutTurnedAtRandom(int c, int r, int code) {
    int k = random.Below(8);
    const Facing& f = Facings[k % 7];
    if (k == 7) Put(c, r, code, 0, 1);
    else Put(c, r, code, -f.markerCol, -f.markerRow);
  }

  int Pick(SceneryRole role) {
    int seasonBit = level.season == "winter" ? WinterOnly : SummerOnly;
    const std::vector<std::string>& trees = level.theme.trees;
    std::vector<int> codes;
    for (const SceneryModel& m : SceneryModels()) {
      if (m.role != role || !(m.seasons & seasonBit)) continue;
      // The level's theme names its trees.
      if (role == SceneryRole::Tree && !trees.empty() &&
          std::find(trees.begin(), trees.end(), m.file) == trees.end())
        continue;
      codes.push_back(m.code);
    }
    return codes.empty() ? 0 : codes[random.Below((int)codes.size())];
  }

  SceneryRole LandRole() {
    double x = random.Unit();
    if (x < level.theme.rockShare) return SceneryRole::Rock;
    if (x < level.theme.rockShare + level.theme.bushShare)
      return level.season == "winter" ? SceneryRole::Tree : SceneryRole::Bush;
    return SceneryRole::Tree;
  }

  // The cell `across` cells to the right of the course at `along` (left when negative).
  void CellBeside(double along, double across, int& c, int& r) const {
    const CourseSample& s = SampleAt(path, along);
    c = (int)std::lround(s.col - s.dirRow * across);
    r = (int)std::lround(s.row + s.dirCol * across);
  }

  // A big boulder on top of every rock in the stream.
  void Rocks() {
    int code = 0, seasonBit = level.season == "winter" ? WinterOnly : SummerOnly;
    for (const SceneryModel& m : SceneryModels())
      if (m.role == SceneryRole::Rock && (m.seasons & seasonBit)) code = m.code;  // the largest comes last
    for (const IslandDescription& island : level.islands) {
      if (!island.rock) continue;
      int c, r;
      CellBeside(island.along, island.offset, c, r);
      if (!Inside(c, r) || grids.IsWater(c, r)) continue;
      PutTurnedAtRandom(c, r, code);
    }
  }

  // Small villages: a row of huts up the bank looking at the river, a jetty below them.
  void Villages() {
    for (int v = 0; v < level.theme.villages; ++v) {
      double along = path.length * (v + 0.6) / (level.theme.villages + 0.4);
      int side = v % 2 ? 1 : -1;
      const CourseSample& s = SampleAt(path, along);
      for (int h = 0; h < 4; ++h) {
        double at = along + (h - 1.5) * 6;
        const CourseSample& here = SampleAt(path, at);
        for (double t = 2.5; t < 7; t += 1) {
          int c, r;
          CellBeside(at, side * (here.halfWidth + t), c, r);
          if (!Inside(c, r) || grids.IsWater(c, r) || WaterAround(c, r) || !RoomFor(c, r)) continue;
          PutFacing(c, r, Pick(SceneryRole::Hut), here.col - c, here.row - r);
          break;
        }
      }
      for (double t = 0; t < 4; t += 0.5) {
        int c, r;
        CellBeside(along, side * (s.halfWidth + t), c, r);
        if (!Inside(c, r) || grids.IsWater(c, r) || !WaterAround(c, r) || !RoomFor(c, r)) continue;
        PutFacing(c, r, Pick(SceneryRole::Jetty), s.col - c, s.row - r);
        break;
      }
    }
  }

  void Run() {
    Rocks();
    Villages();
    for (int r = 1; r < MapSize - 1; ++r) {
      for (int c = 1; c < MapSize - 1; ++c) {
        int n = CellIndex(c, r);
        if (grids.IsWater(c, r) || !RoomFor(c, r)) continue;
        int k = river.nearest[n];
        double t = k >= 0 ? river.distance[n] - path.samples[k].halfWidth : 40;
        bool island = t < 0;
        bool shore = WaterAround(c, r);
        double roll = random.Unit();
        if (island) {
          if (!shore && roll < 0.35) PutTurnedAtRandom(c, r, Pick(roll < 0.2 ? SceneryRole::Tree : SceneryRole::Rock));
          continue;
        }
        if (shore) {
          const CourseSample& s = path.samples[k];
          if (roll < level.sceneryDensity * 0.05) {
            PutFacing(c, r, Pick(SceneryRole::Jetty), s.col - c, s.row - r);
          } else if (roll < level.sceneryDensity * 0.5) {
            int reeds = Pick(SceneryRole::Reeds);
            if (reeds) PutTurnedAtRandom(c, r, reeds);
          }
          continue;
        }
        // Huts look at the river from a little way up the bank.
        if (t >= 3 && t < 5 && roll < level.sceneryDensity * 0.04) {
          const CourseSample& s = path.samples[k];
          PutFacing(c, r, Pick(SceneryRole::Hut), s.col - c, s.row - r);
          continue;
        }
        // Thickest right along the banks, thinning out into the hills.
        if (t > level.sceneryReach) continue;
        double nearness = t < 6 ? 1.6 : t < 14 ? 1.0 : t < 30 ? 0.45 : 0.12;
        if (roll < level.sceneryDensity * nearness) PutTurnedAtRandom(c, r, Pick(LandRole()));
      }
    }
  }
};

}  // namespace

int PlaceScenery(const LevelDescription& level, const CoursePath& path, const RiverField& river,
                 LevelGrids& grids) {
  Placer placer{level, path, river, grids, SeededRandom(level.seed * 31 + 5)};
  placer.Run();
  // Buoys mark the channel of the intro scene; a race has no buoys but its gate 5.
  if (level.buoySpacing > 0) {
    for (double along = 30; along < path.length - 10; along += level.buoySpacing) {
      const CourseSample& s = SampleAt(path, along);
      for (int side = -1; side <= 1; side += 2) {
        double offset = side * (s.halfWidth - 3);
        int c = (int)std::lround(s.col - s.dirRow * offset), r = (int)std::lround(s.row + s.dirCol * offset);
        if (grids.IsWater(c, r)) {
          grids.layer[CellIndex(c, r)] = 5;
          ++placer.placed;
        }
      }
    }
  }
  return placer.placed;
}
