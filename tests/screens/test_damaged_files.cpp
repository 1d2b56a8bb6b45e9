// Damaged files meet the screens that read and write them: each damage gives a message that
// names what is wrong, nothing crashes, and no file but the one saved changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/message_box.h"
#include "race/race_state.h"
#include "screens/level_map.h"
#include "screens/level_map_form.h"
#include "screens/race_result_form.h"
#include "screens_fixture.h"
#include "temp_dir.h"
#include "core/atomic_file.h"
#include "core/game_state.h"

namespace {

// The three ways a screen touches the files: the level map reading level 1, a race started from
// the map, and a best time saved from the result form.
enum class Action { ShowMap, StartRace, SaveBestTime };

// Files listed in mayChange must differ after the action; a listed file that stayed the same means
// the save did not happen.
struct DamageCase {
  const char* name;
  std::function<void()> damage;  // applied to a healthy level 1 (open) and 2 (locked)
  Action action;
  const char* message;  // must appear in a box; nullptr: no box at all
  std::vector<std::string> mayChange;  // every other file of data/ stays byte for byte
};

class DamagedFiles : public ScreensDataDir {
 protected:
  void SetUp() override {
    ScreensDataDir::SetUp();
    Form3 = new TForm3();
    Form6 = new TForm6();
    // Every message box is replaced by a record in boxes and answered Ok, so none blocks and the
    // test can count and read them.
    MessageBoxHook = [this](const std::string& text, const std::string&, MsgButtons) {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
  }
  void TearDown() override {
    MessageBoxHook = nullptr;
    // -1 is the value the cases also restore, so a failing write set by one case cannot reach a
    // later test.
    AtomicWriteFailAfterBytes = -1;
    delete Form6;
    delete Form3;
    Form6 = nullptr;
    Form3 = nullptr;
    ScreensDataDir::TearDown();
  }

  // Maps each file name in data/ to its bytes. is_regular_file follows links, so links are
  // excluded on their own; FIFOs and directories are skipped and never opened for reading.
  static std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("data"))
      if (entry.is_regular_file() && !entry.is_symlink())
        files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
  }

  void Run(Action action) {
    switch (action) {
      case Action::ShowMap:
        LevelOrdinal = 1;
        Form3->FormShow();
        break;
      case Action::StartRace:
        // The form is hidden and shown again in the level map state before the press at 5,5 on
        // Image2, the way a player starts the race.
        ScreenState = StateLevelMap;
        Form3->Hide();
        Form3->Show();
        Form3->Image2MouseDown(TMouseButton::Left, 5, 5);
        break;
      case Action::SaveBestTime: {
        // A finished race on level 1 in 60 s, then Enter in the name box.
        ScreenState = StateResult;
        LevelOrdinal = 1;
        CurrentLevelFile = "level1.dcc";
        TargetTime = 10;
        TickCount = 750 + 160;
        FinishCounter = 1;
        Form6->Hide();  // shown afresh, as after every race
        Form6->Show();
        Form6->Edit1->Text = "Ann";
        // '\r' is Enter in the name box, which stores the time under the name "Ann".
        char key = '\r';
        Form6->Edit1KeyPress(key);
        break;
      }
    }
  }

  // Texts of the message boxes, cleared right before each action.
  std::vector<std::string> boxes;

  // Line numbers of a level written by Level(): 1 open, 2 title, 3-4 description, 5 "#eop",
  // 6 checkpoint count, 7 target time, 8 terrain, 9 reserved, 10 music, 11 season,
  // 12 the first best time.
  static void ReplaceLevelLine(int lineNumber, const std::string& text) {
    // Copies level 1 line by line on its CRLF breaks and puts StoredLine(text) in place of line
    // lineNumber; for example, 12 replaces the first best time and 6 the checkpoint count.
    std::string bytes = ReadFile("data/level1.dcc"), out;
    size_t start = 0;
    for (int n = 1; start < bytes.size(); ++n) {
      size_t end = bytes.find("\r\n", start);
      out += (n == lineNumber ? StoredLine(text) : bytes.substr(start, end + 2 - start));
      start = end + 2;
    }
    WriteFile("data/level1.dcc", out);
  }

  static void CutLevelAfterEndMarker() {
    std::string bytes = ReadFile("data/level1.dcc");
    std::string marker = StoredLine("#eop");
    WriteFile("data/level1.dcc", bytes.substr(0, bytes.find(marker) + marker.size()));
  }
};

}  // namespace

