/*
 * Builds the fixed world that the render tests draw and compare as pictures. BuildReferenceWorld
 * opens the GL context and, once per process, seeds the random source and generates a river level
 * in the heightmap and checkpoint layer. It also uploads striped textures and compiles cone models
 * into ModelTable slots 0, 5, 7 and 9. Each TReferenceFrame pairs a Pose function, which resets
 * the race state and then places the boat, season, particles or intro camera, with a Draw
 * function. RenderReferenceFrame runs build, pose, draw and glFinish, then reads the pixels back.
 * PNG files go through stb_image, and ComparePictures counts differing pixels and the largest
 * channel step.
 */
#include "reference_scene.h"

#include <GL/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gl_context.h"
#include "race/race_state.h"
#include "render/loaders.h"
#include "render/model_file.h"
#include "render/particle_rules.h"
#include "render/hud.h"
#include "render/race_scene.h"
#include "render/random.h"
#include "render/render_state.h"
#include "screens/game_random.h"
#include "screens/intro.h"
#include "core/game_state.h"

namespace {

// Textures with broad stripes in two shades: they show filtering and placement without
// the noise that would make the reference pictures large.
TBitmap StripedPicture(int size, uint32_t light, uint32_t dark, int stripe) {
  // Diagonal stripes: with stripe 8, pixels with x + y from 0 to 7 stay light and 8 to 15 turn
  // dark.
  TBitmap picture = SolidPicture(size, size, light);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (((x + y) / stripe) % 2) SetPixel(picture, x, y, dark);
  return picture;
}

// Every corner gets the normal (0, ny, 0), straight up for ny = 1 and down for ny = -1.
void AddTriangle(TModelData& model, const float a[3], const float b[3], const float c[3],
                 float ny) {
  TModelTriangle t{};
  const float* corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k)
    for (int axis = 0; axis < 3; ++axis) {
      t.Corner[k][axis] = corners[k][axis];
      t.Normal[k][axis] = axis == 1 ? ny : 0.0f;
    }
  model.Triangles.push_back(t);
}

// A cone of `sides` sides standing on y = 0: trees, rocks, buoys and the boat.
uint32_t ConeModel(int sides, float radius, float height, float r, float g, float b) {
  TModelData model{{r, g, b}, {}};
  for (int k = 0; k < sides; ++k) {
    // Each side covers an equal sector: with 8 sides, k = 1 spans 45 to 90 degrees.
    double a0 = 2 * M_PI * k / sides, a1 = 2 * M_PI * (k + 1) / sides;
    const float top[3] = {0, height, 0}, centre[3] = {0, 0, 0};
    const float p0[3] = {(float)(radius * std::cos(a0)), 0, (float)(radius * std::sin(a0))};
    const float p1[3] = {(float)(radius * std::cos(a1)), 0, (float)(radius * std::sin(a1))};
    AddTriangle(model, p0, p1, top, 1.0f);
    // The base triangle takes the rim corners in reverse order with a downward normal, so it faces
    // the opposite way from the sides.
    AddTriangle(model, p1, p0, centre, -1.0f);
  }
  return CompileModel(model, 1, 1, 1);
}

// A river from the race start (row 14, column 311) bending away along the columns, banks
// rising to hills, trees and rocks on the banks (some turned) and buoys in the channel.
void BuildLevel() {
  for (int row = 0; row < 320; ++row)
    for (int c = 0; c < 320; ++c) {
      // The river's centre row for each column: 18 at column 319, where the 1 - cos term is 0,
      // bending to 78 where that term reaches 2, near column 193.
      double centre = 18 + 30 * (1 - std::cos((319 - c) / 40.0));
      double away = std::fabs(row - centre);
      double hills = 150 + 50 * std::sin(row / 13.0) * std::cos(c / 17.0) + Random(10);
      // Within 7 rows of the centre lies water at 30; beyond, the bank rises 25 per row up to the
      // hills. For example, 9 rows away gives min(hills, 80).
      double h = away < 7 ? 30 : std::min(hills, 30 + (away - 7) * 25);
      Heightmap[320 * row + c] = (uint8_t)h;
      uint8_t code = 0;
      // Codes 7 or 9 on about one bank cell in ten, 8 to 14 rows out; code 5 on the centre line
      // every 20 columns.
      if (away >= 8 && away < 14 && Random(10) == 0) code = Random(2) ? 7 : 9;
      if (away < 1 && c % 20 == 0) code = 5;
      CheckpointLayer[320 * row + c] = code;
    }
  // Random(2) is drawn only for cells that pass the first two tests. Changing those tests shifts
  // every later random number and so the whole reference world. Code 5 is below 7 and never gets a
  // neighbour.
  for (int n = 0; n + 1 < GridBytes; ++n)
    if (CheckpointLayer[n] >= 7 && CheckpointLayer[n] % 2 && Random(2) &&
        CheckpointLayer[n + 1] == 0)
      CheckpointLayer[n + 1] = CheckpointLayer[n] + 1;  // turned by 90 degrees
}

