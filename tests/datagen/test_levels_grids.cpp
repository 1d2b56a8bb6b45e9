// The generated levels as the game reads them: level files, heightmaps and checkpoint
// layers, and the intro terrain under the intro camera's flight.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "race/level_file.h"
#include "test_datagen_support.h"

using namespace datagen_test;

namespace {
constexpr int N = 320;

struct Grids {
  std::string height, layer;
  int H(int c, int r) const { return (uint8_t)height[r * N + c]; }
  int L(int c, int r) const { return (uint8_t)layer[r * N + c]; }
};

// Reads <terrain>.raw as the heights and <terrain>add.raw as the layer, with no size check here;
// ChannelStartsAtTheBoatAndShoreAndBlockingAgree asserts both are 320 × 320 = 102400 bytes before
// any cell is read.
Grids LoadGrids(const std::string& data, const std::string& terrain) {
  return {ReadBytes(data + "/" + terrain + ".raw"), ReadBytes(data + "/" + terrain + "add.raw")};
}

// Every field of a level file, locked or not: line 1 is read, then the rest as if open.
LevelHeader ReadAll(const std::string& path, std::string& available) {
  LevelFileReader f;
  OpenLevelFile(f, path);
  available = ReadPlainLine(f);
  std::string unlocked = ScrambleLine("1") + "\r\n" + f.Bytes.substr(f.Pos);
  LevelFileReader g;
  g.Path = path;
  g.Bytes = unlocked;
  return ReadLevelHeader(g);
}
}  // namespace

// All tests in this suite share one copy of the data set, made once in
// GeneratedDataTest::SetUpTestSuite and removed after the last test.
class LevelsGrids : public GeneratedDataTest {};

namespace {
// The level files 1, 2, ... as far as they go.
int LevelCount(const std::string& data) {
  // Counts only an unbroken run from level1: with level1 to level12 present and level13 missing,
  // the count is 12 even if level14 exists.
  int n = 0;
  while (std::filesystem::exists(data + "/level" + std::to_string(n + 1) + ".dcc")) ++n;
  return n;
}

std::vector<std::string> Terrains(const std::string& data) {
  // The intro terrain comes first, so the grid checks below cover it as well as every level.
  std::vector<std::string> all{"intro"};
  for (int n = 1; n <= LevelCount(data); ++n) all.push_back("level" + std::to_string(n));
  return all;
}
}  // namespace

TEST_F(LevelsGrids, LevelFilesDescribeLevelsOfRisingDifficulty) {
  int winter = 0, previousCount = 0, previousTarget = 0;
  std::set<std::string> songs, titles;
  std::vector<int> targets;
  int count = LevelCount(data);
  ASSERT_GE(count, 12);
  for (int n = 1; n <= count; ++n) {
    std::string path = data + "/level" + std::to_string(n) + ".dcc", available;
    LevelHeader h = ReadAll(path, available);
    // Only level 1 is open in a fresh installation; every later level starts locked.
    EXPECT_EQ(available, n == 1 ? "1" : "0") << path;
    EXPECT_EQ(h.TerrainName, "level" + std::to_string(n)) << path;
    EXPECT_FALSE(h.LevelName.empty()) << path;
    EXPECT_GE(h.Description.size(), 2u) << path;
    EXPECT_LE(h.Description.size(), 4u) << path;
    EXPECT_TRUE(h.Season == "normal" || h.Season == "winter") << path;
    winter += h.Season == "winter";
    EXPECT_TRUE(std::filesystem::exists(data + "/" + h.MusicFile)) << h.MusicFile;
    songs.insert(h.MusicFile);
    titles.insert(h.LevelName);
    EXPECT_GE(h.CheckpointCount, previousCount) << path;
    EXPECT_GE(h.CheckpointCount, 2) << path;
    previousCount = h.CheckpointCount;
    // Strictly rising: two levels with equal target times fail here, while checkpoint counts may
    // stay equal.
    EXPECT_GT(h.TargetTime, previousTarget) << path << ": the target rises from level to level";
    previousTarget = h.TargetTime;
    targets.push_back(h.TargetTime);
    // A freshly generated file carries no best times.
    EXPECT_TRUE(ReadLevelBestTimes(path).empty()) << path;
  }
  EXPECT_GE(winter, 4);
  EXPECT_GE(songs.size(), 8u) << "every song is used";
  EXPECT_EQ(titles.size(), (size_t)count);
  EXPECT_GT(previousCount, 5);
  // Integer arithmetic: a first target of 60 gives 90, so the last target must be at least 91.
  EXPECT_GT(targets.back(), targets.front() * 3 / 2) << "the last level is much longer than the first";
}

