/*
 * Makes the 800 x 600 black menu window, sets up the display and starts the 30 ms timer before
 * showing it, and installs loading-screen callbacks that draw onto its canvas. Escape sets the
 * quit flags, and clicks go to the menu.
 */
#include "screens/form1.h"

#include "platform/bitmap.h"
#include "render/display.h"
#include "render/loaders.h"
#include "screens/menu.h"
#include "core/game_state.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  Caption = "Vontel";
  Color = 0x000000;
  SetBounds(0, 0, 800, 600);
  FormCreate();
  // The menu window is visible from its creation; the timer counts from here to the end.
  Show();
  LoadingScreen.Open = [] { Form1->SetBounds(0, 0, 800, 600); };
  LoadingScreen.Show = [](const TBitmap& picture) {
    Form1->Canvas.Draw(0, 0, picture);
    // Update makes the picture appear while loading goes on.
    Form1->Update();
  };
}

void TForm1::FormCreate() {
  DisplaySetup();
  ThreadedTimer1.OnTimer = ThreadedTimer1Timer;
  ThreadedTimer1.SetInterval(30);
  ThreadedTimer1.SetEnabled(true);
}

void TForm1::FormKeyDown(int& key) {
  if (key == VK_ESCAPE) {
    LeaveLoop = true;
    QuitGame = true;
  }
}

void TForm1::FormActivate() { DrawMenu(); }

void TForm1::FormClose() { ScreenState = StateClosing; }

void TForm1::FormMouseDown(TMouseButton button, int x, int y) { MenuMouseDown(x, y); }
