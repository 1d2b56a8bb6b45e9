/*
 * Bridges the canvas and the platform JPEG codec. WriteJpeg converts the canvas to 8-bit RGB and
 * encodes it with the chosen quality and chroma setting. ReadJpeg decodes with any damage treated
 * as failure and turns a thrown exception's message into the reason.
 */
#include "picture_jpeg.h"

#include <utility>

#include "platform/jpeg_codec.h"

void WriteJpeg(const std::string& path, const Canvas& canvas, JpegOptions options) {
  TBitmap picture;
  picture.Width = canvas.width;
  picture.Height = canvas.height;
  picture.Pixels = ToBytes(canvas);
  EncodeJpegFile(path, picture, {options.quality, options.fullChroma});
}

bool ReadJpeg(const std::string& path, DecodedJpeg& out, std::string& reason) {
  try {
    TBitmap picture = DecodeJpegFile(path, TJpegDamage::AnyDamageFails);
    out.width = picture.Width;
    out.height = picture.Height;
    out.rgb = std::move(picture.Pixels);
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
    return false;
  }
}
