// The whole game in this process: the real start-up, main loop and forms, driven through
// injected input at every message pass, racing a short test course in place of level 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/application.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "race/best_replay.h"
#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_simulator.h"
#include "race/race_state.h"
#include "screens/level_map.h"
#include "screens/level_map_form.h"
#include "screens/race_result_form.h"
#include "screens/form1.h"
#include "shell/game_main.h"
#include "core/game_state.h"
#include "shell/user_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = FileBytes(entry.path());
  return files;
}

// Saves the composed screen for looking at after the run.
void SaveScreen(const char* name) {
  TBitmap shown;
  ReadScreenPixels(shown);
  std::ofstream out(std::string(VONTEL_BINARY_DIR) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << shown.Width << " " << shown.Height << "\n255\n";
  out.write((const char*)shown.Pixels.data(), (std::streamsize)shown.Pixels.size());
}

// What the player does, one step after the other, as the screens come up.
enum class Step { SkipIntro, OpenMap, StartLevel1, Race, EnterName, Confirm, BackToMenu, Quit, Done };

struct Driver {
  Step step = Step::SkipIntro;
  AutopilotKeys held{false, false, false, false};
  int lastTick = -1;
  std::string resultSentence;
  bool level2UnlockedOnResult = false;
  std::string shownLevel;
  long passes = 0;
  int settle = 0;  // passes to wait so the screen has been composed anew

  void PostKeyChange(bool was, bool now, int key) {
    if (was == now) return;
    if (now) Application.PostKeyDown(key);
    else Application.PostKeyUp(key);
  }

  void Pass() {
    passes++;
    switch (step) {
      case Step::SkipIntro:
        if (ScreenState == StateIntro && TickCount > 5) {
          Application.PostKeyDown(27);
          step = Step::OpenMap;
        }
        if (ScreenState == StateMenu) step = Step::OpenMap;
        break;
      case Step::OpenMap:
        if (ScreenState == StateMenu && Form3) {
          Application.PostMouseMove(675, 300);
          Application.PostMouseDown(675, 300);
          step = Step::StartLevel1;
        }
        break;
      case Step::StartLevel1:
        if (ScreenState == StateLevelMap && Form3->Visible()) {
          shownLevel = CurrentLevelFile;
          Application.PostMouseDown(470, 450);  // the minimap
          step = Step::Race;
        }
        break;
      case Step::Race:
        if (ScreenState == StateRace && TickCount > 20000) {
          Application.PostKeyDown(27);  // the autopilot is lost: give up, the checks fail
        } else if (ScreenState == StateRace) {
          // Ticks come faster than 30 ms: the race runs on ticks, so only the wait shrinks.
          Form1->ThreadedTimer1.SetInterval(5);
          // The test course is open water: full throttle straight ahead finishes it.
          if (TickCount != lastTick) {
            lastTick = TickCount;
            PostKeyChange(held.up, TickCount > KeysLiveAfterTick, 38);
            held.up = TickCount > KeysLiveAfterTick;
          }
        } else if (ScreenState == StateResult) {
          Form1->ThreadedTimer1.SetInterval(30);
          resultSentence = Form6->Label1->Caption;
          level2UnlockedOnResult = ReadLevelHeader("data/level2.dcc").Available;
          step = Step::EnterName;
        }
        break;
      case Step::EnterName:
        Application.PostText("Tester");
        step = Step::Confirm;
        break;
      case Step::Confirm:
        if (Form6->Edit1->Text == "Tester" && ++settle > 3) {
          SaveScreen("screens-game-name-entry");
          settle = 0;
          Application.PostKeyDown(13);
          step = Step::BackToMenu;
        }
        break;
      case Step::BackToMenu:
        if (!Form6->Edit1->Visible && ++settle > 3) {
          SaveScreen("screens-game-highscore");
          Application.PostKeyDown(27);
          step = Step::Quit;
        }
        break;
      case Step::Quit:
        if (ScreenState == StateMenu) {
          Application.PostKeyDown(27);
          step = Step::Done;
        }
        break;
      case Step::Done:
        break;
    }
  }
};
// Level 1's grids become a short test course: open water everywhere, and the checkpoints
// as rings around the boat's start cell (row 14, column 311): checkpoint 0 a wide disc
// that holds the start, then one ring of two cells per checkpoint, the last one everything
// beyond. Going straight ahead passes them all in order within a few seconds, so the
// driven game spends its time on the screens, not on a long race.
void MakeLevelOneATestCourse(const fs::path& data) {
  LevelHeader header = ReadLevelHeader((data / "level1.dcc").string());
  ASSERT_TRUE(header.Available);
  int last = header.CheckpointCount - 1;
  std::string heights(GridBytes, (char)20), layer(GridBytes, 0);
  for (int r = 0; r < GridSize; r++)
    for (int c = 0; c < GridSize; c++) {
      double d = std::sqrt((r - 14.0) * (r - 14.0) + (c - 311.0) * (c - 311.0));
      int v = d < 12 ? 0 : 1 + (int)((d - 12) / 2);
      layer[r * GridSize + c] = (char)std::min(v, last);
    }
  std::ofstream(data / (header.TerrainName + ".raw"), std::ios::binary) << heights;
  std::ofstream(data / (header.TerrainName + "add.raw"), std::ios::binary) << layer;
}

// A generated data set in `data`, with detail level 2 chosen already (no setup dialog).
void PrepareDataSet(const fs::path& data) {
  // The data set the end-to-end tests generate once per build, when it is there.
  fs::path cached = fs::path(VONTEL_BINARY_DIR) / "e2e-data";
  fs::create_directories(data.parent_path());
  if (fs::exists(cached / ".complete")) {
    fs::copy(cached, data, fs::copy_options::recursive);
    fs::remove(data / ".complete");
  } else {
    std::string datagen = std::string(VONTEL_BINARY_DIR) + "/bin/datagen " + data.string();
    ASSERT_EQ(std::system((datagen + " > /dev/null").c_str()), 0) << datagen;
  }
  MakeLevelOneATestCourse(data);
  std::vector<std::string> lines;
  std::ifstream in(data / "vontel.cfg");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 6u);
  lines[1] = "2";
  std::ofstream out(data / "vontel.cfg", std::ios::binary);
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << line << "\r\n";
  }
}

