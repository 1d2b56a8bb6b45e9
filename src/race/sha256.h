#pragma once
// SHA-256 (FIPS 180-4), fed in pieces; used to name a level by the bytes its race reads.
#include <cstddef>
#include <cstdint>
#include <string>

struct Sha256 {
  uint32_t State[8];
  uint64_t Length = 0;  // bytes fed so far
  uint8_t Block[64];
  size_t Filled = 0;    // bytes waiting in Block
};

void Sha256Start(Sha256& hash);
void Sha256Feed(Sha256& hash, const void* bytes, size_t count);
// Finishes the hash and returns the 32-byte digest as 64 lowercase hex digits.
std::string Sha256Hex(Sha256& hash);
std::string Sha256HexOf(const std::string& bytes);
