#ifndef COMMON_PRINTABLE_H_
#define COMMON_PRINTABLE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

/// The length of the valid UTF-8 sequence at the start of `text`, 0 when there is none
/// (a stray or overlong byte, a surrogate, a sequence cut short).
std::size_t utf8_length(std::string_view text);

/// A text for a message on a terminal: control characters (C0, DEL and the C1 controls
/// U+0080 to U+009F) and bytes that are not part of valid UTF-8 written as \xNN, the
/// rest as it is. Every message that quotes a file's bytes or a file's name goes through
/// it, so that no file can move the cursor, retitle the window or forge a line.
std::string printable_message(std::string_view text);

}  // namespace common

#endif  // COMMON_PRINTABLE_H_
