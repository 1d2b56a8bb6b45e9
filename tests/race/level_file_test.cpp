/*
 * Tests the level file format: reading stored lines with CR LF or lone CR line ends, the header up
 * to the "#eop" marker, the best-times list after it, number parsing and checkpoint-count limits,
 * and the two rewrites that unlock a level or replace its list. The file tests build bytes with
 * BuildLevelFile or StoredLine, write them under data/ inside a TempDir, and read them back.
 * Reading goes either through one LevelFileReader opened with OpenLevelFile, where the header must
 * be read before ReadBestTimes continues, or through the helpers that take a path. The rewrite
 * tests also check that a failed write leaves the old bytes and no save temporaries behind.
 */
#include <gtest/gtest.h>

#include "core/time_format.h"
#include "race/level_file.h"
#include "race_test_support.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "temp_dir.h"

// A level as the generator would write it, with the given description and list.
static LevelFileFields SampleLevel(std::vector<std::string> description,
                                   std::vector<BestTimeEntry> best) {
  // Available keeps its default, which reads back as an unlocked level; tests that need a locked
  // one set it to "0" afterwards.
  LevelFileFields f;
  f.LevelName = "Green Valley";
  f.Description = description;
  f.CheckpointCount = 7;
  f.TargetTime = 95;
  f.TerrainName = "level3";
  f.ReservedLine = "reserved";
  f.MusicFile = "race2.xm";
  f.Season = "winter";
  f.BestTimes = best;
  return f;
}

static std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not matched again.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// Scrambling keeps the length and undoes itself, checked on an empty line, the marker text, a
// 255-byte line and a line holding all 256 byte values.
TEST(ScrambleLine, TwiceGivesTheLineBack) {
  std::string everyByte;
  for (int c = 0; c < 256; c++) everyByte += (char)c;
  for (const std::string& line : {std::string(), std::string("1"), std::string("#eop"),
                                  std::string(255, 'z'), everyByte}) {
    std::string once = ScrambleLine(line);
    EXPECT_EQ(once.size(), line.size());
    EXPECT_EQ(ScrambleLine(once), line);
  }
  // Scrambling changes at least this line, so the function is not the identity.
  EXPECT_NE(ScrambleLine("#eop"), "#eop");
}

// The two refused bytes are the ones whose scrambled form is CR or 0x1A, which reading treats as a
// line end or the end of the file, so storing them would cut the line.
TEST(ScrambleLine, ExactlyTwoCharactersCannotBeStored) {
  std::vector<int> refused;
  for (int c = 0; c < 256; c++)
    if (!StorableInLevelFile((unsigned char)c)) refused.push_back(c);
  ASSERT_EQ(refused.size(), 2u);
  std::string stored = ScrambleLine(std::string{(char)refused[0], (char)refused[1]});
  EXPECT_NE(stored.find('\r'), std::string::npos);
  EXPECT_NE(stored.find('\x1a'), std::string::npos);
  // Nothing a player types on a keyboard is refused.
  for (int c = 0x20; c < 256; c++) EXPECT_TRUE(StorableInLevelFile((unsigned char)c)) << c;
}

// CR ends a line and swallows one directly following LF; an LF anywhere else is text. 0x1A ends
// the file even inside a line. A line longer than 255 bytes is cut to 255, and the rest up to its
// line end is dropped, so 300 x's, CR LF, "y" gives 255 x's and then "y".
TEST(LevelFileReading, LineEndsEndOfFileAndLongLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"lone CR", "ab\rcd\r", {"ab", "cd"}},
      {"no final line end", "ab\r\ncd", {"ab", "cd"}},
      {"LF inside a line is text", "a\nb\r\nc", {"a\nb", "c"}},
      {"only one LF belongs to the CR", "ab\r\n\ncd", {"ab", "\ncd"}},
      {"empty line between", "ab\r\r\ncd", {"ab", "", "cd"}},
      {"0x1A ends the file", std::string("ab\r\n\x1a" "cd\r\n"), {"ab"}},
      {"0x1A inside a line", std::string("ab\x1a" "cd"), {"ab"}},
      {"empty file", "", {}},
      {"long line cut", std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file and opens a fresh reader on it.
    WriteBytes("data/t.dcc", c.bytes);
    LevelFileReader file;
    OpenLevelFile(file, "data/t.dcc");
    for (const std::string& line : c.lines) {
      EXPECT_FALSE(AtEndOfLevelFile(file));
      EXPECT_EQ(ReadStoredLine(file), line);
    }
    EXPECT_TRUE(AtEndOfLevelFile(file));
    // Reading past the end does not throw; it keeps returning an empty line.
    EXPECT_EQ(ReadStoredLine(file), "");  // a read past the end yields an empty line
    EXPECT_EQ(ReadStoredLine(file), "");
  }
}

