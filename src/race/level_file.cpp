/*
 * Reads and writes level files as lines of scrambled bytes ending in CR, with an optional LF after
 * the CR. Everything from the first end-of-file byte on is ignored. The layout is: an available
 * line, a title, description lines up to the end marker, six fixed lines, then best-time pairs
 * (seconds, name) closed by the marker. OpenLevelFile loads the bytes into a LevelFileReader, and
 * the Read* functions advance its Pos and LineNumber in file order. Writers rebuild the whole text
 * and replace the file with WriteFileAtomically.
 */
#include "race/level_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_read.h"

static const char CR = '\r';
static const char LF = '\n';
static const char EndOfFileByte = 0x1A;

// Applying this twice gives back the original byte, since ~(~c ^ k) ^ k == c. That is why
// ScrambleLine both scrambles and unscrambles.
unsigned char ScrambleChar(unsigned char c) { return (unsigned char)(~c ^ ScrambleKey); }

std::string ScrambleLine(const std::string& line) {
  std::string out = line;
  for (char& c : out) c = (char)ScrambleChar((unsigned char)c);
  return out;
}

// A byte whose scrambled form is CR would split the line when read back, and one stored as the
// end-of-file byte would cut the file short there.
bool StorableInLevelFile(unsigned char c) {
  unsigned char stored = ScrambleChar(c);
  return stored != (unsigned char)CR && stored != (unsigned char)EndOfFileByte;
}

std::string LevelFilePath(int n) { return "data/level" + std::to_string(n) + ".dcc"; }

// Counts readable files in number order. For example, with only level1 and level3 present, ordinal
// 2 gives 3. Returns 0 for an ordinal of 0 or less, or when fewer files exist.
int FindLevelFile(int ordinal) {
  if (ordinal <= 0) return 0;
  int found = 0;
  for (int n = 1; n < LevelNumberLimit; n++) {
    // Any entry by the name counts (a FIFO too): opening it later says what is wrong.
    if (access(LevelFilePath(n).c_str(), R_OK) != 0) continue;
    if (++found == ordinal) return n;
  }
  return 0;
}

void OpenLevelFile(LevelFileReader& file, const std::string& path) {
  file = LevelFileReader();
  file.Path = path;
  int error = 0;
  TFileProblem problem = ReadRegularFile(path, LevelFileMaxBytes, file.Bytes, &error);
  // A longer file still counts when its end-of-file byte lies within the limit.
  bool endWithin = file.Bytes.find(EndOfFileByte) != std::string::npos;
  if (problem == TFileProblem::TooLarge && !endWithin)
    throw FileError("The level file " + path + " is far too large to be a level file.");
  // Both cases carry the errno from the read. If none was set, EIO stands in for the message text.
  if (problem == TFileProblem::Missing || problem == TFileProblem::Unreadable)
    throw FileError("Could not open the level file " + path + " (" +
                    std::strerror(error ? error : EIO) + ").");
  if (problem == TFileProblem::NotRegular)
    throw FileError(FileProblemText(problem, "level file", path));
  // Bytes after the first end-of-file byte are dropped, so no later reader or rewrite ever sees
  // them.
  size_t end = file.Bytes.find(EndOfFileByte);
  if (end != std::string::npos) file.Bytes.resize(end);
}

bool AtEndOfLevelFile(const LevelFileReader& file) { return file.Pos >= file.Bytes.size(); }

// The line number goes up even at the end of the file, where an empty line is returned, so error
// messages name the line that is missing.
std::string ReadStoredLine(LevelFileReader& file) {
  file.LineNumber++;
  if (AtEndOfLevelFile(file)) return std::string();
  size_t start = file.Pos;
  size_t cr = file.Bytes.find(CR, start);
  if (cr == std::string::npos) cr = file.Bytes.size();
  file.Pos = cr + 1;
  // Only an LF right after the CR belongs to the ending. A lone CR also ends a line.
  if (file.Pos < file.Bytes.size() && file.Bytes[file.Pos] == LF) file.Pos++;
  // Pos has already moved past the whole line, so any part beyond LevelLineMax is skipped rather
  // than read as the next line.
  return file.Bytes.substr(start, std::min(cr - start, LevelLineMax));
}

