// The small dialog window with its own loop, before any game window exists.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "platform/application.h"
#include "platform/dialog_internal.h"
#include "platform/display.h"
#include "platform/forms/forms.h"

namespace {

// A form laid out like the setup dialog: its one button ends the running loop through
// Application.Terminate, and the two counters record how often the show and close hooks ran.
class TSetupLike : public TForm {
 public:
  // When set, FormShow ends the loop at once, so RunDialog can return before any message pass.
  bool EndAtShow = false;
  int Shows = 0, Closes = 0;
  TButton* Button1;
  TSetupLike() {
    Caption = "Vontel";
    SetBounds(0, 0, 243, 248);
    Color = 0xD4D0C8;
    Button1 = Add<TButton>();
    Button1->SetBounds(8, 208, 113, 25);
    Button1->Caption = "Start and Save";
    Button1->OnClick = [] { Application.Terminate(); };
  }
  void FormShow() override {
    Shows++;
    if (EndAtShow) Application.Terminate();
  }
  void FormClose() override { Closes++; }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips instead of failing without an X display, because RunDialog opens a real SDL window.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    Application.Initialize();
  }
  // Clears the per-pass hook so that a lambda holding a finished test's locals is never called by
  // a later test.
  void TearDown() override { Application.OnMessagePass = nullptr; }
};

}  // namespace

TEST_F(DialogTest, ButtonClickEndsTheLoopAndTheWindowGoes) {
  TSetupLike dialog;
  int passes = 0;
  Application.OnMessagePass = [&] {
    // The click falls inside the button's bounds: x 58 lies in 8..121 and y 218 lies in 208..233.
    // It is posted on the third pass, once the window is up.
    if (++passes == 3) Application.PostMouseDown(8 + 50, 208 + 10);  // the dialog's pixels
    // A safety stop, so that a click which never lands ends the test instead of hanging it.
    if (passes > 100000) Application.Terminate();                    // a broken click
  };
  Application.RunDialog(&dialog);
  EXPECT_LT(passes, 100000);
  EXPECT_EQ(dialog.Shows, 1);
  EXPECT_FALSE(dialog.Visible());
  // Terminate ended only the dialog loop: the flag reads false once RunDialog has returned.
  EXPECT_FALSE(Application.Terminated());
  // Nothing of the dialog is left: the game window can follow.
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(DialogTest, EndingInFormShowNeverRunsTheLoop) {
  TSetupLike dialog;
  dialog.EndAtShow = true;
  int passes = 0;
  Application.OnMessagePass = [&] { passes++; };
  Application.RunDialog(&dialog);
  // No pass at all shows that the loop tests the terminate flag before its first pass.
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(dialog.Shows, 1);
}

TEST_F(DialogTest, ClosingTheWindowRunsFormCloseAndEndsTheLoop) {
  TSetupLike dialog;
  // Cleared first because it stays set after a close; it is checked below and cleared again at the
  // end so later tests do not see it.
  Application.CloseRequested = false;
  int passes = 0;
  Application.OnMessagePass = [&] {
    // The event is pushed on the second pass only, when the dialog's window exists.
    if (++passes != 2) return;
    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // The close is aimed at the dialog's window, found as the window of the GL context current
    // while the loop runs.
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&close);
  };
  Application.RunDialog(&dialog);
  EXPECT_EQ(dialog.Closes, 1);
  EXPECT_TRUE(Application.CloseRequested);
  Application.CloseRequested = false;
}

TEST_F(DialogTest, WindowIsASmallToolWindow) {
  TSetupLike dialog;
  uint32_t flags = 0;
  int w = 0, h = 0;
  Application.OnMessagePass = [&] {
    // The window is read on the first pass that finds one, and the loop ends on that same pass.
    if (SDL_Window* window = RunningDialogWindow()) {
      flags = SDL_GetWindowFlags(window);
      SDL_GetWindowSize(window, &w, &h);
    }
    Application.Terminate();
  };
  Application.RunDialog(&dialog);
  EXPECT_TRUE(flags & SDL_WINDOW_UTILITY) << "a utility window, kept off the task bar";
  EXPECT_FALSE(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS));
  // 243 by 248 are the bounds set in TSetupLike's constructor, so the window takes the form's
  // size.
  EXPECT_EQ(w, 243);
  EXPECT_EQ(h, 248);
}
