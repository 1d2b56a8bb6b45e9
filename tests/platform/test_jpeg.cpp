// JPEG decoding of pictures written here with libjpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/bitmap.h"
#include "platform/jpeg_codec.h"
#include "core/errors.h"

namespace {

std::string TempPath(const char* name) {
  return std::string(testing::TempDir()) + "/" + std::to_string(getpid()) + "_" + name;
}

// Left half red, right half blue; quality 100 keeps flat areas close to exact.
TBitmap Halves(int w, int h) {
  TBitmap picture;
  picture.SetSize(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = picture.PixelAt(x, y);
      p[0] = x < w / 2 ? 255 : 0;
      p[2] = x < w / 2 ? 0 : 255;
    }
  return picture;
}

void WriteJpeg(const std::string& path, int w, int h) {
  EncodeJpegFile(path, Halves(w, h), {100, false});
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), bytes.size());
}

// Writes the test picture at `path` and returns its bytes with the position of the first
// segment `marker` (FF C0 frame header, FF DA scan header); the test fails without one.
std::string WrittenBytes(const std::string& path, const char* marker, size_t& at) {
  WriteJpeg(path, 64, 48);
  std::string bytes = ReadBytes(path);
  at = bytes.find(marker);
  EXPECT_NE(at, std::string::npos) << "no segment " << marker;
  return bytes;
}

std::string ErrorOf(const std::string& path) {
  try {
    LoadJpeg(path);
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Jpeg, DecodesAtFullSizeTopRowFirst) {
  std::string path = TempPath("halves.jpg");
  WriteJpeg(path, 64, 48);
  TBitmap picture = LoadJpeg(path);
  std::remove(path.c_str());
  ASSERT_EQ(picture.Width, 64);
  ASSERT_EQ(picture.Height, 48);
  ASSERT_EQ(picture.Pixels.size(), 64u * 48u * 3u);
  const uint8_t* left = picture.PixelAt(4, 4);
  const uint8_t* right = picture.PixelAt(60, 44);
  EXPECT_GT(left[0], 240);
  EXPECT_LT(left[2], 15);
  EXPECT_LT(right[0], 15);
  EXPECT_GT(right[2], 240);
  EXPECT_FALSE(picture.Transparent);
  // The transparent colour is the bottom-left pixel's.
  EXPECT_EQ(picture.TransparentColor() >> 16, picture.PixelAt(0, 47)[0]);
}

TEST(Jpeg, MissingDamagedAndForeignFilesAreErrorsNamingTheFile) {
  std::string missing = TempPath("missing.jpg");
  std::string cut = TempPath("cut.jpg");
  std::string text = TempPath("text.jpg");
  WriteJpeg(cut, 64, 48);
  WriteBytes(cut, ReadBytes(cut).substr(0, 20));  // the header alone, cut short
  {
    std::ofstream out(text);
    out << "<#Vontel ][ Config File\n";
  }
  for (const std::string& path : {missing, cut, text}) {
    std::string message = ErrorOf(path);
    EXPECT_NE(message.find(path), std::string::npos) << message;
  }
  EXPECT_NE(ErrorOf(missing).find("missing"), std::string::npos);
  EXPECT_NE(ErrorOf(text).find("not a JPEG"), std::string::npos);
  std::remove(cut.c_str());
  std::remove(text.c_str());
}

TEST(Jpeg, HeaderClaimingAHugeSizeIsRefusedBeforeDecoding) {
  std::string path = TempPath("huge.jpg");
  // The frame header: FF C0, length, precision, height, width.
  size_t sof = 0;
  std::string bytes = WrittenBytes(path, "\xff\xc0", sof);
  ASSERT_NE(sof, std::string::npos);
  bytes[sof + 5] = (char)0xEA;  // height 60000
  bytes[sof + 6] = (char)0x60;
  bytes[sof + 7] = (char)0xEA;  // width 60000
  bytes[sof + 8] = (char)0x60;
  WriteBytes(path, bytes);
  std::string message = ErrorOf(path);
  std::remove(path.c_str());
  EXPECT_NE(message.find("too large"), std::string::npos) << message;
  EXPECT_NE(message.find(path), std::string::npos) << message;
}

TEST(Jpeg, EncodedPictureDecodesCloseToItsPixelsAtEveryChromaSetting) {
  std::string path = TempPath("round.jpg");
  TBitmap original = Halves(40, 24);
  original.PixelAt(3, 20)[1] = 200;  // a green dot: full chroma keeps it green
  for (bool fullChroma : {false, true}) {
    SCOPED_TRACE(fullChroma ? "4:4:4" : "4:2:0");
    EncodeJpegFile(path, original, {95, fullChroma});
    TBitmap decoded = DecodeJpegFile(path, TJpegDamage::AnyDamageFails);
    ASSERT_EQ(decoded.Width, 40);
    ASSERT_EQ(decoded.Height, 24);
    int worst = 0;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 40; x++) {
        // Away from the blocks (16 x 16 at 4:2:0) that hold the hard edge or the dot.
        bool nearEdge = x >= 16 && x < 32;
        bool nearDot = x < 16 && y >= 16;
        if (nearEdge || nearDot) continue;
        for (int c = 0; c < 3; c++)
          worst = std::max(worst, std::abs(decoded.PixelAt(x, y)[c] - original.PixelAt(x, y)[c]));
      }
    EXPECT_LE(worst, 12);
    if (fullChroma) {
      EXPECT_GT(decoded.PixelAt(3, 20)[1], 120);
    }
  }
  std::remove(path.c_str());
}

TEST(Jpeg, DamageInsideTheStreamFailsOnlyWhereEveryWarningCounts) {
  // A byte of the entropy-coded data replaced by a marker: the game shows what decodes,
  // the data generator's check refuses the file.
  std::string path = TempPath("marker.jpg");
  size_t scan = 0;
  std::string bytes = WrittenBytes(path, "\xff\xda", scan);
  ASSERT_NE(scan, std::string::npos);
  size_t data = scan + 2 + ((unsigned char)bytes[scan + 2] << 8 | (unsigned char)bytes[scan + 3]);
  bytes[data + 40] = (char)0xff;
  bytes[data + 41] = (char)0xd0;  // a restart marker the stream does not expect
  WriteBytes(path, bytes);
  EXPECT_NO_THROW(DecodeJpegFile(path));
  try {
    DecodeJpegFile(path, TJpegDamage::AnyDamageFails);
    ADD_FAILURE() << "the damaged stream decoded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  std::remove(path.c_str());
}

TEST(Jpeg, EncodingIntoAMissingFolderIsAnErrorNamingTheFile) {
  std::string path = TempPath("no-such-folder/picture.jpg");
  try {
    EncodeJpegFile(path, Halves(8, 8), {90, false});
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST(Bitmap, EmptyPictureHasBlackTransparentColourAndSetSizeFillsBlack) {
  TBitmap empty;
  EXPECT_EQ(empty.TransparentColor(), 0u);
  TBitmap b;
  b.SetSize(3, 2);
  EXPECT_EQ(b.Pixels, std::vector<uint8_t>(18, 0));
  b.PixelAt(0, 1)[0] = 0x12;
  b.PixelAt(0, 1)[2] = 0x34;
  EXPECT_EQ(b.TransparentColor(), 0x120034u);
}
