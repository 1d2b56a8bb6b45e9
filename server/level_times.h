#pragma once
// The best times of each level, sorted, so that a rank is a binary search: counting a
// level's faster rows in the database costs time in proportion to the rank. Valid only
// while this program alone writes the database (the SQLite server holds its file).
#include <string>
#include <unordered_map>
#include <vector>

class LevelTimes {
 public:
  bool Has(const std::string& level) const { return levels_.count(level) != 0; }
  void Load(const std::string& level, std::vector<int> seconds);
  // A player's best on `level` went from `before` (none when `hadBefore` is false) to `now`.
  void Replace(const std::string& level, bool hadBefore, int before, int now);
  // The faster times plus one, and the number of times.
  int Rank(const std::string& level, int seconds) const;
  int Players(const std::string& level) const;
  void Clear() { levels_.clear(); }

 private:
  std::unordered_map<std::string, std::vector<int>> levels_;
};
