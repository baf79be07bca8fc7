#include "common/mask.h"

#include <cmath>

#include "common/error.h"
#include "common/number_form.h"

namespace common {

namespace {

bool field_starts_at(std::string_view text, std::size_t i) {
  if (text[i] == '#') return true;
  return text[i] == '.' && i + 1 < text.size() && text[i + 1] == '#';
}

}  // namespace

Mask parse_mask(std::string_view text) {
  Mask mask;
  std::size_t i = 0;
  while (i < text.size() && !field_starts_at(text, i)) mask.literal_before += text[i++];
  if (i == text.size()) raise(ErrorCode::illegal_function_call);
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '#') {
      if (mask.has_point) {
        ++mask.decimals;
      } else {
        ++mask.int_positions;
      }
    } else if (c == '.' && !mask.has_point) {
      mask.has_point = true;
    } else if (c == ',' && !mask.has_point) {
      // A thousands request counts as one more integer position.
      mask.thousands = true;
      ++mask.int_positions;
    } else {
      break;
    }
  }
  while (i < text.size() && !field_starts_at(text, i)) mask.literal_after += text[i++];
  return mask;
}

std::string format_masked(double value, const Mask& mask) {
  std::string out;
  out.reserve(mask.literal_before.size() + mask.int_positions + mask.decimals + 8 +
              mask.literal_after.size());
  out += mask.literal_before;

  if (!std::isfinite(value)) {
    // Not a number a program stores; shown whole behind the overflow marker.
    out += '%';
    out += std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    out += mask.literal_after;
    return out;
  }

  Decimal d = exact_decimal(value);
  round_decimals(d, mask.decimals);
  const bool negative = value < 0;  // keeps its sign when it rounds to zero; -0 has none

  // Integer digits and fraction digits of the rounded value.
  // Up to 309 integer digits for the largest doubles.
  char integer[320];
  int integer_length = 0;
  for (int i = 0; i < d.exponent && d.count > 0 && integer_length < 319; ++i)
    integer[integer_length++] = i < d.count ? d.digits[i] : '0';
  std::string fraction(mask.decimals, '0');
  for (int p = 0; p < mask.decimals; ++p) {
    int index = d.exponent + p;  // digit standing for 10^-(p+1)
    if (index >= 0 && index < d.count) fraction[p] = d.digits[index];
  }

  std::string digits;
  digits.reserve(integer_length + integer_length / 3 + 2);
  for (int i = 0; i < integer_length; ++i) {
    if (mask.thousands && i > 0 && (integer_length - i) % 3 == 0) digits += ',';
    digits += integer[i];
  }
  // With the integer part zero a "0" stands before the point, unless the sign took the
  // only integer position.
  if (integer_length == 0 && mask.int_positions - (negative ? 1 : 0) >= 1) digits += '0';

  int needed = static_cast<int>(digits.size()) + (negative ? 1 : 0);
  if (needed > mask.int_positions) {
    out += '%';
  } else {
    out.append(mask.int_positions - needed, ' ');
  }
  if (negative) out += '-';
  out += digits;
  if (mask.has_point) {
    out += '.';
    out += fraction;
  }
  out += mask.literal_after;
  return out;
}

std::string format_masked(double value, std::string_view mask) {
  return format_masked(value, parse_mask(mask));
}

}  // namespace common
