// Replays sent to the results server: raced again on its own copy of the level, a verified
// one marked on the boards and handed back, every other refused with its reason; and a
// server that shows verified results only. Each case runs on both back ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "race/race_state.h"
#include "race/replay_race.h"
#include "race_test_support.h"
#include "server_test_support.h"

namespace {

const std::string KeptReplay = std::string(VONTEL_TEST_FIXTURES) + "/replays/winding.rpl";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string LogPath() {
  return TestOutputDir() + "/server_replay_" + std::to_string(getpid()) + ".log";
}

HttpAnswer PostReplay(int port, const std::string& name, const std::string& body) {
  return RawRequest(port, "POST /vontel2/replay?name=" + name + " HTTP/1.0\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
}

std::string Rewritten(const std::string& bytes, void (*change)(Replay&)) {
  Replay r;
  ReplayReadError error;
  EXPECT_TRUE(ReadReplay(bytes, r, error)) << error.Message;
  change(r);
  return WriteReplay(r);
}

class ServerReplays : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The course the kept run was recorded on; its name line uploads as "Test".
    WriteWindingLevel("level1");
    levels = Dir.path + "/data";
    replay = ReadAll(KeptReplay);
    ASSERT_FALSE(replay.empty());
  }
  void TearDown() override {
    if (GetParam() == "postgresql") DropPostgresDatabase();
  }
  std::string Database() {
    if (GetParam() == "sqlite") {
      std::string path = Dir.path + "/results.db";
      return "sqlite:" + path;
    }
    std::string why;
    std::string db = FreshPostgresDatabase(why);
    EXPECT_FALSE(db.empty()) << why;
    return db;
  }
  TempDir Dir;
  std::string levels, replay;
};

TEST_P(ServerReplays, ARecordedRunIsVerifiedAndEveryOtherRefusedWithItsReason) {
  ServerProcess server({"--db", Database(), "--levels", levels}, LogPath());
  int port = server.Port();
  // The replay verifies a stored result: none yet.
  HttpAnswer a = PostReplay(port, "Anna", replay);
  EXPECT_EQ(a.Status, 409) << a.Body;
  ASSERT_EQ(Get(port, "/vontel2/import.php3?mirvak+Test+Bob+40").Status, 200);
  ASSERT_EQ(Get(port, "/vontel2/import.php3?mirvak+Test+Anna+62").Status, 200);
  // Bob's faster time is on the board unverified: Anna's run ranks second.
  a = PostReplay(port, "ANNA", replay);
  EXPECT_EQ(a.Status, 200) << a.Body;
  EXPECT_EQ(a.Body, "verified, rank 2\n");

  // An edited course has another digest.
  std::string edited = replay;
  {
    Heightmap[160 * 320 + 100] ^= 1;
    std::string digest = CourseDigest(7, LevelGrids);
    Heightmap[160 * 320 + 100] ^= 1;
    size_t at = edited.find("level ") + 6;
    edited.replace(at, 64, digest);
  }
  std::string noKeys = Rewritten(replay, [](Replay& r) { r.Events.clear(); });
  std::string faster = Rewritten(replay, [](Replay& r) {
    r.RaceTicks = 760;
    r.StoredSeconds = StoredSecondsForTicks(760);
  });
  std::string garbled = replay;
  garbled[garbled.find("+U")] = '*';
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"edited level", edited, 404},
                                         {"truncated", replay.substr(0, replay.size() / 2), 400},
                                         {"garbled", garbled, 400},
                                         {"not a replay", "hello\n", 400},
                                         {"60 KiB of it", replay + std::string(60000, 'x'), 400},
                                         {"claims a faster time", faster, 422},
                                         {"never finishes", noKeys, 422}}) {
    // A run that never finishes is given up at the tick limit: the answer comes.
    HttpAnswer refused = PostReplay(port, "Anna", c.body);
    EXPECT_EQ(refused.Status, c.status) << c.what << ": " << refused.Body;
    // One line with the reason.
    EXPECT_EQ(refused.Body.find('\n'), refused.Body.size() - 1) << c.what;
  }

  // The board marks the verified result; the level page lists it with its replay.
  HttpAnswer front = Get(port, "/vontel2/");
  EXPECT_EQ(front.Body.find("Bob <span class=\"verified\""), std::string::npos);
  EXPECT_NE(front.Body.find("Anna <span class=\"verified\""), std::string::npos);
  HttpAnswer page = Get(port, "/vontel2/level?name=Test");
  EXPECT_NE(page.Body.find("Verified runs"), std::string::npos);
  EXPECT_NE(page.Body.find("/vontel2/replay?level=Test&amp;name=Anna"), std::string::npos);
  HttpAnswer file = Get(port, "/vontel2/replay?level=Test&name=anna");
  EXPECT_EQ(file.Status, 200);
  EXPECT_NE(file.Head.find("filename=\"Test-anna.rpl\""), std::string::npos) << file.Head;
  EXPECT_EQ(file.Body, Rewritten(replay, [](Replay&) {}));
  EXPECT_EQ(Get(port, "/vontel2/replay?level=Test&name=Bob").Status, 404);

  // A faster time of Anna's (unverified) drops the mark of the old one.
  ASSERT_EQ(Get(port, "/vontel2/import.php3?mirvak+Test+Anna+50").Status, 200);
  EXPECT_EQ(Get(port, "/vontel2/replay?level=Test&name=Anna").Status, 404);
  EXPECT_EQ(PostReplay(port, "Anna", replay).Status, 409);
}

