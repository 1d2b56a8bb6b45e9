// What the generated levels are like, measured from their grids alone: where the river
// leaves the start, how much its width changes, islands with a wide route on each side,
// gorges, and how different the levels are from one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <queue>
#include <set>

#include "race/level_file.h"
#include "test_datagen_support.h"

using namespace datagen_test;

namespace {
constexpr int N = 320;
constexpr int Water = 76;      // at or below: the boat floats
constexpr int DrawnWater = 90;  // at or below: drawn as water only

struct Level {
  std::string terrain;
  int checkpoints = 0;
  std::string season;
  std::string height, layer;
  int H(int c, int r) const { return (uint8_t)height[r * N + c]; }
  int L(int c, int r) const { return (uint8_t)layer[r * N + c]; }
  bool Wet(int c, int r) const { return c >= 0 && r >= 0 && c < N && r < N && H(c, r) <= Water; }
};

std::vector<Level> LoadLevels(const std::string& data) {
  std::vector<Level> levels;
  for (int n = 1; std::filesystem::exists(data + "/level" + std::to_string(n) + ".dcc"); ++n) {
    Level l;
    l.terrain = "level" + std::to_string(n);
    // Read as if unlocked: only line 1 differs between locked and open levels.
    LevelFileReader f;
    OpenLevelFile(f, data + "/" + l.terrain + ".dcc");
    ReadPlainLine(f);
    LevelFileReader open;
    open.Path = f.Path;
    open.Bytes = ScrambleLine("1") + "\r\n" + f.Bytes.substr(f.Pos);
    LevelHeader h = ReadLevelHeader(open);
    l.checkpoints = h.CheckpointCount;
    l.season = h.Season;
    l.height = ReadBytes(data + "/" + l.terrain + ".raw");
    l.layer = ReadBytes(data + "/" + l.terrain + "add.raw");
    levels.push_back(l);
  }
  return levels;
}

// Distance from every water cell's centre to the nearest cell the boat cannot enter.
std::vector<float> Clearance(const Level& l) {
  std::vector<float> clear(N * N, 0);
  const int reach = 16;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (!l.Wet(c, r)) continue;
      float best = reach;
      for (int dr = -reach; dr <= reach; ++dr)
        for (int dc = -reach; dc <= reach; ++dc) {
          float d = std::sqrt((float)(dc * dc + dr * dr));
          if (d >= best) continue;
          int cc = c + dc, rr = r + dr;
          bool dry = cc < 0 || rr < 0 || cc >= N || rr >= N || !l.Wet(cc, rr);
          if (dry) best = d;
        }
      clear[r * N + c] = best;
    }
  return clear;
}

// The width, in cells, of a channel whose middle cell has this clearance.
double WidthOf(float clearance) { return 2 * clearance - 1; }

struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int x) { return parent[x] == x ? x : parent[x] = Find(parent[x]); }
  void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

// The narrowest place the boat must pass from the start to the finish line, taking the
// widest way round: water cells join from the widest down until start and finish meet.
float Bottleneck(const Level& l, const std::vector<float>& clear) {
  std::vector<int> cells;
  int finish = -1;
  for (int n = 0; n < N * N; ++n)
    if (clear[n] > 0) {
      cells.push_back(n);
      // The middle of the finish line.
      if (l.layer[n] == (char)(l.checkpoints - 1) && (finish < 0 || clear[n] > clear[finish])) finish = n;
    }
  if (finish < 0) return 0;
  std::sort(cells.begin(), cells.end(), [&](int a, int b) { return clear[a] > clear[b]; });
  UnionFind sets(N * N);
  std::vector<bool> in(N * N, false);
  const int start = 14 * N + 311;
  for (int n : cells) {
    in[n] = true;
    int c = n % N, r = n / N;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        int cc = c + dc, rr = r + dr;
        if (cc >= 0 && rr >= 0 && cc < N && rr < N && in[rr * N + cc]) sets.Join(n, rr * N + cc);
      }
    if (in[start] && in[finish] && sets.Find(start) == sets.Find(finish)) return clear[n];
  }
  return 0;
}

