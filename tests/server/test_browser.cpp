// The leaderboard in a real browser: headless Chromium loads the page from the server;
// the test reads the DOM and keeps screenshots at a phone's and a desktop's width in
// the test output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "server_test_support.h"

namespace {

// Runs headless Chromium under a 90 s limit, drops its standard error, and returns all of its
// standard output. The result is empty when popen fails. The profile directory keeps its state
// inside the test output folder.
std::string Chromium(const std::string& profile, const std::string& args) {
  std::string command = "timeout 90 chromium --headless --no-sandbox --disable-gpu "
                        "--no-first-run --hide-scrollbars --user-data-dir=" + profile + " " +
                        args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

// Checks the PNG signature's "PNG" bytes. It then reads width and height as big-endian 32-bit
// values at offsets 16 and 20 of the header.
bool PngOfSize(const std::string& path, int& width, int& height) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[24];
  if (!f.read(reinterpret_cast<char*>(h), 24) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
    return false;
  width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

TEST(Browser, LeaderboardShowsLevelsNamesAndTimes) {
  // A fresh SQLite file per process, removed first in case an earlier run left one.
  std::string db = "/tmp/vontel_browser_test_" + std::to_string(getpid()) + ".db";
  unlink(db.c_str());
  ServerProcess server({"--db", "sqlite:" + db}, TestOutputDir() + "/browser_server.log");
  // The items arrive already encoded: %3Cscript%3E is "<script>", Jo%2BJo%26Co is "Jo+Jo&Co", and
  // Caf%E9 carries a single Windows-1252 byte.
  const char* results[] = {
      "Upper+Anna+83",        "Upper+Bob+80",          "Upper+Cid+605",
      "Canyon+Anna+4000",     "Canyon+%3Cscript%3E+61", "Delta+Jo%2BJo%26Co+125",
      "Delta+Caf%E9+130",     "Canyon+Dee+59",
  };
  for (const char* r : results)
    ASSERT_EQ(Get(server.Port(), std::string("/vontel2/import.php3?mirvak+") + r).Status, 200) << r;

  std::string profile = TestOutputDir() + "/chromium-profile";
  std::string url = "http://" + server.Address() + "/vontel2";
  std::string dom = Chromium(profile, "--dump-dom " + url);
  ASSERT_NE(dom.find("Vontel results"), std::string::npos) << dom.substr(0, 500);
  // 4000 s shows as 66:40 (66 × 60 + 40) and 59 s as 0:59. The Windows-1252 byte comes back as
  // UTF-8, and & and < come back escaped.
  for (const char* text : {">Upper<", ">Canyon<", ">Delta<", ">Anna<", ">Bob<", ">1:23<",
                           ">1:20<", ">10:05<", ">66:40<", ">0:59<", ">Jo+Jo&amp;Co<",
                           ">Caf\xC3\xA9<", ">&lt;script&gt;<", "Latest results"})
    EXPECT_NE(dom.find(text), std::string::npos) << text;
  // The script a player named himself was shown as text, not run as a script element.
  EXPECT_EQ(dom.find("<script>"), std::string::npos);
  // Levels in name order, best first within a level.
  EXPECT_LT(dom.find(">Canyon<"), dom.find(">Delta<"));
  // Canyon, then Delta, then Upper is name order; Bob's 80 s comes before Anna's 83 s.
  EXPECT_LT(dom.find(">Delta<"), dom.find(">Upper<"));
  EXPECT_LT(dom.find(">1:20<"), dom.find(">1:23<"));

  std::string level = Chromium(profile, "--dump-dom 'http://" + server.Address() +
                                            "/vontel2/level?name=Canyon'");
  EXPECT_NE(level.find(">&lt;script&gt;<"), std::string::npos) << level.substr(0, 300);
  // Canyon has results from Anna, the script name and Dee, hence three players.
  EXPECT_NE(level.find("3 players"), std::string::npos);

  // Each screenshot must match the requested window size exactly.
  for (auto [name, size] : {std::pair{"phone", "390,844"}, std::pair{"desktop", "1280,800"}}) {
    std::string png = TestOutputDir() + "/leaderboard_" + name + ".png";
    unlink(png.c_str());
    Chromium(profile, "--window-size=" + std::string(size) + " --screenshot=" + png + " " + url);
    int w = 0, h = 0;
    ASSERT_TRUE(PngOfSize(png, w, h)) << png;
    EXPECT_EQ(std::to_string(w) + "," + std::to_string(h), size);
  }
  // The SQLite write-ahead log and shared-memory files beside the database are removed as well.
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((db + suffix).c_str());
}

}  // namespace
