#pragma once
// Rendered pages kept for a moment: a page is built again when a result was stored
// through this server since, or when it is older than `maxAge` (results stored by another
// server on the same PostgreSQL database show after that long at most).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

class PageCache {
 public:
  using Clock = std::chrono::steady_clock;
  explicit PageCache(Clock::duration maxAge = std::chrono::seconds(1)) : maxAge_(maxAge) {}
  // Tells the cache that stored results changed.
  void Changed() { generation_++; }
  // The page under `key`, built by `build` when missing or stale.
  std::string Page(const std::string& key, const std::function<std::string()>& build,
                   Clock::time_point now = Clock::now());

 private:
  struct Entry {
    std::string Html;
    uint64_t Generation;
    Clock::time_point Built;
  };
  static constexpr size_t EntriesMax = 256;  // past this the cache starts afresh
  Clock::duration maxAge_;
  std::atomic<uint64_t> generation_{0};
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};
