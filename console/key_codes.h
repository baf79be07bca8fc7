#ifndef CONSOLE_KEY_CODES_H_
#define CONSOLE_KEY_CODES_H_

#include <string_view>

namespace console {

/// The two-character code (character 0 first) of a cursor or function key, from the
/// escape sequence a terminal sends for it, given without its leading Esc: "[D" (Left)
/// gives "\0K", "OP" (F1) gives "\0;". A sequence without a code gives "".
std::string_view key_for_sequence(std::string_view sequence);

/// True when a sequence (without its Esc) is complete: "[" and "[1" are not, "[D",
/// "OP" and "[11~" are.
bool is_complete_sequence(std::string_view sequence);

}  // namespace console

#endif  // CONSOLE_KEY_CODES_H_
