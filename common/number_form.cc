#include "common/number_form.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace common {

namespace {

constexpr std::uint32_t kLimbBase = 1000000000;  // nine decimal digits a limb
constexpr int kMaxLimbs = 100;                   // enough for every double

// An unsigned integer in base 10^9, least significant limb first.
struct BigDecimal {
  std::uint32_t limb[kMaxLimbs];
  int size = 0;

  explicit BigDecimal(std::uint64_t value) {
    do {
      limb[size++] = static_cast<std::uint32_t>(value % kLimbBase);
      value /= kLimbBase;
    } while (value != 0);
  }

  // factor below 2^32, so limb * factor + carry stays below 2^64.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      std::uint64_t product = static_cast<std::uint64_t>(limb[i]) * factor + carry;
      limb[i] = static_cast<std::uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    while (carry != 0) {
      limb[size++] = static_cast<std::uint32_t>(carry % kLimbBase);
      carry /= kLimbBase;
    }
  }
};

void strip_trailing_zeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.exponent = 0;
  d.digits[d.count] = '\0';
}

// Rounds half up at digit index `keep` (0-based): digits from there on are dropped.
void round_at(Decimal& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    strip_trailing_zeros(d);
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // Every kept digit was 9 (or none was kept): the carry makes a new leading 1.
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    }
  }
  strip_trailing_zeros(d);
}

std::string plain_form(double value, int significant) {
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  Decimal d = exact_decimal(value);
  round_significant(d, significant);
  std::string text;
  text.reserve(24);
  text += d.negative ? '-' : ' ';
  if (d.count == 0) {
    text += "0 ";
    return text;
  }
  const int k = d.count;
  const int e = d.exponent;
  bool exponent_form;
  if (e >= k) {
    exponent_form = e > significant;
  } else {
    exponent_form = k - e > significant;
  }
  if (exponent_form) {
    text += d.digits[0];
    if (k > 1) {
      text += '.';
      text.append(d.digits + 1, k - 1);
    }
    text += 'E';
    int power = e - 1;
    text += power < 0 ? '-' : '+';
    text += std::to_string(power < 0 ? -power : power);
  } else if (e >= k) {
    text.append(d.digits, k);
    text.append(e - k, '0');
  } else if (e > 0) {
    text.append(d.digits, e);
    text += '.';
    text.append(d.digits + e, k - e);
  } else {
    text += '.';
    text.append(-e, '0');
    text.append(d.digits, k);
  }
  text += ' ';
  return text;
}

}  // namespace

Decimal exact_decimal(double value) {
  Decimal d;
  d.negative = value < 0;
  double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return d;

  int binary_exponent = 0;
  double fraction = std::frexp(magnitude, &binary_exponent);  // magnitude = fraction x 2^e
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  binary_exponent -= 53;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binary_exponent;
  }

  // magnitude = big x 10^decimal_shift, exactly.
  BigDecimal big(mantissa);
  int decimal_shift = 0;
  if (binary_exponent > 0) {
    int left = binary_exponent;
    while (left > 0) {
      int step = left > 31 ? 31 : left;
      big.multiply(std::uint32_t{1} << step);
      left -= step;
    }
  } else if (binary_exponent < 0) {
    // m x 2^-n = m x 5^n x 10^-n
    int left = -binary_exponent;
    while (left > 0) {
      int step = left > 13 ? 13 : left;
      std::uint32_t power = 1;
      for (int i = 0; i < step; ++i) power *= 5;
      big.multiply(power);
      left -= step;
    }
    decimal_shift = binary_exponent;
  }

  // Digits of the most significant limb, then nine for each further limb, cut after 18.
  char top[10];
  int top_length = 0;
  for (std::uint32_t v = big.limb[big.size - 1]; v != 0; v /= 10) top[top_length++] = '0' + v % 10;
  int total_digits = top_length + 9 * (big.size - 1);
  for (int i = top_length - 1; i >= 0 && d.count < Decimal::kMaxDigits; --i)
    d.digits[d.count++] = top[i];
  for (int l = big.size - 2; l >= 0 && d.count < Decimal::kMaxDigits; --l) {
    char nine[9];
    std::uint32_t v = big.limb[l];
    for (int i = 8; i >= 0; --i, v /= 10) nine[i] = '0' + v % 10;
    for (int i = 0; i < 9 && d.count < Decimal::kMaxDigits; ++i) d.digits[d.count++] = nine[i];
  }
  d.exponent = total_digits + decimal_shift;
  strip_trailing_zeros(d);
  return d;
}

void round_significant(Decimal& decimal, int keep) { round_at(decimal, keep); }

void round_decimals(Decimal& decimal, int decimals) {
  if (decimal.count == 0) return;
  // Digit i stands for 10^(exponent - 1 - i); places down to 10^-decimals are kept.
  long keep = static_cast<long>(decimal.exponent) + decimals;
  if (keep >= decimal.count) return;
  if (keep < 0) {
    decimal.count = 0;
    strip_trailing_zeros(decimal);
    return;
  }
  if (keep == 0) {
    // Only the rounding digit is left: it rounds up to one unit of the last place.
    bool up = decimal.digits[0] >= '5';
    decimal.count = 0;
    if (up) {
      decimal.digits[0] = '1';
      decimal.count = 1;
      decimal.exponent = 1 - decimals;
    }
    strip_trailing_zeros(decimal);
    return;
  }
  round_at(decimal, static_cast<int>(keep));
}

std::string plain_number(float value) { return plain_form(value, 7); }

std::string plain_number_double(double value) { return plain_form(value, 15); }

}  // namespace common