std::string ReadPlainLine(LevelFileReader& file) { return ScrambleLine(ReadStoredLine(file)); }

bool ParseLevelNumber(const std::string& text, int& value) {
  // Digits with an optional leading "-", nothing else: no blanks, no "+".
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    i++;
  }
  long long v = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++, digits++) {
    v = v * 10 + (text[i] - '0');
    // The limit is one above INT_MAX so "-2147483648" passes. The check after the sign is applied
    // rejects "2147483648". The check inside the loop keeps v from overflowing on long digit runs.
    if (v > 2147483648LL) return false;
  }
  if (digits == 0 || i != text.size()) return false;
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = (int)v;
  return true;
}

// A line's text for an error message, when it is plain enough to show.
static std::string Quoted(const std::string& text) {
  // Empty, long or non-printable text is described instead of quoted, so the message stays
  // readable.
  if (text.empty()) return " is empty";
  if (text.size() > 40) return " holds something else";
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return " holds something else";
  return " reads \"" + text + "\"";
}

[[noreturn]] static void BadNumberLine(const LevelFileReader& file, const char* what,
                          const std::string& line) {
  throw ConvertError("Line " + std::to_string(file.LineNumber) + " of the level file " +
                       file.Path + " should hold " + what + " as a whole number, but it" +
                       Quoted(line) + ".");
}

int ReadNumberLine(LevelFileReader& file, const char* what) {
  std::string line = ReadPlainLine(file);
  int value = 0;
  if (!ParseLevelNumber(line, value)) BadNumberLine(file, what, line);
  return value;
}

int ReadTimeLine(LevelFileReader& file, const char* what) {
  std::string line = ReadPlainLine(file);
  int value = 0;
  if (!ParseLevelNumber(line, value) || value < 0) BadNumberLine(file, what, line);
  return value;
}

bool ReadAvailableLine(LevelFileReader& file) {
  std::string line = ReadPlainLine(file);
  if (line == "1") return true;
  if (line == "0") return false;
  throw ConvertError("The level file " + file.Path + " is damaged: its first line should be " +
                     "0 (locked) or 1 (open), but it" + Quoted(line) + ".");
}

int ReadCheckpointCountLine(LevelFileReader& file, std::string* text) {
  size_t start = file.Pos;
  int lineNumber = file.LineNumber;
  // The first read captures the unscrambled text for the caller, even when the number check then
  // throws.
  std::string line = ReadPlainLine(file);
  if (text) *text = line;
  file.Pos = start;  // read it again as a number, so an error names its line
  file.LineNumber = lineNumber;
  int count = ReadNumberLine(file, "the checkpoint count");
  // The count is checked against the race's limits only after it has parsed, so each problem gets
  // its own message.
  if (count < CheckpointCountMin || count > CheckpointCountMax)
    throw ConvertError("Line " + std::to_string(file.LineNumber) + " of the level file " +
                       file.Path + " gives " + std::to_string(count) +
                       " checkpoints; a race needs from " + std::to_string(CheckpointCountMin) +
                       " to " + std::to_string(CheckpointCountMax) + ".");
  return count;
}

// Reads lines until one unscrambles to "#eop", starting with `candidate` (already read and
// unscrambled). A file without the marker is damaged; its end stops the search.
static void NoEndMarker(const LevelFileReader& file) {
  throw FileError("The level file " + file.Path +
                  " has no \"#eop\" line closing its description; the file is damaged.");
}

static void SearchEndMarker(LevelFileReader& file, std::string candidate,
                            std::vector<std::string>* stored) {
  while (candidate != EndMarker) {
    if (AtEndOfLevelFile(file)) NoEndMarker(file);
    std::string line = ReadStoredLine(file);
    if (stored) stored->push_back(line);
    candidate = ScrambleLine(line);
  }
}

