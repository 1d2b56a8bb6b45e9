// The results server under attack beside normal traffic, on loopback. While 1,000
// connections send one header byte every 3 s, 1,000 more send nothing, and 4 clients each
// send 100 MB of header lines, normal clients view the front page and import results (one
// connection per request, as the game does); it reports their latency and the server's
// resident memory. Then 128 clients without keep-alive fetch the front page as fast as
// they can: the longest request and how many took over 1 s.
// Attackers connect from 127.1.x.y, 25 to an address (under the default cap of 32);
// the server runs with its defaults otherwise (SQLite, 8 workers), rate limit off so the
// normal clients are never refused. The 128 clients each have an address of their own.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/process_memory.h"
#include "support/raw_http.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SlowCount = 1000, IdleCount = 1000, BulkyCount = 4;
constexpr size_t BulkyBytes = 100u << 20;
constexpr double AttackSeconds = 20.0;
constexpr int NormalClients = 4;
constexpr int StormClients = 128, StormRequests = 30000;
constexpr double StormSeconds = 15.0;

std::string AttackerAddress(int i) {
  return "127.1." + std::to_string(i / 25 / 250) + "." + std::to_string(i / 25 % 250 + 1);
}

// One request on a new connection, read to the end; its status (0: no answer).
int Request(int port, const std::string& target, const std::string& from = "127.0.0.1") {
  return RawRequestFrom(from, port, "GET " + target + " HTTP/1.0\r\n\r\n").Status;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * v.size()))];
}

