// --window sizes beyond the screen shrink to the largest 4:3 window that fits.
#include <gtest/gtest.h>

#include "platform/display.h"

TEST(WindowFit, TooLargeShrinksTo43AndWhatFitsStays) {
  const struct {
    int w, h, screenW, screenH;
    bool shrunk;
    int outW, outH;
  } cases[] = {
      {16384, 16384, 1024, 768, true, 1024, 768},
      {6400, 4800, 1024, 768, true, 1024, 768},   // --window=8
      {3000, 600, 1920, 1080, true, 1440, 1080},  // too wide on a wide screen
      {800, 2000, 1280, 1024, true, 1280, 960},   // too tall on a 5:4 screen
      {1024, 768, 1024, 768, false, 1024, 768},   // exactly the screen
      {640, 480, 1024, 768, false, 640, 480},
      {1600, 1200, 0, 0, false, 1600, 1200},      // screen unknown: left alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    int w = c.w, h = c.h;
    EXPECT_EQ(FitWindowToScreen(w, h, c.screenW, c.screenH), c.shrunk);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
    EXPECT_LE(w, c.screenW > 0 ? c.screenW : w);
  }
}
