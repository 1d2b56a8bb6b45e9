/*
 * Packs bit fields most significant bit first into a byte string, with BitCount as the write
 * cursor. Writers only OR ones into bytes that resizing filled with zeros, so skipped bits stay
 * zero. GetBits reads back the same order.
 */
#include "twinvq/vqf_bits.h"

void PutBits(VqfBitWriter& w, uint32_t value, int bits) {
  size_t need = size_t((w.BitCount + bits + 7) >> 3);
  if (need > w.Bytes.size()) w.Bytes.resize(need, '\0');
  for (int i = bits - 1; i >= 0; i--) {
    int64_t byte = w.BitCount >> 3;
    // Bit 0 of a byte is mask 0x80: at BitCount 10 the bit goes to byte 1 under mask 0x20.
    if ((value >> i) & 1) w.Bytes[byte] = char(uint8_t(w.Bytes[byte]) | (0x80 >> (w.BitCount & 7)));
    w.BitCount++;
  }
}

void PutBitArray(VqfBitWriter& w, const uint8_t* bits, size_t count) {
  w.Bytes.resize(size_t((w.BitCount + int64_t(count) + 7) >> 3), '\0');
  char* out = w.Bytes.data();
  int64_t at = w.BitCount;
  for (size_t i = 0; i < count; i++, at++)
    if (bits[i]) out[at >> 3] = char(uint8_t(out[at >> 3]) | (0x80 >> (at & 7)));
  w.BitCount = at;
}

void PutZeroBits(VqfBitWriter& w, int64_t bits) {
  w.BitCount += bits;
  w.Bytes.resize(size_t((w.BitCount + 7) >> 3), '\0');
}

uint32_t GetBits(const std::string& bytes, int64_t at, int bits) {
  uint32_t v = 0;
  for (int i = 0; i < bits; i++, at++) {
    int64_t byte = at >> 3;
    int bit = byte < int64_t(bytes.size()) ? (uint8_t(bytes[byte]) >> (7 - (at & 7))) & 1 : 0;
    v = (v << 1) | uint32_t(bit);
  }
  return v;
}
