// Two servers on one PostgreSQL database under a steady import load from both sides: every
// result answered as stored is there, each player is kept once per level (also when two
// servers first see the same name in different capitals at the same moment), and the
// ranks and player counts agree with a count over all rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "server_test_support.h"

namespace {

TEST(SharedDatabase, TwoServersKeepOneConsistentBoard) {
  std::string why;
  std::string db = FreshPostgresDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  std::string log = TestOutputDir() + "/server_shared_" + std::to_string(getpid()) + ".log";
  {
    ServerProcess a({"--db", db, "--rate-limit", "0"}, log);
    ServerProcess b({"--db", db, "--rate-limit", "0"}, log);
    const int ports[2] = {a.Port(), b.Port()};

    std::mutex mutex;
    std::map<std::string, int> best;  // "level/key" -> the best time answered as stored
    int failures = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; c++)
      clients.emplace_back([&, c] {
        for (int i = 0; i < 120; i++) {
          // Twelve players on three levels, each sent in its own capitals by each client.
          int player = (i * 7 + c) % 12, level = i % 3, seconds = 60 + (i * 37 + c * 11) % 300;
          std::string name = "Player" + std::to_string(player);
          if (c % 2) name = "PLAYER" + std::to_string(player);
          HttpAnswer r =
              Get(ports[(c + i) % 2], "/vontel2/import.php3?mirvak+L" + std::to_string(level) +
                                          "+" + name + "+" + std::to_string(seconds));
          std::lock_guard<std::mutex> lock(mutex);
          if (r.Status != 200) {
            failures++;
            continue;
          }
          std::string key = "L" + std::to_string(level) + "/player" + std::to_string(player);
          if (r.Body.find(" stored, ") != std::string::npos &&
              (!best.count(key) || seconds < best[key]))
            best[key] = seconds;
        }
      });
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures, 0);

    pqxx::connection conn(db);
    pqxx::read_transaction w(conn);
    // One row per player and level, under one spelling, holding the best time answered.
    std::map<std::string, int> rows;
    for (const pqxx::row& r : w.exec("SELECT level, lower(player), seconds FROM best_times")) {
      std::string key = r[0].as<std::string>() + "/" + r[1].as<std::string>();
      EXPECT_EQ(rows.count(key), 0u) << key << " twice";
      rows[key] = r[2].as<int>();
    }
    EXPECT_EQ(rows, best);
    EXPECT_EQ(w.exec1("SELECT COUNT(*) FROM players")[0].as<int>(), 12);
    for (const pqxx::row& r : w.exec("SELECT level, players FROM level_players"))
      EXPECT_EQ(r[1].as<int>(), w.exec_params1("SELECT COUNT(*) FROM best_times WHERE level = $1",
                                               r[0].as<std::string>())[0]
                                    .as<int>());
    // Each server's answer for a player agrees with a count over the rows.
    for (int port : ports) {
      HttpAnswer r = Get(port, "/vontel2/import.php3?mirvak+L0+player3+86399");
      int faster =
          w.exec1(
               "SELECT COUNT(*) FROM best_times WHERE level = 'L0' AND seconds < "
               "(SELECT seconds FROM best_times WHERE level = 'L0' AND lower(player) = 'player3')")
              [0]
                  .as<int>();
      EXPECT_NE(r.Body.find("rank " + std::to_string(faster + 1) + " of 12 on L0."),
                std::string::npos)
          << r.Body;
    }
  }
  DropPostgresDatabase();
}

}  // namespace
