#include "twinvq/vqf_bits.h"

void PutBits(VqfBitWriter& w, uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; i--) {
    int64_t byte = w.BitCount >> 3;
    if (byte >= int64_t(w.Bytes.size())) w.Bytes.push_back('\0');
    if ((value >> i) & 1) w.Bytes[byte] = char(uint8_t(w.Bytes[byte]) | (0x80 >> (w.BitCount & 7)));
    w.BitCount++;
  }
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
