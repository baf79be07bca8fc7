// Mask parsing and formatting over arbitrary masks and values. A mask without a field
// raises error 5; otherwise the output is the literals around a field that is exactly as
// wide as the mask's field (or starts with "%" and holds the whole number), carries a "-"
// for every negative value, groups thousands when asked, and reads back as the value
// rounded to the mask's decimals.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/mask.h"
#include "fuzz/fuzz_support.h"

namespace {

// The first byte, modulo 3, chooses between raw double bits, raw float bits widened to double, and
// the table. Bytes 5 and 27 give 5 % 3 = 2, the table, then 27 % 25 = 2, the value 0.5. An empty
// input gives 0.0 through the first case.
double pick_value(fuzz::Input& in) {
  // Random bits seldom hit these: ties, signed zero, the limits of both types, and values that
  // gain a digit by rounding, as 9.9996 becomes 10.000 at three decimals.
  static const double kSpecial[] = {0.0,
                                    -0.0,
                                    0.5,
                                    -0.5,
                                    0.125,
                                    0.005,
                                    9.9996,
                                    99999.95,
                                    -1234.5,
                                    999.96,
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    FLT_MAX,
                                    -FLT_MAX,
                                    DBL_MAX,
                                    -DBL_MAX,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<float>::denorm_min(),
                                    DBL_MIN,
                                    FLT_MIN,
                                    1e15,
                                    1e18,
                                    1e19,
                                    123456789012345678.0};
  std::uint8_t kind = in.byte();
  switch (kind % 3) {
    case 0: {
      std::uint64_t bits = in.u64();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    case 1: {
      std::uint32_t bits = in.u32();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    default:
      return kSpecial[in.byte() % std::size(kSpecial)];
  }
}

// Takes the output apart from the outside in: literals, overflow marker, blanks, sign, integer
// part, decimals. With 6 integer positions, 2 decimals, a point and thousands, -1234.5 must give
// "-1,234.50": 9 characters, of which the integer part with sign and comma uses 6.
void check_field(const std::string& mask_text, const common::Mask& mask, double value,
                 const std::string& out) {
  const std::string context = "mask '" + mask_text + "', output '" + out + "'";
  fuzz::check(out.compare(0, mask.literal_before.size(), mask.literal_before) == 0,
              "output does not start with the literals before the field", context);
  // The size test comes first so that the two literals cannot overlap and the start position below
  // cannot wrap.
  fuzz::check(out.size() >= mask.literal_before.size() + mask.literal_after.size() &&
                  out.compare(out.size() - mask.literal_after.size(), std::string::npos,
                              mask.literal_after) == 0,
              "output does not end with the literals after the field", context);
  // Infinities and NaN have no digits to read back, so for them just the literals are checked.
  if (!std::isfinite(value)) return;
  std::string field =
      out.substr(mask.literal_before.size(),
                 out.size() - mask.literal_before.size() - mask.literal_after.size());
  const std::size_t width = mask.int_positions + mask.decimals + (mask.has_point ? 1 : 0);
  const bool overflow = !field.empty() && field[0] == '%';
  std::string number = overflow ? field.substr(1) : field;
  if (!overflow) {
    fuzz::check(field.size() == width, "field not as wide as the mask", context);
  }
  std::size_t first = number.find_first_not_of(' ');
  fuzz::check(first != std::string::npos, "an empty field", context);
  fuzz::check(!overflow || first == 0, "blanks after the overflow marker", context);
  number = number.substr(first);
  // False for -0.0, which must therefore show no minus. A small negative value keeps its minus
  // even when its digits round to zero, as -0.001 does at two decimals.
  const bool negative = value < 0;
  fuzz::check((number[0] == '-') == negative, "sign does not match the value", context);
  std::string digits = negative ? number.substr(1) : number;
  std::size_t point = digits.find('.');
  fuzz::check(mask.has_point == (point != std::string::npos), "point does not match the mask",
              context);
  std::string integer = digits.substr(0, point);
  if (mask.has_point) {
    fuzz::check(digits.size() - point - 1 == static_cast<std::size_t>(mask.decimals),
                "not as many decimals as the mask asks for", context);
  }
  // Integer digits with separators every three digits from the point.
  std::string plain_digits;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // Counts characters from the right, commas included, so separators fall on multiples of 4: in
    // "12,345" the comma at index 2 has 6 - 2 = 4.
    std::size_t from_point = integer.size() - i;
    if (mask.thousands && from_point % 4 == 0) {
      fuzz::check(integer[i] == ',', "thousands separator missing", context);
      continue;
    }
    fuzz::check(integer[i] >= '0' && integer[i] <= '9', "not a digit in the field", context);
    plain_digits += integer[i];
  }
  // A single zero or no integer digit at all passes, so both "0.50" and ".50" are accepted.
  fuzz::check(plain_digits.size() <= 1 || plain_digits[0] != '0', "leading zero", context);
  // The minus takes an integer position too: with 3 positions, 123 fits but -123 uses 4 and must
  // carry the marker.
  const std::size_t integer_used = integer.size() + (negative ? 1 : 0);
  if (overflow) {
    fuzz::check(integer_used > static_cast<std::size_t>(mask.int_positions),
                "overflow marker on a number that fits", context);
  } else {
    fuzz::check(integer_used <= static_cast<std::size_t>(mask.int_positions),
                "number wider than its field", context);
  }
  // Read back: the value rounded to the decimals, past the 18th digit cut.
  std::string readable = (negative ? "-" : "") + plain_digits +
                         (mask.has_point ? digits.substr(point) : std::string());
  // A field of just "-" leaves no digits; the added zero makes it "-0", a number strtold can read.
  if (plain_digits.empty() && !mask.has_point) readable += "0";
  long double back = std::strtold(readable.c_str(), nullptr);
  long double exact = value;
  // Half a unit of the last decimal, so a tie may go either way: 0.125 at two decimals passes as
  // 0.12 or 0.13. The relative term covers digits cut after the 18th; the small factor and the
  // last term leave room for rounding in this arithmetic itself.
  long double tolerance = 0.5L * std::pow(10.0L, -mask.decimals) * (1 + 1e-12L) +
                          std::fabs(exact) * 1.1e-17L + 1e-4000L;
  fuzz::check(std::fabs(back - exact) <= tolerance, "field does not read back as the value",
              context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  // The value must be taken before rest(), which uses up the input; whatever bytes remain form the
  // mask, possibly none.
  const double value = pick_value(in);
  const std::string mask_text(in.rest());
  common::Mask mask;
  try {
    mask = common::parse_mask(mask_text);
  } catch (const common::ProgramError& error) {
    fuzz::expect_error(error, {common::ErrorCode::illegal_function_call});
    // A refusal is right just when the text has no "#". The run then ends here, since there is no
    // mask to format with.
    fuzz::check(mask_text.find('#') == std::string::npos, "a mask with a field was refused",
                mask_text);
    return 0;
  }
  // The opposite case: a mask that was accepted must have at least one digit position, or
  // check_field would have no field to examine.
  fuzz::check(mask.int_positions + mask.decimals > 0, "a field without positions", mask_text);
  const std::string out = common::format_masked(value, mask);
  check_field(mask_text, mask, value, out);
  // The one-call form gives the same text.
  fuzz::check(common::format_masked(value, mask_text) == out, "the two forms differ", mask_text);
  return 0;
}
