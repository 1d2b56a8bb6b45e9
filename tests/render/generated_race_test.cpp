// Race frames drawn from the generated data set: the real textures, models and level 1,
// at the start of the race, at each detail level.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gl_context.h"
#include "race/level_file.h"
#include "race/race_setup.h"
#include "race/race_state.h"
#include "reference_scene.h"
#include "render/hud.h"
#include "render/loaders.h"
#include "render/model_list.h"
#include "render/race_scene.h"
#include "render/render_state.h"
#include "core/game_state.h"
#include "screens/race_hud_rules.h"
#include "support/temp_dir.h"

namespace {

// A generated data set in a directory of its own, the working directory while it lives.
class GeneratedRace : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = MakeTempDir("race");
    previous = std::filesystem::current_path();
    std::string command = std::string(VONTEL_BINARY_DIR) + "/bin/datagen --no-title-music '" + dir +
                          "/data' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::current_path(dir);
    OpenTestContext();
    RiverTexture = UploadTexture(LoadJpeg("data/fluss.jpg"));
    WinterRiverTexture = UploadTexture(LoadJpeg("data/flusswinter.jpg"));
    WaterTexture = UploadTexture(LoadJpeg("data/water.jpg"));
    SmokeTexture = UploadTexture(LoadJpeg("data/smoke.jpg"));
    SnowflakeTexture = UploadTexture(LoadJpeg("data/flocke.jpg"));
    OsdTexture = UploadTexture(LoadJpeg("data/osd.jpg"));
    std::memset(ModelTable, 0, sizeof ModelTable);
    ModelTable[0] = LoadModel("data/vontel.rib", 1, 1, 1);
    LoadModelList("data/models.cfg");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(dir, ignored);
  }

  // The first frame of level 1 with the boat at its start.
  TBitmap StartFrame(bool transparentWater) {
    OpenTestContext();
    LoadLevel("level1");
    ScreenState = StateStartup;  // posed by hand: no physics
    Season = "normal";
    TransparentWater = transparentWater;
    SmokeOn = true;
    OverlayOn = false;
    WavePhase = 0;
    DrawRaceScene();
    glFinish();
    return ReadTestPixels();
  }

  static inline std::string dir;
  static inline std::filesystem::path previous;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The mean colour of a small patch of the 800 x 600 picture.
Rgb Patch(const TBitmap& picture, int cx, int cy) {
  Rgb sum;
  int n = 0;
  for (int y = cy - 6; y <= cy + 6; ++y)
    for (int x = cx - 6; x <= cx + 6; ++x, ++n) {
      const uint8_t* p = picture.PixelAt(x, y);
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
    }
  return {sum.r / n, sum.g / n, sum.b / n};
}

}  // namespace

// The start of level 1 at each detail level. Beside and behind the boat the river reads as
// water, clear or opaque: blue leads green. The first gate stands in sight: its posts show
// above the water in their red, against the banks and the fog.
TEST_F(GeneratedRace, StartOfLevelOneShowsWaterAndTheFirstGate) {
  struct Spot {
    const char* where;
    int x, y;
  };
  const Spot spots[] = {{"left of the boat", 250, 350}, {"right of the boat", 550, 350},
                        {"behind the boat", 400, 500}, {"ahead", 400, 230}};
  for (bool clear : {false, true}) {
    TBitmap frame = StartFrame(clear);
    SaveTestPicture(frame, clear ? "generated_race_detail3" : "generated_race_detail2");
    for (const Spot& s : spots) {
      Rgb c = Patch(frame, s.x, s.y);
      EXPECT_GE(c.b, c.g + 10) << (clear ? "clear water, " : "opaque water, ") << s.where << ": "
                               << c.r << " " << c.g << " " << c.b;
      EXPECT_GE(c.b, c.r + 10) << s.where;
    }
    int red = 0;
    for (int y = 60; y < 300; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint8_t* p = frame.PixelAt(x, y);
        red += p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
      }
    EXPECT_GT(red, 40) << "no red post bands in view";
  }
}

// The start of every level with the HUD over it, in the countdown's 2: the pictures are
// kept in the build directory (hud-starts/levelN.png) to be looked at. Over every level's
// land, water and sky the countdown's bars show in their gold to orange light, and the
// HUD leaves the lower half of the picture (the boat, the checkpoint band) as it was.
TEST_F(GeneratedRace, StartOfEveryLevelWithTheHud) {
  std::string out = std::string(VONTEL_BINARY_DIR) + "/hud-starts";
  std::filesystem::create_directories(out);
  int levels = 0;
  for (int n = 1; std::filesystem::exists(LevelFilePath(n)); ++n, ++levels) {
    UnlockLevel(n);  // the set's own copy: a locked level's file hides the rest
    LevelHeader header = ReadLevelHeader(LevelFilePath(n));
    OpenTestContext();
    LoadLevel(header.TerrainName);
    ScreenState = StateStartup;  // posed by hand: no physics
    Season = header.Season;
    LastCheckpoint = -1;
    TickCount = 40;
    RaceTargetTime = header.TargetTime;
    DrawRaceScene();
    glFinish();
    TBitmap bare = ReadTestPixels();
    HudView view = CurrentRaceHud();
    ASSERT_EQ(view.Countdown, 2);
    DrawHud(view);
    glFinish();
    TBitmap frame = ReadTestPixels();
    ASSERT_TRUE(SavePng(frame, out + "/level" + std::to_string(n) + ".png"));

    int bars = 0;
    for (const HudShape& shape : HudShapes(view)) {
      if (shape.Tone != HudLit || shape.Glyph != '2' || shape.Points[0].Y < 100) continue;
      float x = 0, y = 0;
      for (const HudPoint& p : shape.Points) x += p.X, y += p.Y;
      const uint8_t* p = frame.PixelAt((int)(x / shape.Points.size() * frame.Width / HudWidth),
                                       (int)(y / shape.Points.size() * frame.Height / HudHeight));
      EXPECT_TRUE(p[0] > 200 && p[0] > p[2] + 60) << "level " << n << ": bar " << bars;
      bars++;
    }
    EXPECT_EQ(bars, 5) << "level " << n;  // a 2 has five bars
    size_t half = frame.Pixels.size() / 2;
    EXPECT_TRUE(std::equal(frame.Pixels.begin() + half, frame.Pixels.end(), bare.Pixels.begin() + half))
        << "level " << n;
  }
  EXPECT_GE(levels, 1);
  std::printf("%d level starts in %s\n", levels, out.c_str());
}
