#ifndef COMMON_TEXT_TO_NUMBER_H_
#define COMMON_TEXT_TO_NUMBER_H_

#include <string_view>

namespace common {

/// Converts the leading number of a text to single precision: blanks, tabs and line feeds
/// are skipped, then sign, digits with one ".", and an exponent after "E", "e", "D" or "d".
/// Anything else ends the number; no digit gives 0. The decimal text is rounded directly
/// to the nearest float; a magnitude beyond the float range raises error 6.
/// "12abc" gives 12, "abc" gives 0, "1e3" gives 1000, "3E" gives 3.
float text_to_number(std::string_view text);

}  // namespace common

#endif  // COMMON_TEXT_TO_NUMBER_H_
