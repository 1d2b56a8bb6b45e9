// Start-up time: from exec of the game to the first picture it presents that is not all
// black, over several starts. The game runs as it ships (bin/vontel of this build, a data
// set made by bin/datagen, detail level chosen so no setup dialog comes first), with the
// present probe (present_probe.so beside this program) loaded to see the picture arrive.
// Needs an X server (make bench runs it under Xvfb).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

long long MonotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Line 2 of the configuration is the detail level; 0 would open the setup dialog.
bool ChooseDetail(const fs::path& config) {
  std::ifstream in(config, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str(), out;
  size_t line = 0, start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    std::string current = all.substr(start, end == std::string::npos ? end : end - start + 1);
    if (++line == 2) current = "2\r\n";
    out += current;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::ofstream(config, std::ios::binary) << out;
  return true;
}

// One start: the seconds from exec to the first picture, or a negative number.
double OneStart(const fs::path& game, const fs::path& dir, const fs::path& probe) {
  fs::path first = dir / "first_present";
  fs::remove(first);
  std::fflush(stdout);  // the child must not print what the parent has buffered
  long long start = MonotonicNs();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("LD_PRELOAD", probe.c_str(), 1);
    setenv("PRESENT_PROBE_FIRST", first.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(game.c_str(), game.c_str(), (char*)nullptr);
    _exit(127);
  }
  double seconds = -1;
  for (int k = 0; k < 10000; ++k) {  // at most 20 s
    std::ifstream in(first);
    long long at = 0;
    if (in >> at) {
      seconds = (at - start) / 1e9;
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGTERM);
  for (int k = 0; k < 500 && waitpid(child, nullptr, WNOHANG) != child; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  fs::path bin = self.parent_path().parent_path() / "bin";
  fs::path game = bin / "vontel", generator = bin / "datagen";
  fs::path probe = self.parent_path() / "present_probe.so";
  for (const fs::path& needed : {game, generator, probe})
    if (!fs::exists(needed)) {
      std::fprintf(stderr, "bench_startup: %s is missing; build it first\n", needed.c_str());
      return 2;
    }
  fs::path dir = MakeTempDir("bench-startup");
  std::string command = "'" + generator.string() + "' '" + (dir / "data").string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0 || !ChooseDetail(dir / "data" / "vontel.cfg")) {
    std::fprintf(stderr, "bench_startup: no data set could be made in %s\n", dir.c_str());
    fs::remove_all(dir, error);
    return 1;
  }
  int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> times;
  for (int k = 0; k < starts; ++k) {
    double seconds = OneStart(game, dir, probe);
    if (seconds < 0) {
      std::fprintf(stderr, "bench_startup: start %d showed no picture\n", k + 1);
      continue;
    }
    times.push_back(seconds);
    std::printf("start %d: first picture after %.3f s\n", k + 1, seconds);
  }
  fs::remove_all(dir, error);
  if (times.empty()) return 1;
  std::sort(times.begin(), times.end());
  std::printf("exec to first picture: median %.3f s, fastest %.3f s, slowest %.3f s (%zu starts)\n",
              times[times.size() / 2], times.front(), times.back(), times.size());
  return 0;
}
