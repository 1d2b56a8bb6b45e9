/*
 * Checks one level file in three passes and collects every complaint as a sentence in `problems`.
 * CheckLineShape looks at the raw bytes for line endings, line lengths and the line count.
 * GameReadsLevel then runs the game's own readers, and the first one that throws ends the check.
 * Last, CheckLevelFile reads the fields again with its own reader: title, description up to
 * "#eop", numbers, terrain, music, season and best times. ReadAnyLevelFile wraps the check for
 * callers that want the fields or an exception.
 */
#include "check_level_file.h"

#include <filesystem>
#include <stdexcept>

#include "common/level_io.h"

namespace {
// Limit on the line count, reported by CheckLineShape against the count of CR, CR LF and bare LF
// endings.
constexpr size_t MaxLines = 62;
// Lines allowed up to and including the target time. CheckLevelFile compares LineNumber + 6
// against this limit.
constexpr size_t MaxHeaderLines = 31;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Line lengths and count, on the bytes as stored.
void CheckLineShape(const std::string& path, std::vector<std::string>& problems) {
  std::string bytes;
  // What the game cannot read is reported by its own reader.
  if (!ReadFileBytes(path, LevelFileMaxBytes, "level file", bytes).empty()) return;
  // `start` is the offset where the current line begins. `lines` counts lines finished so far, so
  // the error messages report 1-based line numbers.
  size_t lines = 0, start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\r') {
      // An empty tail after a final line ending is not a line. Text after the last ending still
      // counts as a line and its length is checked, but it gets no ending complaint.
      if (i == bytes.size() && i == start) break;
      ++lines;
      if (i - start > LevelLineMax)
        problems.push_back("Line " + std::to_string(lines) + " of the level file " + path +
                           " is longer than 255 characters.");
      // A CR that is not followed by LF, including a CR as the very last byte, ends the line but
      // is reported.
      if (i < bytes.size() && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
        problems.push_back("Line " + std::to_string(lines) + " of the level file " + path +
                           " does not end with CR LF.");
      // Skip the LF of a CR LF pair, so it is not seen again by the bare-LF branch below.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    } else if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      problems.push_back("Line " + std::to_string(lines + 1) + " of the level file " + path +
                         " ends with a bare LF instead of CR LF.");
      start = i + 1;
      ++lines;
    }
  }
  if (lines > MaxLines)
    problems.push_back("The level file " + path + " has " + std::to_string(lines) +
                       " lines; the game reads at most 62.");
}

// The file through the game's own readers: the level map's (a locked level read as it
// will be once unlocked), the result screen's and the race's, or for the intro the
// start-up's. What they refuse, the game refuses; the first refusal is the problem.
bool GameReadsLevel(const std::string& path, bool raced, std::vector<std::string>& problems) {
  try {
    if (!raced) {
      ReadCheckpointCount(path, false);
      return true;
    }
    // A separate reader from CheckLevelFile's own, so this check does not move that reader's
    // position.
    LevelFileReader file;
    OpenLevelFile(file, path);
    // When the first line does not read as available, the level is locked. That line is replaced
    // by a stored "1", and the bytes after the reader's position are kept, so the rest is read as
    // for an unlocked level.
    if (!ReadAvailableLine(file)) {
      file.Bytes = StoredLine("1") + file.Bytes.substr(file.Pos);
    }
    // Rewind so that ReadLevelHeader starts from the first line again, now on the possibly
    // rewritten bytes.
    file.Pos = 0;
    file.LineNumber = 0;
    ReadLevelHeader(file);
    ReadBestTimes(file);
    // These two reads start from `path` itself, not from the rewritten bytes, and repeat what the
    // result screen and race read.
    ReadLevelBestTimes(path);
    ReadCheckpointCount(path);
    return true;
  } catch (const std::exception& e) {
    problems.push_back(e.what());
    return false;
  }
}

// Reads the next line as a whole number into `value`. When it does not parse, it records the
// line's number and its quoted text and returns false. `value` is then left as ParseLevelNumber
// left it.
bool NumberLine(LevelFileReader& f, const std::string& path, const char* what, int& value,
                std::vector<std::string>& problems) {
  std::string line = ReadPlainLine(f);
  if (ParseLevelNumber(line, value)) return true;
  problems.push_back("Line " + std::to_string(f.LineNumber) + " of the level file " + path +
                     " should hold " + what + " as a whole number, but it holds " + Quote(line) + ".");
  return false;
}
}  // namespace

