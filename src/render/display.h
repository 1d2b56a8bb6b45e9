#pragma once
// Display mode, rendering context and the fixed OpenGL state (the menu window's
// creation), and the race frame.
#include <cstdint>

// The desktop's mode found at start, restored at shut-down.
extern int32_t SavedScreenWidth;
extern int32_t SavedScreenHeight;
extern int32_t SavedScreenDepth;
// The one OpenGL rendering context (an SDL_GLContext).
extern void* RenderContext;

void DisplaySetup();   // FormCreate of the menu window
void ReleaseContext();
void MakeContextCurrent();
void DeleteContext();
void SwapGameBuffers();
void RaceFrame();
