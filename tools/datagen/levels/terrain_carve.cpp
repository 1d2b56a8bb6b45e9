#include "terrain_carve.h"

#include <algorithm>
#include <cmath>

#include "common/terrain_noise.h"

namespace {

double Smoothstep(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Height of the river bed at `edge` = distance / half width (0 centre, 1 bank). The bed
// drops at once to the bottom: a low byte keeps the land texture's own blue-grey under
// clear water, where a higher one would tint it green like the banks.
int BedHeight(double edge, double grain) {
  double e4 = edge * edge * edge * edge;
  double bed = 2 + RiverBedTop * e4 * e4 + grain * 2;
  return (int)std::clamp(bed, 0.0, (double)RiverBedTop);
}

// How much of a gorge the bank beside the course point `along` is: 1 inside one, easing
// to 0 over a few cells at its ends.
double GorgeAt(const LevelDescription& level, double along) {
  double g = 0;
  for (const GorgeDescription& gorge : level.gorges)
    g = std::max(g, Smoothstep(gorge.from - 12, gorge.from, along) * (1 - Smoothstep(gorge.to, gorge.to + 12, along)));
  return g;
}

// Height of land `t` cells beyond the water's edge; `gorge` (0..1) turns the bank into a
// wall that stands 100 and more above the water within a few cells.
int LandHeight(const LevelDescription& level, double t, double hills, double grain, double gorge) {
  double lip = ShoreHeight + 8 * std::min(t, 3.0);  // a steep first step out of the water
  double slope = level.bankRise * std::clamp(t - 3, 0.0, 28.0);
  double hill = level.hillHeight * (0.5 + 0.5 * hills) * Smoothstep(2, 22, t);
  double h = lip + slope + hill + grain * 3;
  double wall = ShoreHeight + 34 * std::min(t, 3.5) + 20 * hills + 10 * Smoothstep(6, 20, t) + grain * 4;
  h = h + (std::max(h, wall) - h) * gorge;
  return (int)std::clamp(h, (double)ShoreHeight, 240.0);
}

// An island follows the channel: its ellipse is laid out in cells along and across the
// course, so a long island bends with the river round a bend.
void RaiseIsland(const LevelDescription& level, const CoursePath& path, const RiverField& river,
                 const IslandDescription& island, LevelGrids& grids) {
  for (int r = 0; r < MapSize; ++r) {
    for (int c = 0; c < MapSize; ++c) {
      int n = CellIndex(c, r);
      int k = river.nearest[n];
      if (k < 0) continue;
      const CourseSample& s = path.samples[k];
      double u = s.along - island.along;
      if (std::fabs(u) > island.radiusAlong + 1) continue;
      double v = (c - s.col) * -s.dirRow + (r - s.row) * s.dirCol;  // to the right of travel
      double e = (u / island.radiusAlong) * (u / island.radiusAlong) +
                 ((v - island.offset) / island.radiusAcross) * ((v - island.offset) / island.radiusAcross);
      if (e > 1) continue;
      int h = island.rock ? (int)(ShoreHeight + 24 + 50 * (1 - e) + 6 * UnitHash(level.seed + 7, c, r))
                          : (int)(ShoreHeight + 6 + 55 * (1 - e) + 4 * UnitHash(level.seed + 7, c, r));
      grids.height[n] = (uint8_t)std::max<int>(grids.height[n], std::min(h, 235));
    }
  }
}

}  // namespace

void CarveTerrain(const LevelDescription& level, const CoursePath& path, const RiverField& river,
                  LevelGrids& grids) {
  for (int r = 0; r < MapSize; ++r) {
    for (int c = 0; c < MapSize; ++c) {
      int n = CellIndex(c, r);
      double grain = UnitHash(level.seed, c, r) * 2 - 1;
      int k = river.nearest[n];
      if (k >= 0 && river.distance[n] < path.samples[k].halfWidth) {
        grids.height[n] = (uint8_t)BedHeight(river.distance[n] / path.samples[k].halfWidth, grain);
        continue;
      }
      double t = k >= 0 ? river.distance[n] - path.samples[k].halfWidth : 40.0;
      double hills = HillNoise(level.seed + 17, c, r, 48);
      double gorge = k >= 0 ? GorgeAt(level, path.samples[k].along) : 0;
      grids.height[n] = (uint8_t)LandHeight(level, t, hills, grain, gorge);
    }
  }
  for (const IslandDescription& island : level.islands) RaiseIsland(level, path, river, island, grids);
}
