#include "sqlite_store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <exception>
#include <mutex>

#include "level_times.h"
#include "schema.h"
#include "store_sql.h"

namespace {

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    next_ = 1;
  }
  Statement& Bind(const std::string& text) {
    Check(sqlite3_bind_text(stmt_, next_++, text.data(), (int)text.size(), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int64_t value) {
    Check(sqlite3_bind_int64(stmt_, next_++, value));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              sqlite3_column_bytes(stmt_, column))
                : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int next_ = 1;
};

class SqliteStore : public ResultStore {
 public:
  SqliteStore(const std::string& path, bool durable) : durable_(durable) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("Cannot open the database " + path + ": " + why);
    }
    try {
      sqlite3_busy_timeout(db_, 5000);
      // The server is the database's only user while it runs: holding the lock keeps the
      // log's index in our own memory and saves the locking calls of every transaction (and
      // a second server on the same file is refused instead of sharing it).
      Exec("PRAGMA locking_mode=EXCLUSIVE");
      // Small pages for a new database: an import changes a few rows in several indexes,
      // and each changed page is written to the log whole.
      Exec("PRAGMA page_size=1024");
      Exec("PRAGMA journal_mode=WAL");
      // In WAL mode a commit is written to the log file before the answer goes out, so a
      // killed server loses nothing; the log is synced at each checkpoint. Durable: the
      // log is synced at every commit as well.
      Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
      // A checkpoint flushes the log and the database file, which costs far more than a
      // commit on most disks; with a longer log (up to about 32 MB) it comes less often and
      // copies a page changed by many imports once.
      Exec("PRAGMA wal_autocheckpoint=8000");
      Migrate();
      begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
      commit_ = std::make_unique<Statement>(db_, "COMMIT");
      rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
      upsert_ = std::make_unique<Statement>(db_, SqlUpsertBest);
      bestOf_ = std::make_unique<Statement>(db_, SqlBestOf);
      addPlayer_ = std::make_unique<Statement>(db_, SqlAddPlayer);
      playerOf_ = std::make_unique<Statement>(db_, SqlPlayerOf);
      levelSeconds_ = std::make_unique<Statement>(db_, "SELECT seconds FROM best_times WHERE level = ?");
      names_ = std::make_unique<Statement>(db_, SqlLevelNames);
      count_ = std::make_unique<Statement>(db_, SqlLevelCount);
      best_ = std::make_unique<Statement>(db_, SqlLevelBest);
      latest_ = std::make_unique<Statement>(db_, SqlLatest);
      namesVerified_ = std::make_unique<Statement>(db_, SqlLevelNamesVerified);
      countVerified_ = std::make_unique<Statement>(db_, SqlLevelCountVerified);
      bestVerified_ = std::make_unique<Statement>(db_, SqlLevelBestVerified);
      latestVerified_ = std::make_unique<Statement>(db_, SqlLatestVerified);
    } catch (...) {
      Close();
      throw;
    }
  }
  ~SqliteStore() override { Close(); }

  // With --durable every commit waits for the disk, so imports that arrive meanwhile
  // wait for that commit and then go into one transaction together: the first of them
  // commits the lot, and each caller gets its own answer once that commit is done.
  ImportOutcome Import(const ImportRequest& result, int64_t storedAt) override {
    PendingImport mine{&result, storedAt, {}, nullptr, false};
    if (!durable_) {
      ImportBatch({&mine});
    } else {
      std::unique_lock<std::mutex> lock(queueMutex_);
      waiting_.push_back(&mine);
      importsDone_.wait(lock, [&] { return mine.Done || !batchRunning_; });
      if (!mine.Done) {
        std::vector<PendingImport*> batch;
        batch.swap(waiting_);
        batchRunning_ = true;
        lock.unlock();
        ImportBatch(batch);
        lock.lock();
        for (PendingImport* p : batch) p->Done = true;
        batchRunning_ = false;
        importsDone_.notify_all();
      }
    }
    if (mine.Error) std::rethrow_exception(mine.Error);
    return mine.Outcome;
  }

  std::vector<LevelBoard> Levels(int perLevel) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LevelBoard> levels;
    Statement& names = VerifiedOnly ? *namesVerified_ : *names_;
    names.Reset();
    names.Bind(LevelsShownMax);
    while (names.Step()) levels.push_back({names.Text(0), (int)names.Int(1), {}});
    names.Reset();
    for (LevelBoard& board : levels) ReadBest(board, perLevel);
    return levels;
  }

  LevelBoard Level(const std::string& level, int limit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    LevelBoard board{level, 0, {}};
    Statement& count = VerifiedOnly ? *countVerified_ : *count_;
    count.Reset();
    count.Bind(level);
    if (count.Step()) board.Players = (int)count.Int(0);
    count.Reset();
    ReadBest(board, limit);
    return board;
  }

  int MarkVerified(const std::string& level, const std::string& playerKey, int seconds,
                   const std::string& replay) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
      Statement mark(db_, SqlMarkVerified);
      mark.Bind(replay).Bind(level).Bind(seconds).Bind(playerKey);
      mark.Step();
      int rank = 0;
      if (sqlite3_changes(db_) > 0) {
        Statement count(db_, SqlVerifiedRank);
        count.Bind(level).Bind(seconds).Bind(VerifiedOnly ? 1 : 0);
        if (count.Step()) rank = (int)count.Int(0);
      }
      Exec("COMMIT");
      return rank;
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::string ReplayOf(const std::string& level, const std::string& playerKey) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement find(db_, SqlReplayOf);
    find.Bind(level).Bind(playerKey);
    return find.Step() ? find.Text(0) : std::string();
  }

  int Remove(Removal what, const std::string& level, const std::string& playerKey) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
      std::string player = playerKey;
      {
        Statement find(db_, SqlPlayerOf);
        if (find.Bind(playerKey).Step()) player = find.Text(0);
      }
      int removed = 0;
      auto run = [&](const char* sql, const std::string& a, const std::string* b) {
        Statement s(db_, sql);
        s.Bind(a);
        if (b) s.Bind(*b);
        s.Step();
        return sqlite3_changes(db_);
      };
      if (what == Removal::Result) removed = run(SqlRemoveResult, level, &player);
      if (what == Removal::Player) {
        removed = run(SqlRemovePlayer, player, nullptr);
        run(SqlForgetPlayer, playerKey, nullptr);
      }
      if (what == Removal::Level) {
        removed = run(SqlRemoveLevel, level, nullptr);
        run(SqlForgetLevel, level, nullptr);
      }
      Exec("COMMIT");
      times_.Clear();  // the sorted times are loaded again as levels are used
      return removed;
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::vector<std::string> FlushSettings() override {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement read(db_, "PRAGMA synchronous");
    read.Step();
    return {read.Text(0)};
  }

  std::vector<BoardEntry> Latest(int limit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& latest = VerifiedOnly ? *latestVerified_ : *latest_;
    latest.Reset();
    latest.Bind(limit);
    std::vector<BoardEntry> entries;
    while (latest.Step()) entries.push_back(Row(latest));
    latest.Reset();
    return entries;
  }

 private:
  void ReadBest(LevelBoard& board, int limit) {
    Statement& best = VerifiedOnly ? *bestVerified_ : *best_;
    best.Reset();
    best.Bind(board.Level).Bind(limit);
    while (best.Step()) AddBoardRow(board, Row(best));
    best.Reset();
  }

  struct PendingImport {
    const ImportRequest* Result;
    int64_t StoredAt;
    ImportOutcome Outcome;
    std::exception_ptr Error;
    bool Done;
  };

  // Stores `batch` in one transaction; when that fails, each import in a transaction of
  // its own, so one failing import fails no other. Never throws.
  void ImportBatch(const std::vector<PendingImport*>& batch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batch.size() > 1) {
      try {
        Run(*begin_);
        for (PendingImport* p : batch) p->Outcome = ImportOne(*p->Result, p->StoredAt);
        Run(*commit_);
        return;
      } catch (const std::exception&) {
        RollBack();
      }
    }
    for (PendingImport* p : batch) {
      try {
        Run(*begin_);
        p->Outcome = ImportOne(*p->Result, p->StoredAt);
        Run(*commit_);
      } catch (const std::exception&) {
        RollBack();
        p->Error = std::current_exception();
      }
    }
  }

  // One import inside the open transaction. The rank comes from the sorted times, loaded
  // once a level and kept up to date with every stored result.
  ImportOutcome ImportOne(const ImportRequest& sent, int64_t storedAt) {
    ImportOutcome outcome;
    ImportRequest result = sent;
    addPlayer_->Reset();
    addPlayer_->Bind(sent.Key()).Bind(sent.Player);
    while (addPlayer_->Step()) {
    }
    addPlayer_->Reset();
    playerOf_->Reset();
    playerOf_->Bind(sent.Key());
    if (!playerOf_->Step()) throw StoreError("SQLite: the player's name is missing");
    result.Player = outcome.Player = playerOf_->Text(0);
    playerOf_->Reset();
    if (!times_.Has(result.Level)) {
      std::vector<int> seconds;
      levelSeconds_->Reset();
      levelSeconds_->Bind(result.Level);
      while (levelSeconds_->Step()) seconds.push_back((int)levelSeconds_->Int(0));
      levelSeconds_->Reset();
      times_.Load(result.Level, std::move(seconds));
    }
    bestOf_->Reset();
    bestOf_->Bind(result.Level).Bind(result.Player);
    const bool hadBefore = bestOf_->Step();
    const int before = hadBefore ? (int)bestOf_->Int(0) : 0;
    bestOf_->Reset();
    upsert_->Reset();
    upsert_->Bind(result.Level).Bind(result.Player).Bind(result.Seconds).Bind(storedAt);
    outcome.Stored = upsert_->Step();
    upsert_->Reset();
    if (outcome.Stored) {
      times_.Replace(result.Level, hadBefore, before, result.Seconds);
      outcome.BestSeconds = result.Seconds;
    } else {
      if (!hadBefore) throw StoreError("SQLite: the stored result is missing");
      outcome.BestSeconds = before;
    }
    outcome.Rank = times_.Rank(result.Level, outcome.BestSeconds);
    outcome.Players = times_.Players(result.Level);
    return outcome;
  }

  void RollBack() {
    times_.Clear();  // it may hold what the rolled-back transaction changed
    upsert_->Reset();
    bestOf_->Reset();
    addPlayer_->Reset();
    playerOf_->Reset();
    levelSeconds_->Reset();
    begin_->Reset();
    commit_->Reset();
    try {
      Run(*rollback_);
    } catch (const StoreError&) {
      // no transaction was open, or it is gone already
    }
  }

  static BoardEntry Row(Statement& s) {
    return {s.Text(0), s.Text(1), (int)s.Int(2), (int)s.Int(3), s.Int(4), s.Int(5) != 0};
  }

  // Runs a statement that returns no rows, kept ready for the next use.
  static void Run(Statement& s) {
    s.Reset();
    while (s.Step()) {
    }
    s.Reset();
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError("SQLite: " + why);
    }
  }

  void Migrate() {
    Exec("BEGIN IMMEDIATE");
    try {
      Exec(CreateVersionTable);
      int version = 0;
      {
        Statement read(db_, "SELECT MAX(version) FROM schema_version");
        if (read.Step()) version = (int)read.Int(0);
      }
      if (version > SchemaVersionLatest())
        throw StoreError("The database has schema version " + std::to_string(version) +
                         ", newer than this server knows.");
      for (const SchemaStep& step : SchemaSteps(SqlDialect::Sqlite)) {
        if (step.Version <= version) continue;
        for (const std::string& sql : step.Statements) Exec(sql.c_str());
        version = step.Version;
      }
      Exec("DELETE FROM schema_version");
      Statement write(db_, "INSERT INTO schema_version (version) VALUES (?)");
      write.Bind(version).Step();
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  void Close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    bestOf_.reset();
    addPlayer_.reset();
    playerOf_.reset();
    levelSeconds_.reset();
    names_.reset();
    count_.reset();
    best_.reset();
    latest_.reset();
    namesVerified_.reset();
    countVerified_.reset();
    bestVerified_.reset();
    latestVerified_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  sqlite3* db_ = nullptr;
  bool durable_;
  std::mutex mutex_;  // the connection
  std::mutex queueMutex_;
  std::condition_variable importsDone_;
  std::vector<PendingImport*> waiting_;
  bool batchRunning_ = false;
  std::unique_ptr<Statement> begin_, commit_, rollback_;
  std::unique_ptr<Statement> addPlayer_, playerOf_;
  std::unique_ptr<Statement> upsert_, bestOf_, levelSeconds_, names_, count_, best_, latest_;
  std::unique_ptr<Statement> namesVerified_, countVerified_, bestVerified_, latestVerified_;
  LevelTimes times_;  // guarded by mutex_
};

}  // namespace

std::unique_ptr<ResultStore> OpenSqliteStore(const std::string& path, bool durable) {
  return std::make_unique<SqliteStore>(path, durable);
}
