// Frames per second of the race frame and of the intro frame at 800 x 600, each beside a
// frame that only clears and swaps (the ceiling), measured in the same run, with their
// ratios; the race frame with the ghost and with the HUD, each against the same frame
// without it; and the race frame drawn sharp at 1600 x 1200. The game window is set to each
// size in turn, so the screen must be at least 1600 x 1200 (make bench gives it one);
// on a smaller screen the sharp figure is left out.
//   bench_render              the game's data set, made by bin/datagen of the same build
//                             into a temporary directory, racing on level1; without the
//                             generator a river level of its own with simple models
//   bench_render DIR TERRAIN  the data directory in DIR (DIR/data/...), racing on TERRAIN
// Besides frames per wall-clock second it reports frames per second of the process's CPU
// time, which stays meaningful when other programs share the cores. Beside each race
// figure stands the floor of any race picture on this GL: one layer over the whole screen,
// textured, lit and fogged, and the swap; and where the terrain's time goes (its vertex
// work alone, and how many screens of fragments it makes).
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_data.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "race/race_setup.h"
#include "race/race_state.h"
#include "render/display.h"
#include "render/fixed_state.h"
#include "render/ghost.h"
#include "render/hud.h"
#include "render/scene.h"
#include "render/view_frustum.h"
#include "screens/form7.h"
#include "render/loaders.h"
#include "render/model_file.h"
#include "render/race_scene.h"
#include "render/random.h"
#include "render/render_state.h"
#include "screens/intro.h"
#include "screens/form1.h"
#include "screens/race_hud_rules.h"
#include "core/game_state.h"

namespace {

TBitmap NoisePicture(int size, int r, int g, int b) {
  TBitmap picture;
  picture.Width = picture.Height = size;
  picture.Pixels.resize((size_t)size * size * 3);
  for (size_t k = 0; k < picture.Pixels.size(); k += 3) {
    int shade = Random(60) - 30;
    picture.Pixels[k] = (uint8_t)std::clamp(r + shade, 0, 255);
    picture.Pixels[k + 1] = (uint8_t)std::clamp(g + shade, 0, 255);
    picture.Pixels[k + 2] = (uint8_t)std::clamp(b + shade, 0, 255);
  }
  return picture;
}

void Triangle(TModelData& model, float a[3], float b[3], float c[3]) {
  TModelTriangle t{};
  float* corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k)
    for (int axis = 0; axis < 3; ++axis) {
      t.Corner[k][axis] = corners[k][axis];
      t.Normal[k][axis] = axis == 1 ? 1.0f : 0.0f;
    }
  model.Triangles.push_back(t);
}

// A cone of `sides` sides: trees, rocks, buoys and the boat are all cones of some kind.
uint32_t ConeModel(int sides, float radius, float height, float r, float g, float b) {
  TModelData model{{r, g, b}, {}};
  for (int k = 0; k < sides; ++k) {
    double a0 = 2 * M_PI * k / sides, a1 = 2 * M_PI * (k + 1) / sides;
    float top[3] = {0, height, 0}, centre[3] = {0, 0, 0};
    float p0[3] = {(float)(radius * std::cos(a0)), 0, (float)(radius * std::sin(a0))};
    float p1[3] = {(float)(radius * std::cos(a1)), 0, (float)(radius * std::sin(a1))};
    Triangle(model, p0, p1, top);
    Triangle(model, p1, p0, centre);
  }
  return CompileModel(model, 1, 1, 1);
}

// A river that starts at the race start (row 14, column 311) and bends away, with banks,
// hills, and scenery on the banks.
void BuildLevel() {
  for (int row = 0; row < 320; ++row)
    for (int c = 0; c < 320; ++c) {
      double centre = 14 + 30 * (1 - std::cos((319 - c) / 40.0)) + 4;
      double away = std::fabs(row - centre);
      double hills = 150 + 50 * std::sin(row / 13.0) * std::cos(c / 17.0) + Random(10);
      double h = away < 7 ? 30 : std::min(hills, 30 + (away - 7) * 25);
      Heightmap[320 * row + c] = (uint8_t)h;
      uint8_t code = 0;
      if (away >= 8 && away < 14 && Random(14) == 0) code = Random(2) ? 7 : 9;
      if (away < 1 && c % 20 == 0) code = 5;
      CheckpointLayer[320 * row + c] = code;
    }
  for (int n = 0; n + 1 < GridBytes; ++n)
    if (CheckpointLayer[n] >= 5 && CheckpointLayer[n] % 2 && Random(2) && CheckpointLayer[n + 1] == 0)
      CheckpointLayer[n + 1] = CheckpointLayer[n] + 1;  // turned by 90 degrees
}

