/*
 * Reads a text file whole into memory, hands it out line by line, splits lines into
 * space-separated tokens and parses numbers with a chosen decimal mark. TTextLines keeps the text,
 * the offset of the next line, the count of lines read and whether the last one was cut;
 * ReadNumber's errors name the path and line passed in, which callers take from TTextLines right
 * after ReadLine.
 */
#include "render/model_text.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/file_read.h"

// Every byte up to the space counts as blank, control characters included; bytes above 127 do not,
// since the cast makes them large.
static bool IsTrimmed(char c) { return (unsigned char)c <= ' '; }

std::string TrimText(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

void SplitTokens(const std::string& line, TTokenTable& tokens) {
  std::string rest = line;
  // The first blank is sought in the trimmed line and each later one in the trimmed rest, so runs
  // of spaces split once: "a  b c" gives "a", then rest "b c" gives "b", and "c" lands in token 2.
  size_t blank = TrimText(line).find(' ');
  int count = 0;
  while (blank != std::string::npos && blank > 0) {
    std::string trimmed = TrimText(rest);
    // Beyond the 61st token the words are still walked through, only not stored.
    if (count < TokenCount) tokens[count] = trimmed.substr(0, blank);
    ++count;
    rest = TrimText(trimmed.substr(blank + 1));
    blank = rest.find(' ');
  }
  // With no blank in the line, rest is still the untrimmed line, so token 0 keeps its surrounding
  // blanks.
  if (count < TokenCount) tokens[count] = rest;
}

TTextLines::TTextLines(const std::string& path) : path_(path) {
  int error = 0;
  TFileProblem problem = ReadRegularFile(path, ModelFileLimit, text_, &error);
  // A failure that leaves error at 0 is reported as missing, one with an error code as unreadable,
  // and any other problem in FileProblemText's words.
  if (problem == TFileProblem::Missing || (problem == TFileProblem::Unreadable && !error))
    throw FileError("The file \"" + path + "\" is missing or cannot be opened.");
  if (problem == TFileProblem::Unreadable)
    throw FileError("The file \"" + path + "\" cannot be read.");
  if (problem != TFileProblem::None) throw FileError(FileProblemText(problem, "file", path));
}

std::string TTextLines::ReadLine() {
  ++lineNumber_;
  lastCut_ = false;
  // Past the end each call still counts a line and returns it empty, so an error there names a
  // line after the last.
  if (next_ >= text_.size()) return std::string();
  size_t end = text_.find('\n', next_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(next_, end - next_);
  // After a final line with no newline, next_ lands one past the size, which AtEnd still takes as
  // the end.
  next_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The cut comes after the CR is dropped, so 255 characters followed by CR LF are not marked cut.
  if (line.size() > 255) {
    line.resize(255);
    lastCut_ = true;
  }
  return line;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape of the number and returns it rewritten with a point for strtod.
static bool NumberShape(const std::string& text, char decimalMark, std::string& plain) {
  size_t k = 0, n = text.size();
  plain.clear();
  if (k < n && (text[k] == '+' || text[k] == '-')) plain += text[k++];
  // Digits before and after the mark are counted together: "5," and ",5" pass as "5." and ".5",
  // while "," or "-" alone do not.
  size_t digits = 0;
  while (k < n && IsDigit(text[k])) { plain += text[k++]; ++digits; }
  if (k < n && text[k] == decimalMark) {
    plain += '.';
    ++k;
    while (k < n && IsDigit(text[k])) { plain += text[k++]; ++digits; }
  }
  if (digits == 0) return false;
  if (k < n && (text[k] == 'e' || text[k] == 'E')) {
    plain += 'e';
    ++k;
    if (k < n && (text[k] == '+' || text[k] == '-')) plain += text[k++];
    size_t exponentDigits = 0;
    while (k < n && IsDigit(text[k])) { plain += text[k++]; ++exponentDigits; }
    if (exponentDigits == 0) return false;
  }
  // Anything left over, such as a second mark or a letter, makes the text no number; "1,5e" fails
  // for want of exponent digits.
  return k == n;
}

float ReadNumber(const std::string& text, char decimalMark, const std::string& path, int line) {
  std::string where = "\"" + path + "\", line " + std::to_string(line) + ": ";
  std::string trimmed = TrimText(text);
  if (trimmed.empty()) throw ConvertError(where + "a number is missing.");
  std::string plain;
  if (!NumberShape(trimmed, decimalMark, plain))
    throw ConvertError(where + "\"" + trimmed + "\" is not a number.");
  // from_chars ignores the user's locale; the shape check has already fixed the mark.
  const char* first = plain.c_str() + (plain[0] == '+' ? 1 : 0);
  double value = 0;
  // from_chars starts past any leading '+', which it does not accept, and reads the point that
  // NumberShape wrote.
  auto result = std::from_chars(first, plain.c_str() + plain.size(), value);
  // Both a value from_chars cannot hold and one that is not finite once narrowed to float are
  // reported as out of range.
  if (result.ec != std::errc() || !std::isfinite((float)value))
    throw ConvertError(where + "\"" + trimmed + "\" is out of range.");
  return (float)value;
}