TEST(LevelFileReading, HeaderAndListWithEitherLineEnd) {
  TempDir dir;
  LevelFileFields level = SampleLevel({"A river", "with rocks"}, {{50, "Ann"}, {70, "Bob"}});
  // BuildLevelFile writes CR LF; rewriting every line end as a lone CR must give the same header
  // and list.
  for (const char* lineEnd : {"\r\n", "\r"}) {
    // lineEnd[1] is '\n' for CR LF and the terminating zero for a lone CR, which picks the trace
    // label.
    SCOPED_TRACE(lineEnd[1] ? "CR LF" : "CR");
    WriteBytes("data/level3.dcc", Replace(BuildLevelFile(level), "\r\n", lineEnd));
    LevelFileReader file;
    OpenLevelFile(file, "data/level3.dcc");
    LevelHeader h = ReadLevelHeader(file);
    EXPECT_TRUE(h.Available);
    EXPECT_EQ(h.LevelName, "Green Valley");
    EXPECT_EQ(h.Description, (std::vector<std::string>{"A river", "with rocks"}));
    EXPECT_EQ(h.CheckpointCount, 7);
    // The count is kept both as the parsed number and as the line's text.
    EXPECT_EQ(h.CheckpointText, "7");
    EXPECT_EQ(h.TargetTime, 95);
    EXPECT_EQ(h.TerrainName, "level3");
    EXPECT_EQ(h.MusicFile, "race2.xm");
    EXPECT_EQ(h.Season, "winter");
    std::string first;
    // The list is read from where ReadLevelHeader left the reader, and first receives the text of
    // the list's first line.
    std::vector<BestTimeEntry> best = ReadBestTimes(file, &first);
    EXPECT_EQ(first, "50");
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[1].Seconds, 70);
    EXPECT_EQ(best[1].PlayerName, "Bob");
  }
}

TEST(LevelFileReading, EmptyDescriptionAndLockedLevel) {
  TempDir dir;
  WriteBytes("data/a.dcc", BuildLevelFile(SampleLevel({}, {})));
  LevelFileReader file;
  OpenLevelFile(file, "data/a.dcc");
  ReadStoredLine(file);
  ReadStoredLine(file);
  // ReadPlainLine returns the line's bytes without unscrambling.
  EXPECT_EQ(ReadPlainLine(file), "#eop");  // line 3
  LevelHeader h = ReadLevelHeader("data/a.dcc");
  EXPECT_TRUE(h.Description.empty());
  EXPECT_EQ(h.Season, "winter");

  LevelFileFields locked = SampleLevel({"x"}, {});
  locked.Available = "0";
  WriteBytes("data/a.dcc", BuildLevelFile(locked));
  OpenLevelFile(file, "data/a.dcc");
  h = ReadLevelHeader(file);
  EXPECT_FALSE(h.Available);
  EXPECT_EQ(file.LineNumber, 1);  // nothing after line 1 was read
  EXPECT_TRUE(h.LevelName.empty());
  // The replay catalogue reads a locked level whole.
  h = ReadLevelHeader("data/a.dcc", LockedLevels::Read);
  EXPECT_FALSE(h.Available);
  EXPECT_EQ(h.LevelName, locked.LevelName);
  EXPECT_EQ(h.TerrainName, locked.TerrainName);
  EXPECT_EQ(h.Season, locked.Season);
  // Anything else in line 1 is a damaged file, not a locked level.
  for (const char* available : {"", "1 ", "yes", "2", "01"}) {
    locked.Available = available;
    WriteBytes("data/a.dcc", BuildLevelFile(locked));
    try {
      ReadLevelHeader("data/a.dcc");
      ADD_FAILURE() << "no error for \"" << available << "\"";
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("The level file data/a.dcc is damaged"),
                std::string::npos)
          << e.what();
    }
  }
  // An empty file also throws ConvertError, not FileError.
  WriteBytes("data/a.dcc", "");
  EXPECT_THROW(ReadLevelHeader("data/a.dcc"), ConvertError);
}

