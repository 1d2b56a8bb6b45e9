// Push buttons, radio buttons and check boxes.
#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"
#include "platform/forms/state_hash.h"

namespace {

// A control without a form never counts as focused.
bool HasFocus(TControl* c) { return c->Form && c->Form->FocusedControl() == c; }

}  // namespace

// --- push button ---

bool TButton::KeyDown(int key) {
  // Enter and Space click at once. Any other key returns false, meaning it was not handled.
  if (key != VK_RETURN && key != VK_SPACE) return false;
  if (OnClick) OnClick();
  return true;
}

// A press takes the focus and only arms the button; the click waits for MouseUp.
// TControl::MouseDown is not called, so there is no click on the press.
void TButton::MouseDown(TMouseButton button, int x, int y) {
  Form->SetFocus(this);
  if (OnMouseDown) OnMouseDown(button, x, y);
  if (button == TMouseButton::Left) pressed_ = true;
}

void TButton::MouseUp(int x, int y) {
  // x and y are relative to the button: the release must land within 0..Width-1 and 0..Height-1.
  bool inside = x >= 0 && y >= 0 && x < Width && y < Height;
  bool wasPressed = pressed_;
  // pressed_ is cleared before OnClick, whether or not a click follows, so the button is drawn up
  // again.
  pressed_ = false;
  if (wasPressed && inside && OnClick) OnClick();  // a press dragged off the button is no click
}

uint64_t TButton::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add(Caption);
  h.Add((uint64_t)pressed_);
  return h.Value;
}

void TButton::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  bool focused = HasFocus(this);
  d.FillRect(x, y, Width, Height, clBtnFace);
  // When focused, a black frame surrounds everything and the border moves one pixel in. A pressed
  // button shows a flat shadow frame instead of a raised border.
  if (focused) {
    d.FrameRect(x, y, Width, Height, 0x000000);
    if (pressed_) {
      d.FrameRect(x + 1, y + 1, Width - 2, Height - 2, clBtnShadow);
    } else {
      DrawRaisedBorder(d, x + 1, y + 1, Width - 2, Height - 2);
    }
  } else {
    DrawRaisedBorder(d, x, y, Width, Height);
  }
  int textW = TDrawList::TextWidth(Font, Caption);
  int lineHeight = TDrawList::LineHeight(Font);
  int shift = pressed_ ? 1 : 0;
  // The caption is centred and moved one pixel down and right while pressed. With Width 75 and
  // textW 35, tx = x + 20, or x + 21 when pressed.
  int tx = x + (Width - textW) / 2 + shift, ty = y + (Height - lineHeight) / 2 + shift;
  DrawCaption(d, tx, ty, Font, Caption, EnabledWithParents());
  // The dotted focus mark lies 4 pixels inside the button's edges.
  if (focused) DrawFocusRect(d, x + 4, y + 4, Width - 8, Height - 8, 0x000000);
}

// --- radio button ---

void TRadioButton::SetChecked(bool checked) {
  // Does nothing when the state is unchanged, so OnClick fires only on a real change.
  if (checked == checked_) return;
  checked_ = checked;
  // Unchecking does not touch the others and fires no OnClick.
  if (!checked) return;
  // Radio buttons on the same form with the same Parent form one group. The others are cleared
  // through checked_ directly, so their OnClick does not fire.
  for (auto& control : Form->Controls()) {
    auto* other = dynamic_cast<TRadioButton*>(control.get());
    if (other && other != this && other->Parent == Parent) other->checked_ = false;
  }
  if (OnClick) OnClick();
}

bool TRadioButton::KeyDown(int key) {
  // Only Space checks. Enter is left unhandled.
  if (key != VK_SPACE) return false;
  SetChecked(true);
  return true;
}

void TRadioButton::MouseDown(TMouseButton button, int x, int y) {
  Form->SetFocus(this);
  if (OnMouseDown) OnMouseDown(button, x, y);
  // Checks on the left press itself. The focus is taken for any button.
  if (button == TMouseButton::Left) SetChecked(true);
}

