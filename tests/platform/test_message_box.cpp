// The message box of our own: text wrapped inside the screen, drawn inside the game window
// (read back from its pixels) or, before that window exists, in a small window of its own,
// which needs nothing of the X server but a visual (Xvfb's core fonts are enough).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "gl_fixture.h"
#include "platform/dialog_internal.h"
#include "platform/display_internal.h"
#include "platform/forms/input_events.h"
#include "platform/forms/message_form.h"
#include "platform/forms/text_wrap.h"
#include "platform/message_box.h"

namespace {

// A save failure as the player reads it, about 870 pixels wide on one line.
const std::string LongSentence =
    "Could not save /home/player/games/vontel/play/data/level1.dcc (write: No space left on "
    "device). The old file was kept, and your best time of 1:05 min was not stored.";

std::string JoinWords(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
  return all;
}

bool IsDark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

// Counts dark pixels (text) inside a rectangle of a picture.
int DarkPixels(const TBitmap& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h && y < b.Height; y++)
    for (int x = x0; x < x0 + w && x < b.Width; x++)
      if (IsDark(PixelRgb(b, x, y))) n++;
  return n;
}

}  // namespace

TEST(WrapText, LinesFitAndKeepEveryWord) {
  TFont font;
  font.Height = 13;
  const std::string path(120, 'x');  // one "word" far wider than a line
  struct Case {
    const char* name;
    std::string text;
    int maxWidth;
    size_t minLines;
    bool wordsWhole;  // every word narrower than a line: breaks only at blanks
  } cases[] = {{"short", "Level 2 is locked.", 540, 1, true},
               {"long sentence", LongSentence, 540, 2, true},
               {"narrow", LongSentence, 120, 8, false},
               {"word wider than a line", "see " + path + " now", 200, 3, false}};
  auto withoutBlanks = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = WrapText(font, c.text, c.maxWidth);
    EXPECT_GE(lines.size(), c.minLines) << c.name;
    for (const std::string& line : lines)
      EXPECT_LE(TDrawList::TextWidth(font, line), c.maxWidth) << c.name << ": " << line;
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(c.text)) << c.name << ": nothing lost";
    if (c.wordsWhole) {
      EXPECT_EQ(JoinWords(lines), c.text) << c.name;
    }
  }
  // Line breaks of the text stay breaks.
  std::vector<std::string> lines = WrapText(font, "first\nsecond\r\nthird", 540);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(MessageForm, EveryBoxFitsTheScreen) {
  std::string huge;
  for (int i = 0; i < 80; i++) huge += LongSentence + " ";
  struct Case {
    const char* name;
    std::string text;
    MsgButtons buttons;
  } cases[] = {{"short", "Saved.", MsgButtons::Ok},
               {"long sentence", LongSentence, MsgButtons::Ok},
               {"far too long", huge, MsgButtons::AbortIgnore}};
  for (const Case& c : cases) {
    TMessageForm box(c.text, "Stay high, Stay free, Use \"Vontel\"", c.buttons, MsgIcon::Error);
    EXPECT_GE(box.Left(), 0) << c.name;
    EXPECT_GE(box.Top(), 0) << c.name;
    EXPECT_LE(box.Left() + box.Width(), 800) << c.name;
    EXPECT_LE(box.Top() + box.Height(), 600) << c.name;
    EXPECT_LE(box.Width(), MessageBoxMaxWidth) << c.name;
    for (TButton* button : box.Buttons) {
      EXPECT_LE(button->Left + button->Width, box.Width()) << c.name;
      EXPECT_LE(button->Top + button->Height, box.Height()) << c.name;
    }
    box.TextLabel->AdjustSize();
    EXPECT_LE(box.TextLabel->Left + box.TextLabel->Width, box.Width()) << c.name;
    EXPECT_LE(box.TextLabel->Top + box.TextLabel->Height, box.Buttons[0]->Top) << c.name;
  }
  TMessageForm huge2(huge, "t", MsgButtons::Ok, MsgIcon::Error);
  EXPECT_NE(huge2.Lines.back().find("..."), std::string::npos) << "a cut text says so";
}

namespace {
// A game screen under the box: one colour, counting the presses that reach it.
class TScreenUnder : public TForm {
 public:
  int Presses = 0, Keys = 0;
  TScreenUnder() { Color = 0x204080; }
  void FormMouseDown(TMouseButton, int, int) override { Presses++; }
  void FormKeyDown(int&) override { Keys++; }
};
}  // namespace

