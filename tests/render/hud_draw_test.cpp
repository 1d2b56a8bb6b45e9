// The race HUD in the race frame, read back: nothing of it with the HUD off, and with it
// on, the bars of each character lit exactly where its digit has them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/game_state.h"
#include "gl_context.h"
#include "platform/display.h"
#include "race/boat_physics.h"
#include "race/probe_cell.h"
#include "race/race_progress.h"
#include "race/race_state.h"
#include "reference_scene.h"
#include "render/display.h"
#include "render/hud.h"
#include "screens/race_hud_rules.h"

namespace {

struct Centre {
  int X, Y;
};

// The centres of the seven bars (a to g) of every character of a view whose characters
// are all 8, in reading order: where any character in that place has its bars.
std::vector<std::vector<Centre>> BarCentres(const HudView& eights) {
  std::vector<std::vector<Centre>> glyphs;
  int n = 0;
  for (const HudShape& s : HudShapes(eights)) {
    if (s.Tone != HudLit || s.Glyph != '8') continue;
    if (n++ % 7 == 0) glyphs.emplace_back();
    float x = 0, y = 0;
    for (const HudPoint& p : s.Points) x += p.X, y += p.Y;
    float scaleX = SceneTargetWidth() / HudWidth, scaleY = SceneTargetHeight() / HudHeight;
    glyphs.back().push_back({(int)(x / s.Points.size() * scaleX), (int)(y / s.Points.size() * scaleY)});
  }
  return glyphs;
}

// Bits of the bars that show the HUD's gold to orange light in the picture.
uint8_t LitBars(const TBitmap& picture, const std::vector<Centre>& bars) {
  uint8_t lit = 0;
  for (size_t k = 0; k < bars.size(); ++k) {
    const uint8_t* p = picture.PixelAt(bars[k].X, bars[k].Y);
    if (p[0] > 200 && p[0] > p[2] + 60) lit |= (uint8_t)(1 << k);
  }
  return lit;
}

HudView (*const NoView)() = nullptr;

// The race start drawn by the race frame itself, HUD and all, read back from the target.
TBitmap RaceFrameAt(int tick) {
  BuildReferenceWorld();
  ReferenceFrames[0].Pose();
  TickCount = tick;
  RaceFrame();
  glFinish();
  return ReadTestPixels();
}

class HudDraw : public testing::Test {
 protected:
  void SetUp() override {
    ScreenState = StateStartup;  // posed frames: no physics
    RaceHudView = CurrentRaceHud;
    RaceTargetTime = 90;
    CheckpointCount = 8;
    LastCheckpoint = 0;
    FinishCounter = 0;
    HudShown = true;
  }
  void TearDown() override {
    RaceHudView = NoView;
    HudShown = true;
  }
};

}  // namespace

TEST_F(HudDraw, OffLeavesTheRaceFrameAsItWas) {
  TBitmap bare = RenderReferenceFrame(ReferenceFrames[0]);
  HudShown = false;
  EXPECT_EQ(RaceFrameAt(0).Pixels, bare.Pixels) << "H off still draws";
  RaceHudView = NoView;
  HudShown = true;
  EXPECT_EQ(RaceFrameAt(0).Pixels, bare.Pixels) << "drawn without a race";
  RaceHudView = CurrentRaceHud;
  TBitmap on = RaceFrameAt(0);
  SaveTestPicture(on, "render_hud_start");
  int changed = 0;
  for (size_t k = 0; k < on.Pixels.size(); ++k) changed += on.Pixels[k] != bare.Pixels[k];
  EXPECT_GT(changed, 5000) << "H on draws nothing";
  // Nothing below the countdown's panel: the boat and the checkpoint band stay clear.
  for (int y = on.Height / 2; y < on.Height; ++y)
    ASSERT_EQ(0, std::memcmp(on.PixelAt(0, y), bare.PixelAt(0, y), (size_t)on.Width * 3)) << "row " << y;
}

