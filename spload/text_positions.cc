/*
 * Scans a text once to record where each line starts and where its first byte other than a blank
 * or tab stands; later queries search the sorted starts. The two lists run in parallel, one entry
 * per line, so one line index serves both.
 */
#include "spload/text_positions.h"

#include <algorithm>

namespace spload {

TextPositions::TextPositions(std::string_view text) : text_(text) {
  starts_.push_back(0);
  bool in_blanks = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (in_blanks && text[i] != ' ' && text[i] != '\t') {
      content_.push_back(i);
      in_blanks = false;
    }
    const bool line_end =
        text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    if (line_end) {
      if (in_blanks) content_.push_back(i);
      starts_.push_back(i + 1);
      in_blanks = true;
    }
  }
  // A last line of blanks alone gets the text's size, which keeps both lists equally long.
  if (in_blanks) content_.push_back(text.size());
}

bool TextPositions::starts_line(std::size_t offset) const {
  return content_[line_index(offset)] >= offset;
}

std::size_t TextPositions::line_index(std::size_t offset) const {
  // starts_ begins with 0, so upper_bound never returns begin() and the subtraction cannot wrap.
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                  starts_.begin()) -
         1;
}

TextPosition TextPositions::at(std::size_t offset) const {
  const std::size_t line = line_index(offset);
  return {static_cast<int>(line) + 1, static_cast<int>(offset - starts_[line]) + 1};
}

std::size_t TextPositions::line_start(std::size_t offset) const {
  return starts_[line_index(offset)];
}

std::size_t TextPositions::line_end(std::size_t offset) const {
  return std::min(text_.find_first_of("\r\n", offset), text_.size());
}

}  // namespace spload
