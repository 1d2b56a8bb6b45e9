/*
 * Opens the game window and its OpenGL context after saving the desktop's mode, then applies the
 * fixed GL state; the remaining functions switch, delete and swap that single context.
 * DisplaySetup must succeed before the others do anything useful.
 */
#include "render/display.h"

#include <GL/gl.h>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "render/fixed_state.h"
#include "core/errors.h"
#include "core/game_state.h"

int32_t SavedScreenWidth = 0;
int32_t SavedScreenHeight = 0;
int32_t SavedScreenDepth = 0;
void* RenderContext = nullptr;

void DisplaySetup() {
  // Saved before the game window opens, so the desktop's own mode is what gets kept.
  TDisplayMode found = GetCurrentDisplayMode();
  SavedScreenWidth = found.Width;
  SavedScreenHeight = found.Height;
  SavedScreenDepth = found.BitsPerPixel;

  // Whatever mode the system grants, the game goes on; only a missing window or context
  // stops it, since nothing could be drawn at all.
  TDisplayMode wanted;
  // Only a request; the mode actually granted may differ, and the game carries on with it.
  wanted.Width = 800;
  wanted.Height = 600;
  wanted.BitsPerPixel = 16;
  wanted.RefreshRate = 75;
  if (!OpenGameWindow(wanted, Application.Title()))
    throw GameError("The game window could not be opened.");
  RenderContext = CreateRenderContext();
  if (!RenderContext || !MakeRenderContextCurrent(RenderContext))
    throw GameError("The graphics card gave no OpenGL drawing context for the game window.");

  ShowCursor(false);
  // Needs the context made current just above, since the GL calls apply to the current context.
  SetFixedGLState();
}

void ReleaseContext() { ReleaseRenderContext(); }

void MakeContextCurrent() {
  if (RenderContext) MakeRenderContextCurrent(RenderContext);
}

void DeleteContext() {
  if (!RenderContext) return;
  DeleteRenderContext(RenderContext);
  // Cleared, so a second DeleteContext and any later MakeContextCurrent do nothing.
  RenderContext = nullptr;
}

void SwapGameBuffers() {
  SwapGameWindow();
}
