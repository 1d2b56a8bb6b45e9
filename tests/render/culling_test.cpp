#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_context.h"
#include "gl_feedback.h"
#include "race/race_state.h"
#include "reference_scene.h"
#include "render/camera.h"
#include "render/view_frustum.h"

namespace {

// The game's projection: 60 degrees high, 4:3, near 0.1, far 600. With the identity as
// modelview the eye looks down -z; at distance 10 the view is 5.77 high and 7.70 wide
// to either side.
TFrustum GameFrustum() {
  OpenTestContext();
  glLoadIdentity();
  FogCullingOn = false;
  TFrustum f = CurrentFrustum();
  FogCullingOn = true;
  return f;
}

}  // namespace

TEST(ViewFrustum, SpheresInsideAndOutside) {
  TFrustum f = GameFrustum();
  struct Case {
    float X, Y, Z, Radius;
    bool Outside;
  } cases[] = {
      {0, 0, -10, 0, false},      // straight ahead
      {0, 0, 10, 1, true},        // behind the eye
      {0, 0, -700, 50, true},     // beyond the far plane
      {0, 0, -620, 50, false},    // reaching over the far plane
      {-30, 0, -10, 5, true},     // left of the view
      {-9, 0, -10, 2, false},     // left, but its edge reaches in
      {0, 8, -10, 1, true},       // above
      {0, -6.5f, -10, 1, false},  // below, touching the bottom edge
      {14, 0, -10, 3, true},      // right
  };
  for (const Case& c : cases)
    EXPECT_EQ(SphereOutside(f, c.X, c.Y, c.Z, c.Radius), c.Outside)
        << c.X << "," << c.Y << "," << c.Z << " r " << c.Radius;
}

TEST(ViewFrustum, BoxesInsideAndOutside) {
  TFrustum f = GameFrustum();
  struct Case {
    float Low[3], High[3];
    bool Outside;
  } cases[] = {
      {{-1, -1, -11}, {1, 1, -9}, false},     // ahead
      {{-1, -1, 1}, {1, 1, 3}, true},         // behind
      {{-100, -1, -11}, {100, 1, -9}, false}, // wider than the view, crossing it
      {{-100, -1, -11}, {-20, 1, -9}, true},  // wholly left
      {{-1, -1, 5}, {1, 1, 700}, true},       // a long box behind
      {{-1, -1, -700}, {1, 1, 5}, false},     // a long box through the eye
  };
  for (const Case& c : cases) EXPECT_EQ(BoxOutside(f, c.Low, c.High), c.Outside);
}

// The game's fog ends at depth 110 in its clear colour: beyond, everything is that colour,
// so the frustum gets a wall there; in another fog colour it does not.
TEST(ViewFrustum, FogWallAtTheFogsEnd) {
  OpenTestContext();
  glLoadIdentity();
  struct Case {
    float Z, Radius;
    bool Outside;
  } cases[] = {{-100, 1, false}, {-111, 1, false}, {-112, 1, true}, {-300, 150, true},
               {-300, 200, false}};
  TFrustum f = CurrentFrustum();
  EXPECT_EQ(f.Planes, 7);
  for (const Case& c : cases) EXPECT_EQ(SphereOutside(f, 0, 0, c.Z, c.Radius), c.Outside) << c.Z;
  const float low[3] = {-1, -1, -200}, high[3] = {1, 1, -110.3f};
  EXPECT_FALSE(BoxOutside(f, low, high));
  const float farLow[3] = {-1, -1, -200}, farHigh[3] = {1, 1, -110.7f};
  EXPECT_TRUE(BoxOutside(f, farLow, farHigh));

  const float black[4] = {0, 0, 0, 0};
  glFogfv(GL_FOG_COLOR, black);
  EXPECT_EQ(CurrentFrustum().Planes, 6);
  EXPECT_FALSE(SphereOutside(CurrentFrustum(), 0, 0, -300, 1));
  glDisable(GL_FOG);
  EXPECT_EQ(CurrentFrustum().Planes, 6);
}

// The frustum follows the modelview matrix: at the race start the world behind the boat
// is outside, the river ahead inside.
TEST(ViewFrustum, FollowsTheWorldTransform) {
  OpenTestContext();
  BoatX = 32, BoatZ = -56, BoatHeading = 0, CameraYaw = 0, WavePhase = 0, Throttle = 0;
  glLoadIdentity();
  ApplyWorldTransform((float)BoatZ, 0, (float)BoatX);
  TFrustum f = CurrentFrustum();
  // The eye stands at world (56, 35, -32) and looks along -z.
  EXPECT_FALSE(SphereOutside(f, 56, 20, -100, 1));
  EXPECT_TRUE(SphereOutside(f, 56, 20, 40, 1));
  EXPECT_TRUE(SphereOutside(f, 200, 20, -60, 1));
}

// Culling only leaves out what cannot be seen: every frame draws the same pixels with it
// off and on, and with the view's six sides alone GL receives the same polygons once it
// has clipped them to the view. (The fog wall leaves out polygons inside the view that
// show only the clear colour; the pixels hold it to that.)
class CullingFrames : public testing::TestWithParam<TReferenceFrame> {};

TEST_P(CullingFrames, SamePictureAndPolygonsWithAndWithout) {
  const TReferenceFrame& frame = GetParam();
  CullingOn = false;
  TBitmap all = RenderReferenceFrame(frame);
  frame.Pose();
  std::vector<TFedPolygon> allFed = CaptureFeedback(frame.Draw);
  CullingOn = true;
  TBitmap culled = RenderReferenceFrame(frame);
  FogCullingOn = false;
  frame.Pose();
  std::vector<TFedPolygon> culledFed = CaptureFeedback(frame.Draw);
  FogCullingOn = true;
  TPictureDifference d = ComparePictures(all, culled);
  EXPECT_EQ(d.DifferingPixels, 0) << frame.Name;
  ASSERT_EQ(allFed.size(), culledFed.size()) << frame.Name;
  ASSERT_GT(allFed.size(), 100u);
  for (size_t k = 0; k < allFed.size(); ++k) {
    ASSERT_EQ(allFed[k].size(), culledFed[k].size()) << k;
    for (size_t v = 0; v < allFed[k].size(); ++v) {
      ASSERT_EQ(allFed[k][v].X, culledFed[k][v].X) << frame.Name << " polygon " << k;
      ASSERT_EQ(allFed[k][v].Y, culledFed[k][v].Y) << frame.Name << " polygon " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, CullingFrames, testing::ValuesIn(ReferenceFrames),
                         [](const testing::TestParamInfo<TReferenceFrame>& info) {
                           return std::string(info.param.Name);
                         });

// Transparent water (detail level 3) draws the river bed and adds the water over it with a
// black fog: the same pixels with culling off and on as well.
TEST(CullingTransparentWater, SamePicture) {
  BuildReferenceWorld();
  for (int k = 0; k < 3; ++k) {
    const TReferenceFrame& frame = ReferenceFrames[k];
    TBitmap pictures[2];
    for (int culled = 0; culled < 2; ++culled) {
      CullingOn = culled == 1;
      frame.Pose();
      TransparentWater = true;
      frame.Draw();
      pictures[culled] = ReadTestPixels();
    }
    EXPECT_EQ(ComparePictures(pictures[0], pictures[1]).DifferingPixels, 0) << frame.Name;
  }
  CullingOn = true;
}
