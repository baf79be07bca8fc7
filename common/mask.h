#ifndef COMMON_MASK_H_
#define COMMON_MASK_H_

#include <string>
#include <string_view>

namespace common {

/// A format mask parsed once: literals around one numeric field of "#", "." and ",".
struct Mask {
  std::string literal_before;
  int int_positions = 0;  // "#" before the point plus the "," thousands requests
  int decimals = 0;       // "#" after the point
  bool has_point = false;
  bool thousands = false;
  std::string literal_after;
};

/// Parses a mask; a mask without a numeric field raises error 5.
Mask parse_mask(std::string_view text);

/// Formats a value through a parsed mask: half-up rounding on the 18-digit expansion,
/// right alignment, the sign taking an integer position, "%" and the whole number when it
/// does not fit. "####.# " shows 5.25 as "   5.3 " and -1234.5 as "%-1234.5 ".
std::string format_masked(double value, const Mask& mask);

/// The same appended to a caller's text, so that a reused buffer needs no allocation.
void append_masked(double value, const Mask& mask, std::string& out);

/// Parses and formats in one call.
std::string format_masked(double value, std::string_view mask);

}  // namespace common

#endif  // COMMON_MASK_H_
