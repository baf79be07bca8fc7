#ifndef FILES_TEXT_FILE_H_
#define FILES_TEXT_FILE_H_

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

#include "common/mask.h"

namespace common {
class FileNotices;
}  // namespace common

namespace files {

/// True when a text is a number in full, as the suite's files should hold it and the
/// text-to-number conversion reads it: a sign, digits with at most one point (at least one
/// digit), and an exponent after E or D (either case) with at least one digit after its
/// sign. The item reader takes anything else as its leading number; " 12", "12abc" and ""
/// are not numbers in full.
bool is_number_text(std::string_view text);

/// Reads number and text items from a text file. Character 26 (Ctrl-Z) counts as the end
/// of the file; reading an item at the end raises error 62. A line feed ends a number or
/// an unquoted text item as a CR does, so LF-only files read like CR LF files.
///
/// An item keeps at most kLongestItem bytes: the rest of a longer one is read and dropped up
/// to its separator, so that a file without separators cannot fill the memory.
class ItemReader {
 public:
  /// Far beyond any item of the suite's files (a catalog line is under 200 bytes).
  static constexpr std::size_t kLongestItem = 4096;

  explicit ItemReader(std::streambuf* source);

  /// Skips blanks, collects up to a comma, blank, CR, LF or the end, converts the text
  /// with text_to_number, then skips the separator.
  float read_number();
  /// The text the last read_number collected, as it stood before the conversion.
  const std::string& number_text() const { return item_; }
  /// Skips blanks; a quoted text runs to the closing quote, otherwise up to a comma, CR,
  /// LF or the end (blanks kept, tabs dropped); then skips the separator.
  std::string read_text();
  /// True when nothing but the end of the file is left at the read position.
  bool at_end();

  /// Where an item stood: its first byte (after the blanks skipped before it), the byte
  /// after its own text (after a closing quote), the byte after its separator, its text as
  /// read (a number's text before the conversion) and a number's value.
  struct ItemSpan {
    std::uint64_t start = 0, end = 0, next = 0;
    bool number = false;
    std::string_view text;
    float value = 0;
  };
  /// Called after every item read, for a checker that reports where items stand.
  void set_observer(std::function<void(const ItemSpan&)> observer) {
    observer_ = std::move(observer);
  }

  /// Bytes consumed since the start of the file.
  std::uint64_t offset() const { return offset_; }
  /// Moves the read position to an offset returned by offset().
  void seek(std::uint64_t offset);

 private:
  int peek();  // next byte or -1 at the end (Ctrl-Z included)
  int take();
  void skip_leading_blanks();  // raises 62 when the end follows
  void skip_separator();

  std::streambuf* source_;
  std::uint64_t offset_ = 0;
  std::string item_;  // the text of a number item, reused
  std::function<void(const ItemSpan&)> observer_;
};

/// Writes text, number and formatted items, print zones and CR LF line ends to a text
/// file. A write that fails (a full disk) raises error 61.
class ItemWriter {
 public:
  explicit ItemWriter(std::ostream& out);

  void write_text(std::string_view text);
  void write_number(float value);
  void write_formatted(double value, const common::Mask& mask);
  void write_formatted(double value, std::string_view mask);
  /// Writes 14 - (p mod 14) blanks, p being the characters already on the line.
  void next_zone();
  void line_end();
  /// Flushes and raises error 61 if anything failed.
  void finish();

 private:
  void put(std::string_view text);

  std::ostream& out_;
  std::size_t line_length_ = 0;
};

/// The numbered files of a program (1 and 2 in the calculator, 3 for an existence test).
class FileTable {
 public:
  /// A file that cannot be opened for reading is noted to `notices` when given.
  explicit FileTable(common::FileNotices* notices = nullptr);
  ~FileTable();

  /// Opens an existing file for reading; a missing one raises error 53.
  void open_read(int number, const std::string& name);
  /// Reads a regular file open for reading at `fd`, which the table then owns (closes).
  void open_descriptor(int number, int fd);
  /// Opens bytes held in memory for reading as a file; they must outlive it.
  void open_memory(int number, std::string_view bytes);
  /// Creates or truncates a file for writing; failure raises 53 for a bad path, 70 for a
  /// folder or file that may not be written, 61 otherwise.
  void open_write(int number, const std::string& name);
  /// Writes file `number` to a stream owned elsewhere (a replacement file), which must
  /// outlive it; close() flushes it.
  void attach_write(int number, std::ostream& out);
  /// Closes one file (flushing a written one); closing a number that is not open does nothing.
  void close(int number);
  void close_all();
  bool is_open(int number) const;

  /// The reader of a file opened for reading; any other number raises error 52.
  ItemReader& reader(int number);
  /// The writer of a file opened for writing; any other number raises error 52.
  ItemWriter& writer(int number);

 private:
  struct OpenFile;
  std::map<int, std::unique_ptr<OpenFile>> files_;
  common::FileNotices* notices_;
};

}  // namespace files

#endif  // FILES_TEXT_FILE_H_