// Runs the whole game with the driver; message boxes are answered and written down.
int RunDrivenGame(Driver& driver, std::vector<std::string>& boxes) {
  MessageBoxHook = [&](const std::string& text, const std::string&, MsgButtons buttons) {
    boxes.push_back(text);
    return buttons == MsgButtons::AbortIgnore ? MsgResult::Ignore : MsgResult::Ok;
  };
  ScreenState = StateStartup;
  LeaveLoop = QuitGame = false;
  TickCount = 0;
  Application.OnMessagePass = [&] { driver.Pass(); };
  int status = GameMain();
  Application.OnMessagePass = nullptr;
  return status;
}

bool HasBestTimeOf(const std::string& levelFile, const std::string& name) {
  for (const BestTimeEntry& entry : ReadLevelBestTimes(levelFile))
    if (entry.PlayerName == name) return true;
  return false;
}
}  // namespace

TEST(GameInProcess, RaceLevelOneStoreTheTimeAndQuit) {
  ScratchDir scratch("screens-game");
  fs::path dir = scratch.path;
  PrepareDataSet(dir / "data");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_FALSE(ReadLevelHeader("data/level2.dcc").Available);
  std::map<std::string, std::string> before = Snapshot("data");
  // New files a killed save left behind; the start removes them (a link without following it).
  std::ofstream("data/level1.dcc.new.k3J9qA", std::ios::binary) << "half a level";
  ASSERT_EQ(symlink("level2.dcc", "data/vontel.cfg.new"), 0);

  std::vector<std::string> boxes;
  Driver driver;
  int status = RunDrivenGame(driver, boxes);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(driver.step, Step::Done);
  EXPECT_FALSE(fs::exists(fs::symlink_status("data/level1.dcc.new.k3J9qA")));
  EXPECT_FALSE(fs::exists(fs::symlink_status("data/vontel.cfg.new")));
  EXPECT_EQ(driver.shownLevel, "level1.dcc");
  for (const std::string& box : boxes)
    EXPECT_NE(box.find("decoder"), std::string::npos) << "unexpected message: " << box;

  std::vector<BestTimeEntry> stored = ReadLevelBestTimes("data/level1.dcc");
  ASSERT_FALSE(stored.empty());
  bool found = false;
  for (const BestTimeEntry& entry : stored)
    if (entry.PlayerName == "Tester") {
      found = true;
      EXPECT_EQ(entry.Seconds, RoundedSeconds(RaceSeconds));
    }
  EXPECT_TRUE(found) << "the new entry is in level 1's file";
  EXPECT_NE(driver.resultSentence.find(" Congratulation you may play the next level!"), std::string::npos)
      << driver.resultSentence;
  EXPECT_EQ(driver.resultSentence.substr(0, driver.resultSentence.find(' ')) + " min",
            RaceTimeText(RaceTicks));
  EXPECT_TRUE(driver.level2UnlockedOnResult);

  std::map<std::string, std::string> after = Snapshot("data");
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before[name] != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changed.push_back(name + " (removed)");
  // A first place keeps its run as the level's best replay, with the list's first time.
  bool first = stored[0].PlayerName == "Tester";
  std::vector<std::string> expected = {"level1.dcc", "level2.dcc"};
  if (first) expected = {"level1.dcc", "level1.rpl", "level2.dcc"};
  EXPECT_EQ(changed, expected);
  Replay best;
  std::string why;
  EXPECT_EQ(ReadBestReplay("data/level1.dcc", "", best, why), first) << why;
  if (first) {
    EXPECT_EQ(best.StoredSeconds, stored[0].Seconds);
    EXPECT_FALSE(best.Events.empty());
  }
}