// A level file must hold all six fixed lines after the description; the error names the
// line that is missing.
static void RequireFixedLine(const LevelFileReader& file, const char* what) {
  if (AtEndOfLevelFile(file))
    throw FileError("The level file " + file.Path + " ends after line " +
                    std::to_string(file.LineNumber) + ", before its " + what + " (line " +
                    std::to_string(file.LineNumber + 1) + "); the file is incomplete.");
}

LevelHeader ReadLevelHeader(LevelFileReader& file, LockedLevels locked) {
  LevelHeader header;
  header.Available = ReadAvailableLine(file);
  // With LockedLevels::Stop, a locked level yields only Available. The rest of the header stays
  // default and the reader stands after the first line.
  if (!header.Available && locked == LockedLevels::Stop) return header;
  RequireFixedLine(file, "title");
  header.LevelName = ReadPlainLine(file);
  for (;;) {
    // Every description line needs an end-of-file check here, since a file without the marker
    // would otherwise read empty lines forever.
    if (AtEndOfLevelFile(file)) NoEndMarker(file);
    std::string line = ReadPlainLine(file);
    if (line == EndMarker) break;
    header.Description.push_back(line);
  }
  RequireFixedLine(file, "checkpoint count");
  header.CheckpointCount = ReadCheckpointCountLine(file, &header.CheckpointText);
  RequireFixedLine(file, "target time");
  header.TargetTime = ReadTimeLine(file, "the target time in seconds");
  RequireFixedLine(file, "terrain name");
  header.TerrainName = ReadPlainLine(file);
  RequireFixedLine(file, "reserved line");
  ReadStoredLine(file);  // reserved line
  RequireFixedLine(file, "music file name");
  header.MusicFile = ReadPlainLine(file);
  RequireFixedLine(file, "season line");
  header.Season = ReadPlainLine(file);
  return header;
}

LevelHeader ReadLevelHeader(const std::string& path, LockedLevels locked) {
  LevelFileReader file;
  OpenLevelFile(file, path);
  return ReadLevelHeader(file, locked);
}

// A best time must be a non-negative number, and the line after it is the name. At most
// BestTimesMax pairs are read.
std::vector<BestTimeEntry> ReadBestTimes(LevelFileReader& file, std::string* firstLine) {
  std::vector<BestTimeEntry> entries;
  for (bool first = true; (int)entries.size() < BestTimesMax; first = false) {
    size_t timeStart = file.Pos;
    int timeLine = file.LineNumber;
    std::string line = ReadPlainLine(file);
    if (first && firstLine) *firstLine = line;
    // The loop also stops when the line just read was the last one in the file. `firstLine`
    // receives the first line read, even when it is the marker.
    if (line == EndMarker || AtEndOfLevelFile(file)) break;
    file.Pos = timeStart;  // read it again as a number, so an error names its line
    file.LineNumber = timeLine;
    BestTimeEntry entry;
    entry.Seconds = ReadTimeLine(file, "a best time in seconds");
    entry.PlayerName = ReadPlainLine(file);
    entries.push_back(entry);
  }
  return entries;
}

// Returns the lines as they are stored, still scrambled: the available line, the title, the
// description, the marker and the six fixed lines. Writers copy them back unchanged.
std::vector<std::string> SkipToBestTimes(LevelFileReader& file) {
  std::vector<std::string> stored;
  static const char* const FixedLines[6] = {"checkpoint count", "target time",
                                             "terrain name",     "reserved line",
                                             "music file name",  "season line"};
  stored.push_back(ReadStoredLine(file));
  RequireFixedLine(file, "title");
  std::string line = ReadStoredLine(file);
  stored.push_back(line);
  // The title is the first candidate for the marker, and each later line is pushed, the marker
  // included.
  SearchEndMarker(file, ScrambleLine(line), &stored);
  for (int i = 0; i < 6; i++) {
    RequireFixedLine(file, FixedLines[i]);
    stored.push_back(ReadStoredLine(file));
  }
  return stored;
}

