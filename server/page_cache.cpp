#include "page_cache.h"

#include <algorithm>

void PageCache::Changed() {
  std::lock_guard<std::mutex> lock(mutex_);
  allChangedAt_ = ++changes_;
}

void PageCache::Changed(const std::vector<std::string>& keys) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (changedAt_.size() + keys.size() > EntriesMax) StartAfresh();
  ++changes_;
  for (const std::string& key : keys) changedAt_[key] = changes_;
}

// Forgets every page and every key's change; a page whose build is under way is stale.
void PageCache::StartAfresh() {
  entries_.clear();
  changedAt_.clear();
  allChangedAt_ = changes_;
}

std::string PageCache::Page(const std::string& key, const std::function<std::string()>& build,
                            Clock::time_point now) {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    generation = changes_;
    auto it = entries_.find(key);
    if (it != entries_.end() && now - it->second.Built < maxAge_) {
      auto changed = changedAt_.find(key);
      uint64_t lastChange = changed == changedAt_.end() ? 0 : changed->second;
      if (it->second.Generation >= std::max(allChangedAt_, lastChange)) return it->second.Html;
    }
  }
  // Built outside the lock, so a slow database holds up no other page.
  std::string html = build();
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= EntriesMax) StartAfresh();
  entries_[key] = {html, generation, now};
  return html;
}
