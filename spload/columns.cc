/*
 * Turns numbers into the text of table cells. brief() builds on fixed(), so it inherits the rule
 * that a value rounding to zero has no sign; pad() then only adds spaces.
 */
#include "spload/columns.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace spload {

std::string fixed(double value, int decimals) {
  char text[64];
  // to_chars writes what printf's %.*f does, without the locale and the varargs.
  const std::to_chars_result done =
      std::isfinite(value)
          ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals)
          : std::to_chars_result{text, std::errc::value_too_large};
  std::string s;
  if (done.ec == std::errc()) {
    s.assign(text, done.ptr);
  } else {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    s = text;
  }
  // "-0.00" holds nothing but signs, zeros and points, so it loses its sign; "-0.01" keeps it.
  if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string brief(double value, int decimals) {
  std::string s = fixed(value, decimals);
  // Without a point the zeros count: 140 must not become 14.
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
