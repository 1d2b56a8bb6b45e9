#include "level_build.h"

#include "course_scenery.h"
#include "terrain_carve.h"

#include <algorithm>
#include <cmath>

namespace {
// Cells beyond the water's edge over which the banks and hills are shaped.
constexpr double BankReach = 34;
// Water kept on each side of an island: both routes round it stay open for the boat.
constexpr double RouteWidth = 6.5;

// Pools and narrows: the channel eases into the stretch's half width and out again.
void ShapeWidths(const LevelDescription& level, CoursePath& path) {
  const double ease = 14;
  for (const WidthStretch& w : level.widths) {
    for (CourseSample& s : path.samples) {
      double d = std::max(w.along - s.along, s.along - (w.along + w.length));
      double t = std::clamp(1 - d / ease, 0.0, 1.0);
      t = t * t * (3 - 2 * t);
      s.halfWidth += (w.halfWidth - s.halfWidth) * t;
    }
  }
}

// The channel opens up round every island so that the water on both sides is at least
// RouteWidth wide, easing in and out over a stretch before and after it.
void OpenChannelRoundIslands(const LevelDescription& level, CoursePath& path) {
  for (const IslandDescription& island : level.islands) {
    if (island.rock) continue;
    double need = std::fabs(island.offset) + island.radiusAcross + RouteWidth;
    double ease = 18;
    for (CourseSample& s : path.samples) {
      double d = std::fabs(s.along - island.along) - island.radiusAlong;
      double t = std::clamp(1 - d / ease, 0.0, 1.0);
      t = t * t * (3 - 2 * t);
      s.halfWidth = std::max(s.halfWidth, s.halfWidth + (need - s.halfWidth) * t);
    }
  }
}
}  // namespace

BuiltLevel BuildLevel(const LevelDescription& level) {
  BuiltLevel built;
  built.path = WalkCourse(level.course, level.startHalfWidth);
  // The intro's islands lie along its banks, fitted to the camera's flight as they are.
  ShapeWidths(level, built.path);
  if (level.number > 0) OpenChannelRoundIslands(level, built.path);
  ValidateCourse(built.path, level.terrainName);
  RiverField river = MeasureRiver(built.path, BankReach);
  CarveTerrain(level, built.path, river, built.grids);
  if (level.number > 0) {
    built.gates = PlaceGates(level, built.path);
    PaintGates(built.gates, built.path, river, built.grids);
  }
  built.objects = PlaceScenery(level, built.path, river, built.grids);
  if (level.number > 0) built.objects += PlaceGatePosts(built.gates, built.path, built.grids);
  return built;
}
