// The level map: its info text, minimap, best-times columns, arrows and the race start.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/message_box.h"
#include "race/best_replay.h"
#include "race/race_state.h"
#include "race/replay_race.h"
#include "screens/level_map.h"
#include "screens/level_map_form.h"
#include "screens/level_map_rules.h"
#include "screens/race_result_form.h"
#include "screens/replay_watch.h"
#include "screens_fixture.h"
#include "screens/form1.h"
#include "core/game_state.h"

// LevelInfoText puts each description line after a CR LF pair written as \n\r, then an empty pair,
// the checkpoint count and the target as m:ss, so 95 s reads 1:35 and 60 s reads 1:00. An empty
// description leaves only the blank pair before the checkpoints.
TEST(LevelMapRules, InfoTextForThreeLinesAndNinetyFiveSeconds) {
  EXPECT_EQ(LevelInfoText({"one", "two", "three"}, "7", 95),
            "\n\rone\n\rtwo\n\rthree\n\r\n\rCheckpoints: 7\n\rTime: 1:35 min");
  EXPECT_EQ(LevelInfoText({}, "12", 60), "\n\r\n\rCheckpoints: 12\n\rTime: 1:00 min");
}

// DrawMinimap makes a 160 by 160 picture whose pixel (x, y) takes grid row 2y, column 2x, so 318
// is the last row and column read. The value goes to the first byte with its low three bits
// cleared (255 becomes 248, while 200 and 16 stay as they are), and the other two bytes stay 0.
TEST(LevelMapRules, MinimapTakesEverySecondRowAndColumnInRed) {
  std::vector<uint8_t> grid(GridBytes, 0);
  grid[0] = 255;                       // row 0, column 0
  grid[2 * GridSize + 4] = 200;        // row 2, column 4 -> pixel (2, 1)
  grid[1 * GridSize + 1] = 255;        // odd row and column: never sampled
  grid[318 * GridSize + 318] = 16;     // the last sampled cell -> pixel (159, 159)
  TBitmap minimap;
  DrawMinimap(grid.data(), minimap);
  ASSERT_EQ(minimap.Width, 160);
  ASSERT_EQ(minimap.Height, 160);
  struct Case {
    int x, y, red;
  } cases[] = {{0, 0, 248}, {2, 1, 200}, {1, 1, 0}, {0, 1, 0}, {159, 159, 16}};
  for (const Case& c : cases) {
    const uint8_t* p = minimap.PixelAt(c.x, c.y);
    EXPECT_EQ(p[0], c.red) << c.x << "," << c.y;
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
  }
}

// Levels by number, with their lock state, for the arrow tables.
struct ArrowWorld {
  // File numbers in ordinal order: numbers[k] is the level at ordinal k + 1.
  std::vector<int> numbers;
  std::set<int> locked;
  std::set<int> damaged;  // fail half way: shown as far as they were read
  // The last number Show accepted. It starts at 1, so a step that shows nothing leaves it at 1.
  int shown = 1;
  // Returns 0 for an ordinal outside 1..size, the signal that no level lies that way.
  int Find(int ordinal) const {
    return ordinal >= 1 && ordinal <= (int)numbers.size() ? numbers[ordinal - 1] : 0;
  }
  // A locked number is refused before shown changes. Any other number is recorded, and a damaged
  // one reports Damaged rather than Shown.
  TLevelShow Show(int number) {
    if (locked.count(number)) return TLevelShow::Refused;
    shown = number;
    return damaged.count(number) ? TLevelShow::Damaged : TLevelShow::Shown;
  }
};

