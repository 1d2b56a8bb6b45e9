#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

const std::string& FuzzWorkDir() {
  static std::string dir = [] {
    // The runner names a directory of its own that it removes however the target ends.
    const char* base = std::getenv("VONTEL_FUZZ_DIR");
    std::string pattern =
        (base && *base ? std::string(base)
                       : std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp")) +
        "/vontel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(pattern + "/data");
    std::filesystem::current_path(pattern);
    // The directory goes when the fuzzer ends normally.
    static std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return dir;
}

void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}
