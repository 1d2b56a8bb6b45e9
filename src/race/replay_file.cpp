/*
 * Writes and reads replays as text. The file holds a magic line with the version, then the level
 * digest, tick, seconds and event-count headers. Event lines follow, each giving the wait in ticks
 * since the previous line and one or more signed key letters, and an "end" line closes the file.
 * ReadReplay walks the lines through a Reader over a LineCursor and stops at the first problem,
 * filling ReplayReadError with its fault, line and message. ReadReplayFile reads the file with the
 * replay size cap and then parses it.
 */
#include "race/replay_file.h"

#include <cmath>

#include "core/file_read.h"
#include "race/boat_physics.h"

static const char* const Magic = "vontel replay ";
static const int DigestDigits = 64;

// Must match the simulator's rounding: 503 ticks give 40.24, stored as 40; 507 ticks give 40.56,
// stored as 41.
int StoredSecondsForTicks(int raceTicks) { return (int)std::nearbyint(raceTicks * 0.08); }

char ReplayKeyLetter(int key) {
  switch (key) {
    case RaceKeyUp: return 'U';
    case RaceKeyDown: return 'D';
    case RaceKeyLeft: return 'L';
    case RaceKeyRight: return 'R';
  }
  // Any other key gives 0, which WriteReplay writes as '?'.
  return 0;
}

// The reverse of ReplayKeyLetter. Any other letter gives 0, which ReadReplay reports as an unknown
// key.
static int ReplayKeyCode(char letter) {
  for (int key : {RaceKeyUp, RaceKeyDown, RaceKeyLeft, RaceKeyRight})
    if (letter == ReplayKeyLetter(key)) return key;
  return 0;
}

std::string WriteReplay(const Replay& replay) {
  std::string out = Magic + std::to_string(ReplayVersion) + "\n";
  out += "level " + replay.LevelDigest + "\n";
  out += "ticks " + std::to_string(replay.RaceTicks) + "\n";
  out += "seconds " + std::to_string(replay.StoredSeconds) + "\n";
  out += "events " + std::to_string(replay.Events.size()) + "\n";
  // Events of one tick share a line, which starts with the wait since the previous line's tick.
  // Events +U and +L at tick 10 and -L at tick 25 give the lines "10 +U +L" and "15 -L".
  int lineTick = 0;
  for (size_t i = 0; i < replay.Events.size(); i++) {
    const RaceKeyEvent& e = replay.Events[i];
    if (i == 0 || e.Tick != lineTick) {
      if (i > 0) out += "\n";
      // Events are taken in list order. A tick earlier than the line before gives a negative wait
      // such as "-5", which ReadReplay refuses as out of order.
      out += std::to_string(e.Tick - lineTick);
      lineTick = e.Tick;
    }
    char letter = ReplayKeyLetter(e.Key);
    out += e.Down ? " +" : " -";
    out += letter ? letter : '?';
  }
  // The last event line gets its LF here. With no events, "end" follows the header directly.
  if (!replay.Events.empty()) out += "\n";
  out += "end\n";
  return out;
}

const char* ReplayFaultName(ReplayFault fault) {
  switch (fault) {
    case ReplayFault::None: return "none";
    case ReplayFault::NotAReplay: return "not a replay";
    case ReplayFault::WrongVersion: return "wrong version";
    case ReplayFault::BadDigest: return "bad digest";
    case ReplayFault::BadHeader: return "bad header";
    case ReplayFault::TimeMismatch: return "time mismatch";
    case ReplayFault::BadEvent: return "bad event";
    case ReplayFault::UnknownKey: return "unknown key";
    case ReplayFault::EventsOutOfOrder: return "events out of order";
    case ReplayFault::TickPastLimit: return "tick past limit";
    case ReplayFault::EventCountWrong: return "wrong event count";
    case ReplayFault::Truncated: return "truncated";
    case ReplayFault::TextAfterEnd: return "text after the end";
    case ReplayFault::TooLarge: return "too large";
  }
  return "unknown fault";
}

