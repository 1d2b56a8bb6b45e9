// The pictures written by the data generator, decoded the way the game decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pictures/pictures.h"
#include "platform/jpeg_codec.h"
#include "screens/screen_layout.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return rgb.data() + ((size_t)y * width + x) * 3; }
  int Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
  }
};

// False when the game would refuse the file.
bool Decode(const fs::path& path, Picture& out) {
  try {
    TBitmap picture = DecodeJpegFile(path.string());
    out.width = picture.Width;
    out.height = picture.Height;
    out.rgb = std::move(picture.Pixels);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

enum class Use { Screen, Keyed, Texture, Additive };

struct Expected {
  const char* file;
  int width, height;
  Use use;
};

// Every picture the game opens. Textures must be powers of two for OpenGL 1.1; the
// selector is drawn at x 550 in front of items that start at x 600.
const Expected kPictures[] = {
    {"menue1.jpg", 800, 600, Use::Screen},     {"menue2.jpg", 50, 61, Use::Keyed},
    {"menue3.jpg", 800, 600, Use::Screen},     {"menue4.jpg", 800, 600, Use::Screen},
    {"menue5.jpg", 800, 600, Use::Screen},     {"menue6.jpg", 800, 600, Use::Screen},
    {"menue7.jpg", 57, 73, Use::Keyed},        {"menue8.jpg", 57, 73, Use::Keyed},
    {"fame.jpg", 800, 600, Use::Screen},       {"loading.jpg", 800, 600, Use::Screen},
    {"fluss.jpg", 256, 256, Use::Texture},     {"flusswinter.jpg", 256, 256, Use::Texture},
    {"water.jpg", 256, 256, Use::Texture},     {"smoke.jpg", 128, 128, Use::Additive},
    {"flocke.jpg", 64, 64, Use::Additive},     {"osd.jpg", 1024, 512, Use::Additive},
    {"intro1.jpg", 512, 512, Use::Additive},   {"intro2.jpg", 512, 256, Use::Additive},
    {"intro3.jpg", 512, 512, Use::Additive},   {"intro4.jpg", 512, 256, Use::Additive},
    {"intro5.jpg", 512, 256, Use::Additive},   {"intro6.jpg", 512, 256, Use::Additive},
    {"intro7.jpg", 512, 256, Use::Additive},   {"intro8.jpg", 512, 256, Use::Additive},
};

// Runs the generator into data/ of the scratch directory and returns that directory.
fs::path Generate(const ScratchDir& scratch, bool titleMusic = false) {
  fs::path root = scratch.path;
  fs::path data = root / "data";
  std::string command = std::string(VONTEL_BINARY_DIR) + "/bin/datagen " +
                        (titleMusic ? "" : "--no-title-music ") + data.string() +
                        " > " + (root / "datagen.log").string() + " 2>&1";
  int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  return data;
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Distance(const unsigned char* a, const unsigned char* b) {
  int worst = 0;
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
  return worst;
}

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

void ExpectKeyed(const Picture& p) {
  // The bottom-left pixel is the colour left out: the whole border must decode to it, so
  // the sprite shows no frame, and the art must stand out from it.
  const unsigned char* key = p.At(0, p.height - 1);
  for (int x = 0; x < p.width; ++x) {
    EXPECT_LE(Distance(p.At(x, 0), key), 8) << "top, x " << x;
    EXPECT_LE(Distance(p.At(x, p.height - 1), key), 8) << "bottom, x " << x;
  }
  for (int y = 0; y < p.height; ++y) {
    EXPECT_LE(Distance(p.At(0, y), key), 8) << "left, y " << y;
    EXPECT_LE(Distance(p.At(p.width - 1, y), key), 8) << "right, y " << y;
  }
  int art = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) art += Distance(p.At(x, y), key) > 80;
  EXPECT_GT(art, p.width * p.height / 8) << "the sprite is nearly empty";
}

void ExpectBlackBorder(const Picture& p) {
  int worst = 0;
  for (int x = 0; x < p.width; ++x)
    worst = std::max({worst, p.Luma(x, 0), p.Luma(x, p.height - 1)});
  for (int y = 0; y < p.height; ++y)
    worst = std::max({worst, p.Luma(0, y), p.Luma(p.width - 1, y)});
  EXPECT_LE(worst, 10) << "added to the scene, a lit border would show the quad's edges";
}

struct Button {
  const char* file;
  TScreenRect hit;  // the hit rectangle the screen tests
  bool rimOnRight;  // the quit button: its left edge is the back button's
};

// Each hit rectangle carries a button: its rim lies on the rectangle's top and left (for
// the quit button, right) edges, clearly brighter than the picture just outside. The
// menu's buttons are on the menu picture and on both lightning frames.
std::vector<Button> Buttons() {
  std::vector<Button> list;
  for (const char* menu : {"menue3.jpg", "menue1.jpg", "menue4.jpg"})
    for (const TScreenRect& item : MenuItemRects) list.push_back({menu, item, false});
  list.push_back({"menue5.jpg", LevelMapBackRect, false});
  list.push_back({"menue5.jpg", OptionsBackRect, false});
  list.push_back({"menue6.jpg", CreditsBackRect, false});
  list.push_back({"menue6.jpg", CreditsQuitRect, true});
  list.push_back({"fame.jpg", ResultBackRect, false});
  return list;
}

}  // namespace

TEST(Pictures, KeyedSpritesMatchTheScreenUnderThem) {
  // A background pixel of a sprite that JPEG moved off the exact key is drawn; it must
  // then look like the screen under it, so the sprite shows no edge or speckle.
  ScratchDir scratch("pictures-keys");
  fs::path data = Generate(scratch);
  std::vector<SpritePlacement> placements = SpritePlacements();
  EXPECT_EQ(placements.size(), 11u) << "the selector at three items on three pictures, two arrows";
  for (const SpritePlacement& place : placements) {
    SCOPED_TRACE(place.sprite + " on " + place.screen + " at " +
                 std::to_string(place.x) + "," + std::to_string(place.y));
    Picture sprite, screen;
    ASSERT_TRUE(Decode(data / place.sprite, sprite));
    ASSERT_TRUE(Decode(data / place.screen, screen));
    ASSERT_LE(place.x + sprite.width, screen.width);
    ASSERT_LE(place.y + sprite.height, screen.height);
    const unsigned char* key = sprite.At(0, sprite.height - 1);
    int background = 0, worst = 0;
    for (int y = 0; y < sprite.height; ++y)
      for (int x = 0; x < sprite.width; ++x) {
        if (Distance(sprite.At(x, y), key) > 4) continue;
        ++background;
        worst = std::max(worst, Distance(sprite.At(x, y), screen.At(place.x + x, place.y + y)));
      }
    EXPECT_GT(background, sprite.width * sprite.height / 4);
    EXPECT_LE(worst, 8);
  }
}

TEST(Pictures, EveryPictureDecodesWithTheSizeAndBorderItsUseNeeds) {
  ScratchDir scratch("pictures-sizes");
  fs::path data = Generate(scratch);
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.file);
    Picture p;
    ASSERT_TRUE(Decode(data / e.file, p)) << "missing or not a JPEG picture";
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
    if (p.width != e.width || p.height != e.height) continue;
    if (e.use == Use::Texture || e.use == Use::Additive) {
      EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height));
    }
    if (e.use == Use::Keyed) ExpectKeyed(p);
    if (e.use == Use::Additive) ExpectBlackBorder(p);
  }

  Picture selector;
  ASSERT_TRUE(Decode(data / "menue2.jpg", selector));
  EXPECT_LE(SelectorLeft + selector.width, MenuItemRects[0].Left)
      << "the selector would cover the item's button";
  EXPECT_GE(selector.height, 40);

  // Only the top eighth of the display strip reaches the screen: the art must be there.
  Picture osd;
  ASSERT_TRUE(Decode(data / "osd.jpg", osd));
  int bandMax = 0, belowMax = 0;
  const int bandRows = osd.height * 12 / 100;
  for (int y = 0; y < osd.height; ++y)
    for (int x = 0; x < osd.width; ++x) {
      int& brightest = y < bandRows ? bandMax : belowMax;
      brightest = std::max(brightest, osd.Luma(x, y));
    }
  EXPECT_GT(bandMax, 150);
  EXPECT_LE(belowMax, 10);

  for (const Button& b : Buttons()) {
    const TScreenRect& r = b.hit;
    SCOPED_TRACE(std::string(b.file) + " button at " + std::to_string(r.Left) + "," +
                 std::to_string(r.Top));
    Picture p;
    ASSERT_TRUE(Decode(data / b.file, p));
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + std::min(r.Bottom, 599)) / 2;
    EXPECT_GT(p.Luma(cx, r.Top + 1), p.Luma(cx, r.Top - 6) + 60) << "top edge";
    int inside = b.rimOnRight ? r.Right - 1 : r.Left + 1;
    int outside = b.rimOnRight ? r.Right + 6 : r.Left - 6;
    EXPECT_GT(p.Luma(inside, cy), p.Luma(outside, cy) + 60) << "side edge";
  }
}

