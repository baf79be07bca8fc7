/*
 * Turns numbers into table text: brief trims what fixed has already rounded, and pad only adds
 * spaces on the left.
 */
#include "spload/columns.h"

#include <cstdio>

namespace spload {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string brief(double value, int decimals) {
  std::string s = fixed(value, decimals);
  // Without a point the zeros count: 140 at 0 decimals would shrink to 14.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.ends_with('.')) s.pop_back();
  }
  return s;
}

std::string pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace spload