// The compass direction in which the river runs from the boat: towards the water that
// lies 55 to 65 cells downstream (measured through the water).
std::string StartDirection(const Level& l) {
  std::vector<float> dist(N * N, 1e9f);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  const int start = 14 * N + 311;
  dist[start] = 0;
  open.push({0, start});
  while (!open.empty()) {
    auto [d, n] = open.top();
    open.pop();
    if (d > dist[n] || d > 70) continue;
    int c = n % N, r = n / N;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        if (!l.Wet(c + dc, r + dr)) continue;
        int m = (r + dr) * N + c + dc;
        float nd = d + std::sqrt((float)(dc * dc + dr * dr));
        if (nd < dist[m]) dist[m] = nd, open.push({nd, m});
      }
  }
  double sc = 0, sr = 0;
  int count = 0;
  for (int n = 0; n < N * N; ++n)
    if (dist[n] >= 55 && dist[n] <= 65) sc += n % N, sr += n / N, ++count;
  if (!count) return "none";
  double degrees = std::atan2(sr / count - 14, sc / count - 311) * 180 / M_PI;  // rows grow southwards
  const char* names[] = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};
  int octant = ((int)std::lround(degrees / 45) + 8) % 8;
  return names[octant];
}

// Islands: land cells that do not reach the map's border, grouped. Counts those larger
// than a rock that are ringed by water at least 5 cells wide on every side, so both routes
// round them are open to the boat.
int IslandsWithTwoWideRoutes(const Level& l, const std::vector<float>& clear) {
  std::vector<int> group(N * N, -1);
  int found = 0;
  for (int start = 0; start < N * N; ++start) {
    if (group[start] >= 0 || l.Wet(start % N, start / N)) continue;
    // One piece of land.
    std::vector<int> piece{start};
    group[start] = start;
    bool border = false;
    for (size_t k = 0; k < piece.size(); ++k) {
      int c = piece[k] % N, r = piece[k] / N;
      border = border || c == 0 || r == 0 || c == N - 1 || r == N - 1;
      const int dc4[] = {1, -1, 0, 0}, dr4[] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        int cc = c + dc4[d], rr = r + dr4[d];
        if (cc < 0 || rr < 0 || cc >= N || rr >= N || l.Wet(cc, rr) || group[rr * N + cc] >= 0) continue;
        group[rr * N + cc] = start;
        piece.push_back(rr * N + cc);
      }
    }
    if (border || piece.size() < 60) continue;
    // From the island outwards through everything but wide water (clearance 3 and more,
    // a channel at least 5 cells wide): it must not reach the banks.
    std::vector<bool> seen(N * N, false);
    std::vector<int> fill = piece;
    for (int n : piece) seen[n] = true;
    bool escaped = false;
    for (size_t k = 0; k < fill.size() && !escaped; ++k) {
      int c = fill[k] % N, r = fill[k] / N;
      const int dc4[] = {1, -1, 0, 0}, dr4[] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        int cc = c + dc4[d], rr = r + dr4[d];
        if (cc < 0 || rr < 0 || cc >= N || rr >= N) continue;
        int m = rr * N + cc;
        if (seen[m] || clear[m] >= 3) continue;
        if (!l.Wet(cc, rr) && group[m] != start) escaped = true;  // another piece of land
        seen[m] = true;
        fill.push_back(m);
      }
    }
    found += !escaped;
  }
  return found;
}

// The share of the river's bank cells where the land rises 100 height bytes or more above
// the bank's foot within 5 cells of the water.
double GorgeShare(const Level& l) {
  int shore = 0, gorge = 0;
  for (int r = 6; r < N - 6; ++r)
    for (int c = 6; c < N - 6; ++c) {
      if (!l.Wet(c, r)) continue;
      int foot = 256;
      const int dc4[] = {1, -1, 0, 0}, dr4[] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d)
        if (!l.Wet(c + dc4[d], r + dr4[d])) foot = std::min(foot, l.H(c + dc4[d], r + dr4[d]));
      if (foot == 256) continue;
      ++shore;
      int top = 0;
      for (int dr = -5; dr <= 5; ++dr)
        for (int dc = -5; dc <= 5; ++dc)
          if (dc * dc + dr * dr <= 25) top = std::max(top, l.H(c + dc, r + dr));
      gorge += top - foot >= 100;
    }
  return shore ? (double)gorge / shore : 0;
}
}  // namespace

