/*
 * At most nine digits bounds the value by 999999999, so accumulating it in an int cannot overflow.
 */
#include "core/decimal.h"

bool ParseDecimal(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}