std::vector<BestTimeEntry> ReadLevelBestTimes(const std::string& path) {
  LevelFileReader file;
  OpenLevelFile(file, path);
  SkipToBestTimes(file);
  return ReadBestTimes(file);
}

int ReadCheckpointCount(const std::string& path, bool raced) {
  LevelFileReader file;
  OpenLevelFile(file, path);
  // The search starts from the first line, so it moves past the available line, title and
  // description to the line after the marker. The range check applies only when `raced` is true.
  SearchEndMarker(file, ReadPlainLine(file), nullptr);
  if (!raced) return ReadNumberLine(file, "the checkpoint count");
  return ReadCheckpointCountLine(file, nullptr);
}

// Text is cut to LevelLineMax before the check and the CR LF ending are added. Lines passed with
// scramble false are taken as already stored and are not checked.
std::string StoredLine(const std::string& text, bool scramble) {
  std::string line = text.substr(0, std::min(text.size(), LevelLineMax));
  if (scramble) {
    for (unsigned char c : line)
      if (!StorableInLevelFile(c))
        throw std::invalid_argument("a level file line may not hold the character " +
                                    std::to_string(c));
    line = ScrambleLine(line);
  }
  return line + "\r\n";
}

// Only the first line changes. Every other stored line is copied as it was, and the file is
// rewritten with CR LF endings.
void UnlockLevel(int n) {
  std::string path = LevelFilePath(n);
  LevelFileReader file;
  OpenLevelFile(file, path);
  std::vector<std::string> lines;
  while (!AtEndOfLevelFile(file)) lines.push_back(ReadStoredLine(file));
  std::string out = StoredLine("1");
  for (size_t i = 1; i < lines.size(); i++) out += StoredLine(lines[i], false);
  WriteFileAtomically(path, out);
}

// A name as the file can hold it: the two unstorable characters are left out.
static std::string StorableName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (StorableInLevelFile(c)) out += (char)c;
  return out;
}

// The old best-times lines are discarded. The new list follows the copied header and is closed by
// the marker.
void WriteBestTimes(const std::string& path, const std::vector<BestTimeEntry>& entries) {
  LevelFileReader file;
  OpenLevelFile(file, path);
  std::string out;
  for (const std::string& line : SkipToBestTimes(file)) out += StoredLine(line, false);
  int written = 0;
  for (const BestTimeEntry& entry : entries) {
    // Zero-second entries are skipped without being counted. Once BestTimesMax entries have been
    // written, the next non-zero entry ends the loop.
    if (entry.Seconds == 0) continue;
    if (written++ == BestTimesMax) break;
    out += StoredLine(std::to_string(entry.Seconds));
    out += StoredLine(StorableName(entry.PlayerName));
  }
  out += StoredLine(EndMarker);
  WriteFileAtomically(path, out);
}

// Builds a complete file from its fields in the same order the readers expect. Zero-second best
// times are left out, and the other entries are all written with their names as given.
std::string BuildLevelFile(const LevelFileFields& fields) {
  std::string out = StoredLine(fields.Available) + StoredLine(fields.LevelName);
  for (const std::string& line : fields.Description) out += StoredLine(line);
  out += StoredLine(EndMarker);
  out += StoredLine(std::to_string(fields.CheckpointCount));
  out += StoredLine(std::to_string(fields.TargetTime));
  out += StoredLine(fields.TerrainName);
  out += StoredLine(fields.ReservedLine);
  out += StoredLine(fields.MusicFile);
  out += StoredLine(fields.Season);
  for (const BestTimeEntry& entry : fields.BestTimes) {
    if (entry.Seconds == 0) continue;
    out += StoredLine(std::to_string(entry.Seconds));
    out += StoredLine(entry.PlayerName);
  }
  out += StoredLine(EndMarker);
  return out;
}