TEST_F(LevelsGrids, ChannelStartsAtTheBoatAndShoreAndBlockingAgree) {
  for (const std::string& terrain : Terrains(data)) {
    Grids g = LoadGrids(data, terrain);
    ASSERT_EQ(g.height.size(), 102400u) << terrain;
    ASSERT_EQ(g.layer.size(), 102400u) << terrain;
    // Column 311, row 14, heading for smaller columns: the boat and its probe 7 ahead.
    EXPECT_LE(g.H(311, 14), 76) << terrain;
    EXPECT_LE(g.H(304, 14), 76) << terrain;
    // Column 319 is the map's last column, behind the boat since it heads towards smaller columns;
    // above 90 is land not even drawn as water.
    EXPECT_GT(g.H(319, 14), 90) << terrain << ": land behind the start";
    int seam = 0, edgeWater = 0;
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) {
        int h = g.H(c, r);
        if (h > 76 && h <= 90) ++seam;  // blocks the boat but would be drawn as water
        if ((r == 0 || c == 0 || r == N - 1 || c == N - 1) && h <= 76) ++edgeWater;
      }
    EXPECT_EQ(seam, 0) << terrain;
    EXPECT_EQ(edgeWater, 0) << terrain << ": the river must not run off the map";
  }
}

TEST_F(LevelsGrids, GatesCrossTheWaterAndSceneryStandsOnLandTurnedByMarkers) {
  for (int n = 1; n <= LevelCount(data); ++n) {
    std::string terrain = "level" + std::to_string(n), available;
    LevelHeader h = ReadAll(data + "/" + terrain + ".dcc", available);
    Grids g = LoadGrids(data, terrain);
    // One counter per possible layer byte, 0 to 255, though water should only fill indexes below
    // CheckpointCount.
    std::vector<int> gateCells(256, 0);
    int objects = 0, strayMarkers = 0;
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) {
        int v = g.L(c, r);
        bool water = g.H(c, r) <= 76;
        if (water) {
          // Water holds checkpoint numbers only: 0 everywhere, the gates 1..count-1.
          EXPECT_LT(v, h.CheckpointCount) << terrain << " column " << c << " row " << r;
          ++gateCells[v];
          continue;
        }
        // Odd codes from 5 up name scenery objects; code 5 itself is the buoy counted in the intro
        // test.
        if (v >= 5 && v % 2 == 1) {
          ++objects;
          EXPECT_GE(v, 17) << terrain << ": land objects use codes above every checkpoint";
        } else if (v >= 6 && v % 2 == 0) {
          bool besideObject = false;
          for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
              if (c + dc >= 0 && r + dr >= 0 && c + dc < N && r + dr < N && g.L(c + dc, r + dr) == v - 1)
                besideObject = true;
          strayMarkers += !besideObject;
        } else {
          // What is left on land, codes 1 to 4, must not occur; land holds only 0, objects or
          // markers.
          EXPECT_EQ(v, 0) << terrain << ": land holds no checkpoint numbers";
        }
      }
    for (int k = 1; k < h.CheckpointCount; ++k)
      EXPECT_GE(gateCells[k], 15) << terrain << ": gate " << k << " spans the channel, three cells thick";
    EXPECT_GT(gateCells[0], 5000) << terrain;
    EXPECT_GT(objects, 300) << terrain;
    EXPECT_EQ(strayMarkers, 0) << terrain;
  }
}

