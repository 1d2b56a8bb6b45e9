// Feeds arbitrary bytes to the replay reader, and what it accepts to the verdict against the
// levels of the generated data set (VONTEL_FUZZ_DATA), so a replay of a real level is raced.
// A refusal must name its fault in one line; an accepted replay must keep the promises of
// the format and be written back to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "race/boat_physics.h"
#include "race/replay_file.h"
#include "race/replay_race.h"

static const ReplayLevelCatalog& Levels() {
  static ReplayLevelCatalog* catalog = [] {
    const char* data = std::getenv("VONTEL_FUZZ_DATA");
    return new ReplayLevelCatalog(data ? LoadReplayLevelCatalog(data) : ReplayLevelCatalog());
  }();
  return *catalog;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes((const char*)data, size);
  Replay replay;
  ReplayReadError error;
  if (!ReadReplay(bytes, replay, error)) {
    FUZZ_REQUIRE(error.Fault != ReplayFault::None);
    FUZZ_REQUIRE(!error.Message.empty() && error.Message.find('\n') == std::string::npos);
  } else {
    FUZZ_REQUIRE(replay.LevelDigest.size() == 64);
    FUZZ_REQUIRE(replay.RaceTicks + ReplayResultTickOffset <= ReplayTickLimit);
    int last = 0;
    for (const RaceKeyEvent& e : replay.Events) {
      FUZZ_REQUIRE(e.Tick >= last && e.Tick <= replay.RaceTicks + ReplayResultTickOffset);
      FUZZ_REQUIRE(ReplayKeyLetter(e.Key) != 0);
      last = e.Tick;
    }
    Replay back;
    ReplayReadError again;
    std::string written = WriteReplay(replay);
    FUZZ_REQUIRE(ReadReplay(written, back, again));
    FUZZ_REQUIRE(WriteReplay(back) == written);
  }
  ReplayVerification v = VerifyReplay(bytes, Levels());
  FUZZ_REQUIRE(!v.Reason.empty() && v.Reason.find('\n') == std::string::npos);
  FUZZ_REQUIRE((v.Verdict == ReplayVerdict::Malformed) == (error.Fault != ReplayFault::None));
  if (v.Verdict == ReplayVerdict::Verified) FUZZ_REQUIRE(v.Outcome.RaceTicks == replay.RaceTicks);
  return 0;
}
