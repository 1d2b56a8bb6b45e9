/*
 * Draws the classic control look into a TDrawList as one-pixel FillRect strokes and text, gives
 * the edit caret's blink phase from the steady clock, and hashes the TControl fields that all
 * controls share. Both blink functions cut the clock's milliseconds into the same 530 ms slices,
 * so they agree on when the caret flips. The StateHash methods shown start from BaseControlHash
 * and add their own fields to it.
 */
#include "platform/forms/control_look.h"

#include <chrono>

#include "platform/forms/state_hash.h"

// Light outer lines top and left, dark outer lines bottom and right, mid-grey inner lines bottom
// and right. The dark strips come after the light ones, so the two shared corners end up dark.
void DrawRaisedBorder(TDrawList& d, int x, int y, int w, int h) {
  d.FillRect(x, y, w, 1, clBtnHighlight);
  d.FillRect(x, y, 1, h, clBtnHighlight);
  d.FillRect(x, y + h - 1, w, 1, clDarkShadow);
  d.FillRect(x + w - 1, y, 1, h, clDarkShadow);
  d.FillRect(x + 1, y + h - 2, w - 2, 1, clBtnShadow);
  d.FillRect(x + w - 2, y + 1, 1, h - 2, clBtnShadow);
}

// This mirrors the raised border: shadow outside and dark inside along top and left, highlight
// outside and face inside along bottom and right.
void DrawSunkenBorder(TDrawList& d, int x, int y, int w, int h) {
  d.FillRect(x, y, w, 1, clBtnShadow);
  d.FillRect(x, y, 1, h, clBtnShadow);
  d.FillRect(x + 1, y + 1, w - 2, 1, clDarkShadow);
  d.FillRect(x + 1, y + 1, 1, h - 2, clDarkShadow);
  d.FillRect(x, y + h - 1, w, 1, clBtnHighlight);
  d.FillRect(x + w - 1, y, 1, h, clBtnHighlight);
  d.FillRect(x + 1, y + h - 2, w - 2, 1, clBtnFace);
  d.FillRect(x + w - 2, y + 1, 1, h - 2, clBtnFace);
}

// Lights every second pixel along each edge, starting at the corner. For w = 5, the top row gets
// pixels 0, 2 and 4.
void DrawFocusRect(TDrawList& d, int x, int y, int w, int h, uint32_t rgb) {
  for (int i = 0; i < w; i += 2) {
    d.FillRect(x + i, y, 1, 1, rgb);
    d.FillRect(x + i, y + h - 1, 1, 1, rgb);
  }
  for (int i = 0; i < h; i += 2) {
    d.FillRect(x, y + i, 1, 1, rgb);
    d.FillRect(x + w - 1, y + i, 1, 1, rgb);
  }
}

void DrawCaption(TDrawList& d, int x, int y, const TFont& font, const std::string& text,
                 bool enabled) {
  if (enabled) {
    d.Text(x, y, font, text);
    return;
  }
  // A highlight copy one pixel down and right, with grey over it at the true place, leaves a light
  // edge below and right of the text.
  TFont grey = font;
  grey.Color = clBtnHighlight;
  d.Text(x + 1, y + 1, grey, text);
  grey.Color = clGrayText;
  d.Text(x, y, grey, text);
}

// Half a blink period: the caret shows for 530 ms, then hides for 530 ms.
static const long long CaretBlinkMs = 530;

bool CaretVisibleNow() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Even slices are visible. At ms 1000, 1000 / 530 = 1, so the caret is hidden.
  return (ms / CaretBlinkMs) % 2 == 0;
}

int MsUntilCaretBlink() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // At ms 1000, 1000 % 530 = 470, so the result is 60 + 1 = 61. The extra 1 ends the wait just
  // past the flip, and the result is never 0.
  return (int)(CaretBlinkMs - ms % CaretBlinkMs) + 1;
}

// Place, size, visibility, enabled state and font all go in, so changing any of them changes the
// hash.
uint64_t BaseControlHash(const TControl& c) {
  THasher h;
  h.Add((uint64_t)c.Left);
  h.Add((uint64_t)c.Top);
  h.Add((uint64_t)c.Width);
  h.Add((uint64_t)c.Height);
  h.Add((uint64_t)c.Visible);
  h.Add((uint64_t)c.Enabled());
  h.Add((uint64_t)c.Font.Height);
  h.Add((uint64_t)c.Font.Bold);
  h.Add((uint64_t)c.Font.FixedPitch);
  h.Add((uint64_t)c.Font.Color);
  return h.Value;
}
