#pragma once
// The database schema as numbered steps. A database records the last step applied in
// schema_version; opening it applies the later ones, in one transaction.
#include <string>
#include <vector>

enum class SqlDialect { Sqlite, Postgresql };

struct SchemaStep {
  int Version;
  std::vector<std::string> Statements;
};

std::vector<SchemaStep> SchemaSteps(SqlDialect dialect);
int SchemaVersionLatest();

inline constexpr const char* CreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
