// The plain number form over arbitrary float and double bit patterns. The text must have
// the layout of the form (sign position, at most 7 or 15 significant digits, no "0" before
// the point, no trailing zeros after it, exponent form only where the plain form would
// need more digits, one trailing blank) and, read back, give the value to within the
// rounding to 7 (15) significant digits.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/number_form.h"
#include "common/text_to_number.h"
#include "fuzz/fuzz_support.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the layout of a plain number text for a finite value and returns the number of
// significant digits it shows.
void check_layout(const std::string& text, bool negative, int significant) {
  fuzz::check(text.size() >= 3, "plain form too short", text);
  fuzz::check(text.back() == ' ', "plain form without its trailing blank", text);
  fuzz::check(text[0] == (negative ? '-' : ' '), "plain form with a wrong sign position", text);
  std::string body = text.substr(1, text.size() - 2);
  if (body == "0") return;
  std::string mantissa = body;
  std::size_t e = body.find('E');
  if (e != std::string::npos) {
    mantissa = body.substr(0, e);
    std::string exponent = body.substr(e + 1);
    fuzz::check(exponent.size() >= 2 && (exponent[0] == '+' || exponent[0] == '-'),
                "exponent without its sign", text);
    fuzz::check(exponent[1] != '0' || exponent.size() == 2, "exponent with a leading zero", text);
    for (std::size_t i = 1; i < exponent.size(); ++i)
      fuzz::check(is_digit(exponent[i]), "exponent with a character that is no digit", text);
    fuzz::check(is_digit(mantissa[0]) && mantissa[0] != '0', "exponent form starts badly", text);
    fuzz::check(mantissa.size() == 1 || (mantissa[1] == '.' && mantissa.size() > 2),
                "exponent form: one digit before the point", text);
  }
  std::size_t point = mantissa.find('.');
  int digits = 0;
  bool leading = true;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (i == point) continue;
    fuzz::check(is_digit(mantissa[i]), "plain form with a character that is no digit", text);
    if (leading && mantissa[i] == '0' && point != std::string::npos && i > point) continue;
    leading = false;
    ++digits;
  }
  fuzz::check(mantissa[0] != '0', "a zero before the point", text);
  if (point != std::string::npos) {
    fuzz::check(mantissa.back() != '0' && mantissa.back() != '.', "trailing zeros after the point",
                text);
    fuzz::check(mantissa.find('.', point + 1) == std::string::npos, "two points", text);
  }
  // Whole numbers carry zeros up to the point; those count only in the plain layout.
  if (e != std::string::npos || point != std::string::npos) {
    fuzz::check(digits <= significant, "more significant digits than the form keeps", text);
  } else {
    fuzz::check(static_cast<int>(mantissa.size()) <= significant,
                "a whole number too long for the plain layout", text);
  }
  if (e != std::string::npos) {
    // The exponent form is only used where the plain layout needs more positions.
    int power = std::atoi(body.c_str() + e + 1);
    int k = static_cast<int>(mantissa.size()) - (point == std::string::npos ? 0 : 1);
    int position = power + 1;  // the value is 0.d1..dk x 10^position
    bool plain_fits = position >= k ? position <= significant : k - position <= significant;
    fuzz::check(!plain_fits, "exponent form where the plain layout fits", text);
  }
}

// Half a unit of the last kept significant digit of a value of this size.
long double rounding_step(long double magnitude, int significant) {
  int exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  return 0.5L * std::pow(10.0L, exponent - significant) * 1.0001L;
}

void check_float(float value) {
  std::string text = common::plain_number(value);
  if (!std::isfinite(value)) return;  // no program value; shown as a word
  check_layout(text, value < 0, 7);
  float back;
  try {
    back = common::text_to_number(text);
  } catch (const common::ProgramError&) {
    fuzz::fail("the plain form of a float does not read back", text);
  }
  long double magnitude = std::fabs(static_cast<long double>(value));
  if (magnitude == 0) {
    fuzz::check(back == 0, "zero does not read back as zero", text);
    return;
  }
  long double tolerance = rounding_step(magnitude, 7) + magnitude * 0x1p-24L + 0x1p-149L;
  long double off = std::fabs(static_cast<long double>(back) - static_cast<long double>(value));
  fuzz::check(off <= tolerance, "plain form of a float reads back too far off", text);
}

void check_double(double value) {
  std::string text = common::plain_number_double(value);
  if (!std::isfinite(value)) return;
  check_layout(text, value < 0, 15);
  long double back = std::strtold(text.c_str(), nullptr);
  long double magnitude = std::fabs(static_cast<long double>(value));
  if (magnitude == 0) {
    fuzz::check(back == 0, "zero does not read back as zero", text);
    return;
  }
  long double tolerance = rounding_step(magnitude, 15) + magnitude * 0x1p-60L;
  long double off = std::fabs(back - static_cast<long double>(value));
  fuzz::check(off <= tolerance, "plain form of a double reads back too far off", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  while (!in.empty()) {
    std::uint32_t float_bits = in.u32();
    float f;
    std::memcpy(&f, &float_bits, sizeof f);
    check_float(f);
    check_double(f);
    std::uint64_t double_bits = in.u64();
    double d;
    std::memcpy(&d, &double_bits, sizeof d);
    check_double(d);
    // The double stored as a float, as every named value is.
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) check_float(static_cast<float>(d));
  }
  return 0;
}
