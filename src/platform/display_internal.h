#pragma once
// What the platform's own files share about the windows: the letterbox, presenting the
// composed picture, and the window a message box belongs to.
#include <cstdint>

struct SDL_Window;

// Where the 800 x 600 picture lies in a window of the given size: scaled to fit with its
// aspect kept, centred, black bars around.
struct TLetterbox {
  int X = 0, Y = 0, Width = 800, Height = 600;
};
TLetterbox ComputeLetterbox(int windowWidth, int windowHeight);
// Window pixels to game pixels (clamped to the picture); false outside the picture.
bool WindowToGame(const TLetterbox& box, int wx, int wy, int& gx, int& gy);
// The same for the game window as it is now: window pixels (as its events give them) to
// the pixels of the 800 x 600 forms; false in the black bars.
bool WindowToFormPixels(int wx, int wy, int& fx, int& fy);

// Size the 3D picture is drawn at in a drawable of the given size: the size it is shown
// at (4:3, the letterbox) when that is larger than 800 x 600, else 800 x 600; a
// `maxHeight` above 0 caps the height (never below 600).
struct TRenderSize {
  int Width = 800, Height = 600;
};
TRenderSize ChooseRenderSize(int drawableWidth, int drawableHeight, int maxHeight);
// The height the 3D picture has at most in such a drawable (never below 600), and the size
// of a picture `height` lines high there, kept between LowestRenderHeight and that height.
int FullRenderHeight(int drawableWidth, int drawableHeight);
TRenderSize AutomaticRenderSize(int drawableWidth, int drawableHeight, int height);

bool GameWindowOpen();
SDL_Window* GameWindowHandle();
// Composes the game window's visible forms and presents them now.
void PaintGameWindowNow();
// Presents when the look of the visible forms changed since the last time.
void PaintFormsIfChanged(bool force);
// Signature of everything visible; equal signatures give equal pictures.
uint64_t ScreenSignature();
