#include "common/printable.h"

#include <unistd.h>

namespace common {
namespace {

bool is_control(unsigned char c) { return c < 32 || c == 127; }

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

void append_hex(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

}  // namespace

std::size_t utf8_length(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const unsigned char lead = at(0);
  if (i < text.size() && lead < 0x80) return 1;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  std::size_t length;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!is_continuation(at(k))) return 0;
  }
  return length;
}

namespace {

// Walks the text from the start, so that a byte of the C1 range is told apart from a
// continuation byte of a valid UTF-8 character: `show(piece, bad)` for each character (a
// broken sequence one byte at a time) that starts within the first `most` bytes.
template <class Show>
void walk(std::string_view text, std::size_t most, Show show) {
  for (std::size_t i = 0; i < text.size() && i < most;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = utf8_length(text, i);
    const std::size_t taken = length == 0 ? 1 : length;
    // U+0080 to U+009F are C2 80 to C2 9F.
    const bool c1 = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    show(text.substr(i, taken), is_control(c) || c1 || length == 0);
    i += taken;
  }
}

}  // namespace

std::string printable(std::string_view text, BadByteForm form, std::size_t most) {
  std::string out;
  out.reserve(text.size());
  walk(text, most, [&](std::string_view piece, bool bad) {
    if (!bad) {
      out += piece;
    } else if (form == BadByteForm::hex) {
      append_hex(out, piece);
    } else {
      const unsigned char c = static_cast<unsigned char>(piece[0]);
      out += utf8_length(piece, 0) == 0 && c > 0x9f ? static_cast<char>(c) : '?';
    }
  });
  return out;
}

std::string shell_word(std::string_view text) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/-:+=,";
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string_view::npos) {
    return std::string(text);
  }
  bool any_bad = false;
  walk(text, text.size(), [&](std::string_view, bool bad) { any_bad = any_bad || bad; });
  if (!any_bad) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
  }
  // Control bytes: the $'...' form, each bad byte as \xNN as in messages.
  std::string word = "$'";
  walk(text, text.size(), [&](std::string_view piece, bool bad) {
    if (bad) {
      append_hex(word, piece);
    } else if (piece == "'" || piece == "\\") {
      word += '\\';
      word += piece;
    } else {
      word += piece;
    }
  });
  return word + "'";
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace common
