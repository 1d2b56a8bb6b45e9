// Verified replays per second: the autopilot's run on every level of a generated data set
// is recorded once; then the replays are verified from their bytes (read, level found by
// digest, raced again to the end, time compared) over and over, on one core.
// Usage: bench_replay [--save DIR]   (DIR receives the replays as level<n>.rpl)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "race/race_simulator.h"
#include "race/race_sounds.h"
#include "race/replay_file.h"
#include "race/replay_race.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string saveDir = argc == 3 && std::string(argv[1]) == "--save" ? argv[2] : "";
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  fs::path generator = self.parent_path().parent_path() / "bin" / "datagen";
  if (!fs::exists(generator)) {
    std::fprintf(stderr, "bench_replay: %s is missing; build it first\n", generator.c_str());
    return 2;
  }
  fs::path dir = fs::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string command = generator.string() + " --no-title-music '" + (dir / "data").string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0 || chdir(dir.c_str()) != 0) return 1;
  RaceSounds = RaceSoundOutput();  // no sound code here: the race is silent

  ReplayLevelCatalog catalog = LoadReplayLevelCatalog("data");
  std::vector<std::string> replays;
  double raceSeconds = 0;
  for (const ReplayLevel& level : catalog.Levels) {
    ReplayRecorder recorder;
    RecordReplayKeys(&recorder);
    RaceSimOptions options;
    options.UseAutopilot = true;
    RaceSimResult run = SimulateRace(level.TerrainName, options);
    RecordReplayKeys(nullptr);
    if (!run.Finished) continue;
    replays.push_back(WriteReplay(MakeReplay(level.Digest, run.RaceTicks, recorder.Events)));
    raceSeconds += run.RaceSeconds;
    std::printf("level %d: %.2f s race, %d key events, replay %zu bytes\n", level.Number,
                run.RaceSeconds, (int)recorder.Events.size(), replays.back().size());
    if (!saveDir.empty()) {
      FILE* f = std::fopen((saveDir + "/level" + std::to_string(level.Number) + ".rpl").c_str(), "wb");
      if (f) std::fwrite(replays.back().data(), 1, replays.back().size(), f), std::fclose(f);
    }
  }
  if (replays.empty()) return 1;
  double meanSeconds = raceSeconds / replays.size();

  int verified = 0, done = 0;
  std::clock_t cpu0 = std::clock();
  auto t0 = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < 3.0) {
    for (const std::string& bytes : replays) {
      if (VerifyReplay(bytes, catalog).Verdict == ReplayVerdict::Verified) verified++;
      done++;
    }
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double cpu = (double)(std::clock() - cpu0) / CLOCKS_PER_SEC;
  std::printf("verified %d of %d replays (mean race %.1f s) in %.2f s (%.2f s CPU)\n", verified,
              done, meanSeconds, elapsed, cpu);
  std::printf("verifications per second: %.0f (%.0f per second of CPU)\n", done / elapsed, done / cpu);
  std::printf("scaled to 100 s races: %.0f per second (%.0f per second of CPU)\n",
              done / elapsed * meanSeconds / 100.0, done / cpu * meanSeconds / 100.0);
  fs::remove_all(dir, error);
  return verified == done ? 0 : 1;
}
