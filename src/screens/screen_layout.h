#pragma once
// Where things stand on the 800 x 600 screens: the hit rectangles of the buttons painted
// into the background pictures, and the places where pictures are drawn over them. The
// forms react to clicks and draw with these; the data generator paints its pictures to
// match them; the tests check the pictures against them.

// A rectangle in screen pixels, borders included. A hit rectangle may reach y 600, one
// pixel below the picture.
struct TScreenRect {
  int Left, Top, Right, Bottom;
};

struct TScreenSpot {
  int X, Y;
};

// Main menu: the items leading to the level map, the options and the credits. The
// selector is drawn at the item's top, left of its button.
inline constexpr TScreenRect MenuItemRects[3] = {
    {600, 270, 750, 330},
    {600, 350, 750, 410},
    {600, 440, 750, 500},
};
inline constexpr int SelectorLeft = 550;

// Level map and options share their background; its lower left area is the way back.
inline constexpr TScreenRect LevelMapBackRect = {50, 500, 200, 600};
inline constexpr TScreenRect OptionsBackRect = {50, 500, 200, 600};
inline constexpr TScreenSpot MinimapSpot = {392, 370};
inline constexpr TScreenSpot NextArrowSpot = {700, 290};
inline constexpr TScreenSpot PrevArrowSpot = {300, 290};

// Credits: back and quit share the column x 180 (a click there does both).
inline constexpr TScreenRect CreditsBackRect = {50, 500, 180, 600};
inline constexpr TScreenRect CreditsQuitRect = {180, 500, 340, 600};

// Race result: the lower right area is the way back.
inline constexpr TScreenRect ResultBackRect = {638, 519, 800, 600};