bool CheckLevelFile(const std::string& path, const std::string& dataDir, LevelFileFields& fields,
                    std::vector<std::string>& problems, bool raced) {
  LevelFileReader f;
  try {
    OpenLevelFile(f, path);
  } catch (const std::exception& e) {
    problems.push_back(e.what());
    return false;
  }
  // Remember the problem count, so the return value can tell whether this call added any.
  size_t before = problems.size();
  CheckLineShape(path, problems);
  // A refusal by the game's readers ends the check, because the field-by-field read below would
  // only repeat it.
  if (!GameReadsLevel(path, raced, problems)) return false;
  // Clear a reused struct so no field or best time of an earlier file is left behind.
  fields = LevelFileFields();
  fields.Available = ReadPlainLine(f);
  fields.LevelName = ReadPlainLine(f);
  if (fields.Available == EndMarker || fields.LevelName == EndMarker) {
    problems.push_back("The level file " + path + " has \"#eop\" where its " +
                       (fields.Available == EndMarker ? "first line" : "title") + " should be.");
    return false;
  }
  for (;;) {
    // Test for the end before each read, so a file without "#eop" is reported instead of being
    // read past its end.
    if (AtEndOfLevelFile(f)) {
      problems.push_back("The level file " + path +
                         " has no \"#eop\" line closing its description; the game cannot read it.");
      return false;
    }
    std::string line = ReadPlainLine(f);
    if (line == EndMarker) break;
    fields.Description.push_back(line);
  }
  // After Available, LevelName, D description lines and "#eop", the reader is on line D + 3. With
  // D = 22 the sum is 25 + 6 = 31, which passes. With D = 23 it is 32, which is reported.
  if ((size_t)f.LineNumber + 6 > MaxHeaderLines)
    problems.push_back("The level file " + path + " has a description of " +
                       std::to_string(fields.Description.size()) + " lines; at most 22 fit.");
  bool countOk = NumberLine(f, path, "the checkpoint count", fields.CheckpointCount, problems);
  bool targetOk = NumberLine(f, path, "the target time in seconds", fields.TargetTime, problems);
  // The target time is only checked for raced levels. For the intro it is read but not judged.
  if (raced && targetOk && fields.TargetTime <= 0)
    problems.push_back("The level file " + path + " has a target time of " +
                       std::to_string(fields.TargetTime) + " seconds, which nobody can beat.");
  fields.TerrainName = ReadPlainLine(f);
  fields.ReservedLine = ScrambleLine(ReadStoredLine(f));
  fields.MusicFile = ReadPlainLine(f);
  fields.Season = ReadPlainLine(f);
  if (fields.TerrainName.empty())
    problems.push_back("The level file " + path + " names no terrain files.");
  if (!raced) {
    // Nothing after the checkpoint count matters for the intro.
  } else if (fields.MusicFile.empty())
    problems.push_back("The level file " + path + " names no music file.");
  else if (!dataDir.empty() && !std::filesystem::exists(JoinPath(dataDir, fields.MusicFile)))
    problems.push_back("The level file " + path + " plays the music file " + fields.MusicFile +
                       ", which is missing.");
  // The season is checked for the intro as well as for raced levels.
  if (fields.Season != "normal" && fields.Season != "winter")
    problems.push_back("The level file " + path + " has the season " + Quote(fields.Season) +
                       "; it must be \"normal\" or \"winter\".");
  // Best times: pairs of lines up to "#eop" or the end of the file.
  int previous = 0;
  for (;;) {
    std::string time = ReadPlainLine(f);
    // The loop stops at "#eop", or when the time line just read was the last one in the file.
    if (time == EndMarker || AtEndOfLevelFile(f)) break;
    std::string name = ReadPlainLine(f);
    int seconds = 0;
    if (!ParseLevelNumber(time, seconds) || seconds <= 0) {
      // The name line has already been read, so the time sits one line above the reader's
      // LineNumber.
      problems.push_back("Line " + std::to_string(f.LineNumber - 1) + " of the level file " + path +
                         " should hold a best time in whole seconds, but it holds " + Quote(time) + ".");
      break;
    }
    // Times must not fall. For 40 then 35 a complaint is added, once for each drop.
    if (seconds < previous)
      problems.push_back("The best times in the level file " + path + " are not in order.");
    previous = seconds;
    fields.BestTimes.push_back({seconds, name});
  }
  if (fields.BestTimes.size() > (size_t)BestTimesMax)
    problems.push_back("The level file " + path + " lists more than five best times.");
  // The result is true when this call found nothing, or when the checkpoint count at least parsed.
  // Callers must look at `problems` to learn of other faults.
  return problems.size() == before || countOk;
}

// An empty data directory skips the music-file existence test, and `raced` keeps its default of
// true. Any problem at all throws, even when CheckLevelFile returned true.
LevelFileFields ReadAnyLevelFile(const std::string& path) {
  LevelFileFields fields;
  std::vector<std::string> problems;
  CheckLevelFile(path, "", fields, problems);
  if (!problems.empty()) throw std::runtime_error(problems.front());
  return fields;
}
