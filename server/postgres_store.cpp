#include "postgres_store.h"

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <pqxx/pqxx>

#include "schema.h"
#include "store_sql.h"

namespace {

// "?" placeholders as PostgreSQL's $1, $2, ...
std::string Numbered(const char* sql) {
  std::string out;
  int n = 0;
  for (const char* p = sql; *p; p++) {
    if (*p == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += *p;
    }
  }
  return out;
}

BoardEntry Row(const pqxx::row& r);

void ReadBest(pqxx::transaction_base& w, LevelBoard& board, int limit, bool verifiedOnly) {
  for (const pqxx::row& r :
       w.exec_prepared(verifiedOnly ? "best_verified" : "best", board.Level, limit))
    AddBoardRow(board, Row(r));
}

BoardEntry Row(const pqxx::row& r) {
  return {r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<int>(), r[3].as<int>(),
          r[4].as<int64_t>(), r[5].as<bool>()};
}

class PostgresStore : public ResultStore {
 public:
  PostgresStore(const std::string& connection, int connections, bool asyncCommit) {
    try {
      for (int i = 0; i < std::max(1, connections); i++)
        pool_.push_back(std::make_unique<pqxx::connection>(connection));
      Migrate(*pool_.front());
      // Each connection parses and plans every statement once.
      for (auto& c : pool_) {
        // A commit is answered once it is in PostgreSQL's log on disk, so neither a killed
        // server nor a crashed PostgreSQL loses it; commits that wait at the same moment
        // share one flush. --async-commit answers before that flush. The setting is kept
        // for the session and set again when the connection reopens.
        c->set_variable("synchronous_commit", asyncCommit ? "off" : "on");
        c->prepare("upsert", Numbered(SqlUpsertBest));
        c->prepare("add_player", Numbered(SqlAddPlayer));
        c->prepare("player_of", Numbered(SqlPlayerOf));
        c->prepare("best_of", Numbered(SqlBestOf));
        c->prepare("rank", Numbered(SqlRank));
        c->prepare("names", Numbered(SqlLevelNames));
        c->prepare("count", Numbered(SqlLevelCount));
        c->prepare("best", Numbered(SqlLevelBest));
        c->prepare("latest", Numbered(SqlLatest));
        c->prepare("names_verified", Numbered(SqlLevelNamesVerified));
        c->prepare("count_verified", Numbered(SqlLevelCountVerified));
        c->prepare("best_verified", Numbered(SqlLevelBestVerified));
        c->prepare("latest_verified", Numbered(SqlLatestVerified));
      }
    } catch (const pqxx::failure& e) {
      throw StoreError(std::string("PostgreSQL: ") + e.what());
    }
    for (auto& c : pool_) free_.push_back(c.get());
  }

  ImportOutcome Import(const ImportRequest& sent, int64_t storedAt) override {
    int attempt = 0;
    return Run([&](pqxx::connection& c) {
      attempt++;
      pqxx::work w(c);
      ImportOutcome outcome;
      ImportRequest result = sent;
      w.exec_prepared("add_player", sent.Key(), sent.Player);
      result.Player = outcome.Player =
          w.exec_prepared1("player_of", sent.Key())[0].as<std::string>();
      pqxx::result stored = w.exec_prepared("upsert", result.Level, result.Player,
                                            result.Seconds, storedAt);
      outcome.Stored = !stored.empty();
      outcome.BestSeconds = result.Seconds;
      if (!outcome.Stored)
        outcome.BestSeconds =
            w.exec_prepared1("best_of", result.Level, result.Player)[0].as<int>();
      pqxx::row rank =
          w.exec_prepared1("rank", result.Level, outcome.BestSeconds, result.Level);
      outcome.Rank = rank[0].as<int>();
      outcome.Players = rank[1].as<int>();
      // Run again after a commit whose answer was lost, an import that finds its own time
      // already there was most likely stored by that commit.
      if (attempt > 1 && !outcome.Stored && outcome.BestSeconds == result.Seconds)
        outcome.Stored = true;
      w.commit();
      return outcome;
    });
  }

