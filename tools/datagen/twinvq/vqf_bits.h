// A bit writer for VQF frames: fields are written most significant bit first, and frames
// follow each other without padding, so a frame may start in the middle of a byte.
#pragma once
#include <cstdint>
#include <string>

struct VqfBitWriter {
  std::string Bytes;
  int64_t BitCount = 0;  // bits written so far
};

// Appends the low `bits` bits of `value` (0 <= bits <= 32), highest first.
void PutBits(VqfBitWriter& w, uint32_t value, int bits);
// Appends `count` bits, one per byte of `bits` (each 0 or 1), in order.
void PutBitArray(VqfBitWriter& w, const uint8_t* bits, size_t count);
// Appends `bits` zero bits.
void PutZeroBits(VqfBitWriter& w, int64_t bits);
// Reads `bits` bits at bit offset `at` of a buffer written by PutBits (0 past its end).
uint32_t GetBits(const std::string& bytes, int64_t at, int bits);
