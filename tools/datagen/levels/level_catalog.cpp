// The river levels and the intro scene. Courses start at the boat's start heading towards
// smaller columns; a positive bend turns towards larger rows from there (anticlockwise on
// the map as the minimap shows it). Difficulty rises through narrower water, tighter and
// more frequent bends, islands to steer round and more checkpoints.
#include "level_catalog.h"

#include "audio/audio_data.h"

namespace {

// Fills the fields every race shares from its number alone, so each catalogue entry only sets its
// course, checkpoints, islands, widths and theme. For example, level 3 gets the terrain name
// "level3", song 3 and seed 1000 + 77 * 3 = 1231.
LevelDescription Level(int number, const char* title, std::vector<std::string> description,
                       const char* season) {
  LevelDescription level;
  level.number = number;
  level.terrainName = "level" + std::to_string(number);
  level.title = title;
  level.description = std::move(description);
  level.season = season;
  // Levels 9 to 12 wrap round: (9 - 1) % 8 + 1 = 1, so level 12 gets song 4.
  level.song = LevelSongFile((number - 1) % 8 + 1);  // eight songs, the later levels reuse them
  // Only the first level starts out available.
  level.available = number == 1;
  // The arithmetic is unsigned, and distinct numbers give distinct seeds. PlaceScenery draws from
  // seed * 31 + 5, so changing a level's number reshuffles its scenery.
  level.seed = 1000u + 77u * number;
  return level;
}

// Shorthand for a course through waypoints (col, row, bend radius, half width).
std::vector<CourseStep> Through(const LevelDescription& level, std::vector<Waypoint> points) {
  // CourseThrough puts an extra corner at the boat's start (column 316, row 14) ahead of these
  // points. The first point therefore has to sit on row 14 at a smaller column. This runs while
  // the catalogue is built, so a waypoint list whose bends overlap throws there, naming the
  // terrain name Level() has already set.
  return CourseThrough(points, level.terrainName);
}

// Themes of the banks.
SceneryTheme Theme(std::vector<std::string> trees, double rocks, double bushes, int villages) {
  // LandRole draws one number per land object: below rockShare gives a rock, below rockShare +
  // bushShare a bush (a tree in winter), anything else a tree. An empty tree list lets every tree
  // of the season through Pick; a name list keeps only models whose file it names.
  SceneryTheme t;
  t.trees = std::move(trees);
  t.rockShare = rocks;
  t.bushShare = bushes;
  // Villages() spreads villages at path length * (v + 0.6) / (villages + 0.4), alternating banks
  // and starting on the left. With 2 villages they sit at 25% and about 67% of the course.
  t.villages = villages;
  return t;
}

// An island of land, not a rock. For each such island, BuildLevel widens the channel to |offset| +
// radiusAcross + 6.5 cells. For example, Island(700, 2, 28, 3.5) needs a half width of 12 within
// 28 cells of along 700, easing in over 18 cells more.
IslandDescription Island(double along, double offset, double radiusAlong, double radiusAcross) {
  return {along, offset, radiusAlong, radiusAcross, false};
}

// A rock leaves the channel width alone. Rocks() puts a boulder on its cell only if that cell
// `offset` cells across from the centreline is land after carving.
IslandDescription Rock(double along, double offset) { return {along, offset, 1.8, 1.6, true}; }

// Half width 8 over `length` cells from `along`, eased in and out over 14 cells by ShapeWidths.
// Stretches apply in list order, so where two overlap the later one wins.
WidthStretch Pool(double along, double length) { return {along, length, 8}; }
// Half width 3, the same easing as a pool.
WidthStretch Narrows(double along, double length) { return {along, length, 3}; }

// Each block builds one level on top of Level(). The push order gives each level's index in the
// catalogue.
std::vector<LevelDescription> BuildCatalogue() {
  std::vector<LevelDescription> levels;
  {
    LevelDescription l = Level(1, "Summer Creek",
                               {"A wide, lazy creek spirals in through the meadows.",
                                "Open up the throttle and get a feel for the boat."},
                               "normal");
    // From the start the first leg runs 316 − 30 = 286 cells west. The 90° bend of radius 22 at
    // (30, 14) uses tan(45°) * 22 = 22 of them, so the opening straight is 264 cells. The last
    // waypoint's radius is ignored.
    l.course = Through(l, {{30, 14, 22, 8}, {30, 300, 22, 8}, {290, 300, 22, 8}, {290, 60, 22, 8},
                           {75, 60, 22, 8}, {75, 255, 22, 8}, {215, 255, 0, 8}});
    // Checkpoint 0 is the water itself, so 6 means five gates, the fifth being the finish.
    l.checkpointCount = 6;
    // The only island in this level, which makes the channel about 12 cells half wide round along
    // 700.
    l.islands = {Island(700, 2, 28, 3.5)};
    // Written out instead of Pool(): these stretches widen to half width 10 rather than 8.
    l.widths = {{330, 60, 10}, {1120, 50, 10}};
    l.theme = Theme({"birch", "oak"}, 0.06, 0.22, 2);
    l.sceneryDensity = 0.08;
    l.hillHeight = 30;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(2, "Reed Marsh",
                               {"A broad marsh of reeds and islands.",
                                "Lagoons open up and close again into",
                                "narrow channels between the fishing huts."},
                               "normal");
    l.startHalfWidth = 7;
    // The second corner is diagonal: from (292, 14) the leg heads to (210, 96), so the bend at 292
    // turns by 45° rather than 90°.
    l.course = Through(l, {{292, 14, 18, 7}, {210, 96, 22, 6}, {30, 96, 22, 6}, {30, 300, 22, 6},
                           {140, 300, 22, 6}, {140, 140, 22, 6}, {215, 140, 22, 6}, {215, 300, 22, 6},
                           {300, 300, 22, 6}, {300, 100, 20, 6}, {258, 100, 20, 6}, {258, 260, 0, 6}});
    l.checkpointCount = 7;
    l.islands = {Island(180, 1.5, 16, 3), Island(420, -1.5, 18, 3), Island(760, 2, 22, 3.5),
                 Island(1100, -1.5, 18, 3)};
    l.widths = {Narrows(300, 30), Pool(560, 50), Narrows(900, 30), Narrows(1200, 25)};
    l.theme = Theme({"oak", "birch"}, 0.04, 0.35, 3);
    l.sceneryDensity = 0.12;
    l.hillHeight = 25;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(3, "Snowbound Lakes",
                               {"Deep snow on every bank.",
                                "Frozen lakes strung on a narrow river,",
                                "islands in the lakes, villages asleep."},
                               "winter");
    l.startHalfWidth = 7;
    // This is the tightest legal start: the leg to (299, 14) is 17 cells long, and a 90° bend of
    // radius 14 takes 14 of them, leaving a 3-cell straight. Moving this point 4 cells further
    // west, or raising its radius above 17, would make CourseThrough throw.
    l.course = Through(l, {{299, 14, 14, 6}, {299, 200, 20, 6}, {250, 200, 20, 6}, {250, 120, 20, 6}, {200, 120, 20, 6}, {200, 20, 20, 6},
                           {150, 20, 20, 6}, {150, 300, 20, 6}, {100, 300, 20, 6}, {100, 20, 20, 6},
                           {50, 20, 20, 6}, {50, 300, 0, 6}});
    l.checkpointCount = 7;
    l.islands = {Island(180, 1.5, 16, 3), Island(560, -1.5, 18, 3), Island(880, 1.5, 18, 3),
                 Island(1250, 2, 18, 3), Rock(1100, -2)};
    l.widths = {Narrows(300, 30), Narrows(700, 30), Narrows(1000, 30), Narrows(1400, 30)};
    // Pairs of along values, like the island and width positions.
    l.gorges = {{600, 900}};
    l.theme = Theme({"snowpine"}, 0.15, 0.0, 2);
    l.sceneryDensity = 0.1;
    l.hillHeight = 60;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(4, "Birch Meanders",
                               {"The river loops through the birch woods, loop after loop.",
                                "Steer early and keep the speed up."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{298, 14, 14, 7}, {298, 75, 20, 6}, {235, 75, 20, 6}, {235, 22, 20, 6},
                           {170, 22, 20, 6}, {170, 75, 20, 6}, {105, 75, 20, 6}, {105, 22, 20, 6},
                           {35, 22, 20, 6}, {35, 295, 20, 6}, {95, 295, 20, 6}, {95, 235, 20, 6},
                           {160, 235, 20, 6}, {160, 295, 20, 6}, {225, 295, 20, 6}, {225, 235, 20, 6},
                           {295, 235, 20, 6}, {295, 140, 20, 6}, {120, 140, 20, 6}, {120, 185, 20, 6}, {250, 185, 0, 6}});
    l.checkpointCount = 8;
    l.islands = {Island(560, -1.5, 20, 3), Island(1400, 1.5, 20, 3)};
    l.widths = {Narrows(200, 25), Pool(450, 40), Narrows(760, 30), Pool(1000, 40), Narrows(1200, 30)};
    l.theme = Theme({"birch"}, 0.05, 0.2, 2);
    l.sceneryDensity = 0.12;
    l.hillHeight = 45;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(5, "Pine Valley",
                               {"Down the valley through dark pine woods:",
                                "wide pools, then narrows between the trees.",
                                "Two islands split the river: pick your side."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{294, 14, 18, 7}, {222, 86, 20, 6}, {40, 86, 20, 6}, {40, 300, 20, 6},
                           {85, 300, 20, 6}, {85, 135, 20, 6}, {130, 135, 20, 6}, {130, 300, 20, 6},
                           {190, 300, 20, 6}, {190, 135, 20, 6}, {250, 135, 20, 6}, {250, 300, 20, 6}, {300, 300, 20, 6}, {300, 90, 0, 6}});
    l.checkpointCount = 8;
    l.islands = {Island(380, 1.5, 20, 3), Island(1020, -1.5, 22, 3)};
    l.widths = {Pool(150, 50), Narrows(240, 30), Pool(560, 60), Narrows(700, 25), Narrows(880, 30), Pool(1200, 40), Narrows(1380, 30)};
    l.theme = Theme({"pine", "spruce"}, 0.1, 0.08, 1);
    l.sceneryDensity = 0.1;
    l.hillHeight = 50;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(6, "Glacier Maze",
                               {"The river spirals deep into the glacier:",
                                "white walls, tight turns, rocks and",
                                "islands of ice to thread between."},
                               "winter");
    l.startHalfWidth = 7;
    l.course = Through(l, {{299, 14, 14, 6}, {299, 302, 20, 6}, {20, 302, 20, 6}, {20, 50, 20, 6},
                           {250, 50, 20, 6}, {250, 256, 20, 6}, {68, 256, 20, 6}, {68, 100, 20, 6},
                           {200, 100, 20, 6}, {200, 206, 20, 6}, {118, 206, 20, 6}, {118, 150, 20, 6}, {160, 150, 0, 6}});
    l.checkpointCount = 9;
    l.islands = {Island(520, 1.5, 18, 3), Rock(700, -2.5), Island(1000, -1.5, 18, 3), Rock(1280, 2)};
    l.widths = {Narrows(200, 30), Pool(400, 50), Narrows(800, 30), Narrows(1200, 30), Pool(1400, 40)};
    l.gorges = {{120, 450}, {800, 1100}, {1450, 1750}};
    l.theme = Theme({"snowpine", "baretree"}, 0.35, 0.0, 0);
    l.sceneryDensity = 0.09;
    l.hillHeight = 70;
    l.bankRise = 4;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(7, "Ice Serpent",
                               {"A frozen valley where the river",
                                "coils back on itself again and again.",
                                "Ice pools, then narrow necks between them."},
                               "winter");
    l.startHalfWidth = 7;
    // Diagonal legs: heading west and turning to (40, 224) is a 45° bend, whose tangent is 20 *
    // tan(22.5°), about 8.3 cells.
    l.course = Through(l, {{250, 14, 20, 6}, {40, 224, 18, 6}, {70, 254, 18, 6}, {270, 54, 18, 6},
                           {300, 84, 18, 6}, {110, 274, 18, 6}, {140, 304, 18, 6}, {300, 144, 18, 6}, {300, 250, 0, 6}});
    l.checkpointCount = 10;
    l.islands = {Island(150, 1.5, 18, 3), Rock(520, 2.5), Rock(980, -2.5), Island(700, -1.5, 18, 3)};
    l.widths = {Narrows(260, 25), Pool(500, 50), Narrows(620, 25), Pool(960, 50), Narrows(1100, 25)};
    l.theme = Theme({"snowpine", "baretree"}, 0.2, 0.0, 1);
    l.sceneryDensity = 0.1;
    l.hillHeight = 60;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(8, "Frozen Stream",
                               {"Winter has come to the valley.",
                                "The stream runs south under high snow banks,",
                                "then snakes back and forth through the firs."},
                               "winter");
    l.startHalfWidth = 7;
    l.course = Through(l, {{299, 14, 14, 7}, {299, 300, 20, 6}, {254, 300, 20, 6}, {254, 45, 20, 6},
                           {209, 45, 20, 6}, {209, 300, 20, 6}, {164, 300, 20, 6}, {164, 45, 20, 6},
                           {120, 45, 20, 6}, {120, 300, 20, 6}, {75, 300, 20, 6}, {75, 190, 0, 6}});
    l.checkpointCount = 10;
    l.islands = {Island(900, 1.5, 22, 3)};
    l.widths = {Pool(120, 50), Narrows(230, 25), Pool(420, 60), Narrows(620, 25), Narrows(1100, 30), Pool(1300, 50)};
    l.gorges = {{20, 290}, {560, 760}};
    l.theme = Theme({"snowpine"}, 0.08, 0.0, 0);
    l.sceneryDensity = 0.09;
    l.hillHeight = 55;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(9, "Devil's Elbow",
                               {"Hairpin after hairpin down a rocky gorge.",
                                "Brake before the elbows or pay for it",
                                "on the rocks."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{200, 14, 18, 6}, {20, 194, 18, 6}, {50, 224, 18, 6}, {230, 44, 18, 6},
                           {260, 74, 18, 6}, {60, 274, 18, 6}, {90, 304, 18, 6}, {300, 94, 18, 6}, {300, 60, 0, 6}});
    l.checkpointCount = 11;
    // Rocks only: none of them widens the channel, so these hairpins keep the widths set by
    // `widths`.
    l.islands = {Rock(200, 2), Rock(420, -2), Rock(800, 2), Rock(1150, -2)};
    l.widths = {Narrows(300, 30), Pool(560, 40), Narrows(700, 30), Narrows(1000, 25), Pool(1200, 40)};
    l.gorges = {{100, 560}, {880, 1250}};
    l.theme = Theme({"baretree", "spruce"}, 0.6, 0.05, 0);
    l.sceneryDensity = 0.11;
    l.hillHeight = 70;
    l.bankRise = 4;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(10, "Twin Rocks",
                               {"Rocks stand in the stream and two rocky islands",
                                "split the river. Bare stone and a few pines",
                                "line the banks. The bends come quicker now."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{40, 14, 20, 6}, {40, 58, 20, 6}, {285, 58, 20, 6}, {285, 102, 20, 6},
                           {40, 102, 20, 6}, {40, 146, 20, 6}, {285, 146, 20, 6}, {285, 190, 20, 6},
                           {40, 190, 20, 6}, {40, 234, 20, 6}, {285, 234, 0, 6}});
    l.checkpointCount = 12;
    // Rocks at ±3 across sit beyond the pool's edge only where the pool has not reached half width
    // 3 or more, otherwise they stay in water and Rocks() skips them.
    l.islands = {Island(430, 1.5, 22, 3), Island(1180, -1.5, 22, 3), Rock(120, -3), Rock(160, 3),
                 Rock(690, 2.5), Rock(940, -2.5), Rock(1450, 2.5)};
    l.widths = {Pool(100, 90), Pool(660, 60), Pool(920, 50), Narrows(800, 30), Narrows(1300, 30), Pool(1420, 60), Narrows(1560, 25)};
    l.theme = Theme({"pine", "birch"}, 0.55, 0.15, 0);
    l.sceneryDensity = 0.1;
    l.hillHeight = 60;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(11, "Canyon Run",
                               {"Between high, steep banks the river winds",
                                "back and forth through a long canyon.",
                                "Boulders on the rims, rocks in the stream."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{60, 14, 18, 6}, {60, 280, 20, 6}, {105, 280, 20, 6}, {105, 60, 20, 6},
                           {150, 60, 20, 6}, {150, 280, 20, 6}, {195, 280, 20, 6}, {195, 60, 20, 6},
                           {240, 60, 20, 6}, {240, 280, 20, 6}, {285, 280, 20, 6}, {285, 60, 0, 6}});
    l.checkpointCount = 13;
    l.islands = {Rock(140, 2), Rock(380, -2), Rock(700, 2), Rock(1050, -2), Rock(1400, 2)};
    l.widths = {Narrows(200, 30), Narrows(600, 30), Pool(1000, 40), Narrows(1300, 30), Narrows(1700, 30)};
    l.gorges = {{0, 600}, {900, 1500}};  // the canyon walls stand from the start on
    l.theme = Theme({"spruce"}, 0.7, 0.1, 0);
    l.sceneryDensity = 0.1;
    l.hillHeight = 70;
    l.bankRise = 5;
    levels.push_back(l);
  }
  {
    LevelDescription l = Level(12, "The Long Descent",
                               {"The whole river from the glacier to the plain:",
                                "gorges, rocks, islands and narrows.",
                                "Sixteen checkpoints stand between you and the title."},
                               "normal");
    l.startHalfWidth = 7;
    l.course = Through(l, {{294, 14, 18, 6}, {228, 80, 20, 6}, {25, 80, 20, 6}, {25, 124, 20, 6},
                           {295, 124, 20, 6}, {295, 168, 20, 6}, {25, 168, 20, 6}, {25, 212, 20, 6},
                           {295, 212, 20, 6}, {295, 256, 20, 6}, {25, 256, 20, 6}, {25, 300, 20, 6},
                           {290, 300, 0, 6}});
    // The largest count allowed: gate numbers stop at 15, just below the first land scenery code.
    l.checkpointCount = 16;
    l.islands = {Island(500, -1.5, 18, 3), Rock(700, 2), Island(1050, 1.5, 18, 3), Rock(1250, -2),
                 Rock(1500, 2)};
    // The list is not sorted by along. Only overlapping stretches depend on the order, and the
    // later one overrides the earlier.
    l.widths = {Narrows(200, 30), Pool(420, 40), Narrows(800, 30), Narrows(1400, 30), Pool(1650, 40), Narrows(1850, 30), Narrows(1000, 30), Narrows(1550, 25)};
    l.gorges = {{80, 420}, {1150, 1600}};
    l.theme = Theme({"spruce", "pine"}, 0.4, 0.05, 1);
    l.sceneryDensity = 0.1;
    l.hillHeight = 70;
    l.bankRise = 5;
    levels.push_back(l);
  }
  return levels;
}

// The intro has number 0, so BuildLevel skips widening the channel round islands, gates and gate
// posts. Its scenery still comes from PlaceScenery, and its buoys are added because buoySpacing is
// above zero.
LevelDescription BuildIntro() {
  LevelDescription l;
  l.number = 0;
  l.terrainName = "intro";
  l.title = "Intro";
  l.description = {"The river the intro flies over."};
  l.season = "normal";
  l.song = "lomira.xm";  // never played: the intro has its title music
  // The runs and bends below add up to about 299 cells. The bends of 5° and 6° at radius 150 give
  // 13.1 and 15.7 cells of arc each, and they net +5° overall.
  l.startHalfWidth = 9;
  // Follows the camera's line from far down the river back to the boat, always under it.
  l.course = {Run(20, 9),  Bend(5, 150, 9),  Run(50, 9),  Bend(-5, 150, 9),
              Run(20, 9),  Bend(6, 150, 10), Run(50, 10), Bend(-6, 150, 10),
              Run(20, 10), Bend(5, 150, 11), Run(68, 11)};
  // Written as aggregates with four values, so each island's last field, the rock flag, is
  // value-initialised to false. They are not widened round, because the intro skips that step.
  l.islands = {{70, -6, 8, 2}, {125, 6, 10, 2.5}, {215, -6.5, 12, 2.5}, {262, -5, 7, 2}};
  // Only checkpoint 0, the open water. No gate is placed for number 0.
  l.checkpointCount = 1;
  l.sceneryDensity = 0.1;
  l.hillHeight = 75;
  l.bankRise = 3;
  // Buoys stand at along 30, 70, … up to 270, below length − 10 (about 289). Each is 3 cells in
  // from both edges, and a buoy is written only where that cell is water.
  l.buoySpacing = 40;
  // The intro draws every object of the layer in every frame: only what the camera sees.
  l.sceneryReach = 20;
  // Fixed apart from Level(), which is never called for the intro. Scenery draws from 4242 * 31 +
  // 5.
  l.seed = 4242;
  return l;
}

}  // namespace

const std::vector<LevelDescription>& LevelCatalogue() {
  // Built once, on the first call. If a level's waypoints make CourseThrough throw, the exception
  // leaves this call and the next call tries again.
  static const std::vector<LevelDescription> levels = BuildCatalogue();
  return levels;
}

const LevelDescription& IntroDescription() {
  // Built once on first use, like the catalogue, and kept for the program's life.
  static const LevelDescription intro = BuildIntro();
  return intro;
}
