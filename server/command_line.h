#pragma once
// The server's command line.
#include <memory>
#include <set>
#include <string>
#include <vector>

inline constexpr const char* DefaultListen = "127.0.0.1:8720";
inline constexpr const char* DefaultDatabase = "sqlite:vontel-results.db";

struct ServerOptions {
  std::string Host = "127.0.0.1";
  int Port = 8720;
  std::string Database = DefaultDatabase;
  int Threads = 8;            // worker threads; also the PostgreSQL connections
  int RateLimitPerMinute = 120;  // requests per client address, 0 for no limit
  int TimeoutSeconds = 5;     // for a request to arrive and an answer to leave
  bool Durable = false;       // every commit flushed to disk before the answer
  bool AsyncCommit = false;   // PostgreSQL: answer before the commit reaches its log on disk
  int ConnectionsMax = 4096;  // open client connections at once
  int PerAddressMax = 32;     // open connections from one address (trusted proxies: no cap)
  std::vector<std::string> TrustedProxies;  // peers whose X-Forwarded-For is believed
  std::string LevelsDir;      // when set, only these levels take results
  std::set<std::string> Levels;  // read from LevelsDir at start (UTF-8, as imports name them)
  std::shared_ptr<struct ReplayCheck> Replays;  // LevelsDir's courses, for replays sent in
  bool VerifiedOnly = false;  // rank and show verified results only
  bool Help = false;
};

std::string UsageText();
// Fills `options`; false with `error` set for a command line that does not parse.
bool ParseCommandLine(const std::vector<std::string>& args, ServerOptions& options,
                      std::string& error);
// "HOST:PORT" (the host may be [v6]); false when it does not parse.
bool ParseListen(const std::string& text, std::string& host, int& port);
