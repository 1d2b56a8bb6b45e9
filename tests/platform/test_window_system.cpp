// What comes from the window system: key codes, events translated and delivered, the
// letterbox, the cursor counter and image, message boxes.
#include <gtest/gtest.h>

#include <cstring>

#include <SDL.h>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/cursor_image.h"
#include "platform/display_internal.h"
#include "platform/message_box.h"
#include "platform/sdl_input.h"
#include "recording_form.h"

using Log = std::vector<std::string>;

// Each SDL key code maps to the Windows virtual-key number the game reads. Letters give their
// uppercase ASCII code, digits their ASCII digit, and both Enter keys give 13. A key with no
// mapping, such as volume up, gives 0.
TEST(KeyCodes, SdlKeysBecomeWindowsVirtualKeys) {
  struct Case { int sdl, vk; };
  const Case cases[] = {{SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
                        {SDLK_LEFT, 37},   {SDLK_UP, 38},     {SDLK_RIGHT, 39},
                        {SDLK_DOWN, 40},   {SDLK_BACKSPACE, 8}, {SDLK_a, 'A'},
                        {SDLK_z, 'Z'},     {SDLK_0, '0'},     {SDLK_9, '9'},
                        {SDLK_SPACE, 32},  {SDLK_F1, 112},    {SDLK_HOME, 36},
                        {SDLK_VOLUMEUP, 0}};
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

// A form that is shown logs "show" and "activate" before any key arrives. The held key's repeats
// come through as further key-downs. Typed UTF-8 text becomes a keypress with its character code:
// the two bytes of é give 233.
TEST(WindowEvents, HeldKeysRepeatAndTypedTextBecomesKeyPresses) {
  Application.Initialize();
  TRecordingForm form("form");
  form.Show();
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  SDL_PushEvent(&e);
  // The same event pushed again with repeat set stands for the key being held down.
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "\xc3\xa9");  // é
  SDL_PushEvent(&e);
  // One pass of message processing delivers every pushed event, in the order it was pushed.
  Application.ProcessMessages();
  EXPECT_EQ(form.Log, (Log{"show", "activate", "keydown 37", "keydown 37", "keyup 37",
                           "keypress 233"}));
}

TEST(WindowEvents, EscapeRepeatsAreDroppedOtherRepeatsArrive) {
  Application.Initialize();
  TRecordingForm form("form");
  form.Show();
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  // Each key is pushed once fresh and then twice as a repeat, so three events per key.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_UP, SDLK_DOWN, SDLK_RETURN}) {
    e.key.keysym.sym = key;
    e.key.repeat = 0;
    SDL_PushEvent(&e);
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
  }
  Application.ProcessMessages();
  // Escape gives one keydown and one keypress however long it is held. Each arrow event gives a
  // keydown and no keypress. Each of Return's three events gives a keydown followed by a keypress.
  EXPECT_EQ(form.Log, (Log{"show", "activate", "keydown 27", "keypress 27",
                           "keydown 38", "keydown 38", "keydown 38",
                           "keydown 40", "keydown 40", "keydown 40",
                           "keydown 13", "keypress 13", "keydown 13", "keypress 13",
                           "keydown 13", "keypress 13"}));
}

