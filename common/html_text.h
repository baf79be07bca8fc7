#ifndef COMMON_HTML_TEXT_H_
#define COMMON_HTML_TEXT_H_

#include <string>
#include <string_view>

namespace common {

/// A text with the characters that HTML reads as markup (& < > " ') written as character
/// references, for element text and attribute values alike.
std::string html_escaped(std::string_view text);

}  // namespace common

#endif  // COMMON_HTML_TEXT_H_