void ResetParticles() {
  std::memset(SprayParticles, 0, sizeof SprayParticles);
  std::memset(SnowParticles, 0, sizeof SnowParticles);
}

// The race state every race frame starts from: the boat at the start, detail level 2.
void RaceState() {
  ScreenState = StateStartup;  // no physics: the frames are posed by hand
  Season = "normal";
  SmokeOn = true;
  TransparentWater = false;
  OverlayOn = true;
  ParticleCount = 100;
  BoatX = 32, BoatZ = -56, BoatHeading = 0, BoatSpeed = 0, Throttle = 0, Steering = 0;
  BoatSwing = 0, WavePhase = 0, CameraYaw = 0, TickCount = 0;
  ResetParticles();
  // A fixed seed per pose, so each frame draws the same random numbers whichever frames ran before
  // it.
  SeedRandom(1234);
}

// Particles move once per drawn frame: a few frames before the one kept let them spread.
void RaceFrames(int frames) {
  // Each step draws a frame and advances the waves by 0.05. With 0 frames nothing is drawn here,
  // and the kept frame is drawn by the frame's own Draw.
  for (int k = 0; k < frames; ++k) {
    DrawRaceScene();
    WavePhase += 0.05;
  }
}

void RaceStart() {
  RaceState();
  RaceFrames(0);
}

void MidRaceWithSpray() {
  RaceState();
  BoatX = 280, BoatZ = -210, BoatHeading = 35, BoatSpeed = -2.5, Throttle = 5;
  BoatSwing = 8;
  ParticleCount = 200;
  RaceFrames(40);
}

void WinterWithSnow() {
  RaceState();
  Season = "winter";
  BoatX = 160, BoatZ = -125, BoatHeading = 25, BoatSpeed = -1.5, Throttle = 4;
  RaceFrames(60);
}

// The race start with the HUD over it: a time past its target, two gates of seven passed
// and the countdown's 2, every kind of character and panel the HUD draws.
HudView HudFrameView() {
  HudView view;
  view.RaceTime = "1:34";
  view.TargetTime = "1:30";
  view.OverTarget = true;
  view.Gates = "2/7";
  view.Countdown = 2;
  return view;
}

// The scene first, then the HUD over it; paired with the RaceStart pose.
void RaceStartWithHud() {
  DrawRaceScene();
  DrawHud(HudFrameView());
}

// Intro poses start from the race state, so particles and random seed are reset too; the intro's
// own seed is fixed at 99.
void IntroAt(double distance, double side, int tick) {
  RaceState();
  ScreenState = StateIntro;
  CameraYaw = 180;
  IntroDistance = distance, IntroSide = side, TickCount = tick;
  GameRandomSeed = 99;
}

void IntroStartFrame() { IntroAt(1200, -60, 60); }
void IntroMiddleFrame() { IntroAt(640, -32, 300); }
void IntroEndFrame() { IntroAt(40, -2, 900); }

}  // namespace

// Each name is both the test's name and the file name of its reference picture.
const TReferenceFrame ReferenceFrames[6] = {
    {"frame_race_start", RaceStart, DrawRaceScene},
    {"frame_mid_race_spray", MidRaceWithSpray, DrawRaceScene},
    {"frame_winter_snow", WinterWithSnow, DrawRaceScene},
    {"frame_intro_start", IntroStartFrame, IntroDraw},
    {"frame_intro_middle", IntroMiddleFrame, IntroDraw},
    {"frame_intro_end", IntroEndFrame, IntroDraw},
};

