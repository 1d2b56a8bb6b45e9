#pragma once
// Every JPEG picture of the data set: textures and screen pictures.
#include <string>
#include <vector>

void WritePictures(const std::string& dataDir);
// Appends a sentence naming the file for every picture that is missing or wrong.
void CheckPictures(const std::string& dataDir, std::vector<std::string>& problems);

// Where a screen draws a keyed sprite over a screen picture.
struct SpritePlacement {
  std::string sprite;
  std::string screen;
  int x, y;
};
// Every such place: the selector beside each menu item on the menu picture and on both
// lightning frames (a flash redraws it), the two arrows on the level map.
std::vector<SpritePlacement> SpritePlacements();
