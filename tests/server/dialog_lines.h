#pragma once
// The link dialog's text as the player reads it, one entry a line.
#include <string>
#include <vector>

#include "screens/link_dialog.h"

inline std::vector<std::string> DialogLines() {
  std::vector<std::string> lines;
  const std::string& text = Form8->Label1->Caption;
  size_t start = 0;
  for (;;) {
    size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}
