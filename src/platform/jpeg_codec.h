#pragma once
// JPEG files to and from 24-bit pixels. The game decodes its pictures with it, the data
// generator encodes them and checks what it wrote, and the tests write their own.
#include <string>

#include "platform/bitmap.h"

enum class TJpegDamage {
  CutShortFails,    // a file cut short is refused; other damage keeps what decodes
  AnyDamageFails,   // any warning of corrupt data is refused
};

// Decodes a JPEG file at full size. Throws FileError naming the file when it is missing,
// unreadable, too large, damaged as `damage` says, or not a 3-colour JPEG picture.
TBitmap DecodeJpegFile(const std::string& path,
                       TJpegDamage damage = TJpegDamage::CutShortFails);

struct TJpegQuality {
  int Quality = 90;         // 1..100
  bool FullChroma = false;  // colour at full resolution (4:4:4), for keyed sprites and lettering
};

// Encodes the picture (optimised Huffman tables). Throws FileError naming the file when
// it cannot be written.
void EncodeJpegFile(const std::string& path, const TBitmap& picture, TJpegQuality quality);
