#pragma once
// The makers of the single pictures, one family per source file.
#include <algorithm>

#include "picture_canvas.h"
#include "picture_widgets.h"
#include "screens/screen_layout.h"

// The part of a screen's hit rectangle that lies on its 800 x 600 picture.
inline PixelRect OnPicture(const TScreenRect& r) {
  return {r.Left, r.Top, std::min(r.Right, 799), std::min(r.Bottom, 599)};
}
// What a picture of the given size covers where a screen draws it.
inline PixelRect Covered(TScreenSpot at, int width, int height) {
  return {at.X, at.Y, at.X + width - 1, at.Y + height - 1};
}

// The keyed sprites leave out the colour of their bottom-left pixel. The screens paint
// exactly that colour, flat, wherever a sprite is drawn, so a background pixel that JPEG
// moved a step away from the key still matches what lies under it.
extern const Rgb kSelectorGround;  // menu panel behind the selector, x 550..599
extern const Rgb kArrowGround;     // level-map panel behind the two arrows

// Screens, 800 x 600.
enum class MenuSky { Calm, Flash, Afterglow };
Canvas MakeMenuPicture(MenuSky sky);
Canvas MakeLevelMapBackground();
Canvas MakeCreditsBackground();
Canvas MakeResultBackground();
Canvas MakeLoadingPicture();

// Keyed sprites.
Canvas MakeSelector();
Canvas MakeArrow(bool pointsRight);

// Textures.
Canvas MakeSummerLand();
Canvas MakeWinterLand();
Canvas MakeWater();
Canvas MakeSmoke();
Canvas MakeSnowflake();
Canvas MakeOsd();

// Intro title cards, 1..8, additive on black.
Canvas MakeIntroCard(int number);