// Traced on {1, 2, 7}: from ordinal 2, next finds Find(3) = 7 and moves to 3. From 3, next finds
// Find(4) = 0 and stays; from 1, previous finds Find(0) = 0 and stays; in both cases shown stays
// at its initial 1. A refused level keeps the ordinal, while a damaged one is taken as the new
// ordinal, so the next press moves on from it.
TEST(LevelMapRules, ArrowsStepOverExistingLevelsAndRefuseLocked) {
  struct Case {
    std::vector<int> numbers;
    std::set<int> locked;
    int ordinal;
    bool next;
    int newOrdinal, shown;
    // Defaults to empty so the cases without damaged levels can leave this member out.
    std::set<int> damaged = {};
  } cases[] = {
      {{1, 2, 7}, {}, 1, true, 2, 2},
      {{1, 2, 7}, {}, 2, true, 3, 7},
      {{1, 2, 7}, {}, 3, true, 3, 1},   // last level: nothing shown
      {{1, 2, 7}, {}, 3, false, 2, 2},
      {{1, 2, 7}, {}, 1, false, 1, 1},  // first level: nothing shown
      {{1, 2, 7}, {}, 0, false, 0, 1},
      {{1, 2, 3}, {3}, 2, true, 2, 1},  // locked: the ordinal stays
      {{1, 2, 3}, {3}, 2, false, 1, 1},
      // A damaged level takes its place, so the arrows step on past it.
      {{1, 2, 3}, {}, 1, true, 2, 2, {2}},
      {{1, 2, 3}, {}, 2, true, 3, 3, {2}},
      {{1, 2, 3}, {}, 3, false, 2, 2, {2}},
      {{1, 2, 3}, {}, 2, false, 1, 1, {2}},
  };
  for (const Case& c : cases) {
    ArrowWorld world;
    world.numbers = c.numbers;
    world.locked = c.locked;
    world.damaged = c.damaged;
    // Both lambdas capture world by reference, so what Show records is read back at the check of
    // world.shown.
    auto find = [&](int n) { return world.Find(n); };
    auto show = [&](int n) { return world.Show(n); };
    // NextArrowStep and PrevArrowStep return the new ordinal; which level they showed is seen only
    // through world.shown.
    int result = c.next ? NextArrowStep(c.ordinal, find, show) : PrevArrowStep(c.ordinal, find, show);
    EXPECT_EQ(result, c.newOrdinal) << "from " << c.ordinal << (c.next ? " next" : " prev");
    EXPECT_EQ(world.shown, c.shown) << "from " << c.ordinal << (c.next ? " next" : " prev");
  }
}

