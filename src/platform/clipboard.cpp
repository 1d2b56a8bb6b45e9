/*
 * Reads and sets clipboard text through SDL, but only once its video subsystem is running; SDL's
 * returned copy is freed after it is copied.
 */
#include "platform/clipboard.h"

#include <SDL.h>

std::string ClipboardText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  if (!text) return "";
  std::string out = text;
  SDL_free(text);
  return out;
}

bool SetClipboardText(const std::string& utf8) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}
