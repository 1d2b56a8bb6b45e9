// The checker on damaged data directories: each damage alone makes it fail with a sentence
// that names the damaged file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "race/level_file.h"
#include "test_datagen_support.h"

using namespace datagen_test;
namespace fs = std::filesystem;

namespace {
// Keeping only the first `size` bytes. A 320 by 320 grid is 102400 bytes, so 102399 leaves it one
// byte short.
void Truncate(const std::string& path, size_t size) { WriteBytes(path, ReadBytes(path).substr(0, size)); }

// Drops every line that reads "#eop" once unscrambled.
void DropEndMarkers(const std::string& path) {
  std::string bytes = ReadBytes(path), kept;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    // A last line without CRLF runs to the end of the file and is written back with one.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (ScrambleLine(line) != "#eop") kept += line + "\r\n";
    start = end + 2;
  }
  WriteBytes(path, kept);
}

void ReplaceLine(const std::string& path, int lineNumber, const std::string& text) {
  std::string bytes = ReadBytes(path), out;
  size_t start = 0;
  for (int n = 1; start < bytes.size(); ++n) {
    size_t end = bytes.find("\r\n", start);
    // Line numbers count from 1. Every kept line, and the replacement, is written back ending in
    // CRLF.
    out += (n == lineNumber ? text : bytes.substr(start, end - start)) + "\r\n";
    start = end + 2;
  }
  WriteBytes(path, out);
}

// Cuts the file right after its first "#eop" line.
void CutAfterFirstEndMarker(const std::string& path) {
  std::string bytes = ReadBytes(path);
  size_t at = bytes.find(ScrambleLine("#eop") + "\r\n");
  ASSERT_NE(at, std::string::npos);
  // The cut keeps the marker line and its CRLF, taking the stored marker as four bytes plus the
  // two-byte line end.
  WriteBytes(path, bytes.substr(0, at + 6));
}

// Takes the objects off the land beside the water cells of checkpoint `gate`: the posts
// that mark the ends of its line.
void RemovePostsOfGate(const std::string& data, const std::string& terrain, int gate) {
  // Both grids are 320 by 320 with one byte per cell. The row and column loops stop one short of
  // each edge, so every neighbour index m stays inside the grid.
  std::string height = ReadBytes(data + "/" + terrain + ".raw"), layer = ReadBytes(data + "/" + terrain + "add.raw");
  std::string cleared = layer;
  for (int r = 1; r < 319; ++r)
    for (int c = 1; c < 319; ++c) {
      int n = r * 320 + c;
      // A cell belongs to the gate when its height is at most 76 and its layer value equals
      // `gate`. Each neighbour higher than 76 with an odd layer value of 17 or more is zeroed. For
      // example, r=2, c=5 is cell 645.
      if ((uint8_t)height[n] > 76 || (uint8_t)layer[n] != gate) continue;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int m = n + dr * 320 + dc;
          if ((uint8_t)height[m] > 76 && (uint8_t)layer[m] >= 17 && (uint8_t)layer[m] % 2) cleared[m] = 0;
        }
    }
  WriteBytes(data + "/" + terrain + "add.raw", cleared);
}

// A damage is one entry: a description for failure messages, the file to be named, the change to
// make to a copy, and an optional expected text.
struct Damage {
  const char* what;
  const char* file;  // the name the report must mention
  std::function<void(const std::string& dir)> apply;
  const char* message = nullptr;  // when given, a text the report must hold as well
};

// Generates once, then checks a damaged copy for each damage.
void ExpectEachReported(const std::vector<Damage>& damages) {
  // The data set is generated once. Each damage then works on its own fresh copy, so damages never
  // add up and every failure comes from one cause.
  OutputDir dir;
  std::string data = CopyOfFullData(dir);
  for (const Damage& damage : damages) {
    // Several damages share a file name and so a directory name. The copy is therefore removed
    // both before and after each use.
    std::string broken = dir.Sub(std::string("broken-") + damage.file);
    fs::remove_all(broken);
    fs::copy(data, broken, fs::copy_options::recursive);
    damage.apply(broken);
    // The checker must fail with a nonzero exit code and must name the damaged file in its output.
    RunResult check = RunDatagen("--check " + broken);
    EXPECT_NE(check.exitCode, 0) << damage.what << "\n" << check.output;
    EXPECT_NE(check.output.find(damage.file), std::string::npos)
        << damage.what << ": the report does not name " << damage.file << "\n" << check.output;
    if (damage.message) {
      EXPECT_NE(check.output.find(damage.message), std::string::npos)
          << damage.what << ": the report does not say \"" << damage.message << "\"\n"
          << check.output;
    }
    fs::remove_all(broken);
  }
}
}  // namespace

