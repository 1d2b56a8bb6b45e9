// Feeds arbitrary bytes to the configuration reader as data/vontel.cfg. Every reader of the
// file takes its lines and converts some to numbers; either may refuse the file in words.
// Writing the lines back and reading them again must give the same lines.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "core/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir();
  WriteFuzzFile(ConfigFileName, data, size);

  std::vector<std::string> lines;
  if (!Refusable([&] { lines = ReadConfigLines(ConfigLineCount); })) return 0;
  FUZZ_REQUIRE(lines.size() == (size_t)ConfigLineCount);
  for (const std::string& line : lines) {
    FUZZ_REQUIRE(line.size() <= ConfigMaxLineLength);
    FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string::npos);
  }
  // Fewer lines asked for are the first lines of the same reading.
  std::vector<std::string> first = ReadConfigLines(2);
  FUZZ_REQUIRE(first.size() == 2 && first[0] == lines[0] && first[1] == lines[1]);

  for (int n = 2; n <= ConfigLineCount; ++n) {
    int value = 0;
    if (Refusable([&] { value = ConfigInteger(lines[n - 1], n); })) {
      // A number that converts is written the same way back, up to a sign and leading zeros.
      const std::string& text = lines[n - 1];
      size_t digits = text.find_first_not_of("+-");
      FUZZ_REQUIRE(digits <= 1 && digits < text.size());
      std::string magnitude = std::to_string(value < 0 ? -(long long)value : (long long)value);
      std::string stated = text.substr(digits);
      stated.erase(0, std::min(stated.find_first_not_of('0'), stated.size() - 1));
      FUZZ_REQUIRE(stated == magnitude);
    }
  }

  std::array<std::string, ConfigLineCount> rewrite;
  for (int k = 0; k < ConfigLineCount; ++k) rewrite[k] = lines[k];
  if (!Refusable([&] { WriteConfigFile(rewrite); })) return 0;
  FUZZ_REQUIRE(ReadConfigLines(ConfigLineCount) == lines);
  return 0;
}
