// The HUD's shapes: panels framed like the menu's boxes, and characters built from
// seven-segment bars with bevelled ends, the off bars faintly visible as on a display.
#include <algorithm>

#include "render/hud.h"

namespace {

const uint8_t SegA = 1, SegB = 2, SegC = 4, SegD = 8, SegE = 16, SegF = 32, SegG = 64;

// Proportions of a character of height h.
const float DigitWidth = 0.56f, BarThickness = 0.15f, BarGap = 0.025f, CharSpacing = 0.2f;
const float ColonWidth = 0.2f, SlashWidth = 0.42f;

struct Builder {
  std::vector<HudShape> Shapes;

  void Rect(HudTone tone, float x0, float y0, float x1, float y1) {
    Shapes.push_back({tone, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0, 0, 0});
  }

  // A panel of the menu's kind: dark ground, a thin steel frame, orange corner marks.
  void Panel(float x0, float y0, float x1, float y1) {
    const float rule = 1.5f, arm = 12.0f, mark = 3.0f;
    Rect(HudPanel, x0, y0, x1, y1);
    Rect(HudRule, x0, y0, x1, y0 + rule);
    Rect(HudRule, x0, y1 - rule, x1, y1);
    Rect(HudRule, x0, y0, x0 + rule, y1);
    Rect(HudRule, x1 - rule, y0, x1, y1);
    for (int corner = 0; corner < 4; ++corner) {
      float cx = corner % 2 ? x1 : x0, cy = corner / 2 ? y1 : y0;
      float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
      Rect(HudCorner, std::min(cx, cx + sx * arm), std::min(cy, cy + sy * mark),
           std::max(cx, cx + sx * arm), std::max(cy, cy + sy * mark));
      Rect(HudCorner, std::min(cx, cx + sx * mark), std::min(cy, cy + sy * arm),
           std::max(cx, cx + sx * mark), std::max(cy, cy + sy * arm));
    }
  }

  // A bar from (x0, y0) to (x1, y1), horizontal or vertical, pointed at both ends.
  void Bar(HudTone tone, char glyph, float x0, float y0, float x1, float y1, float t,
           float top, float height) {
    float h = t / 2;
    std::vector<HudPoint> p;
    if (y0 == y1)
      p = {{x0, y0}, {x0 + h, y0 - h}, {x1 - h, y0 - h}, {x1, y0}, {x1 - h, y0 + h}, {x0 + h, y0 + h}};
    else
      p = {{x0, y0}, {x0 + h, y0 + h}, {x0 + h, y1 - h}, {x0, y1}, {x0 - h, y1 - h}, {x0 - h, y0 + h}};
    float shadeTop = (std::min(y0, y1) - h - top) / height;
    float shadeBottom = (std::max(y0, y1) + h - top) / height;
    Shapes.push_back({tone, p, std::clamp(shadeTop, 0.0f, 1.0f), std::clamp(shadeBottom, 0.0f, 1.0f), glyph});
  }

  // A seven-segment character with its top left corner at (x, y); returns its width.
  float Digit(char c, float x, float y, float height, HudTone lit, bool showUnlit) {
    float w = DigitWidth * height, t = BarThickness * height, g = BarGap * height;
    float left = x + t / 2, right = x + w - t / 2;
    float top = y + t / 2, middle = y + height / 2, bottom = y + height - t / 2;
    struct Seg {
      uint8_t Bit;
      float X0, Y0, X1, Y1;
    } segs[7] = {{SegA, left + g, top, right - g, top},
                 {SegB, right, top + g, right, middle - g},
                 {SegC, right, middle + g, right, bottom - g},
                 {SegD, left + g, bottom, right - g, bottom},
                 {SegE, left, middle + g, left, bottom - g},
                 {SegF, left, top + g, left, middle - g},
                 {SegG, left + g, middle, right - g, middle}};
    uint8_t on = SevenSegmentsOf(c);
    if (showUnlit)
      for (const Seg& s : segs)
        if (!(on & s.Bit)) Bar(HudUnlit, c, s.X0, s.Y0, s.X1, s.Y1, t, y, height);
    for (const Seg& s : segs)
      if (on & s.Bit) Bar(lit, c, s.X0, s.Y0, s.X1, s.Y1, t, y, height);
    return w;
  }

