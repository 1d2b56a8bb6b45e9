// What an administrator decides: results removed with "vontel-results admin", and the
// levels a server takes results for (--levels).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "race/level_file.h"
#include "server_test_support.h"

namespace {

std::string LogPath() {
  return TestOutputDir() + "/server_admin_" + std::to_string(getpid()) + ".log";
}

std::string FreshSqlite() {
  std::string path = "/tmp/vontel_admin_test_" + std::to_string(getpid()) + ".db";
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  return "sqlite:" + path;
}

// Runs "vontel-results admin ..." and returns its exit status; its output in `out`.
int Admin(const std::vector<std::string>& args, std::string& out) {
  std::string command = VONTEL_RESULTS_SERVER " admin";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  out.clear();
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerAdmin, RemovalsShowOnTheRunningServersPages) {
  std::string why;
  std::string db = FreshPostgresDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  {
    ServerProcess server({"--db", db}, LogPath());
    for (const char* q : {"Upper+Anna+80", "Upper+Forger+5", "Invented+Bob+9"})
      ASSERT_EQ(Get(server.Port(), std::string("/vontel2/import.php3?mirvak+") + q).Status, 200);
    ASSERT_NE(Get(server.Port(), "/vontel2/").Body.find("Forger"), std::string::npos);
    std::string out;
    EXPECT_EQ(Admin({"--db", db, "remove-player", "FORGER"}, out), 0) << out;
    EXPECT_EQ(out, "Removed 1 result.\n");
    EXPECT_EQ(Admin({"--db", db, "remove-level", "Invented"}, out), 0) << out;
    EXPECT_EQ(Admin({"--db", db, "remove-level", "Invented"}, out), 1) << out;
    EXPECT_EQ(Admin({"--db", db, "frobnicate"}, out), 2);
    // The pages are built afresh within a second.
    std::string page;
    for (int i = 0; i < 30; i++) {
      page = Get(server.Port(), "/vontel2/").Body;
      if (page.find("Forger") == std::string::npos && page.find("Invented") == std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(page.find("Forger"), std::string::npos);
    EXPECT_EQ(page.find("Invented"), std::string::npos);
    EXPECT_NE(page.find("Anna"), std::string::npos);
  }
  DropPostgresDatabase();

  // SQLite: the running server holds the file, and the command says so.
  std::string file = FreshSqlite();
  ServerProcess server({"--db", file}, LogPath());
  ASSERT_EQ(Get(server.Port(), "/vontel2/import.php3?mirvak+Upper+Anna+80").Status, 200);
  std::string out;
  EXPECT_EQ(Admin({"--db", file, "remove-player", "anna"}, out), 1);
  EXPECT_NE(out.find("stop it first"), std::string::npos) << out;
  server.Stop();
  EXPECT_EQ(Admin({"--db", file, "remove-result", "Upper", "ANNA"}, out), 0) << out;
}


TEST(ServerLevels, OnlyTheLevelsOfItsLevelFilesTakeResults) {
  std::string dir = TestOutputDir() + "/levels_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0755);
  // Line 1 open (1) or locked (0), line 2 the level's name; stored scrambled as the game
  // stores them. The server reads no further.
  auto write = [&](const std::string& file, const std::string& open, const std::string& name) {
    std::ofstream out(dir + "/" + file, std::ios::binary);
    out << ScrambleLine(open) << "\r\n" << ScrambleLine(name) << "\r\n";
  };
  write("level1.dcc", "1", "Upper River");
  write("level2.dcc", "0", "Caf\xE9 Noir");  // locked here, open for some player
  write("notes.dcc", "1", "Invented");       // not a level file's name

  ServerProcess server({"--db", FreshSqlite(), "--levels", dir}, LogPath());
  struct Case {
    std::string level;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"Upper", 200}, {"Caf%E9", 200}, {"%20Upper%A0", 200},
                                         {"Invented", 404}, {"upper", 404}, {"River", 404}}) {
    HttpAnswer a = Get(server.Port(), "/vontel2/import.php3?mirvak+" + c.level + "+Anna+83");
    EXPECT_EQ(a.Status, c.status) << c.level << ": " << a.Body;
    if (c.status == 404) EXPECT_NE(a.Body.find("no level named"), std::string::npos) << a.Body;
  }
  // Without level files there is nothing to take results for: the server does not start.
  EXPECT_THROW(ServerProcess({"--db", FreshSqlite(), "--levels", dir + "/none"}, LogPath()),
               std::runtime_error);
  for (const char* f : {"level1.dcc", "level2.dcc", "notes.dcc"}) unlink((dir + "/" + f).c_str());
  rmdir(dir.c_str());
}

}  // namespace
