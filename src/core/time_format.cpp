#include "core/time_format.h"

std::string FormatTime(int seconds) {
  // The magnitude is taken in 64 bits, so the most negative int has one too.
  long long magnitude = seconds < 0 ? -(long long)seconds : (long long)seconds;
  long long rest = magnitude % 60;
  std::string text = seconds < 0 ? "-" : "";
  text += std::to_string(magnitude / 60);
  text += rest < 10 ? ":0" : ":";
  text += std::to_string(rest);
  return text;
}
