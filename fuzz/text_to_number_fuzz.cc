// Text-to-number conversion over arbitrary bytes. The value must be the float nearest to
// the leading number of the text (checked against a long double conversion of the same
// characters, to within one float step), and only a magnitude beyond the float range may
// raise an error (6).
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/text_to_number.h"
#include "fuzz/fuzz_support.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters of the leading number as the conversion reads them, in a form strtold
// takes: sign, digits with one point, an exponent only when digits follow its letter.
std::string leading_number(std::string_view text, bool* any_digit) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool point = false;
  *any_digit = false;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      number += text[i];
      *any_digit = true;
    } else if (text[i] == '.' && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t digits = j;
    while (j < text.size() && is_digit(text[j])) exponent += text[j++];
    if (j > digits) number += exponent;
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool any_digit = false;
  std::string number = leading_number(text, &any_digit);
  long double reference = 0;
  if (any_digit) {
    errno = 0;
    reference = std::strtold(number.c_str(), nullptr);
  }
  // The largest float plus half a step: from there on the nearest float is infinity.
  const long double overflow_at = static_cast<long double>(FLT_MAX) * (1.0L + 0x1p-25L);
  float value;
  try {
    value = common::text_to_number(text);
  } catch (const common::ProgramError& error) {
    fuzz::expect_error(error, {common::ErrorCode::overflow});
    fuzz::check(std::fabs(reference) >= static_cast<long double>(FLT_MAX),
                "overflow raised for a number within the float range", text);
    return 0;
  }
  fuzz::check(std::isfinite(value), "a conversion gave no finite value", text);
  fuzz::check(std::fabs(reference) < overflow_at, "a number beyond the float range gave a value",
              text);
  if (!any_digit) {
    fuzz::check(value == 0, "text without a digit gave a value other than 0", text);
    return 0;
  }
  // Within one float step of the long double reading (the long double itself may sit a
  // hair off the decimal; the conversion must not be further off than that).
  float nearest = static_cast<float>(reference);
  if (std::isinf(nearest)) nearest = std::copysign(FLT_MAX, nearest);
  float below = std::nextafter(nearest, -INFINITY);
  float above = std::nextafter(nearest, INFINITY);
  fuzz::check(value >= below && value <= above, "conversion is not the nearest float", text);
  fuzz::check(std::signbit(value) == (number[0] == '-') || value == 0,
              "conversion has the wrong sign", text);
  return 0;
}
