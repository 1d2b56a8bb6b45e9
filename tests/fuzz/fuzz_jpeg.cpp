// Feeds arbitrary bytes to the JPEG loader as a picture file. It may refuse the file in
// words; a picture it returns has a size within the loader's limits and all its pixels.
#include <cstdint>
#include <string>

#include "harness.h"
#include "platform/bitmap.h"

static const char* const Path = "data/fuzz.jpg";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir();
  WriteFuzzFile(Path, data, size);
  TBitmap picture;
  if (!Refusable([&] { picture = LoadJpeg(Path); })) return 0;
  FUZZ_REQUIRE(picture.Width > 0 && picture.Height > 0);
  FUZZ_REQUIRE(picture.Width <= 16384 && picture.Height <= 16384);
  FUZZ_REQUIRE(picture.Pixels.size() == (size_t)picture.Width * picture.Height * 3);
  picture.TransparentColor();
  return 0;
}
