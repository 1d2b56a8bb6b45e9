#pragma once
// The statements both back ends run, with "?" for each bound parameter; the
// PostgreSQL back end numbers them. Every value a client sends is bound, never spliced.
#include <string>

// Keeps the new time when there is no entry or it is faster; returns a row only then.
inline constexpr const char* SqlUpsertBest =
    "INSERT INTO best_times (level, player, seconds, stored_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (level, player) DO UPDATE SET seconds = excluded.seconds, "
    "stored_at = excluded.stored_at WHERE excluded.seconds < best_times.seconds "
    "RETURNING seconds";
inline constexpr const char* SqlBestOf =
    "SELECT seconds FROM best_times WHERE level = ? AND player = ?";
// Rank and player count on a level for a time.
inline constexpr const char* SqlRank =
    "SELECT COUNT(*) FILTER (WHERE seconds < ?) + 1, COUNT(*) FROM best_times WHERE level = ?";
// Columns of the board queries: level, player, seconds, rank, stored_at, players.
inline constexpr const char* SqlLevels =
    "SELECT level, player, seconds, rnk, stored_at, players FROM ("
    " SELECT level, player, seconds, stored_at,"
    " RANK() OVER (PARTITION BY level ORDER BY seconds) AS rnk,"
    " ROW_NUMBER() OVER (PARTITION BY level ORDER BY seconds, stored_at, player) AS pos,"
    " COUNT(*) OVER (PARTITION BY level) AS players FROM best_times) AS b "
    "WHERE pos <= ? ORDER BY level, pos";
inline constexpr const char* SqlLevel =
    "SELECT level, player, seconds, rnk, stored_at, players FROM ("
    " SELECT level, player, seconds, stored_at,"
    " RANK() OVER (ORDER BY seconds) AS rnk,"
    " ROW_NUMBER() OVER (ORDER BY seconds, stored_at, player) AS pos,"
    " COUNT(*) OVER () AS players FROM best_times WHERE level = ?) AS b "
    "WHERE pos <= ? ORDER BY pos";
inline constexpr const char* SqlLatest =
    "SELECT level, player, seconds, 0, stored_at, 0 FROM best_times "
    "ORDER BY stored_at DESC, level, player LIMIT ?";

// Gathers board rows into levels in the order they come.
#include <vector>
#include "result_store.h"
inline void AddBoardRow(std::vector<LevelBoard>& levels, BoardEntry entry, int players) {
  if (levels.empty() || levels.back().Level != entry.Level) {
    levels.push_back({entry.Level, players, {}});
  }
  levels.back().Best.push_back(std::move(entry));
}
