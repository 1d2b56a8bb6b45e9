/*
 * Carries one import from query text to the line the game shows: ParseImportQuery fills an
 * ImportRequest, an optional level set refuses unknown levels with 404, and the store records the
 * result stamped with the current wall-clock time.
 */
#include "core/time_format.h"
#include "import.h"

#include <chrono>

#include "race/level_file.h"

int64_t NowMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string DescribeOutcome(const ImportRequest& result, const ImportOutcome& outcome) {
  std::string rank = "rank " + std::to_string(outcome.Rank) + " of " +
                     std::to_string(outcome.Players) + " on " + result.Level + ".";
  // The name the store returned wins; when it is empty the name sent in the query is used.
  const std::string& player = outcome.Player.empty() ? result.Player : outcome.Player;
  if (outcome.Stored) return player + " " + FormatTime(outcome.BestSeconds) + " stored, " + rank;
  return player + " keeps " + FormatTime(outcome.BestSeconds) + ", " + rank;
}

ImportAnswer HandleImport(ResultStore& store, const std::string& query,
                          const std::set<std::string>* levels) {
  ImportRequest result;
  QueryVerdict verdict = ParseImportQuery(query, result);
  // Any status other than 200 comes back with the parser's reason, not stored and with an empty
  // Level.
  if (verdict.Status != 200) return {verdict.Status, verdict.Reason, false, ""};
  if (levels && !levels->count(result.Level))
    return {404, "This server keeps no level named " + result.Level + ".", false, ""};
  ImportOutcome outcome = store.Import(result, NowMicroseconds());
  return {200, DescribeOutcome(result, outcome), outcome.Stored, result.Level};
}