TEST(LevelFileReading, BestTimesLists) {
  std::string header = BuildLevelFile(SampleLevel({"d"}, {}));
  // Six bytes are the four marker characters plus CR LF.
  header.resize(header.size() - 6);  // without the closing "#eop" line
  // An entry is two stored lines: the seconds, then the player name.
  auto entry = [](int seconds, const char* name) {
    return StoredLine(std::to_string(seconds)) + StoredLine(name);
  };
  std::string seven;
  for (int i = 1; i <= 7; i++) seven += entry(10 * i, "p");
  struct Case {
    const char* name;
    std::string list;
    std::vector<int> seconds;
  } cases[] = {
      {"empty list", StoredLine("#eop"), {}},
      {"empty list at the end of the file", "", {}},
      {"closed by #eop", entry(50, "Ann") + entry(70, "Bob") + StoredLine("#eop"), {50, 70}},
      {"ends at the end of the file", entry(50, "Ann") + entry(70, "Bob"), {50, 70}},
      {"time line last in the file is dropped", entry(50, "Ann") + StoredLine("60"), {50}},
      {"more than five entries", seven, {10, 20, 30, 40, 50}},
      {"0x1A ends the list", entry(50, "Ann") + "\x1a" + entry(70, "Bob"), {50}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("data/b.dcc", header + c.list);
    // The path-based reader and header-then-list on one reader must give the same count.
    std::vector<BestTimeEntry> best = ReadLevelBestTimes("data/b.dcc");
    std::vector<int> seconds;
    for (auto& e : best) seconds.push_back(e.Seconds);
    EXPECT_EQ(seconds, c.seconds);
    LevelFileReader file;
    OpenLevelFile(file, "data/b.dcc");
    ReadLevelHeader(file);
    EXPECT_EQ(ReadBestTimes(file).size(), c.seconds.size());
  }
}

TEST(LevelFileReading, BadNumbersNameTheFileAndLine) {
  TempDir dir;
  LevelFileFields level = SampleLevel({"one", "two"}, {});
  std::string bytes = BuildLevelFile(level);
  // Line 7 holds the target time: lines 1 and 2, two description lines, "#eop", count.
  std::string bad = Replace(bytes, StoredLine("95"), StoredLine("9x5"));
  WriteBytes("data/level3.dcc", bad);
  try {
    ReadLevelHeader("data/level3.dcc");
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("Line 7 of the level file data/level3.dcc"),
              std::string::npos)
        << e.what();
  }
  // The marker is removed so that the list starts with "fast", which is not a time and throws
  // ConvertError.
  std::string open = bytes.substr(0, bytes.size() - StoredLine("#eop").size());
  WriteBytes("data/level3.dcc", open + StoredLine("fast") + StoredLine("Ann"));
  EXPECT_THROW(ReadLevelBestTimes("data/level3.dcc"), ConvertError);
  // A missing file throws FileError, and so does a file longer than LevelFileMaxBytes.
  EXPECT_THROW(ReadLevelHeader("data/missing.dcc"), FileError);
  WriteBytes("data/huge.dcc", bytes + std::string(LevelFileMaxBytes, 'x'));
  EXPECT_THROW(ReadLevelHeader("data/huge.dcc"), FileError);
  // A file that ends early by its 0x1A reads as usual, whatever follows.
  WriteBytes("data/huge.dcc", bytes + "\x1a" + std::string(LevelFileMaxBytes, 'x'));
  EXPECT_EQ(ReadLevelHeader("data/huge.dcc").TargetTime, 95);
}

