/*
 * Turns the raw bytes of a chronograph export into lines, lines into fields and fields into
 * numbers. split_lines cuts at the line ends and has clean strip each piece; a line's text can
 * then go through split_fields, and a field through one of the number readers. Numbers are built
 * digit by digit in integers, so a Decimal carries no binary rounding. Text that does not read as
 * a number gives an empty optional, and the functions share no state between calls.
 */
#include "chrono/text_fields.h"

#include <algorithm>

#include "common/printable.h"

namespace chrono {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes an unsigned char because a plain char may be signed: a UTF-8 byte such as 0xC3 would then
// be negative, fall below 0x20 and count as binary.
bool is_binary_byte(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\0') || c == 0x7F;
}

// Where a field ends: a NUL beside one of these is padding, not inside a field.
bool field_edge(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// The line from its raw bytes: the text without NULs and byte-order marks, and what its
// NULs were.
Line clean(std::string_view raw, int number) {
  Line line;
  line.number = number;
  if (!raw.empty() && raw.find_first_not_of('\0') == std::string_view::npos) {
    line.nuls_only = raw.size();
    return line;
  }
  std::string& text = line.text;
  text.reserve(raw.size());
  bool after_nul = false;  // a NUL since the last character kept
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\0') {
      after_nul = true;
      continue;
    }
    // after_nul stays set across a mark, so a NUL, a mark and then a digit still count as a NUL
    // beside that digit.
    if (raw.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
      i += kByteOrderMark.size() - 1;
      continue;
    }
    // A NUL counts when a kept character stands on both sides: leading NULs find text empty, and
    // trailing ones have no later character to bring them here.
    if (after_nul && !text.empty() && !field_edge(text.back()) && !field_edge(raw[i])) {
      line.nul_inside = true;
    }
    after_nul = false;
    text += raw[i];
  }
  return line;
}

}  // namespace

