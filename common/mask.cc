#include "common/mask.h"

#include <algorithm>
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

void append_masked(double value, const Mask& mask, std::string& out) {
  if (!std::isfinite(value)) {
    // Not a number a program stores; shown whole behind the overflow marker.
    out += mask.literal_before;
    out += '%';
    out += std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    out += mask.literal_after;
    return;
  }

  const Decimal d = rounded_to_decimals(value, mask.decimals);
  const bool negative = value < 0;  // keeps its sign when it rounds to zero; -0 has none

  // Up to 309 integer digits for the largest doubles.
  constexpr int kMostIntegerDigits = 319;
  int integer_length = d.count > 0 && d.exponent > 0 ? d.exponent : 0;
  if (integer_length > kMostIntegerDigits) integer_length = kMostIntegerDigits;
  // With the integer part zero a "0" stands before the point, unless the sign took the
  // only integer position.
  const bool zero_before_point =
      integer_length == 0 && mask.int_positions - (negative ? 1 : 0) >= 1;
  int shown = integer_length;
  if (mask.thousands && integer_length > 0) shown += (integer_length - 1) / 3;
  if (zero_before_point) shown = 1;
  const int needed = shown + (negative ? 1 : 0);
  const bool overflows = needed > mask.int_positions;

  // Laid out in place: literals, marker or padding, sign, digits, point, decimals.
  const std::size_t width = static_cast<std::size_t>((overflows ? 1 + needed : mask.int_positions) +
                                                     (mask.has_point ? 1 + mask.decimals : 0));
  const std::size_t start = out.size();
  out.resize(start + mask.literal_before.size() + width + mask.literal_after.size(), ' ');
  char* p = std::copy(mask.literal_before.begin(), mask.literal_before.end(), out.data() + start);
  if (overflows) {
    *p++ = '%';
  } else {
    p += mask.int_positions - needed;
  }
  if (negative) *p++ = '-';
  for (int i = 0; i < integer_length; ++i) {
    if (mask.thousands && i > 0 && (integer_length - i) % 3 == 0) *p++ = ',';
    *p++ = i < d.count ? d.digits[i] : '0';
  }
  if (zero_before_point) *p++ = '0';
  if (mask.has_point) {
    *p++ = '.';
    for (int place = 0; place < mask.decimals; ++place) {
      int index = d.exponent + place;  // digit standing for 10^-(place+1)
      *p++ = index >= 0 && index < d.count ? d.digits[index] : '0';
    }
  }
  std::copy(mask.literal_after.begin(), mask.literal_after.end(), p);
}

std::string format_masked(double value, const Mask& mask) {
  std::string out;
  append_masked(value, mask, out);
  return out;
}

std::string format_masked(double value, std::string_view mask) {
  return format_masked(value, parse_mask(mask));
}

}  // namespace common