// Each test gets a fresh Form3 over the data directory from ScreensDataDir. Every message box is
// recorded in boxes and answered Ok, so nothing waits on a dialog.
class LevelMapScreen : public ScreensDataDir {
 protected:
  void SetUp() override {
    ScreensDataDir::SetUp();
    Form3 = new TForm3();
    MessageBoxHook = [this](const std::string& text, const std::string&, MsgButtons) {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
  }
  void TearDown() override {
    // The hook captures this, so it is cleared before the form and the fixture go away.
    MessageBoxHook = nullptr;
    delete Form3;
    Form3 = nullptr;
    ScreensDataDir::TearDown();
  }
  std::vector<std::string> boxes;
};

// Two best times, 83 s and 605 s, show as 1:23 and 10:05 in Label7 with their names in Label6. The
// first entry also fills BestTimeText and BestName, and the level's season replaces the "normal"
// set before the show.
TEST_F(LevelMapScreen, ShowsLevelOneWithItsListAndMinimap) {
  LevelFileFields one = Level(1);
  // The third line is stored as a single code-page byte and comes back in Label2 in its two-byte
  // UTF-8 form.
  one.Description = {"Calm water", "Sharp bend", "Caf\xe9 at the end"};
  one.TargetTime = 95;
  one.Season = "winter";
  one.BestTimes = {{83, "Anna Maria"}, {605, "Bob"}};
  WriteLevel(1, one);
  Season = "normal";
  Form3->FormShow();

  EXPECT_EQ(LevelOrdinal, 1);
  EXPECT_EQ(CurrentLevelFile, "level1.dcc");
  EXPECT_EQ(Form3->Label1->Caption, "River 1");
  EXPECT_EQ(Form3->Label2->Caption,
            "\n\rCalm water\n\rSharp bend\n\rCaf\xc3\xa9 at the end\n\r\n\rCheckpoints: 4\n\r"
            "Time: 1:35 min");
  EXPECT_EQ(Form3->Label7->Caption, "1:23 min\n\r10:05 min\n\r");
  EXPECT_EQ(Form3->Label6->Caption, "Anna Maria\n\rBob\n\r");
  EXPECT_EQ(TargetTime, 95);
  EXPECT_EQ(TerrainName, "level1");
  EXPECT_EQ(MusicFile, "song.xm");
  EXPECT_EQ(Season, "winter");
  EXPECT_EQ(BestTimeText, "83");
  EXPECT_EQ(BestName, "Anna Maria");
  EXPECT_EQ(Form3->Image2->Picture, &Minimap);
  // Pixel (3, 5) samples column 6, row 10, whose heightmap byte here is 6 + 10, masked to its top
  // five bits.
  EXPECT_EQ(Minimap.PixelAt(3, 5)[0], (2 * 3 + 2 * 5) & 0xF8);
  EXPECT_TRUE(boxes.empty());
}

// Without best times, the first-entry text takes the end marker #eop, and the name and both
// columns are empty.
TEST_F(LevelMapScreen, EmptyListGivesEmptyColumnsAndEndMarker) {
  WriteLevel(1, Level(1));
  Form3->FormShow();
  EXPECT_EQ(BestTimeText, "#eop");
  EXPECT_EQ(BestName, "");
  EXPECT_EQ(Form3->Label6->Caption, "");
  EXPECT_EQ(Form3->Label7->Caption, "");
}

// The second argument false writes level 3 locked. Image3 is the next arrow and Image4 the
// previous one.
TEST_F(LevelMapScreen, LockedLevelShowsMessageAndKeepsTheShownLevel) {
  WriteLevel(1, Level(1));
  WriteLevel(2, Level(2));
  WriteLevel(3, Level(3, false));
  Form3->FormShow();
  Form3->Image3MouseDown(TMouseButton::Left, 1, 1);
  ASSERT_EQ(LevelOrdinal, 2);
  ASSERT_EQ(Form3->Label1->Caption, "River 2");

  // TickCount times the status message; a refusal resets it to 0, as the check after the click
  // shows.
  TickCount = 500;
  Form3->Image3MouseDown(TMouseButton::Left, 1, 1);
  EXPECT_EQ(Form3->Label3->Caption, "Level not availible. First play this!");
  EXPECT_EQ(TickCount, 0);
  EXPECT_EQ(LevelOrdinal, 2);
  EXPECT_EQ(CurrentLevelFile, "level2.dcc");
  EXPECT_EQ(TerrainName, "level2");
  EXPECT_EQ(Form3->Label1->Caption, "River 2");

  // A second refusal while the message still stands keeps the same text and the same level.
  TickCount = 50;
  Form3->Image3MouseDown(TMouseButton::Left, 1, 1);  // refused again
  EXPECT_EQ(Form3->Label3->Caption, "Level not availible. First play this!");
  EXPECT_EQ(LevelOrdinal, 2);

  // ClearLevelMapStatus empties the status line at once, without waiting for the timer.
  ClearLevelMapStatus();
  EXPECT_EQ(Form3->Label3->Caption, "");
  Form3->Image4MouseDown(TMouseButton::Left, 1, 1);
  EXPECT_EQ(LevelOrdinal, 1);
  EXPECT_EQ(Form3->Label1->Caption, "River 1");
}

// Showing the map again empties the status line straight away instead of leaving it to the timer.
TEST_F(LevelMapScreen, ShowingALevelEmptiesTheMessageAtOnce) {
  WriteLevel(1, Level(1));
  WriteLevel(2, Level(2, false));
  Form3->FormShow();
  Form3->Image3MouseDown(TMouseButton::Left, 0, 0);
  ASSERT_NE(Form3->Label3->Caption, "");
  Form3->FormShow();
  EXPECT_EQ(Form3->Label3->Caption, "");
}

// Levels 1, 2 and 7 leave gaps in the file numbers, and the arrow walks ordinals 2 and 3 onto
// files 2 and 7. A right-button press works like a left one, and with nothing after ordinal 3 the
// third press changes nothing.
TEST_F(LevelMapScreen, ArrowsFollowLevelNumbersWithGaps) {
  WriteLevel(1, Level(1));
  WriteLevel(2, Level(2));
  WriteLevel(7, Level(7));
  Form3->FormShow();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; i++) {
    Form3->Image3MouseDown(TMouseButton::Right, 0, 0);
    seen.push_back(CurrentLevelFile + "@" + std::to_string(LevelOrdinal));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"level2.dcc@2", "level7.dcc@3", "level7.dcc@3"}));
}

