#pragma once
// The generator's pictures as JPEG files, through the game's JPEG codec.
#include <cstdint>
#include <string>
#include <vector>

#include "picture_canvas.h"

struct JpegOptions {
  int quality = 90;
  bool fullChroma = false;  // 4:4:4, for keyed sprites and fine lettering
};

// Throws an error naming the file when it cannot be written.
void WriteJpeg(const std::string& path, const Canvas& canvas, JpegOptions options);

struct DecodedJpeg {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top first
};

// False, with a sentence naming the file, when the file is missing or not a decodable
// JPEG picture, or when the decoder warns of any corrupt data (a file cut short, a broken
// stream): a file of the data set must decode cleanly.
bool ReadJpeg(const std::string& path, DecodedJpeg& out, std::string& reason);
