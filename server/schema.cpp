#include "schema.h"

namespace {

std::vector<std::string> CountPlayersSteps(SqlDialect dialect) {
  std::vector<std::string> steps = {
      "CREATE TABLE level_players ("
      " level TEXT PRIMARY KEY,"
      " players INTEGER NOT NULL)",
      "INSERT INTO level_players (level, players)"
      " SELECT level, COUNT(*) FROM best_times GROUP BY level",
  };
  if (dialect == SqlDialect::Sqlite) {
    steps.push_back(
        "CREATE TRIGGER best_times_added AFTER INSERT ON best_times BEGIN"
        " INSERT INTO level_players (level, players) VALUES (NEW.level, 1)"
        " ON CONFLICT (level) DO UPDATE SET players = players + 1; END");
    steps.push_back(
        "CREATE TRIGGER best_times_removed AFTER DELETE ON best_times BEGIN"
        " UPDATE level_players SET players = players - 1 WHERE level = OLD.level; END");
  } else {
    steps.push_back(
        "CREATE FUNCTION count_level_players() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN"
        " IF TG_OP = 'INSERT' THEN"
        "  INSERT INTO level_players (level, players) VALUES (NEW.level, 1)"
        "  ON CONFLICT (level) DO UPDATE SET players = level_players.players + 1;"
        " ELSE"
        "  UPDATE level_players SET players = players - 1 WHERE level = OLD.level;"
        " END IF;"
        " RETURN NULL;"
        " END $$");
    steps.push_back(
        "CREATE TRIGGER best_times_counted AFTER INSERT OR DELETE ON best_times"
        " FOR EACH ROW EXECUTE FUNCTION count_level_players()");
  }
  return steps;
}

}  // namespace

std::vector<SchemaStep> SchemaSteps(SqlDialect dialect) {
  // stored_at: Unix time in microseconds, which needs 64 bits in PostgreSQL.
  std::string bigint = dialect == SqlDialect::Postgresql ? "BIGINT" : "INTEGER";
  return {
      {1,
       {"CREATE TABLE best_times ("
        " level TEXT NOT NULL,"
        " player TEXT NOT NULL,"
        " seconds INTEGER NOT NULL CHECK (seconds BETWEEN 1 AND 86399),"
        " stored_at " + bigint + " NOT NULL,"
        " PRIMARY KEY (level, player))",
        "CREATE INDEX best_times_by_rank ON best_times (level, seconds, stored_at)",
        "CREATE INDEX best_times_by_age ON best_times (stored_at)"}},
      // Players per level, kept by triggers, so neither an import's answer nor the front
      // page counts a level's rows.
      {2, CountPlayersSteps(dialect)},
      // One spelling per player, whatever the case it is sent in. Players stored before
      // keep their names (those equal without ASCII case become one from here on).
      {3,
       {"CREATE TABLE players ("
        " player_key TEXT PRIMARY KEY,"
        " player TEXT NOT NULL)",
        "INSERT INTO players (player_key, player)"
        " SELECT lower(player), MIN(player) FROM best_times WHERE true GROUP BY lower(player)"
        " ON CONFLICT (player_key) DO NOTHING"}},
      // A verified result keeps the replay that proved it (NULL: not verified).
      {4, {"ALTER TABLE best_times ADD COLUMN replay TEXT"}},
  };
}

int SchemaVersionLatest() { return SchemaSteps(SqlDialect::Sqlite).back().Version; }
