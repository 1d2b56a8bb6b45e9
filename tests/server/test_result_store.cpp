// The same suite over both back ends: what an import keeps, what the boards show, and
// that stored results and the schema survive a reopen.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <pqxx/pqxx>
#include <string>
#include <thread>

#include "result_store.h"
#include "schema.h"
#include "server_test_support.h"

namespace {

// "sqlite" or "postgresql": the --db argument of a fresh database of that kind.
std::string FreshDatabaseArg(const std::string& backEnd) {
  if (backEnd == "sqlite") {
    std::string path = "/tmp/vontel_store_test_" + std::to_string(getpid()) + ".db";
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
    return "sqlite:" + path;
  }
  std::string why;
  std::string dbArg = FreshPostgresDatabase(why);
  if (dbArg.empty()) throw std::runtime_error(why);
  return dbArg;
}

// "P17" and the like (written without string concatenation, which GCC 12 warns about
// wrongly when it is inlined into a thread's loop).
std::string Numbered(const char* prefix, long n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld", prefix, n);
  return text;
}

class Store : public ::testing::TestWithParam<std::string> {
 protected:
  std::string dbArg;
  std::unique_ptr<ResultStore> store;
  void SetUp() override {
    dbArg = FreshDatabaseArg(GetParam());
    store = OpenResultStore(dbArg, 2);
  }
  void TearDown() override {
    store.reset();
    if (GetParam() == "postgresql") DropPostgresDatabase();
    if (dbArg.rfind("sqlite:", 0) == 0)
      for (const char* suffix : {"", "-wal", "-shm"}) unlink((dbArg.substr(7) + suffix).c_str());
  }
  ImportOutcome Import(const std::string& level, const std::string& player, int seconds,
                       int64_t at = 0) {
    static int64_t clock = 1000000;
    return store->Import({level, player, seconds}, at ? at : ++clock);
  }
};

TEST_P(Store, KeepsEachPlayersBestTimePerLevel) {
  struct Step {
    const char *level, *player;
    int seconds;
    bool stored;
    int best, rank, players;
  };
  const Step steps[] = {
      {"Upper", "Anna", 83, true, 83, 1, 1},
      {"Upper", "Bob", 80, true, 80, 1, 2},     // faster player takes rank 1
      {"Upper", "Anna", 90, false, 83, 2, 2},   // a slower repeat changes nothing
      {"Upper", "Anna", 83, false, 83, 2, 2},   // nor does the same time
      {"Upper", "Anna", 79, true, 79, 1, 2},    // a better one replaces the old best
      {"Upper", "Cid", 80, true, 80, 2, 3},     // ties share a rank
      {"Upper", "Bob", 86399, false, 80, 2, 3},
      {"Lower", "Anna", 200, true, 200, 1, 1},  // levels are apart
      {"upper", "Anna", 1, true, 1, 1, 1},      // names are compared exactly
  };
  for (const Step& s : steps) {
    ImportOutcome o = Import(s.level, s.player, s.seconds);
    SCOPED_TRACE(std::string(s.level) + " " + s.player + " " + std::to_string(s.seconds));
    EXPECT_EQ(o.Stored, s.stored);
    EXPECT_EQ(o.BestSeconds, s.best);
    EXPECT_EQ(o.Rank, s.rank);
    EXPECT_EQ(o.Players, s.players);
  }
  LevelBoard upper = store->Level("Upper", 10);
  ASSERT_EQ(upper.Best.size(), 3u);
  EXPECT_EQ(upper.Players, 3);
  EXPECT_EQ(upper.Best[0].Player, "Anna");
  EXPECT_EQ(upper.Best[0].Seconds, 79);
  EXPECT_EQ(upper.Best[1].Seconds, 80);
  EXPECT_EQ(upper.Best[2].Seconds, 80);
  EXPECT_EQ(upper.Best[1].Rank, 2);
  EXPECT_EQ(upper.Best[2].Rank, 2);
}

TEST_P(Store, BoardsListLevelsByNameWithTheirBestFirst) {
  for (int i = 0; i < 8; i++) Import("Canyon", "P" + std::to_string(i), 100 - i);
  Import("Abbey", "Zed", 50);
  std::vector<LevelBoard> levels = store->Levels(5);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].Level, "Abbey");
  EXPECT_EQ(levels[0].Players, 1);
  EXPECT_EQ(levels[1].Level, "Canyon");
  EXPECT_EQ(levels[1].Players, 8);
  ASSERT_EQ(levels[1].Best.size(), 5u);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(levels[1].Best[i].Seconds, 93 + i);
    EXPECT_EQ(levels[1].Best[i].Rank, i + 1);
  }
  EXPECT_TRUE(store->Level("Nowhere", 10).Best.empty());
  EXPECT_EQ(store->Level("Canyon", 3).Best.size(), 3u);
}

