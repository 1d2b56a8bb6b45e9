#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gl_context.h"
#include "platform/display.h"
#include "reference_scene.h"
#include "render/display.h"
#include "screens/form7.h"
#include "render/race_scene.h"

namespace {

// Sharp steps between neighbouring pixels (more than 40 in a channel), across and down,
// and how many of them lie inside an aligned 2 x 2 block. A picture stretched from half
// its size is made of 2 x 2 blocks of equal pixels, so all its steps lie between blocks;
// one drawn at full size has about half of them inside.
struct TEdgeSteps {
  int Steps = 0, InsideBlocks = 0;
};

bool Step(const TBitmap& p, int x0, int y0, int x1, int y1) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(p.PixelAt(x0, y0)[c] - p.PixelAt(x1, y1)[c]) > 40) return true;
  return false;
}

TEdgeSteps EdgeSteps(const TBitmap& p, int top, int bottom) {
  TEdgeSteps count;
  for (int y = top; y + 1 < bottom; ++y)
    for (int x = 0; x + 1 < p.Width; ++x) {
      if (Step(p, x, y, x + 1, y)) {
        ++count.Steps;
        count.InsideBlocks += x % 2 == 0;
      }
      if (Step(p, x, y, x, y + 1)) {
        ++count.Steps;
        count.InsideBlocks += y % 2 == 0;
      }
    }
  return count;
}

}  // namespace

// Run on a 1600 x 1200 screen (its own X server in the test list): the race is drawn at
// the size it is shown at, and the window shows it 1:1.
TEST(SharpPicture, RaceAtTheShownSize) {
  BuildReferenceWorld();
  if (!Form7) Form7 = new TForm7();
  Form7->Show();
  SwapGameBuffers();  // the window has its full size by the first swap
  if (SceneTargetHeight() < 1200) GTEST_SKIP() << "needs a 1600 x 1200 screen";
  ASSERT_EQ(SceneTargetWidth(), 1600);
  ASSERT_EQ(SceneTargetHeight(), 1200);
  const TReferenceFrame& start = ReferenceFrames[0];
  BuildReferenceWorld();  // the fixed state again, with the viewport over the new target
  start.Pose();
  start.Draw();
  SwapGameBuffers();
  TBitmap shown;
  ReadScreenPixels(shown);
  SaveTestPicture(shown, "sharp_race_start");
  ASSERT_EQ(shown.Width, 1600);
  ASSERT_EQ(shown.Height, 1200);
  // The river's banks cross the upper two thirds of the picture.
  TEdgeSteps edges = EdgeSteps(shown, 200, 900);
  ASSERT_GT(edges.Steps, 500);
  EXPECT_GT(edges.InsideBlocks * 4, edges.Steps) << edges.InsideBlocks << " of " << edges.Steps;
  Form7->Hide();
}

// A cap on the render height: the picture is drawn smaller and scaled up to the window,
// and lifting the cap gives the full size back at the next swap.
TEST(SharpPicture, CapOnTheRenderHeight) {
  BuildReferenceWorld();
  if (!Form7) Form7 = new TForm7();
  Form7->Show();
  SwapGameBuffers();
  if (SceneTargetHeight() < 1200) GTEST_SKIP() << "needs a 1600 x 1200 screen";
  struct Case {
    int Cap, Width, Height;
  } cases[] = {{900, 1200, 900}, {0, 1600, 1200}, {400, 800, 600}, {5000, 1600, 1200}};
  for (const Case& c : cases) {
    MaxRenderHeight = c.Cap;
    SwapGameBuffers();
    EXPECT_EQ(SceneTargetWidth(), c.Width) << c.Cap;
    EXPECT_EQ(SceneTargetHeight(), c.Height) << c.Cap;
    BuildReferenceWorld();
    ReferenceFrames[0].Pose();
    ReferenceFrames[0].Draw();
    TBitmap scene;
    ReadScenePixels(scene);
    ASSERT_EQ(scene.Width, c.Width);
    // The river lies in the same place of the picture whatever its size.
    const uint8_t* river = scene.PixelAt(c.Width / 2, c.Height * 5 / 6);
    EXPECT_GT(river[2], river[0] + 20) << c.Cap;
  }
  MaxRenderHeight = 0;
  Form7->Hide();
}

// The automatic height: frames that take longer than a tick lower the picture within a
// few frames, the river staying where it was; a fixed cap ignores the frame times; and
// without the automatic choice the full size comes back at the next swap.
TEST(SharpPicture, AutomaticHeightFollowsSlowFrames) {
  BuildReferenceWorld();
  if (!Form7) Form7 = new TForm7();
  Form7->Show();
  SwapGameBuffers();
  if (SceneTargetHeight() < 1200) GTEST_SKIP() << "needs a 1600 x 1200 screen";
  auto slowFrames = [](int frames) {
    for (int k = 0; k < frames; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(45));  // longer than a tick
      SwapGameBuffers();
    }
  };
  AutoRenderHeight = true;
  MaxRenderHeight = 720;
  slowFrames(12);
  EXPECT_EQ(SceneTargetHeight(), 720);  // a fixed cap stays
  EXPECT_EQ(SceneTargetWidth(), 960);

  MaxRenderHeight = 0;
  slowFrames(12);
  int lowered = SceneTargetHeight();
  EXPECT_LT(lowered, 1200);
  EXPECT_EQ(SceneTargetWidth() * 3, lowered * 4);
  BuildReferenceWorld();
  ReferenceFrames[0].Pose();
  ReferenceFrames[0].Draw();
  TBitmap scene;
  ReadScenePixels(scene);
  ASSERT_EQ(scene.Height, lowered);
  const uint8_t* river = scene.PixelAt(scene.Width / 2, scene.Height * 5 / 6);
  EXPECT_GT(river[2], river[0] + 20);

  AutoRenderHeight = false;
  SwapGameBuffers();
  EXPECT_EQ(SceneTargetHeight(), 1200);
  Form7->Hide();
}

// The measure itself: the same picture stretched by pixel doubling is caught.
TEST(SharpPicture, StretchedPictureIsCaught) {
  TBitmap half = SolidPicture(40, 30, 0x2040A0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (x > 10 + y / 2) SetPixel(half, x, y, 0x30A030);
  TBitmap doubled = SolidPicture(80, 60, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) SetPixel(doubled, x, y, PixelRgb(half, x / 2, y / 2));
  TEdgeSteps edges = EdgeSteps(doubled, 0, 60);
  EXPECT_GT(edges.Steps, 20);
  EXPECT_EQ(edges.InsideBlocks, 0);
}
