#pragma once
#include <string>
#include <cstdint>

// Decoded picture handed to the upload: width, height, 24-bit pixels.
struct TBitmap;
uint32_t UploadTexture(const TBitmap& image);
void LoadTextures();
// The window the loading screen shows on while the textures load; the menu window
// installs it when it is made (without it nothing is shown).
struct TLoadingScreen {
  void (*Open)() = nullptr;                       // the window covers the screen
  void (*Show)(const TBitmap& picture) = nullptr;  // draws the picture and presents it
};
extern TLoadingScreen LoadingScreen;
uint32_t LoadModel(const std::string& fileName, float sx, float sy, float sz);
void LoadModels();
