// The real server program over HTTP: the game's own upload, the error answers, the
// limits, and results that outlive a killed server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "result_store.h"
#include "screens/level_map.h"
#include "screens/link_dialog.h"
#include "screens/upload.h"
#include "dialog_lines.h"
#include "server_test_support.h"

namespace {

std::string LogPath() { return TestOutputDir() + "/server_" + std::to_string(getpid()) + ".log"; }

// Returns a bare path, not a "sqlite:" address, so callers add the prefix. The database and its
// -wal and -shm files are removed first. Every call in one process yields the same path, so each
// call also empties the previous test's database.
std::string SqliteFile() {
  std::string path = "/tmp/vontel_http_test_" + std::to_string(getpid()) + ".db";
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  return path;
}


// Each test gets its own server on an emptied SQLite file, with the game's ResultsHost pointed at
// it. Message boxes are collected in `boxes` instead of being shown.
class GameUpload : public ::testing::Test {
 protected:
  // Initialised when the fixture is built, before SetUp, so the server below always starts on the
  // emptied file.
  std::string db = SqliteFile();
  std::unique_ptr<ServerProcess> server;
  std::vector<std::string> boxes;
  void SetUp() override {
    // Started before anything else because ResultsHost needs its address.
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", "sqlite:" + db},
                                             LogPath());
    ResultsHost = server->Address();
    LevelInfoComplete = true;  // the level's information was read whole
    Form8 = new TForm8();
    NMHTTP1.OnIdle = [] {};
    NMHTTP1.TimeoutMilliseconds = 20000;
    // Answering Ok lets a failure box return at once; tests then check that `boxes` is empty or
    // holds exactly one text.
    MessageBoxHook = [this](const std::string& text, const std::string&, MsgButtons) {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
  }
  void TearDown() override {
    // Cleared before the fixture goes away because the hook captures `this`.
    MessageBoxHook = nullptr;
    delete Form8;
    Form8 = nullptr;
    server.reset();
  }
  // Sets the level, name and time the game would send, then runs the game's own upload.
  void Upload(const std::string& level, const std::string& name, const std::string& time) {
    LevelName = level;
    BestName = name;
    BestTimeText = time;
    UploadResult();
  }
};

// The time 83 s is shown as 1:23. "Anna Maria" is answered as "Anna" and "Upper River" as "Upper",
// as the expected lines show.
TEST_F(GameUpload, ExampleResultIsStoredAndAnswered) {
  Upload("Upper River", "Anna Maria", "83");
  std::vector<std::string> lines = DialogLines();
  ASSERT_GE(lines.size(), 3u);
  // The server's answer is the last dialog line; this success text stands two lines above it.
  EXPECT_EQ(lines[lines.size() - 3], "Update sucessfull.");
  EXPECT_EQ(lines.back(), "Return: Anna 1:23 stored, rank 1 of 1 on Upper.");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Form8->Visible());

  // A slower run of the same player is acknowledged and changes nothing.
  Upload("Upper River", "Anna Maria", "95");
  EXPECT_EQ(DialogLines().back(), "Return: Anna keeps 1:23, rank 1 of 1 on Upper.");

  // The server is stopped before the store opens the same SQLite file directly.
  server.reset();
  auto store = OpenResultStore("sqlite:" + db, 1);
  LevelBoard board = store->Level("Upper", 10);
  ASSERT_EQ(board.Best.size(), 1u);
  EXPECT_EQ(board.Best[0].Player, "Anna");
  EXPECT_EQ(board.Best[0].Seconds, 83);
}

// Characters that mean something in a query (+, &, #) or in HTML must come through unchanged in
// storage and be escaped only on the page.
TEST_F(GameUpload, AwkwardNamesArriveIntactAndAreEscapedOnThePage) {
  // Level files hold Windows-1252: 0xE9 is e-acute, 0x80 the euro sign.
  struct Case {
    std::string level, name, storedLevel, storedName, escapedName;
  };
  // Stored names are UTF-8. For example, "Caf\xE9" is expected stored as "Caf\xC3\xA9", and 0x80
  // becomes E2 82 AC.
  const std::vector<Case> cases = {
      {"R&B#2+", "Jo+Jo&Co", "R&B#2+", "Jo+Jo&Co", "Jo+Jo&amp;Co"},
      {"Caf\xE9", "<script>", "Caf\xC3\xA9", "<script>", "&lt;script&gt;"},
      {"Hash#", "\x80uro\xFF", "Hash#", "\xE2\x82\xACuro\xC3\xBF", "\xE2\x82\xACuro\xC3\xBF"},
  };
  for (const Case& c : cases) {
    // Each case uses a different level, so every board below holds exactly one entry.
    Upload(c.level, c.name, "61");
    EXPECT_NE(DialogLines().back().find("stored"), std::string::npos) << DialogLines().back();
  }
  EXPECT_TRUE(boxes.empty());
  // Fetched while the server runs; the body is kept and checked after the store is opened.
  HttpAnswer page = Get(server->Port(), "/vontel2/");
  ASSERT_EQ(page.Status, 200);
  EXPECT_EQ(page.Body.find("<script>"), std::string::npos);
  server.reset();
  auto store = OpenResultStore("sqlite:" + db, 1);
  for (const Case& c : cases) {
    LevelBoard board = store->Level(c.storedLevel, 5);
    ASSERT_EQ(board.Best.size(), 1u) << c.storedLevel;
    EXPECT_EQ(board.Best[0].Player, c.storedName);
    // Wrapping in ">" and "<" requires the escaped name to be a cell's whole text.
    EXPECT_NE(page.Body.find(">" + c.escapedName + "<"), std::string::npos) << c.escapedName;
  }
}

