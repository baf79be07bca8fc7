/*
 * Holds each number item against the bytes of the catalog file, read through a descriptor of its
 * own. The check takes the reader's offset, looks at the bytes around it in a sliding window and
 * rebuilds the item as the file has it; a difference from the collected text raises DataError.
 * Between items only the window and the mark of an end record are kept.
 */
#include "report/number_items.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "common/text_to_number.h"
#include "files/catalog_file.h"
#include "files/catalog_reader.h"
#include "files/text_file.h"
#include "report/data_error.h"
#include "report/text_forms.h"

namespace ggreport {

FileBytes::~FileBytes() {
  if (fd_ >= 0) close(fd_);
}

// The result points into window_, so a later call that loads again invalidates it; copy what must
// last.
std::string_view FileBytes::view(std::uint64_t from, std::uint64_t to) {
  if (from < base_ || to > base_ + window_.size()) load(from, to);
  const std::uint64_t end = std::min<std::uint64_t>(to, base_ + window_.size());
  if (from >= end) return {};
  return std::string_view(window_).substr(from - base_, end - from);
}

void FileBytes::load(std::uint64_t from, std::uint64_t to) {
  if (fd_ < 0 && !opened_) open_file();
  // Some bytes before the requested ones stay, for a look back at the item just read.
  base_ = from > kChunk / 4 ? from - kChunk / 4 : 0;
  // At least 64 KiB, more for a longer request: from = 100000 gives base_ = 83616 and a window up
  // to 149152.
  window_.resize(std::max<std::uint64_t>(to - base_, kChunk));
  std::size_t got = 0;
  // pread may deliver less than asked, so the loop runs until the window is full, the file ends or
  // an error stops it. Without an open file the window ends up empty.
  while (fd_ >= 0 && got < window_.size()) {
    const ssize_t n =
        pread(fd_, window_.data() + got, window_.size() - got, static_cast<off_t>(base_ + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  window_.resize(got);
}

void FileBytes::open_file() {
  // Set before the attempt, so that a file that failed to open is not tried again at the next
  // load.
  opened_ = true;
  do {
    fd_ = open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  struct stat info;
  // The type is asked of the descriptor, not the name, so the answer concerns the very file that
  // is read.
  if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd_);
    fd_ = -1;
  }
}

void NumberItems::operator()(std::string_view field, int slot, const std::string& text) {
  if (end_record_ && field != "diameter") return;
  const std::string item = item_in_file(text);
  if (item != text || !is_number_text(text)) {
    throw DataError(name_ + ": " + place(catalog_.position()) + ": the " + field_name(field, slot) +
                    " '" + item + "' is not a number");
  }
  const float value = common::text_to_number(text);
  // Set anew at each diameter: the end value lets the rest of its record pass unchecked, another
  // value turns the checks on again.
  if (field == "diameter") end_record_ = value == files::kEndDiameter;
  if (field == "number of ranges" &&
      (value != std::floor(value) || value < 1 || value > files::kMaxRanges)) {
    throw DataError(name_ + ": the header: the number of ranges " + text +
                    " is not a whole number from 1 to " + whole(files::kMaxRanges));
  }
}

std::string NumberItems::field_name(std::string_view field, int slot) const {
  std::string name(field);
  if (field == "velocity" && slot >= 0 && static_cast<std::size_t>(slot) < ranges_.size()) {
    name += " at " + plain(ranges_[static_cast<std::size_t>(slot)]) + " yd";
  }
  if (field == "range") name += " " + whole(slot + 1);
  return name;
}

// The item just read as the file holds it: the number text, and a text that follows it
// after a blank up to the next comma or line end.
std::string NumberItems::item_in_file(const std::string& text) const {
  const std::uint64_t at = catalog_.items().offset();
  if (at == 0) return text;
  const std::string_view around = bytes_.view(at - 1, at + 1);
  if (around.size() < 2 || around[1] == kEndOfFile) return text;
  // A comma or line end here means the text was the whole item. In "308 WIN," it is the blank, and
  // the W after it starts the search for the item's real end.
  const char before = around[0];
  if (before == ',' || before == '\r' || before == '\n') return text;
  // Numbers may stand apart by blanks alone: "2820 2533 2263" are three items.
  const char next = around[1];
  if ((next >= '0' && next <= '9') || next == '.' || next == '+' || next == '-') return text;
  std::uint64_t end = at;
  for (;;) {
    const std::string_view rest = bytes_.view(end, end + kLook);
    const std::size_t found = rest.find_first_of(",\r\n\x1a");
    if (found != std::string_view::npos) {
      end += found;
      break;
    }
    end += rest.size();
    if (rest.size() < kLook) break;
  }
  // The number's text stands before the blanks that ended it.
  const std::uint64_t back = std::min<std::uint64_t>(at, text.size() + kLook);
  // Searching back from the offset finds the nearest copy of the text. For "308 WIN" at the file's
  // start with the offset at 4, back is 4, the text is found at 0 and the item starts at 4 - 4 + 0
  // = 0.
  const std::string_view before_at = bytes_.view(at - back, at + text.size());
  std::uint64_t start = at;
  if (text.empty()) {
    start = at;
  } else if (std::size_t found = before_at.rfind(text, back); found != std::string_view::npos) {
    start = at - back + found;
  }
  std::string item(bytes_.view(start, end));
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

}  // namespace ggreport