uint64_t TRadioButton::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add(Caption);
  h.Add((uint64_t)checked_);
  return h.Value;
}

void TRadioButton::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  int lineHeight = TDrawList::LineHeight(Font);
  int h = Height > 0 ? Height : lineHeight;
  // A Height of 0 falls back to the line height. The circle's centre sits 6 pixels in from the
  // left.
  int cy = y + h / 2, cx = x + 6;
  bool enabled = EnabledWithParents();
  // Circles of falling radius, each paired with one offset by (1,1), make a sunken ring: shadow
  // and highlight outside, dark and face inside, then the white well.
  d.FillCircle(cx, cy, 6, clBtnShadow);
  d.FillCircle(cx + 1, cy + 1, 6, clBtnHighlight);
  d.FillCircle(cx, cy, 5, clDarkShadow);
  d.FillCircle(cx + 1, cy + 1, 5, clBtnFace);
  d.FillCircle(cx, cy, 4, enabled ? clWindow : clBtnFace);
  // The check mark is a dot of radius 2, grey when disabled.
  if (checked_) d.FillCircle(cx, cy, 2, enabled ? 0x000000 : clGrayText);
  // The caption starts 17 pixels in, clear of the 13-pixel mark. The focus rectangle surrounds
  // only the caption and is skipped when there is none.
  int tx = x + 17, ty = y + (h - lineHeight) / 2;
  DrawCaption(d, tx, ty, Font, Caption, enabled);
  if (HasFocus(this) && !Caption.empty())
    DrawFocusRect(d, tx - 1, ty, TDrawList::TextWidth(Font, Caption) + 3, lineHeight,
                  Font.Color);
}

// --- check box ---

void TCheckBox::SetChecked(bool checked) {
  // OnClick fires on each real change in either direction, including changes made by the program.
  if (checked == checked_) return;
  checked_ = checked;
  if (OnClick) OnClick();
}

bool TCheckBox::KeyDown(int key) {
  if (key != VK_SPACE) return false;
  // Space toggles rather than sets.
  SetChecked(!checked_);
  return true;
}

void TCheckBox::MouseDown(TMouseButton button, int x, int y) {
  Form->SetFocus(this);
  if (OnMouseDown) OnMouseDown(button, x, y);
  if (button == TMouseButton::Left) SetChecked(!checked_);
}

uint64_t TCheckBox::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add(Caption);
  h.Add((uint64_t)checked_);
  return h.Value;
}

void TCheckBox::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  int lineHeight = TDrawList::LineHeight(Font);
  int h = Height > 0 ? Height : lineHeight;
  // The 13 x 13 box is centred vertically. With h 17, by = y + 2.
  int by = y + (h - 13) / 2;
  bool enabled = EnabledWithParents();
  d.FillRect(x, by, 13, 13, enabled ? clWindow : clBtnFace);
  DrawSunkenBorder(d, x, by, 13, 13);
  if (checked_) {
    uint32_t mark = enabled ? 0x000000 : clGrayText;
    // The tick: a short stroke down to the right, then a long one up.
    for (int i = 0; i < 3; i++) d.FillRect(x + 3 + i, by + 5 + i, 1, 3, mark);
    // The long stroke covers columns x+6 to x+9, rising from by+6 to by+3. The short one covers
    // x+3 to x+5, falling from by+5 to by+7. Each column is 3 pixels tall.
    for (int i = 0; i < 4; i++) d.FillRect(x + 6 + i, by + 6 - i, 1, 3, mark);
  }
  int tx = x + 17, ty = y + (h - lineHeight) / 2;
  DrawCaption(d, tx, ty, Font, Caption, enabled);
  if (HasFocus(this) && !Caption.empty())
    DrawFocusRect(d, tx - 1, ty, TDrawList::TextWidth(Font, Caption) + 3, lineHeight,
                  Font.Color);
}