// An installed game started without ./data: the race's best time and the unlock land in
// the player's directory under HOME, and the installed data set stays as it was.
TEST(GameInProcess, InstalledGameStoresTheBestTimeInThePlayersDirectory) {
  ScratchDir scratch("screens-installed");
  fs::path dir = scratch.path;
  fs::path installed = dir / "prefix/share/vontel/data";
  PrepareDataSet(installed);
  std::map<std::string, std::string> installedBefore = Snapshot(installed);
  fs::create_directories(dir / "run");
  fs::create_directories(dir / "home");
  ASSERT_EQ(chdir((dir / "run").c_str()), 0);
  setenv("HOME", (dir / "home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(EnterDataDirectory(installed.string()));
  fs::path mine = dir / "home/.local/share/vontel/data";
  EXPECT_EQ(fs::current_path(), fs::canonical(mine.parent_path()));
  ASSERT_FALSE(HasBestTimeOf((mine / "level1.dcc").string(), "Tester"));

  std::vector<std::string> boxes;
  Driver driver;
  EXPECT_EQ(RunDrivenGame(driver, boxes), 0);
  EXPECT_EQ(driver.step, Step::Done);
  for (const std::string& box : boxes)
    EXPECT_NE(box.find("decoder"), std::string::npos) << "unexpected message: " << box;

  EXPECT_TRUE(HasBestTimeOf((mine / "level1.dcc").string(), "Tester"));
  EXPECT_TRUE(ReadLevelHeader((mine / "level2.dcc").string()).Available);
  EXPECT_FALSE(HasBestTimeOf((installed / "level1.dcc").string(), "Tester"));
  EXPECT_EQ(Snapshot(installed), installedBefore);
  EXPECT_FALSE(fs::exists(dir / "run/data"));
}