// Label5 swaps the minimap for the two best-time columns, and its caption names the view it would
// switch back to. FormShow keeps the current choice.
TEST_F(LevelMapScreen, ResultsToggleSwapsMinimapAndColumns) {
  WriteLevel(1, Level(1));
  Form3->FormShow();
  ASSERT_TRUE(Form3->Image2->Visible);
  Form3->Label5Click();
  EXPECT_FALSE(Form3->Image2->Visible);
  EXPECT_TRUE(Form3->Label6->Visible);
  EXPECT_TRUE(Form3->Label7->Visible);
  EXPECT_EQ(Form3->Label5->Caption, "Map");
  Form3->FormShow();  // a new visit keeps the choice
  EXPECT_FALSE(Form3->Image2->Visible);
  Form3->Label5Click();
  EXPECT_TRUE(Form3->Image2->Visible);
  EXPECT_FALSE(Form3->Label6->Visible);
  EXPECT_EQ(Form3->Label5->Caption, "Results");
}

// The back area of Image1 runs from x 50 to 200 and from y 500 on, so x 49, x 201 and y 499 just
// miss it. A hit, or Escape, sets the menu state, sets LeaveLoop and hides the form.
TEST_F(LevelMapScreen, WaysBackToTheMenu) {
  WriteLevel(1, Level(1));
  struct Case {
    int x, y;
    bool back;
  } cases[] = {{50, 500, true}, {200, 600, true}, {49, 550, false}, {201, 550, false},
               {100, 499, false}};
  for (const Case& c : cases) {
    // These are reset on every case because a hit changes all three.
    ScreenState = StateLevelMap;
    LeaveLoop = false;
    Form3->Show();
    Form3->Image1MouseDown(TMouseButton::Left, c.x, c.y);
    EXPECT_EQ(ScreenState == StateMenu, c.back) << c.x << "," << c.y;
    EXPECT_EQ(LeaveLoop, c.back) << c.x << "," << c.y;
    EXPECT_EQ(Form3->Visible(), !c.back) << c.x << "," << c.y;
  }
  ScreenState = StateLevelMap;
  LeaveLoop = false;
  Form3->Show();
  int key = 27;
  Form3->FormKeyDown(key);
  EXPECT_EQ(ScreenState, StateMenu);
  EXPECT_TRUE(LeaveLoop);
  EXPECT_FALSE(Form3->Visible());
}

// After level 3 is refused the shown level is 2, and Label4 starts the race on it. It resets the
// checkpoint and tick counters, takes the checkpoint count from the level file, hides the map and
// leaves the loop.
TEST_F(LevelMapScreen, StartRaceRacesTheShownLevel) {
  WriteLevel(1, Level(1));
  WriteLevel(2, Level(2));
  WriteLevel(3, Level(3, false));
  WriteFile("data/vontel.cfg", "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n");
  ScreenState = StateLevelMap;
  Form3->Show();
  Form3->Image3MouseDown(TMouseButton::Left, 0, 0);
  Form3->Image3MouseDown(TMouseButton::Left, 0, 0);  // level 3 refused
  // Leftovers from an earlier race, so the test can see the start reset them to -1 and 0.
  LastCheckpoint = 3;
  TickCount = 77;
  LeaveLoop = false;
  Form3->Label4MouseDown(TMouseButton::Left, 0, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ScreenState, StateRace);
  EXPECT_EQ(LastCheckpoint, -1);
  EXPECT_EQ(TickCount, 0);
  EXPECT_EQ(CheckpointCount, 4);
  EXPECT_TRUE(LeaveLoop);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(CurrentLevelFile, "level2.dcc");
}

// W is consumed in both cases, since the key becomes 0. With no stored best run it only sets the
// status line; once a run is saved, it switches to the race view in replay mode.
TEST_F(LevelMapScreen, WWatchesTheBestRunOrSaysThereIsNone) {
  LevelFileFields one = Level(1);
  one.BestTimes = {{40, "Anna"}};
  WriteLevel(1, one);
  WriteFile("data/vontel.cfg", "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n");
  ScreenState = StateLevelMap;
  Form3->Show();

  // No best replay yet: the status line says so and the map stays.
  LeaveLoop = false;
  int key = 'W';
  Form3->FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Form3->Label3->Caption, NoBestRunMessage);
  EXPECT_EQ(ScreenState, StateLevelMap);
  EXPECT_FALSE(LeaveLoop);
  EXPECT_TRUE(Form3->Visible());

  // The run at the top of the list: watched in the race view.
  Replay best = MakeReplay(LoadReplayLevel("data", 1).Digest, 500, {{85, RaceKeyUp, true}});
  ASSERT_EQ(best.StoredSeconds, 40);
  SaveBestTimesAndReplay("data/level1.dcc", one.BestTimes, best);
  key = 'W';
  Form3->FormKeyDown(key);
  // The streamed boxes[0] is only evaluated when the expectation fails, that is, when a box
  // exists.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_EQ(ScreenState, StateRace);
  EXPECT_TRUE(WatchingReplay);
  EXPECT_TRUE(LeaveLoop);
  EXPECT_FALSE(Form3->Visible());
  // Ends the watch this test started before the fixture tears down.
  EndReplayWatch();
}

