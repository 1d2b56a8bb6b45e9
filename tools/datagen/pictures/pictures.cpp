// The list of every JPEG picture the game opens, how each is made, and its checks.
#include "pictures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture_jpeg.h"
#include "pictures_parts.h"

namespace {

// The role picks the JPEG options and decides which checks CheckOne runs.
enum class Role {
  Screen,    // drawn unscaled on a form
  Keyed,     // drawn with its bottom-left colour left out
  Texture,   // opaque texture of the 3D views
  Additive,  // texture added to the picture: its edges must be black
};

// Width and height are the sizes the game requires; make builds the canvas when the file is
// written.
struct PictureFile {
  const char* name;
  int width, height;
  Role role;
  std::function<Canvas()> make;
};

const std::vector<PictureFile>& Pictures() {
  // Built once. WritePictures, CheckPictures and the placement check all rely on this list, and
  // every sprite and screen named in SpritePlacements appears in it.
  static const std::vector<PictureFile> files = {
      {"menue3.jpg", 800, 600, Role::Screen, [] { return MakeMenuPicture(MenuSky::Calm); }},
      {"menue1.jpg", 800, 600, Role::Screen, [] { return MakeMenuPicture(MenuSky::Flash); }},
      {"menue4.jpg", 800, 600, Role::Screen, [] { return MakeMenuPicture(MenuSky::Afterglow); }},
      {"menue2.jpg", 50, 61, Role::Keyed, MakeSelector},
      {"menue5.jpg", 800, 600, Role::Screen, MakeLevelMapBackground},
      {"menue6.jpg", 800, 600, Role::Screen, MakeCreditsBackground},
      {"menue7.jpg", 57, 73, Role::Keyed, [] { return MakeArrow(true); }},
      {"menue8.jpg", 57, 73, Role::Keyed, [] { return MakeArrow(false); }},
      {"fame.jpg", 800, 600, Role::Screen, MakeResultBackground},
      {"loading.jpg", 800, 600, Role::Screen, MakeLoadingPicture},
      {"fluss.jpg", 256, 256, Role::Texture, MakeSummerLand},
      {"flusswinter.jpg", 256, 256, Role::Texture, MakeWinterLand},
      {"water.jpg", 256, 256, Role::Texture, MakeWater},
      {"smoke.jpg", 128, 128, Role::Additive, MakeSmoke},
      {"flocke.jpg", 64, 64, Role::Additive, MakeSnowflake},
      {"osd.jpg", 1024, 512, Role::Additive, MakeOsd},
      {"intro1.jpg", 512, 512, Role::Additive, [] { return MakeIntroCard(1); }},
      {"intro2.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(2); }},
      {"intro3.jpg", 512, 512, Role::Additive, [] { return MakeIntroCard(3); }},
      {"intro4.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(4); }},
      {"intro5.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(5); }},
      {"intro6.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(6); }},
      {"intro7.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(7); }},
      {"intro8.jpg", 512, 256, Role::Additive, [] { return MakeIntroCard(8); }},
  };
  return files;
}

JpegOptions OptionsFor(Role role) {
  switch (role) {
    // Keyed pictures alone get the first value 100; Texture alone has the second value false.
    case Role::Keyed: return {100, true};  // the key must decode flat right up to the art
    case Role::Screen: return {92, true};
    case Role::Texture: return {90, false};
    case Role::Additive: return {92, true};
  }
  // Reached only for a value outside the four enumerators; it returns default options.
  return {};
}

// v & (v - 1) clears the lowest set bit, so it is zero only when one bit is set: 256 passes and
// 600 fails. v > 0 rules out zero.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// How far a decoded border may stray from the colour it should have.
const int kBorderTolerance = 12;

// The largest single-channel difference: (10,20,30) against (14,12,30) gives 8.
int Distance(const uint8_t* a, const uint8_t* b) {
  int worst = 0;
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
  return worst;
}

// The largest distance of any outermost pixel from `reference`.
int BorderDeviation(const DecodedJpeg& image, const uint8_t* reference) {
  int worst = 0;
  // Pixels are packed row by row, three bytes each.
  auto at = [&](int x, int y) { return image.rgb.data() + ((size_t)y * image.width + x) * 3; };
  for (int x = 0; x < image.width; ++x) {
    worst = std::max(worst, Distance(at(x, 0), reference));
    worst = std::max(worst, Distance(at(x, image.height - 1), reference));
  }
  for (int y = 0; y < image.height; ++y) {
    worst = std::max(worst, Distance(at(0, y), reference));
    worst = std::max(worst, Distance(at(image.width - 1, y), reference));
  }
  return worst;
}

std::string Size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

void CheckOne(const std::string& dataDir, const PictureFile& file,
              std::vector<std::string>& problems) {
  std::string path = dataDir + "/" + file.name;
  DecodedJpeg image;
  std::string reason;
  if (!ReadJpeg(path, image, reason)) {
    problems.push_back(reason);
    return;
  }
  // A wrong size ends the check, so the border tests never run on a mis-sized picture.
  if (image.width != file.width || image.height != file.height) {
    problems.push_back("Picture " + path + " is " + Size(image.width, image.height) +
                       " pixels; the game needs " + Size(file.width, file.height) + ".");
    return;
  }
  // Additive pictures count as textures, so they get both the power-of-two test and the
  // black-border test.
  bool texture = file.role == Role::Texture || file.role == Role::Additive;
  if (texture && (!PowerOfTwo(image.width) || !PowerOfTwo(image.height)))
    problems.push_back("Texture " + path + " is " + Size(image.width, image.height) +
                       ", not a power of two on both sides.");
  if (file.role == Role::Keyed) {
    // The key is the bottom-left pixel, the first pixel of the last row.
    const uint8_t* key = image.rgb.data() + (size_t)(image.height - 1) * image.width * 3;
    if (BorderDeviation(image, key) > kBorderTolerance)
      problems.push_back("Picture " + path +
                         " has art or noise on its border, so its key colour is not flat.");
  }
  if (file.role == Role::Additive) {
    const uint8_t black[3] = {0, 0, 0};
    if (BorderDeviation(image, black) > kBorderTolerance)
      problems.push_back("Picture " + path +
                         " is drawn additively but its border is not black, so its edges show.");
  }
}

// A sprite's background pixels must match what the screen shows under them, so that
// pixels the key test misses are invisible.
void CheckPlacement(const std::string& dataDir, const SpritePlacement& place,
                    std::vector<std::string>& problems) {
  DecodedJpeg sprite, screen;
  std::string reason;
  // Failures are skipped silently because CheckOne has already reported both files.
  if (!ReadJpeg(dataDir + "/" + place.sprite, sprite, reason) ||
      !ReadJpeg(dataDir + "/" + place.screen, screen, reason))
    return;  // already reported
  // A sprite that would reach past the screen's right or bottom edge is not compared.
  if (place.x + sprite.width > screen.width || place.y + sprite.height > screen.height) return;
  const uint8_t* key = sprite.rgb.data() + (size_t)(sprite.height - 1) * sprite.width * 3;
  int worst = 0;
  for (int y = 0; y < sprite.height; ++y)
    for (int x = 0; x < sprite.width; ++x) {
      const uint8_t* s = sprite.rgb.data() + ((size_t)y * sprite.width + x) * 3;
      // Pixels more than 12 from the key on any channel count as art; only background pixels are
      // compared with the screen beneath them.
      if (Distance(s, key) > kBorderTolerance) continue;  // art
      const uint8_t* under =
          screen.rgb.data() + ((size_t)(place.y + y) * screen.width + place.x + x) * 3;
      worst = std::max(worst, Distance(s, under));
    }
  if (worst > kBorderTolerance)
    problems.push_back("Picture " + dataDir + "/" + place.sprite + " has a background that differs from " +
                       place.screen + " where it is drawn at " + std::to_string(place.x) + "," +
                       std::to_string(place.y) + ", so its edges would show.");
}

}  // namespace

std::vector<SpritePlacement> SpritePlacements() {
  // The list holds three entries per menu item, one for each menu picture, plus the two arrows on
  // the level map.
  std::vector<SpritePlacement> list;
  for (const char* screen : {"menue3.jpg", "menue1.jpg", "menue4.jpg"})
    for (const TScreenRect& item : MenuItemRects)
      list.push_back({"menue2.jpg", screen, SelectorLeft, item.Top});
  list.push_back({"menue7.jpg", "menue5.jpg", NextArrowSpot.X, NextArrowSpot.Y});
  list.push_back({"menue8.jpg", "menue5.jpg", PrevArrowSpot.X, PrevArrowSpot.Y});
  return list;
}

void WritePictures(const std::string& dataDir) {
  // Missing parent directories are created; an existing directory is accepted.
  std::filesystem::create_directories(dataDir);
  for (const PictureFile& file : Pictures())
    WriteJpeg(dataDir + "/" + file.name, file.make(), OptionsFor(file.role));
}

void CheckPictures(const std::string& dataDir, std::vector<std::string>& problems) {
  // Per-file checks run first, then the placements. Problems are only appended, never cleared.
  for (const PictureFile& file : Pictures()) CheckOne(dataDir, file, problems);
  for (const SpritePlacement& place : SpritePlacements()) CheckPlacement(dataDir, place, problems);
}