void MakeSyntheticWorld() {
  Randomize();
  SmokeTexture = SnowflakeTexture = UploadTexture(NoisePicture(64, 230, 230, 230));
  RiverTexture = UploadTexture(NoisePicture(256, 120, 150, 90));
  WinterRiverTexture = UploadTexture(NoisePicture(256, 220, 220, 230));
  WaterTexture = UploadTexture(NoisePicture(256, 60, 90, 160));
  OsdTexture = UploadTexture(NoisePicture(256, 40, 60, 40));
  for (int k = 1; k <= 8; ++k) IntroTexture[k] = UploadTexture(NoisePicture(256, 200, 150, 50));
  ModelTable[0] = ConeModel(40, 6, 4, 0.8f, 0.2f, 0.1f);
  ModelTable[5] = ConeModel(12, 1, 3, 1.0f, 0.4f, 0.0f);
  ModelTable[7] = ConeModel(16, 3, 14, 0.1f, 0.5f, 0.1f);
  ModelTable[9] = ConeModel(8, 3, 3, 0.5f, 0.5f, 0.5f);
  BuildLevel();
  TransparentWater = false;
  SmokeOn = true;  // detail level 2
  ParticleCount = 100;
  BoatX = 32, BoatZ = -56;
}

int Objects() {
  int count = 0;
  for (int n = 0; n < GridBytes; ++n)
    count += CheckpointLayer[n] >= 5 && CheckpointLayer[n] <= 253 && CheckpointLayer[n] % 2;
  return count;
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Frames per second of wall-clock time, and per second of the process's CPU time (all its
// threads), which tells the speed on an idle machine when others share the cores.
struct TRate {
  double Wall, Cpu;
};

template <class Frame>
TRate FramesPerSecond(Frame frame, double seconds) {
  for (int k = 0; k < 10; ++k) frame();
  glFinish();
  auto start = std::chrono::steady_clock::now();
  double cpuStart = CpuSeconds();
  int frames = 0;
  double elapsed = 0;
  do {
    frame();
    ++frames;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (elapsed < seconds);
  return {frames / elapsed, frames / (CpuSeconds() - cpuStart)};
}

void Report(const char* name, TRate frame, TRate clear) {
  std::printf("%s %7.1f fps, %7.1f per CPU second (clear and swap %7.1f fps, %7.1f per CPU second)\n",
              name, frame.Wall, frame.Cpu, clear.Wall, clear.Cpu);
  std::printf("  ratio to the ceiling: %.2f (CPU time: %.2f)\n", frame.Wall / clear.Wall,
              frame.Cpu / clear.Cpu);
}

// The race frame with something switched on against the same frame without it, in short
// alternating pairs of rounds, so that a change in the machine's load falls on both alike;
// the cost is the extra time per frame in per cent, the median over the pairs (wall clock
// and CPU time; CPU time is the steadier when other programs share the cores).
void CompareRaceFrames(const char* name, void (*on)(), void (*off)()) {
  const int pairs = 9;
  std::vector<double> wallCost, cpuCost;
  double withFrames = 0, withoutFrames = 0;
  for (int k = 0; k < pairs; ++k) {
    on();
    TRate with = FramesPerSecond(RaceFrame, 0.7);
    off();
    TRate without = FramesPerSecond(RaceFrame, 0.7);
    withFrames += with.Wall, withoutFrames += without.Wall;
    wallCost.push_back((without.Wall / with.Wall - 1) * 100);
    cpuCost.push_back((without.Cpu / with.Cpu - 1) * 100);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("race frame with %s: %7.1f fps, without: %7.1f fps (means of %d rounds each)\n", name,
              withFrames / pairs, withoutFrames / pairs, pairs);
  std::printf("  cost of the %s: %+.1f %% per frame, median of %d pairs (CPU time: %+.1f %%)\n", name,
              median(wallCost), pairs, median(cpuCost));
}

void ClearAndSwap() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapGameBuffers();
}

void DrawTerrainAtBoat() { DrawTerrain((float)BoatZ, 0.0f, (float)BoatX); }

// Fragments the terrain makes, as screens' worth of pixels: all it rasterises (depth
// test off), and those that pass the depth test in the order it draws them.
void ReportOverdraw() {
  GLuint query;
  glGenQueries(1, &query);
  double screen = (double)SceneTargetWidth() * SceneTargetHeight();
  auto count = [&](bool depth) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    if (!depth) glDisable(GL_DEPTH_TEST);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    DrawTerrainAtBoat();
    glEndQuery(GL_SAMPLES_PASSED);
    glEnable(GL_DEPTH_TEST);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    return samples / screen;
  };
  double all = count(false), passed = count(true);
  std::printf("  terrain fragments: %.2f screens rasterised, %.2f pass the depth test\n", all, passed);
  glDeleteQueries(1, &query);
}

// The least a picture like the race's can cost: one layer over the whole screen,
// textured, vertex-coloured, lit, fogged and depth-tested, the way the land is drawn.
void FillOneLayer() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);
  glBindTexture(GL_TEXTURE_2D, RiverTexture);
  glNormal3f(0, 0, 1);
  glBegin(GL_QUADS);  // a screen of ground, its texture repeated as the cells repeat it
  glColor3f(0.5f, 1, 0.5f); glTexCoord2f(0, 0); glVertex3f(-1, -1, 0.5f);
  glColor3f(0.6f, 1, 0.6f); glTexCoord2f(24, 0); glVertex3f(1, -1, 0.5f);
  glColor3f(0.7f, 1, 0.7f); glTexCoord2f(24, 18); glVertex3f(1, 1, 0.5f);
  glColor3f(0.8f, 1, 0.8f); glTexCoord2f(0, 18); glVertex3f(-1, 1, 0.5f);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace


