#pragma once
// The statements both back ends run, with "?" for each bound parameter; the
// PostgreSQL back end numbers them. Every value a client sends is bound, never spliced.
#include <string>

#include "result_store.h"

// A new time drops the replay of the old one: it verified another run.
// Keeps the new time when there is no entry or it is faster; returns a row only then.
inline constexpr const char* SqlUpsertBest =
    "INSERT INTO best_times (level, player, seconds, stored_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (level, player) DO UPDATE SET seconds = excluded.seconds, "
    "stored_at = excluded.stored_at, replay = NULL WHERE excluded.seconds < best_times.seconds "
    "RETURNING seconds";
// A player's name is the spelling first stored for its key (its name without case).
inline constexpr const char* SqlAddPlayer =
    "INSERT INTO players (player_key, player) VALUES (?, ?) ON CONFLICT (player_key) DO NOTHING";
inline constexpr const char* SqlPlayerOf = "SELECT player FROM players WHERE player_key = ?";
inline constexpr const char* SqlBestOf =
    "SELECT seconds FROM best_times WHERE level = ? AND player = ?";
// What an administrator removes.
inline constexpr const char* SqlRemoveResult = "DELETE FROM best_times WHERE level = ? AND player = ?";
inline constexpr const char* SqlRemovePlayer = "DELETE FROM best_times WHERE player = ?";
inline constexpr const char* SqlForgetPlayer = "DELETE FROM players WHERE player_key = ?";
inline constexpr const char* SqlRemoveLevel = "DELETE FROM best_times WHERE level = ?";
inline constexpr const char* SqlForgetLevel = "DELETE FROM level_players WHERE level = ?";
// Rank and player count on a level for a time (level, seconds, level): the faster times
// are a range of the (level, seconds) index, the count is kept per level. PostgreSQL
// runs it; the SQLite server, the file's only writer, keeps sorted times instead.
inline constexpr const char* SqlRank =
    "SELECT (SELECT COUNT(*) FROM best_times WHERE level = ? AND seconds < ?) + 1, "
    "(SELECT players FROM level_players WHERE level = ?)";
// Board rows: level, player, seconds, rank (filled in by AddBoardRow), stored_at.
// Each level is read through the (level, seconds) index, best first.
inline constexpr const char* SqlLevelNames =
    "SELECT level, players FROM level_players WHERE players > 0 ORDER BY level LIMIT ?";
inline constexpr const char* SqlLevelCount = "SELECT players FROM level_players WHERE level = ?";
inline constexpr const char* SqlLevelBest =
    "SELECT level, player, seconds, 0, stored_at, replay IS NOT NULL FROM best_times "
    "WHERE level = ? "
    "ORDER BY seconds, stored_at, player LIMIT ?";
inline constexpr const char* SqlLatest =
    "SELECT level, player, seconds, 0, stored_at, replay IS NOT NULL FROM best_times "
    "ORDER BY stored_at DESC, level, player LIMIT ?";

// The same with verified results only: a level counts the players verified on it.
inline constexpr const char* SqlLevelNamesVerified =
    "SELECT level, COUNT(*) FROM best_times WHERE replay IS NOT NULL "
    "GROUP BY level ORDER BY level LIMIT ?";
inline constexpr const char* SqlLevelCountVerified =
    "SELECT COUNT(*) FROM best_times WHERE level = ? AND replay IS NOT NULL";
inline constexpr const char* SqlLevelBestVerified =
    "SELECT level, player, seconds, 0, stored_at, true FROM best_times "
    "WHERE level = ? AND replay IS NOT NULL ORDER BY seconds, stored_at, player LIMIT ?";
inline constexpr const char* SqlLatestVerified =
    "SELECT level, player, seconds, 0, stored_at, true FROM best_times WHERE replay IS NOT NULL "
    "ORDER BY stored_at DESC, level, player LIMIT ?";

// A verified replay: kept with the result only when the result's time is the replay's.
inline constexpr const char* SqlMarkVerified =
    "UPDATE best_times SET replay = ? WHERE level = ? AND seconds = ? "
    "AND player = (SELECT player FROM players WHERE player_key = ?)";
inline constexpr const char* SqlReplayOf =
    "SELECT replay FROM best_times WHERE level = ? AND replay IS NOT NULL "
    "AND player = (SELECT player FROM players WHERE player_key = ?)";
// The rank of a verified time (level, seconds, verified only 0 or 1).
inline constexpr const char* SqlVerifiedRank =
    "SELECT COUNT(*) + 1 FROM best_times WHERE level = ? AND seconds < ? "
    "AND (replay IS NOT NULL OR ? = 0)";

// The front page shows at most this many levels (by name).
inline constexpr int LevelsShownMax = 200;

// Appends a row of a level read best first; equal times share a rank.
inline void AddBoardRow(LevelBoard& board, BoardEntry entry) {
  if (!board.Best.empty() && board.Best.back().Seconds == entry.Seconds)
    entry.Rank = board.Best.back().Rank;
  else
    entry.Rank = (int)board.Best.size() + 1;
  board.Best.push_back(std::move(entry));
}