TEST_P(ServerReplays, VerifiedOnlyShowsNoForgedResultOnAnyPage) {
  ServerProcess server({"--db", Database(), "--levels", levels, "--verified-only"}, LogPath());
  int port = server.Port();
  ASSERT_EQ(Get(port, "/vontel2/import.php3?mirvak+Test+Forger+1").Status, 200);
  ASSERT_EQ(Get(port, "/vontel2/import.php3?mirvak+Test+Anna+62").Status, 200);
  HttpAnswer a = PostReplay(port, "Anna", replay);
  EXPECT_EQ(a.Body, "verified, rank 1\n");
  for (const char* target : {"/vontel2/", "/vontel2/level?name=Test"}) {
    HttpAnswer page = Get(port, target);
    EXPECT_EQ(page.Status, 200) << target;
    EXPECT_EQ(page.Body.find("Forger"), std::string::npos) << target;
    EXPECT_NE(page.Body.find("Anna"), std::string::npos) << target;
    EXPECT_NE(page.Body.find("1 player"), std::string::npos) << target;
  }
  EXPECT_EQ(Get(port, "/vontel2/replay?level=Test&name=Forger").Status, 404);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ServerReplays, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// The one request with a body: its length given first and bounded, on no other route.
TEST(ServerReplayBodies, OnlyTheReplayRouteTakesABodyOfBoundedLength) {
  TempDir dir;
  ServerProcess server({"--db", "sqlite:" + dir.path + "/r.db"}, LogPath());
  int port = server.Port();
  HttpAnswer big = RawRequest(port, "POST /vontel2/replay?name=Anna HTTP/1.0\r\n"
                                    "Content-Length: 70000\r\n\r\n");
  EXPECT_EQ(big.Status, 413) << big.Body;
  HttpAnswer chunked = RawRequest(port, "POST /vontel2/replay?name=Anna HTTP/1.1\r\n"
                                        "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.Status, 411) << chunked.Body;
  HttpAnswer onImport = RawRequest(port, "GET /vontel2/import.php3?mirvak+Test+Anna+62 HTTP/1.0\r\n"
                                         "Content-Length: 3\r\n\r\nabc");
  EXPECT_EQ(onImport.Status, 413) << onImport.Body;
  // A server without levels checks no replays.
  EXPECT_EQ(PostReplay(port, "Anna", "x").Status, 503);
}

}  // namespace
