// A whole race as the game runs it: the race loop (one frame, one pass of message
// processing) with the menu window's 30 ms timer driving the ticks, the autopilot at the
// keys, on a window of 1600 x 1200. For each way of choosing the render height it reports
// frames per second (over the race and its slowest second), game time against wall time,
// and the heights the 3D picture was drawn at.
//   bench_race_pace [--automatic] [DIR TERRAIN]
//         default: the game's data set made by bin/datagen of this build, racing on
//         level1; --automatic: only the race with the automatic height
// The screen must be at least 1600 x 1200 (bench/race_pace.sh gives it one).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_data.h"
#include "core/game_state.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "race/race_setup.h"
#include "race/race_simulator.h"
#include "race/race_state.h"
#include "render/display.h"
#include "render/fixed_state.h"
#include "render/loaders.h"
#include "render/render_state.h"
#include "screens/form1.h"
#include "screens/form7.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

std::string LoadAverage() {
  char text[64] = "?";
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(text, sizeof text, f)) text[0] = 0;
    std::fclose(f);
  }
  std::string load = text;
  return load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1));
}


struct TPace {
  int Frames = 0, Ticks = 0;
  double WallSeconds = 0, CpuSeconds = 0, WorstSecondFps = 0;
  int LowestHeight = 0, HighestHeight = 0, LastHeight = 0, HeightChanges = 0;
  bool Finished = false;
  std::string Changes;  // the first changes of height: "864 at 0.4 s"
};

// One race from the level load to the end of the race loop, as the game's race branch
// runs it.
TPace RaceOnce(const std::string& terrain) {
  ScreenState = StateRace;
  LastCheckpoint = -1;
  LoadLevel(terrain);
  SmokeOn = true;  // detail level 2 with 100 particles, whatever the configuration says
  TransparentWater = false;
  ParticleCount = 100;
  AutopilotReset();
  AutopilotKeys held = {false, false, false, false};
  Form1->ThreadedTimer1.SetEnabled(true);
  LeaveLoop = false;

  TPace pace;
  std::vector<Clock::time_point> frameEnds;
  pace.LowestHeight = pace.HighestHeight = pace.LastHeight = SceneTargetHeight();
  int seenTick = -1;
  Clock::time_point start = Clock::now();
  double cpuStart = CpuSeconds();
  do {
    RaceFrame();
    Application.ProcessMessages();
    frameEnds.push_back(Clock::now());
    if (TickCount != seenTick) {  // the keys the autopilot holds for this tick
      seenTick = TickCount;
      ApplyAutopilotKeys(held, AutopilotDecide());
    }
    int h = SceneTargetHeight();
    if (h != pace.LastHeight && pace.HeightChanges < 30) {
      char change[48];
      std::snprintf(change, sizeof change, "%s%d at %.1f s", pace.HeightChanges ? ", " : "", h,
                    std::chrono::duration<double>(frameEnds.back() - start).count());
      pace.Changes += change;
    }
    pace.HeightChanges += h != pace.LastHeight;
    pace.LastHeight = h;
    pace.LowestHeight = std::min(pace.LowestHeight, h);
    pace.HighestHeight = std::max(pace.HighestHeight, h);
  } while (!LeaveLoop && TickCount < 30000);
  ApplyAutopilotKeys(held, AutopilotKeys{false, false, false, false});
  pace.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  pace.CpuSeconds = CpuSeconds() - cpuStart;
  pace.Ticks = TickCount;
  pace.Frames = (int)frameEnds.size();
  pace.Finished = FinishCounter > 0;
  // The slowest whole second: frames that ended within one second of a frame's end.
  pace.WorstSecondFps = pace.Frames / pace.WallSeconds;
  size_t last = 0;
  for (size_t first = 0; first < frameEnds.size(); ++first) {
    while (last < frameEnds.size() && frameEnds[last] - frameEnds[first] <= std::chrono::seconds(1))
      ++last;
    if (last == frameEnds.size()) break;  // less than a second left
    pace.WorstSecondFps = std::min(pace.WorstSecondFps, (double)(last - first - 1));
  }
  LeaveLoop = false;
  return pace;
}

