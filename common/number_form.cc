#include "common/number_form.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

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

// The value is mantissa x 2^exponent, the mantissa odd and below 2^53.
struct BinaryForm {
  std::uint64_t mantissa;
  int exponent;
};

BinaryForm binary_form(double magnitude) {
  constexpr int kFractionBits = 52;
  constexpr int kExponentBias = 1075;  // of an exponent field applied to a whole mantissa
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int field = static_cast<int>(bits >> kFractionBits);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << kFractionBits) - 1);
  int exponent = 1 - kExponentBias;  // subnormal
  if (field != 0) {
    mantissa |= std::uint64_t{1} << kFractionBits;
    exponent = field - kExponentBias;
  }
  const int zeros = __builtin_ctzll(mantissa);
  return {mantissa >> zeros, exponent + zeros};
}

using Wide = unsigned __int128;

constexpr int kWideBits = 128;
constexpr int kLargestPowerOfFive = 55;  // 5^55 < 2^128 < 5^56
constexpr int kLargestPowerOfTen = 38;   // 10^38 < 2^128 < 10^39

template <typename Integer, int N>
constexpr std::array<Integer, N + 1> powers_of(unsigned base) {
  std::array<Integer, N + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= N; ++i) powers[i] = powers[i - 1] * base;
  return powers;
}

constexpr int kLargestSmallPowerOfTen = 19;  // 10^19 < 2^64
constexpr auto kPowersOfFive = powers_of<Wide, kLargestPowerOfFive>(5);
constexpr auto kPowersOfTen = powers_of<Wide, kLargestPowerOfTen>(10);
constexpr auto kSmallPowersOfTen = powers_of<std::uint64_t, kLargestSmallPowerOfTen>(10);

int bit_length(std::uint64_t n) { return 64 - __builtin_clzll(n); }

int bit_length(Wide n) {
  auto high = static_cast<std::uint64_t>(n >> 64);
  if (high != 0) return 64 + bit_length(high);
  return bit_length(static_cast<std::uint64_t>(n));
}

// The number of decimal digits of n, which is not zero. For every bit length up to 128,
// (length x 1233) >> 12 is floor(length x log10(2)), so the count is that or one more.
int digit_count(Wide n) {
  const int estimate = (bit_length(n) * 1233) >> 12;
  return estimate + (estimate <= kLargestPowerOfTen && n >= kPowersOfTen[estimate] ? 1 : 0);
}

int digit_count(std::uint64_t n) {
  const int estimate = (bit_length(n) * 1233) >> 12;
  return estimate + (n >= kSmallPowersOfTen[estimate] ? 1 : 0);
}

// "00" to "99", two characters each.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the last `length` decimal digits of n.
void put_digits(std::uint64_t n, int length, char* digits) {
  int i = length;
  for (; i >= 2; i -= 2) {
    const auto pair = static_cast<std::size_t>(n % 100);
    n /= 100;
    digits[i - 2] = kDigitPairs[2 * pair];
    digits[i - 1] = kDigitPairs[2 * pair + 1];
  }
  if (i == 1) digits[0] = static_cast<char>('0' + n % 10);
}

// The digits of n x 10^shift (n not zero), cut after 18.
void from_integer(Wide n, int shift, Decimal& d) {
  const int length = digit_count(n);
  std::uint64_t kept;
  int kept_length = length;
  if (length > Decimal::kMaxDigits) {
    kept_length = Decimal::kMaxDigits;
    const Wide divisor = kPowersOfTen[length - Decimal::kMaxDigits];
    if ((n >> 64) == 0) {
      kept = static_cast<std::uint64_t>(n) / static_cast<std::uint64_t>(divisor);
    } else {
      kept = static_cast<std::uint64_t>(n / divisor);
    }
  } else {
    kept = static_cast<std::uint64_t>(n);
  }
  put_digits(kept, kept_length, d.digits);
  d.count = kept_length;
  d.exponent = length + shift;
  strip_trailing_zeros(d);
}

// Every float and most doubles of a moderate size: m x 2^e (e >= 0) or m x 5^-e (e < 0)
// fits in 128 bits. Returns false when it does not.
bool exact_decimal_in_128_bits(BinaryForm form, Decimal& d) {
  Wide n;
  if (form.exponent >= 0) {
    if (bit_length(form.mantissa) + form.exponent > kWideBits) return false;
    n = static_cast<Wide>(form.mantissa) << form.exponent;
    from_integer(n, 0, d);
    return true;
  }
  // m x 2^-k = m x 5^k x 10^-k
  const int k = -form.exponent;
  if (k > kLargestPowerOfFive) return false;
  if (__builtin_mul_overflow(static_cast<Wide>(form.mantissa), kPowersOfFive[k], &n)) return false;
  from_integer(n, form.exponent, d);
  return true;
}