// Requesting both pages before the upload means a stale cached page would still lack "Anna"
// afterwards.
TEST_F(GameUpload, PagesShowAStoredResultAtOnce) {
  // Both pages are built, and kept, before the result arrives.
  const std::string levelPage = "/vontel2/level?name=Caf%C3%A9";  // the front page's link
  ASSERT_EQ(Get(server->Port(), "/vontel2/").Body.find("Anna"), std::string::npos);
  ASSERT_EQ(Get(server->Port(), levelPage).Body.find("Anna"), std::string::npos);
  Upload("Caf\xE9", "Anna", "61");
  ASSERT_NE(DialogLines().back().find("stored"), std::string::npos) << DialogLines().back();
  EXPECT_NE(Get(server->Port(), "/vontel2/").Body.find("Anna"), std::string::npos);
  EXPECT_NE(Get(server->Port(), levelPage).Body.find("Anna"), std::string::npos);
}

TEST_F(GameUpload, RefusedRequestShowsTheFailureBox) {
  // A time of 0 is refused, so the game shows its failure box and hides the dialog.
  Upload("Upper", "Anna", "0");  // not a time the server takes
  ASSERT_EQ(boxes.size(), 1u);
  // The server's reason stands on one line below the box's own text.
  const std::string text = "Can`t find document.\r\n";
  EXPECT_EQ(boxes[0].compare(0, text.size(), text), 0) << boxes[0];
  // More than five characters after the box text shows that a reason follows, not just a line
  // break.
  EXPECT_GT(boxes[0].size(), text.size() + 5) << boxes[0];
  EXPECT_EQ(boxes[0].find('\n', text.size()), std::string::npos) << boxes[0];
  EXPECT_FALSE(Form8->Visible());
}

// Requests are sent raw so that malformed methods, versions, sizes and encodings reach the server.
// Examples are a time of 86400, a 65-character level, an invalid escape "%G3", a 2100-character
// target and a 9000-byte header.
TEST(ServerHttp, ErrorAnswersCarryAOneLineReason) {
  ServerProcess server({"--db", "sqlite:" + SqliteFile()}, LogPath());
  struct Case {
    std::string request;
    int status;
  };
  const std::string importPath = "/vontel2/import.php3?";
  const std::vector<Case> cases = {
      {"GET " + importPath + "mirvak+Upper+Anna+83 HTTP/1.0\r\n\r\n", 200},
      {"GET " + importPath + "mirvak+Upper+Anna+83 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
      {"GET " + importPath + "wrong+Upper+Anna+83 HTTP/1.0\r\n\r\n", 403},
      {"GET " + importPath + "mirvak+Upper+Anna HTTP/1.0\r\n\r\n", 400},
      {"GET " + importPath + "mirvak+Upper+Anna+86400 HTTP/1.0\r\n\r\n", 400},
      {"GET " + importPath + "mirvak+Upper+Anna+8%G3 HTTP/1.0\r\n\r\n", 400},
      {"GET " + importPath + "mirvak+" + std::string(65, 'x') + "+Anna+83 HTTP/1.0\r\n\r\n", 400},
      {"GET /vontel2/import.php3 HTTP/1.0\r\n\r\n", 400},
      {"GET " + importPath + std::string(2100, 'a') + " HTTP/1.0\r\n\r\n", 414},
      {"GET /vontel2/nothing HTTP/1.0\r\n\r\n", 404},
      {"GET /vontel2/level HTTP/1.0\r\n\r\n", 404},
      {"POST /vontel2/import.php3 HTTP/1.0\r\nContent-Length: 100000\r\n\r\n", 413},
      {"BREW /vontel2 HTTP/1.0\r\n\r\n", 405},
      {"GET /vontel2/ HTTP/3.0\r\n\r\n", 505},
      {"GET /vontel2/ HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", 431},
  };
  for (const Case& c : cases) {
    HttpAnswer a = RawRequest(server.Port(), c.request);
    SCOPED_TRACE(c.request.substr(0, 80));
    EXPECT_EQ(a.Status, c.status);
    // Only refusals are required to carry a plain-text reason.
    if (c.status == 200 || c.status == 404) continue;
    EXPECT_NE(a.Head.find("text/plain"), std::string::npos) << a.Head;
    ASSERT_FALSE(a.Body.empty());
    // The first newline being the final byte means the body is exactly one terminated line.
    EXPECT_EQ(a.Body.find('\n'), a.Body.size() - 1) << a.Body;  // exactly one line
  }
  // The server is still up and kept the one good result.
  HttpAnswer again = Get(server.Port(), importPath + "mirvak+Upper+Anna+83");
  // The first two cases stored 83 s for Anna, so the same time again only "keeps" it.
  EXPECT_EQ(again.Body, "Anna keeps 1:23, rank 1 of 1 on Upper.\n");
  EXPECT_EQ(server.Stop(), 0);  // SIGTERM ends it cleanly
}

TEST(ServerHttp, RateLimitAnswers429PerAddress) {
  // The limit is 5. One request is already used at start-up, so of 8 imports 4 pass (ok reaches 5)
  // and 4 get 429.
  ServerProcess server({"--db", "sqlite:" + SqliteFile(), "--rate-limit", "5"}, LogPath());
  // The start-up check used one request of the five.
  int ok = 1, limited = 0;
  for (int i = 0; i < 8; i++) {
    HttpAnswer a = Get(server.Port(), "/vontel2/import.php3?mirvak+L+P" + std::to_string(i) + "+9");
    if (a.Status == 200) ok++;
    if (a.Status == 429) {
      limited++;
      EXPECT_NE(a.Body.find("Too many requests"), std::string::npos);
    }
  }
  EXPECT_EQ(ok, 5);
  EXPECT_EQ(limited, 4);
}

// Connects and sends `partial`, then waits (bounded) for the server to close.
bool ServerClosesAfter(int port, const std::string& partial, int waitSeconds) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // A failed connect returns false, so it counts as "not closed" and fails the test.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  send(fd, partial.data(), partial.size(), MSG_NOSIGNAL);
  bool closed = false;
  char buffer[512];
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // Polls in 100 ms steps. A readable socket with recv of 0 or less means the server closed it.
    // Received data is discarded and waiting goes on until `until`.
    if (poll(&p, 1, 100) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) {
      closed = true;
      break;
    }
  }
  close(fd);
  return closed;
}

