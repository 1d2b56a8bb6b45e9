// What every control shares: place, parents, enabling and the default mouse press.
#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"

TControl::TControl(TForm* form, TControl* parent) : Form(form), Parent(parent) {
  // The font is copied only here. Later changes to the parent's font do not reach this control.
  if (parent) Font = parent->Font;  // a control takes its parent's font, as designed
}

void TControl::SetEnabled(bool enabled) { enabled_ = enabled; }

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

// Form coordinates add Left and Top up the parent chain. A control at Left 10 inside a parent at
// form x 20 sits at 30.
int TControl::FormLeft() const { return Left + (Parent ? Parent->FormLeft() : 0); }
int TControl::FormTop() const { return Top + (Parent ? Parent->FormTop() : 0); }

// True only when this control and every ancestor are Visible.
bool TControl::Showing() const { return Visible && (!Parent || Parent->Showing()); }

bool TControl::EnabledWithParents() const {
  return enabled_ && (!Parent || Parent->EnabledWithParents());
}

bool TControl::Contains(int formX, int formY) const {
  int x = FormLeft(), y = FormTop();
  // The right and bottom edges are excluded: Width 10 at x 0 covers 0 to 9.
  return formX >= x && formY >= y && formX < x + Width && formY < y + Height;
}

// The default press fires OnMouseDown for any button, then OnClick for the left button on the
// press itself.
void TControl::MouseDown(TMouseButton button, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, x, y);
  if (button == TMouseButton::Left && OnClick) OnClick();
}

uint64_t TControl::StateHash() const { return BaseControlHash(*this); }
