#ifndef COMMON_NUMBER_FORM_H_
#define COMMON_NUMBER_FORM_H_

#include <string>

namespace common {

/// The exact decimal expansion of a finite value cut (not rounded) after 18 significant
/// digits: the value is 0.digits x 10^exponent. Zero gives empty digits.
struct Decimal {
  static constexpr int kMaxDigits = 18;
  bool negative = false;
  int count = 0;                     // digits in use; 0 for zero
  char digits[kMaxDigits + 1] = {};  // '0'-'9', no leading zero
  int exponent = 0;
};

/// Expands |value| exactly and cuts it after 18 significant digits. Values whose exact
/// expansion fits in 128 bits (every float that a program shows) take integer arithmetic;
/// the others go through exact_decimal_by_limbs.
Decimal exact_decimal(double value);

/// The same expansion by long multiplication in base 10^9; works for every double and is
/// the measure the 128-bit path is checked against.
Decimal exact_decimal_by_limbs(double value);

/// Rounds the decimal half up so that at most `keep` significant digits remain; carries
/// propagate. Trailing zeros are removed.
void round_significant(Decimal& decimal, int keep);

/// Rounds the decimal half up to `decimals` places after the point; trailing zeros are
/// removed. A value that rounds to nothing becomes zero.
void round_decimals(Decimal& decimal, int decimals);

/// The exact expansion of a value rounded half up to `decimals` places, as exact_decimal
/// and round_decimals give it; values of a moderate size are rounded straight from their
/// binary form.
Decimal rounded_to_decimals(double value, int decimals);

/// The plain number form of a single-precision value: sign position, 7 significant
/// digits, no "0" before the point, exponent form where needed, one trailing blank.
/// 100 gives " 100 ", -0.5 gives "-.5 ", 12345678 gives " 1.234568E+7 ".
std::string plain_number(float value);

/// The same with 15 significant digits, for the few values printed in double precision.
std::string plain_number_double(double value);

/// The plain forms appended to a caller's text, so that a reused buffer needs no
/// allocation.
void append_plain_number(float value, std::string& out);
void append_plain_number_double(double value, std::string& out);

}  // namespace common

#endif  // COMMON_NUMBER_FORM_H_