namespace {
// Splits the text into complete lines; a last line without its LF is a truncation.
struct LineCursor {
  const std::string& Bytes;
  size_t Pos = 0;
  int Number = 0;
};

enum class NextLine { Read, AtEnd, Cut };

// Number counts complete lines only. A last line without its LF is reported as Cut and left
// unread. One trailing CR is dropped, so files with CR LF line ends read the same.
NextLine ReadLine(LineCursor& cursor, std::string& line) {
  if (cursor.Pos >= cursor.Bytes.size()) return NextLine::AtEnd;
  size_t lf = cursor.Bytes.find('\n', cursor.Pos);
  if (lf == std::string::npos) return NextLine::Cut;
  cursor.Number++;
  line.assign(cursor.Bytes, cursor.Pos, lf - cursor.Pos);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  cursor.Pos = lf + 1;
  return NextLine::Read;
}

// A whole number of at most 9 digits, no sign, no blanks.
bool ParseCount(const std::string& text, int& value) {
  // Nine digits at most keep the value within an int (999999999 is the largest).
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

// Text of a line for a message: shown when short and plain.
std::string Shown(const std::string& line) {
  if (line.empty()) return "an empty line";
  // Long lines and lines holding non-printable bytes are described by their length or kind instead
  // of being quoted.
  if (line.size() > 40) return "a line of " + std::to_string(line.size()) + " characters";
  for (unsigned char c : line)
    if (c < 0x20 || c > 0x7E) return "a line of other characters";
  return "\"" + line + "\"";
}

struct Reader {
  LineCursor Cursor;
  ReplayReadError& Error;

  bool Fail(ReplayFault fault, const std::string& message, bool atLine = true) {
    Error.Fault = fault;
    Error.Line = atLine ? Cursor.Number : 0;
    Error.Message = atLine ? "Line " + std::to_string(Cursor.Number) + " of the replay: " + message
                           : "The replay " + message;
    return false;
  }

  // The next complete line, or a truncation fault naming what is missing.
  bool Next(std::string& line, const char* what) {
    NextLine got = ReadLine(Cursor, line);
    if (got == NextLine::Read) return true;
    // Cut leaves Number at the last complete line, so the line cut short is Number + 1.
    if (got == NextLine::Cut)
      return Fail(ReplayFault::Truncated,
                  "stops inside line " + std::to_string(Cursor.Number + 1) + " (" + what +
                      "); the file is cut short.",
                  false);
    return Fail(ReplayFault::Truncated,
                std::string("ends after line ") + std::to_string(Cursor.Number) + ", before " +
                    what + "; the file is cut short.",
                false);
  }

  // "<name> <number>"
  bool HeaderNumber(const char* name, int& value) {
    std::string line;
    if (!Next(line, (std::string("its \"") + name + "\" line").c_str())) return false;
    std::string prefix = std::string(name) + " ";
    // The number must follow a single blank directly: "ticks 12" passes, while "ticks  12" and
    // "ticks -3" are bad headers.
    if (line.compare(0, prefix.size(), prefix) != 0 ||
        !ParseCount(line.substr(prefix.size()), value))
      return Fail(ReplayFault::BadHeader, std::string("should read \"") + name +
                                              " <whole number>\", but it is " + Shown(line) + ".");
    return true;
  }
};
}  // namespace

static bool IsLowerHex(const std::string& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool ReadReplay(const std::string& bytes, Replay& out, ReplayReadError& error) {
  // Cleared first, so a successful read leaves Fault None and no message.
  error = ReplayReadError();
  Reader in{LineCursor{bytes}, error};
  // The size is checked before any line is read.
  if (bytes.size() > ReplayBytesMax)
    return in.Fail(ReplayFault::TooLarge,
                   "holds " + std::to_string(bytes.size()) + " bytes; a replay has at most " +
                       std::to_string(ReplayBytesMax) + ".",
                   false);
  Replay replay;
  std::string line;
  if (!in.Next(line, "its first line")) return false;
  if (line.compare(0, std::string(Magic).size(), Magic) != 0)
    return in.Fail(ReplayFault::NotAReplay,
                   "should begin with \"vontel replay\", but it is " + Shown(line) + ".");
  int version = 0;
  std::string versionText = line.substr(std::string(Magic).size());
  // Only the exact version is read. A version with a sign, blanks or more than nine digits is a
  // wrong version too.
  if (!ParseCount(versionText, version) || version != ReplayVersion)
    return in.Fail(ReplayFault::WrongVersion,
                   "is a replay of version " + (versionText.empty() ? "(none)" : Shown(versionText)) +
                       "; this game reads version " + std::to_string(ReplayVersion) + ".");

  if (!in.Next(line, "its \"level\" line")) return false;
  // The digest is taken only when the line starts with "level ". Otherwise it stays empty and the
  // check below reports the header.
  std::string digest = line.compare(0, 6, "level ") == 0 ? line.substr(6) : std::string();
  if (line.compare(0, 6, "level ") != 0)
    return in.Fail(ReplayFault::BadHeader,
                   "should read \"level <digest>\", but it is " + Shown(line) + ".");
  if ((int)digest.size() != DigestDigits || !IsLowerHex(digest))
    return in.Fail(ReplayFault::BadDigest,
                   "the level's digest should be 64 lowercase hexadecimal digits, but it is " +
                       Shown(digest) + ".");
  replay.LevelDigest = digest;

  if (!in.HeaderNumber("ticks", replay.RaceTicks)) return false;
  // Race ticks are turned back into the TickCount at which the race ended. Event ticks are
  // TickCounts and may reach this value but not pass it.
  const int endTick = replay.RaceTicks + ReplayResultTickOffset;
  if (endTick > ReplayTickLimit)
    return in.Fail(ReplayFault::TickPastLimit,
                   "a race of " + std::to_string(replay.RaceTicks) +
                       " ticks is longer than any replay (at most " +
                       std::to_string(ReplayTickLimit - ReplayResultTickOffset) + ").");
  if (!in.HeaderNumber("seconds", replay.StoredSeconds)) return false;
  // Seconds must be the rounding of the ticks, for example 500 ticks with 40 seconds.
  if (replay.StoredSeconds != StoredSecondsForTicks(replay.RaceTicks))
    return in.Fail(ReplayFault::TimeMismatch,
                   std::to_string(replay.StoredSeconds) + " seconds do not match " +
                       std::to_string(replay.RaceTicks) + " ticks (" +
                       std::to_string(StoredSecondsForTicks(replay.RaceTicks)) + " seconds).");
  int count = 0;
  if (!in.HeaderNumber("events", count)) return false;

  int lineTick = 0;
  for (;;) {
    if (!in.Next(line, "its \"end\" line")) return false;
    if (line == "end") break;
    // "<wait> <event> [<event> ...]"
    size_t blank = line.find(' ');
    // A leading '-' is parsed as a wait, so the line is reported as out of order instead of as
    // malformed. For example, "-5 +U" names 5 ticks.
    bool backwards = !line.empty() && line[0] == '-';
    int wait = 0;
    // A line starting with a blank has no wait and is refused.
    if (blank == std::string::npos || blank == 0 ||
        !ParseCount(line.substr(backwards ? 1 : 0, blank - (backwards ? 1 : 0)), wait))
      return in.Fail(ReplayFault::BadEvent,
                     "should read \"<wait> <event> ...\" (for example \"12 -L +R\"), but it is " +
                         Shown(line) + ".");
    if (backwards)
      return in.Fail(ReplayFault::EventsOutOfOrder,
                     "its events lie " + std::to_string(wait) +
                         " ticks before the ones above; events must follow the order of their ticks.");
    // The wait is compared with the room left instead of being added first, so lineTick + wait
    // cannot overflow an int.
    if (wait > ReplayTickLimit - lineTick)
      return in.Fail(ReplayFault::TickPastLimit,
                     "its events lie after the replay tick limit of " +
                         std::to_string(ReplayTickLimit) + ".");
    lineTick += wait;
    if (lineTick > endTick)
      return in.Fail(ReplayFault::TickPastLimit,
                     "its events at tick " + std::to_string(lineTick) +
                         " lie after the race's end at tick " + std::to_string(endTick) + ".");
    // pos sits on the blank before each event; the sign is at pos + 1, the letter at pos + 2, and
    // pos + 3 is the next blank or the line's end. In "12 -L +R" the events start at 2 and 5, and
    // 8 is the end. A trailing " +" or a letter run such as " +UL" fails the check.
    for (size_t pos = blank; pos < line.size(); pos += 3) {
      // Each event is a blank, a sign and a key letter.
      if (pos + 2 >= line.size() || line[pos] != ' ' ||
          (line[pos + 1] != '+' && line[pos + 1] != '-') ||
          (pos + 3 < line.size() && line[pos + 3] != ' '))
        return in.Fail(ReplayFault::BadEvent,
                       "should hold events such as \"+U\" or \"-L\", but it is " + Shown(line) + ".");
      // '+' is a key going down, '-' a key going up.
      RaceKeyEvent event = {lineTick, (RaceKey)ReplayKeyCode(line[pos + 2]), line[pos + 1] == '+'};
      if (event.Key == 0)
        return in.Fail(ReplayFault::UnknownKey,
                       "the key " + Shown(std::string(1, line[pos + 2])) +
                           " is none of U (up), D (down), L (left) and R (right).");
      // Checked before each push, so a line carrying one event too many fails at that line.
      if ((int)replay.Events.size() == count)
        return in.Fail(ReplayFault::EventCountWrong,
                       "the header promises " + std::to_string(count) + " events, but more follow.");
      replay.Events.push_back(event);
    }
  }
  // The header count must be met exactly when "end" is reached.
  if ((int)replay.Events.size() != count)
    return in.Fail(ReplayFault::EventCountWrong, "the list ends after " +
                                                     std::to_string(replay.Events.size()) +
                                                     " events, but the header promises " +
                                                     std::to_string(count) + ".");
  // After "end", even an empty line or a lone LF counts as text after the end.
  if (in.Cursor.Pos != bytes.size())
    return in.Fail(ReplayFault::TextAfterEnd, "holds more text after its \"end\" line.", false);
  // out is assigned only on success and keeps its old value on any fault.
  out = std::move(replay);
  return true;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string& why, bool* missing) {
  std::string bytes;
  int error = 0;
  TFileProblem problem = ReadRegularFile(path, ReplayBytesMax, bytes, &error);
  // Set for every outcome, so a caller can tell a missing file from a damaged or unreadable one.
  if (missing) *missing = problem == TFileProblem::Missing;
  if (problem != TFileProblem::None) {
    why = FileProblemText(problem, "replay", path, error);
    return false;
  }
  ReplayReadError readError;
  if (!ReadReplay(bytes, out, readError)) {
    // The parser's message already names the line or says the replay is cut, so only the path is
    // added here.
    why = "The replay " + path + " cannot be read: " + readError.Message;
    return false;
  }
  return true;
}