TEST(ServerHttp, SlowAndHalfOpenClientsAreCutOff) {
  // A one-second timeout with two workers, so four silent clients outnumber the threads.
  ServerProcess server({"--db", "sqlite:" + SqliteFile(), "--timeout", "1", "--threads", "2"},
                       LogPath());
  // More silent clients than threads: each is dropped, and then the server answers again.
  std::vector<std::thread> clients;
  std::vector<int> closed(4, 0);
  for (int i = 0; i < 4; i++)
    clients.emplace_back([&, i] {
      // Even clients send nothing and odd ones send half a request line; each must be dropped
      // within 15 s.
      closed[i] = ServerClosesAfter(server.Port(), i % 2 ? "GET /vont" : "", 15);
    });
  for (auto& t : clients) t.join();
  for (int i = 0; i < 4; i++) EXPECT_TRUE(closed[i]) << i;
  EXPECT_EQ(Get(server.Port(), "/vontel2/ping").Status, 200);
}

// Kill -9 right after a stored answer, then a restart on the same database.
class KilledServer : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override {
    // Only the PostgreSQL run created a database to drop; SQLite files are cleared by SqliteFile
    // on the next use.
    if (GetParam() == "postgresql") DropPostgresDatabase();
  }
};

TEST_P(KilledServer, KeepsWhatItAnsweredAsStored) {
  std::string db;
  if (GetParam() == "sqlite") {
    db = "sqlite:" + SqliteFile();
  } else {
    std::string why;
    db = FreshPostgresDatabase(why);
    ASSERT_FALSE(db.empty()) << why;
  }
  auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db}, LogPath());
  HttpAnswer a = Get(server->Port(), "/vontel2/import.php3?mirvak+Upper+Anna+83");
  ASSERT_EQ(a.Body, "Anna 1:23 stored, rank 1 of 1 on Upper.\n");
  // Killed with no chance to flush, straight after the "stored" answer.
  server->Kill9();
  server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db}, LogPath());
  // 90 is slower than 83, so "keeps 1:23" proves the stored 83 s survived the kill.
  EXPECT_EQ(Get(server->Port(), "/vontel2/import.php3?mirvak+Upper+Anna+90").Body,
            "Anna keeps 1:23, rank 1 of 1 on Upper.\n");
  // The path without a trailing slash must also give the front page listing Anna.
  HttpAnswer page = Get(server->Port(), "/vontel2");
  EXPECT_NE(page.Body.find("Anna"), std::string::npos);
}

// Returning the parameter names the instances .../sqlite and .../postgresql.
INSTANTIATE_TEST_SUITE_P(BackEnds, KilledServer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