TEST_F(LevelsGrids, IntroCameraFliesOverTheRiver) {
  Grids g = LoadGrids(data, "intro");
  int overWater = 0, samples = 0, tooHigh = 0;
  // The camera's cell while it glides in: from 1200 units out to 40, drifting sideways.
  for (int t = 0; t <= 1160; t += 10) {
    double side = -60 + 0.05 * t, distance = 1200 - t;
    // At t = 0: side −60, distance 1200, row 116/4 − 1 = 28, column 320 − 1232/4 = 12. At t =
    // 1160: row 13.5 and column 302, truncated to 13 and 302.
    double row = (56 - side) / 4 - 1, col = 320 - (32 + distance) / 4;
    int c = (int)col, r = (int)row;
    ++samples;
    overWater += g.H(c, r) <= 76;
    tooHigh += g.H(c, r) > 160;
  }
  // Integer arithmetic: 117 × 8 / 10 = 93, so at least 94 samples must lie over water.
  EXPECT_GT(overWater, samples * 8 / 10);
  EXPECT_EQ(tooHigh, 0) << "no hill reaches up to the camera";
  int objects = 0, buoys = 0;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      int v = g.L(c, r);
      objects += v >= 5 && v % 2 == 1;
      // Buoys are the only objects expected on water, so code 5 on a wet cell counts as one.
      buoys += v == 5 && g.H(c, r) <= 76;
    }
  EXPECT_GT(objects, 150);
  EXPECT_LT(objects, 1500) << "the intro draws every object in every frame";
  EXPECT_GT(buoys, 6);
}

namespace {
// The model named by each scenery code, from the model list: entry k (from 1) is code 3 + 2k.
std::map<int, std::string> ModelsByCode(const std::string& data) {
  std::map<int, std::string> names;
  std::istringstream lines(ReadBytes(data + "/models.cfg"));
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    // Strips a trailing carriage return so CRLF lines give the bare model name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n % 4 == 0 && !line.empty()) names[5 + 2 * (n / 4)] = line;
  }
  return names;
}
}  // namespace

// Where the boat passes there is something to see: trees from 1 to 6 cells off the water,
// reeds or rocks at its edge, and on some levels huts and jetties.
TEST_F(LevelsGrids, SceneryLinesTheWater) {
  std::map<int, std::string> models = ModelsByCode(data);
  int withHuts = 0, count = LevelCount(data);
  for (int n = 1; n <= count; ++n) {
    std::string terrain = "level" + std::to_string(n);
    Grids g = LoadGrids(data, terrain);
    std::map<std::string, int> near;  // objects within 6 cells of the water, by model
    // Keeping 6 cells from each edge lets the 13 × 13 window below stay inside the map without
    // bounds checks.
    for (int r = 6; r < N - 6; ++r)
      for (int c = 6; c < N - 6; ++c) {
        int v = g.L(c, r);
        // Skips water, codes below 17, even markers and any code the model list does not name.
        if (g.H(c, r) <= 76 || v < 17 || v % 2 == 0 || !models.count(v)) continue;
        int nearest = 99;
        for (int dr = -6; dr <= 6; ++dr)
          for (int dc = -6; dc <= 6; ++dc)
            if (g.H(c + dc, r + dr) <= 76) nearest = std::min(nearest, std::max(std::abs(dc), std::abs(dr)));
        if (nearest <= 6) ++near[models[v]];
      }
    int trees = 0, edge = 0;
    for (const auto& [name, k] : near) {
      if (name == "pine" || name == "spruce" || name == "oak" || name == "birch" || name == "snowpine" ||
          name == "baretree")
        trees += k;
      if (name == "reeds" || name == "boulder" || name == "snowboulder" || name == "slab") edge += k;
    }
    EXPECT_GE(trees, 200) << terrain << ": trees beside the water";
    EXPECT_GE(edge, 30) << terrain << ": reeds and rocks at the water";
    // A level counts as having a village with at least three huts and one jetty near the water;
    // operator[] gives 0 for a model that never appears.
    withHuts += near["hut"] >= 3 && near["jetty"] >= 1;
  }
  EXPECT_GE(withHuts, 4) << "levels with a village at the water";
}
