#pragma once
// The window system's clipboard, as UTF-8 text.
#include <string>

// The clipboard's text; empty when it holds none or no display is open.
std::string ClipboardText();
// Puts `utf8` on the clipboard; false when the window system refused it.
bool SetClipboardText(const std::string& utf8);