// Only an optional '-' followed by digits is accepted. There is no '+', no spaces, no decimals and
// no empty text, and the value must fit in an int: 2147483647 and -2147483648 pass, one beyond
// either fails.
TEST(LevelFileReading, NumbersAsTheLinesHoldThem) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"0", true, 0},       {"42", true, 42},   {"-3", true, -3},
               {"+7", false, 0},     {" 12", false, 0},  {"12 ", false, 0},
               {"- 3", false, 0},    {"1 2", false, 0},  {"", false, 0},
               {"1.5", false, 0},    {"12a", false, 0},  {"-", false, 0},
               {"2147483647", true, 2147483647},         {"2147483648", false, 0},
               {"-2147483648", true, -2147483647 - 1},   {"-2147483649", false, 0},
               {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    // -99 is only a starting value; the result is checked only when parsing succeeds.
    int value = -99;
    EXPECT_EQ(ParseLevelNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// A file without "#eop" is a FileError for every reader and for WriteBestTimes. The message names
// the file and the marker, and the file is left unchanged.
TEST(LevelFileReading, MissingEndMarkerIsAClearError) {
  TempDir dir;
  std::string noMarker = StoredLine("1") + StoredLine("Name") + StoredLine("desc") +
                         StoredLine("5") + StoredLine("60");
  WriteBytes("data/level1.dcc", noMarker);
  EXPECT_THROW(ReadLevelHeader("data/level1.dcc"), FileError);
  EXPECT_THROW(ReadCheckpointCount("data/level1.dcc"), FileError);
  EXPECT_THROW(ReadLevelBestTimes("data/level1.dcc"), FileError);
  try {
    WriteBestTimes("data/level1.dcc", {{40, "Ann"}});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("data/level1.dcc"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("#eop"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes("data/level1.dcc"), noMarker);
}

TEST(LevelFileReading, TheRaceTakesTheCountAfterTheFirstMarker) {
  TempDir dir;
  WriteBytes("data/level2.dcc", BuildLevelFile(SampleLevel({"a", "b", "c"}, {{30, "x"}})));
  // The count is the line that follows the first marker.
  EXPECT_EQ(ReadCheckpointCount("data/level2.dcc"), 7);
  WriteBytes("data/cut.dcc", StoredLine("1") + StoredLine("n") + StoredLine("#eop"));
  // The count line is missing here, so it reads as empty text and throws ConvertError.
  EXPECT_THROW(ReadCheckpointCount("data/cut.dcc"), ConvertError);  // empty count line
}

TEST(LevelFileReading, NegativeTimesAreDamagedLines) {
  TempDir dir;
  // Line 7 is the target time, line 12 the first best time, line 14 the second.
  struct Case {
    const char* name;
    LevelFileFields level;
    const char* line;
  } cases[] = {
      {"target time", SampleLevel({"a", "b"}, {}), "Line 7 "},
      {"first best time", SampleLevel({"a", "b"}, {{-2147483647 - 1, "Ann"}}), "Line 12 "},
      {"second best time", SampleLevel({"a", "b"}, {{40, "Ann"}, {-6, "Bob"}}), "Line 14 "},
  };
  // Set after the table, because SampleLevel always gives 95.
  cases[0].level.TargetTime = -1;
  for (const Case& c : cases) {
    WriteBytes("data/level1.dcc", BuildLevelFile(c.level));
    try {
      LevelFileReader file;
      OpenLevelFile(file, "data/level1.dcc");
      ReadLevelHeader(file);
      ReadBestTimes(file);
      FAIL() << c.name << ": no error";
    } catch (const ConvertError& e) {
      std::string text = e.what();
      // Position 0 requires the message to begin with the line number.
      EXPECT_EQ(text.find(std::string(c.line) + "of the level file data/level1.dcc"), 0u)
          << c.name << ": " << text;
      EXPECT_NE(text.find("as a whole number"), std::string::npos) << c.name << ": " << text;
    }
  }
}

// A raced level needs 2 to 255 checkpoints. ReadLevelHeader and ReadCheckpointCount both reject
// other counts with the same message.
TEST(LevelFileReading, CheckpointCountsARaceCanFinishWith) {
  TempDir dir;
  struct Case {
    int count;
    bool ok;
  } cases[] = {{-1, false}, {0, false}, {1, false}, {2, true},
               {255, true}, {256, false}, {300, false}};
  for (const Case& c : cases) {
    // Lines: 1, name, one description line, "#eop", then the count in line 5.
    LevelFileFields level = SampleLevel({"d"}, {});
    level.CheckpointCount = c.count;
    WriteBytes("data/level1.dcc", BuildLevelFile(level));
    for (bool header : {true, false}) {
      try {
        int read = header ? ReadLevelHeader("data/level1.dcc").CheckpointCount
                          : ReadCheckpointCount("data/level1.dcc");
        EXPECT_TRUE(c.ok) << c.count;
        EXPECT_EQ(read, c.count);
      } catch (const ConvertError& e) {
        EXPECT_FALSE(c.ok) << c.count;
        EXPECT_EQ(std::string(e.what()), "Line 5 of the level file data/level1.dcc gives " +
                                             std::to_string(c.count) +
                                             " checkpoints; a race needs from 2 to 255.");
      }
    }
    // The intro is never raced and takes any count.
    EXPECT_EQ(ReadCheckpointCount("data/level1.dcc", false), c.count);
  }
}

// Ordinal n gives the number of the n-th existing level file in ascending order. With files 1, 2,
// 5 and 999, ordinal 3 gives 5 and ordinal 4 gives 0, so level999 is not counted. Ordinals below 1
// give 0.
TEST(FindLevelFile, CountsOnlyExistingFiles) {
  TempDir dir;
  for (int n : {1, 2, 5, 999}) WriteBytes(LevelFilePath(n), "x");
  EXPECT_EQ(LevelFilePath(5), "data/level5.dcc");
  struct Case {
    int ordinal, number;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 0}};
  for (const Case& c : cases) EXPECT_EQ(FindLevelFile(c.ordinal), c.number) << c.ordinal;
}

// A negative time keeps its '-' even with 0 minutes, as in -5 giving "-0:05". For INT_MIN,
// 2147483648 = 35791394 * 60 + 8, so it formats without overflow.
TEST(FormatTime, MinutesAndTwoDigitSeconds) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {9, "0:09"}, {60, "1:00"}, {65, "1:05"}, {600, "10:00"},
               {3725, "62:05"}, {-65, "-1:05"}, {-5, "-0:05"},
               {2147483647, "35791394:07"}, {-2147483647 - 1, "-35791394:08"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.text);
}

TEST(UnlockLevel, ChangesOnlyLineOne) {
  TempDir dir;
  LevelFileFields level = SampleLevel({"first", "second"}, {{40, "Ann"}, {55, "Bo b"}});
  level.Available = "0";
  std::string bytes = BuildLevelFile(level);
  // A reserved line as stored by someone else: raw bytes, never unscrambled.
  bytes = Replace(bytes, StoredLine("reserved"), std::string("\x01\xff\n raw\r\n"));
  WriteBytes(LevelFilePath(4), bytes);
  UnlockLevel(4);
  std::string after = ReadBytes(LevelFilePath(4));
  // The copied part starts just past the first CR LF.
  size_t firstEnd = bytes.find("\r\n") + 2;
  EXPECT_EQ(after, StoredLine("1") + bytes.substr(firstEnd));
  EXPECT_TRUE(ReadLevelHeader(LevelFilePath(4)).Available);
  EXPECT_EQ(ReadLevelBestTimes(LevelFilePath(4)).size(), 2u);
  // The atomic write must leave no temporary file in data.
  EXPECT_TRUE(SaveTemporariesIn("data").empty());
}

TEST(UnlockLevel, NormalisesLineEnds) {
  TempDir dir;
  LevelFileFields level = SampleLevel({"d"}, {{20, "x"}});
  level.Available = "0";
  std::string bytes = BuildLevelFile(level);
  WriteBytes(LevelFilePath(2), Replace(bytes, "\r\n", "\r"));
  UnlockLevel(2);
  // The expected bytes use CR LF throughout, so the rewrite replaces lone CR line ends with CR LF.
  EXPECT_EQ(ReadBytes(LevelFilePath(2)), StoredLine("1") + bytes.substr(bytes.find("\r\n") + 2));
  // Unlocking a level file that does not exist throws FileError.
  EXPECT_THROW(UnlockLevel(3), FileError);
}

TEST(WriteBestTimes, ReplacesTheWholeList) {
  TempDir dir;
  std::vector<BestTimeEntry> five = {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}, {50, "e"}};
  LevelFileFields level = SampleLevel({"x", "y"}, five);
  WriteBytes("data/level1.dcc", BuildLevelFile(level));
  // The {0, ""} entry is left out, while {45, ""}, which has only an empty name, is kept.
  WriteBestTimes("data/level1.dcc", {{12, "New One"}, {0, ""}, {33, "c"}, {45, ""}});
  level.BestTimes = {{12, "New One"}, {33, "c"}, {45, ""}};
  std::string expected = BuildLevelFile(level);
  EXPECT_EQ(ReadBytes("data/level1.dcc"), expected);
  size_t lines = 0;
  for (char c : expected) lines += c == '\n';
  // The header is 2 lines (availability, name), 2 description lines, 1 marker and 6 lines from the
  // count to the season.
  EXPECT_EQ(lines, 2u + 2 + 1 + 6 + 6 + 1);  // header, three entries, "#eop"

  // More than five entries keep the first five; unstorable characters are left out.
  std::vector<BestTimeEntry> six = five;
  // With the new entry first, the first five are kept, so {50, "e"} is dropped. In the name, bytes
  // refused by StorableInLevelFile are removed and 0xE9 stays.
  six.insert(six.begin(), BestTimeEntry{5, std::string("Z\x12o\x05\xe9")});
  WriteBestTimes("data/level1.dcc", six);
  std::vector<BestTimeEntry> back = ReadLevelBestTimes("data/level1.dcc");
  ASSERT_EQ(back.size(), 5u);
  EXPECT_EQ(back[0].PlayerName, "Zo\xe9");
  EXPECT_EQ(back[4].Seconds, 40);
}

// The header bytes up to the first best time are copied as stored, including a raw reserved line.
// An empty list writes only the marker.
TEST(WriteBestTimes, KeepsTheStoredHeaderByteForByte) {
  TempDir dir;
  std::string bytes = BuildLevelFile(SampleLevel({"d"}, {{10, "a"}}));
  bytes = Replace(bytes, StoredLine("reserved"), "\x01\x02 raw\r\n");
  WriteBytes("data/level1.dcc", bytes);
  WriteBestTimes("data/level1.dcc", {});
  std::string after = ReadBytes("data/level1.dcc");
  std::string headerPart = bytes.substr(0, bytes.find(StoredLine("10")));
  EXPECT_EQ(after, headerPart + StoredLine("#eop"));
}

TEST(Rewrites, AFailureHalfWayLeavesTheOldFileWhole) {
  TempDir dir;
  LevelFileFields level = SampleLevel({"d"}, {{10, "a"}});
  level.Available = "0";
  std::string bytes = BuildLevelFile(level);
  WriteBytes(LevelFilePath(1), bytes);
  // The atomic writer fails after 10 bytes, so both rewrites throw part way through. The hook is
  // reset to -1 before checking, so that the later reads are not affected.
  AtomicWriteFailAfterBytes = 10;
  EXPECT_THROW(WriteBestTimes(LevelFilePath(1), {{5, "b"}, {10, "a"}}), FileError);
  EXPECT_THROW(UnlockLevel(1), FileError);
  AtomicWriteFailAfterBytes = -1;
  EXPECT_EQ(ReadBytes(LevelFilePath(1)), bytes);
  EXPECT_TRUE(SaveTemporariesIn("data").empty());
}
