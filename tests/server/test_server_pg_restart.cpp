// PostgreSQL restarted (fast and immediate) and one of its backends killed while results
// keep arriving: every result answered as stored is in the database afterwards, and the
// clients see no more than one failure per restart. The cluster is the test's own, since
// restarting the shared one would break the other tests' connections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pqxx/pqxx>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server_test_support.h"

namespace {

// Runs a PostgreSQL cluster private to this process through the script named by VONTEL_PG_CLUSTER.
// The connection string is the first line of the state file the script's "start" writes, and it
// stays empty when start fails, which the test asserts on before going further.
class OwnCluster {
 public:
  // The state path carries the process id, so two test processes running at once use different
  // state files.
  OwnCluster() : state_(std::string(VONTEL_BINARY_DIR) + "/server-pg-restart-" + std::to_string(getpid())) {
    if (Run("start") != 0) return;
    std::ifstream file(state_);
    std::getline(file, connection_);
  }
  // Stop is run even when start failed.
  ~OwnCluster() { Run("stop"); }
  const std::string& Connection() const { return connection_; }
  int Run(const std::string& action) {
    // The script's standard output goes to stderr; its messages stay out of the test's stdout.
    std::string command = "bash " VONTEL_PG_CLUSTER " " + action + " " + state_ + " >&2";
    // Returns the raw std::system status; the test treats only 0 as success.
    return std::system(command.c_str());
  }

 private:
  std::string state_, connection_;
};

TEST(PostgresRestart, NothingAnsweredAsStoredIsLost) {
  OwnCluster cluster;
  ASSERT_FALSE(cluster.Connection().empty());
  ServerProcess server({"--db", cluster.Connection(), "--rate-limit", "0", "--threads", "4"},
                       TestOutputDir() + "/server_pg_restart.log");

  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::set<std::string> stored;
  // failures counts every answer not taken as stored, while failed keeps the text of only the
  // first five.
  int failures = 0, total = 0;
  std::vector<std::string> failed;
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; c++)
    clients.emplace_back([&, c] {
      for (int i = 0; !stop; i++) {
        // Names are unique per client and iteration (client 2's ninth import is "P2x8"), so each
        // stored answer stands for exactly one row the database must hold afterwards.
        std::string player = "P" + std::to_string(c) + "x" + std::to_string(i);
        HttpAnswer a = Get(server.Port(), "/vontel2/import.php3?mirvak+Upper+" + player + "+77");
        // The lock is taken after the request returns, so the four requests run concurrently and
        // only the bookkeeping is serialized.
        std::lock_guard<std::mutex> lock(mutex);
        total++;
        if (a.Status == 200 && a.Body.find(" stored, ") != std::string::npos)
          stored.insert(player);
        else if (++failures <= 5)
          failed.push_back(std::to_string(a.Status) + " " + a.Body);
      }
    });
  // The 700 ms pauses let imports arrive before, between and after the three disruptions.
  auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); };
  pause();
  EXPECT_EQ(cluster.Run("restart fast"), 0);
  pause();
  EXPECT_EQ(cluster.Run("restart immediate"), 0);
  pause();
  EXPECT_EQ(cluster.Run("kill-backend"), 0);
  pause();
  stop = true;
  // All clients are joined before the shared sets and counters are read without the lock.
  for (auto& t : clients) t.join();
  EXPECT_EQ(server.Stop(), 0);

  pqxx::connection c(cluster.Connection());
  pqxx::read_transaction w(c);
  std::set<std::string> found;
  for (const pqxx::row& r : w.exec("SELECT player FROM best_times WHERE level = 'Upper'"))
    found.insert(r[0].as<std::string>());
  int lost = 0;
  for (const std::string& player : stored) lost += found.count(player) == 0;
  EXPECT_EQ(lost, 0) << "of " << stored.size();
  // Three disruptions at one failure each allow at most three.
  EXPECT_LE(failures, 3) << "of " << total;
  for (const std::string& f : failed) std::printf("not stored: %s\n", f.c_str());
  // A floor on stored results keeps "nothing lost" from passing when almost nothing was sent.
  EXPECT_GT(stored.size(), 100u);
  RecordProperty("imports", total);
  RecordProperty("failures", failures);
  std::printf("%d imports, %zu answered as stored, %d lost, %d failed\n", total, stored.size(), lost, failures);
}

}  // namespace