TEST(Pictures, TwoRunsWriteIdenticalPictures) {
  ScratchDir one("pictures-first"), two("pictures-second");
  fs::path first = Generate(one), second = Generate(two);
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.file);
    std::vector<char> a = Bytes(first / e.file), b = Bytes(second / e.file);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
  }
}

TEST(Pictures, CheckNamesTheFileOfABrokenPicture) {
  ScratchDir scratch("pictures-check");
  fs::path data = Generate(scratch);
  fs::path log = data.parent_path() / "check.log";
  auto check = [&] {
    std::string command = std::string(VONTEL_BINARY_DIR) + "/bin/datagen --check " +
                          data.string() + " > " + log.string() + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    return std::make_pair(status, std::string(std::istreambuf_iterator<char>(in), {}));
  };
  // Other parts of the data set are checked too; only the pictures matter here.
  auto complaint = [&](const std::string& output, const char* file) {
    return output.find((data / file).string()) != std::string::npos;
  };

  struct Breakage {
    const char* victim;
    const char* how;  // "cut": keep only the first bytes; else the file copied over it
  };
  const Breakage breakages[] = {
      {"menue2.jpg", "cut"},        // does not decode
      {"fluss.jpg", "menue3.jpg"},  // a texture of the wrong size
      {"menue7.jpg", "menue3.jpg"}, // an arrow of the wrong size
      {"intro4.jpg", "cut"},
  };
  // The check is slow (it drives every level), so all breakages go into one run.
  std::string before = check().second;
  for (const Breakage& b : breakages) {
    ASSERT_FALSE(complaint(before, b.victim)) << b.victim << " was reported before it broke";
    fs::path victim = data / b.victim;
    if (std::string(b.how) == "cut")
      fs::resize_file(victim, 300);
    else
      fs::copy_file(data / b.how, victim, fs::copy_options::overwrite_existing);
  }
  auto [status, output] = check();
  EXPECT_NE(status, 0);
  for (const Breakage& b : breakages)
    EXPECT_TRUE(complaint(output, b.victim)) << b.victim << " is not named in:\n" << output;
}