TEST_P(Store, LatestShowsTheNewestStoredResultsFirst) {
  Import("A", "one", 10, 100);
  Import("B", "two", 20, 300);
  Import("C", "three", 30, 200);
  Import("A", "one", 11, 400);  // slower: not stored, not news
  std::vector<BoardEntry> latest = store->Latest(2);
  ASSERT_EQ(latest.size(), 2u);
  EXPECT_EQ(latest[0].Player, "two");
  EXPECT_EQ(latest[0].StoredAt, 300);
  EXPECT_EQ(latest[1].Player, "three");
  EXPECT_EQ(store->Latest(10).size(), 3u);
}

TEST_P(Store, HostileTextIsStoredAsData) {
  const std::string names[] = {
      "'); DROP TABLE best_times; --", "Robert\"); --", "<script>alert(1)</script>",
      "Jo+Jo&Co#1", "Caf\xC3\xA9 \xE2\x82\xAC", "?", "$1", "%s%n",
  };
  for (const std::string& name : names) EXPECT_TRUE(Import(name, name, 42).Stored) << name;
  for (const std::string& name : names) {
    LevelBoard board = store->Level(name, 5);
    ASSERT_EQ(board.Best.size(), 1u) << name;
    EXPECT_EQ(board.Best[0].Player, name);
  }
  EXPECT_EQ(store->Levels(5).size(), std::size(names));
}

// Every answer against a plain count over all best times: new players, repeats that are
// faster and slower, equal times, several levels, and a reopen half way (the ranks the
// store keeps must start again from the file).
TEST_P(Store, RanksAndPlayerCountsMatchACountOverAllBestTimes) {
  std::map<std::pair<std::string, std::string>, int> best;
  uint32_t x = 7;
  for (int n = 0; n < 400; n++) {
    if (n == 200) {
      store.reset();
      store = OpenResultStore(dbArg, 2);
    }
    x = x * 1664525u + 1013904223u;
    std::string level = Numbered("L", x >> 30), player = Numbered("P", (x >> 8) % 60);
    int seconds = 50 + int((x >> 16) % 40);
    auto key = std::make_pair(level, player);
    bool faster = !best.count(key) || seconds < best[key];
    if (faster) best[key] = seconds;
    ImportOutcome o = Import(level, player, seconds);
    int rank = 1, players = 0;
    for (const auto& [k, v] : best)
      if (k.first == level) {
        players++;
        if (v < best[key]) rank++;
      }
    SCOPED_TRACE("import " + std::to_string(n));
    EXPECT_EQ(o.Stored, faster);
    EXPECT_EQ(o.BestSeconds, best[key]);
    EXPECT_EQ(o.Rank, rank);
    EXPECT_EQ(o.Players, players);
  }
}

TEST_P(Store, ResultsAndSchemaSurviveAReopen) {
  Import("Upper", "Anna", 83);
  store.reset();
  store = OpenResultStore(dbArg, 2);  // applies no step twice
  LevelBoard board = store->Level("Upper", 5);
  ASSERT_EQ(board.Best.size(), 1u);
  EXPECT_EQ(board.Best[0].Seconds, 83);
  EXPECT_FALSE(Import("Upper", "Anna", 84).Stored);
}

TEST_P(Store, NamesEqualWithoutCaseAreOnePlayerUnderTheFirstSpelling) {
  // The query parser gives each name its key; a name sent in other capitals is the
  // same player, and keeps the spelling first stored.
  auto send = [&](const std::string& level, const std::string& name, const std::string& key,
                  int seconds) {
    static int64_t clock = 5000000;
    return store->Import({level, name, seconds, key}, ++clock);
  };
  ImportOutcome first = send("Upper", "Anna", "anna", 90);
  EXPECT_EQ(first.Player, "Anna");
  ImportOutcome loud = send("Upper", "ANNA", "anna", 80);
  EXPECT_TRUE(loud.Stored);
  EXPECT_EQ(loud.Player, "Anna");
  EXPECT_EQ(loud.Players, 1);
  ImportOutcome accent = send("Lower", "\xC3\x89LAN", "\xC3\xA9lan", 70);  // ÉLAN, élan
  EXPECT_EQ(send("Lower", "\xC3\xA9lan", "\xC3\xA9lan", 60).Player, accent.Player);
  LevelBoard upper = store->Level("Upper", 10);
  ASSERT_EQ(upper.Best.size(), 1u);
  EXPECT_EQ(upper.Best[0].Player, "Anna");
  EXPECT_EQ(upper.Best[0].Seconds, 80);
  EXPECT_EQ(store->Level("Lower", 10).Players, 1);
}