// Kept out of ReferenceFrames, so index 0 there stays the bare race start.
const TReferenceFrame HudReferenceFrame = {"frame_race_hud", RaceStart, RaceStartWithHud};

void BuildReferenceWorld() {
  OpenTestContext();
  // The level, textures and models are made only once per process. A test that changes the
  // heightmap, checkpoint layer or ModelTable must put them back, because later tests will not
  // rebuild them.
  static bool built = false;
  if (built) return;
  // Seeded before BuildLevel, so the random hills and bank objects come out the same on every run.
  SeedRandom(20261212);
  std::memset(LevelGrids, 0, sizeof LevelGrids);
  BuildLevel();
  std::memset(ModelTable, 0, sizeof ModelTable);
  SmokeTexture = UploadTexture(StripedPicture(32, 0xF0F0F0, 0xA0A0A0, 8));
  SnowflakeTexture = UploadTexture(StripedPicture(16, 0xFFFFFF, 0xC0C0D0, 4));
  RiverTexture = UploadTexture(StripedPicture(64, 0x70A050, 0x608040, 16));
  WinterRiverTexture = UploadTexture(StripedPicture(64, 0xE8E8F0, 0xC8C8D8, 16));
  WaterTexture = UploadTexture(StripedPicture(64, 0x4070C0, 0x3060A0, 16));
  OsdTexture = UploadTexture(StripedPicture(64, 0x203020, 0x304030, 32));
  for (int k = 1; k <= 8; ++k)
    IntroTexture[k] = UploadTexture(StripedPicture(64, 0xC08020 + k * 0x10, 0x604010, 8 + k));
  ModelTable[0] = ConeModel(40, 6, 4, 0.8f, 0.2f, 0.1f);
  ModelTable[5] = ConeModel(12, 1, 3, 1.0f, 0.4f, 0.0f);
  ModelTable[7] = ConeModel(16, 3, 14, 0.1f, 0.5f, 0.1f);
  ModelTable[9] = ConeModel(8, 3, 3, 0.5f, 0.5f, 0.5f);
  built = true;
}

TBitmap RenderReferenceFrame(const TReferenceFrame& frame) {
  BuildReferenceWorld();
  frame.Pose();
  frame.Draw();
  glFinish();
  return ReadTestPixels();
}

std::string ReferencePath(const TReferenceFrame& frame) {
  return std::string(VONTEL_TEST_FIXTURES) + "/" + frame.Name + ".png";
}

// Rows are written 3 bytes per pixel with no padding (stride Width * 3); returns false if the
// write fails.
bool SavePng(const TBitmap& picture, const std::string& path) {
  return stbi_write_png(path.c_str(), picture.Width, picture.Height, 3, picture.Pixels.data(),
                        picture.Width * 3) != 0;
}

bool LoadPng(const std::string& path, TBitmap& picture) {
  int w = 0, h = 0, channels = 0;
  // Asks for 3 channels whatever the file holds, so the copy below is always RGB; the buffer is
  // freed once copied.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return false;
  picture.Width = w;
  picture.Height = h;
  picture.Pixels.assign(data, data + (size_t)w * h * 3);
  stbi_image_free(data);
  return true;
}

TPictureDifference ComparePictures(const TBitmap& a, const TBitmap& b) {
  TPictureDifference d;
  // Only as many pixels as the smaller picture holds are compared, so the callers check the sizes
  // first.
  size_t pixels = std::min(a.Pixels.size(), b.Pixels.size()) / 3;
  for (size_t p = 0; p < pixels; ++p) {
    int step = 0;
    for (int c = 0; c < 3; ++c)
      step = std::max(step, std::abs(a.Pixels[3 * p + c] - b.Pixels[3 * p + c]));
    if (step == 0) continue;
    ++d.DifferingPixels;
    d.LargestStep = std::max(d.LargestStep, step);
  }
  return d;
}
