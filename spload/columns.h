#ifndef SPLOAD_COLUMNS_H_
#define SPLOAD_COLUMNS_H_

#include <cstddef>
#include <string>

namespace spload {

/// Fixed decimals, without the sign of a value that rounds to zero: fixed(-0.001, 2) is
/// "0.00".
std::string fixed(double value, int decimals);

/// Up to `decimals` places, trailing zeros dropped: 0.608, 29.53, 140.
std::string brief(double value, int decimals);

/// `text` right-aligned in a column of `width` (as it is when it is wider).
std::string pad(const std::string& text, std::size_t width);

}  // namespace spload

#endif  // SPLOAD_COLUMNS_H_