TEST_P(Store, AnAdministratorRemovesAResultAPlayerOrALevel) {
  using R = ResultStore::Removal;
  store->Import({"Upper", "Anna", 80, "anna"}, 1);
  store->Import({"Upper", "Bob", 90, "bob"}, 2);
  store->Import({"Lower", "Anna", 70, "anna"}, 3);
  store->Import({"Lower", "Bob", 60, "bob"}, 4);
  store->Import({"Junk", "Bob", 5, "bob"}, 5);

  EXPECT_EQ(store->Remove(R::Result, "Upper", "bob"), 1);
  EXPECT_EQ(store->Remove(R::Result, "Upper", "bob"), 0);
  EXPECT_EQ(store->Level("Upper", 10).Players, 1);
  // Rank and count of the next import see the removal.
  ImportOutcome again = Import("Upper", "Cid", 85);
  EXPECT_EQ(again.Rank, 2);
  EXPECT_EQ(again.Players, 2);

  EXPECT_EQ(store->Remove(R::Level, "Junk", ""), 1);
  for (const LevelBoard& b : store->Levels(5)) EXPECT_NE(b.Level, "Junk");

  EXPECT_EQ(store->Remove(R::Player, "", "anna"), 2);
  EXPECT_EQ(store->Level("Lower", 10).Players, 1);
  for (const BoardEntry& e : store->Latest(10)) EXPECT_NE(e.Player, "Anna");
  // The name is free: the next spelling sent is the one kept.
  EXPECT_EQ(store->Import({"Lower", "ANNA", 75, "anna"}, 6).Player, "ANNA");
}

TEST_P(Store, FlushesCommitsAsAskedOnEveryConnection) {
  // By default a SQLite commit outlives the server, not a power loss, and a PostgreSQL
  // commit is on disk before the answer; --durable has SQLite wait for the disk too, and
  // --async-commit lets PostgreSQL answer first.
  const bool sqlite = GetParam() == "sqlite";
  struct Case {
    bool durable, asyncCommit;
    const char* sqliteSetting;
    const char* postgresSetting;
  };
  const Case cases[] = {{false, false, "1", "on"}, {true, false, "2", "on"}, {false, true, "1", "off"}};
  int seconds = 90;
  for (const Case& c : cases) {
    store.reset();
    store = OpenResultStore(dbArg, 3, c.durable, c.asyncCommit);
    std::vector<std::string> settings = store->FlushSettings();
    ASSERT_EQ(settings.size(), sqlite ? 1u : 3u) << "durable " << c.durable;
    for (const std::string& s : settings)
      EXPECT_EQ(s, sqlite ? c.sqliteSetting : c.postgresSetting)
          << "durable " << c.durable << ", async " << c.asyncCommit;
    EXPECT_TRUE(Import("Upper", "Anna", --seconds).Stored);
  }
}

TEST_P(Store, ImportsAtTheSameTimeEachGetTheirOwnAnswer) {
  // Durable: imports that wait for the same flush may share a transaction. One that the
  // database refuses (a time outside 1..86399, which the query parser never lets through)
  // fails alone.
  store.reset();
  store = OpenResultStore(dbArg, 4, true);
  constexpr int Threads = 8, Each = 20;
  std::vector<ImportOutcome> outcomes(Threads * Each);
  std::vector<int> refusals(Threads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; t++)
    threads.emplace_back([&, t] {
      for (int i = 0; i < Each; i++) {
        int n = t * Each + i;
        outcomes[n] = store->Import({"Busy", Numbered("P", n), 1000 - n}, 1 + n);
        try {
          store->Import({"Busy", Numbered("Bad", n), 0}, 1 + n);
        } catch (const StoreError&) {
          refusals[t]++;
        }
      }
    });
  for (std::thread& t : threads) t.join();

  std::vector<bool> countSeen(Threads * Each + 1, false);
  for (int n = 0; n < Threads * Each; n++) {
    const ImportOutcome& o = outcomes[n];
    EXPECT_TRUE(o.Stored) << n;
    EXPECT_EQ(o.BestSeconds, 1000 - n) << n;
    ASSERT_GE(o.Players, 1);
    ASSERT_LE(o.Players, Threads * Each);
    EXPECT_FALSE(countSeen[o.Players]) << "two imports saw " << o.Players << " players";
    countSeen[o.Players] = true;
    EXPECT_LE(o.Rank, o.Players) << n;
  }
  for (int r : refusals) EXPECT_EQ(r, Each);
  LevelBoard board = store->Level("Busy", Threads * Each);
  EXPECT_EQ(board.Players, Threads * Each);
  ASSERT_EQ(board.Best.size(), (size_t)(Threads * Each));
  EXPECT_EQ(board.Best.front().Player, "P" + std::to_string(Threads * Each - 1));
}

