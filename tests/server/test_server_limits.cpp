// The real server against slow, idle, bulky and lying clients: none of them keeps others
// waiting, holds memory, forges its address or a log line, or delays a shutdown.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "result_store.h"
#include "server_test_support.h"
#include "support/process_memory.h"

namespace {

std::string LogPath() {
  return TestOutputDir() + "/server_limits_" + std::to_string(getpid()) + ".log";
}

std::string FreshSqlite() {
  std::string path = "/tmp/vontel_limits_test_" + std::to_string(getpid()) + ".db";
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  return "sqlite:" + path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Clients that each send a request one byte at a time, every `pauseMs`, until stopped.
class Tricklers {
 public:
  Tricklers(int port, int count, int pauseMs) {
    for (int i = 0; i < count; i++) {
      int fd = ConnectFrom("127.0.0." + std::to_string(10 + i % 50), port);
      if (fd >= 0) fds_.push_back(fd);
    }
    thread_ = std::thread([this, pauseMs] {
      const std::string request = "GET /vontel2/ HTTP/1.1\r\nHost: x\r\nX-Slow: ";
      size_t at = 0;
      while (!stop_) {
        for (int fd : fds_) send(fd, &request[at % request.size()], 1, MSG_NOSIGNAL);
        at++;
        for (int i = 0; i < pauseMs / 10 && !stop_; i++)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~Tricklers() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) close(fd);
  }
  size_t Count() const { return fds_.size(); }
  // Connections the server has answered with 408 and closed.
  int TimedOut() const {
    int count = 0;
    for (int fd : fds_) count += ReadAnswer(fd, 100).Status == 408;
    return count;
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(ServerLimits, TricklingClientsStarveNoOneAndDoNotDelayShutdown) {
  const int threads = 2;
  ServerProcess server({"--db", FreshSqlite(), "--threads", std::to_string(threads),
                        "--timeout", "2"},
                       LogPath());
  // Twice the workers in clients that trickle, and as many that never send a byte.
  Tricklers slow(server.Port(), 2 * threads, 300);
  std::vector<int> idle;
  for (int i = 0; i < 2 * threads; i++) idle.push_back(ConnectFrom("127.0.0.90", server.Port()));
  ASSERT_EQ(slow.Count(), 2u * threads);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // A normal request meanwhile is answered within a second.
  HttpAnswer a = RawRequest(server.Port(), "GET /vontel2/import.php3?mirvak+Upper+Anna+83 HTTP/1.0\r\n\r\n", 1000);
  EXPECT_EQ(a.Status, 200);
  EXPECT_EQ(a.Body, "Anna 1:23 stored, rank 1 of 1 on Upper.\n");

  // The whole head has the time-out from its first byte: sending a byte now and then
  // does not keep a request alive past it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2600));
  EXPECT_EQ(slow.TimedOut(), 2 * threads);

  // New tricklers, and SIGTERM ends the server within 2 s all the same.
  Tricklers again(server.Port(), 2 * threads, 300);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(server.Stop(2000), 0);
  for (int fd : idle) close(fd);
}

TEST(ServerLimits, ShutdownUnderLoadLosesNothingAnsweredAsStored) {
  std::string db = FreshSqlite();
  ServerProcess server({"--db", db, "--rate-limit", "0"}, LogPath());
  std::atomic<bool> stop{false};
  std::vector<std::vector<std::string>> stored(8);
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; c++)
    clients.emplace_back([&, c] {
      for (int i = 0; !stop; i++) {
        std::string player = "P" + std::to_string(c) + "x" + std::to_string(i);
        HttpAnswer a = Get(server.Port(), "/vontel2/import.php3?mirvak+Upper+" + player + "+77");
        if (a.Status == 0) break;  // the server has gone
        if (a.Body.find(" stored, ") != std::string::npos) stored[c].push_back(player);
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(server.Stop(2000), 0);
  stop = true;
  for (auto& t : clients) t.join();
  auto store = OpenResultStore(db, 1);
  std::set<std::string> found;
  for (const BoardEntry& e : store->Level("Upper", 1000000).Best) found.insert(e.Player);
  size_t answered = 0;
  for (const auto& players : stored)
    for (const std::string& p : players) {
      answered++;
      EXPECT_EQ(found.count(p), 1u) << p;
    }
  EXPECT_GT(answered, 0u);
}

TEST(ServerLimits, BulkyHeadersAreRefusedAtTheirLimitAndCostNoMemory) {
  ServerProcess server({"--db", FreshSqlite()}, LogPath());
  long before = ResidentKilobytes(server.Pid());
  // Four clients each try to send 16 MB of small header lines.
  std::vector<std::thread> clients;
  std::vector<int> status(4, 0);
  std::vector<size_t> sent(4, 0);
  for (int i = 0; i < 4; i++)
    clients.emplace_back([&, i] {
      int fd = ConnectFrom("127.0.0." + std::to_string(20 + i), server.Port());
      std::string chunk = "GET /vontel2/ HTTP/1.1\r\n";
      for (int k = 0; k < 1000; k++) chunk += "X-Junk: aaaaaaaaaaaaaaaa\r\n";
      send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      sent[i] = chunk.size();
      chunk = chunk.substr(24);
      while (sent[i] < (16u << 20)) {
        ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent[i] += n;
      }
      status[i] = ReadAnswer(fd, 2000).Status;
      close(fd);
    });
  for (auto& t : clients) t.join();
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(status[i], 431) << i;
    EXPECT_LT(sent[i], 16u << 20) << i;  // cut off before the client was done
  }
  long after = ResidentKilobytes(server.Pid());
  EXPECT_LT(after, before + 16 * 1024) << before << " kB before";
  EXPECT_EQ(Get(server.Port(), "/vontel2/ping").Status, 200);
}

TEST(ServerLimits, ConnectionsPerAddressAreCapped) {
  ServerProcess server({"--db", FreshSqlite(), "--per-address", "3"}, LogPath());
  std::vector<int> open;
  for (int i = 0; i < 3; i++) open.push_back(ConnectFrom("127.0.0.30", server.Port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  HttpAnswer fourth = RawRequestFrom("127.0.0.30", server.Port(), "GET /vontel2/ping HTTP/1.0\r\n\r\n");
  EXPECT_EQ(fourth.Status, 429);
  EXPECT_NE(fourth.Body.find("Too many connections"), std::string::npos);
  EXPECT_EQ(RawRequestFrom("127.0.0.31", server.Port(), "GET /vontel2/ping HTTP/1.0\r\n\r\n").Status, 200);
  close(open[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(RawRequestFrom("127.0.0.30", server.Port(), "GET /vontel2/ping HTTP/1.0\r\n\r\n").Status, 200);
  for (size_t i = 1; i < open.size(); i++) close(open[i]);
}

// Requests from `local` with the X-Forwarded-For header `forwarded`: their statuses.
std::vector<int> Pings(int port, const std::string& local, const std::string& forwarded, int count) {
  std::vector<int> statuses;
  for (int i = 0; i < count; i++)
    statuses.push_back(RawRequestFrom(local, port, "GET /vontel2/ping HTTP/1.0\r\nX-Forwarded-For: " +
                                                       forwarded + "\r\n\r\n").Status);
  return statuses;
}

TEST(ServerLimits, ForwardedForCountsOnlyFromATrustedProxy) {
  std::string log = LogPath();
  unlink(log.c_str());
  ServerProcess server({"--db", FreshSqlite(), "--rate-limit", "2", "--trusted-proxy", "127.0.0.2"},
                       log);
  const std::vector<int> twoThenLimited = {200, 200, 429};
  // A client that forges the header is still counted by its own address.
  EXPECT_EQ(Pings(server.Port(), "127.0.0.3", "198.51.100.7", 3), twoThenLimited);
  EXPECT_EQ(Pings(server.Port(), "127.0.0.3", "198.51.100.8", 1), std::vector<int>{429});
  // Behind the trusted proxy each client has its own count, by the proxy's last hop;
  // hops a client put in front of it change nothing.
  EXPECT_EQ(Pings(server.Port(), "127.0.0.2", "198.51.100.1", 3), twoThenLimited);
  EXPECT_EQ(Pings(server.Port(), "127.0.0.2", "198.51.100.2, 198.51.100.1", 1), std::vector<int>{429});
  EXPECT_EQ(Pings(server.Port(), "127.0.0.2", "198.51.100.1, 198.51.100.2", 1), std::vector<int>{200});
  server.Stop();
  std::string text = ReadAll(log);
  EXPECT_NE(text.find("198.51.100.2 \"GET /vontel2/ping"), std::string::npos);
  EXPECT_EQ(text.find("198.51.100.7 \""), std::string::npos);
}

TEST(ServerLimits, RefusedRequestsCountAndTheLogEscapesThem) {
  std::string log = LogPath();
  unlink(log.c_str());
  ServerProcess server({"--db", FreshSqlite(), "--rate-limit", "4"}, log);
  const std::vector<std::string> refused = {
      "G\x1b[2JT / HTTP/1.1\r\n\r\n",
      "GET /vontel2/ HTTP/1.1\rforged 200\r\n\r\n",
      "GET /vontel2/ HTTP/1.1\r\nX: \x1b]0;title\x07\r\n\r\n",
  };
  for (const std::string& r : refused)
    EXPECT_EQ(RawRequestFrom("127.0.0.40", server.Port(), r).Status, 400) << r;
  EXPECT_EQ(RawRequestFrom("127.0.0.40", server.Port(), "GET /vontel2/ping HTTP/1.0\r\n\r\n").Status, 200);
  EXPECT_EQ(RawRequestFrom("127.0.0.40", server.Port(), "GET /vontel2/ping HTTP/1.0\r\n\r\n").Status, 429);
  server.Stop();
  std::string text = ReadAll(log);
  EXPECT_NE(text.find("\\x1b[2J"), std::string::npos) << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || (unsigned char)c >= 0x20) << int(c);
}

TEST(ServerLimits, OnlyGetStoresAndOnlyTheRealPathImports) {
  ServerProcess server({"--db", FreshSqlite()}, LogPath());
  const std::string query = "?mirvak+Upper+Anna+83";
  HttpAnswer head = RawRequest(server.Port(), "HEAD /vontel2/import.php3" + query + " HTTP/1.0\r\n\r\n");
  EXPECT_EQ(head.Status, 405);
  EXPECT_TRUE(head.Body.empty());
  for (const std::string& path : {"/vontel2%2Fimport.php3", "/vontel2/%69mport.php3",
                                  "/vontel2/x/%2e%2e/import.php3", "/vontel2/import.php3/"})
    EXPECT_EQ(Get(server.Port(), path + query).Status, 404) << path;
  // None of them stored: the first GET does.
  EXPECT_EQ(Get(server.Port(), "/vontel2/import.php3" + query).Body,
            "Anna 1:23 stored, rank 1 of 1 on Upper.\n");
}

TEST(ServerLimits, AnswersCarrySecurityHeadersAndNoRanges) {
  ServerProcess server({"--db", FreshSqlite()}, LogPath());
  HttpAnswer page = RawRequest(server.Port(), "GET /vontel2/ HTTP/1.0\r\nRange: bytes=0-0,1-1,2-2\r\n\r\n");
  EXPECT_EQ(page.Status, 200);  // the whole page, once
  EXPECT_EQ(page.Body.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char* header : {"Content-Security-Policy: default-src 'none'; style-src 'self'",
                             "X-Content-Type-Options: nosniff", "X-Frame-Options: DENY",
                             "Referrer-Policy: no-referrer"})
    EXPECT_NE(page.Head.find(header), std::string::npos) << header;
  EXPECT_EQ(page.Body.find("<style"), std::string::npos);  // the strict policy would block it
  HttpAnswer style = Get(server.Port(), "/vontel2/style.css");
  EXPECT_EQ(style.Status, 200);
  EXPECT_NE(style.Head.find("text/css"), std::string::npos);
}

}  // namespace