// Clicking the minimap tries to load the level for a race. With level1add.raw gone the load fails
// with one box naming that file, and the map stays shown.
TEST_F(LevelMapScreen, FailedLevelLoadStaysOnTheMap) {
  WriteLevel(1, Level(1));
  WriteFile("data/vontel.cfg", "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n");
  std::filesystem::remove("data/level1add.raw");
  ScreenState = StateLevelMap;
  Form3->Show();
  LeaveLoop = false;
  Form3->Image2MouseDown(TMouseButton::Left, 5, 5);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("level1add.raw"), std::string::npos) << boxes[0];
  EXPECT_EQ(ScreenState, StateLevelMap);
  EXPECT_FALSE(LeaveLoop);
  EXPECT_TRUE(Form3->Visible());
}

// A heightmap cut to 1000 bytes is reported with its path, while the caption read from the level
// file is still set.
TEST_F(LevelMapScreen, MissingHeightmapIsReportedAndTheTextStays) {
  WriteLevel(1, Level(1));
  std::filesystem::resize_file("data/level1.raw", 1000);
  Form3->FormShow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("data/level1.raw"), std::string::npos) << boxes[0];
  EXPECT_EQ(Form3->Label1->Caption, "River 1");
}

// Three stored lines and no #eop end marker: reading must stop at the end of the file and report
// the file in one box.
TEST_F(LevelMapScreen, LevelFileWithoutEndMarkerIsAnErrorNotAHang) {
  WriteFile("data/level1.dcc", StoredLine("1") + StoredLine("Broken") + StoredLine("text"));
  Form3->FormShow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("data/level1.dcc"), std::string::npos) << boxes[0];
}

// After the refusal resets the tick count, the message survives 100 timer ticks and the 101st
// clears it.
TEST_F(LevelMapScreen, LockedMessageLivesOneHundredTicks) {
  WriteLevel(1, Level(1));
  WriteLevel(2, Level(2, false));
  ScreenState = StateLevelMap;
  Form3->Show();
  Form3->Image3MouseDown(TMouseButton::Left, 0, 0);
  for (int tick = 1; tick <= 100; tick++) ThreadedTimer1Timer();
  EXPECT_EQ(Form3->Label3->Caption, "Level not availible. First play this!");
  ThreadedTimer1Timer();
  EXPECT_EQ(Form3->Label3->Caption, "");
}

// The second show fails on the removed file with one box and keeps the captions and ordinal from
// the first show.
TEST_F(LevelMapScreen, MissingFirstLevelKeepsTheCaptions) {
  WriteLevel(1, Level(1));
  Form3->FormShow();
  std::filesystem::remove("data/level1.dcc");
  Form3->FormShow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("data/level1.dcc"), std::string::npos) << boxes[0];
  EXPECT_EQ(Form3->Label1->Caption, "River 1");
  EXPECT_EQ(LevelOrdinal, 1);
}

// Levels 1 to 4, level 2 with its heightmap missing and level 4 locked.
class LevelMapDamagedLevel : public LevelMapScreen {
 protected:
  void SetUp() override {
    LevelMapScreen::SetUp();
    for (int n = 1; n <= 4; n++) {
      LevelFileFields f = Level(n, n != 4);
      f.TargetTime = 80 + n;
      WriteLevel(n, f);
    }
    // Level 2 keeps its level file but loses its heightmap, which makes it the damaged level.
    std::filesystem::remove("data/level2.raw");
    WriteFile("data/vontel.cfg", "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n");
    ScreenState = StateLevelMap;
    Form3->Show();
  }
  void Next() { Form3->Image3MouseDown(TMouseButton::Left, 0, 0); }
  void Prev() { Form3->Image4MouseDown(TMouseButton::Left, 0, 0); }
  // True when every byte of the minimap is 0, as it is after a damaged level's map is blanked.
  bool MinimapBlank() const {
    for (uint8_t byte : Minimap.Pixels)
      if (byte) return false;
    return true;
  }
};

