// The one-line edit box as a player uses it: focus given by the program selects the
// offered text, a caret moved by keys and clicks, selection, the clipboard, and the
// key-press filter on everything that comes in. Keys go through message processing with
// their modifiers, as the window system delivers them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/application.h"
#include "platform/clipboard.h"
#include "recording_form.h"

namespace {

class EditBoxUse : public ::testing::Test {
 protected:
  TRecordingForm form{"form"};
  TEdit* edit = nullptr;
  void SetUp() override {
    Application.Initialize();
    form.Show();
    edit = form.Add<TEdit>();
    edit->SetBounds(10, 10, 137, 21);
    edit->Font.Height = 11;
  }
  void Keys(const std::vector<int>& keys, int shift = 0) {
    for (int key : keys) Application.PostKeyDown(key, shift);
    Application.ProcessMessages();
  }
  void Type(const std::string& utf8) {
    Application.PostText(utf8);
    Application.ProcessMessages();
  }
  // The box with the caret shown as '|' and the selection in brackets.
  std::string Shown() const {
    std::string out;
    int from = edit->SelStart(), to = from + edit->SelLength();
    std::string t = edit->Text;  // the cases use ASCII only
    for (int k = 0; k <= (int)t.size(); k++) {
      if (from != to && k == from) out += '[';
      if (from != to && k == to) out += ']';
      if (k == edit->CaretPosition()) out += '|';
      if (k < (int)t.size()) out += t[k];
    }
    return out;
  }
  // x inside the box just before character `index`.
  int XBefore(int index) {
    return 10 + 3 + TDrawList::TextWidth(edit->Font, edit->Text.substr(0, index));
  }
};

// Clipboard text needs the window system; the tests run under a display.
class EditBoxClipboard : public EditBoxUse {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EditBoxUse::SetUp();
  }
};

}  // namespace

TEST_F(EditBoxUse, FocusFromTheProgramSelectsTheOfferedTextSoTypingReplacesIt) {
  edit->Text = "Anna";
  form.SetFocus(edit);
  EXPECT_EQ(Shown(), "[Anna]|");
  Type("Bob");
  EXPECT_EQ(edit->Text, "Bob");
  // Shown again with the last name: the same again.
  edit->Visible = false;
  edit->Visible = true;
  form.SetFocus(edit);
  Type("Cy");
  EXPECT_EQ(edit->Text, "Cy");
}