int main(int argc, char** argv) {
  MessageBoxHook = [](const std::string&, const std::string&, MsgButtons) {
    return MsgResult::Ignore;  // no title-music warning in the way
  };
  Application.Initialize();
  Application.SetTitle("bench_render");
  std::filesystem::path generated;
  try {
    Form7 = new TForm7();
    Form1 = new TForm1();  // the display set-up
    std::string terrain;
    std::string dataDir = argc >= 3 ? argv[1] : "";
    if (argc < 3 && !(generated = GenerateDataSet("bench-render")).empty())
      dataDir = generated.string();
    bool gameData = !dataDir.empty();
    if (gameData) {
      if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "bench_render: no directory %s\n", dataDir.c_str());
        return 2;
      }
      terrain = argc >= 3 ? argv[2] : "level1";
      LoadModels();
      LoadLevel(terrain);
      SmokeOn = true;  // detail level 2 with 100 particles, whatever the configuration says
      TransparentWater = false;
      ParticleCount = 100;
    } else {
      terrain = "generated";
      MakeSyntheticWorld();
    }
    Form7->Show();
    Season = "normal";

    TDisplayMode desktop = GetCurrentDisplayMode();
    bool large = desktop.Width >= 1600 && desktop.Height >= 1200;
    SetGameWindowSize(800, 600);
    SwapGameBuffers();  // the drawing target follows the window
    SetFixedGLState();
    std::printf("drawing at %d x %d\n", SceneTargetWidth(), SceneTargetHeight());

    ScreenState = StateRace;
    BoatHeading = 0, TickCount = 0, LastPhysicsTick = 0, CameraYaw = 0;
    TRate clearRace = FramesPerSecond(ClearAndSwap, 2);
    TRate race = FramesPerSecond(RaceFrame, 4);
    std::printf("level %s: %d objects, smoke %s, transparent water %s, %d particles\n",
                terrain.c_str(), Objects(), SmokeOn ? "on" : "off", TransparentWater ? "on" : "off",
                ParticleCount);
    Report("race frame at the start:  ", race, clearRace);
    // The ghost a boat's length ahead of the player, in full view, and the HUD in the
    // start phase, where it draws the most (countdown, time, target and gates).
    GhostTrack = {{0, BoatX + 30, BoatZ, BoatHeading, 0, 0}};
    CompareRaceFrames("ghost", [] { GhostShown = true; }, [] { GhostShown = false; });
    GhostTrack.clear();
    RaceTargetTime = 90;
    CompareRaceFrames("HUD", [] { RaceHudView = CurrentRaceHud; }, [] { RaceHudView = nullptr; });
    // The floor under any picture of the race: one textured, fogged layer and the swap.
    TRate layer = FramesPerSecond([] { FillOneLayer(); SwapGameBuffers(); }, 2);
    Report("one textured fogged layer:", layer, clearRace);
    TRate raceScene = FramesPerSecond([] { DrawRaceScene(); glFinish(); }, 2);
    std::printf("  its picture without the swap: %7.1f fps, %7.1f per CPU second\n",
                raceScene.Wall, raceScene.Cpu);

    // Where the race picture's time goes, each part alone after a clear, culling on and
    // off where it applies.
    auto part = [](const char* name, void (*draw)()) {
      TRate r = FramesPerSecond(
          [draw] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            draw();
            glFinish();
          },
          1);
      std::printf("  part %-26s %8.1f fps, %8.1f per CPU second\n", name, r.Wall, r.Cpu);
      return r;
    };
    TRate clearOnly = part("clear only", [] {});
    part("boat", [] { DrawBoat((float)BoatZ, 0.0f, (float)BoatX); });
    part("terrain", [] { DrawTerrain((float)BoatZ, 0.0f, (float)BoatX); });
    part("scenery", [] { DrawSceneObjects(0, 0, 0); });
    CullingOn = false;
    part("terrain without culling", [] { DrawTerrain((float)BoatZ, 0.0f, (float)BoatX); });
    part("scenery without culling", [] { DrawSceneObjects(0, 0, 0); });
    CullingOn = true;
    part("spray", [] {
      DrawSpray(0, 0.8f, 0.0f, 0.0f, 10.0f);
      DrawSpray(1, -0.8f, 0.0f, 0.0f, 10.0f);
      DrawSpray(2, 0.0f, -10.0f, 0.0f, 0.0f);
    });
    part("snow", [] { DrawSnow(); });
    part("on-screen display", [] { DrawOsdQuad(); });
    TRate hud = part("HUD in the start phase", [] { DrawHud(CurrentRaceHud()); });
    GhostTrack = {{0, BoatX + 30, BoatZ, BoatHeading, 0, 0}};
    TRate ghost = part("ghost a boat's length ahead", [] { DrawGhostBoat(); });
    GhostTrack.clear();
    // Each alone, less the clear, against the whole race picture: steadier than the pairs
    // above when the machine is shared, though it leaves out what a part does to the rest.
    for (auto [name, alone] : {std::pair{"ghost", ghost}, std::pair{"HUD", hud}})
      std::printf("  the %s alone: %.3f ms of CPU time, %.1f %% of the race picture's\n", name,
                  (1 / alone.Cpu - 1 / clearOnly.Cpu) * 1000,
                  (1 / alone.Cpu - 1 / clearOnly.Cpu) * raceScene.Cpu * 100);
    part("one textured fogged layer", FillOneLayer);
    glViewport(0, 0, 4, 3);  // the terrain's vertex and set-up work with next to no fill
    part("terrain in a 4 x 3 viewport", DrawTerrainAtBoat);
    glViewport(0, 0, SceneTargetWidth(), SceneTargetHeight());
    ReportOverdraw();

    if (large) {
      SetGameWindowSize(1600, 1200);
      SwapGameBuffers();
      SetFixedGLState();
      TRate sharpClear = FramesPerSecond(ClearAndSwap, 2);
      TRate sharp = FramesPerSecond(RaceFrame, 4);
      std::printf("race frame drawn at %d x %d:\n", SceneTargetWidth(), SceneTargetHeight());
      Report("race frame at the start:  ", sharp, sharpClear);
      TRate sharpLayer = FramesPerSecond([] { FillOneLayer(); SwapGameBuffers(); }, 2);
      Report("one textured fogged layer:", sharpLayer, sharpClear);
      SetGameWindowSize(800, 600);
      SwapGameBuffers();
      SetFixedGLState();
    } else {
      std::printf("race frame at 1600 x 1200: left out, the screen is %d x %d\n", desktop.Width,
                  desktop.Height);
    }

    if (gameData) LoadLevel("intro", false);  // never raced: one checkpoint is fine
    ScreenState = StateIntro;
    Season = "normal";
    CameraYaw = 180;
    TickCount = 500;  // a picture over the scene
    struct Stage {
      const char* name;
      double distance, side;
    } stages[] = {{"intro frame at its start: ", 1200, -60}, {"intro frame at its end:   ", 40, -2}};
    for (const Stage& stage : stages) {
      IntroDistance = stage.distance, IntroSide = stage.side;
      TRate clearIntro = FramesPerSecond(ClearAndSwap, 2);
      TRate intro = FramesPerSecond(IntroFrame, 4);
      Report(stage.name, intro, clearIntro);
      TRate introScene = FramesPerSecond([] { IntroDraw(); glFinish(); }, 2);
      std::printf("  its picture without the swap: %7.1f fps, %7.1f per CPU second\n",
                  introScene.Wall, introScene.Cpu);
    }
    RemoveDataSet(generated);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_render: %s\n", error.what());
    RemoveDataSet(generated);
    return 1;
  }
  return 0;
}
