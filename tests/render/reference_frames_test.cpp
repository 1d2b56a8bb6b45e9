#include <gtest/gtest.h>

#include <cstdlib>

#include "reference_scene.h"

// The frames drawn now against the reference pictures: equal, or where culling or
// rounding makes a difference, at most 1 % of the pixels off, each by at most 2 levels.
// VONTEL_RECORD_REFERENCE=1 writes the pictures anew instead (the test is then skipped).
class ReferencePicture : public testing::TestWithParam<TReferenceFrame> {};

TEST_P(ReferencePicture, MatchTheReferencePicture) {
  const TReferenceFrame& frame = GetParam();
  TBitmap drawn = RenderReferenceFrame(frame);
  if (const char* record = std::getenv("VONTEL_RECORD_REFERENCE"); record && *record == '1') {
    ASSERT_TRUE(SavePng(drawn, ReferencePath(frame)));
    GTEST_SKIP() << "recorded " << ReferencePath(frame);
  }
  TBitmap reference;
  ASSERT_TRUE(LoadPng(ReferencePath(frame), reference)) << ReferencePath(frame);
  ASSERT_EQ(drawn.Width, reference.Width);
  ASSERT_EQ(drawn.Height, reference.Height);
  TPictureDifference d = ComparePictures(drawn, reference);
  if (d.DifferingPixels > 0) SavePng(drawn, std::string(VONTEL_BINARY_DIR) + "/" + frame.Name + ".png");
  EXPECT_LE(d.DifferingPixels, drawn.Width * drawn.Height / 100) << frame.Name;
  EXPECT_LE(d.LargestStep, 2) << frame.Name;
}

INSTANTIATE_TEST_SUITE_P(Frames, ReferencePicture, testing::ValuesIn(ReferenceFrames),
                         [](const testing::TestParamInfo<TReferenceFrame>& info) {
                           return std::string(info.param.Name);
                         });

INSTANTIATE_TEST_SUITE_P(Hud, ReferencePicture, testing::Values(HudReferenceFrame),
                         [](const testing::TestParamInfo<TReferenceFrame>& info) {
                           return std::string(info.param.Name);
                         });

// The comparison itself: a picture that moved by one pixel, or one that changed a little
// everywhere, must not pass as equal.
TEST(PictureComparison, CountsPixelsAndSteps) {
  TBitmap a, b;
  a.SetSize(10, 10);
  b.SetSize(10, 10);
  EXPECT_EQ(ComparePictures(a, b).DifferingPixels, 0);
  struct Case {
    int Pixel, Channel, Value, Pixels, Step;
  } cases[] = {{0, 0, 2, 1, 2}, {55, 2, 200, 1, 200}, {99, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    b = a;
    b.Pixels[3 * c.Pixel + c.Channel] = (uint8_t)c.Value;
    TPictureDifference d = ComparePictures(a, b);
    EXPECT_EQ(d.DifferingPixels, c.Pixels) << c.Pixel;
    EXPECT_EQ(d.LargestStep, c.Step) << c.Pixel;
  }
}

TEST(PictureComparison, PngKeepsEveryPixel) {
  TBitmap picture;
  picture.SetSize(37, 11);  // rows of an odd length
  for (size_t k = 0; k < picture.Pixels.size(); ++k) picture.Pixels[k] = (uint8_t)(k * 7);
  std::string path = std::string(VONTEL_BINARY_DIR) + "/png_round_trip.png";
  ASSERT_TRUE(SavePng(picture, path));
  TBitmap loaded;
  ASSERT_TRUE(LoadPng(path, loaded));
  EXPECT_EQ(loaded.Width, 37);
  EXPECT_EQ(loaded.Height, 11);
  EXPECT_EQ(loaded.Pixels, picture.Pixels);
  EXPECT_FALSE(LoadPng(path + ".missing", loaded));
}
