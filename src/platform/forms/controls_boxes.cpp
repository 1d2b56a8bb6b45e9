// Group boxes and panels: containers that frame or fill the controls inside them.
#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"
#include "platform/forms/state_hash.h"

uint64_t TGroupBox::StateHash() const {
  THasher h;
  // Caption, Color and ParentBackground are hashed because Draw's output depends on them.
  h.Add(BaseControlHash(*this));
  h.Add(Caption);
  h.Add((uint64_t)Color);
  h.Add((uint64_t)ParentBackground);
  return h.Value;
}

void TGroupBox::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  // With ParentBackground, nothing is filled and whatever lies under the box shows through.
  if (!ParentBackground) d.FillRect(x, y, Width, Height, Color);
  int lineHeight = TDrawList::LineHeight(Font);
  // The frame's top line sits half a line down, so it runs through the middle of the caption.
  int frameTop = y + lineHeight / 2;
  int captionW = Caption.empty() ? 0 : TDrawList::TextWidth(Font, Caption);
  int captionX = x + 8;
  // Etched frame: a shadow line with a light line beside it; the top line leaves a gap
  // where the caption stands.
  for (int pass = 0; pass < 2; pass++) {
    uint32_t rgb = pass == 0 ? clBtnShadow : clBtnHighlight;
    // The second pass is shifted one pixel right and down. The light line beside the shadow line
    // gives the etched look.
    int o = pass;
    int left = x + o, top = frameTop + o, right = x + Width - 2 + o, bottom = y + Height - 2 + o;
    if (captionW > 0) {
      // The gap spans captionX - 2 to captionX + captionW + 2. With x 0 and captionW 40, the line
      // stops at 6 and resumes at 50.
      d.FillRect(left, top, captionX - 2 - left, 1, rgb);
      d.FillRect(captionX + captionW + 2, top, right - (captionX + captionW + 2), 1, rgb);
    } else {
      d.FillRect(left, top, right - left, 1, rgb);
    }
    d.FillRect(left, top, 1, bottom - top, rgb);
    d.FillRect(left, bottom, right - left + 1, 1, rgb);
    d.FillRect(right, top, 1, bottom - top, rgb);
  }
  // The caption is drawn last, at the box's top, over the gap left in the line.
  if (captionW > 0) DrawCaption(d, captionX, y, Font, Caption, Enabled());
}

uint64_t TPanel::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add((uint64_t)Color);
  h.Add((uint64_t)Bevel);
  return h.Value;
}

void TPanel::Draw(TDrawList& d) {
  int x = FormLeft(), y = FormTop();
  d.FillRect(x, y, Width, Height, Color);
  // The bevel is a single-pixel raised edge, thinner than DrawRaisedBorder's two pixels.
  if (Bevel) {
    d.FillRect(x, y, Width, 1, clBtnHighlight);
    d.FillRect(x, y, 1, Height, clBtnHighlight);
    d.FillRect(x, y + Height - 1, Width, 1, clBtnShadow);
    d.FillRect(x + Width - 1, y, 1, Height, clBtnShadow);
  }
}