// The countdown's digit through the start phase, then none; the race time and target at
// the top left, the gates at the top right.
TEST_F(HudDraw, DigitsShowWhereExpected) {
  HudView eights;
  eights.RaceTime = "8:88";
  eights.TargetTime = "8:88";
  eights.Gates = "8/8";
  eights.Countdown = 8;
  std::vector<std::vector<Centre>> bars = BarCentres(eights);
  // Race time 3 glyphs (the target is drawn in its own colour), gates 2, countdown 1.
  ASSERT_EQ(bars.size(), 6u);
  const std::vector<Centre>& countdown = bars[5];

  struct Case {
    int Tick;
    char Countdown;  // 0: none shown
  } cases[] = {{1, '3'}, {40, '2'}, {70, '1'}};
  for (const Case& c : cases) {
    TBitmap frame = RaceFrameAt(c.Tick);
    EXPECT_EQ(LitBars(frame, countdown), SevenSegmentsOf(c.Countdown)) << "tick " << c.Tick;
    EXPECT_EQ(LitBars(frame, bars[0]), SevenSegmentsOf('0')) << "minutes of 0:00";
    EXPECT_EQ(LitBars(frame, bars[1]), SevenSegmentsOf('0'));
    EXPECT_EQ(LitBars(frame, bars[3]), SevenSegmentsOf('0')) << "no gate passed yet";
    EXPECT_EQ(LitBars(frame, bars[4]), SevenSegmentsOf('7')) << "of seven gates";
  }
  // 1:07 into the race (837.5 ticks: 838 rounds to 67 s): no countdown any more.
  TBitmap racing = RaceFrameAt(80 + 838);
  SaveTestPicture(racing, "render_hud_racing");
  EXPECT_EQ(LitBars(racing, countdown), 0);
  EXPECT_EQ(LitBars(racing, bars[0]), SevenSegmentsOf('1'));
  EXPECT_EQ(LitBars(racing, bars[1]), SevenSegmentsOf('0'));
  EXPECT_EQ(LitBars(racing, bars[2]), SevenSegmentsOf('7'));
}

// The centres of the lit bars of the HUD's view that belong to `glyph`, in the top right
// panel (the gates).
std::vector<Centre> GateBars(const HudView& view, char glyph) {
  std::vector<Centre> bars;
  for (const HudShape& s : HudShapes(view)) {
    if (s.Tone != HudLit || s.Glyph != glyph || s.Points[0].X < HudWidth / 2 || s.Points[0].Y > 90)
      continue;
    float x = 0, y = 0;
    for (const HudPoint& p : s.Points) x += p.X, y += p.Y;
    bars.push_back({(int)(x / s.Points.size() * SceneTargetWidth() / HudWidth),
                    (int)(y / s.Points.size() * SceneTargetHeight() / HudHeight)});
  }
  return bars;
}

// Passing a gate by the race's own checkpoint test moves the count on at the next frame:
// the bars of "0/7", then of "1/7", light where the layout puts them.
TEST_F(HudDraw, GateCountAfterPassingAGate) {
  TBitmap before = RaceFrameAt(200);
  HudView first = CurrentRaceHud();
  ASSERT_EQ(first.Gates, "0/7");
  std::vector<Centre> zero = GateBars(first, '0');
  ASSERT_EQ(zero.size(), 6u);
  EXPECT_EQ(LitBars(before, zero), 63) << "no 0 before the gate";
  BuildReferenceWorld();
  ReferenceFrames[0].Pose();
  int cell = ProbeCell();
  ASSERT_GE(cell, 0);
  uint8_t kept = CheckpointLayer[cell];
  CheckpointLayer[cell] = 1;  // gate 1 under the probe
  CheckpointAndFinishTest();
  CheckpointLayer[cell] = kept;
  ASSERT_EQ(LastCheckpoint, 1);
  TBitmap after = RaceFrameAt(200);
  SaveTestPicture(after, "render_hud_gate_passed");
  HudView view = CurrentRaceHud();
  ASSERT_EQ(view.Gates, "1/7");
  std::vector<Centre> one = GateBars(view, '1'), seven = GateBars(view, '7');
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(seven.size(), 3u);
  uint8_t all = (uint8_t)((1 << one.size()) - 1);
  EXPECT_EQ(LitBars(after, one), all) << "no 1 after the gate";
  EXPECT_EQ(LitBars(after, seven), 7) << "the 7 of 7 gates";
}

// The HUD only reads the race: the same keys through the race frame, with the HUD and
// without it, leave the boat and the race's progress the same to the last bit.
TEST_F(HudDraw, RaceIsTheSameWithAndWithoutIt) {
  struct End {
    double X, Z, Heading, Speed;
    int Checkpoint, Tick;
  };
  auto race = [](bool shown) {
    BuildReferenceWorld();
    ReferenceFrames[0].Pose();
    HudShown = shown;
    ScreenState = StateRace;
    LastPhysicsTick = 0;
    for (int tick = 4; tick <= 140; tick += 4) {  // four ticks of physics a frame
      TickCount = tick;
      if (tick == 84) BoatKeyDown(RaceKeyUp);
      if (tick == 100) BoatKeyDown(RaceKeyLeft);
      if (tick == 120) BoatKeyUp(RaceKeyLeft);
      RaceFrame();
    }
    BoatKeyUp(RaceKeyUp);
    ScreenState = StateStartup;
    return End{BoatX, BoatZ, BoatHeading, BoatSpeed, LastCheckpoint, TickCount};
  };
  End with = race(true), without = race(false);
  EXPECT_NE(with.X, 32.0) << "the boat never moved";
  EXPECT_EQ(std::memcmp(&with, &without, sizeof with), 0)
      << with.X << " " << without.X << ", " << with.Z << " " << without.Z;
}
