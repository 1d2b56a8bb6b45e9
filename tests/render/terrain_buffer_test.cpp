#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "gl_context.h"
#include "race/race_state.h"
#include "render/loaders.h"
#include "render/race_scene.h"
#include "render/render_state.h"
#include "core/game_state.h"

// The land's vertex data is kept between frames; a new heightmap or season in the same
// process must show at the very next frame.
TEST(LandBuffer, FollowsHeightmapAndSeason) {
  OpenTestContext();
  std::memset(LevelGrids, 0, sizeof LevelGrids);
  std::memset(ModelTable, 0, sizeof ModelTable);
  RiverTexture = WinterRiverTexture = UploadTexture(SolidPicture(8, 8, 0xFFFFFF));
  WaterTexture = UploadTexture(SolidPicture(8, 8, 0x3030E0));
  ScreenState = StateStartup;
  BoatX = 32, BoatZ = -56, BoatHeading = 0, WavePhase = 0, Throttle = 0, CameraYaw = 0;
  SmokeOn = false, OverlayOn = false, TransparentWater = false;
  auto pixel = [](int x, int y) {
    DrawRaceScene();
    TBitmap shown = ReadTestPixels();
    return PixelRgb(shown, x, y);
  };
  struct Step {
    uint8_t Height;
    const char* Season;
    bool Water;
  } steps[] = {
      {200, "normal", false},  // high land everywhere
      {30, "normal", true},    // all river
      {130, "normal", false},  // lower land, lighter
      {130, "winter", false},  // the same land in winter colours
      {200, "winter", false},
  };
  uint32_t previousLand = 0;
  for (const Step& step : steps) {
    std::memset(Heightmap, step.Height, GridBytes);
    Season = step.Season;
    uint32_t rgb = pixel(400, 450);
    int r = rgb >> 16, b = rgb & 0xFF;
    EXPECT_EQ(b > r + 20 && r < 80, step.Water) << (int)step.Height << " " << step.Season << " " << std::hex << rgb;
    if (!step.Water) {
      EXPECT_NE(rgb, previousLand) << (int)step.Height << " " << step.Season;
      previousLand = rgb;
    }
  }
}
