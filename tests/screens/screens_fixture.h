/*
 * Each test gets a new TempDir in SetUp, which it drops in TearDown. The helpers write a level
 * file together with its terrain heightmap and a second layer, all zeros, under data/.
 */
#pragma once
// A temporary play directory with a data/ folder for the screen tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include "race/level_file.h"
#include "race/race_state.h"
#include "support/temp_dir.h"

class ScreensDataDir : public ::testing::Test {
 protected:
  std::unique_ptr<TempDir> temp;
  std::filesystem::path dir;

  void SetUp() override {
    temp = std::make_unique<TempDir>();
    dir = temp->path;
  }
  void TearDown() override { temp.reset(); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Level file n with its terrain "level<n>"; its heightmap holds (row + column) % 256.
  static LevelFileFields Level(int n, bool available = true) {
    LevelFileFields f;
    // The level file stores availability as the text "1" or "0".
    f.Available = available ? "1" : "0";
    f.LevelName = "River " + std::to_string(n);
    f.Description = {"First line", "Second line"};
    f.CheckpointCount = 4;
    f.TargetTime = 90;
    f.TerrainName = "level" + std::to_string(n);
    f.ReservedLine = "reserved";
    f.MusicFile = "song.xm";
    return f;
  }
  static void WriteLevel(int n, const LevelFileFields& f) {
    WriteFile(LevelFilePath(n), BuildLevelFile(f));
    // Cell (r, c) holds (r + c) % 256. For example, row 300, column 10 gives 310 % 256 = 54, so
    // the values wrap across the grid.
    std::string grid(GridBytes, '\0');
    for (int r = 0; r < GridSize; r++)
      for (int c = 0; c < GridSize; c++) grid[r * GridSize + c] = (char)((r + c) % 256);
    WriteFile("data/" + f.TerrainName + ".raw", grid);
    // The second terrain file, named with "add", has the same size as the heightmap and is all
    // zeros.
    WriteFile("data/" + f.TerrainName + "add.raw", std::string(GridBytes, '\0'));
  }
};