// Rounds |value| half up to `decimals` places straight from its binary form: with
// value = m x 2^-k, the rounded value x 10^decimals is (m x 10^decimals + 2^(k-1)) >> k.
// Only where the rounding digit is one of the first 18 significant digits, so that the
// cut of the expansion cannot matter. Returns false when that does not hold.
bool round_decimals_directly(double value, int decimals, Decimal& d) {
  constexpr int kMostDecimals = 9;                         // m x 10^9 stays below 2^83
  constexpr std::uint64_t kBelowCut = 100000000000000000;  // 10^17
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude) || decimals < 0 || decimals > kMostDecimals) return false;
  d.negative = value < 0;
  if (magnitude == 0) return true;
  const BinaryForm form = binary_form(magnitude);
  const std::uint64_t scale = kSmallPowersOfTen[decimals];
  std::uint64_t scaled;
  std::uint64_t product;
  if (form.exponent >= 0) {
    if (bit_length(form.mantissa) + form.exponent > 63) return false;
    if (__builtin_mul_overflow(form.mantissa << form.exponent, scale, &scaled)) return false;
  } else if (const int k = -form.exponent;
             k < 64 && !__builtin_mul_overflow(form.mantissa, scale, &product)) {
    // Half a unit added carries into the result exactly when the first bit dropped is 1.
    scaled = (product >> k) + ((product >> (k - 1)) & 1);
  } else {
    const Wide wide_product = static_cast<Wide>(form.mantissa) * scale;
    // Beyond 127 places the value is far below half a unit of the last decimal.
    const Wide wide = k >= kWideBits ? 0 : (wide_product + (static_cast<Wide>(1) << (k - 1))) >> k;
    if (wide >= kBelowCut) return false;
    scaled = static_cast<std::uint64_t>(wide);
  }
  if (scaled >= kBelowCut) return false;
  if (scaled == 0) return true;  // rounds to nothing
  std::uint64_t digits = scaled;
  d.exponent = digit_count(digits) - decimals;
  int count = d.exponent + decimals;
  for (; digits % 10 == 0; digits /= 10) --count;  // trailing zeros are not kept
  put_digits(digits, count, d.digits);
  d.count = count;
  d.digits[count] = '\0';
  return true;
}

// Writes the plain form of a value rounded to `significant` digits.
void append_plain_form(double value, int significant, std::string& out) {
  if (std::isnan(value)) {
    out += " NAN ";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF " : " INF ";
    return;
  }
  Decimal d = exact_decimal(value);
  round_significant(d, significant);
  out += d.negative ? '-' : ' ';
  if (d.count == 0) {
    out += "0 ";
    return;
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
    out += d.digits[0];
    if (k > 1) {
      out += '.';
      out.append(d.digits + 1, k - 1);
    }
    out += 'E';
    int power = e - 1;
    out += power < 0 ? '-' : '+';
    if (power < 0) power = -power;
    char magnitude[8];
    int length = 0;
    do {
      magnitude[length++] = static_cast<char>('0' + power % 10);
      power /= 10;
    } while (power != 0);
    while (length > 0) out += magnitude[--length];
  } else if (e >= k) {
    out.append(d.digits, k);
    out.append(e - k, '0');
  } else if (e > 0) {
    out.append(d.digits, e);
    out += '.';
    out.append(d.digits + e, k - e);
  } else {
    out += '.';
    out.append(-e, '0');
    out.append(d.digits, k);
  }
  out += ' ';
}

}  // namespace

Decimal exact_decimal(double value) {
  Decimal d;
  d.negative = value < 0;
  double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return d;
  if (exact_decimal_in_128_bits(binary_form(magnitude), d)) return d;
  return exact_decimal_by_limbs(value);
}

Decimal exact_decimal_by_limbs(double value) {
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

Decimal rounded_to_decimals(double value, int decimals) {
  Decimal d;
  if (round_decimals_directly(value, decimals, d)) return d;
  d = exact_decimal(value);
  round_decimals(d, decimals);
  return d;
}

void append_plain_number(float value, std::string& out) { append_plain_form(value, 7, out); }

void append_plain_number_double(double value, std::string& out) {
  append_plain_form(value, 15, out);
}

std::string plain_number(float value) {
  std::string text;
  append_plain_number(value, text);
  return text;
}

std::string plain_number_double(double value) {
  std::string text;
  append_plain_number_double(value, text);
  return text;
}

}  // namespace common
