// One-line edit box. Typed characters arrive as Windows-1252 bytes (the code page of the
// game's files), pass the OnKeyPress filter and are kept as UTF-8 text. Caret and
// selection count characters, not bytes.
#include <algorithm>
#include <vector>

#include "platform/clipboard.h"
#include "core/codepage.h"
#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"
#include "platform/forms/state_hash.h"

namespace {

// The selection is drawn in these colours instead of the font's.
inline constexpr uint32_t clHighlight = 0x000080;
inline constexpr uint32_t clHighlightText = 0xFFFFFF;

size_t Utf8SequenceLength(unsigned char lead) {
  // Read from the lead byte alone. Continuation bytes and ASCII give 1, so a scan always moves
  // forward.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

int Utf8Length(const std::string& s) {
  int n = 0;
  // Counts every byte except continuation bytes (10xxxxxx), one per character. "é" is two bytes
  // and counts once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) n++;
  return n;
}

// Byte offset of character `index` (the end of the text for an index past it).
size_t ByteOffset(const std::string& s, int index) {
  size_t i = 0;
  // Each step passes one lead byte, then any continuation bytes. An index of 0 or below gives 0.
  for (int k = 0; k < index && i < s.size(); k++) {
    i++;
    while (i < s.size() && ((unsigned char)s[i] & 0xC0) == 0x80) i++;
  }
  return i;
}

std::string Characters(const std::string& s, int from, int to) {
  // Characters from `from` up to `to` (exclusive). For "aéb", 1..2 gives bytes 1 to 3, which is
  // "é".
  size_t a = ByteOffset(s, from), b = ByteOffset(s, to);
  return s.substr(a, b - a);
}

// Text up to its first line break: a one-line box takes only the first line.
std::string FirstLine(const std::string& s) {
  // A break is either \r or \n, whichever comes first.
  size_t end = s.find_first_of("\r\n");
  return end == std::string::npos ? s : s.substr(0, end);
}

}  // namespace

// caret_ and anchor_ may point past Text after Text is set from outside, so the getters clamp
// instead of trusting them.
int TEdit::CaretPosition() const { return std::clamp(caret_, 0, Utf8Length(Text)); }

int TEdit::SelStart() const {
  int n = Utf8Length(Text);
  // The selection lies between anchor and caret in either order; it starts at the smaller one.
  return std::min(std::clamp(caret_, 0, n), std::clamp(anchor_, 0, n));
}

int TEdit::SelLength() const {
  int n = Utf8Length(Text);
  return std::abs(std::clamp(caret_, 0, n) - std::clamp(anchor_, 0, n));
}

std::string TEdit::SelText() const {
  return Characters(Text, SelStart(), SelStart() + SelLength());
}

void TEdit::ClampSelection() {
  int n = Utf8Length(Text);
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
}

void TEdit::SelectAll() {
  anchor_ = 0;
  caret_ = Utf8Length(Text);
}

void TEdit::SetCaret(int position, bool extendSelection) {
  // Clamps first, so an anchor left past a shortened text is pulled in before it is kept.
  ClampSelection();
  caret_ = std::clamp(position, 0, Utf8Length(Text));
  if (!extendSelection) anchor_ = caret_;
}

void TEdit::DeleteSelection() {
  ClampSelection();
  int from = SelStart(), length = SelLength();
  if (length == 0) return;
  size_t a = ByteOffset(Text, from), b = ByteOffset(Text, from + length);
  Text.erase(a, b - a);
  // Both ends collapse to where the deleted text began.
  caret_ = anchor_ = from;
}

bool TEdit::KeyDown(int key) {
  ClampSelection();
  bool shift = (KeyShiftState() & ssShift) != 0;
  bool ctrl = (KeyShiftState() & ssCtrl) != 0;
  int length = Utf8Length(Text);
  bool selection = caret_ != anchor_;
  switch (key) {
    case VK_LEFT:
      // Without Shift a selection collapses to its start.
      SetCaret(selection && !shift ? SelStart() : caret_ - 1, shift);
      return true;
    // Without Shift, a selection collapses to its end.
    case VK_RIGHT:
      SetCaret(selection && !shift ? SelStart() + SelLength() : caret_ + 1, shift);
      return true;
    case VK_HOME: SetCaret(0, shift); return true;
    case VK_END: SetCaret(length, shift); return true;
    case VK_DELETE:
      // Delete with no selection selects the next character and reuses DeleteSelection. At the end
      // of the text nothing is selected, so nothing goes.
      if (!selection) anchor_ = std::min(caret_ + 1, length);
      DeleteSelection();
      return true;
    case VK_INSERT:
      // Shift+Insert pastes. Plain Insert returns false.
      if (shift) PasteFromClipboard();
      return shift;
    default: break;
  }
  // Ctrl shortcuts compare against the upper-case letter codes. Ctrl+C reports handled even when
  // nothing is selected.
  if (!ctrl) return false;
  switch (key) {
    case 'A': SelectAll(); return true;
    case 'C':
      if (selection) SetClipboardText(SelText());
      return true;
    case 'V': PasteFromClipboard(); return true;
    default: return false;
  }
}

bool TEdit::KeyPress(char key) {
  if (OnKeyPress) OnKeyPress(key);
  // A key of 0 after OnKeyPress adds nothing but still counts as handled.
  if (key == 0) return true;
  ClampSelection();
  if (key == '\b') {
    // Backspace mirrors Delete to the left. At the start of the text nothing goes.
    if (caret_ == anchor_) anchor_ = std::max(caret_ - 1, 0);
    DeleteSelection();
    return true;
  }
  if ((unsigned char)key < 32) return true;  // Enter, Escape and other controls add nothing
  DeleteSelection();
  // The length is counted after the selection is removed, so a key typed over a selection makes
  // room for itself.
  if (Utf8Length(Text) >= MaxLength) return true;
  // The single code-page byte becomes one UTF-8 character, so the caret moves by exactly 1.
  Text.insert(ByteOffset(Text, caret_), Cp1252ToUtf8(std::string(1, key)));
  caret_ = anchor_ = caret_ + 1;
  return true;
}

void TEdit::TypeText(const std::string& utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = Utf8SequenceLength((unsigned char)utf8[i]);
    std::string one;
    // Each UTF-8 character is turned back into one code-page byte and sent through KeyPress.
    // Pasted text therefore gets the same filter, MaxLength check and selection handling as
    // typing.
    if (Utf8ToCp1252(utf8.substr(i, n), one) && one.size() == 1) KeyPress(one[0]);
    i += n;  // characters the code page cannot hold are left out
  }
}

