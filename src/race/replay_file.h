#pragma once
// The replay of a run: the level it was raced on (named by the digest of its course), the
// key events with their ticks, and the race time it ended with. Stored as text:
//
//   vontel replay 1
//   level <64 lowercase hex digits: the course digest>
//   ticks <RaceTicks>
//   seconds <the stored seconds: RaceTicks x 0.08, rounded>
//   events <count>
//   <wait> <event> [<event> ...]     the events of one tick, <wait> ticks after the line above
//   end
//
// An event is "+" (pressed) or "-" (released) and a key letter: U up, D down, L left,
// R right. The first event line's wait counts from tick 0. Every line ends with LF (a CR
// before it is allowed). An event is delivered at the start of its tick, before the tick's
// physics, in the order of its line. The README describes the format for players.
#include <string>
#include <vector>

#include "race/race_simulator.h"

inline constexpr int ReplayVersion = 1;
// No run lasts longer: ticks from the level load (15 minutes of game time).
inline constexpr int ReplayTickLimit = 30000;
// A replay file is refused unread beyond this size (a 100 s race takes 2 to 3 KiB).
inline constexpr size_t ReplayBytesMax = 1 << 20;
// The result screen counts the race from tick 80 and leaves out the finish run-out.
inline constexpr int ReplayResultTickOffset = 160;

struct Replay {
  std::string LevelDigest;  // CourseDigest of the level raced
  int RaceTicks = 0;
  int StoredSeconds = 0;
  std::vector<RaceKeyEvent> Events;  // only the four arrow keys, ticks never falling
};

// The seconds the best-times list stores for a race of this many ticks.
int StoredSecondsForTicks(int raceTicks);

// The replay as text. An event of another key is written as "?", which no reader accepts.
std::string WriteReplay(const Replay& replay);

// What is wrong with a replay that cannot be read.
enum class ReplayFault {
  None,
  NotAReplay,        // the first line is not a replay's
  WrongVersion,      // a replay of another version
  BadDigest,         // the level line holds no digest
  BadHeader,         // a header line is missing, misspelt or holds no number
  TimeMismatch,      // the seconds do not follow from the ticks
  BadEvent,          // an event line that cannot be read
  UnknownKey,        // an event of a key a race does not know
  EventsOutOfOrder,  // a line whose wait is negative: its tick lies before the one above
  TickPastLimit,     // a tick beyond the race's end or the replay tick limit
  EventCountWrong,   // the list holds another number of events than the header says
  Truncated,         // the text stops before its "end" line (or inside a line)
  TextAfterEnd,      // something follows the "end" line
  TooLarge,          // larger than any replay can be
};

const char* ReplayFaultName(ReplayFault fault);

struct ReplayReadError {
  ReplayFault Fault = ReplayFault::None;
  int Line = 0;         // the line at fault (1 = first), 0 for the file as a whole
  std::string Message;  // one line a person understands
};

// Reads a replay. On a fault returns false, leaves `replay` untouched and says why.
bool ReadReplay(const std::string& bytes, Replay& replay, ReplayReadError& error);

// Reads the replay file `path` (opened without blocking; only a regular file up to
// ReplayBytesMax). False with the reason in `why`, which names the file; `missing` tells
// apart a file that simply is not there.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& why, bool* missing = nullptr);

// The key's letter in a replay ('U', 'D', 'L', 'R'), or 0 for a key a replay cannot hold.
char ReplayKeyLetter(int key);