  std::vector<LevelBoard> Levels(int perLevel) override {
    return Run([&](pqxx::connection& c) {
      pqxx::read_transaction w(c);
      std::vector<LevelBoard> levels;
      for (const pqxx::row& r : w.exec_prepared(VerifiedOnly ? "names_verified" : "names", LevelsShownMax))
        levels.push_back({r[0].as<std::string>(), r[1].as<int>(), {}});
      for (LevelBoard& board : levels) ReadBest(w, board, perLevel, VerifiedOnly);
      return levels;
    });
  }

  LevelBoard Level(const std::string& level, int limit) override {
    return Run([&](pqxx::connection& c) {
      pqxx::read_transaction w(c);
      LevelBoard board{level, 0, {}};
      pqxx::result count = w.exec_prepared(VerifiedOnly ? "count_verified" : "count", level);
      if (!count.empty()) board.Players = count[0][0].as<int>();
      ReadBest(w, board, limit, VerifiedOnly);
      return board;
    });
  }

  int MarkVerified(const std::string& level, const std::string& playerKey, int seconds,
                   const std::string& replay) override {
    return Run([&](pqxx::connection& c) {
      pqxx::work w(c);
      auto marked = w.exec_params(Numbered(SqlMarkVerified), replay, level, seconds, playerKey);
      int rank = 0;
      if (marked.affected_rows() > 0)
        rank = w.exec_params1(Numbered(SqlVerifiedRank), level, seconds, VerifiedOnly ? 1 : 0)[0]
                   .as<int>();
      w.commit();
      return rank;
    });
  }

  std::string ReplayOf(const std::string& level, const std::string& playerKey) override {
    return Run([&](pqxx::connection& c) {
      pqxx::read_transaction w(c);
      pqxx::result found = w.exec_params(Numbered(SqlReplayOf), level, playerKey);
      return found.empty() ? std::string() : found[0][0].as<std::string>();
    });
  }

  int Remove(Removal what, const std::string& level, const std::string& playerKey) override {
    return Run([&](pqxx::connection& c) {
      pqxx::work w(c);
      std::string player = playerKey;
      pqxx::result found = w.exec_prepared("player_of", playerKey);
      if (!found.empty()) player = found[0][0].as<std::string>();
      int removed = 0;
      if (what == Removal::Result)
        removed = (int)w.exec_params(Numbered(SqlRemoveResult), level, player).affected_rows();
      if (what == Removal::Player) {
        removed = (int)w.exec_params(Numbered(SqlRemovePlayer), player).affected_rows();
        w.exec_params(Numbered(SqlForgetPlayer), playerKey);
      }
      if (what == Removal::Level) {
        removed = (int)w.exec_params(Numbered(SqlRemoveLevel), level).affected_rows();
        w.exec_params(Numbered(SqlForgetLevel), level);
      }
      w.commit();
      return removed;
    });
  }

  std::vector<std::string> FlushSettings() override {
    // Every connection of the pool, each taken while no request uses it.
    std::vector<std::string> settings;
    std::vector<pqxx::connection*> taken;
    std::unique_lock<std::mutex> lock(mutex_);
    while (taken.size() < pool_.size()) {
      freed_.wait(lock, [this] { return !free_.empty(); });
      taken.push_back(free_.back());
      free_.pop_back();
    }
    lock.unlock();
    try {
      for (pqxx::connection* c : taken) {
        pqxx::nontransaction w(*c);
        settings.push_back(w.exec1("SHOW synchronous_commit")[0].as<std::string>());
      }
    } catch (const pqxx::failure& e) {
      settings.push_back(std::string("error: ") + e.what());
    }
    lock.lock();
    for (pqxx::connection* c : taken) free_.push_back(c);
    freed_.notify_all();
    return settings;
  }