// Connections that are kept open: each one the server closed is opened again.
struct Holders {
  std::vector<int> fds;
  std::vector<std::string> from;
  int port;
  long reopened = 0;
  Holders(int count, int first, int p) : port(p) {
    for (int i = 0; i < count; i++) {
      from.push_back(AttackerAddress(first + i));
      fds.push_back(ConnectFrom(from.back(), port));
    }
  }
  ~Holders() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  // Reopens the closed ones; with `trickle`, sends one header byte on each open one.
  void Round(bool trickle, size_t at) {
    static const std::string head = "GET /vontel2/ HTTP/1.1\r\nHost: x\r\nX-a: ";
    for (size_t i = 0; i < fds.size(); i++) {
      char c;
      ssize_t n = fds[i] < 0 ? 0 : recv(fds[i], &c, 1, MSG_DONTWAIT | MSG_PEEK);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        if (fds[i] >= 0) close(fds[i]);
        fds[i] = ConnectFrom(from[i], port);
        reopened++;
      }
      if (trickle && fds[i] >= 0) send(fds[i], &head[std::min(at, head.size() - 1)], 1, MSG_NOSIGNAL);
    }
  }
};

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  std::string db = "/tmp/vontel_bench_attack_" + std::to_string(getpid()) + ".db";
  int port = FreePort();
  pid_t server = fork();
  if (server == 0) {
    std::string listen = "127.0.0.1:" + std::to_string(port), dbArg = "sqlite:" + db;
    if (!std::getenv("BENCH_SERVER_LOG")) freopen("/dev/null", "w", stderr);
    execl(VONTEL_RESULTS_SERVER, VONTEL_RESULTS_SERVER, "--listen", listen.c_str(), "--db",
          dbArg.c_str(), "--rate-limit", "0", (char*)nullptr);
    _exit(127);
  }
  for (int i = 0; i < 500 && Request(port, "/vontel2/ping") != 200; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int i = 0; i < 200; i++)  // a board with something on it
    Request(port, "/vontel2/import.php3?mirvak+Level" + std::to_string(i % 20) + "+Seed" +
                      std::to_string(i) + "+" + std::to_string(60 + i));
  long startRss = ResidentKilobytes(server);

  std::atomic<bool> stop{false};
  long maxRss = startRss;
  std::thread memory([&] {
    while (!stop) {
      maxRss = std::max(maxRss, ResidentKilobytes(server));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  // The attack.
  Holders slow(SlowCount, 0, port), idle(IdleCount, SlowCount, port);
  long slowReopened = 0, idleReopened = 0;
  std::thread holders([&] {
    size_t round = 0;
    auto lastTrickle = Clock::now() - std::chrono::seconds(3);
    while (!stop) {
      bool trickle = Clock::now() - lastTrickle >= std::chrono::seconds(3);
      if (trickle) lastTrickle = Clock::now();
      slow.Round(trickle, round++);
      idle.Round(false, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    slowReopened = slow.reopened;
    idleReopened = idle.reopened;
  });
  std::atomic<size_t> bulkySent{0};
  std::vector<std::thread> bulky;
  for (int b = 0; b < BulkyCount; b++)
    bulky.emplace_back([&, b] {
      std::string lines;
      for (int k = 0; k < 2000; k++) lines += "X-Junk: aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
      size_t sent = 0;
      while (sent < BulkyBytes && !stop) {
        int fd = ConnectFrom(AttackerAddress(SlowCount + IdleCount + 25 * b), port);
        if (fd < 0) continue;
        std::string first = "GET /vontel2/ HTTP/1.1\r\n" + lines;
        ssize_t n = send(fd, first.data(), first.size(), MSG_NOSIGNAL);
        while (n > 0 && sent < BulkyBytes && !stop) {
          sent += n;
          n = send(fd, lines.data(), lines.size(), MSG_NOSIGNAL);
        }
        close(fd);
      }
      bulkySent += sent;
    });

  std::this_thread::sleep_for(std::chrono::seconds(2));  // the attack in place
  std::mutex mutex;
  std::vector<double> pageMs, importMs;
  int failures = 0;
  std::vector<std::thread> normal;
  auto until = Clock::now() + std::chrono::duration<double>(AttackSeconds);
  for (int c = 0; c < NormalClients; c++)
    normal.emplace_back([&, c] {
      for (int i = 0; Clock::now() < until; i++) {
        bool import = i % 2;
        std::string target = import ? "/vontel2/import.php3?mirvak+Level" + std::to_string(i % 20) +
                                          "+Normal" + std::to_string(c) + "+" + std::to_string(100 + i % 5000)
                                    : "/vontel2/";
        auto t0 = Clock::now();
        int status = Request(port, target);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::lock_guard<std::mutex> lock(mutex);
        if (status != 200) failures++;
        (import ? importMs : pageMs).push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  for (auto& t : normal) t.join();
  for (auto& t : bulky) t.join();
  long attackRss = maxRss;
  stop = true;
  holders.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long afterRss = ResidentKilobytes(server);

  std::printf("attack: %d slow (a byte every 3 s), %d idle, %d x %zu MB of headers (%zu MB sent in all)\n",
              SlowCount, IdleCount, BulkyCount, BulkyBytes >> 20, bulkySent.load() >> 20);
  std::printf("  attack connections the server closed and the attacker reopened: slow %ld, idle %ld\n",
              slowReopened, idleReopened);
  std::printf("  front page: %zu views, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", pageMs.size(),
              Percentile(pageMs, 0.5), Percentile(pageMs, 0.99), Percentile(pageMs, 1.0));
  std::printf("  import:     %zu imports, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", importMs.size(),
              Percentile(importMs, 0.5), Percentile(importMs, 0.99), Percentile(importMs, 1.0));
  std::printf("  failed normal requests: %d\n", failures);
  std::printf("  server memory: %ld MB at start, %ld MB at most under attack, %ld MB after\n",
              startRss / 1024, attackRss / 1024, afterRss / 1024);

  // Many clients without keep-alive.
  std::vector<double> stormMs;
  std::atomic<int> issued{0};
  int stormFailures = 0;
  std::vector<std::thread> storm;
  auto stormUntil = Clock::now() + std::chrono::duration<double>(StormSeconds);
  auto stormStart = Clock::now();
  for (int c = 0; c < StormClients; c++)
    storm.emplace_back([&, c] {
      std::string from = "127.2.0." + std::to_string(c + 1);  // each client its own address
      while (issued++ < StormRequests && Clock::now() < stormUntil) {
        auto t0 = Clock::now();
        int status = Request(port, "/vontel2/", from);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::lock_guard<std::mutex> lock(mutex);
        stormMs.push_back(ms);
        if (status != 200) stormFailures++;
      }
    });
  for (auto& t : storm) t.join();
  double stormSeconds = std::chrono::duration<double>(Clock::now() - stormStart).count();
  long over = std::count_if(stormMs.begin(), stormMs.end(), [](double ms) { return ms > 1000; });
  std::printf("%d clients without keep-alive: %zu front pages in %.1f s (%.0f/s), p99 %.1f ms, "
              "max %.1f ms, %ld over 1 s, %d failed\n",
              StormClients, stormMs.size(), stormSeconds, stormMs.size() / stormSeconds,
              Percentile(stormMs, 0.99), Percentile(stormMs, 1.0), over, stormFailures);

  memory.join();
  kill(server, SIGTERM);
  auto t0 = Clock::now();
  waitpid(server, nullptr, 0);
  std::printf("SIGTERM to exit: %.0f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((db + suffix).c_str());
  return 0;
}
