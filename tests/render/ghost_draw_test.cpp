// The ghost in the race picture: a translucent second boat where the best run's track puts
// it at the present tick, and nothing at all without a track.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_state.h"
#include "gl_context.h"
#include "race/race_state.h"
#include "reference_scene.h"
#include "render/ghost.h"

namespace {

struct ChangedArea {
  int Count = 0;
  double CenterX = 0, CenterY = 0;
};

ChangedArea Changed(const TBitmap& a, const TBitmap& b, int threshold) {
  ChangedArea area;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const uint8_t* p = a.PixelAt(x, y);
      const uint8_t* q = b.PixelAt(x, y);
      int step = 0;
      for (int c = 0; c < 3; ++c) step = std::max(step, std::abs(p[c] - q[c]));
      if (step <= threshold) continue;
      area.Count++;
      area.CenterX += x;
      area.CenterY += y;
    }
  if (area.Count) area.CenterX /= area.Count, area.CenterY /= area.Count;
  return area;
}

// The race start frame, drawn at the given tick.
TBitmap StartFrameAt(int tick) {
  const TReferenceFrame& start = ReferenceFrames[0];  // the race start, boat at heading 0
  BuildReferenceWorld();
  start.Pose();
  TickCount = tick;
  start.Draw();
  glFinish();
  return ReadTestPixels();
}

}  // namespace

TEST(GhostDraw, TranslucentBoatWhereTheTrackSaysAtThePresentTick) {
  GhostTrack.clear();
  GhostShown = true;
  TBitmap alone = StartFrameAt(5);

  // Tick 0: the ghost far behind the eye; tick 5: 40 units straight ahead of the player.
  RaceSample behind = {0, BoatX - 400, BoatZ, 0, 0, 0};
  RaceSample ahead = {5, BoatX + 40, BoatZ, 0, 0, 0};
  GhostTrack = {behind, behind, behind, behind, behind, ahead};

  EXPECT_EQ(Changed(alone, StartFrameAt(0), 0).Count, 0) << "a ghost behind the eye was drawn";
  GhostOpacity = 1.0f;
  TBitmap opaque = StartFrameAt(5);
  GhostOpacity = 0.4f;
  TBitmap ghost = StartFrameAt(5);
  SaveTestPicture(ghost, "render_ghost_ahead");

  // Ahead of the player and on its line: centred, above the player's boat (row ~350).
  ChangedArea area = Changed(alone, opaque, 24);
  ASSERT_GT(area.Count, 150) << "no ghost in the picture";
  EXPECT_NEAR(area.CenterX, 400, 25);
  EXPECT_LT(area.CenterY, 330);
  // Translucent: every pixel of it is 0.4 of the boat over 0.6 of what lies behind.
  int checked = 0;
  for (int y = 0; y < alone.Height; ++y)
    for (int x = 0; x < alone.Width; ++x) {
      const uint8_t* a = alone.PixelAt(x, y);
      const uint8_t* o = opaque.PixelAt(x, y);
      const uint8_t* g = ghost.PixelAt(x, y);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(o[c] - a[c]) <= 24) continue;
        double want = 0.4 * o[c] + 0.6 * a[c];
        ASSERT_NEAR(g[c], want, 3.0) << "pixel " << x << "," << y;
        checked++;
      }
    }
  EXPECT_GT(checked, 150);

  // Switched off (G), it is gone.
  GhostShown = false;
  EXPECT_EQ(Changed(alone, StartFrameAt(5), 0).Count, 0);
  GhostShown = true;
  GhostTrack.clear();
}
