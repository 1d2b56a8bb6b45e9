/*
 * Reads up to four font files into one ImGui atlas that is created lazily, and hands out fonts by
 * face and pixel height. The first call of any public function reads the files, adds every face at
 * four preset heights and builds the atlas. Later requests for a height not yet loaded add that
 * font and rebuild, bumping a generation counter that callers compare to know when to upload the
 * texture again. While locked, nothing is added and the closest loaded font is returned. A missing
 * file falls back to the proportional file of the same weight, then to the regular one, then to
 * ImGui's built-in font.
 */
#include "platform/forms/fonts.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <imgui.h>

#include "core/file_read.h"

namespace {

const char* const FontDir = "/usr/share/fonts/truetype/dejavu/";
const char* const FaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                  "DejaVuSansMono-Bold.ttf"};
// Heights the screens use, loaded together on first use.
const int PreloadedHeights[] = {11, 13, 16, 19};

// Windows-1252 holds Latin-1, a few Latin Extended letters and punctuation; Latin
// Extended-A also covers the East European letters of level descriptions.
const ImWchar GlyphRanges[] = {0x0020, 0x017F, 0x0192, 0x0192, 0x02C6, 0x02C7, 0x02D8, 0x02DD,
                               0x2013, 0x2044, 0x20AC, 0x20AC, 0x2122, 0x2122, 0};

// FaceData must stay alive as long as the atlas, which does not own the bytes; Fonts maps (face,
// height) to the atlas font.
struct TFontStore {
  ImFontAtlas Atlas;
  std::vector<char> FaceData[4];
  bool FaceLoaded[4] = {false, false, false, false};
  bool Tried = false;
  bool Locked = false;
  uint64_t Generation = 0;
  std::map<std::pair<int, int>, ImFont*> Fonts;  // (face, height)
};

TFontStore& Store() {
  static TFontStore* store = new TFontStore();  // lives to the end of the program
  return *store;
}

// Bit 1 is fixed pitch and bit 0 bold, matching the FaceFiles order: bold mono is 3.
int FaceOf(const TFont& font) { return (font.FixedPitch ? 2 : 0) + (font.Bold ? 1 : 0); }

void ReadFaces(TFontStore& s) {
  // Set first, so a failed read is not tried again on every later call.
  s.Tried = true;
  for (int f = 0; f < 4; f++) {
    std::string bytes;
    // A file that cannot be read leaves its slot unloaded; an empty file counts as unloaded too.
    if (ReadRegularFile(std::string(FontDir) + FaceFiles[f], FontFileLimit, bytes) !=
        TFileProblem::None)
      continue;
    s.FaceData[f].assign(bytes.begin(), bytes.end());
    s.FaceLoaded[f] = !s.FaceData[f].empty();
  }
  // Only a missing regular face is reported, since that is the case where texts fall back to the
  // built-in font.
  if (!s.FaceLoaded[0])
    std::fprintf(stderr, "The font %s%s is missing (package fonts-dejavu-core); texts use a "
                 "plain built-in font.\n", FontDir, FaceFiles[0]);
}

ImFont* AddFont(TFontStore& s, int face, int height) {
  // Bold mono (3) missing falls back to Sans Bold (3 & 1 = 1), and if that is missing too, to Sans
  // (0).
  int file = s.FaceLoaded[face] ? face : (s.FaceLoaded[face & 1] ? (face & 1) : 0);
  ImFont* font = nullptr;
  if (s.FaceLoaded[file]) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the file stays in memory for rebuilds
    config.OversampleH = 1;               // drawn at whole pixels: crisp small text
    config.OversampleV = 1;
    config.PixelSnapH = true;
    std::snprintf(config.Name, sizeof config.Name, "%s %d", FaceFiles[file], height);
    font = s.Atlas.AddFontFromMemoryTTF(s.FaceData[file].data(), (int)s.FaceData[file].size(),
                                        (float)height, &config, GlyphRanges);
  } else {
    ImFontConfig config;
    // The built-in font is scaled to the requested height.
    config.SizePixels = (float)height;
    font = s.Atlas.AddFontDefault(&config);
  }
  // Cached under the requested face even when another file served it, so the next lookup finds it
  // directly.
  s.Fonts[{face, height}] = font;
  return font;
}

void Rebuild(TFontStore& s) {
  // Every build raises Generation, so windows can tell that their uploaded font texture is out of
  // date.
  s.Atlas.Build();
  s.Generation++;
}

ImFont* Nearest(TFontStore& s, int face, int height) {
  ImFont* best = nullptr;
  int bestDistance = 1 << 30;
  for (auto& [key, font] : s.Fonts) {
    // A different face costs 1000, so any height of the same face beats every other face; face 0
    // at 14 with 13 and 16 loaded picks 13 (distance 1).
    int distance = std::abs(key.second - height) + (key.first == face ? 0 : 1000);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = font;
    }
  }
  return best;
}

void EnsurePreloaded(TFontStore& s) {
  // Runs once: Tried stays set even if no file could be read.
  if (s.Tried) return;
  ReadFaces(s);
  for (int face = 0; face < 4; face++)
    for (int height : PreloadedHeights) AddFont(s, face, height);
  Rebuild(s);
}

}  // namespace

ImFontAtlas& SharedFontAtlas() {
  TFontStore& s = Store();
  EnsurePreloaded(s);
  return s.Atlas;
}

ImFont* FontFor(const TFont& font) {
  TFontStore& s = Store();
  EnsurePreloaded(s);
  int face = FaceOf(font);
  // Heights are clamped to 4..200: a request for 2 is served at 4.
  int height = font.Height < 4 ? 4 : (font.Height > 200 ? 200 : font.Height);
  auto it = s.Fonts.find({face, height});
  if (it != s.Fonts.end()) return it->second;
  // The atlas must not change while a frame is drawn, so the nearest loaded font is used instead.
  if (s.Locked) return Nearest(s, face, height);
  ImFont* added = AddFont(s, face, height);
  // Every new height rebuilds the whole atlas.
  Rebuild(s);
  return added;
}

uint64_t FontAtlasGeneration() {
  // Called for its side effect: the first query loads and builds, so the generation it reports is
  // at least 1.
  SharedFontAtlas();
  return Store().Generation;
}

void SetFontAtlasLocked(bool locked) { Store().Locked = locked; }
