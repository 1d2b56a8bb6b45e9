#pragma once
// The race HUD: race time beside the target, gate count and the start's countdown, drawn
// over the finished race picture in the look of the menu pictures (dark panels with
// orange corners, digits as seven-segment bars). It only reads what it is given.
#include <cstdint>
#include <string>
#include <vector>

struct HudView {
  std::string RaceTime;    // "m:ss"
  std::string TargetTime;  // "m:ss"; empty: no target shown
  bool OverTarget = false; // the race time has reached the target
  std::string Gates;       // "passed/all"
  int Countdown = 0;       // 3, 2, 1 in the start phase; 0 none
  bool Go = false;         // "GO" in the first moments after the start phase
  bool operator==(const HudView&) const = default;
};

extern bool HudShown;            // the player's choice (H, --no-hud); lasts the game
extern HudView (*RaceHudView)(); // what the race frame's HUD shows now; null: no HUD

// Layout units: the 800 x 600 picture, whatever size the 3D target has.
inline constexpr float HudWidth = 800.0f, HudHeight = 600.0f;

enum HudTone : uint8_t {
  HudPanel,      // panel ground, translucent
  HudRule,       // thin frame lines
  HudCorner,     // the orange corner marks
  HudUnlit,      // the faint bars of a digit that are off
  HudShadow,     // the shadow under the countdown's bars
  HudLit,        // lit bars of the race time, gates and countdown
  HudLitWarn,    // lit bars of the race time past the target
  HudLitCool,    // lit bars of the target time
  HudIcon,       // flag and gate post icons
};

struct HudPoint {
  float X = 0, Y = 0;
};

// One convex polygon of the HUD in layout units, with its tone; Shade runs from 0 at the
// top of its glyph to 1 at the bottom (the bars' light falls from gold to orange).
struct HudShape {
  HudTone Tone = HudPanel;
  std::vector<HudPoint> Points;
  float ShadeTop = 0, ShadeBottom = 0;
  char Glyph = 0;  // the character a bar belongs to; 0 for panels and icons
};

// The seven bars of a character as bits: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle (bit 0 = a). 0 for a blank or no glyph.
uint8_t SevenSegmentsOf(char c);

// Every shape of the HUD for the view, in drawing order.
std::vector<HudShape> HudShapes(const HudView& view);

// Draws the shapes over whatever the 3D target holds, in one batch of triangles built
// again only when the view changes; leaves the GL state as it found it.
void DrawHud(const HudView& view);
