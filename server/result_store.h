#pragma once
// Where results live: each player's best time per level. The SQLite and PostgreSQL
// back ends keep the same schema and behave the same.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "results_query.h"

struct ImportOutcome {
  bool Stored = false;  // false: the player already had this time or a better one
  int BestSeconds = 0;  // the player's best on the level after the import
  int Rank = 0;         // 1 + players on the level with a better best
  int Players = 0;      // players on the level
  std::string Player;   // the player's name as first stored (the same without case)
};

struct BoardEntry {
  std::string Level;
  std::string Player;
  int Seconds = 0;
  int Rank = 0;
  int64_t StoredAt = 0;  // Unix time in microseconds
  bool Verified = false;  // its replay was raced again and finished in this time
};

struct LevelBoard {
  std::string Level;
  int Players = 0;
  std::vector<BoardEntry> Best;  // best first
};

class ResultStore {
 public:
  virtual ~ResultStore() = default;
  // Boards, levels and the latest results show verified results only (a result whose
  // replay was never raced again here is kept but shown nowhere). Set before use.
  bool VerifiedOnly = false;
  // Keeps the result when it beats the player's best on the level, in one transaction
  // that is durable once this returns.
  virtual ImportOutcome Import(const ImportRequest& result, int64_t storedAt) = 0;
  // Every level by name, each with its best `perLevel` entries.
  virtual std::vector<LevelBoard> Levels(int perLevel) = 0;
  // One level with its best `limit` entries (no entries for an unknown level).
  virtual LevelBoard Level(const std::string& level, int limit) = 0;
  // The most recently stored results, newest first.
  virtual std::vector<BoardEntry> Latest(int limit) = 0;
  // Keeps `replay` with the player's result on the level and marks it verified, when that
  // result's time is `seconds`. Returns the rank of the time (among verified results only
  // when the store shows only those), 0 when the player has no such result.
  virtual int MarkVerified(const std::string& level, const std::string& playerKey, int seconds,
                           const std::string& replay) = 0;
  // The replay kept with a verified result; empty when there is none.
  virtual std::string ReplayOf(const std::string& level, const std::string& playerKey) = 0;
  // Removes what an administrator names: one player's result on a level, a player's
  // results everywhere (the name, in any case, becomes free), or a level with all its
  // results. Returns the results removed.
  enum class Removal { Result, Player, Level };
  virtual int Remove(Removal what, const std::string& level, const std::string& playerKey) = 0;
  // How the database flushes commits, as it reports it on each of our connections:
  // SQLite's "synchronous" (1 normal, 2 full), PostgreSQL's "synchronous_commit".
  virtual std::vector<std::string> FlushSettings() = 0;
};

// "sqlite:FILE" or "postgresql://..." (also "postgres://"); throws StoreError.
// By default a commit survives a killed server on both back ends, and a crashed PostgreSQL;
// `durable` has SQLite wait for the disk on every commit, so it survives a power loss too
// (PostgreSQL always does, unless `asyncCommit`).
std::unique_ptr<ResultStore> OpenResultStore(const std::string& dbArg, int connections,
                                             bool durable = false, bool asyncCommit = false);

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int64_t NowMicroseconds();