  // The width Text would take.
  static float TextWidth(const std::string& text, float height, bool narrowOnes = false) {
    float width = 0;
    for (size_t k = 0; k < text.size(); ++k) {
      char c = text[k];
      width += c == ':'                  ? ColonWidth * height
               : c == '/'                ? SlashWidth * height
               : c == '1' && narrowOnes ? BarThickness * height
                                         : DigitWidth * height;
      if (k + 1 < text.size()) width += CharSpacing * height;
    }
    return width;
  }

  // A line of characters with its top left corner at (x, y); returns its width. A clock
  // keeps every digit as wide as an 8, so that it does not shift as it runs; a count with
  // narrowOnes draws a 1 as its two bars alone, so "10" does not read as "1 0".
  float Text(const std::string& text, float x, float y, float height, HudTone lit,
             bool showUnlit, bool narrowOnes = false) {
    float start = x, t = BarThickness * height;
    for (size_t k = 0; k < text.size(); ++k) {
      char c = text[k];
      if (c == ':') {
        float cx = x + ColonWidth * height / 2;
        for (float cy : {y + height * 0.3f, y + height * 0.72f}) {
          Shapes.push_back({lit, {{cx - t / 2, cy - t / 2}, {cx + t / 2, cy - t / 2},
                                  {cx + t / 2, cy + t / 2}, {cx - t / 2, cy + t / 2}},
                            (cy - t / 2 - y) / height, (cy + t / 2 - y) / height, c});
        }
        x += ColonWidth * height;
      } else if (c == '/') {
        float w = SlashWidth * height;
        Shapes.push_back({lit, {{x + w - t, y}, {x + w, y}, {x + t, y + height}, {x, y + height}},
                          0, 1, c});
        x += w;
      } else if (c == '1' && narrowOnes) {
        float g = BarGap * height, bar = x + t / 2;
        Bar(lit, c, bar, y + t / 2 + g, bar, y + height / 2 - g, t, y, height);
        Bar(lit, c, bar, y + height / 2 + g, bar, y + height - t / 2 - g, t, y, height);
        x += t;
      } else {
        x += Digit(c, x, y, height, lit, showUnlit);
      }
      if (k + 1 < text.size()) x += CharSpacing * height;
    }
    return x - start;
  }

  // A small chequered flag: the target.
  void Flag(float x, float y, float size) {
    Rect(HudIcon, x, y, x + size * 0.12f, y + size * 1.6f);  // the staff
    float cell = size / 3;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col)
        if ((row + col) % 2 == 0)
          Rect(HudIcon, x + size * 0.12f + col * cell, y + row * cell,
               x + size * 0.12f + (col + 1) * cell, y + (row + 1) * cell);
    Rect(HudRule, x + size * 0.12f, y, x + size * 0.12f + 4 * cell, y + 3 * cell);
  }

  // Two gate posts banded in orange and white standing in the water, as the gates'
  // markers stand on the river: short and apart, so they do not read as a digit.
  void GatePosts(float x, float y, float height) {
    float w = height * 0.12f, span = height * 0.5f, postHeight = height * 0.62f;
    float top = y + height - postHeight - height * 0.12f, band = postHeight / 4;
    for (float px : {x + height * 0.05f, x + height * 0.05f + span})
      for (int k = 0; k < 4; ++k)
        Rect(k % 2 ? HudIcon : HudCorner, px, top + k * band, px + w, top + (k + 1) * band);
    Rect(HudRule, x, y + height - height * 0.1f, x + height * 0.67f, y + height - height * 0.04f);
  }
};

// Sizes and places at 800 x 600.
const float Margin = 14, Padding = 12, BigDigits = 34, SmallDigits = 20;
const float CountdownDigits = 104, CountdownTop = 104;

}  // namespace