// Runs `statements` on the database behind `dbArg`, outside the store.
void RunSql(const std::string& dbArg, const std::vector<std::string>& statements) {
  if (dbArg.rfind("sqlite:", 0) == 0) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbArg.substr(7).c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements)
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    return;
  }
  pqxx::connection c(dbArg);
  pqxx::work w(c);
  for (const std::string& sql : statements) w.exec(sql);
  w.commit();
}

TEST_P(Store, AFirstVersionDatabaseGetsItsPlayerCounts) {
  // A database as the first schema left it, with results in it.
  store.reset();
  if (GetParam() == "sqlite")
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((dbArg.substr(7) + suffix).c_str());
  else
    RunSql(dbArg, {"DROP SCHEMA public CASCADE", "CREATE SCHEMA public"});
  SqlDialect dialect = GetParam() == "sqlite" ? SqlDialect::Sqlite : SqlDialect::Postgresql;
  std::vector<std::string> first = SchemaSteps(dialect).front().Statements;
  first.insert(first.begin(), CreateVersionTable);
  first.push_back("INSERT INTO schema_version (version) VALUES (1)");
  for (const char* row : {"('Upper', 'Anna', 83, 1)", "('Upper', 'Bob', 80, 2)",
                          "('Lower', 'Anna', 200, 3)"})
    first.push_back(std::string("INSERT INTO best_times VALUES ") + row);
  RunSql(dbArg, first);

  store = OpenResultStore(dbArg, 2);
  std::vector<LevelBoard> levels = store->Levels(5);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].Level, "Lower");
  EXPECT_EQ(levels[0].Players, 1);
  EXPECT_EQ(levels[1].Players, 2);
  ImportOutcome o = Import("Upper", "Cid", 81);
  EXPECT_EQ(o.Rank, 2);
  EXPECT_EQ(o.Players, 3);
  // Rows removed by hand leave the count right too. The SQLite server holds its file for
  // itself while it runs, so a hand edit happens while it is stopped.
  if (GetParam() == "sqlite") store.reset();
  RunSql(dbArg, {"DELETE FROM best_times WHERE player = 'Bob'"});
  if (GetParam() == "sqlite") store = OpenResultStore(dbArg, 2);
  EXPECT_EQ(store->Level("Upper", 5).Players, 2);
  EXPECT_EQ(Import("Upper", "Dee", 90).Players, 3);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Store, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// SQLite specifics: the file is in WAL mode, and knows its schema version.
TEST(SqliteFile, IsInWalModeWithItsSchemaVersion) {
  std::string path = "/tmp/vontel_wal_test_" + std::to_string(getpid()) + ".db";
  unlink(path.c_str());
  OpenResultStore("sqlite:" + path, 1).reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  auto single = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    std::string value = sqlite3_step(s) == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                            : "";
    sqlite3_finalize(s);
    return value;
  };
  EXPECT_EQ(single("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(single("SELECT version FROM schema_version"), std::to_string(SchemaVersionLatest()));
  // A database from a newer server is refused, not changed.
  sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(OpenResultStore("sqlite:" + path, 1), StoreError);
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

TEST(StoreArgument, UnknownKindsAreRefused) {
  for (const char* dbArg : {"", "sqlite:", "mysql://x", "file.db", "/tmp/x.db"})
    EXPECT_THROW(OpenResultStore(dbArg, 1), StoreError) << dbArg;
  EXPECT_THROW(OpenResultStore("sqlite:/nonexistent-dir/x.db", 1), StoreError);
}

}  // namespace
