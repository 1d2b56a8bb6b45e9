#pragma once
// Rendered pages kept for a moment: a page is built again when a result that shows on
// it was stored through this server since, or when it is older than `maxAge` (results
// stored by another server on the same PostgreSQL database show after that long at most).
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class PageCache {
 public:
  using Clock = std::chrono::steady_clock;
  explicit PageCache(Clock::duration maxAge = std::chrono::seconds(1)) : maxAge_(maxAge) {}
  // Tells the cache that stored results changed: every page, or only the pages under `keys`.
  void Changed();
  void Changed(const std::vector<std::string>& keys);
  // The page under `key`, built by `build` when missing or stale.
  std::string Page(const std::string& key, const std::function<std::string()>& build,
                   Clock::time_point now = Clock::now());

 private:
  struct Entry {
    std::string Html;
    uint64_t Generation;  // changes counted when its build began
    Clock::time_point Built;
  };
  void StartAfresh();
  static constexpr size_t EntriesMax = 256;  // past this the cache starts afresh
  Clock::duration maxAge_;
  std::mutex mutex_;
  uint64_t changes_ = 0;        // every change counts one
  uint64_t allChangedAt_ = 0;   // the change after which no older page is good
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, uint64_t> changedAt_;  // a key's last change
};
