#pragma once
// Breaks a text into lines no wider than a given width in a font: at blanks where it can,
// inside a word only when the word alone is too wide. Line breaks in the text are kept.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

std::vector<std::string> WrapText(const TFont& font, const std::string& utf8, int maxWidth);
