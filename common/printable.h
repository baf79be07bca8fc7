#ifndef COMMON_PRINTABLE_H_
#define COMMON_PRINTABLE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

/// How a text from outside (a file, a command line) shows what a terminal would act on or
/// cannot show: the C0 controls, DEL, U+0080 to U+009F written in UTF-8, and bytes that
/// are no part of a valid UTF-8 sequence.
enum class BadByteForm {
  /// One "?" for each control character and for a lone byte 0x80 to 0x9F (which a
  /// terminal may take for a C1 control); a lone byte above 0x9F stays as it is. The
  /// console shows texts read from files so.
  mark,
  /// Each byte of a control character or of a broken sequence as \xNN, so that nothing is
  /// lost: for messages.
  hex,
};

/// `text` with its bad bytes shown in `form`. With `most`, only the characters that start
/// within its first `most` bytes (one begun there is kept whole).
std::string printable(std::string_view text, BadByteForm form,
                      std::size_t most = std::string_view::npos);

/// `text` as one word of a POSIX shell's command line: as it is when it holds only letters,
/// digits and ._/-:+=, ; else in single quotes; where it holds bad bytes, as $'...' with
/// each of them \xNN (the form of messages) and ' and \ escaped, so that the line a
/// terminal shows is safe and, pasted, names the same file.
std::string shell_word(std::string_view text);

/// The length of the valid UTF-8 sequence that starts at text[i], or 0 when none does (no
/// overlong forms, no surrogates, nothing beyond U+10FFFF).
std::size_t utf8_length(std::string_view text, std::size_t i);

/// True when this process's standard error is a terminal: a command-line tool may then
/// show a progress meter there.
bool standard_error_is_terminal();

}  // namespace common

#endif  // COMMON_PRINTABLE_H_