TEST_F(GameWindowTest, BoxIsDrawnInsideTheGameWindowAndTakesAllInput) {
  TScreenUnder under;
  under.Show();
  TBitmap seen;
  bool boxShown = false;
  int l = 0, t = 0, w = 0, h = 0;  // the box's place, read while it is up
  int passes = 0;
  Application.OnMessagePass = [&] {
    passes++;
    if (passes == 2) {
      if (TForm* box = ModalForm()) {
        boxShown = true;
        l = box->Left(), t = box->Top(), w = box->Width(), h = box->Height();
      }
      SwapGameWindow();
      ReadScreenPixels(seen);
      Application.PostMouseDown(5, 5);  // outside the box: reaches nothing
      Application.PostKeyDown('A');     // not the screen's
    }
    if (passes == 3) Application.PostKeyDown(VK_RETURN);
    if (passes > 1000) Application.PostKeyDown(VK_ESCAPE);
  };
  MsgResult result = ShowMessageBox(LongSentence, "Vontel", MsgButtons::Ok, MsgIcon::Error);
  Application.OnMessagePass = nullptr;
  EXPECT_EQ(result, MsgResult::Ok);
  EXPECT_LT(passes, 1000);
  EXPECT_EQ(under.Presses, 0);
  EXPECT_EQ(under.Keys, 0);
  EXPECT_EQ(ModalForm(), nullptr);
  ASSERT_TRUE(boxShown);
  ASSERT_EQ(seen.Width, 800);
  SavePicture(seen, "message_box_in_game_window");

  // The box lies wholly inside the screen, framed, with its title bar and its face.
  EXPECT_GT(l, 0);
  EXPECT_LT(l + w, 800);
  EXPECT_EQ(PixelRgb(seen, l - 1, t + h / 2), 0x204080u);
  EXPECT_EQ(PixelRgb(seen, l + w, t + h / 2), 0x204080u);
  EXPECT_EQ(PixelRgb(seen, l, t + h / 2), MessageFrameColor);
  EXPECT_EQ(PixelRgb(seen, l + w - 3, t + 4), MessageTitleColor);
  EXPECT_EQ(PixelRgb(seen, l + 4, t + h / 2), MessageFaceColor);
  // Text in the game's font: dark pixels on the face where the wrapped lines are.
  TMessageForm layout(LongSentence, "Vontel", MsgButtons::Ok, MsgIcon::Error);
  layout.TextLabel->AdjustSize();
  EXPECT_GE(layout.Lines.size(), 2u);
  int text = DarkPixels(seen, l + layout.TextLabel->Left, t + layout.TextLabel->Top,
                        layout.TextLabel->Width, layout.TextLabel->Height);
  EXPECT_GT(text, 200) << "no text drawn";
  // White title text on the title bar.
  int white = 0;
  for (int x = l + 4; x < l + 60; x++)
    for (int y = t + 2; y < t + 20; y++) white += PixelRgb(seen, x, y) == 0xFFFFFF;
  EXPECT_GT(white, 10);

  // Gone afterwards: the screen under it shows again.
  SwapGameWindow();
  ReadScreenPixels(seen);
  EXPECT_EQ(PixelRgb(seen, l + w / 2, t + h / 2), 0x204080u);
}

TEST_F(GameWindowTest, AbortAndIgnoreAreClicksOnTheirButtons) {
  TScreenUnder under;
  under.Show();
  for (MsgResult wanted : {MsgResult::Abort, MsgResult::Ignore}) {
    int passes = 0;
    Application.OnMessagePass = [&] {
      if (++passes != 2) return;
      auto* box = static_cast<TMessageForm*>(ModalForm());
      TButton* button = box->Buttons[wanted == MsgResult::Abort ? 0 : 1];
      Application.PostMouseDown(box->Left() + button->Left + 10, box->Top() + button->Top + 8);
    };
    EXPECT_EQ(ShowMessageBox("The title music cannot be played.", "Vontel",
                             MsgButtons::AbortIgnore, MsgIcon::Warning),
              wanted);
  }
  Application.OnMessagePass = nullptr;
  EXPECT_EQ(under.Presses, 0);
}

namespace {
class OwnWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    Application.Initialize();
  }
  void TearDown() override { Application.OnMessagePass = nullptr; }
};
}  // namespace