std::vector<Line> split_lines(std::string_view bytes, int* binary_line, std::size_t most_lines,
                              int* cut_at) {
  std::vector<Line> lines;
  *binary_line = 0;
  if (cut_at) *cut_at = 0;
  std::size_t start = 0;
  int number = 1;
  while (start < bytes.size()) {
    // Tested while bytes remain, so input of exactly most_lines lines leaves cut_at at 0.
    if (lines.size() == most_lines) {
      if (cut_at) *cut_at = number;
      break;
    }
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
      if (*binary_line == 0 && is_binary_byte(static_cast<unsigned char>(bytes[end]))) {
        *binary_line = number;
      }
      ++end;
    }
    lines.push_back(clean(bytes.substr(start, end - start), number));
    if (end < bytes.size()) {
      bool carriage_return = bytes[end] == '\r';
      ++end;
      if (carriage_return && end < bytes.size() && bytes[end] == '\n') ++end;
    }
    start = end;
    ++number;
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::vector<std::string> split_fields(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  // The loop ends after a field that reached the end of the line, so "a," gives two fields, the
  // last empty, and an empty line gives one empty field.
  for (;;) {
    std::string field;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (at < line.size()) {
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
    }
    while (at < line.size() && line[at] != delimiter) field += line[at++];
    fields.emplace_back(trimmed(field));
    if (at >= line.size()) break;
    ++at;  // the delimiter
  }
  return fields;
}

double Decimal::value() const {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return static_cast<double>(units) / scale;
}

std::string Decimal::text() const {
  std::string digits = std::to_string(units);
  if (decimals == 0) return digits;
  std::size_t places = static_cast<std::size_t>(decimals);
  // Zeros go in front until a digit is left for the place before the point: 5 with 4 decimals
  // becomes 00005 and prints as 0.0005.
  std::string padded(digits.size() <= places ? places + 1 - digits.size() : 0, '0');
  padded += digits;
  std::string_view all = padded;
  return std::string(all.substr(0, all.size() - places)) + "." +
         std::string(all.substr(all.size() - places));
}

std::optional<Decimal> read_decimal(std::string_view text) {
  text = trimmed(text);
  if (text.empty() || text.size() > 40) return std::nullopt;
  std::size_t points = std::count(text.begin(), text.end(), '.');
  std::size_t commas = std::count(text.begin(), text.end(), ',');
  char mark = 0;
  char group = 0;
  if (points && commas) {
    mark = text[text.find_last_of(".,")];
    group = mark == '.' ? ',' : '.';
  } else if (points == 1 || commas == 1) {
    // A lone mark is a decimal mark even before three digits: "1,369" reads as 1.369, not as 1369.
    mark = points ? '.' : ',';
  } else if (points > 1 || commas > 1) {
    group = points ? '.' : ',';
  }
  std::size_t mark_at = mark ? text.rfind(mark) : text.size();
  std::string_view whole = text.substr(0, mark_at);
  std::string_view fraction = mark ? text.substr(mark_at + 1) : std::string_view{};
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // The whole part: digits, or groups of three after the first when grouped.
  std::string digits;
  std::size_t since_group = 0;
  bool grouped = false;
  for (char c : whole) {
    if (group && c == group) {
      // The first group may have one to three digits, a later one exactly three; the last has no
      // grouping mark after it and is tested below the loop.
      if (since_group == 0 || (grouped && since_group != 3) || (!grouped && since_group > 3)) {
        return std::nullopt;
      }
      grouped = true;
      since_group = 0;
      continue;
    }
    if (!is_digit(c)) return std::nullopt;
    digits += c;
    ++since_group;
  }
  if (grouped && since_group != 3) return std::nullopt;
  if (fraction.size() > static_cast<std::size_t>(kMostDecimals)) return std::nullopt;
  for (char c : fraction) {
    if (!is_digit(c)) return std::nullopt;
  }
  if (digits.empty() && fraction.empty()) return std::nullopt;
  // find_first_not_of gives npos for zeros alone or for nothing; min turns that into the whole
  // length, so "000" leaves no digits and reads as 0.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // Six digits without leading zeros are at least 100000. Stopping here also keeps the arithmetic
  // small: five digits and four decimals stay below 10^9.
  if (digits.size() > 5) return std::nullopt;
  Decimal number;
  number.decimals = static_cast<int>(fraction.size());
  for (char c : digits) number.units = number.units * 10 + (c - '0');
  if (number.units >= kSpeedBound) return std::nullopt;
  for (char c : fraction) number.units = number.units * 10 + (c - '0');
  return number;
}

std::optional<Decimal> read_fine_decimal(std::string_view text) {
  text = trimmed(text);
  const std::size_t mark = text.find_last_of(".,");
  if (mark == std::string_view::npos) return read_decimal(text);
  const std::string_view fraction = text.substr(mark + 1);
  if (fraction.size() <= static_cast<std::size_t>(kMostDecimals)) return read_decimal(text);
  // So many digits after the last mark are decimals, never a thousands group.
  for (char c : fraction) {
    if (!is_digit(c)) return std::nullopt;
  }
  // Read with the decimals beyond kMostDecimals put aside, then put back, rounded.
  const std::size_t kept = std::min(fraction.size(), static_cast<std::size_t>(kFineDecimals));
  // For 2705.9912345678 read_decimal gets 2705.9912; the loop appends 3 and 4, and the next digit,
  // 5, rounds the last step up, to 2705.991235.
  std::optional<Decimal> number =
      read_decimal(text.substr(0, mark + 1 + static_cast<std::size_t>(kMostDecimals)));
  if (!number) return std::nullopt;
  for (std::size_t i = static_cast<std::size_t>(kMostDecimals); i < kept; ++i) {
    number->units = number->units * 10 + (fraction[i] - '0');
    ++number->decimals;
  }
  if (fraction.size() > kept && fraction[kept] >= '5') ++number->units;
  // Rounding can carry up to the bound: 99999.9999995 becomes 100000.000000, which read_decimal
  // could not have caught.
  std::int64_t bound = kSpeedBound;
  for (int i = 0; i < number->decimals; ++i) bound *= 10;
  if (number->units >= bound) return std::nullopt;
  return number;
}

std::optional<int> read_whole(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  // Nine digits are at most 999999999, which fits a 32-bit int. Leading zeros count towards the
  // nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string shown(std::string_view text, std::size_t most) {
  std::string out = common::printable(text, common::BadByteForm::hex, most);
  if (most < text.size()) out += "...";
  return out;
}

}  // namespace chrono
