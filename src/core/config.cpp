/*
 * Reads and writes the line-based configuration file. ReadConfigLines loads at most
 * ConfigFileLimit bytes through ReadRegularFile and splits them into a fixed number of lines.
 * ConfigInteger turns one of those lines into an int, or throws a message naming the line.
 * WriteConfigFile joins the lines with CR LF and hands them to WriteFileAtomically.
 */
#include "core/config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_read.h"

std::vector<std::string> ReadConfigLines(int count, const std::string& path) {
  std::string bytes;
  int error = 0;
  TFileProblem problem = ReadRegularFile(path, ConfigFileLimit, bytes, &error);
  // Only an Unreadable result with a recorded errno gets the errno text here; other problems are
  // worded by FileProblemText below.
  if (problem == TFileProblem::Missing || (problem == TFileProblem::Unreadable && error))
    throw FileError("Cannot open the configuration file " + path + ": " + std::strerror(error) +
                    ".");
  // A huge file is read as far as the limit: the lines asked for lie at its start.
  if (problem != TFileProblem::None && problem != TFileProblem::TooLarge)
    throw FileError(FileProblemText(problem, "configuration file", path));
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  bool atEnd = false;
  while ((int)lines.size() < count && !atEnd) {
    line.clear();
    for (;;) {
      if (pos >= bytes.size()) {
        atEnd = true;
        break;
      }
      char c = bytes[pos++];
      if (c == '\n') break;
      if (c == '\r') {
        // CR LF is one line end; a lone CR ends the line too.
        if (pos < bytes.size() && bytes[pos] == '\n') pos++;
        break;
      }
      // Characters past 255 are dropped but still consumed, so the next line starts after this
      // one's end.
      if (line.size() < ConfigMaxLineLength) line.push_back(c);
    }
    // A final line without a line end is kept: the bytes a CR LF b with count 6 give a, b and four
    // empty lines.
    if (atEnd && line.empty()) break;
    lines.push_back(line);
  }
  lines.resize(count);  // lines past the end of the file are empty
  return lines;
}

int ConfigInteger(const std::string& line, int lineNumber, const std::string& path) {
  auto fail = [&]() -> int {
    throw ConvertError("Line " + std::to_string(lineNumber) + " of " + path + " should be " +
                       "a whole number, but it reads \"" + line + "\".");
  };
  size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (i == line.size()) return fail();
  long long value = 0;
  for (; i < line.size(); i++) {
    if (line[i] < '0' || line[i] > '9') return fail();
    value = value * 10 + (line[i] - '0');
    // The bound admits INT_MAX + 1 so that -2147483648 can pass; +2147483648 then fails the range
    // check after the sign.
    if (value > (long long)INT_MAX + 1) return fail();
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return fail();
  return (int)value;
}

void WriteConfigFile(const std::array<std::string, ConfigLineCount>& lines,
                     const std::string& path) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileAtomically(path, bytes);
}