// Before the game window exists the box opens a small window of its own, drawn with our
// fonts: it shows on an X server with nothing but its core fonts, where the system's box
// cannot open.
TEST_F(OwnWindowTest, StartUpErrorShowsInASmallWindowOfItsOwn) {
  ASSERT_FALSE(GameWindowOpen());
  TBitmap seen;
  int shownWidth = 0, shownHeight = 0;
  bool shown = false;
  int passes = 0;
  Application.OnMessagePass = [&] {
    passes++;
    if (passes == 2) {
      SDL_Window* window = RunningDialogWindow();
      ASSERT_NE(window, nullptr);
      shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
      SDL_GetWindowSize(window, &shownWidth, &shownHeight);
      ReadDialogPixels(seen);
    }
    if (passes == 3) Application.PostKeyDown(VK_RETURN);
    if (passes > 1000) Application.Terminate();
  };
  ShowErrorBox("The configuration file data/vontel.cfg is missing. " + LongSentence);
  EXPECT_LT(passes, 1000);
  EXPECT_TRUE(shown);
  EXPECT_EQ(RunningDialog(), nullptr);
  EXPECT_FALSE(Application.CloseRequested);
  EXPECT_GT(shownWidth, 200);
  EXPECT_LE(shownWidth, MessageBoxMaxWidth);
  EXPECT_LE(shownHeight, 600);
  ASSERT_EQ(seen.Width, shownWidth);
  SavePicture(seen, "message_box_own_window");
  EXPECT_EQ(PixelRgb(seen, 0, shownHeight / 2), MessageFrameColor);
  EXPECT_EQ(PixelRgb(seen, shownWidth - 4, 5), MessageTitleColor);
  EXPECT_EQ(PixelRgb(seen, 4, shownHeight / 2), MessageFaceColor);
  EXPECT_GT(DarkPixels(seen, 10, 30, shownWidth - 20, shownHeight - 70), 300) << "no text drawn";
}

namespace {
// A dialog whose button shows a box (as the setup dialog does when its save fails).
class TDialogWithBox : public TForm {
 public:
  MsgResult Answer = MsgResult::Abort;
  bool DialogBackAfterBox = false;
  TButton* Button1;
  TDialogWithBox() {
    Caption = "Vontel";
    SetBounds(0, 0, 243, 248);
    Color = 0xD4D0C8;
    Button1 = Add<TButton>();
    Button1->SetBounds(8, 208, 113, 25);
    Button1->Caption = "Start and Save";
    Button1->OnClick = [this] {
      Answer = ShowMessageBox("Could not save data/vontel.cfg. The old file was kept.", "Vontel",
                              MsgButtons::Ok);
      DialogBackAfterBox = RunningDialog() == this && RunningDialogWindow() != nullptr;
      Application.Terminate();
    };
  }
};
}  // namespace

TEST_F(OwnWindowTest, BoxOverARunningDialogGivesItsWindowBack) {
  TDialogWithBox dialog;
  int passes = 0;
  bool boxRan = false;
  Application.OnMessagePass = [&] {
    passes++;
    if (passes == 2) Application.PostMouseDown(8 + 50, 208 + 10);
    if (RunningDialog() && RunningDialog() != &dialog && !boxRan) {
      boxRan = true;
      Application.PostKeyDown(VK_RETURN);
    }
    if (passes > 1000) Application.Terminate();
  };
  Application.RunDialog(&dialog);
  EXPECT_LT(passes, 1000);
  EXPECT_TRUE(boxRan);
  EXPECT_EQ(dialog.Answer, MsgResult::Ok);
  EXPECT_TRUE(dialog.DialogBackAfterBox);
  EXPECT_EQ(RunningDialog(), nullptr);
}

// With no display at all neither our window nor the system's box can open: the text goes
// to stderr, once, and the harmless answer is taken.
TEST(MessageBoxWithoutDisplay, TextReachesStderrOnce) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  Application.Initialize();
  struct Case {
    bool error;
    MsgButtons buttons;
    MsgResult answer;
  } cases[] = {{true, MsgButtons::Ok, MsgResult::Ok},
               {false, MsgButtons::AbortIgnore, MsgResult::Ignore}};
  for (const Case& c : cases) {
    const std::string text = "The picture data/fluss.jpg is damaged.";
    testing::internal::CaptureStderr();
    MsgResult answer = MsgResult::Abort;
    if (c.error) ShowErrorBox(text);
    else answer = ShowMessageBox(text, "Vontel", c.buttons, MsgIcon::Warning);
    std::string printed = testing::internal::GetCapturedStderr();
    size_t first = printed.find(text);
    ASSERT_NE(first, std::string::npos) << printed;
    EXPECT_EQ(printed.find(text, first + 1), std::string::npos) << "printed twice: " << printed;
    if (!c.error) {
      EXPECT_EQ(answer, c.answer);
    }
  }
}
