#pragma once
// The one game window, the display mode and the OpenGL context. The game draws into an
// 800 x 600 framebuffer object; SwapGameWindow composes the visible forms over it (the
// scene form showing that picture) and presents it scaled to the window, aspect kept.
#include <string>

#include "platform/bitmap.h"

// Caps the height the 3D picture is rendered at (0: chosen from the window alone). Read
// when the context is made and at every swap.
extern int MaxRenderHeight;
// With MaxRenderHeight 0: the height also follows the time the frames of the 3D picture
// take, lower while a frame does not fit in a tick of the game clock, higher again when
// there is room (the game turns it on; drawing tests keep the size fixed).
extern bool AutoRenderHeight;

// Size of the 3D drawing target now (800 x 600 until the window asks for more).
int SceneTargetWidth();
int SceneTargetHeight();

struct TDisplayMode {
  int Width = 0, Height = 0, BitsPerPixel = 0, RefreshRate = 0;
};

// Chosen on the command line before the window opens: full screen (the default) or a
// normal, movable window of WindowedWidth x WindowedHeight.
extern bool RunWindowed;
extern int WindowedWidth, WindowedHeight;

// A window of width x height that does not fit a screen of screenWidth x screenHeight is
// made the largest 4:3 size that does; true when it was shrunk.
bool FitWindowToScreen(int& width, int& height, int screenWidth, int screenHeight);

// The desktop's mode as found now.
TDisplayMode GetCurrentDisplayMode();
// Opens the game window full screen asking for `wanted`; where the mode is refused, full
// screen at the desktop's size. With RunWindowed, a normal window instead. Returns false when no window could be made at all.
bool OpenGameWindow(const TDisplayMode& wanted, const std::string& title);
// Restores `mode` (the one found at start) and leaves full screen.
void RestoreDisplayMode(const TDisplayMode& mode);
void CloseGameWindow();
// Leaves full screen for a window of the given size (the benchmarks measure several sizes
// in one run); the 3D target follows at the next swap.
void SetGameWindowSize(int width, int height);
// Colour bits of the window's pixel format, after the mode switch.
int GameWindowColorBits();

// Context: created once on the game window (compatibility profile, double buffered,
// deepest depth offered), with the 800 x 600 drawing target bound while current.
void* CreateRenderContext();
void ReleaseRenderContext();               // no context current
bool MakeRenderContextCurrent(void* context);
void DeleteRenderContext(void* context);
// Ends a 3D frame: compose and present; the drawing target is bound again afterwards.
void SwapGameWindow();
// Reads back the last presented picture before its scaling to the window: the composed
// 800 x 600 forms, or the 3D picture when it showed alone (RGB, top row first); for tests.
void ReadScreenPixels(TBitmap& out);
// Reads back the 3D drawing target (RGB, top row first); for tests.
void ReadScenePixels(TBitmap& out);
