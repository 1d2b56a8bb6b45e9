// Horizontal track bar: a sunken channel, a thumb dragged along it, optional tick marks.
#include <algorithm>
#include <cmath>

#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"
#include "platform/forms/state_hash.h"

namespace {
// Thumb width in pixels; half of it (5 with integer division) sets how far the channel is inset,
// so a thumb centred at either end stays inside the control.
const int ThumbWidth = 11;
}

// The left end of the thumb-centre range is 5 + 3 = 8 pixels.
int TTrackBar::ChannelLeft() const { return ThumbWidth / 2 + 3; }
// For Width 100 the right end is 100 - 5 - 4 = 91; the max with ChannelLeft keeps the span at zero
// instead of negative when the control is narrower than 17 pixels.
int TTrackBar::ChannelRight() const { return std::max(ChannelLeft(), Width - ThumbWidth / 2 - 4); }

int TTrackBar::ThumbCenter() const {
  // With an empty range the thumb sits at the left end, which also avoids dividing by zero below.
  if (Max <= Min) return ChannelLeft();
  // Linear map of the position onto the channel, rounded to nearest: range 0..10, position 5 and
  // channel 8..91 give 8 + lround(41.5) = 50.
  return ChannelLeft() + (int)std::lround((double)(position_ - Min) *
                                          (ChannelRight() - ChannelLeft()) / (Max - Min));
}

void TTrackBar::SetPosition(int position) {
  // The upper bound is at least Min, so std::clamp always gets lo <= hi even when Max was assigned
  // below Min directly.
  position = std::clamp(position, Min, std::max(Min, Max));
  // Only a real change notifies, so keys pressed at either end and repeated drag events at one
  // value run no OnChange.
  if (position == position_) return;
  position_ = position;
  if (OnChange) OnChange();
}

void TTrackBar::SetRange(int min, int max) {
  Min = min;
  Max = std::max(min, max);
  // Re-applies the clamp for the new range; OnChange runs only if the position had to move.
  SetPosition(position_);
}

bool TTrackBar::KeyDown(int key) {
  // The page step is a tenth of the range but at least 1: range 0..10 steps by 1, range 0..100 by
  // 10.
  int page = std::max(1, (Max - Min) / 10);
  switch (key) {
    // Up moves toward Min like Left; steps past either end are absorbed by the clamp in
    // SetPosition.
    case VK_LEFT: case VK_UP: SetPosition(position_ - 1); return true;
    case VK_RIGHT: case VK_DOWN: SetPosition(position_ + 1); return true;
    case VK_PRIOR: SetPosition(position_ - page); return true;
    case VK_NEXT: SetPosition(position_ + page); return true;
    case VK_HOME: SetPosition(Min); return true;
    case VK_END: SetPosition(Max); return true;
    default: return false;
  }
}

void TTrackBar::PositionFromX(int x) {
  int span = ChannelRight() - ChannelLeft();
  // Nothing to map when the channel has no width or the range is empty.
  if (span <= 0 || Max <= Min) return;
  // t is not clamped: a point left of the channel gives a negative t, and SetPosition then clamps
  // the result to Min.
  double t = (double)(x - ChannelLeft()) / span;
  // With channel 8..91 and range 0..10, x 50 gives t = 42/83 and position lround(5.06) = 5.
  SetPosition(Min + (int)std::lround(t * (Max - Min)));
}

void TTrackBar::MouseDown(TMouseButton button, int x, int y) {
  // Every button takes the focus and reaches OnMouseDown; only the left button starts a drag.
  Form->SetFocus(this);
  if (OnMouseDown) OnMouseDown(button, x, y);
  if (button != TMouseButton::Left) return;
  dragging_ = true;
  // The thumb jumps straight to the pressed point rather than moving by a page.
  PositionFromX(x);
}

void TTrackBar::MouseMove(int x, int) {
  if (dragging_) PositionFromX(x);
}

void TTrackBar::MouseUp(int x, int) {
  // The release point sets the position one last time, then dragging ends wherever the button went
  // up.
  if (dragging_) PositionFromX(x);
  dragging_ = false;
}

// Includes whether this control holds the focus, so a focus change alone alters the hash and the
// focus rectangle is redrawn.
uint64_t TTrackBar::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add((uint64_t)Min);
  h.Add((uint64_t)Max);
  h.Add((uint64_t)position_);
  h.Add((uint64_t)TickMarks);
  h.Add((uint64_t)(Form && Form->FocusedControl() == this));
  return h.Value;
}

void TTrackBar::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  bool enabled = EnabledWithParents();
  // The channel is a 4-pixel strip 8 pixels below the top, 2 pixels wider on each side than the
  // thumb-centre range.
  int channelY = y + 8;
  d.FillRect(x + ChannelLeft() - 2, channelY, ChannelRight() - ChannelLeft() + 4, 4,
             enabled ? clWindow : clBtnFace);
  DrawSunkenBorder(d, x + ChannelLeft() - 2, channelY, ChannelRight() - ChannelLeft() + 4, 4);
  // Ticks are skipped for an empty range, where the spacing below would divide by zero.
  if (TickMarks && Max > Min) {
    int span = ChannelRight() - ChannelLeft();
    // step grows until ticks are at least 4 pixels apart: span 83 over range 100 gives 3.32 pixels
    // at step 4, so step becomes 5 (4.15 pixels).
    int step = 1;
    while ((double)span * step / (Max - Min) < 4) step++;  // ticks at least 4 pixels apart
    for (int v = Min; v <= Max; v += step) {
      int tx = x + ChannelLeft() + (int)std::lround((double)(v - Min) * span / (Max - Min));
      d.FillRect(tx, y + 21, 1, 3, Font.Color);
    }
    // The right end always gets a tick, because stepping by more than 1 may stop short of Max.
    d.FillRect(x + ChannelRight(), y + 21, 1, 3, Font.Color);
  }
  // The thumb is centred on ThumbCenter and is 18 pixels tall, starting 2 below the top.
  int thumbX = x + ThumbCenter() - ThumbWidth / 2;
  d.FillRect(thumbX, y + 2, ThumbWidth, 18, clBtnFace);
  DrawRaisedBorder(d, thumbX, y + 2, ThumbWidth, 18);
  if (!enabled) d.FillRect(thumbX + 4, y + 6, 3, 10, clBtnShadow);  // a greyed grip
  // The focus outline is capped at 25 pixels high, enough to enclose the ticks that end at y + 24.
  if (Form && Form->FocusedControl() == this)
    DrawFocusRect(d, x, y, Width, std::min(Height, 25), Font.Color);
}
