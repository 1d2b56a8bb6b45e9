/*
 * Wraps each line from SplitLines on its own and greedily. Words are added while the joined line
 * still measures within maxWidth in the font. A word too wide by itself is cut between UTF-8
 * characters.
 */
#include "platform/forms/text_wrap.h"

#include "platform/forms/text_lines.h"

namespace {

// Bytes of the UTF-8 character starting at text[i].
size_t CharLength(const std::string& text, size_t i) {
  unsigned char c = (unsigned char)text[i];
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // A lead byte whose character runs past the end of the text takes only the bytes that are left.
  return i + n <= text.size() ? n : text.size() - i;
}

bool Fits(const TFont& font, const std::string& line, int maxWidth) {
  return TDrawList::TextWidth(font, line) <= maxWidth;
}

// A word wider than the line: as many characters a line as fit (at least one).
void SplitLongWord(const TFont& font, const std::string& word, int maxWidth,
                   std::vector<std::string>& out) {
  std::string line;
  for (size_t i = 0; i < word.size();) {
    size_t n = CharLength(word, i);
    std::string longer = line + word.substr(i, n);
    // A line is cut only when it already holds a character, so a single character wider than
    // maxWidth still gets a line.
    if (!line.empty() && !Fits(font, longer, maxWidth)) {
      out.push_back(line);
      line = word.substr(i, n);
    } else {
      line = longer;
    }
    i += n;
  }
  out.push_back(line);
}

void WrapOneLine(const TFont& font, const std::string& text, int maxWidth,
                 std::vector<std::string>& out) {
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    // Runs of blanks give empty words, which are skipped, so several spaces collapse into one.
    if (word.empty()) continue;
    std::string longer = line.empty() ? word : line + " " + word;
    if (Fits(font, longer, maxWidth)) {
      line = longer;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    line.clear();
    if (Fits(font, word, maxWidth)) {
      line = word;
    } else {
      SplitLongWord(font, word, maxWidth, out);
      // The last piece of a split word stays open, so the words after it can join that line.
      line = out.back();
      out.pop_back();
    }
  }
  // An empty source line still pushes an empty line, so blank lines in the text survive.
  out.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const TFont& font, const std::string& utf8, int maxWidth) {
  std::vector<std::string> out;
  for (const std::string& line : SplitLines(utf8)) WrapOneLine(font, line, maxWidth, out);
  return out;
}