TEST_F(EditBoxUse, CaretKeysMoveAndBackspaceAndDeleteWorkAtTheCaret) {
  struct Case { const char* name; std::vector<int> keys; const char* typed; const char* shown; };
  const Case cases[] = {
      {"typing goes in at the caret", {VK_LEFT, VK_LEFT}, "X", "abcX|de"},
      {"home, then type", {VK_HOME}, "X", "X|abcde"},
      {"end after home", {VK_HOME, VK_END}, "X", "abcdeX|"},
      {"backspace before the caret", {VK_LEFT, VK_LEFT, VK_BACK}, "", "ab|de"},
      {"delete after the caret", {VK_HOME, VK_RIGHT, VK_DELETE}, "", "a|cde"},
      {"delete at the end does nothing", {VK_DELETE}, "", "abcde|"},
      {"backspace at the start does nothing", {VK_HOME, VK_BACK}, "", "|abcde"},
      {"left stops at the start", {VK_HOME, VK_LEFT, VK_LEFT}, "", "|abcde"},
      {"right stops at the end", {VK_RIGHT, VK_RIGHT}, "", "abcde|"},
  };
  for (const Case& c : cases) {
    edit->Text.clear();
    edit->SetCaret(0);
    Type("abcde");
    Keys(c.keys);
    Type(c.typed);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(EditBoxUse, ShiftSelectsAndTheSelectionIsReplacedOrDeletedAsAWhole) {
  struct Case { const char* name; std::vector<int> shifted; std::vector<int> then;
                const char* typed; const char* shown; };
  const Case cases[] = {
      {"shift+left twice", {VK_LEFT, VK_LEFT}, {}, "", "abc[|de]"},
      {"shift+home", {VK_HOME}, {}, "", "[|abcde]"},
      {"typing replaces", {VK_LEFT, VK_LEFT}, {}, "Z", "abcZ|"},
      {"backspace deletes it", {VK_HOME}, {VK_BACK}, "", "|"},
      {"delete deletes it", {VK_LEFT, VK_LEFT, VK_LEFT}, {VK_DELETE}, "", "ab|"},
      {"left collapses to its start", {VK_LEFT, VK_LEFT}, {VK_LEFT}, "", "abc|de"},
      {"right collapses to its end", {VK_HOME}, {VK_HOME, VK_RIGHT}, "", "a|bcde"},
      {"shift+right shrinks it back", {VK_LEFT, VK_LEFT, VK_RIGHT}, {}, "", "abcd[|e]"},
  };
  for (const Case& c : cases) {
    edit->Text.clear();
    edit->SetCaret(0);
    Type("abcde");
    Keys(c.shifted, ssShift);
    Keys(c.then);
    Type(c.typed);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(EditBoxUse, CtrlASelectsAllButALonePlainAIsTyped) {
  Type("Anna");
  Keys({'A'}, ssCtrl);
  EXPECT_EQ(Shown(), "[Anna]|");
  Keys({VK_END});
  Type("a");  // the key press of a plain A arrives as text
  EXPECT_EQ(edit->Text, "Annaa");
}

TEST_F(EditBoxUse, ReplacingTheSelectionMakesRoomUnderTheLengthLimit) {
  edit->MaxLength = 4;
  Type("Anna!");
  EXPECT_EQ(edit->Text, "Anna");
  Keys({VK_LEFT}, ssShift);
  Type("e");
  EXPECT_EQ(edit->Text, "Anne");
  Type("x");
  EXPECT_EQ(edit->Text, "Anne");
}

TEST_F(EditBoxUse, DroppedKeyLeavesTheSelectionAlone) {
  edit->OnKeyPress = [](char& key) {
    if (key == '#' || key == '\b') key = 0;
  };
  Type("Anna");
  Keys({'A'}, ssCtrl);
  Type("#");
  Keys({VK_BACK});
  EXPECT_EQ(Shown(), "[Anna]|");
}

TEST_F(EditBoxUse, ClickPlacesTheCaretAndDraggingSelects) {
  Type("abcdef");
  form.SetFocus(edit);  // all selected
  Application.PostMouseDown(XBefore(2) + 1, 20);
  Application.ProcessMessages();
  EXPECT_EQ(Shown(), "ab|cdef") << "a click ends the selection and places the caret";
  Application.PostMouseMove(XBefore(5), 20);
  Application.PostMousePress(XBefore(5), 20);
  Application.PostMouseMove(XBefore(1), 20);
  Application.PostMouseRelease(XBefore(1), 20);
  Application.ProcessMessages();
  EXPECT_EQ(Shown(), "a[|bcde]f");
  Application.PostMouseMove(XBefore(3), 20);  // moving without the button: nothing
  Application.ProcessMessages();
  EXPECT_EQ(Shown(), "a[|bcde]f");
  Application.PostMouseDown(500, 20);  // beside the box
  Application.PostMouseDown(10 + 120, 20);  // past the text: the end
  Application.ProcessMessages();
  EXPECT_EQ(Shown(), "abcdef|");
}

TEST_F(EditBoxUse, ClickFocusesTheBoxWithoutSelectingAll) {
  TEdit* other = form.Add<TEdit>();
  other->SetBounds(10, 40, 137, 21);
  other->Text = "Anna";
  form.SetFocus(edit);
  Application.PostMouseDown(10 + 4, 50);  // before the first character
  Application.ProcessMessages();
  EXPECT_EQ(form.FocusedControl(), other);
  Type("B");
  EXPECT_EQ(other->Text, "BAnna");
}

TEST_F(EditBoxClipboard, PasteGoesInAtTheCaretOrReplacesTheSelection) {
  ASSERT_TRUE(SetClipboardText("Bob"));
  Type("Anna");
  Keys({VK_LEFT, VK_LEFT});
  Keys({'V'}, ssCtrl);
  EXPECT_EQ(Shown(), "AnBob|na");
  Keys({'A'}, ssCtrl);
  Keys({VK_INSERT}, ssShift);
  EXPECT_EQ(Shown(), "Bob|");
  Keys({VK_INSERT});  // Insert alone pastes nothing
  EXPECT_EQ(edit->Text, "Bob");
}

TEST_F(EditBoxClipboard, PastedTextPassesTheFilterAndTheLimitAndStopsAtALineBreak) {
  std::string seen;
  edit->OnKeyPress = [&](char& key) {
    seen += key;
    if (key == '#') key = 0;
  };
  edit->MaxLength = 8;
  // A tab is no Enter or Backspace for the filter; the second line is not pasted.
  ASSERT_TRUE(SetClipboardText("Jo#s\x01\xc3\xa9\t\xe4\xb8\x80Maria\r\nEnter"));
  Keys({'V'}, ssCtrl);
  EXPECT_EQ(edit->Text, "Jos\xc3\xa9Mari");
  EXPECT_EQ(seen, "Jo#s\xe9Maria") << "every character through the filter, none of the rest";
}

TEST_F(EditBoxClipboard, CopyPutsTheSelectionOnTheClipboard) {
  ASSERT_TRUE(SetClipboardText("before"));
  Type("Anna Maria");
  Keys({VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT}, ssShift);
  Keys({'C'}, ssCtrl);
  EXPECT_EQ(ClipboardText(), "Maria");
  EXPECT_EQ(edit->Text, "Anna Maria");
}
