#ifndef COMMON_CSV_WRITER_H_
#define COMMON_CSV_WRITER_H_

#include <string>
#include <string_view>

namespace common {

/// Writes CSV (RFC 4180, CR LF line ends) into a text, cell by cell. Text cells are quoted,
/// with quotes doubled, when they hold a comma, a quote, CR or LF; a text cell that begins
/// with =, +, -, @, TAB or CR gets a leading ' first, so that a spreadsheet opening the
/// file shows it as text and never evaluates it as a formula. Number cells are written as
/// they are and stay numbers.
class CsvWriter {
 public:
  /// Appends to `out`; the caller takes the text away (or clears it) whenever it likes.
  explicit CsvWriter(std::string& out) : out_(out) {}

  void text(std::string_view text);
  /// The shortest text that reads back to the same single-precision value: "19.142857",
  /// "0.0075", "1e+06".
  void number(float value);
  /// A whole number: "12", "-3".
  void number(long value);
  /// A number already in text form, as it is: the caller vouches that it is one.
  void number_text(std::string_view text);
  /// A cell already in its CSV form (csv_text_cell of a text, made once for a text that
  /// comes again and again), as it is.
  void cell(std::string_view csv_form);
  /// Ends the row (CR LF); the next cell starts a new row.
  void end_row();

 private:
  void separate();

  std::string& out_;
  bool row_started_ = false;
};

/// A text cell as CsvWriter::text writes it.
std::string csv_text_cell(std::string_view text);

/// The shortest text that reads back to the same single-precision value.
std::string shortest_text(float value);

}  // namespace common

#endif  // COMMON_CSV_WRITER_H_
