// The automatic render height: frame times in, height out, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/display_internal.h"
#include "platform/render_height.h"

namespace {

// Feeds `frames` frames whose time the machine model gives for the height drawn now;
// returns how often the height changed.
int Feed(TRenderHeightControl& control, int fullHeight, int frames,
        const std::function<double(int)>& frameMs, int* slowFrames = nullptr) {
  int changes = 0, height = control.Height(fullHeight);
  for (int k = 0; k < frames; ++k) {
    double ms = frameMs(height);
    if (slowFrames && ms > 30) ++*slowFrames;
    int next = control.AddFrame(ms, fullHeight);
    changes += next != height;
    height = next;
  }
  return changes;
}

// A fill-bound renderer: the time grows with the pixels drawn.
std::function<double(int)> FillBound(double msAt1200) {
  return [msAt1200](int h) { return msAt1200 * (h / 1200.0) * (h / 1200.0); };
}

}  // namespace

TEST(RenderHeight, StepsWithinBoundsFromTheFullHeightDown) {
  for (int full : {600, 768, 1080, 1200, 2160}) {
    int levels = RenderHeightLevels(full);
    EXPECT_EQ(RenderHeightStep(full, 0), full);
    EXPECT_EQ(RenderHeightStep(full, levels - 1), LowestRenderHeight) << full;
    for (int level = 1; level < levels; ++level) {
      int h = RenderHeightStep(full, level), above = RenderHeightStep(full, level - 1);
      EXPECT_LT(h, above) << full << " level " << level;
      EXPECT_GE(h, LowestRenderHeight);
      EXPECT_EQ(h % 6, 0);  // 4:3 in whole, even pixels
    }
  }
  // A picture no taller than the lowest step has only its own height.
  EXPECT_EQ(RenderHeightLevels(240), 1);
  EXPECT_EQ(RenderHeightStep(240, 3), 240);
}

TEST(RenderHeight, SlowFramesStepDownAtOnceOneStallDoesNot) {
  TRenderHeightControl control;
  // Quick frames with one long stall among them: the height stays.
  EXPECT_EQ(Feed(control, 1200, 40, [n = 0](int) mutable { return ++n == 20 ? 400.0 : 12.0; }), 0);
  EXPECT_EQ(control.Height(1200), 1200);
  // 45 ms frames: down within the few frames that show it, as far as the pixels must shrink.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(control.AddFrame(45, 1200), 1200);
  int lowered = 1200;
  for (int k = 0; k < 4 && lowered == 1200; ++k) lowered = control.AddFrame(45, 1200);
  EXPECT_LT(lowered, 1200);
  EXPECT_LE(lowered, 1200 * std::sqrt(control.AimFrameMs / 45));
}

TEST(RenderHeight, RoomStepsUpOnlyAfterAWholeWait) {
  TRenderHeightControl control;
  control.Level = 3;
  int low = control.Height(1200);
  // Frames of 5 ms leave room; the step up waits for UpWait frames of them.
  for (int k = 1; k < control.UpWait + 2; ++k) EXPECT_EQ(control.AddFrame(5, 1200), low) << k;
  EXPECT_GT(control.AddFrame(5, 1200), low);
  EXPECT_EQ(control.Level, 2);
  // Frames that would be too slow one step up keep the height.
  control.Restart();
  EXPECT_EQ(Feed(control, 1200, 1000, [](int) { return 24.0; }), 0);
  EXPECT_EQ(control.Level, 2);
}

TEST(RenderHeight, SettlesOnAHeightThatFitsATick) {
  struct Case {
    int full;
    double msAtFull;  // the machine's frame time at 1600 x 1200
    int lowest, highest;  // where the height may settle
  } cases[] = {
      {1200, 60, 700, 1020},   // llvmpipe at 1600 x 1200 on two cores
      {1200, 20, 1200, 1200},  // fast enough: the full height, never lowered
      {600, 100, 300, 360},    // very slow even at 800 x 600
      {1200, 4000, 300, 300},  // hopeless: the lowest height, never lower
  };
  for (const Case& c : cases) {
    TRenderHeightControl control;
    auto model = FillBound(c.msAtFull * (1200.0 / c.full) * (1200.0 / c.full));
    Feed(control, c.full, 3000, model);
    int slow = 0;
    int changes = Feed(control, c.full, 3000, model, &slow);
    int h = control.Height(c.full);
    EXPECT_GE(h, c.lowest) << c.full << " " << c.msAtFull;
    EXPECT_LE(h, c.highest) << c.full << " " << c.msAtFull;
    EXPECT_LE(changes, 2) << c.full << " " << c.msAtFull;
    if (c.msAtFull < 1000) {
      EXPECT_EQ(slow, 0) << c.full << " " << c.msAtFull;
    }
  }
}

// A renderer whose cost jumps above a height (its working set leaves the cache): the
// step up looks affordable and is not. Each failed try doubles the wait before the next,
// so the height does not swing between the two sizes.
TEST(RenderHeight, NoSwingBetweenTwoHeights) {
  TRenderHeightControl control;
  auto cliff = [](int h) { return h > 900 ? 45.0 : 14.0; };
  int slow = 0;
  int changes = Feed(control, 1200, 20000, cliff, &slow);
  EXPECT_LE(control.Height(1200), 900);
  EXPECT_LE(changes, 40);
  EXPECT_EQ(control.UpWait, control.UpWaitLongest);
  EXPECT_LT(slow, 20000 / 100);  // the tries cost less than one frame in a hundred
}

TEST(RenderHeight, BadTimesAndAChangedFullHeightAreHeldInBounds) {
  TRenderHeightControl control;
  control.Level = 50;
  EXPECT_EQ(control.AddFrame(NAN, 1200), LowestRenderHeight);
  EXPECT_EQ(control.AddFrame(-5, 1200), LowestRenderHeight);
  EXPECT_EQ(control.AddFrame(0, 600), LowestRenderHeight);
  control.Level = 2;
  control.Restart();  // a pause in the frames: the height stays
  EXPECT_EQ(control.Height(1200), RenderHeightStep(1200, 2));
}

// The drawable's size and the height chosen give the picture drawn: 4:3, never taller
// than the shown picture, never below the lowest height.
TEST(RenderHeight, AutomaticSizeInTheDrawable) {
  struct Case {
    int w, h, height, width, outHeight;
  } cases[] = {
      {1600, 1200, 1200, 1600, 1200}, {1600, 1200, 864, 1152, 864},
      {1600, 1200, 5000, 1600, 1200}, {1600, 1200, 100, 400, 300},
      {1920, 1080, 1080, 1440, 1080}, {1920, 1080, 918, 1224, 918},
      {800, 600, 600, 800, 600},      {800, 600, 432, 576, 432},
      {640, 480, 600, 800, 600},      // a small window draws 800 x 600, as it always did
  };
  for (const Case& c : cases) {
    TRenderSize size = AutomaticRenderSize(c.w, c.h, c.height);
    EXPECT_EQ(size.Width, c.width) << c.w << "x" << c.h << " at " << c.height;
    EXPECT_EQ(size.Height, c.outHeight) << c.w << "x" << c.h << " at " << c.height;
  }
  EXPECT_EQ(FullRenderHeight(1920, 1080), 1080);
  EXPECT_EQ(FullRenderHeight(640, 480), 600);
}
