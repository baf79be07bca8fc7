#ifndef CHRONO_TEXT_FIELDS_H_
#define CHRONO_TEXT_FIELDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chrono {

/// One line of an export: its number from 1, and its text with the line end, every NUL
/// byte and every byte-order mark (U+FEFF, wherever it stands) removed.
struct Line {
  int number = 0;
  std::string text;
  /// A NUL stood between two characters of one field (neither a blank, a tab, a comma nor
  /// a semicolon): "27<NUL>05" is no 2705. Padding before or after a field is not this.
  bool nul_inside = false;
  /// The line was NUL bytes and nothing else: how many.
  std::size_t nuls_only = 0;
};

/// Splits bytes into lines at LF, CR LF or CR alone. A line end after the last line adds no
/// line. Returns the number of the first line holding a byte that no text file holds (a C0
/// control other than TAB, CR, LF and NUL, or DEL) in `binary_line`, 0 when there is none.
/// At most `most_lines` lines are kept: where there are more, `cut_at` (when given) is the
/// number of the first line left out, else 0.
std::vector<Line> split_lines(std::string_view bytes, int* binary_line,
                              std::size_t most_lines = static_cast<std::size_t>(-1),
                              int* cut_at = nullptr);

/// Splits a line into fields at `delimiter`, each trimmed of blanks and tabs. A field whose
/// first non-blank is a double quote is quoted: it runs to the closing quote, a doubled quote
/// inside stands for one, and what follows the closing quote up to the delimiter is kept.
/// A quote never closed runs to the end of the line.
std::vector<std::string> split_fields(std::string_view line, char delimiter);

/// Text without leading and trailing blanks and tabs.
std::string_view trimmed(std::string_view text);

/// ASCII upper case.
std::string upper(std::string_view text);

/// A speed as a chronograph prints it: `units` in steps of 10^-decimals.
struct Decimal {
  std::int64_t units = 0;
  int decimals = 0;
  double value() const;
  /// As it would be printed: "2780.8", "2755".
  std::string text() const;
};

/// The most decimals a speed may carry, and the bound below which every speed lies.
inline constexpr int kMostDecimals = 4;
inline constexpr std::int64_t kSpeedBound = 100000;

/// Reads a non-negative number as chronograph apps write it: digits with one decimal mark.
/// The mark is a point or a comma; a number holding both has the last one as its decimal
/// mark and the other one grouping thousands ("1,369.8", "1.369,8"); several of one mark and
/// none of the other are thousands groups ("1,369,000"). Nothing (no digit, a sign, letters,
/// groups not of three digits, more than kMostDecimals decimals, kSpeedBound or more) reads.
std::optional<Decimal> read_decimal(std::string_view text);

/// The decimals a speed written to full precision is kept to.
inline constexpr int kFineDecimals = 6;

/// The same, where a number may be written to full precision ("2705.9912345678"): more
/// decimals than kFineDecimals are rounded to kFineDecimals, half up.
std::optional<Decimal> read_fine_decimal(std::string_view text);

/// Reads a whole number of at most nine digits, leading zeros and a leading '#' allowed
/// ("0007", "#014", " 4").
std::optional<int> read_whole(std::string_view text);

/// A text for a message: control characters and broken UTF-8 written as \xNN; with `most`,
/// a longer text cut there and "..." after it.
std::string shown(std::string_view text, std::size_t most = std::string_view::npos);

}  // namespace chrono

#endif  // CHRONO_TEXT_FIELDS_H_