TEST(CheckBroken, DamagedGridsAreReportedByFileName) {
  ExpectEachReported({
      {"short heightmap", "level3.raw", [](const std::string& d) { Truncate(d + "/level3.raw", 5000); }},
      {"short checkpoint layer", "level2add.raw",
       [](const std::string& d) { Truncate(d + "/level2add.raw", 102399); }},
      {"missing intro heightmap", "intro.raw", [](const std::string& d) { fs::remove(d + "/intro.raw"); }},
      {"gate without posts", "level3add.raw", [](const std::string& d) { RemovePostsOfGate(d, "level3", 2); },
       "gate posts on the banks at both ends of gate 2"},
      {"finish without posts", "level1add.raw",
       [](const std::string& d) {
         LevelFileReader f;
         OpenLevelFile(f, d + "/level1.dcc");
         // The finish line is taken as the gate numbered CheckpointCount - 1, read from level 1's
         // own header.
         RemovePostsOfGate(d, "level1", ReadLevelHeader(f).CheckpointCount - 1);
       },
       "finish posts"},
  });
}

TEST(CheckBroken, DamagedLevelFilesAreReportedByFileName) {
  ExpectEachReported({
      {"level file without #eop", "level2.dcc", [](const std::string& d) { DropEndMarkers(d + "/level2.dcc"); }},
      {"intro level file without #eop", "intro.dcc",
       [](const std::string& d) { DropEndMarkers(d + "/intro.dcc"); }},
      {"checkpoint count that is no number", "level4.dcc",
       [](const std::string& d) {
         // Line 6 of level 4 is its checkpoint count (two description lines).
         ReplaceLine(d + "/level4.dcc", 6, ScrambleLine("seven"));
       }},
      {"target time the autopilot cannot beat", "level1.dcc",
       [](const std::string& d) { ReplaceLine(d + "/level1.dcc", 7, ScrambleLine("20")); }},
      {"missing level 1", "level1.dcc", [](const std::string& d) { fs::remove(d + "/level1.dcc"); }},
  });
}

// What the game's own readers refuse, the checker refuses, with the game's words.
TEST(CheckBroken, WhatTheGameRefusesTheCheckerRefuses) {
  // count builds a damage that writes `text`, stored in scrambled form, as level 4's checkpoint
  // count.
  auto count = [](const char* text) {
    // Line 6 of level 4 is its checkpoint count (two description lines).
    return [text](const std::string& d) { ReplaceLine(d + "/level4.dcc", 6, ScrambleLine(text)); };
  };
  // Counts of 0, 1, 256 and 300 are expected to be refused. So are "+7" and "7 ", which are
  // numbers only under a looser reading.
  ExpectEachReported({
      {"checkpoint count 0", "level4.dcc", count("0"), "Line 6 of the level file"},
      {"checkpoint count 1", "level4.dcc", count("1"), "gives 1 checkpoints"},
      {"checkpoint count 256", "level4.dcc", count("256"), "gives 256 checkpoints"},
      {"checkpoint count 300", "level4.dcc", count("300"), "gives 300 checkpoints"},
      {"checkpoint count with a plus", "level4.dcc", count("+7"), "Line 6 of the level file"},
      {"checkpoint count with a blank", "level4.dcc", count("7 "), "Line 6 of the level file"},
      {"first line neither 0 nor 1", "level3.dcc",
       [](const std::string& d) { ReplaceLine(d + "/level3.dcc", 1, ScrambleLine("2")); },
       "is damaged: its first line"},
      {"empty level file", "level5.dcc", [](const std::string& d) { WriteBytes(d + "/level5.dcc", ""); },
       "is damaged: its first line"},
      {"negative best time", "level4.dcc",
       [](const std::string& d) {
         // Line 12 starts level 4's list.
         ReplaceLine(d + "/level4.dcc", 12,
                     ScrambleLine("-6") + "\r\n" + ScrambleLine("Ann") + "\r\n" + ScrambleLine("#eop"));
       },
       "Line 12 of the level file"},
      {"level file cut right after #eop", "level2.dcc",
       [](const std::string& d) { CutAfterFirstEndMarker(d + "/level2.dcc"); }, "(line 7)"},
  });
}