  std::vector<BoardEntry> Latest(int limit) override {
    return Run([&](pqxx::connection& c) {
      pqxx::read_transaction w(c);
      std::vector<BoardEntry> entries;
      for (const pqxx::row& r : w.exec_prepared(VerifiedOnly ? "latest_verified" : "latest", limit))
        entries.push_back(Row(r));
      return entries;
    });
  }

 private:
  // Runs `f` on a free connection of the pool, waiting for one when all are busy.
  template <typename F>
  std::invoke_result_t<F, pqxx::connection&> Run(F f) {
    pqxx::connection* c;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      freed_.wait(lock, [this] { return !free_.empty(); });
      c = free_.back();
      free_.pop_back();
    }
    struct Give {
      PostgresStore* store;
      pqxx::connection* c;
      ~Give() {
        std::lock_guard<std::mutex> lock(store->mutex_);
        store->free_.push_back(c);
        store->freed_.notify_one();
      }
    } give{this, c};
    try {
      try {
        return f(*c);
      } catch (const pqxx::failure& e) {
        if (!ConnectionLost(e, *c)) throw;
        // The database was restarted or this connection's backend ended: connect again,
        // waiting a moment for the database to come back, and run the request once more.
        // An import may safely run twice, since keeping the best time is idempotent (a
        // commit whose answer was lost may have been made already).
        std::fprintf(stderr, "PostgreSQL connection lost (%s); connecting again\n",
                     FirstLine(e.what()).c_str());
        Reconnect(*c);
        return f(*c);
      }
    } catch (const pqxx::failure& e) {
      throw StoreError(std::string("PostgreSQL: ") + FirstLine(e.what()));
    }
  }

  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  // The connection is gone, or its backend was told to end (by an administrator, a
  // shutdown, or a crash of another backend).
  static bool ConnectionLost(const pqxx::failure& e, pqxx::connection& c) {
    if (dynamic_cast<const pqxx::broken_connection*>(&e)) return true;
    if (dynamic_cast<const pqxx::in_doubt_error*>(&e)) return true;
    if (auto sql = dynamic_cast<const pqxx::sql_error*>(&e)) {
      std::string state = sql->sqlstate();
      if (state.rfind("57P", 0) == 0 || state.rfind("08", 0) == 0) return true;
    }
    return !c.is_open();
  }

  // Opens the connection again; gives up after ReconnectSeconds (the retry then fails and
  // the client gets a 500).
  static void Reconnect(pqxx::connection& c) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(ReconnectSeconds);
    for (;;) {
      try {
        c.disconnect();  // the next transaction connects again
        pqxx::nontransaction w(c);
        w.exec("SELECT 1");
        return;
      } catch (const pqxx::failure&) {
        if (std::chrono::steady_clock::now() > until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  }
  static constexpr int ReconnectSeconds = 10;

  static void Migrate(pqxx::connection& c) {
    pqxx::work w(c);
    // One server at a time brings the schema up to date.
    w.exec("SELECT pg_advisory_xact_lock(8720)");
    w.exec(CreateVersionTable);
    int version = w.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<int>();
    if (version > SchemaVersionLatest())
      throw StoreError("The database has schema version " + std::to_string(version) +
                       ", newer than this server knows.");
    for (const SchemaStep& step : SchemaSteps(SqlDialect::Postgresql)) {
      if (step.Version <= version) continue;
      for (const std::string& sql : step.Statements) w.exec(sql);
      version = step.Version;
    }
    w.exec("DELETE FROM schema_version");
    w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", version);
    w.commit();
  }

  std::vector<std::unique_ptr<pqxx::connection>> pool_;
  std::vector<pqxx::connection*> free_;
  std::mutex mutex_;
  std::condition_variable freed_;
};

}  // namespace

std::unique_ptr<ResultStore> OpenPostgresStore(const std::string& connection, int connections,
                                               bool asyncCommit) {
  return std::make_unique<PostgresStore>(connection, connections, asyncCommit);
}
