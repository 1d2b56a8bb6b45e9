// The credits: the text built once, the scroll, the two areas and Escape.
#include <gtest/gtest.h>

#include "screens/credits.h"
#include "screens/credits_form.h"
#include "screens/credits_text.h"
#include "core/game_state.h"

// Each test gets a fresh TForm4 in Form4 and deletes it afterwards, so no scroll position,
// visibility or label change carries over from another test.
class CreditsScreen : public ::testing::Test {
 protected:
  void SetUp() override { Form4 = new TForm4(); }
  void TearDown() override {
    delete Form4;
    Form4 = nullptr;
  }
};

// The text is split on the two-byte break "\n\r", with LF before CR; every line ends with one, so
// 39 breaks give 39 lines.
TEST_F(CreditsScreen, TextHasItsThirtyNineLinesEachWithLfCr) {
  const std::string& text = Form4->Label1->Caption;
  std::vector<std::string> lines;
  size_t start = 0;
  // Each found break ends a line and start jumps past its two bytes; text after the last break is
  // never pushed, which is why start must equal the text size.
  for (size_t pos; (pos = text.find("\n\r", start)) != std::string::npos; start = pos + 2)
    lines.push_back(text.substr(start, pos - start));
  EXPECT_EQ(start, text.size()) << "the text ends with a break";
  ASSERT_EQ(lines.size(), 39u);
  const std::pair<int, const char*> fixed[] = {
      {1, "Vontel"}, {2, " "},         {5, " "},        {8, " "},          {10, " "},
      {11, "Code "}, {12, "*********"}, {14, " "},      {15, " "},         {16, "GFX"},
      {17, "*********"}, {19, " "},    {20, "Music"},   {21, "*********"}, {24, " "},
      {25, " "},     {26, "Levels"},   {27, "*********"}, {31, " "},       {32, " "},
      {34, " "},     {35, "and for superior lanpartyfeeling"}, {36, "refer to"}, {38, " "},
  };
  for (auto [line, content] : fixed) EXPECT_EQ(lines[line - 1], content) << "line " << line;
  EXPECT_EQ(lines[38], lines[8]) << "the notice closes the text";
  // These lines are only checked to be longer than one character, so none is empty or the single
  // blank used for the spacing lines.
  for (int line : {3, 4, 6, 7, 9, 13, 18, 22, 23, 28, 29, 30, 33, 37})
    EXPECT_GT(lines[line - 1].size(), 1u) << "line " << line << " has its own text";
  EXPECT_EQ(Form4->Label1->Top, 600);
  EXPECT_FALSE(Form4->Panel1->Enabled());
}

TEST_F(CreditsScreen, ScrollFollowsTheTick) {
  // Cases run in order on one label, so a case that leaves Top alone keeps the previous value. The
  // top is 370 minus tick/4 in whole steps: ticks 0 to 3 give 370, tick 4 gives 369, and 3359
  // gives 370 - 839.
  struct Case {
    int tick, top;
  } cases[] = {{0, 370}, {3, 370}, {4, 369}, {3359, 370 - 839}, {3360, 370 - 839}, {9000, 370 - 839}};
  // 600 is the start position; the first case moves it to 370.
  Form4->Label1->Top = 600;
  for (const Case& c : cases) {
    TickCount = c.tick;
    CreditsTick();
    EXPECT_EQ(Form4->Label1->Top, c.top) << "tick " << c.tick;
  }
  // At 3360 the top passed in comes back unchanged, which is why ticks 3360 and 9000 keep 370 -
  // 839 from tick 3359.
  EXPECT_EQ(CreditsLabelTop(3360, 600), 600) << "from 3360 on the label stays where it is";
}

// The back area runs at least from x 50 to 180 and the quit area from 180 to 340, both from y 500
// to at least 600. A click leaves the screen, setting LeaveLoop and hiding the form, only inside
// one of them.
TEST_F(CreditsScreen, BackAndQuitAreasInTheirOrder) {
  struct Case {
    int x, y;
    int32_t state;
    bool quit;
    bool hidden;
  } cases[] = {
      {50, 500, StateMenu, false, true},     {179, 600, StateMenu, false, true},
      {180, 550, StateClosing, true, true},  // in both: back, then quit
      {181, 500, StateClosing, true, true},  {340, 600, StateClosing, true, true},
      {49, 550, StateCredits, false, false}, {341, 550, StateCredits, false, false},
      {100, 499, StateCredits, false, false}, {600, 300, StateCredits, false, false},
  };
  // State, flags and visibility are reset before every click, so each case starts on a shown
  // credits screen.
  for (const Case& c : cases) {
    ScreenState = StateCredits;
    LeaveLoop = QuitGame = false;
    Form4->Show();
    Form4->FormMouseDown(TMouseButton::Left, c.x, c.y);
    EXPECT_EQ(ScreenState, c.state) << c.x << "," << c.y;
    EXPECT_EQ(QuitGame, c.quit) << c.x << "," << c.y;
    EXPECT_EQ(LeaveLoop, c.hidden) << c.x << "," << c.y;
    EXPECT_EQ(Form4->Visible(), !c.hidden) << c.x << "," << c.y;
  }
}

// Escape (key 27) has the same effect as the back area: menu state, loop left, form hidden,
// QuitGame untouched.
TEST_F(CreditsScreen, EscapeGoesBackWithoutQuitting) {
  ScreenState = StateCredits;
  LeaveLoop = QuitGame = false;
  Form4->Show();
  int key = 27;
  Form4->FormKeyDown(key);
  EXPECT_EQ(ScreenState, StateMenu);
  EXPECT_TRUE(LeaveLoop);
  EXPECT_FALSE(QuitGame);
  EXPECT_FALSE(Form4->Visible());
}

TEST_F(CreditsScreen, TextIsWhiteAndClicksPassThroughThePanel) {
  EXPECT_TRUE(Form4->Label1->Enabled()) << "a disabled label is drawn grey and embossed";
  EXPECT_EQ(Form4->Label1->Font.Color, 0xFFFFFFu);
  EXPECT_FALSE(Form4->Panel1->Enabled());
  Form4->Label1->Top = 0;
  Form4->Show();
  // The point lies halfway across the label and 5 pixels below its top, in form coordinates; Top 0
  // keeps it on screen.
  int x = Form4->Label1->FormLeft() + Form4->Label1->Width / 2;
  int y = Form4->Label1->FormTop() + 5;
  // The label is found there for drawing, but no input control is, so the press falls through to
  // the form's own click areas.
  EXPECT_EQ(Form4->ControlAt(x, y), Form4->Label1);
  EXPECT_EQ(Form4->InputControlAt(x, y), nullptr) << "the press goes to the form";
}
