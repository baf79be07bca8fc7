#ifndef SPLOAD_COLUMNS_H_
#define SPLOAD_COLUMNS_H_

#include <cstddef>
#include <string>

namespace spload {

/// Fixed decimals, without the sign of a value that rounds to zero: -0.001 to 2 places is
/// "0.00".
std::string fixed(double value, int decimals);

/// Up to `decimals` places, trailing zeros dropped: 0.608, 29.53, 140.
std::string brief(double value, int decimals);

/// The text right-aligned in a column of `width`; a longer text stands as it is.
std::string pad(const std::string& text, std::size_t width);

}  // namespace spload

#endif  // SPLOAD_COLUMNS_H_