TEST(CheckBroken, WhatTheGameRefusesInOtherFilesTheCheckerRefuses) {
  ExpectEachReported({
      {"picture cut in half", "fluss.jpg",
       [](const std::string& d) {
         Truncate(d + "/fluss.jpg", ReadBytes(d + "/fluss.jpg").size() / 2);
       },
       "Premature end of JPEG file"},
      // The model list and the model files go through the game's model loading.
      {"model scale of 0", "models.cfg",
       [](const std::string& d) { ReplaceLine(d + "/models.cfg", 3, "0"); },
       "line 3: a model cannot be scaled by 0"},
      {"model scale too small to undo", "models.cfg",
       [](const std::string& d) { ReplaceLine(d + "/models.cfg", 3, "1e-45"); },
       "line 3: the scale \"1e-45\" is too small"},
      {"model scale written with a point", "models.cfg",
       [](const std::string& d) { ReplaceLine(d + "/models.cfg", 4, "0.5"); },
       "line 4: \"0.5\" is not a number"},
      {"model file number beyond a float", "oak.rib",
       [](const std::string& d) {
         ReplaceLine(d + "/oak.rib", 15,
                     "Polygon \"P\" [1e39 0 0 0 0 1 0 1 0] \"N\" [1 0 0 1 0 0 1 0 0]");
       },
       "line 15: \"1e39\" is out of range"},
      {"model file colour that is a word", "oak.rib",
       [](const std::string& d) { ReplaceLine(d + "/oak.rib", 14, "Color [red 0.3 0.18]"); },
       "line 14: \"red\" is not a number"},
      // The samples and songs go through the game's sound loading.
      {"sample cut to its header", "crash.wav",
       [](const std::string& d) { Truncate(d + "/crash.wav", 30); }, "does not load"},
      {"song that is no module", "lomira.xm",
       [](const std::string& d) { WriteBytes(d + "/lomira.xm", "not a song\r\n"); }, "does not load"},
      {"configuration number with a blank", "vontel.cfg",
       [](const std::string& d) {
         WriteBytes(d + "/vontel.cfg", "<#Vontel\r\n2\r\n 100\r\n170\r\n170\r\n0\r\n");
       },
       "Line 3 of the configuration file"},
  });
}

TEST(CheckBroken, DamagedModelsPicturesAndConfigurationAreReportedByFileName) {
  ExpectEachReported({
      {"bad number in the model list", "models.cfg",
       [](const std::string& d) { ReplaceLine(d + "/models.cfg", 3, "1,x"); }},
      {"model list naming a missing model", "oak.rib", [](const std::string& d) { fs::remove(d + "/oak.rib"); }},
      {"missing boat model", "vontel.rib", [](const std::string& d) { fs::remove(d + "/vontel.rib"); }},
      {"missing picture", "fluss.jpg", [](const std::string& d) { fs::remove(d + "/fluss.jpg"); }},
      {"configuration of five lines", "vontel.cfg",
       [](const std::string& d) { WriteBytes(d + "/vontel.cfg", "<#Vontel\r\n0\r\n100\r\n170\r\n170\r\n"); }},
  });
}

TEST(CheckBroken, MissingDirectoryIsReported) {
  // With no directory at all, the output must still name the path it was given.
  RunResult check = RunDatagen("--check /nonexistent/datagen-dir");
  EXPECT_NE(check.exitCode, 0);
  EXPECT_NE(check.output.find("/nonexistent/datagen-dir"), std::string::npos) << check.output;
}

TEST(CheckBroken, DamagedTitleMusicIsReportedByFileName) {
  ExpectEachReported({
      {"missing title music", "title.vqf", [](const std::string& d) { fs::remove(d + "/title.vqf"); }, "is missing"},
      {"title music cut in half", "title.vqf",
       [](const std::string& d) { Truncate(d + "/title.vqf", ReadBytes(d + "/title.vqf").size() / 2); },
       "the intro needs"},
      // In place of the file: a FIFO would hang the check, an endless device fill memory.
      {"title music that is a FIFO", "title.vqf",
       [](const std::string& d) {
         fs::remove(d + "/title.vqf");
         // Reading a FIFO with no writer would block. The checker is expected to refuse it as not
         // a regular file.
         ASSERT_EQ(mkfifo((d + "/title.vqf").c_str(), 0600), 0);
       },
       "is not a regular file"},
      {"title music that is /dev/zero", "title.vqf",
       [](const std::string& d) {
         fs::remove(d + "/title.vqf");
         // A link to /dev/zero points to a device rather than a regular file, and reading it would
         // never end.
         fs::create_symlink("/dev/zero", d + "/title.vqf");
       },
       "is not a regular file"},
      {"title music that is no VQF file", "title.vqf",
       [](const std::string& d) { WriteBytes(d + "/title.vqf", "TWIN not really\r\n"); }, "does not decode"},
      // One byte less early in the frames: every later frame is read out of step.
      {"title music with a byte lost", "title.vqf",
       [](const std::string& d) {
         std::string bytes = ReadBytes(d + "/title.vqf");
         // One byte is deleted 1000 bytes after the start of the "DATA" tag. Only the file name is
         // required in the report, since no message is given.
         bytes.erase(bytes.find("DATA") + 1000, 1);
         WriteBytes(d + "/title.vqf", bytes);
       }},
  });
}