void TEdit::PasteFromClipboard() {
  std::string line = FirstLine(ClipboardText());
  // An empty clipboard line leaves the selection in place.
  if (line.empty()) return;
  DeleteSelection();
  // Control characters (a tab, say) are left out before the filter sees them: it would
  // take them for Enter or Backspace.
  std::string printable;
  for (size_t i = 0; i < line.size();) {
    size_t n = Utf8SequenceLength((unsigned char)line[i]);
    // DEL (127) is dropped too. Multibyte lead bytes are 0xC0 or above, so those characters are
    // kept whole.
    if ((unsigned char)line[i] >= 32 && line[i] != 127) printable += line.substr(i, n);
    i += n;
  }
  TypeText(printable);
}

// Text starts 3 pixels inside the box, moved left by the scroll.
int TEdit::TextLeft() const { return FormLeft() + 3 - scroll_; }

int TEdit::PositionAt(int x) const {
  int formX = FormLeft() + x;
  int n = Utf8Length(Text);
  int previous = TextLeft();
  for (int k = 1; k <= n; k++) {
    int edge = TextLeft() + TDrawList::TextWidth(Font, Characters(Text, 0, k));
    // Returns k - 1 when x is left of the midpoint of character k. With edges at 10 and 18, the
    // midpoint is (10 + 18 + 1) / 2 = 14, so 13 falls before the character and 14 after it.
    if (formX < (previous + edge + 1) / 2) return k - 1;
    previous = edge;
  }
  return n;
}

void TEdit::ScrollCaretIntoView() {
  // Keeps the caret within Width - 8 pixels of the scroll. With room 92, caret at 120 and scroll
  // 0, the scroll becomes 28; it never exceeds the text's overhang.
  int room = std::max(1, Width - 8);
  int textW = TDrawList::TextWidth(Font, Text);
  int caretX = TDrawList::TextWidth(Font, Characters(Text, 0, CaretPosition()));
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::clamp(scroll_, 0, std::max(0, textW - room));
}

void TEdit::MouseDown(TMouseButton button, int x, int y) {
  Form->SetFocus(this);
  // Scrolls before PositionAt, so the hit test uses the offset that was drawn. Shift-click extends
  // from the anchor.
  ScrollCaretIntoView();
  SetCaret(PositionAt(x), (KeyShiftState() & ssShift) != 0);
  selecting_ = button == TMouseButton::Left;
  // The base call comes last, so OnClick sees the caret already moved.
  TControl::MouseDown(button, x, y);
}

void TEdit::MouseMove(int x, int) {
  // Dragging after a left press moves the caret and keeps the anchor, extending the selection.
  if (selecting_) SetCaret(PositionAt(x), true);
}

void TEdit::MouseUp(int, int) { selecting_ = false; }

uint64_t TEdit::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add(Text);
  h.Add((uint64_t)CaretPosition());
  h.Add((uint64_t)SelStart());
  h.Add((uint64_t)SelLength());
  bool focused = Form && Form->FocusedControl() == this;
  // The blink phase is hashed (1 shown, 2 hidden, 0 unfocused), so the hash changes each time the
  // caret blinks.
  h.Add((uint64_t)(focused ? (CaretVisibleNow() ? 1 : 2) : 0));
  return h.Value;
}

void TEdit::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  d.FillRect(x, y, Width, Height, Enabled() ? clWindow : clBtnFace);
  DrawSunkenBorder(d, x, y, Width, Height);
  // Draw updates scroll_ itself, so a caret moved by keys comes into view at the next paint.
  ScrollCaretIntoView();
  int textX = TextLeft();
  int lineHeight = TDrawList::LineHeight(Font);
  int textY = y + (Height - lineHeight) / 2;
  bool focused = Form->FocusedControl() == this && Enabled();
  // Clipped to the inside of the 2-pixel border, so scrolled text does not cover it.
  d.PushClip(x + 2, y + 2, Width - 4, Height - 4);
  DrawCaption(d, textX, textY, Font, Text, Enabled());
  if (focused && SelLength() > 0) {
    // The selection is shown inverted, only while the box has the focus.
    int from = TDrawList::TextWidth(Font, Characters(Text, 0, SelStart()));
    int to = TDrawList::TextWidth(Font, Characters(Text, 0, SelStart() + SelLength()));
    // The selection is painted over the normal text as a filled box with the selected characters
    // redrawn on top.
    d.FillRect(textX + from, textY, to - from, lineHeight, clHighlight);
    TFont inverted = Font;
    inverted.Color = clHighlightText;
    d.Text(textX + from, textY, inverted, SelText());
  }
  if (focused && CaretVisibleNow()) {
    int caretX = TDrawList::TextWidth(Font, Characters(Text, 0, CaretPosition()));
    // The caret is a one-pixel bar at the caret character's left edge.
    d.FillRect(textX + caretX, textY, 1, lineHeight, Font.Color);
  }
  d.PopClip();
}
