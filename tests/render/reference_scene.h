#pragma once
// Fixed frames of the race and the intro in a world built here from fixed seeds: the
// same code draws the same pixels every time, so a frame can be kept as a reference
// picture and later frames compared with it.
#include <string>

#include "platform/bitmap.h"

struct TReferenceFrame {
  const char* Name;  // also the fixture's file name: tests/fixtures/<Name>.png
  void (*Pose)();    // sets the state of the frame and draws the frames before it
  void (*Draw)();    // draws the frame itself into the 3D target
};

// Race start, mid-race with spray, winter with snow, the intro at three points.
extern const TReferenceFrame ReferenceFrames[6];
// The race start with the HUD drawn over it (the frames above are drawn without it).
extern const TReferenceFrame HudReferenceFrame;

// Opens the test context and builds the world (level, textures, models), once per process.
void BuildReferenceWorld();

// Draws the frame and reads the 3D target back.
TBitmap RenderReferenceFrame(const TReferenceFrame& frame);

std::string ReferencePath(const TReferenceFrame& frame);
bool SavePng(const TBitmap& picture, const std::string& path);
bool LoadPng(const std::string& path, TBitmap& picture);

// Pixels whose channels differ at all, and the largest difference of one channel.
struct TPictureDifference {
  int DifferingPixels = 0;
  int LargestStep = 0;
};
TPictureDifference ComparePictures(const TBitmap& a, const TBitmap& b);