void Report(const char* name, const TPace& p) {
  double gameSeconds = p.Ticks * 0.03;
  std::printf("%s\n", name);
  std::printf("  race %s: %d frames in %.2f s of wall time, %.1f fps (slowest second %.0f)\n",
              p.Finished ? "finished" : "NOT finished", p.Frames, p.WallSeconds,
              p.Frames / p.WallSeconds, p.WorstSecondFps);
  std::printf("  %.2f s of processor time (all threads): %.1f frames per processor second\n",
              p.CpuSeconds, p.Frames / p.CpuSeconds);
  std::printf("  game time %.2f s (%d ticks): game time / wall time %.3f\n", gameSeconds, p.Ticks,
              gameSeconds / p.WallSeconds);
  std::printf("  drawn %d to %d lines high, %d at the end, %d changes of height\n", p.LowestHeight,
              p.HighestHeight, p.LastHeight, p.HeightChanges);
  if (!p.Changes.empty()) std::printf("  heights: %s\n", p.Changes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  MessageBoxHook = [](const std::string&, const std::string&, MsgButtons) {
    return MsgResult::Ignore;  // no title-music warning in the way
  };
  Application.Initialize();
  Application.SetTitle("bench_race_pace");
  std::filesystem::path generated;
  try {
    bool onlyAutomatic = argc >= 2 && std::string(argv[1]) == "--automatic";
    if (onlyAutomatic) argc--, argv++;
    std::string dataDir = argc >= 3 ? argv[1] : "";
    std::string terrain = argc >= 3 ? argv[2] : "level1";
    if (argc < 3 && (generated = GenerateDataSet("bench-race-pace")).empty()) {
      std::fprintf(stderr, "bench_race_pace: no data set (build datagen, or give DIR TERRAIN)\n");
      return 2;
    }
    if (argc < 3) dataDir = generated.string();
    if (chdir(dataDir.c_str()) != 0) {
      std::fprintf(stderr, "bench_race_pace: no directory %s\n", dataDir.c_str());
      return 2;
    }
    Form7 = new TForm7();
    Form1 = new TForm1();  // the display set-up and the timer
    LoadModels();
    TDisplayMode desktop = GetCurrentDisplayMode();
    if (desktop.Width < 1600 || desktop.Height < 1200) {
      std::fprintf(stderr, "bench_race_pace: the screen is %d x %d, not 1600 x 1200\n",
                   desktop.Width, desktop.Height);
      RemoveDataSet(generated);
      return 2;
    }
    SetGameWindowSize(1600, 1200);
    Form7->Show();
    Season = "normal";
    std::printf("level %s on a 1600 x 1200 window, detail 2 with 100 particles\n", terrain.c_str());

    struct Mode {
      const char* name;
      int maxHeight;
      bool automatic;
    } modes[] = {
        {"render height fixed at the window's (1600 x 1200, the former default):", 0, false},
        {"render height automatic (--max-render-height 0, the default):", 0, true},
    };
    for (const Mode& mode : modes) {
      if (onlyAutomatic && !mode.automatic) continue;
      MaxRenderHeight = mode.maxHeight;
      AutoRenderHeight = mode.automatic;
      SwapGameBuffers();  // the drawing target follows the choice
      SetFixedGLState();
      std::string loadBefore = LoadAverage();
      TPace pace = RaceOnce(terrain);
      Report(mode.name, pace);
      std::printf("  load average before %s, after %s\n", loadBefore.c_str(), LoadAverage().c_str());
      std::fflush(stdout);
    }
    RemoveDataSet(generated);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_race_pace: %s\n", error.what());
    RemoveDataSet(generated);
    return 1;
  }
  return 0;
}
