#include "common/text_to_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "common/error.h"

namespace common {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A sign, at most eight digits and a point, no exponent, as the suite's files write their
// numbers: when the digits make an integer of at most 2^24 and at most ten of them follow
// the point, both the integer and the power of ten are exact floats, and the one division
// rounds their quotient to the nearest float, which is what from_chars gives. Nothing for
// any other mantissa.
std::optional<float> few_digits(std::string_view mantissa) {
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  std::uint32_t digits = 0;
  int count = 0;
  int after_point = -1;  // digits after the point; -1 before it
  for (std::size_t i = negative ? 1 : 0; i < mantissa.size(); ++i) {
    const char c = mantissa[i];
    if (c == '.') {
      after_point = 0;
      continue;
    }
    if (++count > 8) return std::nullopt;
    digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
    if (after_point >= 0) ++after_point;
  }
  const int fraction = std::max(after_point, 0);
  if (digits > (1u << 24) || fraction >= static_cast<int>(std::size(kPowers))) {
    return std::nullopt;
  }
  const float value = static_cast<float>(digits) / kPowers[fraction];
  return negative ? -value : value;
}

}  // namespace

float text_to_number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;

  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool any_digit = false;
  bool point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (is_digit(c)) {
      any_digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return 0;
  std::string_view mantissa = text.substr(start, i - start);
  if (!(i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd'))) {
    // No exponent: the number as it stands (from_chars takes no "+").
    if (mantissa[0] == '+') mantissa.remove_prefix(1);
    if (const std::optional<float> quick = few_digits(mantissa)) return *quick;
    float result = 0;
    const char* end = mantissa.data() + mantissa.size();
    const std::from_chars_result done = std::from_chars(mantissa.data(), end, result);
    if (done.ec == std::errc() && done.ptr == end) return result;
  }
  std::string number(text.substr(start, i - start));

  // An exponent counts only with at least one digit after its letter and sign.
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t first_digit = j;
    // Leading zeros of the exponent are dropped so that long runs of them stay harmless.
    while (j < n && text[j] == '0') ++j;
    std::size_t significant = j;
    while (j < n && is_digit(text[j])) ++j;
    if (j > first_digit) {
      if (j - significant > 9) {
        // Far beyond any float: a huge positive exponent overflows, a huge negative one
        // underflows to zero.
        exponent += "999999999";
      } else {
        exponent.append(text.substr(significant, j - significant));
        if (j == significant) exponent += '0';
      }
      number += exponent;
    }
  }

  // from_chars rounds as strtof does, to the nearest float, without the locale; beyond the
  // float range (where it leaves the value alone) strtof gives the infinity or the zero.
  float result = 0;
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  const std::from_chars_result done = std::from_chars(first, number.data() + number.size(), result);
  if (done.ec != std::errc() || done.ptr != number.data() + number.size()) {
    result = std::strtof(number.c_str(), nullptr);
  }
  if (std::isinf(result)) raise(ErrorCode::overflow);
  return result;
}

}  // namespace common