// The 800 x 600 picture is scaled to the largest 4:3 box that fits and is centred. For 1920 x 1080
// the height limits it to 1440 wide, at x = (1920 - 1440) / 2 = 240. For 1280 x 1024 the width
// limits it to 960 high, at y = 32. A 0 x 0 window gives the base 800 x 600.
TEST(Letterbox, PictureIsScaledToFitWithItsAspectKept) {
  struct Case { int w, h; TLetterbox expected; };
  const Case cases[] = {{800, 600, {0, 0, 800, 600}},     {1024, 768, {0, 0, 1024, 768}},
                        {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
                        {640, 480, {0, 0, 640, 480}},     {0, 0, {0, 0, 800, 600}}};
  for (const Case& c : cases) {
    TLetterbox box = ComputeLetterbox(c.w, c.h);
    EXPECT_EQ(box.X, c.expected.X) << c.w << "x" << c.h;
    EXPECT_EQ(box.Y, c.expected.Y) << c.w << "x" << c.h;
    EXPECT_EQ(box.Width, c.expected.Width) << c.w << "x" << c.h;
    EXPECT_EQ(box.Height, c.expected.Height) << c.w << "x" << c.h;
  }
}

// Game x is (wx - 240) * 800 / 1440 and game y is wy * 600 / 1080, with the fraction cut off. For
// example, 1679 maps to 799.4, which becomes 799. A point outside the box returns false but still
// gets coordinates held to the picture's edge: x 100 gives 0 and x 1900 gives 799.
TEST(Letterbox, WindowPixelsMapToGamePixels) {
  TLetterbox box = ComputeLetterbox(1920, 1080);  // 1440 x 1080 at x 240
  struct Case { int wx, wy, gx, gy; bool inside; };
  const Case cases[] = {{240, 0, 0, 0, true},        {1679, 1079, 799, 599, true},
                        {960, 540, 400, 300, true},  {100, 540, 0, 300, false},
                        {1900, 10, 799, 5, false},   {240 + 1080, 810, 600, 450, true}};
  for (const Case& c : cases) {
    int gx, gy;
    EXPECT_EQ(WindowToGame(box, c.wx, c.wy, gx, gy), c.inside) << c.wx << "," << c.wy;
    EXPECT_EQ(gx, c.gx) << c.wx << "," << c.wy;
    EXPECT_EQ(gy, c.gy) << c.wx << "," << c.wy;
  }
}

// Each call moves the counter by one and returns its new value. The test works from whatever value
// earlier tests left.
TEST(CursorCounter, VisibleWhileTheCounterIsZeroOrMore) {
  int start = CursorCounter();
  EXPECT_EQ(ShowCursor(false), start - 1);
  EXPECT_EQ(ShowCursor(false), start - 2);
  EXPECT_EQ(ShowCursor(true), start - 1);
  EXPECT_EQ(ShowCursor(true), start);
  EXPECT_EQ(CursorCounter(), start);
}

// Pixels are stored row by row, GameCursorSize to a row and four bytes each, with red at offset 0
// and alpha at offset 3.
TEST(CursorImage, ArrowWithItsTipAtTheTopLeft) {
  std::vector<uint8_t> rgba = GameCursorPixels();
  ASSERT_EQ(rgba.size(), (size_t)GameCursorSize * GameCursorSize * 4);
  auto alpha = [&](int x, int y) { return rgba[(y * GameCursorSize + x) * 4 + 3]; };
  auto red = [&](int x, int y) { return rgba[(y * GameCursorSize + x) * 4 + 0]; };
  EXPECT_GT(alpha(0, 0), 100);        // the tip is the hot spot
  EXPECT_EQ(alpha(31, 0), 0);         // beside the arrow: see-through
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(2, 10), 255);       // the body
  EXPECT_GT(red(4, 12), 150);         // red inside
  EXPECT_LT(red(0, 12), 60);          // black rim at the edge
}

// While the hook is set it takes the place of the dialog: it receives the text, the title and the
// buttons, and its return value is the answer.
TEST(MessageBoxes, HookSeesTextTitleAndButtonsAndChoosesTheAnswer) {
  struct Seen { std::string text, title; MsgButtons buttons; };
  std::vector<Seen> seen;
  MessageBoxHook = [&](const std::string& text, const std::string& title, MsgButtons b) {
    seen.push_back({text, title, b});
    return b == MsgButtons::AbortIgnore ? MsgResult::Abort : MsgResult::Ok;
  };
  Application.SetTitle("Stay high, Stay free, Use \"Vontel\"");
  EXPECT_EQ(ShowMessageBox("Can\xc2\xb4t resolve host.", "Connectionerror", MsgButtons::Ok),
            MsgResult::Ok);
  EXPECT_EQ(ShowMessageBox("Warning!", "Vontel", MsgButtons::AbortIgnore, MsgIcon::Warning),
            MsgResult::Abort);
  // No title is passed here, so the hook receives the application title set above.
  ShowErrorBox("The level file data/level3.dcc is missing.");
  // The hook captures this test's locals by reference, so it is cleared before they go out of
  // scope.
  MessageBoxHook = nullptr;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].title, "Connectionerror");
  EXPECT_EQ(seen[1].buttons, MsgButtons::AbortIgnore);
  EXPECT_EQ(seen[2].title, "Stay high, Stay free, Use \"Vontel\"");
  EXPECT_EQ(seen[2].text, "The level file data/level3.dcc is missing.");
}

// The shown size is the letterbox size, never below 800 x 600. A cap of 0 means no cap. A nonzero
// cap lowers the height and keeps 4:3, so 720 gives 960 x 720. A cap under 600 still gives 800 x
// 600, and a cap above the shown height changes nothing.
TEST(RenderSize, ShownSizeAboveTheBaseCappedOnRequest) {
  struct Case { int w, h, cap, width, height; };
  const Case cases[] = {
      {800, 600, 0, 800, 600},      {640, 480, 0, 800, 600},     // never below 800 x 600
      {1024, 768, 0, 1024, 768},    {1600, 1200, 0, 1600, 1200},
      {1920, 1080, 0, 1440, 1080},  {1280, 1024, 0, 1280, 960},  // the letterbox, 4:3
      {1920, 1080, 720, 960, 720},  {1600, 1200, 900, 1200, 900}, // capped
      {1920, 1080, 300, 800, 600},  {1920, 1080, 4000, 1440, 1080},
      {0, 0, 0, 800, 600},
  };
  for (const Case& c : cases) {
    TRenderSize size = ChooseRenderSize(c.w, c.h, c.cap);
    EXPECT_EQ(size.Width, c.width) << c.w << "x" << c.h << " cap " << c.cap;
    EXPECT_EQ(size.Height, c.height) << c.w << "x" << c.h << " cap " << c.cap;
  }
}
