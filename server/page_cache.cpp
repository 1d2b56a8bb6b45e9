#include "page_cache.h"

std::string PageCache::Page(const std::string& key, const std::function<std::string()>& build,
                            Clock::time_point now) {
  uint64_t generation = generation_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.Generation == generation &&
        now - it->second.Built < maxAge_)
      return it->second.Html;
  }
  // Built outside the lock, so a slow database holds up no other page.
  std::string html = build();
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= EntriesMax) entries_.clear();
  entries_[key] = {html, generation, now};
  return html;
}
