#include "report/text_forms.h"

#include <algorithm>
#include <charconv>

#include "common/number_form.h"

namespace ggreport {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) return 0;
  }
  return length;
}

}  // namespace

bool is_number_text(std::string_view text) {
  std::size_t i = 0, digits = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < n && is_digit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    for (++i; i < n && is_digit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t exponent_digits = 0;
    if (++i < n && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < n && is_digit(text[i]); ++i) ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == n;
}

std::string plain(float value) {
  std::string text = common::plain_number(value);
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string whole(long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string printable_message(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  const auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = utf8_length(text.substr(i));
    // U+0080 to U+009F are C2 80 to C2 9F.
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0 || c < 0x20 || c == 0x7F || c1) {
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
        escape(static_cast<unsigned char>(text[i + k]));
      }
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  return out;
}

std::string shortened_for_page(std::string_view text, std::size_t most) {
  const auto escaped_size = [](char c) -> std::size_t {
    switch (c) {
      case '&':
        return 5;
      case '<':
      case '>':
        return 4;
      case '"':
        return 6;
      case '\'':
        return 5;
      default:
        return 1;
    }
  };
  std::size_t size = 0, cut = 0;
  const std::size_t room = most >= 3 ? most - 3 : 0;  // for "..."
  for (std::size_t i = 0; i < text.size(); ++i) {
    size += escaped_size(text[i]);
    if (size > most) return std::string(text.substr(0, cut)) + "...";
    // A cut stands before a character, never inside one.
    const bool starts =
        i + 1 == text.size() || !is_continuation(static_cast<unsigned char>(text[i + 1]));
    if (size <= room && starts) cut = i + 1;
  }
  return std::string(text);
}

}  // namespace ggreport
