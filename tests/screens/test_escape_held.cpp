// Escape held a little too long, in the real game in this process: its auto-repeats, also
// those that arrive while the next screen loads, leave one screen and no more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/message_box.h"
#include "race/race_state.h"
#include "screens/level_map_form.h"
#include "screens/form1.h"
#include "shell/game_main.h"
#include "core/game_state.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The steps run in this order; a Pass moves on by at most one step.
enum class Step { HoldInIntro, RepeatInIntro, OpenMap, StartRace, HoldInRace, RepeatInRace,
                  LeaveResult, Quit, Done };

// Pass is called at every message pass of the real game; the two states record which screen is up
// once each hold has ended.
struct Driver {
  Step step = Step::HoldInIntro;
  int repeats = 0;
  int stateAfterIntroHold = -1;
  int stateAfterRaceHold = -1;

  // A press of Escape and the first of its repeats, delivered in one pass.
  static void PressAndHoldEscape() {
    // The third argument true marks the three extra downs as auto-repeats of the first press.
    Application.PostKeyDown(VK_ESCAPE);
    for (int k = 0; k < 3; k++) Application.PostKeyDown(VK_ESCAPE, 0, true);
  }

  void Pass() {
    switch (step) {
      case Step::HoldInIntro:
        // Waiting for tick 6 ensures the intro is running before Escape arrives.
        if (ScreenState == StateIntro && TickCount > 5) {
          PressAndHoldEscape();
          step = Step::RepeatInIntro;
        }
        break;
      case Step::RepeatInIntro:
        // One repeat at every pass: while the menu loads and after it is up.
        Application.PostKeyDown(VK_ESCAPE, 0, true);
        // Repeats keep arriving until 31 passes have been seen on the menu; if any had left the
        // menu, the count would never finish there.
        if (ScreenState == StateMenu && ++repeats > 30) {
          Application.PostKeyUp(VK_ESCAPE);
          stateAfterIntroHold = ScreenState;
          step = Step::OpenMap;
        }
        break;
      case Step::OpenMap:
        // Form3 may still be null while the menu comes up.
        if (ScreenState == StateMenu && Form3) {
          // The move comes before the press, at a point of the menu that leads to the level map.
          Application.PostMouseMove(675, 300);
          Application.PostMouseDown(675, 300);
          step = Step::StartRace;
        }
        break;
      case Step::StartRace:
        if (ScreenState == StateLevelMap && Form3->Visible()) {
          Application.PostMouseDown(470, 450);  // the minimap
          step = Step::HoldInRace;
        }
        break;
      case Step::HoldInRace:
        // The race runs on ticks, so a 5 ms timer only shortens the wait; the interval goes back
        // to 30 once the hold has ended.
        if (ScreenState == StateRace) Form1->ThreadedTimer1.SetInterval(5);
        if (ScreenState == StateRace && TickCount > 90) {  // past the start phase
          PressAndHoldEscape();
          // The count restarts, so the race hold needs its own 31 passes on the result screen.
          repeats = 0;
          step = Step::RepeatInRace;
        }
        break;
      case Step::RepeatInRace:
        Application.PostKeyDown(VK_ESCAPE, 0, true);
        // The held Escape must end the race on the result screen and stay there, not go on to the
        // menu.
        if (ScreenState == StateResult && ++repeats > 30) {
          Form1->ThreadedTimer1.SetInterval(30);
          Application.PostKeyUp(VK_ESCAPE);
          stateAfterRaceHold = ScreenState;
          step = Step::LeaveResult;
        }
        break;
      case Step::LeaveResult:
        Application.PostKeyDown(VK_ESCAPE);  // a new press leaves the result screen
        step = Step::Quit;
        break;
      case Step::Quit:
        if (ScreenState == StateMenu) {
          // Escape on the menu ends the game, so GameMain returns.
          Application.PostKeyDown(VK_ESCAPE);
          step = Step::Done;
        }
        break;
      case Step::Done:
        break;
    }
  }
};

}  // namespace

TEST(EscapeHeld, IntroEndsOnTheMenuAndTheRaceOnTheResultScreen) {
  ScratchDir scratch("screens-escape");
  fs::path dir = scratch.path;
  fs::path cached = fs::path(VONTEL_BINARY_DIR) / "e2e-data";
  // A cached, complete data set is copied and its marker dropped; otherwise datagen builds one
  // without title music.
  if (fs::exists(cached / ".complete")) {
    fs::copy(cached, dir / "data", fs::copy_options::recursive);
    fs::remove(dir / "data" / ".complete");
  } else {
    std::string datagen = std::string(VONTEL_BINARY_DIR) + "/bin/datagen --no-title-music " + (dir / "data").string();
    ASSERT_EQ(std::system((datagen + " > /dev/null").c_str()), 0) << datagen;
  }
  // The game reads its files from ./data, so the working directory becomes the scratch directory.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  {
    // Detail level 2 chosen already: no setup dialog.
    std::ofstream out("data/vontel.cfg", std::ios::binary);
    out << "<#Vontel\r\n2\r\n100\r\n170\r\n170\r\n0\r\n";
  }
  // Abort/Ignore boxes are answered Ignore and all others Ok, so no dialog stops the run.
  MessageBoxHook = [&](const std::string&, const std::string&, MsgButtons buttons) {
    return buttons == MsgButtons::AbortIgnore ? MsgResult::Ignore : MsgResult::Ok;
  };
  ScreenState = StateStartup;
  LeaveLoop = QuitGame = false;
  TickCount = 0;
  Driver driver;
  Application.OnMessagePass = [&] { driver.Pass(); };
  int status = GameMain();
  Application.OnMessagePass = nullptr;
  MessageBoxHook = nullptr;

  EXPECT_EQ(status, 0);
  EXPECT_EQ(driver.stateAfterIntroHold, StateMenu);
  EXPECT_EQ(driver.stateAfterRaceHold, StateResult);
  // Only a run that went through every step reaches Done; a repeat that left one screen too many
  // would end the game early.
  EXPECT_EQ(driver.step, Step::Done) << "the game ended before its last step";
}
