// vontel-results: stores the results the game uploads and serves the leaderboard.
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

#include "admin.h"
#include "command_line.h"
#include "http_front.h"
#include "known_levels.h"
#include "replay_route.h"
#include "result_store.h"

// With admin as the first argument the remaining arguments go to RunAdmin and no server starts;
// otherwise the order is options, signals, descriptor limit, levels, store, then serving until a
// stop signal.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "admin")
    return RunAdmin(std::vector<std::string>(argv + 2, argv + argc));
  ServerOptions options;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "vontel-results: %s\n%s", error.c_str(), UsageText().c_str());
    // Status 2 marks a bad command line; every failure after it parsed returns 1.
    return 2;
  }
  if (options.Help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }

  // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread
  // inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a connection the client already closed then fails with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Every open connection is a descriptor: take as many as the system allows us.
  rlimit files{};
  // Only the soft limit is raised, up to the hard limit; a failing setrlimit leaves it as it was.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // An unreadable, damaged or empty level directory stops the server before the database is
  // opened.
  if (!options.LevelsDir.empty() && !LoadKnownLevels(options.LevelsDir, options.Levels, error)) {
    std::fprintf(stderr, "vontel-results: %s\n", error.c_str());
    return 1;
  }
  if (!options.LevelsDir.empty()) {
    // Each level's course, read once: replays sent in are raced on these.
    options.Replays = std::make_shared<ReplayCheck>();
    LoadReplayCheck(options.LevelsDir, *options.Replays);
    // Levels whose course could not be read are reported but do not stop the server.
    for (const std::string& problem : options.Replays->Catalog.Problems)
      std::fprintf(stderr, "vontel-results: no replays for this level: %s\n", problem.c_str());
  }

  std::unique_ptr<ResultStore> store;
  try {
    store = OpenResultStore(options.Database, options.Threads, options.Durable,
                            options.AsyncCommit);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vontel-results: %s\n", e.what());
    return 1;
  }
  store->VerifiedOnly = options.VerifiedOnly;

  // Waits in sigwait for SIGTERM or SIGINT, which stay blocked in every other thread, and then
  // asks the server to stop.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (signal == SIGTERM || signal == SIGINT) {
      std::fprintf(stderr, "vontel-results: stopping\n");
      StopResultsServer();
    }
  });

  // The callback writes the start line: a directory with 12 levels adds ", 12 levels from" and the
  // directory, and durable commits are named in place of asynchronous ones when both are set.
  bool bound = RunResultsServer(options, *store, [&] {
    std::string levels = options.LevelsDir.empty()
        ? "" : ", " + std::to_string(options.Levels.size()) + " levels from " + options.LevelsDir;
    std::fprintf(stderr, "vontel-results: listening on http://%s:%d/vontel2/ with %s%s%s%s\n",
                 options.Host.c_str(), options.Port, options.Database.c_str(), levels.c_str(),
                 options.VerifiedOnly ? ", verified results only" : "",
                 options.Durable ? ", durable commits"
                 : options.AsyncCommit ? ", asynchronous commits" : "");
  });
  if (!bound) {
    std::fprintf(stderr, "vontel-results: cannot listen on %s:%d\n", options.Host.c_str(),
                 options.Port);
    // The waiter is still blocked in sigwait, so it is sent SIGTERM itself to let the join return.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 1;
  }
  waiter.join();
  // The store is closed only after the waiter has ended, before the final line is written.
  store.reset();
  std::fprintf(stderr, "vontel-results: stopped\n");
  return 0;
}
