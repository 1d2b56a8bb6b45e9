// Results server throughput on loopback: imports per second and page views per second
// with SQLite and with PostgreSQL, each beside the same server answering a fixed text
// (/vontel2/ping) in the same run; each back end as it starts by default, and SQLite with
// --durable, PostgreSQL with --async-commit. Bounded: at most `Requests` requests and `Seconds`
// seconds per figure. PostgreSQL runs on a throw-away cluster of its own.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"

namespace {

constexpr int Requests = 20000;
constexpr double Seconds = 5.0;
constexpr int Clients = 4;  // client threads, each with one kept-alive connection

struct Server {
  pid_t pid = -1;
  int port = 0;
  Server(const std::string& db, const char* flag) {
    port = FreePort();
    pid = fork();
    if (pid == 0) {
      std::string listen = "127.0.0.1:" + std::to_string(port);
      if (!std::getenv("BENCH_SERVER_LOG")) freopen("/dev/null", "w", stderr);
      execl(VONTEL_RESULTS_SERVER, VONTEL_RESULTS_SERVER, "--listen", listen.c_str(), "--db",
            db.c_str(), "--rate-limit", "0", flag,
            (char*)nullptr);
      _exit(127);
    }
    httplib::Client c("127.0.0.1", port);
    for (int i = 0; i < 500; i++) {
      if (auto r = c.Get("/vontel2/ping"); r && r->status == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "the server did not start with %s\n", db.c_str());
    std::exit(1);
  }
  ~Server() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// Requests per second: `Clients` threads send `target(n)` for n = 0, 1, ... until
// `Requests` are sent or `Seconds` have passed. Every answer must be 200.
double Rate(int port, const std::function<std::string(int)>& target) {
  std::atomic<int> next{0}, failed{0};
  auto start = std::chrono::steady_clock::now();
  auto until = start + std::chrono::duration<double>(Seconds);
  std::vector<std::thread> threads;
  for (int t = 0; t < Clients; t++)
    threads.emplace_back([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      c.set_url_encode(false);  // send the query as the game does
      for (;;) {
        int n = next++;
        if (n >= Requests || std::chrono::steady_clock::now() > until) {
          next--;
          break;
        }
        auto r = c.Get(target(n).c_str());
        if (!r || r->status != 200) failed++;
      }
    });
  for (auto& t : threads) t.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (failed) std::printf("  (%d of %d requests failed)\n", failed.load(), next.load());
  return next / elapsed;
}

// `flag`: nullptr, "--durable" or "--async-commit".
void Measure(const std::string& name, const std::string& db, const char* flag) {
  Server server(db, flag);
  static int round = 0;
  std::string tag = "r";
  tag += std::to_string(round++);
  double fixed1 = Rate(server.port, [](int) { return std::string("/vontel2/ping"); });
  double imports = Rate(server.port, [&](int n) {
    // Eight levels, a new player every time: each import is stored.
    return "/vontel2/import.php3?mirvak+Level" + std::to_string(n % 8) + "+" + tag + "P" +
           std::to_string(n) + "+" + std::to_string(60 + n % 997);
  });
  double pages = Rate(server.port, [](int n) {
    return n % 4 ? std::string("/vontel2/") : "/vontel2/level?name=Level" + std::to_string(n % 8);
  });
  // Pages while results keep arriving: most page views rebuild their page.
  double mixed = Rate(server.port, [&](int n) {
    return n % 2 ? std::string("/vontel2/")
                 : "/vontel2/import.php3?mirvak+Level" + std::to_string(n % 8) + "+" + tag +
                       "Q" + std::to_string(n) + "+" + std::to_string(60 + n % 997);
  });
  double fixed2 = Rate(server.port, [](int) { return std::string("/vontel2/ping"); });
  double fixed = (fixed1 + fixed2) / 2;
  std::string label = name;
  if (flag) label += std::string(" ") + flag;
  std::printf("%-26s fixed text %7.0f/s | imports %7.0f/s (%3.0f%%) | page views %7.0f/s "
              "(%3.0f%%) | imports and page views mixed 1:1 %7.0f/s (%3.0f%%)\n",
              label.c_str(), fixed, imports, 100 * imports / fixed, pages, 100 * pages / fixed,
              mixed, 100 * mixed / fixed);
  std::fflush(stdout);
}

}  // namespace

// With an argument, "sqlite" or "postgresql", only that back end is measured.
int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("loopback, %d client threads with kept-alive connections, at most %d requests "
              "or %.0f s per figure\n", Clients, Requests, Seconds);
  if (only.empty() || only == "sqlite") {
    for (const char* flag : {(const char*)nullptr, "--durable"}) {
      std::string file = "/tmp/vontel_bench_" + std::to_string(getpid()) + ".db";
      Measure("SQLite", "sqlite:" + file, flag);
      for (const char* suffix : {"", "-wal", "-shm"}) unlink((file + suffix).c_str());
    }
  }
  if (only == "sqlite") return 0;

  std::string state = "/tmp/vontel_bench_pg_" + std::to_string(getpid());
  std::string script = std::string(VONTEL_SOURCE_DIR) + "/tests/server/pg_cluster.sh";
  if (std::system(("bash " + script + " start " + state).c_str()) != 0) {
    std::printf("PostgreSQL: the cluster did not start\n");
    return 1;
  }
  std::ifstream f(state);
  std::string connection;
  std::getline(f, connection);
  // The second run starts on the first one's results.
  Measure("PostgreSQL", connection, nullptr);
  Measure("PostgreSQL", connection, "--async-commit");
  std::system(("bash " + script + " stop " + state).c_str());
  return 0;
}
