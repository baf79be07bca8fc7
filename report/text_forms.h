#ifndef REPORT_TEXT_FORMS_H_
#define REPORT_TEXT_FORMS_H_

#include <string>
#include <string_view>

namespace ggreport {

/// True when a text is a number in full, in the notation the text-to-number conversion
/// reads: sign, digits with at most one point, and an exponent after E or D with at least
/// one digit. " 12", "12abc" and "" are not.
bool is_number_text(std::string_view text);

/// The shortest text that reads back to the same single-precision value: "19.142857",
/// "0.0075", "1e+06".
std::string round_trip(float value);

/// The plain number form without its sign and trailing blanks: ".308", "-1", "150".
std::string plain(float value);

/// A whole number in decimal digits, for counts and drawing coordinates.
std::string whole(long value);

/// A text with the characters that HTML reads as markup written as character references.
std::string html_escaped(std::string_view text);

}  // namespace ggreport

#endif  // REPORT_TEXT_FORMS_H_