// Stepping onto level 2 reports its heightmap once, takes ordinal 2 and blanks the minimap. The
// next press goes on to level 3 and the locked level 4 is refused. Going back over level 2 reports
// it a second time, while level 1 adds no box.
TEST_F(LevelMapDamagedLevel, ArrowsStepPastItInBothDirections) {
  Next();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("data/level2.raw"), std::string::npos) << boxes[0];
  EXPECT_EQ(LevelOrdinal, 2) << "the damaged level holds its place";
  EXPECT_EQ(CurrentLevelFile, "level2.dcc");
  EXPECT_EQ(Form3->Label1->Caption, "River 2");
  EXPECT_TRUE(MinimapBlank()) << "level 1's minimap is not shown for level 2";
  Next();
  EXPECT_EQ(LevelOrdinal, 3);
  EXPECT_EQ(CurrentLevelFile, "level3.dcc");
  EXPECT_EQ(TargetTime, 83);
  EXPECT_FALSE(MinimapBlank());
  Next();  // level 4 is locked: level 3 stays
  EXPECT_EQ(LevelOrdinal, 3);
  EXPECT_EQ(CurrentLevelFile, "level3.dcc");

  Prev();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(LevelOrdinal, 2);
  EXPECT_EQ(Form3->Label1->Caption, "River 2");
  Prev();
  EXPECT_EQ(LevelOrdinal, 1);
  EXPECT_EQ(CurrentLevelFile, "level1.dcc");
  EXPECT_EQ(TargetTime, 81);
  EXPECT_EQ(boxes.size(), 2u);
}

// Racing the damaged level is refused with a second box naming its level file. The map stays, and
// the file is left byte for byte as it was.
TEST_F(LevelMapDamagedLevel, ItCannotBeRacedAndTheMapStays) {
  Next();
  std::string before = ReadFile("data/level2.dcc");
  LeaveLoop = false;
  Form3->Image2MouseDown(TMouseButton::Left, 5, 5);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("data/level2.dcc"), std::string::npos) << boxes[1];
  EXPECT_EQ(ScreenState, StateLevelMap);
  EXPECT_FALSE(LeaveLoop);
  EXPECT_TRUE(Form3->Visible());
  EXPECT_EQ(ReadFile("data/level2.dcc"), before);
}

// Level 3 is raced past the damaged level 2. Beating its target unlocks the next ordinal, 4, and
// only the name entry writes level 3's list; level 2's file never changes.
TEST_F(LevelMapDamagedLevel, RaceOnTheLevelBeyondUnlocksTheLevelAfterIt) {
  Next();
  Next();
  Form3->Label4MouseDown(TMouseButton::Left, 0, 0);
  ASSERT_EQ(ScreenState, StateRace);
  EXPECT_EQ(boxes.size(), 1u);
  std::string level2 = ReadFile("data/level2.dcc");
  std::string level3 = ReadFile("data/level3.dcc");
  // A finished race under level 3's target of 83 s: 1000 ticks are 80 s.
  Form6 = new TForm6();
  // The result screen takes 160 ticks off TickCount, the same offset the result tests' Race helper
  // adds.
  TickCount = 1000 + 160;
  FinishCounter = 1;
  ScreenState = StateResult;
  Form6->Show();
  EXPECT_EQ(LevelOrdinal, 4);
  EXPECT_TRUE(ReadLevelHeader(LevelFilePath(4)).Available);
  EXPECT_EQ(ReadFile("data/level2.dcc"), level2);
  EXPECT_EQ(ReadFile("data/level3.dcc"), level3) << "no name typed yet";
  Form6->Edit1->Text = "Anna";
  char enter = '\r';
  // Enter with a typed name is what writes the best time into level 3's file.
  Form6->Edit1KeyPress(enter);
  EXPECT_EQ(ReadLevelBestTimes(LevelFilePath(3)).size(), 1u);
  EXPECT_EQ(ReadFile("data/level2.dcc"), level2);
  delete Form6;
  Form6 = nullptr;
  EXPECT_EQ(boxes.size(), 1u);
}
