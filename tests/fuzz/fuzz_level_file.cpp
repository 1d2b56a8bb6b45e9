// Feeds arbitrary bytes to the level-file readers as a level file. They may refuse the file
// with a FileError or ConvertError; anything else (a crash, a hang, another exception)
// is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/time_format.h"
#include "harness.h"
#include "race/level_file.h"

static const char* const Path = "data/level1.dcc";

// Every time read is shown on the level map and the result screen as "m:ss".
static void ShowTimes(const std::vector<BestTimeEntry>& entries) {
  for (const BestTimeEntry& entry : entries) {
    std::string text = FormatTime(entry.Seconds);
    FUZZ_REQUIRE(text.size() >= 4 && text[text.size() - 3] == ':');
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir();
  WriteFuzzFile(Path, data, size);

  Refusable([&] {
    LevelFileReader file;
    OpenLevelFile(file, Path);
    LevelHeader header = ReadLevelHeader(file);
    if (header.Available) ShowTimes(ReadBestTimes(file));
  });
  Refusable([&] {
    LevelFileReader file;
    OpenLevelFile(file, Path);
    SkipToBestTimes(file);
    std::vector<BestTimeEntry> entries = ReadBestTimes(file);
    FUZZ_REQUIRE(entries.size() <= (size_t)BestTimesMax);
    ShowTimes(entries);
  });
  Refusable([&] { ReadCheckpointCount(Path); });
  // A rewrite must give a file that reads back with the list it was given.
  Refusable([&] {
    WriteBestTimes(Path, {{12, "Ann"}, {30, std::string("B\x12o\x05")}});
    std::vector<BestTimeEntry> back = ReadLevelBestTimes(Path);
    FUZZ_REQUIRE(back.size() == 2 && back[0].Seconds == 12 && back[1].PlayerName == "Bo");
  });
  return 0;
}