TEST_F(DamagedFiles, EachDamageIsNamedAndNothingElseChanges) {
  const std::vector<DamageCase> cases = {
      {"lowest possible best time", [] { ReplaceLevelLine(12, "-2147483648"); }, Action::ShowMap,
       "Line 12 of the level file data/level1.dcc should hold a best time", {}},
      {"negative best time", [] { ReplaceLevelLine(12, "-6"); }, Action::ShowMap,
       "Line 12 of the level file data/level1.dcc", {}},
      {"negative target time", [] { ReplaceLevelLine(7, "-90"); }, Action::ShowMap,
       "Line 7 of the level file data/level1.dcc should hold the target time", {}},
      {"empty level file", [] { WriteFile("data/level1.dcc", ""); }, Action::ShowMap,
       "The level file data/level1.dcc is damaged: its first line", {}},
      {"garbage first line", [] { ReplaceLevelLine(1, "yes"); }, Action::ShowMap,
       "The level file data/level1.dcc is damaged: its first line", {}},
      {"checkpoint count 0", [] { ReplaceLevelLine(6, "0"); }, Action::ShowMap,
       "Line 6 of the level file data/level1.dcc gives 0 checkpoints", {}},
      {"checkpoint count 256", [] { ReplaceLevelLine(6, "256"); }, Action::ShowMap,
       "Line 6 of the level file data/level1.dcc gives 256 checkpoints", {}},
      {"checkpoint count 300", [] { ReplaceLevelLine(6, "300"); }, Action::ShowMap,
       "Line 6 of the level file data/level1.dcc gives 300 checkpoints", {}},
      {"checkpoint count with a plus", [] { ReplaceLevelLine(6, "+4"); }, Action::ShowMap,
       "Line 6 of the level file data/level1.dcc should hold the checkpoint count", {}},
      {"checkpoint count with a blank", [] { ReplaceLevelLine(6, "4 "); }, Action::ShowMap,
       "Line 6 of the level file data/level1.dcc should hold the checkpoint count", {}},
      {"file cut right after #eop", CutLevelAfterEndMarker, Action::ShowMap,
       "The level file data/level1.dcc ends after line 5, before its checkpoint count", {}},
      {"short checkpoint layer", [] { WriteFile("data/level1add.raw", "abc"); },
       Action::StartRace, "data/level1add.raw is too short", {}},
      {"level file is a FIFO",
       [] {
         // The regular file has to go first, because mkfifo fails on a path that already exists.
         std::filesystem::remove("data/level1.dcc");
         ASSERT_EQ(mkfifo("data/level1.dcc", 0600), 0);
       },
       Action::ShowMap, "The level file data/level1.dcc is not a regular file", {}},
      {"level file is a directory",
       [] {
         std::filesystem::remove("data/level1.dcc");
         std::filesystem::create_directory("data/level1.dcc");
       },
       Action::ShowMap, "The level file data/level1.dcc is not a regular file", {}},
      {"checkpoint layer is a FIFO",
       [] {
         std::filesystem::remove("data/level1add.raw");
         ASSERT_EQ(mkfifo("data/level1add.raw", 0600), 0);
       },
       Action::StartRace, "The checkpoint layer data/level1add.raw is not a regular file", {}},
      {"save with a planted link to level 2",
       [] { ASSERT_EQ(symlink("level2.dcc", "data/level1.dcc.new"), 0); }, Action::SaveBestTime,
       nullptr, {"level1.dcc"}},
      {"save on a full disk", [] { AtomicWriteFailAfterBytes = 30; }, Action::SaveBestTime,
       "Could not save data/level1.dcc (write: No space left on device). The old file was kept.",
       {}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // data/ is rebuilt for every case: the configuration, level 1 open with Eve's 70 as its only
    // best time, and level 2 locked.
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    WriteFile("data/vontel.cfg", "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n");
    LevelFileFields one = Level(1);
    one.BestTimes = {{70, "Eve"}};
    WriteLevel(1, one);
    WriteLevel(2, Level(2, false));
    // The map shows level 1 healthy first, so a race can be started from it.
    if (c.action == Action::StartRace) Run(Action::ShowMap);
    c.damage();
    // The snapshot is taken after the damage, so the comparison sees only what the action itself
    // wrote.
    std::map<std::string, std::string> before = Snapshot();
    boxes.clear();
    Run(c.action);
    if (c.message) {
      // Exactly one box is allowed, and it must contain the case's text.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes[0];
    }
    // Whatever the damage, the map must not fall back to the message for a locked level.
    EXPECT_NE(Form3->Label3->Caption, LevelLockedMessage) << "a damaged file is not a locked one";
    // "Highscore" is shown only for a time that was stored.
    if (c.action == Action::SaveBestTime)
      EXPECT_EQ(Form6->Label1->Caption == "Highscore", c.message == nullptr) << Form6->Label1->Caption;
    std::map<std::string, std::string> after = Snapshot();
    // Only files present before are compared; any file the action adds is checked below.
    for (const auto& [name, bytes] : before) {
      bool mayChange =
          std::find(c.mayChange.begin(), c.mayChange.end(), name) != c.mayChange.end();
      if (!mayChange) EXPECT_EQ(after[name], bytes) << name << " changed";
      else EXPECT_NE(after[name], bytes) << name << " was not saved";
    }
    // The only save temporary that may remain is level1.dcc.new, the name the link case plants.
    EXPECT_TRUE(SaveTemporariesIn("data").empty() ||
                SaveTemporariesIn("data") == std::vector<std::string>{"level1.dcc.new"});
    // Reset inside the loop, so the full-disk case fails only its own save.
    AtomicWriteFailAfterBytes = -1;
  }
}
