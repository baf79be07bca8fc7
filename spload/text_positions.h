#ifndef SPLOAD_TEXT_POSITIONS_H_
#define SPLOAD_TEXT_POSITIONS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace spload {

/// A place in a text file: line and column counted from 1, the column in bytes.
struct TextPosition {
  int line = 1;
  int column = 1;
};

/// The lines of a text, to turn byte offsets into lines and columns. A line ends at LF,
/// CR LF or a CR alone (the old line end of some systems); the CR of a CR LF belongs to
/// the line it ends.
class TextPositions {
 public:
  explicit TextPositions(std::string_view text);

  TextPosition at(std::size_t offset) const;
  /// The offset where the line holding `offset` starts.
  std::size_t line_start(std::size_t offset) const;
  /// The offset of the CR or LF that ends the line holding `offset`, or the text's size.
  std::size_t line_end(std::size_t offset) const;
  /// True when only blanks and tabs stand before `offset` on its line.
  bool starts_line(std::size_t offset) const;

 private:
  std::size_t line_index(std::size_t offset) const;

  std::string_view text_;
  std::vector<std::size_t> starts_;   // offset of the first byte of each line
  std::vector<std::size_t> content_;  // offset of the first byte of each line not a blank or tab
};

}  // namespace spload

#endif  // SPLOAD_TEXT_POSITIONS_H_