class LevelFigures : public GeneratedDataTest {
 protected:
  static void SetUpTestSuite() {
    GeneratedDataTest::SetUpTestSuite();
    levels = LoadLevels(data);
  }
  static inline std::vector<Level> levels;
};

TEST_F(LevelFigures, TwelveLevelsAtLeastWithFourInWinter) {
  EXPECT_GE(levels.size(), 12u);
  int winter = 0;
  for (const Level& l : levels) winter += l.season == "winter";
  EXPECT_GE(winter, 4);
}

TEST_F(LevelFigures, RiversLeaveTheStartInThreeDirections) {
  std::set<std::string> directions;
  for (const Level& l : levels) {
    std::string d = StartDirection(l);
    EXPECT_NE(d, "none") << l.terrain;
    directions.insert(d);
  }
  EXPECT_GE(directions.size(), 3u);
}

TEST_F(LevelFigures, WidthsIslandsAndGorgesGiveTheLevelsCharacter) {
  int varied = 0, split = 0, gorged = 0;
  for (const Level& l : levels) {
    std::vector<float> clear = Clearance(l);
    float widest = *std::max_element(clear.begin(), clear.end());
    float narrowest = Bottleneck(l, clear);
    ASSERT_GT(narrowest, 0) << l.terrain << ": no way through from the start to the finish";
    // Wide enough for the boat everywhere it must pass.
    EXPECT_GE(WidthOf(narrowest), 4.5) << l.terrain;
    varied += WidthOf(widest) >= 2.5 * WidthOf(narrowest);
    split += IslandsWithTwoWideRoutes(l, clear) > 0;
    gorged += GorgeShare(l) >= 0.2;
  }
  EXPECT_GE(varied, 6) << "levels whose widest water is 2.5 times their narrowest";
  EXPECT_GE(split, 6) << "levels with an island and a wide route on each side of it";
  EXPECT_GE(gorged, 3) << "levels with a gorge over a fifth of their banks";
}

TEST_F(LevelFigures, NoTwoLevelsShareMuchWater) {
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      int both = 0, either = 0;
      for (int n = 0; n < N * N; ++n) {
        bool wa = (uint8_t)levels[a].height[n] <= DrawnWater, wb = (uint8_t)levels[b].height[n] <= DrawnWater;
        both += wa && wb;
        either += wa || wb;
      }
      EXPECT_LE((double)both / either, 0.35) << levels[a].terrain << " and " << levels[b].terrain;
    }
}

// Rocks: small pieces of land in the stream, away from the banks, on some levels.
TEST_F(LevelFigures, SomeLevelsHaveRocksInTheStream) {
  int withRocks = 0;
  for (const Level& l : levels) {
    int rocks = 0;
    std::vector<bool> seen(N * N, false);
    for (int n = 0; n < N * N; ++n) {
      if (seen[n] || l.Wet(n % N, n / N)) continue;
      std::vector<int> piece{n};
      seen[n] = true;
      bool border = false;
      for (size_t k = 0; k < piece.size(); ++k) {
        int c = piece[k] % N, r = piece[k] / N;
        border = border || c == 0 || r == 0 || c == N - 1 || r == N - 1;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            int cc = c + dc, rr = r + dr;
            if (cc < 0 || rr < 0 || cc >= N || rr >= N || l.Wet(cc, rr) || seen[rr * N + cc]) continue;
            seen[rr * N + cc] = true;
            piece.push_back(rr * N + cc);
          }
      }
      rocks += !border && piece.size() < 30;
    }
    withRocks += rocks >= 2;
  }
  EXPECT_GE(withRocks, 3);
}