uint8_t SevenSegmentsOf(char c) {
  switch (c) {
    case '0': case 'O': return SegA | SegB | SegC | SegD | SegE | SegF;
    case '1': return SegB | SegC;
    case '2': return SegA | SegB | SegD | SegE | SegG;
    case '3': return SegA | SegB | SegC | SegD | SegG;
    case '4': return SegB | SegC | SegF | SegG;
    case '5': case 'S': return SegA | SegC | SegD | SegF | SegG;
    case '6': return SegA | SegC | SegD | SegE | SegF | SegG;
    case '7': return SegA | SegB | SegC;
    case '8': return SegA | SegB | SegC | SegD | SegE | SegF | SegG;
    case '9': return SegA | SegB | SegC | SegD | SegF | SegG;
    case '-': return SegG;
    case 'G': return SegA | SegC | SegD | SegE | SegF;
  }
  return 0;
}

std::vector<HudShape> HudShapes(const HudView& view) {
  Builder b;

  // Top left: the race time, and the target beside it under a chequered flag.
  {
    float x0 = Margin, y0 = Margin;
    float timeWidth = Builder::TextWidth(view.RaceTime, BigDigits);
    float targetWidth = view.TargetTime.empty() ? 0 : Builder::TextWidth(view.TargetTime, SmallDigits);
    float x1 = x0 + Padding + timeWidth + Padding;
    if (targetWidth > 0) x1 += 1.5f + Padding + targetWidth + Padding - 2;
    float y1 = y0 + Padding + BigDigits + Padding;
    b.Panel(x0, y0, x1, y1);
    float x = x0 + Padding;
    x += b.Text(view.RaceTime, x, y0 + Padding, BigDigits, view.OverTarget ? HudLitWarn : HudLit, true);
    if (targetWidth > 0) {
      x += Padding;
      b.Rect(HudRule, x, y0 + Padding, x + 1.5f, y1 - Padding);
      x += 1.5f + Padding - 2;
      b.Flag(x + 1, y0 + Padding - 2, 9);
      b.Text(view.TargetTime, x, y1 - Padding - SmallDigits, SmallDigits, HudLitCool, true);
    }
  }

  // Top right: the gates, passed of all, behind two gate posts.
  if (!view.Gates.empty()) {
    float gatesWidth = Builder::TextWidth(view.Gates, BigDigits, true);
    float iconWidth = BigDigits * 0.67f;
    float x1 = HudWidth - Margin, y0 = Margin;
    float x0 = x1 - Padding - iconWidth - Padding - gatesWidth - Padding;
    float y1 = y0 + Padding + BigDigits + Padding;
    b.Panel(x0, y0, x1, y1);
    b.GatePosts(x0 + Padding, y0 + Padding, BigDigits);
    b.Text(view.Gates, x0 + Padding + iconWidth + Padding, y0 + Padding, BigDigits, HudLit, true, true);
  }

  // Centre, above the boat: 3, 2, 1, then GO, on no panel so the river ahead shows
  // round it; a shadow below the bars keeps them clear over sky, snow and water alike.
  std::string big = view.Countdown > 0 ? std::string(1, (char)('0' + view.Countdown % 10))
                    : view.Go          ? "GO"
                                       : "";
  if (!big.empty()) {
    float width = Builder::TextWidth(big, CountdownDigits);
    float x = HudWidth / 2 - width / 2, top = CountdownTop;
    size_t first = b.Shapes.size();
    b.Text(big, x, top, CountdownDigits, HudLit, false);
    std::vector<HudShape> bars(b.Shapes.begin() + (long)first, b.Shapes.end());
    b.Shapes.resize(first);
    for (HudShape shadow : bars) {
      shadow.Tone = HudShadow;
      for (HudPoint& p : shadow.Points) p.X += CountdownDigits * 0.035f, p.Y += CountdownDigits * 0.035f;
      b.Shapes.push_back(shadow);
    }
    b.Shapes.insert(b.Shapes.end(), bars.begin(), bars.end());
  }
  return b.Shapes;
}
