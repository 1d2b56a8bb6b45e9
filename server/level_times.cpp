/*
 * Holds each level's times as an ascending vector that Load sorts once and Replace keeps sorted,
 * so Rank and Players only read.
 */
#include "level_times.h"

#include <algorithm>

void LevelTimes::Load(const std::string& level, std::vector<int> seconds) {
  std::sort(seconds.begin(), seconds.end());
  levels_[level] = std::move(seconds);
}

void LevelTimes::Replace(const std::string& level, bool hadBefore, int before, int now) {
  std::vector<int>& times = levels_[level];
  if (hadBefore) {
    auto at = std::lower_bound(times.begin(), times.end(), before);
    // Removes one copy only, and only when the old time is present.
    if (at != times.end() && *at == before) times.erase(at);
  }
  times.insert(std::upper_bound(times.begin(), times.end(), now), now);
}

int LevelTimes::Rank(const std::string& level, int seconds) const {
  auto found = levels_.find(level);
  if (found == levels_.end()) return 1;
  const std::vector<int>& times = found->second;
  // Only strictly faster times count, so ties share a rank: 70 in {60,70,70,80} is rank 2.
  return int(std::lower_bound(times.begin(), times.end(), seconds) - times.begin()) + 1;
}

int LevelTimes::Players(const std::string& level) const {
  auto found = levels_.find(level);
  return found == levels_.end() ? 0 : int(found->second.size());
}
