#include <string>
#include <vector>

#include "check_data.h"
#include "common/level_io.h"
#include "core/config.h"
#include "core/file_read.h"

namespace {
// A number line as the game's configuration reader converts it.
bool WholeNumber(const std::string& path, int lineNumber, const std::string& s, int& value) {
  // Turns the reader's exception into false, so a bad number is reported as a problem instead of
  // ending the check.
  try {
    value = ConfigInteger(s, lineNumber, path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

void CheckConfigFile(const std::string& dir, std::vector<std::string>& problems) {
  std::string path = JoinPath(dir, "vontel.cfg"), bytes;
  std::string problem = ReadFileBytes(path, ConfigFileLimit, "configuration file", bytes);
  if (!problem.empty()) {
    problems.push_back(problem);
    return;
  }
  // The game's reader first: a file it cannot read stops the game at its start.
  try {
    // The lines it returns are discarded; only whether it throws matters here.
    ReadConfigLines(ConfigLineCount, path);
  } catch (const std::exception& e) {
    problems.push_back(e.what());
    return;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // Starts true and is cleared by any LF without a CR before it, or by a last line with no LF; an
  // empty file keeps it true but fails the line count.
  bool crlf = true;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    if (i == 0 || bytes[i - 1] != '\r') crlf = false;
    // Drops the CR from the line text, so "a\r\nb" gives "a" and "b", with crlf cleared because
    // "b" has no ending.
    size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
    lines.push_back(bytes.substr(start, end - start));
    start = i + 1;
  }
  if (start < bytes.size()) {
    lines.push_back(bytes.substr(start));
    crlf = false;
  }
  if (!crlf) problems.push_back("The configuration file " + path + " has lines that do not end with CR LF.");
  if (lines.size() != 6) {
    problems.push_back("The configuration file " + path + " has " + std::to_string(lines.size()) +
                       " lines; it must have six.");
    // More than six lines are still checked line by line; fewer stop here, because lines[5] would
    // not exist.
    if (lines.size() < 6) return;
  }
  if (lines[1].size() != 1 || lines[1][0] < '0' || lines[1][0] > '3')
    problems.push_back("Line 2 of the configuration file " + path +
                       " must be one digit 0 to 3 (0 runs the setup at the first start).");
  const char* names[] = {"the particle count", "the music volume", "the effects volume"};
  const int limits[] = {300, 255, 255};
  for (int k = 0; k < 3; ++k) {
    int value = 0;
    if (!WholeNumber(path, 3 + k, lines[2 + k], value) || value < 0 || value > limits[k])
      problems.push_back("Line " + std::to_string(3 + k) + " of the configuration file " + path +
                         " should hold " + names[k] + " from 0 to " + std::to_string(limits[k]) +
                         ", but it holds \"" + lines[2 + k] + "\".");
  }
  if (lines[5] != "0" && lines[5] != "1")
    problems.push_back("Line 6 of the configuration file " + path + " must be 0 (music on) or 1 (music off).");
}
