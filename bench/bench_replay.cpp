// Verified replays per second: the autopilot's run on every level of a generated data set
// is recorded once; then the replays are verified from their bytes (read, level found by
// digest, raced again to the end, time compared) over and over, on one core.
// Then, when the results server is built, the same replays go to a vontel-results started
// with --levels on the data set: each level's result is stored by GET, and the replays are
// posted over loopback by two clients for 3 s (the server races one at a time).
// Usage: bench_replay [--save DIR]   (DIR receives the replays as level<n>.rpl)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#ifdef VONTEL_RESULTS_SERVER
#include <csignal>
#include <sys/wait.h>

#include <atomic>
#include <thread>

#include "core/percent_encoding.h"
#include "support/loopback.h"
#include "support/raw_http.h"
#include "race/level_file.h"
#endif

#include "race/race_simulator.h"
#include "race/race_sounds.h"
#include "race/replay_file.h"
#include "race/replay_race.h"

namespace fs = std::filesystem;

#ifdef VONTEL_RESULTS_SERVER
namespace {

// The first word of the level's name line: what the game uploads for it.
std::string UploadName(const std::string& path) {
  LevelFileReader file;
  OpenLevelFile(file, path);
  ReadAvailableLine(file);
  std::string line = ReadPlainLine(file);
  size_t begin = line.find_first_not_of(" \t");
  size_t end = line.find_first_of(" \t", begin);
  return line.substr(begin, end == std::string::npos ? end : end - begin);
}

void BenchThroughHttp(const std::vector<std::string>& replays, const std::vector<int>& numbers,
                      const std::vector<int>& seconds, double meanSeconds) {
  int port = FreePort();
  std::string db = "sqlite:" + (fs::current_path() / "results.db").string();
  std::string levels = (fs::current_path() / "data").string();
  pid_t server = fork();
  if (server == 0) {
    std::string listen = "127.0.0.1:" + std::to_string(port);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
    execl(VONTEL_RESULTS_SERVER, VONTEL_RESULTS_SERVER, "--listen", listen.c_str(), "--db",
          db.c_str(), "--levels", levels.c_str(), "--rate-limit", "0", (char*)nullptr);
    _exit(127);
  }
  for (int i = 0; i < 500 && Get(port, "/vontel2/ping").Status != 200; i++) usleep(20000);
  std::vector<std::string> posts;
  for (size_t i = 0; i < replays.size(); i++) {
    std::string level = EncodeQueryItem(UploadName("data/level" + std::to_string(numbers[i]) + ".dcc"));
    RawRequest(port, "GET /vontel2/import.php3?mirvak+" + level + "+Bench+" +
                   std::to_string(seconds[i]) + " HTTP/1.0\r\n\r\n");
    posts.push_back("POST /vontel2/replay?name=Bench HTTP/1.0\r\nContent-Length: " +
                    std::to_string(replays[i].size()) + "\r\n\r\n" + replays[i]);
  }
  std::atomic<int> verified{0}, done{0};
  auto t0 = std::chrono::steady_clock::now();
  auto client = [&](size_t first) {
    for (size_t i = first; std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3); i++) {
      if (RawRequest(port, posts[i % posts.size()]).Status == 200) verified++;
      done++;
    }
  };
  std::thread a(client, 0), b(client, posts.size() / 2);
  a.join();
  b.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::printf("through HTTP: verified %d of %d posted replays in %.2f s: %.0f per second "
              "(%.0f per second scaled to 100 s races)\n",
              verified.load(), done.load(), elapsed, done / elapsed,
              done / elapsed * meanSeconds / 100.0);
}

}  // namespace
#endif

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
  std::vector<int> numbers, storedSeconds;
  double raceSeconds = 0;
  for (const ReplayLevel& level : catalog.Levels) {
    RecordedRun recorded = RecordAutopilotRace(level);
    const RaceSimResult& run = recorded.Run;
    if (!run.Finished) continue;
    replays.push_back(WriteReplay(recorded.Recorded));
    raceSeconds += run.RaceSeconds;
    numbers.push_back(level.Number);
    storedSeconds.push_back(run.StoredSeconds);
    std::printf("level %d: %.2f s race, %d key events, replay %zu bytes\n", level.Number,
                run.RaceSeconds, (int)recorded.Recorded.Events.size(), replays.back().size());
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
#ifdef VONTEL_RESULTS_SERVER
  BenchThroughHttp(replays, numbers, storedSeconds, meanSeconds);
#endif
  fs::remove_all(dir, error);
  return verified == done ? 0 : 1;
}
