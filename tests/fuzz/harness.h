#pragma once
// Helpers shared by the fuzz targets: a private working directory with a data/ folder, a
// file written from the fuzzer's bytes, and the readers' refusal that is not a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"

// A private directory (in memory-backed /dev/shm where there is one, so the writers' flushes
// cost nothing), made the working directory on the first call, with an empty data/ in it.
// Returns its path.
const std::string& FuzzWorkDir();

// Writes the bytes to `path` (relative to the working directory), replacing the file.
void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size);

// Runs `f`; a FileError or ConvertError is the reader refusing the input in words, which is
// what it should do with damaged input. Anything else escapes and is a fault.
template <typename F>
bool Refusable(F f) {
  try {
    f();
    return true;
  } catch (const FileError&) {
  } catch (const ConvertError&) {
  }
  return false;
}

// Stops the fuzzer on a broken promise of the code under test.
#define FUZZ_REQUIRE(condition) \
  do {                          \
    if (!(condition)) __builtin_trap(); \
  } while (0)
