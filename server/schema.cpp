#include "schema.h"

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
  };
}

int SchemaVersionLatest() { return SchemaSteps(SqlDialect::Sqlite).back().Version; }
