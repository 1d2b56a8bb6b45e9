// Feeds arbitrary bytes to the readers of a level's two grids, the heightmap and the
// checkpoint layer, and races on what they give. The input is the heightmap's bytes, then
// the layer's, then a tail: its first byte gives the level's checkpoint count and picks the
// driver, the rest are key presses of a scripted race. An input shorter than both grids is
// split in two short grid files, which the loader must refuse.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_progress.h"
#include "race/race_setup.h"
#include "race/race_simulator.h"
#include "race/race_state.h"
#include "render/scenery_rules.h"
#include "render/terrain_rules.h"
#include "core/config.h"
#include "core/game_state.h"

static const int RaceTickLimit = 300;

static void WriteLevel(int checkpointCount) {
  static int written = -1;
  if (written == checkpointCount) return;
  LevelFileFields fields;
  fields.LevelName = "Fuzz";
  fields.Description = {"grids under test"};
  fields.CheckpointCount = checkpointCount;
  fields.TargetTime = 60;
  fields.TerrainName = "fuzz";
  fields.MusicFile = "song1.xm";
  std::string bytes = BuildLevelFile(fields);
  WriteFuzzFile("data/fuzz.dcc", (const uint8_t*)bytes.data(), bytes.size());
  written = checkpointCount;
}

// What the scenery and terrain drawing read of the grids, without drawing.
static void ReadLikeTheDrawing() {
  for (int j = 0; j < GridSize; ++j)
    for (int c = 0; c < GridSize; ++c)
      if (IsObjectCode(CheckpointLayer[j * GridSize + c])) {
        int angle = ObjectAngle(CheckpointLayer, j, c);
        FUZZ_REQUIRE(angle > -360 && angle < 360);
      }
  uint8_t corners[4];
  for (int j = -1; j <= GridSize; ++j)
    for (int i = -GridSize - 1; i <= 0; ++i)
      if (CellDrawable(j, i)) CellCorners(Heightmap, j, i, corners);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzWorkDir();
  WriteConfigFile({ConfigHeader, "2", "100", "170", "170", "0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t heightBytes = GridBytes, layerBytes = GridBytes;
  if (size < 2 * (size_t)GridBytes) heightBytes = layerBytes = size / 2;
  WriteFuzzFile("data/fuzz.raw", data, heightBytes);
  WriteFuzzFile("data/fuzzadd.raw", data + heightBytes, layerBytes);
  const uint8_t* tail = data + heightBytes + layerBytes;
  size_t tailSize = size - heightBytes - layerBytes;
  uint8_t first = tailSize > 0 ? tail[0] : 5;
  WriteLevel(1 + first % 32);

  ScreenState = StateRace;
  LastCheckpoint = -1;
  if (!Refusable([] { LoadLevel("fuzz"); })) {
    FUZZ_REQUIRE(size < 2 * (size_t)GridBytes);
    return 0;
  }
  FUZZ_REQUIRE(size >= 2 * (size_t)GridBytes);
  ReadLikeTheDrawing();

  RaceSimOptions options;
  options.TickLimit = RaceTickLimit;
  options.UseAutopilot = (first & 0x80) != 0;
  static const RaceKey Keys[4] = {RaceKeyUp, RaceKeyDown, RaceKeyLeft, RaceKeyRight};
  for (size_t k = 1; k < tailSize; ++k)
    options.Script.push_back({(int)(KeysLiveAfterTick + 2 * k), Keys[tail[k] & 3],
                              (tail[k] & 4) != 0});
  RaceSimResult result = RunLoadedRace(options);
  FUZZ_REQUIRE(std::isfinite(BoatX) && std::isfinite(BoatZ) && std::isfinite(BoatHeading));
  FUZZ_REQUIRE(result.EndTickCount <= RaceTickLimit + FinishRunOutTicks + 1);
  return 0;
}
