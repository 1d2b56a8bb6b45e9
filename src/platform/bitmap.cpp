/*
 * Sizes a three-bytes-per-pixel bitmap with every byte zeroed; negative sizes become zero.
 */
#include "platform/bitmap.h"

void TBitmap::SetSize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  Width = width;
  Height = height;
  Pixels.assign((size_t)width * height * 3, 0);
}

uint32_t TBitmap::TransparentColor() const {
  if (Width <= 0 || Height <= 0 || Pixels.size() < (size_t)Width * Height * 3) return 0;
  // The bottom-left pixel gives the colour, its first byte in the top bits.
  const uint8_t* p = PixelAt(0, Height - 1);
  return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
}
